// PDF work folder and merge of a batch.

#include "DbTest.h"
#include "PdfMerge.h"
#include "PdfUtils.h"
#include "QuickRep.h"
#include "ReportTestSupport.h"
#include "System.h"

#include <QDir>
#include <QFile>

namespace {

class PdfUtils : public QtTest {
protected:
    void SetUp() override
    {
        QtTest::SetUp();
        saved_ = qgetenv("TMPDIR");
        qputenv("TMPDIR", tmp.path().toLocal8Bit());
    }
    void TearDown() override
    {
        qputenv("TMPDIR", saved_);
        QtTest::TearDown();
    }
    QTemporaryDir tmp, out;
    QByteArray saved_;

    // A one-page document showing one word.
    static std::unique_ptr<TQuickRep> OnePage(const QString& word)
    {
        auto rep = std::make_unique<TQuickRep>();
        rep->AddBand(rbTitle, QStringLiteral("TitleBand1"), 20)->AddLabel(QStringLiteral("Mot"), 0, 0, 100, 8, word);
        return rep;
    }
    static void Export(const QString& folder, const QString& file, const QString& word)
    {
        ExportReportToPDF(folder, file, OnePage(word).get());
    }
    QStringList Files(const QString& folder) const { return QDir(GetTempFolder(folder)).entryList(QDir::Files, QDir::Name); }
};

} // namespace

