// PDF batches: their own work folder, the merge of the documents in print order.

#include "DbTest.h"
#include "PdfMerge.h"
#include "PdfUtils.h"
#include "QuickRep.h"
#include "ReportRender.h"
#include "ReportTestSupport.h"
#include "SousAsan.h"
#include "System.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <thread>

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
    static void Export(TPdfBatch& batch, const QString& file, const QString& word) { batch.Export(file, OnePage(word).get()); }
    static QStringList Files(const QString& folder) { return QDir(folder).entryList(QDir::Files, QDir::Name); }
    QStringList TempEntries() const { return QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden); }
};

} // namespace

// Each batch makes a folder of its own, owner-only, inside the temporary folder, whatever its name;
// two batches of one name never share a folder, and a folder left by another batch is not reused.
TEST_F(PdfUtils, EachBatchHasItsOwnPrivateFolder)
{
    EXPECT_EQ(TempDirectory(), tmp.path() + QLatin1Char('/'));
    const struct { const char* name; const char* prefix; } cases[] = {
        {"Bulletins_6eA_T1", "Bulletins_6eA_T1-"},
        {"Relevés 6e/A: Eval*1?", "Relevés 6e_A_ Eval_1_-"},
        {"..", "_-"},
        {"../../etc", ".._.._etc-"},
        {"", "_-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TPdfBatch batch(QString::fromUtf8(c.name));
        const QFileInfo info(batch.Folder());
        EXPECT_EQ(info.absolutePath(), QFileInfo(tmp.path()).absoluteFilePath());
        EXPECT_TRUE(info.fileName().startsWith(QString::fromUtf8(c.prefix))) << info.fileName().toStdString();
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(batch.Folder()).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
    }
    EXPECT_TRUE(TempEntries().isEmpty());  // batches given up remove their folders

    // A folder of the old fixed name, left with a document, is neither reused nor merged.
    QDir(tmp.path()).mkdir(QStringLiteral("Bulletins"));
    QFile old(tmp.path() + QStringLiteral("/Bulletins/000001_OLD.pdf"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.close();
    TPdfBatch a(QStringLiteral("Bulletins")), b(QStringLiteral("Bulletins"));
    EXPECT_NE(a.Folder(), b.Folder());
    EXPECT_NE(a.Folder(), tmp.path() + QStringLiteral("/Bulletins"));
    EXPECT_TRUE(Files(a.Folder()).isEmpty());
}

// The documents are merged in the order the batch exported them, whatever their names, and the
// folder is removed after the merge.
TEST_F(PdfUtils, MergeFollowsTheExportOrderThenRemovesTheFolder)
{
    QString folder;
    const QString merged = out.filePath(QStringLiteral("classe.pdf"));
    {
        TPdfBatch batch(QStringLiteral("Bulletins_6eA_1"));
        folder = batch.Folder();
        Export(batch, QStringLiteral("Zoe"), QStringLiteral("Alpha"));
        Export(batch, QStringLiteral("Bruno"), QStringLiteral("Bravo"));
        Export(batch, QStringLiteral("10_Charlie"), QStringLiteral("Charlie"));
        // A stray file dropped in the folder is not part of the batch.
        QFile stray(folder + QStringLiteral("/000000_intrus.pdf"));
        ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
        stray.write("%PDF-1.4\n");
        stray.close();
        EXPECT_EQ(batch.Files().size(), 3);
        batch.Merge(merged);
        EXPECT_FALSE(QDir(folder).exists());
    }
    ASSERT_EQ(PdfPageCount(merged), 3);
    const char* order[] = {"Alpha", "Bravo", "Charlie"};
    for (int p = 1; p <= 3; ++p) EXPECT_EQ(PdfPageText(merged, p).trimmed(), QString::fromLatin1(order[p - 1])) << p;
    EXPECT_TRUE(TempEntries().isEmpty());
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
        QString folder;
        QStringList before;
        const QString output = out.filePath(QString::fromLatin1(c.output));
        {
            TPdfBatch batch(QStringLiteral("Lot"));
            folder = batch.Folder();
            if (!c.empty) {
                Export(batch, QStringLiteral("000001_A"), QStringLiteral("Alpha"));
                Export(batch, QStringLiteral("000002_B"), QStringLiteral("Bravo"));
            }
            if (c.corrupt) {
                QFile f(folder + QStringLiteral("/000002_B.pdf"));
                ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                f.write("%PDF-1.4\ncoupé en plein milieu");
            }
            before = Files(folder);
            try {
                batch.Merge(output);
                ADD_FAILURE() << "no error";
            } catch (const Exception& e) {
                EXPECT_TRUE(e.Message.contains(QString::fromUtf8(c.reason))) << e.Message.toStdString();
            }
        }
        if (!c.empty) EXPECT_EQ(Files(folder), before);  // the work folder keeps the exported documents
        EXPECT_FALSE(QFile::exists(output));
        QDir(folder).removeRecursively();
    }
}

TEST_F(PdfUtils, ExportFailuresGiveAFrenchError)
{
    TPdfBatch batch(QStringLiteral("Bloque"));
    QDir(batch.Folder()).mkdir(QStringLiteral("000001_A.pdf"));  // a folder where the file should be
    for (TQuickRep* rep : {OnePage(QStringLiteral("Alpha")).release(), static_cast<TQuickRep*>(nullptr)}) {
        std::unique_ptr<TQuickRep> owned(rep);
        try {
            batch.Export(QStringLiteral("000001_A"), rep);
            ADD_FAILURE() << "no error";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.Message.startsWith(QStringLiteral("Une erreur est survenue. Opération annulée.\r\n"))) << e.Message.toStdString();
        }
    }
    EXPECT_TRUE(batch.Files().isEmpty());
}

TEST_F(PdfUtils, MergeChecksEveryPageArrives)
{
    // Multi-page documents count page by page.
    TPdfBatch batch(QStringLiteral("Certificats"));
    TClientDataSet data;
    FillSubjects(data, SubjectFixture());
    SequenceCard card(&data);
    batch.Export(QStringLiteral("000001_A"), card.Rep.get());
    Export(batch, QStringLiteral("000002_B"), QStringLiteral("Bravo"));
    const QString merged = out.filePath(QStringLiteral("lot.pdf"));
    batch.Merge(merged);
    EXPECT_EQ(PdfPageCount(merged), 3);
    EXPECT_EQ(PdfPageText(merged, 3).trimmed(), QStringLiteral("Bravo"));
    EXPECT_THROW(PdfPageCount(out.filePath(QStringLiteral("absent.pdf"))), Exception);
}

// Documents written together come out as the files each would have been alone (pages and text),
// fonts included; a batch that reads its first documents ahead merges them as one that does not.
TEST_F(PdfUtils, DocumentsWrittenTogetherAreCutIntoTheirOwnFiles)
{
    QVector<TQRPageModel> models{OnePage(QStringLiteral("Alpha"))->Prepare(), OnePage(QStringLiteral("Bravo"))->Prepare(),
                                 OnePage(QStringLiteral("Delta"))->Prepare()};
    models[1].Pages += OnePage(QStringLiteral("Charlie"))->Prepare().Pages;  // a document of two pages
    TPdfBatch batch(QStringLiteral("ensemble"));
    QStringList paths;
    for (const char* nom : {"a", "bc", "d"}) paths << batch.Reserve(QString::fromLatin1(nom));
    QRWritePdfs(models, paths);
    const QVector<QStringList> attendu{{"Alpha"}, {"Bravo", "Charlie"}, {"Delta"}};
    for (int f = 0; f < 3; ++f) {
        ASSERT_EQ(PdfPageCount(paths[f]), attendu[f].size()) << f;
        for (int p = 0; p < attendu[f].size(); ++p) EXPECT_EQ(PdfPageText(paths[f], p + 1).trimmed(), attendu[f][p]) << f << p;
        // Each file stands alone: its fonts are in it.
        QFile file(paths[f]);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll().contains("/FontFile2")) << f;
    }
    batch.ReadAhead(2);
    const QString merged = out.filePath(QStringLiteral("ensemble.pdf"));
    batch.Merge(merged);
    ASSERT_EQ(PdfPageCount(merged), 4);
    const char* order[] = {"Alpha", "Bravo", "Charlie", "Delta"};
    for (int p = 1; p <= 4; ++p) EXPECT_EQ(PdfPageText(merged, p).trimmed(), QString::fromLatin1(order[p - 1])) << p;

    // Counts that do not add up to the document's pages are refused, and nothing is written.
    const QString seul = out.filePath(QStringLiteral("seul.pdf"));
    QRWritePdf(models[0], seul);
    QFile file(seul);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString a = out.filePath(QStringLiteral("x.pdf")), b = out.filePath(QStringLiteral("y.pdf"));
    try {
        SplitPdf(file.readAll(), {1, 1}, {a, b});
        ADD_FAILURE() << "the split went through";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, QStringLiteral("Le document compte 1 pages au lieu de 2."));
    }
    EXPECT_FALSE(QFile::exists(a));
    EXPECT_FALSE(QFile::exists(b));
}

