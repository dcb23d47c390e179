// Report engine throughput: a one-page card-like report (school header, logo, identity, 16 subject
// lines in 3 groups with group sums, summary, page footer) rendered N times to PDF by the band
// report engine, beside the same content drawn straight with QPainter into a PDF in the same run.
//
//   bench_report_render [N]     (default 200)

#include "Database.h"
#include "QuickRep.h"
#include "ReportRender.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

// One fixed text of the card, used by both renderers. Positions and sizes are in millimetres from
// the top left corner of the band the text belongs to, and size is in points. The name serves only
// the engine's labels; RawCard ignores it.
struct Text {
    const char* name;
    double left, top, width, height;
    const char* caption;
    double size;
    bool bold;
    TAlignment align;
};

// Page header: 160 x 243 mm card, margins 5 mm, 52.9 mm header.
const Text headerTexts[] = {
    {"QRLabelTitre1FR", 0.3, 2.1, 60, 3.6, "REPUBLIQUE DU CAMEROUN", 8, false, taCenter},
    {"QRLabelTitre2FR", 0.3, 5.3, 60, 3.6, "Paix-Travail-Patrie", 7, false, taCenter},
    {"QRLabelTitre3FR", 0.3, 7.7, 60, 3.6, "MINISTERE DES ENSEIGNEMENTS SECONDAIRES", 7, false, taCenter},
    {"QRLabel66", 89.6, 2.1, 60, 3.6, "REPUBLIC OF CAMEROON", 8, false, taCenter},
    {"QRLabel67", 89.6, 5.3, 60, 3.6, "Peace-Work-Fatherland", 7, false, taCenter},
    {"QRLabel68", 89.6, 7.7, 60, 3.6, "MINISTRY OF SECONDARY EDUCATION", 7, false, taCenter},
    {"QRLabelNomEtablissementFrancais", 0.3, 11.1, 60, 3.6, "LYCEE BILINGUE DE NKOL", 8, true, taCenter},
    {"QRLabelNomEtablissementAnglais", 89.6, 11.1, 60, 3.6, "NKOL BILINGUAL HIGH SCHOOL", 8, true, taCenter},
    {"QRLabelDeviseFrancais", 0.3, 14.6, 60, 3.0, "Travail - Discipline", 7, false, taCenter},
    {"QRLabelDeviseAnglais", 89.6, 14.6, 60, 3.0, "Work - Discipline", 7, false, taCenter},
    {"QRLabelAnneeScolaireFrancais", 0.3, 20.9, 60, 3.6, "Année scolaire 2024/2025", 8, false, taCenter},
    {"QRLabelAnneeScolaireAnglais", 89.6, 20.9, 60, 3.6, "School year 2024/2025", 8, false, taCenter},
    {"QRLabelTitre", 0.3, 27.8, 149.4, 4.6, "BULLETIN DE NOTES SEQUENTIEL N° 1", 10, true, taCenter},
    {"QRLabelClasse", 0.8, 33.9, 28, 4.0, "Classe : 6e A", 8, true, taLeftJustify},
    {"QRLabelEffectif", 29.6, 33.9, 24, 4.0, "Effectif : 48", 8, true, taLeftJustify},
    {"QRLabelProfPrinc", 54.2, 33.9, 70, 4.0, "Prof. principal : M. ESSOMBA", 8, true, taLeftJustify},
    {"QRLabelMatricule", 0.5, 37.8, 28, 4.2, "Mat. : 24A0017", 8, true, taLeftJustify},
    {"QRLabelNomPrenom", 29.4, 37.8, 90, 4.2, "NGONO ATANGANA Marie Claire", 9, true, taLeftJustify},
    {"QRLabelDateNaissance", 0.5, 42.3, 64, 4.0, "Né(e) le 12/04/2013 à Yaoundé", 8, true, taLeftJustify},
    {"RedoublantQRLabel", 66.9, 42.3, 40, 4.0, "Redoublant : Non", 8, true, taLeftJustify},
};
// One column of the subject table, with its edges in millimetres from the left margin. The grey
// flag shades only the subject lines, as the title cells are grey in every column. The alignment
// applies to the values, while titles are centred.
struct Column { const char* title; double left, right; bool grey; TAlignment align; };
// Each column starts slightly before the previous one ends (Note starts at 44.7, Matières ends at
// 45.0), so that neighbouring cell borders overlap. The order must match the list that Cells
// returns, since values are paired with columns by index.
const Column columns[] = {
    {"Matières", 0, 45.0, false, taLeftJustify},       {"Note", 44.7, 54.0, true, taRightJustify},
    {"Coef", 53.7, 60.8, false, taCenter},             {"Total", 60.6, 71.2, false, taCenter},
    {"Rang", 70.9, 78.8, false, taCenter},             {"Moy. cl.", 77.8, 87.1, true, taCenter},
    {"Min", 86.8, 96.1, false, taCenter},              {"Max", 95.5, 105.6, false, taCenter},
    {"Appréciation", 105.0, 150.0, false, taLeftJustify},
};
// Taken from the table, so a new column is counted by itself. Cells must then return one more
// value, because both renderers index its list up to this count.
constexpr int ColumnCount = int(sizeof(columns) / sizeof(columns[0]));
// Positions here are from the top of the summary, wherever the subject lines end, and not from the
// top of the page.
const Text summaryTexts[] = {
    {"QRLabelDiscipline", 1, 1, 46, 4, "Discipline", 8, true, taCenter},
    {"QRLabelAnscencesIjustifiees", 1, 7.4, 20, 3.6, "Abs. non J. (h)", 7, false, taLeftJustify},
    {"QRLabelAbscencesJustifiees", 1, 12.4, 20, 3.6, "Abs. just. (h)", 7, false, taLeftJustify},
    {"QRLabelRetards", 1, 17.2, 20, 3.6, "Retards", 7, false, taLeftJustify},
    {"QRLabelConsigne", 1, 22.5, 20, 3.6, "Consignes (h)", 7, false, taLeftJustify},
    {"QRLabelStudentWork", 50.3, 1, 34, 4, "Travail de l'élève", 8, true, taCenter},
    {"QRLabelPoints", 50.3, 7.7, 16, 4.0, "Points", 8, true, taLeftJustify},
    {"QRLabelCoefficient", 68.0, 7.7, 16, 4.0, "Coef", 8, true, taLeftJustify},
    {"QRLabelClassProfile", 90.2, 1, 58, 4, "Profil de la classe", 8, true, taCenter},
    {"QRLabelMoyenneClasse", 90.2, 7.7, 20, 3.6, "Moy. classe", 7, false, taLeftJustify},
    {"QRLabelMoyenneDernier", 90.2, 14.0, 20, 3.6, "Moy. dernier", 7, false, taLeftJustify},
    {"QRLabelMoyennePremier", 90.2, 20.6, 20, 3.6, "Moy. premier", 7, false, taLeftJustify},
    {"QRLabelAppreciationTravail", 1, 31.8, 44, 4, "Appréciation du travail", 8, true, taCenter},
    {"QRLabelObservations", 46, 31.8, 44, 4, "Observations", 8, true, taCenter},
    {"QRLabelVisaHeadmaster", 92, 31.8, 57, 4, "Visa du Chef d'Etablissement", 8, true, taCenter},
    {"QRLabelVisaParent", 1, 47.6, 44, 4, "Visa du parent", 10, true, taCenter},
    {"QRLabelVisaHeadTeacher", 46, 47.6, 44, 4, "Visa du professeur principal", 10, true, taCenter},
};
// A frame of the summary in millimetres, from the same origin as summaryTexts. The frames are
// drawn unfilled.
struct Box { double left, top, width, height; };
const Box summaryBoxes[] = {{0, 0, 48.7, 27}, {49.5, 0, 36.2, 31}, {89.7, 0, 60.3, 27},
                            {0, 31.8, 45, 15}, {46, 31.8, 44.5, 15}, {91.8, 31.8, 57.9, 30},
                            {0, 47.6, 45, 14}, {46, 47.6, 44.5, 14}};
