/*
 * Builds a small school report card over fixture rows and reads the resulting PDF back to compare
 * it with the page model. SubjectFixture produces the rows, FillSubjects loads them into a
 * dataset, and SequenceCard lays out the bands and installs the handlers that fill the labels from
 * the current row. Those handlers share four running sums: the detail adds to the group pair, the
 * group footer moves that pair into the card pair, and the summary prints the latter. For reading,
 * poppler's tools turn a PDF into words with boxes, among which TextsOutsideFrames looks up the
 * model's texts.
 */
#include "ReportTestSupport.h"

#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QTextDocumentFragment>

#include <cmath>

// The rows are the same on each call. n runs on across the groups: 0 to 14, 15 to 27, then 28 to
// 39. Rows of one group stay together, as the report's grouping on `groupe` needs.
QVector<SubjectRow> SubjectFixture()
{
    QVector<SubjectRow> rows;
    const int sizes[] = {15, 13, 12};
    int n = 0;
    for (int g = 0; g < 3; ++g) {
        for (int k = 0; k < sizes[g]; ++k, ++n) {
            SubjectRow r;
            r.lib = QStringLiteral("Matière %1").arg(n + 1, 2, 10, QLatin1Char('0'));
            r.groupe = g + 1;
            r.coef = 1 + n % 4;
            // The remainder lies between 0 and 28, so marks go from 6 to 20 in half points: n = 1
            // gives 6 + 7 / 2.0 = 9.5 and n = 4 gives 20.
            r.note = 6 + (n * 7 % 29) / 2.0;
            // True for n = 5, 16, 27 and 38, so each group has an exempted line to leave out of
            // its sums.
            r.dispense = n % 11 == 5 ? QStringLiteral("1") : QStringLiteral("0");
            rows << r;
        }
    }
    return rows;
}

void FillSubjects(TDataSet& dataSet, const QVector<SubjectRow>& rows)
{
    QVector<QVector<QVariant>> data;
    // Values must stay in the order of the field names passed to SetData; the detail handler looks
    // the fields up by those names.
    for (const SubjectRow& r : rows) data.append({r.lib, r.groupe, r.coef, r.note, r.dispense});
    dataSet.SetData({QStringLiteral("lib"), QStringLiteral("groupe"), QStringLiteral("coef"), QStringLiteral("note"),
                     QStringLiteral("dispense")},
                    data);
}

QString Fmt2(double v)
{
    // The sign is taken off first so that the padding zero lands behind it: -7.5 becomes 7.50,
    // 07.50, then -07.50.
    QString s = QString::number(std::fabs(v), 'f', 2);
    if (s.indexOf(u'.') < 2) s.prepend(u'0');
    if (v < 0) s.prepend(u'-');
    return s.replace(u'.', QLocale().decimalPoint());
}

QString ShortFloat(double v)
{
    // Fifteen significant digits hide binary rounding noise (0.1 + 0.2 gives 0.3), and the g
    // format drops trailing zeros, so a coefficient of 2 prints without decimals.
    return QString::number(v, 'g', 15).replace(u'.', QLocale().decimalPoint());
}

QString Appreciation(const SubjectRow& row)
{
    // Exemption comes before the mark, because an exempted row still carries one: row n = 16 has
    // 18.5 and is not classed.
    if (row.dispense == QLatin1String("1")) return QStringLiteral("Non classé");
    if (row.note >= 14) return QStringLiteral("Bien");
    if (row.note >= 10) return QStringLiteral("Passable");
    return QStringLiteral("Insuffisant");
}

