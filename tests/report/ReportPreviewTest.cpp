// Preview windows and printing: modal and non-modal previews, printing from the preview (which runs
// the report again), saving the preview as PDF, the print dialog.

#include "DbTest.h"
#include "IntervalleHorloge.h"
#include "QuickRep.h"
#include "ReportPreview.h"
#include "ReportTestSupport.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPointer>
#include <QRegularExpression>
#include <QToolButton>

namespace {

class ReportPreview : public QtTest {
protected:
    void SetUp() override
    {
        QtTest::SetUp();
        FillSubjects(data, SubjectFixture());
    }
    QTemporaryDir dir;
    TClientDataSet data;
    QString Path(const QString& name) const { return dir.filePath(name); }

    // The print dialog answers by printing into a PDF file (or is cancelled).
    void PrintInto(const QString& path)
    {
        DialogTest::OnForm(QStringLiteral("QPrintDialog"), [path](QDialog* d) {
            auto* dialog = qobject_cast<QPrintDialog*>(d);
            if (!dialog) return int(mrCancel);
            dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
            dialog->printer()->setOutputFileName(path);
            return int(mrOk);
        });
    }
};

int PagesOf(const QString& path)
{
    return int(ReadPdfWords(path).size());
}

} // namespace

TEST_F(ReportPreview, NonModalPreviewOpensMaximisedAndKeepsItsOwnData)
{
    SequenceCard card(&data);
    QPointer<TQRPreview> preview = card.Rep->Preview();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_TRUE(preview->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(card.Runs, 1);
    ASSERT_EQ(preview->Pages().PageCount(), 2);
    auto* pageLabel = preview->findChild<QLabel*>(QStringLiteral("LabelPage"));
    ASSERT_NE(pageLabel, nullptr);
    EXPECT_EQ(pageLabel->text(), QStringLiteral("Page 1 / 2"));
    preview->findChild<QToolButton*>(QStringLiteral("ButtonNext"))->click();
    EXPECT_EQ(preview->CurrentPage(), 1);
    EXPECT_EQ(pageLabel->text(), QStringLiteral("Page 2 / 2"));
    auto* image = preview->findChild<QLabel*>(QStringLiteral("ImagePage"));
    ASSERT_NE(image, nullptr);
    EXPECT_FALSE(image->pixmap().isNull());
    preview->SetZoom(2);
    EXPECT_DOUBLE_EQ(preview->Zoom(), 2);

    // The caller closes its shared datasets once the preview is shown.
    data.Close();
    const QString printed = Path(QStringLiteral("printed.pdf"));
    PrintInto(printed);
    preview->findChild<QToolButton*>(QStringLiteral("ButtonPrint"))->click();
    EXPECT_EQ(card.Runs, 2);  // printing ran the report again
    ASSERT_EQ(PagesOf(printed), 2);
    EXPECT_TRUE(PdfPageText(printed, 1).contains(QStringLiteral("Matière 01")));
    EXPECT_TRUE(PdfPageText(printed, 2).contains(QStringLiteral("Matière 40")));
    EXPECT_EQ(DialogTest::FormsShown(), QStringList{QStringLiteral("QPrintDialog")});

    preview->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(preview.isNull());
}

// A preview opens over the window that printed, modal or not; one that does not block that window
// stays open when it closes, over the window under it.
TEST_F(ReportPreview, APreviewOpensOverTheWindowThatPrinted)
{
    SequenceCard card(&data);
    QWidget principale;
    principale.show();
    QDialog dialogue(&principale);
    dialogue.show();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), &dialogue);

    QWidget* parentModal = nullptr;
    DialogTest::OnForm(QStringLiteral("TQRPreview"), [&](QDialog* d) {
        parentModal = d->parentWidget();
        return int(mrOk);
    });
    card.Rep->PreviewModal();
    EXPECT_EQ(parentModal, &dialogue);

    QPointer<TQRPreview> preview = card.Rep->Preview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->parentWidget(), &dialogue);
    EXPECT_TRUE(preview->isWindow());
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), preview.data());

    dialogue.hide();
    QApplication::processEvents();
    ASSERT_FALSE(preview.isNull());
    EXPECT_TRUE(preview->isVisible());
    EXPECT_EQ(preview->parentWidget(), &principale);
    EXPECT_TRUE(preview->windowState() & Qt::WindowMaximized);
    preview->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(preview.isNull());
}