// Band heights in millimetres, shared by both renderers so that they place the same content at the
// same height. HeaderH ends exactly under the column titles: 47.6 + 5.3 = 52.9. A taller band or
// more rows must still leave the card on one page, which main checks.
constexpr double HeaderH = 52.9, DetailH = 5.8, GroupH = 4.0, SummaryH = 63.5, FooterH = 4.0;

// One subject line. Rows of the same groupe must follow one another, because a group is closed as
// soon as the value changes.
struct Row { QString lib; int groupe; double coef, note; };

// Builds the same 16 rows at each call, so that both renderers print equal values. Integer
// division makes the groups: i from 0 to 5 gives group 1, 6 to 11 group 2, 12 to 15 group 3 with
// only four rows. Coefficients run 1, 2, 3, 4 and start again, and never reach zero, so the
// averages can divide by their sum. Marks stay between 6 and 20: i = 4 gives 28 % 29 = 28, so 6 +
// 14 = 20, and i = 5 gives 35 % 29 = 6, so 9.
QVector<Row> Rows()
{
    QVector<Row> rows;
    for (int i = 0; i < 16; ++i)
        rows.append({QStringLiteral("Matière %1").arg(i + 1, 2, 10, QLatin1Char('0')), 1 + i / 6, double(1 + i % 4),
                     6 + (i * 7 % 29) / 2.0});
    return rows;
}