// Builds the layout once; the handlers set at the end run at each print. They hold `this` and the
// label pointers, so the card must keep its address while Rep can print, and the dataset must
// still exist then.
SequenceCard::SequenceCard(TDataSet* data) : Rep(std::make_unique<TQuickRep>(nullptr, QStringLiteral("QuickRep1")))
{
    using namespace Layout;
    TQuickRep* rep = Rep.get();
    rep->Page.SetCustomSize(PaperWidth, PaperLength);
    rep->Page.SetMargins(Left, 5, Top, Bottom);
    rep->Font.Name = QStringLiteral("Arial");
    rep->Font.Size = 8;
    rep->ReportTitle = QStringLiteral("Bulletin séquentiel");
    rep->DataSet = data;

    // Page header
    TQRBand* header = rep->AddBand(rbPageHeader, QStringLiteral("PageHeaderBand1"), HeaderHeight);
    header->AddLabel(QStringLiteral("QRLabelTitre1FR"), 0.3, 2.1, 71.4, 3.6, QStringLiteral("REPUBLIQUE DU CAMEROUN"))
        ->Alignment = taCenter;
    header->AddLabel(QStringLiteral("QRLabel66"), 78.6, 2.1, 71.4, 3.6, QStringLiteral("REPUBLIC OF CAMEROON"))
        ->Alignment = taCenter;
    TQRImage* logo = header->AddImage(QStringLiteral("QRImageLogoEtablissement"), 64.3, 0, 21.2, 21.2);
    logo->Picture = QImage(40, 40, QImage::Format_RGB32);
    logo->Picture.fill(QColor(20, 90, 160));
    logo->Stretch = true;
    TQRLabel* title = header->AddLabel(QStringLiteral("QRLabelTitre"), 0.3, 27.8, 149.4, 4.6,
                                       QStringLiteral("BULLETIN DE NOTES SEQUENTIEL N° 1"));
    title->Alignment = taCenter;
    title->Font.Size = 10;
    title->Font.Bold = true;
    header->AddLabel(QStringLiteral("QRLabelClasse"), 0.8, 33.9, 28, 4.0, QStringLiteral("Classe : 6e A"))->Font.Bold = true;
    TQRLabel* name = header->AddLabel(QStringLiteral("QRLabelNomPrenom"), 29.4, 37.8, 90, 4.2, QStringLiteral("NGONO Marie"));
    name->Font.Bold = true;
    name->Font.Size = 9;
    TQRImage* photo = header->AddImage(QStringLiteral("PhotoQRImage"), 128.1, 25.4, 21.2, 21.2);
    photo->Frame.SetAll(true);
    struct Col { const char* title; const char* value; double left, right; const char* caption; bool grey; };
    // Neighbouring columns overlap by 0.2 or 0.3 mm (45.0 against 44.7), so their borders meet.
    // The table serves both the titles here and the cells of the detail, which keeps the two
    // aligned.
    const Col cols[] = {
        {"QRLabelMatieresTitle", "MatiereQRLabel", 0, 45.0, "Matières", false},
        {"QRLabelNotesTitle", "NoteQRLabel", 44.7, 54.0, "Note", true},
        {"QRLabelCoefficientTitle", "CoefficientQRLabel", 53.7, 60.8, "Coef", false},
        {"QRLabelTotalTitle", "TotalNoteCoefficieQRLabel", 60.6, 71.2, "Total", false},
        {"QRLabelAppreciationTitle", "QRLabelMentionMatiere", 105.0, 150.0, "Appréciation", false},
    };
    for (const Col& c : cols) {
        TQRLabel* t = header->AddLabel(QString::fromLatin1(c.title), c.left + 0.3, 48.0, c.right - c.left - 0.6, 4.4,
                                       QString::fromUtf8(c.caption));
        t->Alignment = taCenter;
        t->Font.Bold = true;
        t->Frame.SetAll(true);
        t->Color = QColor(192, 192, 192);
    }

    // Group on `groupe`
    TQRGroup* group = rep->AddGroup(QStringLiteral("QRGroup1"), QStringLiteral("groupe"));

    // Detail
    TQRBand* detail = rep->AddBand(rbDetail, QStringLiteral("DetailBand1"), DetailHeight);
    for (const Col& c : cols) {
        // The frame takes the suffix Cell because the plain name goes to the text label added
        // below.
        TQRShape* cell = detail->AddShape(QString::fromLatin1(c.value) + QStringLiteral("Cell"), c.left, 0,
                                          c.right - c.left, DetailHeight);
        cell->PenWidth = 2;
        if (c.grey) cell->BrushColor = QColor(192, 192, 192);
    }
    TQRLabel* matiere = detail->AddLabel(QStringLiteral("MatiereQRLabel"), 1.0, 0.6, 43.0, 4.2);
    TQRLabel* note = detail->AddLabel(QStringLiteral("NoteQRLabel"), 45.0, 0.6, 8.8, 4.2);
    note->Alignment = taRightJustify;
    note->Font.Bold = true;
    TQRLabel* coef = detail->AddLabel(QStringLiteral("CoefficientQRLabel"), 54.0, 0.6, 6.5, 4.2);
    coef->Alignment = taCenter;
    TQRLabel* points = detail->AddLabel(QStringLiteral("TotalNoteCoefficieQRLabel"), 60.9, 0.6, 10.0, 4.2);
    points->Alignment = taCenter;
    TQRLabel* mention = detail->AddLabel(QStringLiteral("QRLabelMentionMatiere"), 105.5, 0.6, 44.0, 4.2);

    // Group footer
    TQRBand* footer = rep->AddBand(rbGroupFooter, QStringLiteral("QRBand1"), GroupFooterHeight);
    group->FooterBand = footer;
    // The report font is bold just while the footer's components are added and is put back before
    // the summary; an addition moved across either line would be made under the other setting.
    rep->Font.Bold = true;
    footer->AddShape(QStringLiteral("QRShape10"), 0.8, 0, 134.9, 0.6, qrsHorLine);
    footer->AddLabel(QStringLiteral("QRLabelGroupSummary"), 0, 0.2, 23.0, 3.6, QStringLiteral("Résumé groupe"))
        ->Alignment = taCenter;
    footer->AddDBText(QStringLiteral("QRDBText6"), 25.4, 0.2, 5.3, 3.6, QStringLiteral("groupe"))->Alignment = taCenter;
    TQRLabel* groupCoef = footer->AddLabel(QStringLiteral("SommeGroupCoefQRLabel"), 54.0, 0.2, 5.8, 3.6);
    groupCoef->Alignment = taCenter;
    TQRLabel* groupPoints = footer->AddLabel(QStringLiteral("SommeQRLabel"), 61.1, 0.2, 9.3, 3.6);
    groupPoints->Alignment = taCenter;
    TQRLabel* groupAverage = footer->AddLabel(QStringLiteral("MoyenneGroupeQRLabel"), 105.0, 0.2, 44.8, 3.6);
    groupAverage->Alignment = taRightJustify;
    rep->Font.Bold = false;

    // Summary
    TQRBand* summary = rep->AddBand(rbSummary, QStringLiteral("SummaryBand1"), SummaryHeight);
    summary->AddLabel(QStringLiteral("QRLabelPoints"), 50.3, 7.7, 16, 4.0, QStringLiteral("Points"));
    TQRLabel* totalPoints = summary->AddLabel(QStringLiteral("TotalPointQRLabel"), 50.3, 13.0, 16, 4.0);
    totalPoints->Font.Bold = true;
    summary->AddLabel(QStringLiteral("QRLabelCoefficient"), 68.0, 7.7, 16, 4.0, QStringLiteral("Coef"));
    TQRLabel* totalCoef = summary->AddLabel(QStringLiteral("TotalCoefQRLabel"), 68.0, 13.0, 16, 4.0);
    totalCoef->Font.Bold = true;
    TQRLabel* average = summary->AddLabel(QStringLiteral("MoyenneQRLabel"), 50.3, 17.5, 60, 4.8);
    average->Font.Size = 10;
    average->Font.Bold = true;
    summary->AddShape(QStringLiteral("QRShapeSummary"), 0, 0, 150, 30);

    // Page footer
    TQRBand* pageFooter = rep->AddBand(rbPageFooter, QStringLiteral("PageFooterBand1"), FooterHeight);
    pageFooter->AddShape(QStringLiteral("QRShape42"), 0, 0, 150, 0.6, qrsHorLine);
    rep->Font.Size = 6;
    pageFooter->AddLabel(QStringLiteral("QRLabelCopyRight"), 1.1, 1.0, 60, 2.8, QStringLiteral("Duruzi - bulletins"));
    pageFooter->AddSysData(QStringLiteral("QRSysDataPage"), 70, 1.0, 20, 2.8, qrsPageNumber, QStringLiteral("Page "))
        ->Alignment = taCenter;
    pageFooter->AddExpr(QStringLiteral("QRLabelFooterNote"), 96.0, 1.0, 53.5, 2.8,
                        QStringLiteral("'Imprimé le ' + DATE + ' à ' + TIME"))
        ->Alignment = taRightJustify;
    rep->Font.Size = 8;

    // Handlers, as the card layouts have them
    rep->BeforePrint = [this](TQuickRep&, bool&) {
        ++Runs;
        // The same card can be run again; without this reset a second run would add to the sums of
        // the first.
        Somme_coef_cur = Total_points_cur = Somme_coef = Total_point = 0;
    };
    detail->BeforePrint = [=, this](TQRBand&, bool&) {
        TDataSet* ds = Rep->DataSet;
        SubjectRow r;
        r.lib = ds->FieldByName(QStringLiteral("lib")).AsString();
        r.coef = ds->FieldByName(QStringLiteral("coef")).AsFloat();
        r.note = ds->FieldByName(QStringLiteral("note")).AsFloat();
        r.dispense = ds->FieldByName(QStringLiteral("dispense")).AsString();
        const bool exempted = r.dispense == QLatin1String("1");
        matiere->Caption = r.lib;
        note->Caption = exempted ? QStringLiteral("--") : FormatMask(QStringLiteral("00.00"), r.note);
        coef->Caption = ShortFloat(r.coef);
        points->Caption = exempted ? QStringLiteral("--") : FormatMask(QStringLiteral("00.00"), r.note * r.coef);
        mention->Caption = Appreciation(r);
        // An exempted line still shows its coefficient but adds neither points nor coefficient, so
        // it does not pull the average down. Rows n = 1 and 2 (9.5 x 2 and 13 x 3) bring the sums
        // to 58 points over 5.
        if (!exempted) {
            Somme_coef_cur += r.coef;
            Total_points_cur += r.note * r.coef;
        }
    };
    // The captions must be written before the group sums are moved to the card totals and cleared
    // for the next group. With 58 points over 5 the average is 11.6; a group of exempted lines has
    // a zero divisor and shows 0.
    footer->BeforePrint = [=, this](TQRBand&, bool&) {
        groupCoef->Caption = ShortFloat(Somme_coef_cur);
        groupPoints->Caption = ShortFloat(Total_points_cur);
        groupAverage->Caption = QStringLiteral("Moyenne: %1/20")
                                    .arg(FormatMask(QStringLiteral("00.00"),
                                                    Somme_coef_cur != 0 ? Total_points_cur / Somme_coef_cur : 0));
        Somme_coef += Somme_coef_cur;
        Total_point += Total_points_cur;
        Somme_coef_cur = Total_points_cur = 0;
    };
    // The totals hold the groups whose footer has already run, so this depends on the last footer
    // coming first. The average is weighted over the card, not a mean of the group averages.
    summary->BeforePrint = [=, this](TQRBand&, bool&) {
        totalPoints->Caption = FormatMask(QStringLiteral("00.00"), Total_point);
        totalCoef->Caption = ShortFloat(Somme_coef);
        average->Caption = QStringLiteral("Moyenne : %1/20")
                               .arg(FormatMask(QStringLiteral("00.00"), Somme_coef != 0 ? Total_point / Somme_coef : 0));
    };
}