TEST_F(ReportPreview, ModalPreviewPrintsByRunningTheReportAgainAndSavesPdf)
{
    SequenceCard card(&data);
    const QString printed = Path(QStringLiteral("printed.pdf"));
    const QString saved = Path(QStringLiteral("saved"));
    PrintInto(printed);
    DialogTest::AnswerPath(saved);
    int runsWhenShown = -1;
    DialogTest::OnForm(QStringLiteral("TQRPreview"), [&](QDialog* d) {
        auto* preview = qobject_cast<TQRPreview*>(d);
        if (!preview) return int(mrCancel);
        runsWhenShown = card.Runs;
        EXPECT_TRUE(preview->windowState() & Qt::WindowMaximized);
        EXPECT_EQ(preview->Pages().PageCount(), 2);
        EXPECT_TRUE(preview->PrintReport());
        EXPECT_TRUE(preview->SaveAsPdf());
        return int(mrOk);
    });
    EXPECT_EQ(card.Rep->PreviewModal(), mrOk);
    EXPECT_EQ(runsWhenShown, 1);
    EXPECT_EQ(card.Runs, 3);  // printing and saving each ran the report again
    EXPECT_EQ(DialogTest::FormsShown(), (QStringList{QStringLiteral("TQRPreview"), QStringLiteral("QPrintDialog")}));
    EXPECT_EQ(PagesOf(printed), 2);
    ASSERT_TRUE(QFile::exists(saved + QStringLiteral(".pdf")));  // the extension is added
    EXPECT_EQ(PagesOf(saved + QStringLiteral(".pdf")), 2);
    // The save says what was written, without a summary of its own under the report's title.
    const QFileInfo fichier(saved + QStringLiteral(".pdf"));
    EXPECT_EQ(DialogTest::Texts(), QStringList{QStringLiteral("Bulletin séquentiel\r\n2 page(s) enregistrée(s) dans le fichier « %1 » du "
                                                              "dossier « %2 ».")
                                                   .arg(fichier.fileName(), QDir::toNativeSeparators(fichier.absolutePath()))});
    EXPECT_TRUE(PdfPageText(saved + QStringLiteral(".pdf"), 2).contains(QStringLiteral("Matière 40")));
}

TEST_F(ReportPreview, CancelledDialogsPrintAndSaveNothing)
{
    SequenceCard card(&data);
    DialogTest::OnForm(QStringLiteral("QPrintDialog"), [](QDialog*) { return int(mrCancel); });
    EXPECT_FALSE(card.Rep->Print());
    EXPECT_EQ(card.Runs, 0);

    TQRPreview preview(card.Rep.get(), card.Rep->Prepare());
    EXPECT_FALSE(preview.PrintReport());
    EXPECT_EQ(card.Runs, 1);
    DialogTest::AnswerPath(QString());
    EXPECT_FALSE(preview.SaveAsPdf());
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
    EXPECT_TRUE(DialogTest::Texts().isEmpty());  // nothing saved, nothing said
}

TEST_F(ReportPreview, PrintDialogThenPrintOnTheChosenPrinter)
{
    SequenceCard card(&data);
    const QString printed = Path(QStringLiteral("direct.pdf"));
    PrintInto(printed);
    EXPECT_TRUE(card.Rep->Print());
    EXPECT_EQ(card.Runs, 1);
    ASSERT_EQ(PagesOf(printed), 2);
    const QVector<PdfPage> pdf = ReadPdfWords(printed);
    EXPECT_NEAR(pdf[0].size.width(), MmToPt(Layout::PaperWidth), 0.5);
    EXPECT_NEAR(pdf[0].size.height(), MmToPt(Layout::PaperLength), 0.5);

    // A page range chosen in the dialog is honoured; otherwise every page prints.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(Path(QStringLiteral("range.pdf")));
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(2, 2);
    card.Rep->Print(printer);
    ASSERT_EQ(PagesOf(Path(QStringLiteral("range.pdf"))), 1);
    EXPECT_TRUE(PdfPageText(Path(QStringLiteral("range.pdf")), 1).contains(QStringLiteral("Matière 40")));
}