QString Mention(double note)
{
    return note >= 14 ? QStringLiteral("Bien") : note >= 10 ? QStringLiteral("Passable") : QStringLiteral("Insuffisant");
}

// A plain picture made in memory, so the benchmark needs no image file. It stands for both the
// school logo and the student's photo.
QImage Logo()
{
    QImage img(120, 120, QImage::Format_RGB32);
    img.fill(QColor(20, 90, 160));
    return img;
}

// The cells of a subject line: the values printed in each column.
QStringList Cells(const Row& r, int rank)
{
    // One value for each entry of columns, in the same order. The rank is simply the number the
    // caller passes, and the class average, minimum and maximum are constants. Both renderers go
    // through this function, so the cost of formatting the cells falls on both sides.
    return {r.lib, FormatMask(QStringLiteral("00.00"), r.note), QString::number(r.coef),
            FormatMask(QStringLiteral("00.00"), r.note * r.coef), QString::number(rank),
            FormatMask(QStringLiteral("00.00"), 11.25), FormatMask(QStringLiteral("00.00"), 4.5),
            FormatMask(QStringLiteral("00.00"), 18.75), Mention(r.note)};
}

// ---------------------------------------------------------------------------------------------
// The report, built with the engine.

struct EngineCard {
    // The report reads its rows through a pointer to data, and the callbacks set in the
    // constructor hold this. The card must therefore stay where it was built: a copy or a move
    // would leave the callbacks on the old object.
    TQuickRep rep;
    TClientDataSet data;
    // coefCur and pointsCur add up the group being printed; coef and points add up the groups
    // already closed. The summary reads only the second pair.
    double coefCur = 0, pointsCur = 0, coef = 0, points = 0;
    // Number of the subject line being printed, counted from 1 and used as its rank.
    int rank = 0;