// ---------------------------------------------------------------------------------------------
// PDF readers

namespace {

// Waits without a time limit. A program that cannot be started gives an empty string, and neither
// its exit code nor its error output is passed on, so callers see a failure as missing text.
QString Run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(-1);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

QVector<PdfPage> ReadPdfWords(const QString& path)
{
    const QString xml = Run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    static const QRegularExpression pageRe(QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\">"));
    static const QRegularExpression wordRe(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QVector<PdfPage> pages;
    const QStringList chunks = xml.split(QStringLiteral("<page "));
    // Piece 0 is what precedes the first page. The split removed the tag's start, so it is put
    // back for pageRe to match. Empty output leaves no further piece and gives no pages.
    for (int i = 1; i < chunks.size(); ++i) {
        const QString chunk = QStringLiteral("<page ") + chunks[i];
        PdfPage page;
        const auto pm = pageRe.match(chunk);
        if (pm.hasMatch()) page.size = QSizeF(pm.captured(1).toDouble(), pm.captured(2).toDouble());
        for (auto it = wordRe.globalMatch(chunk); it.hasNext();) {
            const auto m = it.next();
            PdfWord w;
            w.box = QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                           QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
            // Decodes the entities of the XML, so that `&amp;` compares as a plain ampersand with
            // the model's text.
            w.text = QTextDocumentFragment::fromHtml(m.captured(5)).toPlainText();
            page.words << w;
        }
        pages << page;
    }
    return pages;
}

QString PdfPageText(const QString& path, int page)
{
    // The first and last page are the same number, which limits the output to that page.
    return Run(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                             QString::number(page), QStringLiteral("-layout"), path, QStringLiteral("-")});
}