TEST_F(ReportPreview, PrintFailureFromThePreviewShowsAnError)
{
    SequenceCard card(&data);
    QFile blocker(Path(QStringLiteral("fichier")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    PrintInto(Path(QStringLiteral("fichier/impression.pdf")));
    TQRPreview preview(card.Rep.get(), card.Rep->Prepare());
    preview.findChild<QToolButton*>(QStringLiteral("ButtonPrint"))->click();
    ASSERT_EQ(DialogTest::Messages().size(), 1u);
    EXPECT_EQ(DialogTest::Messages()[0].type, TMsgDlgType::mtError);
    EXPECT_TRUE(DialogTest::Messages()[0].text.startsWith(QStringLiteral("Une erreur est survenue. Opération annulée.\r\n")));
}

// Saving from the preview gives what a fresh run gives: a layout that fits its page to the rows at
// the start of every run, whose rows change while the preview is open.
TEST_F(ReportPreview, SavingFromThePreviewRunsTheReportAgain)
{
    SequenceCard card(&data);
    TQuickRep& rep = *card.Rep;
    const auto counting = rep.BeforePrint;
    rep.BeforePrint = [&, counting](TQuickRep& sender, bool& printReport) {
        counting(sender, printReport);
        sender.Page.SetCustomSize(160, 160 + 6 * data.RecordCount());
    };
    const QString saved = Path(QStringLiteral("saved.pdf"));
    const QString fresh = Path(QStringLiteral("fresh.pdf"));
    DialogTest::OnForm(QStringLiteral("TQRPreview"), [&](QDialog* d) {
        auto* preview = qobject_cast<TQRPreview*>(d);
        if (!preview) return int(mrCancel);
        EXPECT_NEAR(preview->Pages().PaperSize.height(), 160 + 6 * 40, 1e-9);
        QVector<SubjectRow> fewer = SubjectFixture();
        fewer.resize(3);
        FillSubjects(data, fewer);
        preview->SaveAsPdf(saved);
        EXPECT_NEAR(preview->Pages().PaperSize.height(), 160 + 6 * 3, 1e-9);  // the window shows the new run
        EXPECT_EQ(preview->Pages().PageCount(), 1);
        return int(mrOk);
    });
    TIntervalleHorloge impressions(TIntervalleHorloge::Poste);
    EXPECT_EQ(rep.PreviewModal(), mrOk);
    EXPECT_EQ(card.Runs, 2);
    rep.ExportToPDF(fresh);
    impressions.Fermer();
    const QVector<PdfPage> pdf = ReadPdfWords(saved);
    ASSERT_EQ(pdf.size(), 1);
    EXPECT_NEAR(pdf[0].size.height(), MmToPt(160 + 6 * 3), 0.5);
    EXPECT_FALSE(PdfPageText(saved, 1).contains(QStringLiteral("Matière 04")));
    // The same page, the printing time aside (and the workstation's date, on either side of midnight).
    const auto sansInstant = [&](QString page) {
        return impressions.Masquer(page.remove(QRegularExpression(QStringLiteral("\\d\\d:\\d\\d:\\d\\d"))), QStringLiteral("dd/MM/yyyy"));
    };
    EXPECT_EQ(sansInstant(PdfPageText(saved, 1)), sansInstant(PdfPageText(fresh, 1)));
}

// Printer settings stored with a layout (the term card fitted to its page prints page 1 only):
// direct prints and prints from the preview send that range, unless the print dialog chose one;
// the preview and PDF files keep every page.
TEST_F(ReportPreview, PrintRangeOfThePrinterSettings)
{
    struct Case {
        const char* name;
        int first, last;      // printer settings
        int dialogFrom = 0;   // range chosen in the print dialog, 0: none
        QStringList printed;  // subjects found on the pages printed
        int pages;
    };
    const Case cases[] = {
        {"every page", 0, 0, 0, {QStringLiteral("Matière 01"), QStringLiteral("Matière 40")}, 2},
        {"page 1 to page 1", 1, 1, 0, {QStringLiteral("Matière 01")}, 1},
        {"from page 2", 2, 0, 0, {QStringLiteral("Matière 40")}, 1},
        {"the dialog's range wins", 1, 1, 2, {QStringLiteral("Matière 40")}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SequenceCard card(&data);
        card.Rep->PrinterSettings.FirstPage = c.first;
        card.Rep->PrinterSettings.LastPage = c.last;
        for (bool fromPreview : {false, true}) {
            const QString printed = Path(QStringLiteral("printed%1.pdf").arg(fromPreview));
            DialogTest::OnForm(QStringLiteral("QPrintDialog"), [&](QDialog* d) {
                QPrinter* printer = qobject_cast<QPrintDialog*>(d)->printer();
                printer->setOutputFormat(QPrinter::PdfFormat);
                printer->setOutputFileName(printed);
                if (c.dialogFrom) {
                    printer->setPrintRange(QPrinter::PageRange);
                    printer->setFromTo(c.dialogFrom, c.dialogFrom);
                }
                return int(mrOk);
            });
            if (fromPreview) {
                TQRPreview preview(card.Rep.get(), card.Rep->Prepare());
                ASSERT_TRUE(preview.PrintReport());
                EXPECT_EQ(preview.Pages().PageCount(), 2);
            } else {
                ASSERT_TRUE(card.Rep->Print());
            }
            ASSERT_EQ(PagesOf(printed), c.pages) << fromPreview;
            QString text;
            for (int p = 1; p <= c.pages; ++p) text += PdfPageText(printed, p);
            for (const QString& subject : {QStringLiteral("Matière 01"), QStringLiteral("Matière 40")})
                EXPECT_EQ(text.contains(subject), c.printed.contains(subject)) << subject.toStdString() << fromPreview;
        }
        card.Rep->ExportToPDF(Path(QStringLiteral("export.pdf")));
        EXPECT_EQ(PagesOf(Path(QStringLiteral("export.pdf"))), 2);
    }
}