    // Builds the bands once; printing then only changes captions through the BeforePrint
    // callbacks. Positions repeat those of RawCard, so a change to the layout on one side must be
    // made on the other too, or the two rates no longer compare the same work.
    EngineCard()
    {
        QVector<QVector<QVariant>> rows;
        for (const Row& r : Rows()) rows.append({r.lib, r.groupe, r.coef, r.note});
        // The field names follow the order of the values appended above. The callbacks find them
        // by name, and the group is formed on groupe.
        data.SetData({QStringLiteral("lib"), QStringLiteral("groupe"), QStringLiteral("coef"), QStringLiteral("note")}, rows);
        rep.DataSet = &data;
        rep.Page.SetCustomSize(160, 243);
        // These margins leave 150 mm of width, which is the right edge of the last column, and 235
        // mm of height for the bands. RawCard adds the same margins by hand.
        rep.Page.SetMargins(5, 5, 5, 3);
        // Captions hold accented letters and are read as UTF-8; the names are plain ASCII, for
        // which Latin-1 is enough.
        auto addText = [](TQRBand* band, const Text& t) {
            TQRLabel* l = band->AddLabel(QString::fromLatin1(t.name), t.left, t.top, t.width, t.height, QString::fromUtf8(t.caption));
            l->Font.Size = t.size;
            l->Font.Bold = t.bold;
            l->Alignment = t.align;
            return l;
        };

        TQRBand* header = rep.AddBand(rbPageHeader, QStringLiteral("PageHeaderBand1"), HeaderH);
        for (const Text& t : headerTexts) addText(header, t);
        TQRImage* logo = header->AddImage(QStringLiteral("QRImageLogoEtablissement"), 64.3, 0, 21.2, 21.2);
        logo->Picture = Logo();
        logo->Stretch = true;
        TQRImage* photo = header->AddImage(QStringLiteral("PhotoQRImage"), 128.1, 25.4, 21.2, 21.2);
        photo->Picture = Logo();
        photo->Stretch = true;
        for (const Column& c : columns) {
            // The shape is added before its label so that the grey fill lies under the title, the
            // order RawCard also follows.
            TQRShape* s = header->AddShape(QString(), c.left, 47.6, c.right - c.left, 5.3);
            s->PenWidth = 2;
            s->BrushColor = QColor(192, 192, 192);
            TQRLabel* l = header->AddLabel(QString(), c.left + 0.3, 48.0, c.right - c.left - 0.6, 4.4, QString::fromUtf8(c.title));
            l->Alignment = taCenter;
            l->Font.Bold = true;
        }

        // The group follows the groupe field, and its footer is the band attached further down
        // through FooterBand. That band prints the sums of the group.
        TQRGroup* group = rep.AddGroup(QStringLiteral("QRGroup1"), QStringLiteral("groupe"));
        TQRBand* detail = rep.AddBand(rbDetail, QStringLiteral("DetailBand1"), DetailH);
        // Keeps the label of each column in table order, so that the detail callback can fill them
        // by index.
        QVector<TQRLabel*> cells;
        for (const Column& c : columns) {
            TQRShape* s = detail->AddShape(QString(), c.left, 0, c.right - c.left, DetailH);
            s->PenWidth = 2;
            if (c.grey) s->BrushColor = QColor(192, 192, 192);
            TQRLabel* l = detail->AddLabel(QString(), c.left + 0.5, 0.6, c.right - c.left - 1.0, 4.2);
            l->Alignment = c.align;
            cells << l;
        }
        TQRBand* footer = rep.AddBand(rbGroupFooter, QStringLiteral("QRBand1"), GroupH);
        group->FooterBand = footer;
        footer->AddShape(QStringLiteral("QRShape10"), 0.8, 0, 134.9, 0.6, qrsHorLine);
        TQRLabel* groupCaption = footer->AddLabel(QStringLiteral("QRLabelGroupSummary"), 0, 0.2, 23, 3.6);
        TQRLabel* groupCoef = footer->AddLabel(QStringLiteral("SommeGroupCoefQRLabel"), 54.0, 0.2, 5.8, 3.6);
        TQRLabel* groupPoints = footer->AddLabel(QStringLiteral("SommeQRLabel"), 61.1, 0.2, 9.3, 3.6);
        TQRLabel* groupAverage = footer->AddLabel(QStringLiteral("MoyenneGroupeQRLabel"), 105.0, 0.2, 44.8, 3.6);
        groupAverage->Alignment = taRightJustify;
        for (TQRLabel* l : {groupCaption, groupCoef, groupPoints, groupAverage}) l->Font.Bold = true;

        TQRBand* summary = rep.AddBand(rbSummary, QStringLiteral("SummaryBand1"), SummaryH);
        // The frames have no fill, like the ones RawCard draws with no brush, so they hide nothing
        // beneath them.
        for (const Box& b : summaryBoxes) summary->AddShape(QString(), b.left, b.top, b.width, b.height)->BrushClear = true;
        for (const Text& t : summaryTexts) addText(summary, t);
        TQRLabel* totalPoints = summary->AddLabel(QStringLiteral("TotalPointQRLabel"), 50.3, 13.0, 16, 4.0);
        TQRLabel* totalCoef = summary->AddLabel(QStringLiteral("TotalCoefQRLabel"), 68.0, 13.0, 16, 4.0);
        TQRLabel* average = summary->AddLabel(QStringLiteral("MoyenneQRLabel"), 50.3, 17.5, 35, 4.8);
        average->Font.Size = 10;
        average->Font.Bold = true;

        TQRBand* pageFooter = rep.AddBand(rbPageFooter, QStringLiteral("PageFooterBand1"), FooterH);
        pageFooter->AddShape(QStringLiteral("QRShape42"), 0, 0, 150, 0.6, qrsHorLine);
        TQRLabel* copyright = pageFooter->AddLabel(QStringLiteral("QRLabelCopyRight"), 1.1, 1.0, 60, 2.8, QStringLiteral("Duruzi"));
        copyright->Font.Size = 6;
        TQRLabel* printed = pageFooter->AddLabel(QStringLiteral("QRLabelFooterNote"), 96, 1.0, 53.5, 2.8);
        printed->Font.Size = 6;
        printed->Alignment = taRightJustify;

        // Clears what the previous printing left, as the same card is printed again and again.
        // Without it, a second pass over the 16 rows would end with a coefficient total of 80
        // instead of 40 and with ranks starting at 17.
        rep.BeforePrint = [this](TQuickRep&, bool&) { coefCur = pointsCur = coef = points = 0; rank = 0; };
        // Runs for each subject line and reads the current record of data. The list of labels is
        // captured by value, because the local one ends with the constructor while the callback is
        // still called later.
        detail->BeforePrint = [this, cells](TQRBand&, bool&) {
            // The group is left at 0 because Cells does not use it.
            const Row r{data.FieldByName(QStringLiteral("lib")).AsString(), 0, data.FieldByName(QStringLiteral("coef")).AsFloat(),
                        data.FieldByName(QStringLiteral("note")).AsFloat()};
            const QStringList values = Cells(r, ++rank);
            for (int i = 0; i < ColumnCount; ++i) cells[i]->Caption = values[i];
            // The sums grow here, line by line, so the group footer finds them complete. A line
            // printed without this callback would be missing from every average.
            coefCur += r.coef;
            pointsCur += r.note * r.coef;
        };
        // Prints the group's sums, then adds them to the card's totals and clears them, in that
        // order. For group 1 the coefficients 1, 2, 3, 4, 1, 2 add up to 13 and the points to 168,
        // an average of about 12.92. The division is sound because a group has at least one line
        // and coefficients start at 1.
        footer->BeforePrint = [=, this](TQRBand&, bool&) {
            groupCaption->Caption = QStringLiteral("Résumé groupe ") + data.FieldByName(QStringLiteral("groupe")).AsString();
            groupCoef->Caption = QString::number(coefCur);
            groupPoints->Caption = QString::number(pointsCur);
            groupAverage->Caption = QStringLiteral("Moyenne: %1/20").arg(FormatMask(QStringLiteral("00.00"), pointsCur / coefCur));
            coef += coefCur;
            points += pointsCur;
            // Without this reset, the next group would also count the lines of this one, and the
            // card's totals would count them twice.
            coefCur = pointsCur = 0;
        };
        // Relies on the last group footer having run, since only the footers feed points and coef.
        // With no group closed, both would be zero and the average meaningless.
        summary->BeforePrint = [=, this](TQRBand&, bool&) {
            totalPoints->Caption = FormatMask(QStringLiteral("00.00"), points);
            totalCoef->Caption = QString::number(coef);
            average->Caption = QStringLiteral("Moyenne : %1/20").arg(FormatMask(QStringLiteral("00.00"), points / coef));
        };
        pageFooter->BeforePrint = [this, printed](TQRBand&, bool&) {
            printed->Caption = QStringLiteral("Imprimé le ") + rep.PrintDateTime().toString(QStringLiteral("dd/MM/yyyy à hh:mm:ss"));
        };
    }
};