QString PdfFonts(const QString& path)
{
    return Run(QStringLiteral("pdffonts"), {path});
}

QStringList TextsOutsideFrames(const TQRPageModel& model, const QVector<PdfPage>& pdf)
{
    QStringList misses;
    // Stops here with a single miss, since the loop below indexes both page lists with the same p.
    if (pdf.size() != model.PageCount()) {
        misses << QStringLiteral("%1 pages in the PDF, %2 in the model").arg(pdf.size()).arg(model.PageCount());
        return misses;
    }
    constexpr double tolerance = 0.75;  // points
    for (int p = 0; p < model.PageCount(); ++p) {
        for (const TQRPageItem& item : model.Pages[p].Items) {
            if (item.Kind != TQRPageItem::ikText || item.Text.isEmpty()) continue;
            const QRectF frame(MmToPt(item.Rect.x()), MmToPt(item.Rect.y()), MmToPt(item.Rect.width()),
                               MmToPt(item.Rect.height()));
            const QRectF allowed = frame.adjusted(-tolerance, -tolerance, tolerance, tolerance);
            // The PDF side is a list of single words, so the item's text is cut at white space
            // too. One PDF word can answer several model words: a word repeated within a frame
            // needs a single match.
            for (const QString& word : item.Text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
                bool found = false;
                for (const PdfWord& w : pdf[p].words)
                    if (w.text == word && allowed.contains(w.box)) found = true;
                // The two strings go in through one arg call, so a percent sign and digit inside
                // the word are not taken for a placeholder.
                if (!found) misses << QStringLiteral("page %1: \"%2\" of %3").arg(p + 1).arg(word, item.Name);
            }
        }
    }
    return misses;
}
