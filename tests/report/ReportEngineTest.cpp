// The band report engine: page model, PDF output, run-time changes, lookups, data sources.

#include "DbTest.h"
#include "PdfMots.h"
#include "QuickRep.h"
#include "ReportExpr.h"
#include "ReportRender.h"
#include "ReportTestSupport.h"

#include <QBuffer>
#include <QFile>
#include <QFontInfo>
#include <QLocale>
#include <QPainter>

#include <functional>

namespace {

// Drives the band report engine from a report's definition to its printed pages and compares both
// stages with figures worked out by hand. A typical test fills an in-memory dataset, adds bands
// and components in millimetres and attaches handlers. It then calls Prepare(), which runs those
// handlers and returns a page model whose items are looked up by component name. Where the file
// matters, ExportToPDF() runs the report again and the words, page sizes and fonts read back from
// the PDF are held against the model. Because one report object is run several times, handlers
// have to put back whatever they change. The tests share nothing but this fixture, which gives
// each one its own temporary folder.
class ReportEngine : public QtTest {
protected:
    // The test framework builds a new fixture object for each test, so files of one test cannot be
    // seen by another, and the folder goes away with the object. Inside a test, a name used again
    // in a loop, such as case.pdf, overwrites the file of the previous case.
    QTemporaryDir dir;
    QString Path(const QString& name) const { return dir.filePath(name); }
};

// Every printed occurrence of a component, page by page (page from 0).
QVector<std::pair<int, const TQRPageItem*>> Occurrences(const TQRPageModel& model, const QString& name)
{
    // The pairs hold pointers to the items, not copies, so the model has to outlive the result;
    // callers keep it in a named variable. Pages are walked in order and the items of a page stay
    // in the order FindAll gives, so index i can be matched with the i-th row of a dataset when a
    // component prints once a row.
    QVector<std::pair<int, const TQRPageItem*>> out;
    for (int p = 0; p < model.PageCount(); ++p)
        for (const TQRPageItem* item : model.Pages[p].FindAll(name)) out.append({p, item});
    return out;
}

// Compares whole words exactly. A caption of several words has to be looked for one word at a
// time, because the page is held as separate words.
bool PdfHasWord(const PdfPage& page, const QString& word)
{
    for (const PdfWord& w : page.words)
        if (w.text == word) return true;
    return false;
}

// Four separate checks that do not stop the test, so one run shows which of position and size is
// wrong. The tolerance of a millionth of a millimetre only absorbs floating-point noise from sums
// and pixel conversions; a layout shift of a single pixel (0.26 mm) fails.
void ExpectRect(const QRectF& got, const QRectF& want, const QString& what)
{
    EXPECT_NEAR(got.x(), want.x(), 1e-6) << what.toStdString();
    EXPECT_NEAR(got.y(), want.y(), 1e-6) << what.toStdString();
    EXPECT_NEAR(got.width(), want.width(), 1e-6) << what.toStdString();
    EXPECT_NEAR(got.height(), want.height(), 1e-6) << what.toStdString();
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The sequence card: bands at their places, groups closed with their sums, headers on every page.

TEST_F(ReportEngine, SequenceCardPageModelPlacesEveryBand)
{
    using namespace Layout;
    // Declared before the card, which receives its address: locals are destroyed in reverse order,
    // so the dataset outlives the report that reads it.
    TClientDataSet data;
    const QVector<SubjectRow> rows = SubjectFixture();
    FillSubjects(data, rows);
    SequenceCard card(&data);
    const TQRPageModel model = card.Rep->Prepare();

    // Where the bands must stand, by the layout's geometry.
    const double bodyTop = Top + HeaderHeight, limit = PaperLength - Bottom - FooterHeight;
    // Page and height are the cursor of a second, independent layout calculation. The engine's
    // result is compared with it below, so the two must not share code.
    int page = 0;
    double y = bodyTop;
    // Reserves the next band's place and moves the cursor past it. A band that would cross the
    // limit goes whole to the top of the next page's body; one that ends exactly on the limit
    // stays. The cursor is captured by reference, so the calls have to follow the printing order:
    // rows, the footer of a group after its last row, then the summary.
    auto place = [&](double height) {
        if (y + height > limit) {
            ++page;
            y = bodyTop;
        }
        const std::pair<int, double> at(page, y);
        y += height;
        return at;
    };
    QVector<std::pair<int, double>> detailAt;
    // What one group footer must show: its page and top, and the sums of coefficients and of
    // points over the lines that count.
    struct Group { std::pair<int, double> at; double coef = 0, points = 0; };
    // Indexed by the group number less one, so the fixture's group numbers have to lie between 1
    // and 3.
    QVector<Group> groups(3);
    double totalCoef = 0, totalPoints = 0;
    for (int i = 0; i < rows.size(); ++i) {
        detailAt << place(DetailHeight);
        Group& g = groups[rows[i].groupe - 1];
        // An exempted subject adds neither its points nor its coefficient. Leaving the coefficient
        // in would lower the group's average as if the mark were zero.
        if (rows[i].dispense == QLatin1String("0")) {
            g.coef += rows[i].coef;
            g.points += rows[i].note * rows[i].coef;
        }
        // The test for the last row comes first and short-circuits, since rows[i + 1] would be out
        // of range there. The comparison with the next row requires rows already sorted by group;
        // a group number that came back later would overwrite the place noted for its footer.
        if (i + 1 == rows.size() || rows[i + 1].groupe != rows[i].groupe) {
            g.at = place(GroupFooterHeight);
            totalCoef += g.coef;
            totalPoints += g.points;
        }
    }
    // Placed after the loop because the summary follows the last group footer; it may itself be
    // pushed to a new page.
    const std::pair<int, double> summaryAt = place(SummaryHeight);

    // The cursor counts pages from 0, hence the one added. This is fatal on a mismatch, because
    // later checks index items by the computed pages.
    ASSERT_EQ(model.PageCount(), page + 1);
    EXPECT_EQ(model.PageCount(), 2);  // the fixture overflows the first page
    EXPECT_EQ(model.PaperSize, QSizeF(PaperWidth, PaperLength));
    EXPECT_EQ(card.Runs, 1);

    // Page header and page footer on every page.
    for (int p = 0; p < model.PageCount(); ++p) {
        const TQRPreparedPage& pg = model.Pages[p];
        const QString where = QStringLiteral("page %1").arg(p + 1);
        // Find gives a null pointer when the component printed nothing on that page, so presence
        // is asserted before the item is dereferenced.
        ASSERT_NE(pg.Find(QStringLiteral("QRLabelTitre")), nullptr) << where.toStdString();
        ExpectRect(pg.Find(QStringLiteral("QRLabelTitre"))->Rect, QRectF(Left + 0.3, Top + 27.8, 149.4, 4.6), where);
        EXPECT_EQ(pg.Find(QStringLiteral("QRLabelTitre"))->Text, QStringLiteral("BULLETIN DE NOTES SEQUENTIEL N° 1"));
        ASSERT_NE(pg.Find(QStringLiteral("QRImageLogoEtablissement")), nullptr);
        EXPECT_EQ(pg.Find(QStringLiteral("QRImageLogoEtablissement"))->Kind, TQRPageItem::ikImage);
        ExpectRect(pg.Find(QStringLiteral("QRImageLogoEtablissement"))->Rect, QRectF(Left + 64.3, Top, 21.2, 21.2), where);
        ASSERT_NE(pg.Find(QStringLiteral("QRLabelMatieresTitle")), nullptr);
        ExpectRect(pg.Find(QStringLiteral("QRLabelMatieresTitle"))->Rect, QRectF(Left + 0.3, Top + 48.0, 44.4, 4.4), where);

        // The footer is measured from the bottom of the paper, not from the last row, so it stands
        // at the same height on the half-empty last page as on the full first one.
        const double footerTop = PaperLength - Bottom - FooterHeight;
        const TQRPageItem* number = pg.Find(QStringLiteral("QRSysDataPage"));
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(number->Text, QStringLiteral("Page %1").arg(p + 1));
        ExpectRect(number->Rect, QRectF(Left + 70, footerTop + 1.0, 20, 2.8), where);
        const TQRPageItem* date = pg.Find(QStringLiteral("QRLabelFooterNote"));
        ASSERT_NE(date, nullptr);
        // Taken from the report, not from the clock: the printed text has to match the moment the
        // report recorded, and a fresh reading could already be a second later.
        const QDateTime printed = card.Rep->PrintDateTime();
        EXPECT_EQ(date->Text, QStringLiteral("Imprimé le %1 à %2")
                                  .arg(printed.toString(QStringLiteral("dd/MM/yyyy")), printed.toString(QStringLiteral("hh:mm:ss"))));
    }

    // Subject lines in the dataset's order, each cell at its place.
    const auto subjects = Occurrences(model, QStringLiteral("MatiereQRLabel"));
    const auto notes = Occurrences(model, QStringLiteral("NoteQRLabel"));
    const auto points = Occurrences(model, QStringLiteral("TotalNoteCoefficieQRLabel"));
    const auto mentions = Occurrences(model, QStringLiteral("QRLabelMentionMatiere"));
    // The sizes are asserted first because the loop below pairs the i-th occurrence with the i-th
    // row. One missing cell would shift the following ones and could index past the end.
    ASSERT_EQ(subjects.size(), rows.size());
    ASSERT_EQ(notes.size(), rows.size());
    ASSERT_EQ(points.size(), rows.size());
    ASSERT_EQ(mentions.size(), rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        const QString where = QStringLiteral("line %1").arg(i + 1);
        // For an exempted line both the mark and the points print as two dashes; the subject's
        // name still prints at its usual place.
        const bool exempted = rows[i].dispense == QLatin1String("1");
        EXPECT_EQ(subjects[i].first, detailAt[i].first) << where.toStdString();
        EXPECT_EQ(subjects[i].second->Text, rows[i].lib);
        ExpectRect(subjects[i].second->Rect, QRectF(Left + 1.0, detailAt[i].second + 0.6, 43.0, 4.2), where);
        EXPECT_EQ(notes[i].second->Text, exempted ? QStringLiteral("--") : Fmt2(rows[i].note)) << where.toStdString();
        ExpectRect(notes[i].second->Rect, QRectF(Left + 45.0, detailAt[i].second + 0.6, 8.8, 4.2), where);
        EXPECT_EQ(points[i].second->Text, exempted ? QStringLiteral("--") : Fmt2(rows[i].note * rows[i].coef));
        EXPECT_EQ(mentions[i].second->Text, Appreciation(rows[i]));
    }

    // One group footer after the last line of each group, with that group's sums.
    const auto groupPoints = Occurrences(model, QStringLiteral("SommeQRLabel"));
    const auto groupCoefs = Occurrences(model, QStringLiteral("SommeGroupCoefQRLabel"));
    const auto groupNumbers = Occurrences(model, QStringLiteral("QRDBText6"));
    const auto groupAverages = Occurrences(model, QStringLiteral("MoyenneGroupeQRLabel"));
    ASSERT_EQ(groupPoints.size(), 3);
    ASSERT_EQ(groupNumbers.size(), 3);
    // Footers are expected in the order of the group numbers, so g + 1 is also the number printed
    // by QRDBText6.
    for (int g = 0; g < 3; ++g) {
        const QString where = QStringLiteral("group %1").arg(g + 1);
        EXPECT_EQ(groupPoints[g].first, groups[g].at.first) << where.toStdString();
        ExpectRect(groupPoints[g].second->Rect, QRectF(Left + 61.1, groups[g].at.second + 0.2, 9.3, 3.6), where);
        EXPECT_EQ(groupPoints[g].second->Text, ShortFloat(groups[g].points)) << where.toStdString();
        EXPECT_EQ(groupCoefs[g].second->Text, ShortFloat(groups[g].coef)) << where.toStdString();
        EXPECT_EQ(groupNumbers[g].second->Text, QString::number(g + 1)) << where.toStdString();
        // The average is the points divided by the coefficients that count, so a fixture group
        // made of exempted lines alone would divide by zero here; each group needs at least one
        // counted line.
        EXPECT_EQ(groupAverages[g].second->Text,
                  QStringLiteral("Moyenne: %1/20").arg(Fmt2(groups[g].points / groups[g].coef)));
    }

    // The summary receives the sums of every group.
    const auto total = Occurrences(model, QStringLiteral("TotalPointQRLabel"));
    // One summary for the whole report, on the page where the cursor ended, however many pages the
    // rows took.
    ASSERT_EQ(total.size(), 1);
    EXPECT_EQ(total[0].first, summaryAt.first);
    ExpectRect(total[0].second->Rect, QRectF(Left + 50.3, summaryAt.second + 13.0, 16, 4.0), QStringLiteral("summary"));
    EXPECT_EQ(total[0].second->Text, Fmt2(totalPoints));
    EXPECT_EQ(Occurrences(model, QStringLiteral("TotalCoefQRLabel"))[0].second->Text, ShortFloat(totalCoef));

    // A second run prints the same pages.
    const TQRPageModel again = card.Rep->Prepare();
    EXPECT_EQ(card.Runs, 2);
    ASSERT_EQ(again.PageCount(), model.PageCount());
    // Guards the reset of the sums between runs. If they carried over from the first run, this
    // text would show twice the total while the page count stayed the same.
    EXPECT_EQ(Occurrences(again, QStringLiteral("TotalPointQRLabel"))[0].second->Text, total[0].second->Text);
}

TEST_F(ReportEngine, SequenceCardPdfHoldsEveryTextInsideItsFrame)
{
    TClientDataSet data;
    FillSubjects(data, SubjectFixture());
    SequenceCard card(&data);
    const QString path = Path(QStringLiteral("card.pdf"));
    card.Rep->ExportToPDF(path);
    const TQRPageModel model = card.Rep->Prepare();  // same content (the print date aside)

    const QVector<PdfPage> pdf = ReadPdfWords(path);
    ASSERT_EQ(pdf.size(), 2);
    for (const PdfPage& page : pdf) {
        // The PDF gives its page size in points, 72 to the inch, so the layout's millimetres are
        // converted first. The margin of half a point is less than 0.2 mm.
        EXPECT_NEAR(page.size.width(), MmToPt(Layout::PaperWidth), 0.5);
        EXPECT_NEAR(page.size.height(), MmToPt(Layout::PaperLength), 0.5);
    }
    // The footer's print time may differ by a second between the two runs: compare without it.
    TQRPageModel comparable = model;
    // Works on the copy: the items of the footer note are gathered at the end of each page's list
    // and erased, and the model itself keeps them.
    for (TQRPreparedPage& p : comparable.Pages)
        p.Items.erase(std::remove_if(p.Items.begin(), p.Items.end(),
                                     [](const TQRPageItem& i) { return i.Name == QLatin1String("QRLabelFooterNote"); }),
                      p.Items.end());
    // Lists the texts that are not found within their frames, so an empty list is success and a
    // failure names the offending texts.
    const QStringList misses = TextsOutsideFrames(comparable, pdf);
    EXPECT_TRUE(misses.isEmpty()) << misses.join(QLatin1Char('\n')).toStdString();
    // The footer note was taken out of the comparison above, so its presence in the file is
    // checked here by its one word that does not depend on the time.
    EXPECT_TRUE(PdfHasWord(pdf[1], QStringLiteral("Imprimé")));
    EXPECT_TRUE(PdfFonts(path).contains(QStringLiteral("LiberationSans"))) << PdfFonts(path).toStdString();
}

// ---------------------------------------------------------------------------------------------
// Run-time changes made by band handlers.

TEST_F(ReportEngine, HandlersMoveHideAndSkipAtRunTime)
{
    // One change made by a handler to the second of three rows, with what must come of it. Rows
    // one and three are the control: they have to print as designed in each case.
    struct Case {
        const char* name;
        std::function<void(TQRLabel& target, bool& printBand)> onSecondRow;
        bool printed;        // the target of the second row prints
        QRectF rect;         // where, in the band, when it prints
        int detailsPrinted;  // detail bands placed
    };
    // Serves twice: as the state the handler restores before each row, and as the expected place
    // when the case changes nothing.
    const QRectF designed(60, 1, 30, 5);
    // Pixel setters count 96 to the inch. For example 378 pixels are 378 x 25.4 / 96 = 100.01 mm
    // and 30 pixels are 7.94 mm, while the sides left alone keep their millimetres. A left of 3000
    // pixels is 793.75 mm, far outside the band, which is enough to keep the label from printing
    // even with its caption set again. Skipping the band also removes the name beside the label,
    // so two details remain instead of three.
    const Case cases[] = {
        {"untouched", [](TQRLabel&, bool&) {}, true, designed, 3},
        {"moved in pixels", [](TQRLabel& l, bool&) { l.SetLeftPx(378); l.SetTopPx(8); }, true,
         QRectF(378 * 25.4 / 96, 8 * 25.4 / 96, 30, 5), 3},
        {"resized in pixels", [](TQRLabel& l, bool&) { l.SetWidthPx(200); l.SetHeightPx(30); }, true,
         QRectF(60, 1, 200 * 25.4 / 96, 30 * 25.4 / 96), 3},
        {"hidden as the card routines hide", [](TQRLabel& l, bool&) { l.Frame.SetAll(false); l.Caption.clear(); l.SetLeftPx(3000); },
         false, {}, 3},
        {"moved out of the band, caption set again", [](TQRLabel& l, bool&) { l.SetLeftPx(3000); l.Caption = QStringLiteral("Revenu"); },
         false, {}, 3},
        {"disabled", [](TQRLabel& l, bool&) { l.Enabled = false; }, false, {}, 3},
        {"band skipped", [](TQRLabel&, bool& printBand) { printBand = false; }, false, {}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new dataset and a new report for each case, so that no component state leaks from one
        // case to the next.
        TClientDataSet data;
        data.SetData({QStringLiteral("nom")}, {{QStringLiteral("Abena")}, {QStringLiteral("Bilong")}, {QStringLiteral("Cheng")}});
        TQuickRep rep;
        rep.DataSet = &data;
        TQRBand* detail = rep.AddBand(rbDetail, QStringLiteral("DetailBand1"), 10);
        detail->AddDBText(QStringLiteral("QRDBTextNom"), 0, 1, 50, 5, QStringLiteral("nom"));
        TQRLabel* target = detail->AddLabel(QStringLiteral("TargetQRLabel"), designed.x(), designed.y(),
                                            designed.width(), designed.height());
        // Called before each detail band is laid out, so changes made here apply to the row about
        // to print. The captured locals must still be alive whenever the report runs, which is why
        // the runs below stay inside the loop body.
        detail->BeforePrint = [&](TQRBand&, bool& printBand) {
            // Each row starts from the designed state; the second row gets the case's change.
            target->SetBounds(designed.x(), designed.y(), designed.width(), designed.height());
            // A change stays on the component after the row has printed. Without this reset the
            // third row would inherit the change of the second, for instance a disabled label, and
            // so would the later runs made by ExportToPDF and the last Prepare.
            target->Enabled = true;
            target->Frame.SetAll(false);
            // A different caption on each row lets the second row's label be recognised by its
            // text.
            target->Caption = QStringLiteral("Cible%1").arg(rep.DetailNo());
            if (rep.DetailNo() == 2) c.onSecondRow(*target, printBand);
        };
        const TQRPageModel model = rep.Prepare();
        ASSERT_EQ(model.PageCount(), 1);
        const TQRPreparedPage& page = model.Pages[0];
        EXPECT_EQ(page.FindAll(QStringLiteral("QRDBTextNom")).size(), c.detailsPrinted);

        const QVector<const TQRPageItem*> targets = page.FindAll(QStringLiteral("TargetQRLabel"));
        // Looked up by caption, because an index would point at the third row when the second
        // printed nothing. Both captions are tried: one case replaces the row's caption by its
        // own, and its label must be missing in spite of it.
        const TQRPageItem* second = nullptr;
        for (const TQRPageItem* t : targets)
            if (t->Text == QLatin1String("Cible2") || t->Text == QLatin1String("Revenu")) second = t;
        // The layout's figures are relative to the band, so the expected rectangle is moved by the
        // left margin of 10 mm and by this top of 20 mm.
        const double bandTop = 10 + 10;  // the second detail band: top margin + one band
        if (c.printed) {
            ASSERT_NE(second, nullptr);
            ExpectRect(second->Rect, c.rect.translated(10, bandTop), QString::fromLatin1(c.name));
        } else {
            EXPECT_EQ(second, nullptr);
        }
        // The other rows are not affected.
        EXPECT_EQ(targets.size(), c.printed ? 3 : 2);

        const QString path = Path(QStringLiteral("case.pdf"));
        rep.ExportToPDF(path);
        const QVector<PdfPage> pdf = ReadPdfWords(path);
        ASSERT_EQ(pdf.size(), 1);
        EXPECT_EQ(PdfHasWord(pdf[0], QStringLiteral("Cible2")), c.printed);
        EXPECT_FALSE(PdfHasWord(pdf[0], QStringLiteral("Revenu")));
        // Prepares the report once more to have a model to compare with the file. That is valid
        // because the handler rebuilds the same state for each row of every run.
        const QStringList misses = TextsOutsideFrames(rep.Prepare(), pdf);
        EXPECT_TRUE(misses.isEmpty()) << misses.join(QLatin1Char('\n')).toStdString();
    }
}

TEST_F(ReportEngine, HiddenShapeAndImagePrintNothing)
{
    TQuickRep rep;
    TQRBand* band = rep.AddBand(rbTitle, QStringLiteral("TitleBand1"), 40);
    TQRShape* shape = band->AddShape(QStringLiteral("QRShapeEcartType"), 10, 5, 40, 10);
    TQRImage* image = band->AddImage(QStringLiteral("SignatureQRImage"), 60, 5, 20, 10);
    // The pixels are left unset, which does not matter as they are not meant to be drawn. What
    // matters is that the picture is not null: its absence from the page then comes from the
    // handler's Clear and not from a box that was empty from the start.
    image->Picture = QImage(10, 10, QImage::Format_RGB32);
    TQRImage* empty = band->AddImage(QStringLiteral("PhotoQRImage"), 90, 5, 20, 10);
    Q_UNUSED(empty);
    // Runs before the title band is laid out, so the shape is already moved away and the picture
    // already cleared when the items of the page are made. White colours alone would not show
    // that: the test asks for no item at all, not for an invisible one.
    band->BeforePrint = [&](TQRBand&, bool&) {
        shape->BrushColor = shape->PenColor = QColor(0xFF, 0xFF, 0xFF);
        shape->Frame.SetAll(false);
        shape->SetLeftPx(3000);
        image->Clear();
    };
    const TQRPageModel model = rep.Prepare();
    ASSERT_EQ(model.PageCount(), 1);
    EXPECT_EQ(model.Pages[0].Find(QStringLiteral("QRShapeEcartType")), nullptr);
    EXPECT_EQ(model.Pages[0].Find(QStringLiteral("SignatureQRImage")), nullptr);
    // This box was not given a picture, and nothing touched it: an empty image box leaves no item
    // either.
    EXPECT_EQ(model.Pages[0].Find(QStringLiteral("PhotoQRImage")), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Lookup by name.

TEST_F(ReportEngine, FindComponentIgnoresCaseAndFindsNoneWhenAbsent)
{
    TClientDataSet data;
    SequenceCard card(&data);
    TQuickRep& rep = *card.Rep;
    QObject* titre = rep.FindComponent(QStringLiteral("QRLabelTitre"));
    ASSERT_NE(titre, nullptr);
    // Compared with the pointer found first, so each spelling must lead to the same component, not
    // merely to some component.
    for (const char* name : {"qrlabeltitre", "QRLABELTITRE", "QrLabelTitre"})
        EXPECT_EQ(rep.FindComponent(QString::fromLatin1(name)), titre) << name;
    // The typed lookup also checks the kind of the component: asking for an image under a label's
    // name gives null instead of a wrongly cast pointer.
    EXPECT_NE(rep.Find<TQRLabel>(QStringLiteral("qrlabeltitre")), nullptr);
    EXPECT_EQ(rep.Find<TQRImage>(QStringLiteral("QRLabelTitre")), nullptr);  // another kind
    EXPECT_NE(rep.Find<TQRImage>(QStringLiteral("photoqrimage")), nullptr);
    EXPECT_NE(rep.Find<TQRDBText>(QStringLiteral("QRDBTEXT6")), nullptr);
    EXPECT_NE(rep.Find<TQRShape>(QStringLiteral("qrshape42")), nullptr);
    EXPECT_EQ(rep.FindBand(QStringLiteral("detailband1")), rep.Find<TQRBand>(QStringLiteral("DetailBand1")));
    // Needed beside the line above, which would also pass if both lookups returned null.
    EXPECT_NE(rep.FindBand(QStringLiteral("detailband1")), nullptr);
    for (const char* name : {"QRLabelTitre1EN", "TitreDiscipline1QRLabel", "QRShapeEvaluation1", ""})
        EXPECT_EQ(rep.FindComponent(QString::fromLatin1(name)), nullptr) << name;
    // The name exists but belongs to a label; the band lookup must not return it.
    EXPECT_EQ(rep.FindBand(QStringLiteral("QRLabelTitre")), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Data sources and band kinds.

TEST_F(ReportEngine, TwoColumnCardsFromRowsSuppliedByAHandler)
{
    // Student ID cards: A4, 10 mm margins, two columns 20 mm apart, one 55 mm card per student,
    // the students supplied one by one.
    const QStringList students = {QStringLiteral("ABENA"), QStringLiteral("BILONG"), QStringLiteral("CHENG"),
                                  QStringLiteral("DJOMO"), QStringLiteral("EKANI"), QStringLiteral("FOUDA"),
                                  QStringLiteral("GUEMO"), QStringLiteral("HAMAN"), QStringLiteral("ISSA"),
                                  QStringLiteral("JIOGUE"), QStringLiteral("KAMGA")};
    // The paper is 210 x 297 mm. Less margins and gap, the width leaves (210 - 20 - 20) / 2 = 85
    // mm a column, and the height of 277 mm holds five cards of 55 mm. A page therefore takes ten
    // cards and the eleventh student opens a second page.
    TQuickRep rep;
    rep.Page.SetMargins(10, 10, 10, 10);
    rep.Page.Columns = 2;
    rep.Page.ColumnSpace = 20;
    TQRBand* card = rep.AddBand(rbDetail, QStringLiteral("DetailBand1"), 55.0);
    card->Frame.SetAll(true);
    TQRLabel* nom = card->AddLabel(QStringLiteral("QRLabelNom"), 43.1, 19.1, 40.2, 4.8);
    int eleve_count = 0;
    // The counter lives outside the report, so the report cannot reset it. Without this, the
    // second run would start at the end of the list and find no student.
    rep.BeforePrint = [&](TQuickRep&, bool&) { eleve_count = 0; };
    // Stands in for a dataset: it is asked for one row at a time, fills the label and answers
    // true, or answers false when the list is used up. The caption has to be set before returning,
    // as the band that follows prints it.
    rep.OnNeedData = [&] {
        if (eleve_count == students.size()) return false;
        nom->Caption = students[eleve_count++];
        return true;
    };
    for (int run = 0; run < 2; ++run) {  // every run starts with the first student
        const TQRPageModel model = rep.Prepare();
        ASSERT_EQ(model.PageCount(), 2);
        EXPECT_NEAR(rep.Page.ColumnWidth(), 85.0, 1e-9);
        const auto names = Occurrences(model, QStringLiteral("QRLabelNom"));
        ASSERT_EQ(names.size(), students.size());
        for (int i = 0; i < students.size(); ++i) {
            // Cards fill the left column from top to bottom, then the right one. Student 7
            // (counted from 0) is in column 1, row 2: its name stands at 10 + 105 + 43.1 = 158.1
            // mm across and 10 + 110 + 19.1 = 139.1 mm down.
            const int onPage = i % 10;
            const int column = onPage / 5, row = onPage % 5;
            EXPECT_EQ(names[i].first, i / 10);
            EXPECT_EQ(names[i].second->Text, students[i]);
            ExpectRect(names[i].second->Rect, QRectF(10 + column * (85 + 20) + 43.1, 10 + row * 55 + 19.1, 40.2, 4.8),
                       students[i]);
        }
        // The band has a frame, so it appears in the page model as an item under its own name.
        // Item 5 is the first card of the right column, at 10 + 85 + 20 = 115 mm.
        const auto frames = Occurrences(model, QStringLiteral("DetailBand1"));
        ASSERT_EQ(frames.size(), students.size());
        ExpectRect(frames[5].second->Rect, QRectF(115, 10, 85, 55), QStringLiteral("card frame"));
    }
}

// A two-column sheet (marks or conduct sheets): every column starts with its column header, the
// summary goes under the lowest column, the page footer and its child band close every page.
TEST_F(ReportEngine, TwoColumnSheetRepeatsTheColumnHeaderInEachColumn)
{
    // A number of rows and the layout it must give. The body of a page ends at 100 - 5 - 9 = 86
    // mm. On page 1 rows start at 21 mm, so 65 mm hold six of them; on page 2 they start at 11 mm
    // and 75 mm hold seven. Nine rows fill the left column and put three in the right one; fifteen
    // leave three for page 2, where the right column stays unopened and so has no header.
    struct Case {
        int rows;
        QVector<QVector<double>> headers;  // per page: the x of each column header
        int summaryPage;
        double summaryTop;
    };
    // Paper 100 x 100, margins 5, columns 40 wide 10 apart; title 10, column header 6, rows 10,
    // page footer 5 with a child band of 4: six rows in a column of the first page, seven after.
    const Case cases[] = {
        {9, {{5, 55}}, 0, 5 + 10 + 6 + 6 * 10},          // under the full left column, not at 51
        {15, {{5, 55}, {5}}, 1, 5 + 6 + 3 * 10},          // the third page-2 row ends the left column
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        TClientDataSet data;
        QVector<QVector<QVariant>> rows;
        for (int i = 1; i <= c.rows; ++i) rows.append({QStringLiteral("E%1").arg(i)});
        data.SetData({QStringLiteral("mat")}, rows);
        TQuickRep rep;
        rep.Page.SetCustomSize(100, 100);
        rep.Page.SetMargins(5, 5, 5, 5);
        rep.Page.Columns = 2;
        rep.Page.ColumnSpace = 10;
        rep.DataSet = &data;
        rep.AddBand(rbTitle, QStringLiteral("TitleBand1"), 10)->AddLabel(QStringLiteral("Titre"), 0, 0, 90, 5, QStringLiteral("Titre"));
        TQRBand* columnHeader = rep.AddBand(rbColumnHeader, QStringLiteral("ColumnHeaderBand1"), 6);
        // The frame makes the header band itself an item of the page, so its rectangle can be
        // looked up by the band's name. The detail band is framed for the same reason.
        columnHeader->Frame.SetAll(true);
        columnHeader->AddLabel(QStringLiteral("QRLabelMatriculeTitle"), 1, 1, 30, 4, QStringLiteral("Matricule"));
        TQRBand* detail = rep.AddBand(rbDetail, QStringLiteral("DetailBand1"), 10);
        detail->Frame.SetAll(true);
        detail->AddDBText(QStringLiteral("QRDBTextMat"), 1, 1, 30, 4, QStringLiteral("mat"));
        rep.AddBand(rbSummary, QStringLiteral("SummaryBand1"), 4)->AddLabel(QStringLiteral("Fin"), 0, 0, 90, 4, QStringLiteral("Fin"));
        TQRBand* footer = rep.AddBand(rbPageFooter, QStringLiteral("PageFooterBand1"), 5);
        footer->AddSysData(QStringLiteral("QRSysDataPage"), 0, 0, 30, 4, qrsPageNumber, QStringLiteral("Page "));
        // A child band prints directly under its parent, so the space kept at the foot of the page
        // is 5 + 4 = 9 mm: the footer at 86 mm, its child at 91 mm, ending on the margin at 95 mm.
        footer->AddChildBand(QStringLiteral("ChildBand1"), 4)->AddLabel(QStringLiteral("QRLabelCopyRight"), 0, 0, 60, 4, QStringLiteral("Duruzi"));

        const TQRPageModel model = rep.Prepare();
        ASSERT_EQ(model.PageCount(), c.headers.size());
        for (int p = 0; p < model.PageCount(); ++p) {
            SCOPED_TRACE(p);
            const auto headers = model.Pages[p].FindAll(QStringLiteral("ColumnHeaderBand1"));
            // Fatal, since the next loop indexes the expected positions by the number of headers
            // found. The headers stand at 15 mm under the title on the first page and at the top
            // margin on the next.
            ASSERT_EQ(headers.size(), c.headers[p].size());
            for (int k = 0; k < headers.size(); ++k)
                ExpectRect(headers[k]->Rect, QRectF(c.headers[p][k], p == 0 ? 15 : 5, 40, 6), QStringLiteral("column header"));
            // Every row lies in a column, under that column's header.
            for (const TQRPageItem* row : model.Pages[p].FindAll(QStringLiteral("DetailBand1"))) {
                EXPECT_NEAR(row->Rect.width(), 40, 1e-9);
                // A row is accepted if some header has the same left edge and ends at or above the
                // row's top. A row printed over the header or in a column without one fails.
                EXPECT_TRUE(std::any_of(headers.begin(), headers.end(), [&](const TQRPageItem* h) {
                    return std::abs(h->Rect.x() - row->Rect.x()) < 1e-9 && row->Rect.top() >= h->Rect.bottom() - 1e-9;
                }));
                EXPECT_LE(row->Rect.bottom(), 100 - 5 - 9 + 1e-9);
            }
            const TQRPageItem* page = model.Pages[p].Find(QStringLiteral("QRSysDataPage"));
            const TQRPageItem* child = model.Pages[p].Find(QStringLiteral("QRLabelCopyRight"));
            ASSERT_NE(page, nullptr);
            ASSERT_NE(child, nullptr);
            EXPECT_EQ(page->Text, QStringLiteral("Page %1").arg(p + 1));
            ExpectRect(child->Rect, QRectF(5, 91, 60, 4), QStringLiteral("child band of the page footer"));
            EXPECT_NEAR(page->Rect.y(), 86, 1e-9);
        }
        const auto mats = Occurrences(model, QStringLiteral("QRDBTextMat"));
        ASSERT_EQ(mats.size(), c.rows);
        // Index 6 is the seventh row, the first that no longer fits under the left header. Its
        // text is at 5 + 40 + 10 + 1 = 56 mm across and, under title and header, 15 + 6 + 1 = 22
        // mm down.
        EXPECT_NEAR(mats[6].second->Rect.x(), 55 + 1, 1e-9);  // the seventh row starts the right column
        EXPECT_NEAR(mats[6].second->Rect.y(), 15 + 6 + 1, 1e-9);
        const auto fin = Occurrences(model, QStringLiteral("Fin"));
        ASSERT_EQ(fin.size(), 1);
        EXPECT_EQ(fin[0].first, c.summaryPage);
        // The summary is laid out across both columns from the left margin, so it has to clear the
        // longer of them: with nine rows the left one ends at 81 mm, the right one at 51 mm.
        ExpectRect(fin[0].second->Rect, QRectF(5, c.summaryTop, 90, 4), QStringLiteral("summary"));
    }
}

// The subject line of the cards is as high as its band, whatever overruns it: the cell frames one
// pixel taller than the line (25 and 26 pixels), a label moved above the top; a stretched text
// still grows it.
TEST_F(ReportEngine, ComponentsOverrunningTheBandDoNotGrowIt)
{
    TClientDataSet data;
    data.SetData({QStringLiteral("lib")},
                 {{QStringLiteral("Education civique et morale")}, {QStringLiteral("Anglais")}, {QStringLiteral("Histoire")}});
    TQuickRep rep;
    rep.Page.SetMargins(5, 5, 5, 3);
    rep.DataSet = &data;
    TQRBand* detail = rep.AddBand(rbDetail, QStringLiteral("DetailBand1"), 10);
    TQRShape* cell = detail->AddShape(QStringLiteral("QRShape1"), 0, 0, 30, 10);
    TQRDBText* lib = detail->AddDBText(QStringLiteral("QRDBTextLibMatiere"), 0, 0, 30, 4, QStringLiteral("lib"));
    lib->SetLeftPx(8);
    lib->SetTopPx(-2);
    // The competences column shown: line 25 pixels, frames 26.
    detail->SetHeightPx(25);
    // The shape is now a pixel taller than its band, so it runs into the next line by design. If
    // overruns counted in the band's height, every further line would slip down by one more pixel.
    cell->SetHeightPx(26);
    const TQRPageModel model = rep.Prepare();
    const auto cells = Occurrences(model, QStringLiteral("QRShape1"));
    const auto libs = Occurrences(model, QStringLiteral("QRDBTextLibMatiere"));
    ASSERT_EQ(cells.size(), 3);
    ASSERT_EQ(libs.size(), 3);
    for (int i = 0; i < 3; ++i) {
        // The distance from line to line is the band's 25 pixels, not the shape's 26. The drift
        // would show from the second line on, which is why three rows are used.
        EXPECT_NEAR(cells[i].second->Rect.y(), 5 + i * PxToMm(25), 1e-9);
        EXPECT_NEAR(cells[i].second->Rect.height(), PxToMm(26), 1e-9);
        // The label keeps its negative top: it stands two pixels above its band, on the first row
        // even inside the top margin, and does not push the band down.
        EXPECT_NEAR(libs[i].second->Rect.y(), 5 + i * PxToMm(25) - PxToMm(2), 1e-9);
    }

    lib->WordWrap = lib->AutoStretch = true;
    // Twenty pixels are 5.29 mm, narrow enough to break the first subject's name over several
    // lines and outgrow the 26 pixels of the frame.
    lib->SetWidthPx(20);  // a word a line
    const TQRPageModel stretched = rep.Prepare();
    const auto grown = Occurrences(stretched, QStringLiteral("QRShape1"));
    const auto texts = Occurrences(stretched, QStringLiteral("QRDBTextLibMatiere"));
    ASSERT_EQ(grown.size(), 3);
    EXPECT_GT(texts[0].second->Rect.height(), PxToMm(26));
    // The stretched text does count for the height: the next band starts exactly where the text of
    // the first row ends.
    EXPECT_NEAR(grown[1].second->Rect.y(), texts[0].second->Rect.bottom(), 1e-9);
}

// Frame styles: the dotted frame of the ID cards, a clear frame that draws nothing.
TEST_F(ReportEngine, FrameStyles)
{
    TQuickRep rep;
    rep.Page.SetCustomSize(100, 100);
    rep.Page.SetMargins(10, 10, 10, 10);
    TQRBand* card = rep.AddBand(rbTitle, QStringLiteral("DetailBand1"), 55);
    card->Frame.SetAll(true);
    card->Frame.Style = Qt::DotLine;
    card->Color = Qt::white;
    // A label without caption whose frame has its sides on but no pen. Nothing of it would be
    // visible, so it must be absent from the model and not sent to the painter as an empty item.
    TQRLabel* clear = card->AddLabel(QStringLiteral("QRLabelCompetences"), 10, 10, 30, 5);
    clear->Frame.SetAll(true);
    clear->Frame.Style = Qt::NoPen;
    TQRLabel* solid = card->AddLabel(QStringLiteral("QRLabelSolid"), 10, 30, 60, 5);
    solid->Frame.SetAll(true);
    const TQRPageModel model = rep.Prepare();
    ASSERT_EQ(model.PageCount(), 1);
    EXPECT_EQ(model.Pages[0].Find(QStringLiteral("QRLabelCompetences")), nullptr);
    ASSERT_NE(model.Pages[0].Find(QStringLiteral("DetailBand1")), nullptr);
    EXPECT_EQ(model.Pages[0].Find(QStringLiteral("DetailBand1"))->Frame.Style, Qt::DotLine);

    // Along the top edges: the dotted one breaks into many dashes, the solid one is one line.
    const double dotsPerMm = 10;
    // The 100 mm page at 10 dots a millimetre, so a position in millimetres times ten is a pixel
    // of this image.
    QImage img(1000, 1000, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        // The braces end the painter's life before the pixels are read below.
        QPainter p(&img);
        QRRenderPage(p, model.Pages[0], dotsPerMm);
    }
    // Counts the dark stretches met along a horizontal line: one starts where a dark pixel follows
    // a light one. Five pixels are left out at both ends to keep the corners and side lines out of
    // the count, and the rows just above and below are looked at too, since rounding may put a
    // thin line one pixel off.
    auto dashes = [&](double xFrom, double xTo, double yMm) {
        const int y = qRound(yMm * dotsPerMm);
        int runs = 0;
        bool inked = false;
        for (int x = qRound(xFrom * dotsPerMm) + 5; x < qRound(xTo * dotsPerMm) - 5; ++x) {
            bool dark = false;
            for (int dy = -1; dy <= 1; ++dy) dark = dark || qGray(img.pixel(x, y + dy)) < 128;
            if (dark && !inked) ++runs;
            inked = dark;
        }
        return runs;
    };
    // The card's top edge runs from 10 to 90 mm at the top margin of 10 mm; a solid line there
    // would count as one stretch.
    EXPECT_GT(dashes(10, 90, 10), 20);
    // The solid label stands at 10 + 10 = 20 mm across and 10 + 30 = 40 mm down and is 60 mm wide.
    // It must give exactly one stretch, which also shows that the counting does not break up an
    // unbroken line.
    EXPECT_EQ(dashes(20, 80, 40), 1);
}

TEST_F(ReportEngine, BandKindsPrintInTheirOrder)
{
    TClientDataSet data;
    QVector<QVector<QVariant>> rows;
    // The class is the row number divided by ten as whole numbers: C0 for rows 1 to 9, C1 for 10
    // to 19, C2 for 20 to 29 and C3 for row 30 alone. There are thus four groups, the first of
    // nine rows and the last of a single one.
    for (int i = 1; i <= 30; ++i) rows.append({QStringLiteral("C%1").arg(i / 10), QStringLiteral("L%1").arg(i)});
    data.SetData({QStringLiteral("classe"), QStringLiteral("ligne")}, rows);
    TClientDataSet sub;
    sub.SetData({QStringLiteral("x")}, {{1}, {2}});

    TQuickRep rep;
    rep.Page.SetCustomSize(100, 150);
    rep.Page.SetMargins(5, 5, 5, 5);
    // Together with the next option this takes the page header off the first page and the page
    // footer off the last.
    rep.Options.FirstPageHeader = false;
    rep.Options.LastPageFooter = false;
    rep.DataSet = &data;
    // Adds a band with one label whose caption is the band's name and whose own name ends in
    // Label. The checks below look for those label names, so a band is present on a page when its
    // label is.
    auto band = [&](TQRBandType type, const char* name, double h) {
        TQRBand* b = rep.AddBand(type, QString::fromLatin1(name), h);
        b->AddLabel(QString::fromLatin1(name) + QStringLiteral("Label"), 0, 0, 40, 4, QString::fromLatin1(name));
        return b;
    };
    band(rbPageHeader, "Header", 8);
    band(rbTitle, "Title", 10);
    band(rbColumnHeader, "Columns", 6);
    TQRGroup* group = rep.AddGroup(QStringLiteral("QRGroup1"), QStringLiteral("classe"), 5);
    group->AddDBText(QStringLiteral("GroupKey"), 0, 0, 40, 4, QStringLiteral("classe"));
    TQRBand* detail = band(rbDetail, "Detail", 5);
    detail->AddChildBand(QStringLiteral("Child"), 3)->AddLabel(QStringLiteral("ChildLabel"), 0, 0, 40, 3, QStringLiteral("child"));
    // Its own two rows are read again from the start for each row of the main dataset. The
    // expected sequence has 1 and 2 after each detail, so a sub-dataset that was not rewound would
    // show up at the second row.
    TQRSubDetail* subDetail = rep.AddSubDetail(QStringLiteral("Sub"), &sub, 4);
    subDetail->AddDBText(QStringLiteral("SubLabel"), 0, 0, 40, 4, QStringLiteral("x"));
    group->FooterBand = band(rbGroupFooter, "GroupEnd", 5);
    // Prints the class at the moment the group closes, which tells whether the footer still sees
    // the last row of its own group or already the first row of the next.
    group->FooterBand->AddDBText(QStringLiteral("GroupEndKey"), 50, 0, 40, 4, QStringLiteral("classe"));
    band(rbSummary, "Summary", 20);
    band(rbPageFooter, "Footer", 6);

    const TQRPageModel model = rep.Prepare();
    // The later checks need a first page, a last page and at least one between them, where header
    // and footer both print.
    ASSERT_GE(model.PageCount(), 3);
    // Page header: not on page 1; page footer: not on the last page.
    for (int p = 0; p < model.PageCount(); ++p) {
        EXPECT_EQ(model.Pages[p].Find(QStringLiteral("HeaderLabel")) != nullptr, p > 0) << p;
        EXPECT_EQ(model.Pages[p].Find(QStringLiteral("FooterLabel")) != nullptr, p < model.PageCount() - 1) << p;
        EXPECT_NE(model.Pages[p].Find(QStringLiteral("ColumnsLabel")), nullptr) << p;
        if (p > 0) {
            EXPECT_LT(model.Pages[p].Find(QStringLiteral("HeaderLabel"))->Rect.y(),
                      model.Pages[p].Find(QStringLiteral("ColumnsLabel"))->Rect.y());
        }
    }
    EXPECT_EQ(Occurrences(model, QStringLiteral("TitleLabel")).size(), 1);
    EXPECT_EQ(Occurrences(model, QStringLiteral("SummaryLabel")).size(), 1);

    // The sequence of bands, page after page, top to bottom.
    QStringList sequence;
    for (const TQRPreparedPage& page : model.Pages) {
        QVector<const TQRPageItem*> items;
        for (const TQRPageItem& i : page.Items) items << &i;
        // Items are put in reading order by their top edge. The sort is stable so that items at
        // the same height keep the order in which the page lists them; the pointers refer to the
        // model's own items.
        std::stable_sort(items.begin(), items.end(), [](auto* a, auto* b) { return a->Rect.y() < b->Rect.y(); });
        for (const TQRPageItem* i : items) {
            // Bands repeated on each page would land in the middle of the sequence wherever a page
            // breaks, so they are left out. GroupEndKey shares its band with GroupEndLabel and
            // would count that band twice.
            if (i->Name == QLatin1String("HeaderLabel") || i->Name == QLatin1String("FooterLabel") ||
                i->Name == QLatin1String("ColumnsLabel") || i->Name == QLatin1String("GroupEndKey"))
                continue;
            // The group header and the sub-detail rows give their printed text, so that the
            // sequence also shows which class opened and which sub-row printed; the others give
            // their name.
            sequence << (i->Name == QLatin1String("GroupKey") || i->Name == QLatin1String("SubLabel") ? i->Text : i->Name);
        }
    }
    QStringList expected = {QStringLiteral("TitleLabel")};
    for (int i = 1; i <= 30; ++i) {
        // Row 1 opens C0, since 1 / 10 is 0, and rows 10, 20 and 30 open the next classes. The
        // closing condition below is its mirror: rows 9, 19 and 29 end a class, and row 30 ends
        // both its class and the data.
        if (i == 1 || i % 10 == 0) expected << QStringLiteral("C%1").arg(i / 10);
        expected << QStringLiteral("DetailLabel") << QStringLiteral("ChildLabel") << QStringLiteral("1") << QStringLiteral("2");
        if (i % 10 == 9 || i == 30) expected << QStringLiteral("GroupEndLabel");
    }
    expected << QStringLiteral("SummaryLabel");
    EXPECT_EQ(sequence.join(QLatin1Char(' ')), expected.join(QLatin1Char(' ')));
    // Each group footer prints with the last row of its group.
    const auto ends = Occurrences(model, QStringLiteral("GroupEndKey"));
    ASSERT_EQ(ends.size(), 4);
    // C0 and not C1: the footer is printed after the change of class has been noticed, yet must
    // show the row before it.
    EXPECT_EQ(ends[0].second->Text, QStringLiteral("C0"));
    EXPECT_EQ(ends[3].second->Text, QStringLiteral("C3"));
    // Nothing runs into the page footer or past the bottom margin.
    for (int p = 0; p < model.PageCount(); ++p)
        for (const TQRPageItem& i : model.Pages[p].Items)
            EXPECT_LE(i.Rect.bottom(), 150 - 5 - (i.Name.startsWith(QLatin1String("Footer")) ? 0 : 6) + 1e-6) << i.Name.toStdString();
}

TEST_F(ReportEngine, NestedGroupsCloseInnerFirst)
{
    TClientDataSet data;
    // Classes change twice but levels once. The two rows of 5eA check that nothing opens or closes
    // between rows of the same group.
    data.SetData({QStringLiteral("niveau"), QStringLiteral("classe")},
                 {{QStringLiteral("6e"), QStringLiteral("6eA")}, {QStringLiteral("6e"), QStringLiteral("6eB")},
                  {QStringLiteral("5e"), QStringLiteral("5eA")}, {QStringLiteral("5e"), QStringLiteral("5eA")}});
    TQuickRep rep;
    rep.DataSet = &data;
    // The outer group is added before the inner one, and headers are expected in that order.
    TQRGroup* outer = rep.AddGroup(QStringLiteral("GroupNiveau"), QStringLiteral("niveau"), 5);
    TQRGroup* inner = rep.AddGroup(QStringLiteral("GroupClasse"), QStringLiteral("classe"), 5);
    // The components share the name H, so a single lookup returns the header, row and footer texts
    // together in printing order. The sign in front tells them apart: plus opens a group, a dot is
    // a row, minus closes a group.
    outer->AddExpr(QStringLiteral("H"), 0, 0, 50, 5, QStringLiteral("'+' + niveau"));
    inner->AddExpr(QStringLiteral("H"), 0, 0, 50, 5, QStringLiteral("'+' + classe"));
    rep.AddBand(rbDetail, QStringLiteral("D"), 5)->AddExpr(QStringLiteral("H"), 0, 0, 50, 5, QStringLiteral("'.' + classe"));
    outer->FooterBand = rep.AddBand(rbGroupFooter, QStringLiteral("F1"), 5);
    outer->FooterBand->AddExpr(QStringLiteral("H"), 0, 0, 50, 5, QStringLiteral("'-' + niveau"));
    inner->FooterBand = rep.AddBand(rbGroupFooter, QStringLiteral("F2"), 5);
    inner->FooterBand->AddExpr(QStringLiteral("H"), 0, 0, 50, 5, QStringLiteral("'-' + classe"));
    const TQRPageModel model = rep.Prepare();
    QStringList texts;
    for (const auto& [page, item] : Occurrences(model, QStringLiteral("H"))) texts << item->Text;
    // At the change from 6e to 5e the class closes before the level, then the new level opens
    // before its class. The end of the data closes both groups in the same inner-first order.
    EXPECT_EQ(texts.join(QLatin1Char(' ')),
              QStringLiteral("+6e +6eA .6eA -6eA +6eB .6eB -6eB -6e +5e +5eA .5eA .5eA -5eA -5e"));
}

TEST_F(ReportEngine, AutoStretchGrowsTheBand)
{
    TClientDataSet data;
    const QString longText = QStringLiteral("Travail sérieux et régulier, des progrès nets en expression écrite ce trimestre");
    data.SetData({QStringLiteral("obs")}, {{longText}, {QStringLiteral("Bien")}});
    TQuickRep rep;
    rep.DataSet = &data;
    TQRBand* detail = rep.AddBand(rbDetail, QStringLiteral("DetailBand1"), 5);
    // The box is 30 mm wide and 4 mm high, too narrow for the long remark on one line, and starts
    // 0.5 mm under the top of its band.
    TQRDBText* obs = detail->AddDBText(QStringLiteral("ObsQRDBText"), 0, 0.5, 30, 4, QStringLiteral("obs"));
    obs->WordWrap = true;
    obs->AutoStretch = true;
    const TQRPageModel model = rep.Prepare();
    const auto items = Occurrences(model, QStringLiteral("ObsQRDBText"));
    ASSERT_EQ(items.size(), 2);
    const QRectF first = items[0].second->Rect;
    EXPECT_GT(first.height(), 3 * 3.0);  // several lines of 8 points
    EXPECT_NEAR(first.width(), 30, 1e-9);
    // The band grows until it ends with the text, so the second band starts at the first text's
    // bottom and its own text 0.5 mm lower.
    EXPECT_NEAR(items[1].second->Rect.y(), first.bottom() + 0.5, 1e-6);  // the next band under the stretched one
    // The short remark is back at the designed 4 mm: the height reached by one row must not be
    // kept for the next.
    EXPECT_NEAR(items[1].second->Rect.height(), 4, 1e-9);

    const QString path = Path(QStringLiteral("stretch.pdf"));
    rep.ExportToPDF(path);
    const QStringList misses = TextsOutsideFrames(model, ReadPdfWords(path));
    EXPECT_TRUE(misses.isEmpty()) << misses.join(QLatin1Char('\n')).toStdString();
}

// A text too long for its box is printed smaller, never under the readable size (whatever the
// layout asks), on one line or on two where the box holds them; else in its short form when it has
// one, else cut.
TEST_F(ReportEngine, FittedTextsShrinkOrWrapWithinTheirBoxes)
{
    const QString nom = QStringLiteral("Name & surname : MBARGA ATANGANA ESSOMBA NDJOMO TCHOUPOSS Marie-Claire Éléonore Aïcha");
    const QString court = QStringLiteral("MBARGA ATANGANA ESSOMBA NDJOMO TCHOUPOSS Marie-Claire Éléonore Aïcha");
    // What is expected on paper: the whole text, the short form, or a text cut and ended by an
    // ellipsis.
    enum TImprime { Entier, Court, Coupe };
    // Cases follow the order in which the engine gives ground: same size, smaller, two lines,
    // short form, cut. The first has a short form as well and must still print its full text, so
    // the short form is a fallback and not a preference. The last repeats the name four times in a
    // 20 x 3 mm box, where even the short form is too long and the text ends up cut.
    const struct {
        const char* cas;
        QString texte, court;
        double largeur, hauteur, marge;
        // Whether the text keeps its 9 points, and whether it ends up wrapped over several lines.
        bool memeTaille, enLignes;
        TImprime imprime;
    } cas[] = {
        {"fits as it is", QStringLiteral("Reg. Number : 24"), court, 40, 4, 0, true, false, Entier},
        {"one line, smaller", nom, QString(), 120, 4.05, 0, false, false, Entier},
        {"two lines in a tall box", nom, court, 60, 8, 0, false, true, Entier},
        {"only its margins make it too long", QStringLiteral("Coefficient"), QString(), 17, 4.5, 0.4, false, false, Entier},
        {"too long at the readable size: its short form", nom, court, 98.4, 4.05, 0, false, false, Court},
        {"too long at the readable size, without a short form", nom, QString(), 98.4, 4.05, 0, false, false, Coupe},
        {"too long for the readable size, its short form too", nom.repeated(4), court, 20, 3, 0, false, false, Coupe},
    };
    TQuickRep rep;
    TQRBand* band = rep.AddBand(rbTitle, QStringLiteral("TitleBand1"), 30);
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        while (!band->Components().isEmpty()) delete band->Components().last();
        // The labels of the previous case were deleted just above, so the two names are unique in
        // the band again and the lookups below find this case's items.
        TQRLabel* l = band->AddLabel(QStringLiteral("Libelle"), 10, 5, c.largeur, c.hauteur, c.texte);
        l->Font.Size = 9;
        l->Font.Bold = true;
        l->FitText = true;
        l->MinFontSize = 3;  // no layout prints under the readable size
        l->TextMargin = c.marge;
        l->ShortText = c.court;
        // The control: same text, box and font, without fitting, margins or short form. It stands
        // 10 mm lower so that the two boxes do not touch.
        TQRLabel* libre = band->AddLabel(QStringLiteral("Libre"), 10, 15, c.largeur, c.hauteur, c.texte);
        libre->Font = l->Font;
        const TQRPageModel m = rep.Prepare();
        const TQRPageItem* i = m.Pages[0].Find(QStringLiteral("Libelle"));
        ASSERT_TRUE(i);
        EXPECT_TRUE(QRTextFitsItem(*i)) << i->Font.Size;
        // Comparing the two booleans checks both directions: a text that fits must not be shrunk,
        // and one that does not fit must be.
        EXPECT_EQ(i->Font.Size == 9, c.memeTaille) << i->Font.Size;
        EXPECT_GE(i->Font.Size, QRMinReadableSize);
        EXPECT_EQ(i->WordWrap, c.enLignes);
        EXPECT_EQ(i->TextMargin, c.marge);
        switch (c.imprime) {
        case Entier: EXPECT_EQ(i->Text, c.texte); break;
        case Court: EXPECT_EQ(i->Text, c.court); break;
        case Coupe:
            // Cutting is the last resort, so a cut text must already be at the smallest readable
            // size; an ellipsis at a larger size would mean the engine gave up too early.
            EXPECT_TRUE(i->Text.endsWith(QChar(0x2026))) << i->Text.toStdString();
            EXPECT_EQ(i->Font.Size, QRMinReadableSize);
            break;
        }
        EXPECT_EQ(i->Rect.size(), QSizeF(c.largeur, c.hauteur)) << "the box itself is kept";
        // Without FitText (and without margins) the same text runs out of its box, save where it
        // fits as it is or where only the margins made it too long.
        EXPECT_EQ(QRTextFitsItem(*m.Pages[0].Find(QStringLiteral("Libre"))), c.memeTaille || c.marge > 0);

        // In the PDF every word is printed inside the box.
        const QString path = Path(QStringLiteral("fit.pdf"));
        rep.ExportToPDF(path);
        const auto mots = MotsPdf(path);
        ASSERT_EQ(mots.size(), 1);
        EXPECT_TRUE(MotsHorsDeLaBoite(*i, mots[0]).isEmpty()) << MotsHorsDeLaBoite(*i, mots[0]).join(' ').toStdString();
    }
}

// ---------------------------------------------------------------------------------------------
// Bad input: the report still renders.

TEST_F(ReportEngine, UnreadableImagesPrintNoPicture)
{
    const QString garbage = Path(QStringLiteral("photo.jpg"));
    QFile f(garbage);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Plain text under an image's file name: the loader must look at the content, not at the
    // extension.
    f.write("ceci n'est pas une image");
    f.close();
    QByteArray png;
    {
        QImage img(8, 8, QImage::Format_RGB32);
        img.fill(Qt::red);
        QBuffer buf(&png);
        buf.open(QIODevice::WriteOnly);
        img.save(&buf, "PNG");
    }

    TClientDataSet data;
    // Three kinds of field value, a row each: bytes that are not an image, a null, and a real
    // picture. The good one comes last, so a failure on an earlier row must not stop or blank the
    // later ones.
    data.SetData({QStringLiteral("mat"), QStringLiteral("photo")},
                 {{QStringLiteral("A1"), QByteArray("garbage")}, {QStringLiteral("A2"), QVariant()}, {QStringLiteral("A3"), png}});
    TQuickRep rep;
    rep.DataSet = &data;
    TQRBand* detail = rep.AddBand(rbDetail, QStringLiteral("DetailBand1"), 20);
    detail->AddDBText(QStringLiteral("MatQRDBText"), 0, 0, 20, 5, QStringLiteral("mat"));
    TQRDBImage* photo = detail->AddDBImage(QStringLiteral("PhotoQRDBImage"), 30, 0, 15, 15, QStringLiteral("photo"));
    photo->Stretch = true;
    TQRImage* logo = detail->AddImage(QStringLiteral("LogoQRImage"), 60, 0, 15, 15);
    // Each failed load has to answer false without raising an error, and leave the box without a
    // picture. The logo goes through three of them (unreadable file, missing file, damaged data)
    // and must still be absent from the pages at the end.
    EXPECT_FALSE(logo->LoadFromFile(garbage));
    EXPECT_TRUE(logo->Picture.isNull());
    EXPECT_FALSE(logo->LoadFromFile(Path(QStringLiteral("absent.png"))));
    // Starts like a PNG file, then breaks off, so recognising the format is not enough for the
    // load to succeed. The length is passed explicitly and counts the 11 bytes of the literal.
    EXPECT_FALSE(logo->LoadFromData(QByteArray("\x89PNG broken", 11)));
    // Names a field the dataset does not have, which must behave like an empty picture.
    detail->AddDBImage(QStringLiteral("MissingFieldQRDBImage"), 80, 0, 15, 15, QStringLiteral("absent"));

    const TQRPageModel model = rep.Prepare();
    ASSERT_EQ(model.PageCount(), 1);
    const auto photos = Occurrences(model, QStringLiteral("PhotoQRDBImage"));
    ASSERT_EQ(photos.size(), 1);  // only the readable picture
    EXPECT_EQ(photos[0].second->Kind, TQRPageItem::ikImage);
    EXPECT_EQ(photos[0].second->Image.pixelColor(0, 0), QColor(Qt::red));
    // Detail bands without a picture keep their height of 20 mm, so the third row starts at 10 +
    // 40 = 50 mm.
    EXPECT_NEAR(photos[0].second->Rect.y(), 10 + 2 * 20, 1e-6);  // third row
    EXPECT_TRUE(Occurrences(model, QStringLiteral("LogoQRImage")).isEmpty());
    EXPECT_TRUE(Occurrences(model, QStringLiteral("MissingFieldQRDBImage")).isEmpty());
    EXPECT_EQ(Occurrences(model, QStringLiteral("MatQRDBText")).size(), 3);
    const QString path = Path(QStringLiteral("images.pdf"));
    ASSERT_NO_THROW(rep.ExportToPDF(path));
    EXPECT_EQ(ReadPdfWords(path).size(), 1);
}

TEST_F(ReportEngine, MissingFieldsPrintEmpty)
{
    TClientDataSet data;
    data.SetData({QStringLiteral("nom")}, {{QStringLiteral("Abena")}});
    TQuickRep rep;
    rep.DataSet = &data;
    TQRBand* detail = rep.AddBand(rbDetail, QStringLiteral("DetailBand1"), 10);
    detail->AddDBText(QStringLiteral("AbsentQRDBText"), 0, 0, 30, 5, QStringLiteral("prenom"));
    // With a mask, a missing value could easily come out as a formatted zero. It must print
    // nothing, because a printed 00.00 would read as a real mark.
    detail->AddDBText(QStringLiteral("MaskedAbsentQRDBText"), 0, 0, 30, 5, QStringLiteral("moyenne"), QStringLiteral("00.00"));
    // An absent field counts as empty text inside an expression: the literal and the name are
    // still joined, giving "Moy: Abena".
    detail->AddExpr(QStringLiteral("ExprQRExpr"), 40, 0, 60, 5, QStringLiteral("'Moy: ' + moyenne + nom"));
    // The closing quote is missing on purpose. The expression gives an empty text, so no item is
    // printed, but the component itself stays in the report, as the last check confirms.
    detail->AddExpr(QStringLiteral("BrokenQRExpr"), 100, 0, 60, 5, QStringLiteral("'non terminé + nom"));
    const TQRPageModel model = rep.Prepare();
    ASSERT_EQ(model.PageCount(), 1);
    EXPECT_EQ(model.Pages[0].Find(QStringLiteral("AbsentQRDBText")), nullptr);
    EXPECT_EQ(model.Pages[0].Find(QStringLiteral("MaskedAbsentQRDBText")), nullptr);
    ASSERT_NE(model.Pages[0].Find(QStringLiteral("ExprQRExpr")), nullptr);
    EXPECT_EQ(model.Pages[0].Find(QStringLiteral("ExprQRExpr"))->Text, QStringLiteral("Moy: Abena"));
    EXPECT_EQ(model.Pages[0].Find(QStringLiteral("BrokenQRExpr")), nullptr);
    EXPECT_FALSE(rep.Find<TQRExpr>(QStringLiteral("BrokenQRExpr")) == nullptr);
}

TEST_F(ReportEngine, EmptyDatasetPrintsHeaderSummaryAndFooter)
{
    TClientDataSet data;
    FillSubjects(data, {});
    SequenceCard card(&data);
    const TQRPageModel model = card.Rep->Prepare();
    ASSERT_EQ(model.PageCount(), 1);
    const TQRPreparedPage& page = model.Pages[0];
    EXPECT_NE(page.Find(QStringLiteral("QRLabelTitre")), nullptr);
    EXPECT_EQ(page.Find(QStringLiteral("MatiereQRLabel")), nullptr);
    EXPECT_EQ(page.Find(QStringLiteral("SommeQRLabel")), nullptr);
    ASSERT_NE(page.Find(QStringLiteral("TotalPointQRLabel")), nullptr);
    // Without rows the sums are zero and are still printed by the summary.
    EXPECT_EQ(page.Find(QStringLiteral("TotalPointQRLabel"))->Text, Fmt2(0));
    // With no detail and no group footer in between, the summary starts directly under the header.
    // The 13 mm are the total's place inside the summary band.
    EXPECT_NEAR(page.Find(QStringLiteral("TotalPointQRLabel"))->Rect.y(), Layout::Top + Layout::HeaderHeight + 13.0, 1e-6);
    EXPECT_NE(page.Find(QStringLiteral("QRSysDataPage")), nullptr);
    const QString path = Path(QStringLiteral("empty.pdf"));
    card.Rep->ExportToPDF(path);
    EXPECT_EQ(ReadPdfWords(path).size(), 1);

    // Turns the same empty dataset from one page into none at all.
    card.Rep->Options.PrintIfEmpty = false;
    EXPECT_EQ(card.Rep->Prepare().PageCount(), 0);
    // Goes further than no rows: the fields the card's components and handlers ask for are gone
    // too, and a page must still come out.
    data.SetData({}, {});  // no field at all
    card.Rep->Options.PrintIfEmpty = true;
    EXPECT_EQ(card.Rep->Prepare().PageCount(), 1);
}

TEST_F(ReportEngine, PdfIntoAFolderThatCannotBeWrittenRaisesAFrenchError)
{
    // An ordinary file stands where a folder is needed, so nothing can be created under it. Unlike
    // a folder without write permission, this fails whichever user runs the tests.
    const QString notAFolder = Path(QStringLiteral("fichier"));
    QFile f(notAFolder);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    TClientDataSet data;
    FillSubjects(data, SubjectFixture());
    SequenceCard card(&data);
    for (const QString& path : {notAFolder + QStringLiteral("/carte.pdf"), QString()}) {
        try {
            card.Rep->ExportToPDF(path);
            // Reached when no error was raised. It records the failure without leaving the loop,
            // so the second path, which is empty, is tried too.
            ADD_FAILURE() << "no error for " << path.toStdString();
        } catch (const Exception& e) {
            // Only the start of the message is compared; what follows it is left free.
            EXPECT_TRUE(e.Message.startsWith(QStringLiteral("Impossible d'écrire le fichier"))) << e.Message.toStdString();
        }
    }
    EXPECT_FALSE(QFile::exists(notAFolder + QStringLiteral("/carte.pdf")));
}

TEST_F(ReportEngine, HandlerErrorsReachTheCaller)
{
    TClientDataSet data;
    FillSubjects(data, SubjectFixture());
    SequenceCard card(&data);
    // Replaces the band's own handler by one that fails in the middle of a run. The same error,
    // with its message unchanged, has to come out of Prepare.
    card.Rep->FindBand(QStringLiteral("QRBand1"))->BeforePrint = [](TQRBand&, bool&) {
        throw Exception(QStringLiteral("Impossible de retourner un élément unique."));
    };
    try {
        card.Rep->Prepare();
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, QStringLiteral("Impossible de retourner un élément unique."));
    }
    // The running state has to be cleared on the way out of the exception too; a report left
    // marked as running could not be trusted to start again.
    EXPECT_FALSE(card.Rep->Running());
    // An empty handler means none is called. The full two pages then show that the interrupted run
    // left nothing behind that shortens or lengthens the next one.
    card.Rep->FindBand(QStringLiteral("QRBand1"))->BeforePrint = nullptr;
    EXPECT_EQ(card.Rep->Prepare().PageCount(), 2);  // the report can run again
}

// ---------------------------------------------------------------------------------------------
// Masks, expressions, fonts, paper.

TEST_F(ReportEngine, DisplayMasks)
{
    // "{d}": the workstation's decimal separator, "{g}": its thousands separator.
    const struct { const char* mask; double value; const char* want; } cases[] = {
        {"00.00", 9.5, "09{d}50"},
        {"00.00", 12.345, "12{d}35"},
        {"00.00", -1, "-01{d}00"},
        {"00.00", 0, "00{d}00"},
        {"00.0", 7, "07{d}0"},
        {"0.##", 7.5, "7{d}5"},
        {"0.##", 7, "7"},
        {"00", 3.6, "04"},
        {"#,##0.00", 1234567.891, "1{g}234{g}567{d}89"},
        {"00.00 %", 45.5, "45{d}50 %"},
        {"00.00", -0.001, "00{d}00"},
    };
    // A zero in the mask forces a digit (9.5 gives 09 before the separator), a # shows one only if
    // needed (7 under "0.##" has neither decimals nor separator), and other characters such as the
    // percent sign are copied. A value that rounds to zero loses its minus sign: -0.001 prints as
    // plain zero.
    for (const auto& c : cases) {
        // The expected texts are completed with the separators of the locale in force, so the test
        // passes on a workstation set to a comma as well as to a point.
        const QString want = QString::fromLatin1(c.want)
                                 .replace(QStringLiteral("{d}"), QLocale().decimalPoint())
                                 .replace(QStringLiteral("{g}"), QLocale().groupSeparator());
        EXPECT_EQ(FormatMask(QString::fromLatin1(c.mask), c.value), want) << c.mask << " " << c.value;
    }
}

TEST_F(ReportEngine, DisplayMasksRoundHalvesAsAPersonDoes)
{
    // Half hundredths reached by means and sums of marks of two decimals: the binary value lies a
    // hair under or over the half, the printed figure is the decimal value rounded half away from
    // zero, as a hand check gives it.
    const struct { const char* what; double value; const char* want; } cases[] = {
        {"(8.05 + 8.10) / 2", (8.05 + 8.10) / 2, "08{d}08"},      // 8.0749999999999992894572642...
        {"(10.05 + 10.10) / 2", (10.05 + 10.10) / 2, "10{d}08"},
        {"(1.01 + 1.00) / 2", (1.01 + 1.00) / 2, "01{d}01"},
        {"(8.00 + 9.19) / 2", (8.00 + 9.19) / 2, "08{d}60"},      // 8.594999999999999
        {"(0.9 x 20 + 0.6 x 30 + 8.79 x 50) / 100", (0.9 * 20 + 0.6 * 30 + 8.79 * 50) / 100, "04{d}76"},
        {"(8.05 + 8.10) / 2 x 3", (8.05 + 8.10) / 2 * 3, "24{d}23"},  // 24.224999999999998
        {"points 8.075 x 3 + 10.125 x 2", (8.05 + 8.10) / 2 * 3 + (10.0 + 10.25) / 2 * 2, "44{d}48"},
        {"(12.25 + 12.50) / 2", (12.25 + 12.50) / 2, "12{d}38"},
        {"-0.125", -0.125, "-00{d}13"},
        {"99.995", 99.995, "100{d}00"},
        {"0.005", 0.005, "00{d}01"},
        {"0.0049", 0.0049, "00{d}00"},
        {"12.344999", 12.344999, "12{d}34"},
        {"20", 20.0, "20{d}00"},
    };
    // The mean of 8.05 and 8.10 is 8.075, held in binary a hair below it; rounding that value as
    // it is would give 8.07, where 8.08 is wanted. The correction must stay tiny: 12.344999 is
    // truly under the half and has to stay 12.34. Negative values round away from zero too, -0.125
    // giving -0.13, and 99.995 carries into a third digit before the separator.
    for (const auto& c : cases) {
        const QString want = QString::fromLatin1(c.want).replace(QStringLiteral("{d}"), QLocale().decimalPoint());
        EXPECT_EQ(FormatMask(QStringLiteral("00.00"), c.value), want) << c.what;
    }
    // Other masks round the same way.
    EXPECT_EQ(FormatMask(QStringLiteral("00.0"), (8.1 + 8.2) / 2), QStringLiteral("08") + QLocale().decimalPoint() + QStringLiteral("2"));
    EXPECT_EQ(FormatMask(QStringLiteral("00"), 2.5), QStringLiteral("03"));
    // Held in binary just below 1.005, so this optional-digit mask needs the same correction as
    // the fixed one.
    EXPECT_EQ(FormatMask(QStringLiteral("0.##"), 1.005), QStringLiteral("1") + QLocale().decimalPoint() + QStringLiteral("01"));
    // This function gives a plain decimal point whatever the locale, unlike FormatMask, and with
    // no decimals asked for it gives no point either.
    EXPECT_EQ(DecimalDigits((8.05 + 8.10) / 2, 2), QStringLiteral("8.08"));
    EXPECT_EQ(DecimalDigits(0.0, 2), QStringLiteral("0.00"));
    EXPECT_EQ(DecimalDigits(1234.5, 0), QStringLiteral("1235"));
}

TEST_F(ReportEngine, Expressions)
{
    // Page number and time are fixed values, so that texts containing them can be compared
    // exactly.
    TQRExprContext ctx;
    ctx.PageNumber = 3;
    ctx.Now = QDateTime(QDate(2024, 3, 9), QTime(14, 5, 7));
    const QMap<QString, QVariant> row = {{QStringLiteral("note"), 12.5}, {QStringLiteral("dispense"), QStringLiteral("1")},
                                         {QStringLiteral("nom"), QStringLiteral("Abena")}, {QStringLiteral("coef"), 2}};
    // Field lookup for the evaluator. It ignores case, as the NOTE expression requires, and clears
    // the flag for an unknown name but does not touch it on a match, so it relies on the flag
    // being true on entry.
    ctx.Field = [&row](const QString& name, bool* found) {
        for (auto it = row.begin(); it != row.end(); ++it)
            if (it.key().compare(name, Qt::CaseInsensitive) == 0) return it.value();
        *found = false;
        return QVariant();
    };
    // Worked with note 12.5, coef 2 and dispense "1". The second IF takes its last branch: 12.5 x
    // 2 gives 25.00. COPY counts from 1, so "Abena" from 2 over 3 characters is "ben", and INT
    // drops the half to give 12. A doubled quote stands for one quote, a dataset name before a
    // field is accepted, and comparisons print as Vrai or Faux. Absent fields, a division by zero
    // and broken syntax give a harmless text instead of an error.
    const struct { const char* expr; const char* want; } cases[] = {
        {"'Imprimé le : ' + DATE + ' à ' + TIME", "Imprimé le : 09/03/2024 à 14:05:07"},
        {"IF(dispense = '1', '--', FORMATNUMERIC('00.00', note))", "--"},
        {"IF(dispense = '0', '--', FORMATNUMERIC('00.00', note * coef))", "25{d}00"},
        {"FORMATNUMERIC('00.00', NOTE)", "12{d}50"},
        {"'L''élève ' + UPPER(ClientDataSetDonnees1.nom)", "L'élève ABENA"},
        {"note + coef", "14{d}5"},
        {"note >= 10 AND NOT (coef > 2)", "Vrai"},
        {"note < 10 OR nom <> 'Abena'", "Faux"},
        {"'Page ' + PAGENUMBER", "Page 3"},
        {"COPY(nom, 2, 3) + STR(INT(note))", "ben12"},
        {"(1 + 2) * 3 - 4 / 2", "7"},
        {"absent", ""},
        {"'a' + absent + 'b'", "ab"},
        {"note / 0", "0"},
        {"IF(note > , 1, 2)", ""},
        {"'non fermé", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        // Built from UTF-8 because several expressions hold accented letters, which a Latin-1
        // conversion would garble.
        const TQRExpression e{QString::fromUtf8(c.expr)};
        const QString want = QString::fromUtf8(c.want).replace(QStringLiteral("{d}"), QLocale().decimalPoint());
        EXPECT_EQ(TQRExpression::ToText(e.Evaluate(ctx)), want) << c.expr;
    }
    // A syntax error evaluates to an empty text, so this message is the way to tell it from an
    // empty result. Unknown fields, as a, b and c below, are not a syntax error: they are resolved
    // at evaluation.
    EXPECT_FALSE(TQRExpression(QStringLiteral("'non fermé")).Error().isEmpty());
    EXPECT_TRUE(TQRExpression(QStringLiteral("IF(a, b, c)")).Error().isEmpty());
}

TEST_F(ReportEngine, LayoutFontsMapToInstalledMetricCompatibleFamilies)
{
    // The name used by a layout, the installed family that replaces it, and the name to look for
    // among the PDF's fonts, which has no spaces.
    const struct { const char* layout; const char* installed; const char* embedded; } cases[] = {
        {"Arial", "Liberation Sans", "LiberationSans"},
        {"Times New Roman", "Liberation Serif", "LiberationSerif"},
        {"Palatino Linotype", "TeX Gyre Pagella", "TeXGyrePagella"},
        {"Arial Narrow", "Liberation Sans Narrow", "LiberationSansNarrow"},
        {"Courier New", "Liberation Mono", "LiberationMono"},
    };
    TQuickRep rep;
    TQRBand* band = rep.AddBand(rbTitle, QStringLiteral("TitleBand1"), 100);
    double top = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(MapFontFamily(QString::fromLatin1(c.layout)), QString::fromLatin1(c.installed));
        TQRFont font;
        font.Name = QString::fromLatin1(c.layout);
        // Asks Qt which family it really uses. The mapping alone could be right while the font is
        // not installed, and Qt would then silently substitute another; these families must
        // therefore be present on the machine that runs the tests.
        EXPECT_EQ(QFontInfo(QRQtFont(font)).family(), QString::fromLatin1(c.installed)) << c.layout;
        // One sample line a font, 10 mm apart, so that each font is actually used in the file; a
        // PDF embeds the fonts its text needs.
        TQRLabel* l = band->AddLabel(QString::fromLatin1(c.layout).remove(u' '), 0, top, 150, 8, QStringLiteral("Échantillon"));
        l->Font.Name = font.Name;
        l->Font.Size = 12;
        top += 10;
    }
    // A family outside the table passes through unchanged.
    EXPECT_EQ(MapFontFamily(QStringLiteral("DejaVu Sans")), QStringLiteral("DejaVu Sans"));
    const QString path = Path(QStringLiteral("fonts.pdf"));
    rep.ExportToPDF(path);
    const QString fonts = PdfFonts(path);
    for (const auto& c : cases) EXPECT_TRUE(fonts.contains(QString::fromLatin1(c.embedded))) << c.embedded << "\n" << fonts.toStdString();
    const QStringList misses = TextsOutsideFrames(rep.Prepare(), ReadPdfWords(path));
    EXPECT_TRUE(misses.isEmpty()) << misses.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ReportEngine, PaperSizesAndOrientation)
{
    const struct { TQRPaperSize paper; TQROrientation orientation; double w, l; QSizeF want; } cases[] = {
        {psA4, poPortrait, 0, 0, QSizeF(210, 297)},
        {psA4, poLandscape, 0, 0, QSizeF(297, 210)},
        {psCustom, poPortrait, 160, 243, QSizeF(160, 243)},
        {psCustom, poLandscape, 355.9, 210.1, QSizeF(355.9, 210.1)},
        {psCustom, poPortrait, 210.2, 249.2, QSizeF(210.2, 249.2)},
    };
    // Orientation swaps the sides of a named format, 210 x 297 becoming 297 x 210. A custom size
    // is taken as given: 355.9 x 210.1 is already wide and stays so under landscape.
    for (const auto& c : cases) {
        TQuickRep rep;
        rep.Page.PaperSize = c.paper;
        rep.Page.Orientation = c.orientation;
        if (c.paper == psCustom) rep.Page.SetCustomSize(c.w, c.l);
        rep.AddBand(rbTitle, QStringLiteral("TitleBand1"), 10)->AddLabel(QStringLiteral("L"), 0, 0, 50, 5, QStringLiteral("Texte"));
        const TQRPageModel model = rep.Prepare();
        EXPECT_EQ(model.PaperSize, c.want);
        const QString path = Path(QStringLiteral("paper.pdf"));
        rep.ExportToPDF(path);
        const QVector<PdfPage> pdf = ReadPdfWords(path);
        ASSERT_EQ(pdf.size(), 1);
        EXPECT_NEAR(pdf[0].size.width(), MmToPt(c.want.width()), 0.5);
        EXPECT_NEAR(pdf[0].size.height(), MmToPt(c.want.height()), 0.5);
        EXPECT_TRUE(TextsOutsideFrames(model, pdf).isEmpty());
    }

    // A page fitted to the data at the start of each run (the term A4 card): 629 + 26 n pixels.
    TClientDataSet data;
    TQuickRep rep;
    rep.DataSet = &data;
    // Replaced at the start of each run, since SetCustomSize in the handler takes over from the
    // named format.
    rep.Page.PaperSize = psA4;
    rep.AddBand(rbDetail, QStringLiteral("DetailBand1"), 5);
    // The handler runs before the page size is used, and reads the record count at that moment,
    // not when it is attached. The dataset can thus be refilled between runs and the page follows.
    rep.BeforePrint = [&](TQuickRep& r, bool&) { r.Page.SetCustomSize(210.2, PxToMm(629 + 26 * data.RecordCount())); };
    // No line gives 629 pixels, or 166.42 mm; twelve give 629 + 312 = 941 pixels, or 248.97 mm.
    // Going from the short page to the long one on the same report shows that the size is worked
    // out anew.
    for (int lines : {0, 12}) {
        QVector<QVector<QVariant>> rows(lines, QVector<QVariant>{1});
        data.SetData({QStringLiteral("n")}, rows);
        const TQRPageModel model = rep.Prepare();
        EXPECT_NEAR(model.PaperSize.width(), 210.2, 1e-9);
        EXPECT_NEAR(model.PaperSize.height(), (629 + 26 * lines) * 25.4 / 96, 1e-9) << lines;
    }
}

TEST_F(ReportEngine, DetailHandlerForcesAPageBreak)
{
    TClientDataSet data;
    QVector<QVector<QVariant>> rows;
    for (int i = 1; i <= 7; ++i) rows.append({QString::number(i)});
    data.SetData({QStringLiteral("n")}, rows);
    TQuickRep rep;
    rep.DataSet = &data;
    TQRBand* detail = rep.AddBand(rbDetail, QStringLiteral("DetailBand1"), 10);
    detail->AddDBText(QStringLiteral("N"), 0, 0, 20, 5, QStringLiteral("n"));
    rep.AddBand(rbSummary, QStringLiteral("SummaryBand1"), 10)->AddLabel(QStringLiteral("Fin"), 0, 0, 20, 5, QStringLiteral("fin"));
    // A new page before rows 1 (ignored: first of its page), 3 and 6.
    detail->BeforePrint = [&](TQRBand& b, bool&) {
        const int n = data.FieldByName(QStringLiteral("n")).AsInteger();
        // Assigned on each row, false included: the property stays on the band, so setting it just
        // for the breaking rows would send all the following ones to new pages too.
        b.ForceNewPage = n == 1 || n == 3 || n == 6;
    };
    const TQRPageModel model = rep.Prepare();
    // The breaks before rows 3 and 6 split the seven rows into 1-2, 3-5 and 6-7. A break obeyed on
    // row 1 would leave an empty first page and make four.
    ASSERT_EQ(model.PageCount(), 3);
    EXPECT_EQ(model.Pages[0].FindAll(QStringLiteral("N")).size(), 2);
    EXPECT_EQ(model.Pages[1].FindAll(QStringLiteral("N")).size(), 3);
    EXPECT_EQ(model.Pages[2].FindAll(QStringLiteral("N")).size(), 2);
    // The summary follows the last row on the same page; the forced break concerns the detail band
    // alone.
    EXPECT_NE(model.Pages[2].Find(QStringLiteral("Fin")), nullptr);
}