// ---------------------------------------------------------------------------------------------
// The same content drawn straight with QPainter.

void RawCard(const QString& path, const QImage& logo, const QVector<Row>& rows)
{
    // Resolution and paper are set before the painter starts, as QPdfWriter applies a page layout
    // to the first page only if it is given before painting begins.
    QPdfWriter writer(path);
    writer.setResolution(1200);
    QRSetPaper(writer, QSizeF(160, 243));
    QPainter p(&writer);
    // Device units per millimetre: 1200 / 25.4, about 47.24. Everything below is computed in
    // millimetres from the corner of the sheet and multiplied by this factor only when drawn.
    const double d = writer.resolution() / 25.4;
    auto rect = [d](double x, double y, double w, double h) { return QRectF(x * d, y * d, w * d, h * d); };
    auto font = [](double size, bool bold) {
        QFont f(QStringLiteral("Liberation Sans"));
        f.setPointSizeF(size);
        f.setBold(bold);
        f.setHintingPreference(QFont::PreferNoHinting);
        return f;
    };
    auto align = [](TAlignment a) {
        return (a == taCenter ? Qt::AlignHCenter : a == taRightJustify ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop;
    };
    // Draws an entry of the text tables, with x0 and y0 as the top left corner of its band. It
    // sets its own font and pen, so it does not depend on what was drawn before.
    auto text = [&](double x0, double y0, const Text& t) {
        p.setFont(font(t.size, t.bold));
        p.setPen(Qt::black);
        p.drawText(rect(x0 + t.left, y0 + t.top, t.width, t.height), align(t.align), QString::fromUtf8(t.caption));
    };
    // The pen width is given in pixels of 1/96 inch: 2 gives 0.53 mm, or 25 device units.
    auto cell = [&](double x, double y, double w, double h, bool grey, double pen) {
        p.setPen(QPen(Qt::black, pen * 25.4 / 96 * d));
        p.setBrush(grey ? QColor(192, 192, 192) : QColor(Qt::white));
        // QPainter centres a stroke on the outline, so the rectangle is drawn in by half the pen
        // on each side. The outer edge of the border then falls on the nominal cell, 0.26 mm
        // outside the drawn outline for a pen of 2.
        const double half = pen * 25.4 / 96 / 2;
        p.drawRect(rect(x + half, y + half, w - 2 * half, h - 2 * half));
    };
    // The left and top margins, added by hand. From here y is the top of the band being drawn and
    // moves down as each one is finished.
    const double x0 = 5;
    double y = 5;
    for (const Text& t : headerTexts) text(x0, y, t);
    p.drawImage(rect(x0 + 64.3, y, 21.2, 21.2), logo);
    p.drawImage(rect(x0 + 128.1, y + 25.4, 21.2, 21.2), logo);
    for (const Column& c : columns) {
        cell(x0 + c.left, y + 47.6, c.right - c.left, 5.3, true, 2);
        // No pen is set for the title: the black one left by cell gives the text its colour.
        p.setFont(font(8, true));
        p.drawText(rect(x0 + c.left + 0.3, y + 48.0, c.right - c.left - 0.6, 4.4), align(taCenter), QString::fromUtf8(c.title));
    }
    y += HeaderH;
    double coefCur = 0, pointsCur = 0, coef = 0, points = 0;
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList values = Cells(rows[i], i + 1);
        for (int c = 0; c < ColumnCount; ++c) {
            // The cell comes before its text because it is filled, white or grey, and would
            // otherwise cover the value.
            cell(x0 + columns[c].left, y, columns[c].right - columns[c].left, DetailH, columns[c].grey, 2);
            p.setFont(font(8, false));
            p.setPen(Qt::black);
            p.drawText(rect(x0 + columns[c].left + 0.5, y + 0.6, columns[c].right - columns[c].left - 1.0, 4.2),
                       align(columns[c].align), values[c]);
        }
        coefCur += rows[i].coef;
        pointsCur += rows[i].note * rows[i].coef;
        y += DetailH;
        // Closes a group on its last row. The test for the end of the list must come first: it
        // closes the last group and keeps rows[i + 1] from being read past the end. With the rows
        // above, footers follow i = 5, 11 and 15.
        if (i + 1 == rows.size() || rows[i + 1].groupe != rows[i].groupe) {
            p.setPen(QPen(Qt::black, 25.4 / 96 * d));
            // The rule runs through the middle of the engine's 0.6 mm line shape, hence the 0.3,
            // and ends at 0.8 + 134.9 = 135.7.
            p.drawLine(QPointF((x0 + 0.8) * d, (y + 0.3) * d), QPointF((x0 + 135.7) * d, (y + 0.3) * d));
            p.setFont(font(8, true));
            p.drawText(rect(x0, y + 0.2, 23, 3.6), align(taLeftJustify), QStringLiteral("Résumé groupe %1").arg(rows[i].groupe));
            p.drawText(rect(x0 + 54.0, y + 0.2, 5.8, 3.6), align(taLeftJustify), QString::number(coefCur));
            p.drawText(rect(x0 + 61.1, y + 0.2, 9.3, 3.6), align(taLeftJustify), QString::number(pointsCur));
            p.drawText(rect(x0 + 105.0, y + 0.2, 44.8, 3.6), align(taRightJustify),
                       QStringLiteral("Moyenne: %1/20").arg(FormatMask(QStringLiteral("00.00"), pointsCur / coefCur)));
            coef += coefCur;
            points += pointsCur;
            // Cleared only after the sums went into the card's totals, as in the engine's group
            // footer.
            coefCur = pointsCur = 0;
            y += GroupH;
        }
    }
    // Here y is the bottom of the last group footer: 57.9 + 16 x 5.8 + 3 x 4.0 = 162.7 mm from the
    // top of the sheet, where the summary starts.
    for (const Box& b : summaryBoxes) {
        p.setPen(QPen(Qt::black, 25.4 / 96 * d));
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect(x0 + b.left, y + b.top, b.width, b.height));
    }
    for (const Text& t : summaryTexts) text(x0, y, t);
    p.setFont(font(8, false));
    p.drawText(rect(x0 + 50.3, y + 13.0, 16, 4.0), align(taLeftJustify), FormatMask(QStringLiteral("00.00"), points));
    p.drawText(rect(x0 + 68.0, y + 13.0, 16, 4.0), align(taLeftJustify), QString::number(coef));
    p.setFont(font(10, true));
    p.drawText(rect(x0 + 50.3, y + 17.5, 35, 4.8), align(taLeftJustify),
               QStringLiteral("Moyenne : %1/20").arg(FormatMask(QStringLiteral("00.00"), points / coef)));
    // The page footer is placed from the bottom of the sheet, at 243 - 3 - 4 = 236 mm, and not
    // from y, so it stays there whatever the number of rows.
    const double fy = 243 - 3 - FooterH;
    p.setPen(QPen(Qt::black, 25.4 / 96 * d));
    p.drawLine(QPointF(x0 * d, (fy + 0.3) * d), QPointF((x0 + 150) * d, (fy + 0.3) * d));
    p.setFont(font(6, false));
    p.drawText(rect(x0 + 1.1, fy + 1.0, 60, 2.8), align(taLeftJustify), QStringLiteral("Duruzi"));
    p.drawText(rect(x0 + 96, fy + 1.0, 53.5, 2.8), align(taRightJustify),
               QStringLiteral("Imprimé le ") + QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy à hh:mm:ss")));
    p.end();
}