TEST_F(PdfUtils, WorkFolderNamesStayInsideTheTemporaryFolder)
{
    EXPECT_EQ(TempDirectory(), tmp.path() + QLatin1Char('/'));
    const struct { const char* name; const char* folder; } cases[] = {
        {"Bulletins_6eA_T1", "Bulletins_6eA_T1"},
        {"Relevés 6e/A: Eval*1?", "Relevés 6e_A_ Eval_1_"},
        {"..", "_"},
        {"../../etc", ".._.._etc"},
        {"", "_"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetTempFolder(QString::fromUtf8(c.name)), tmp.path() + QLatin1Char('/') + QString::fromUtf8(c.folder)) << c.name;
}

TEST_F(PdfUtils, MergeTakesTheFilesInNameOrder)
{
    const QString folder = QStringLiteral("Bulletins_6eA_1");
    ASSERT_TRUE(CreateTempFolder(folder));
    // Exported out of order; "%.6d" names sort in print order (10 after 2).
    Export(folder, QStringLiteral("000010_C300"), QStringLiteral("Charlie"));
    Export(folder, QStringLiteral("000001_A100"), QStringLiteral("Alpha"));
    Export(folder, QStringLiteral("000002_B200"), QStringLiteral("Bravo"));
    EXPECT_EQ(Files(folder), (QStringList{QStringLiteral("000001_A100.pdf"), QStringLiteral("000002_B200.pdf"),
                                          QStringLiteral("000010_C300.pdf")}));
    const QString merged = out.filePath(QStringLiteral("classe.pdf"));
    MergePDFFiles(folder, merged);
    ASSERT_EQ(PdfPageCount(merged), 3);
    const char* order[] = {"Alpha", "Bravo", "Charlie"};
    for (int p = 1; p <= 3; ++p) EXPECT_EQ(PdfPageText(merged, p).trimmed(), QString::fromLatin1(order[p - 1])) << p;

    // A second merge replaces the file.
    MergePDFFiles(folder, merged);
    EXPECT_EQ(PdfPageCount(merged), 3);
    DeleteTempFolder(folder);
    EXPECT_FALSE(QDir(GetTempFolder(folder)).exists());
    EXPECT_NO_THROW(DeleteTempFolder(folder));
}

TEST_F(PdfUtils, BatchWorkFolderStartsEmpty)
{
    const QString folder = QStringLiteral("Bulletins_6eA_2");
    ASSERT_TRUE(CreateTempFolder(folder));
    Export(folder, QStringLiteral("000001_OLD"), QStringLiteral("Ancien"));
    QDir(GetTempFolder(folder)).mkdir(QStringLiteral("sous-dossier"));
    // An interrupted batch left its files; the next batch of the same name starts empty.
    ASSERT_TRUE(CreateTempFolder(folder));
    EXPECT_TRUE(QDir(GetTempFolder(folder)).isEmpty());
    Export(folder, QStringLiteral("000002_NEW"), QStringLiteral("Nouveau"));
    const QString merged = out.filePath(QStringLiteral("classe.pdf"));
    MergePDFFiles(folder, merged);
    ASSERT_EQ(PdfPageCount(merged), 1);
    EXPECT_EQ(PdfPageText(merged, 1).trimmed(), QStringLiteral("Nouveau"));
}

TEST_F(PdfUtils, FailedMergeRaisesAnErrorAndKeepsTheFiles)
{
    QFile blocker(out.filePath(QStringLiteral("fichier")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const struct {
        const char* name;
        bool corrupt;    // a damaged file among the exported ones
        bool empty;      // nothing exported
        const char* output;
        const char* reason;
    } cases[] = {
        {"damaged file", true, false, "classe.pdf", "illisible"},
        {"output cannot be written", false, false, "fichier/classe.pdf", "Impossible d'écrire"},
        {"nothing to merge", false, true, "classe.pdf", "Aucun fichier PDF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = QStringLiteral("Lot_%1").arg(QString::fromLatin1(c.name).replace(u' ', u'_'));
        ASSERT_TRUE(CreateTempFolder(folder));
        if (!c.empty) {
            Export(folder, QStringLiteral("000001_A"), QStringLiteral("Alpha"));
            Export(folder, QStringLiteral("000003_C"), QStringLiteral("Charlie"));
        }
        if (c.corrupt) {
            QFile f(GetTempFolder(folder) + QStringLiteral("/000002_B.pdf"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("%PDF-1.4\ncoupé en plein milieu");
        }
        const QStringList before = Files(folder);
        const QString output = out.filePath(QString::fromLatin1(c.output));
        try {
            MergePDFFiles(folder, output);
            ADD_FAILURE() << "no error";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.Message.contains(QString::fromUtf8(c.reason))) << e.Message.toStdString();
        }
        EXPECT_EQ(Files(folder), before);  // the work folder keeps the exported documents
        EXPECT_FALSE(QFile::exists(output));
    }
}

TEST_F(PdfUtils, FolderThatCannotBeWrittenGivesAFrenchError)
{
    const QString folder = QStringLiteral("Bloque");
    QFile blocker(GetTempFolder(folder));  // a file where the folder should be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(CreateTempFolder(folder));
    try {
        Export(folder, QStringLiteral("000001_A"), QStringLiteral("Alpha"));
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message.startsWith(QStringLiteral("Une erreur est survenue. Opération annulée.\r\n"))) << e.Message.toStdString();
        EXPECT_TRUE(e.Message.contains(QStringLiteral("Impossible d'écrire le fichier"))) << e.Message.toStdString();
    }
    try {
        ExportReportToPDF(QStringLiteral("Autre"), QStringLiteral("000001_A"), nullptr);
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message.startsWith(QStringLiteral("Une erreur est survenue. Opération annulée.\r\n")));
    }
}

TEST_F(PdfUtils, MergeChecksEveryPageArrives)
{
    // Multi-page documents count page by page.
    const QString folder = QStringLiteral("Certificats");
    ASSERT_TRUE(CreateTempFolder(folder));
    TClientDataSet data;
    FillSubjects(data, SubjectFixture());
    SequenceCard card(&data);
    ExportReportToPDF(folder, QStringLiteral("000001_A"), card.Rep.get());
    Export(folder, QStringLiteral("000002_B"), QStringLiteral("Bravo"));
    const QString merged = out.filePath(QStringLiteral("lot.pdf"));
    MergePDFFiles(folder, merged);
    EXPECT_EQ(PdfPageCount(merged), 3);
    EXPECT_EQ(PdfPageText(merged, 3).trimmed(), QStringLiteral("Bravo"));
    EXPECT_THROW(PdfPageCount(out.filePath(QStringLiteral("absent.pdf"))), Exception);
}