// Work files drawn document after document, as workers taking their parts as they come draw them,
// merge in the page order given, whichever file holds each page; a file given nothing is not left
// behind, and an order that names a page no file holds fails the merge and keeps the files.
TEST_F(PdfUtils, WorkFilesOfSeveralPartsMergeInTheOrderGiven)
{
    TPdfBatch batch(QStringLiteral("parts"));
    const QString a = batch.Reserve(QStringLiteral("a")), b = batch.Reserve(QStringLiteral("b"));
    {
        TQRPdfRun premier(a), second(b), vide(batch.Folder() + QStringLiteral("/vide.pdf"));
        TQRPageModel deux = OnePage(QStringLiteral("Bravo"))->Prepare();
        deux.Pages += OnePage(QStringLiteral("Charlie"))->Prepare().Pages;  // a document of two pages
        EXPECT_EQ(premier.Add(OnePage(QStringLiteral("Alpha"))->Prepare()), 1);
        EXPECT_EQ(second.Add(deux), 2);
        EXPECT_EQ(premier.Add(OnePage(QStringLiteral("Delta"))->Prepare()), 1);
        EXPECT_EQ(second.Add(TQRPageModel()), 1);  // a document without pages takes one blank page
        EXPECT_EQ(premier.Pages(), 2);
        EXPECT_EQ(second.Pages(), 3);
        EXPECT_TRUE(premier.Close());
        EXPECT_TRUE(second.Close());
        EXPECT_FALSE(vide.Close());
    }
    EXPECT_EQ(Files(batch.Folder()), (QStringList{QStringLiteral("a.pdf"), QStringLiteral("b.pdf")}));

    // Alpha (a:0), Bravo and Charlie (b:0-1), Delta (a:1), the blank page (b:2).
    const auto polices = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll().count("/FontFile2") : -1;
    };
    const qsizetype policesDesFichiers = polices(a) + polices(b);
    const QString merged = out.filePath(QStringLiteral("parts.pdf"));
    batch.Merge(merged, {{0, 0, 1}, {1, 0, 2}, {0, 1, 1}, {1, 2, 1}});
    EXPECT_EQ(polices(merged), policesDesFichiers) << "each file's fonts copied once";
    ASSERT_EQ(PdfPageCount(merged), 5);
    const char* order[] = {"Alpha", "Bravo", "Charlie", "Delta", ""};
    for (int p = 1; p <= 5; ++p) EXPECT_EQ(PdfPageText(merged, p).trimmed(), QString::fromLatin1(order[p - 1])) << p;
    EXPECT_FALSE(QDir(batch.Folder()).exists());

    TPdfBatch autre(QStringLiteral("autre"));
    const QString c = autre.Reserve(QStringLiteral("c"));
    {
        TQRPdfRun run(c);
        run.Add(OnePage(QStringLiteral("Echo"))->Prepare());
        run.Close();
    }
    // A work file not closed goes.
    const QString abandon = autre.Folder() + QStringLiteral("/abandon.pdf");
    {
        TQRPdfRun run(abandon);
        run.Add(OnePage(QStringLiteral("Foxtrot"))->Prepare());
    }
    EXPECT_FALSE(QFile::exists(abandon));
    const QString rate = out.filePath(QStringLiteral("rate.pdf"));
    EXPECT_THROW(autre.Merge(rate, {{0, 0, 1}, {0, 1, 1}}), Exception);
    EXPECT_FALSE(QFile::exists(rate));
    EXPECT_TRUE(QFile::exists(c));
}