// Counts each call as one page, so renderOnce must write exactly one. The time covers the whole
// call, writing the file included: 200 calls in 4 s give 50 pages/s. n must be at least 1, which
// main ensures.
double PagesPerSecond(int n, const std::function<void()>& renderOnce)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < n; ++i) renderOnce();
    return n / (timer.nsecsElapsed() / 1e9);
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before QApplication, which picks its platform when constructed. A platform already
    // chosen in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Read after QApplication, which takes its own options out of argv. Zero, a negative number or
    // a word that atoi reads as 0 all become 1; the default of 200 applies only when there is no
    // argument.
    const int n = argc > 1 ? std::max(1, atoi(argv[1])) : 200;
    // Each rendering overwrites the same two files, and the folder is removed with them when main
    // returns.
    QTemporaryDir dir;
    const QString enginePath = dir.filePath(QStringLiteral("engine.pdf"));
    const QString rawPath = dir.filePath(QStringLiteral("raw.pdf"));

    // Built once and before any timing, so the rates leave out the making of the bands. The logo
    // and rows given to RawCard are prepared in advance for the same reason.
    EngineCard card;
    // The rates count a call as a page, so a second page would falsify them. The bands take 52.9 +
    // 92.8 + 12 + 63.5 + 4 = 225.2 mm of the 235 available: a 17th row would still fit, an 18th
    // would not.
    if (card.rep.Prepare().PageCount() != 1) {
        std::fprintf(stderr, "the card does not fit on one page\n");
        return 1;
    }
    const QImage logo = Logo();
    const QVector<Row> rows = Rows();
    auto engine = [&] { card.rep.ExportToPDF(enginePath); };
    auto raw = [&] { RawCard(rawPath, logo, rows); };
    for (int i = 0; i < 5; ++i) {  // warm-up (fonts, caches)
        engine();
        raw();
    }
    // Three rounds, alternating, best of each.
    double engineRate = 0, rawRate = 0;
    // Alternating lets a slow spell of the machine weigh on both sides, and keeping the highest
    // rate drops the rounds it disturbed.
    for (int round = 0; round < 3; ++round) {
        engineRate = std::max(engineRate, PagesPerSecond(n, engine));
        rawRate = std::max(rawRate, PagesPerSecond(n, raw));
    }
    std::printf("report_render: one-page card rendered %d times per round, best of 3 rounds\n", n);
    std::printf("  band report engine -> PDF : %8.1f pages/s\n", engineRate);
    std::printf("  raw QPainter       -> PDF : %8.1f pages/s\n", rawRate);
    // Rates are compared, so higher is better: 0.50 means the engine takes twice as long as the
    // direct drawing. The target is only printed; the exit code stays 0 whatever the ratio.
    std::printf("  engine / raw              : %8.2f (target >= 0.50)\n", engineRate / rawRate);
    return 0;
}