#ifdef __GLIBC__
// The PDF engine compresses each page through buffers of 10 MB: the thread that draws a document
// keeps them in its heap from one page, and one document, to the next, rather than giving them
// back to the system to take them again (zeroed) page after page.
TEST_F(PdfUtils, TheDrawingThreadKeepsThePageBuffersOfTheEngine)
{
#ifdef DURUZI_SOUS_ASAN
    GTEST_SKIP() << "under AddressSanitizer the allocator is the sanitizer's: mallinfo2 and mallopt say nothing of it";
#endif
    TQRPageModel model = OnePage(QStringLiteral("Alpha"))->Prepare();
    for (const char* mot : {"Bravo", "Charlie", "Delta"}) model.Pages += OnePage(QString::fromLatin1(mot))->Prepare().Pages;
    const size_t avant = mallinfo2().fordblks;
    size_t libres = 0;
    std::thread fil([&] {
        for (const char* nom : {"un.pdf", "deux.pdf"}) QRWritePdf(model, out.filePath(QString::fromLatin1(nom)));
        libres = mallinfo2().fordblks;
    });
    fil.join();
    EXPECT_EQ(PdfPageCount(out.filePath(QStringLiteral("deux.pdf"))), 4);
    EXPECT_GE(libres, avant + 10u * 1024 * 1024) << "free in the heap: " << avant << " bytes before, " << libres << " after";
}
#endif
