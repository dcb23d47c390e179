// Small shared routines: date texts, cutting texts, lists owning objects, random draws,
// civilities, sounds and the workstation identity.

#include "DbTest.h"
#include "LignesNommees.h"
#include "ObjectLists.h"
#include "TALVENFonctionsU.h"
#include "TalvenUtils.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

// Checks free functions by calling them directly and comparing what they return, throw or leave
// behind in a widget or on disk. The fixture adds nothing to QtTest, so no test needs another to
// have run first. Tables of cases drive the text routines, a counter raised by a destructor shows
// what the list routines free, and temporary directories hold what the sound and process tests
// touch. The working directory is the one process-wide setting changed, and it is put back in the
// same test.
class GeneralRoutinesTest : public QtTest {};

TEST_F(GeneralRoutinesTest, DecodeDateString)
{
    struct Case { const char* text; bool ok; int d, m, y; };
    // The shape must be exact, so a one-digit day or dashes are refused. The day must also exist:
    // 29/02 passes for 2020, a leap year, and fails for 2019.
    const Case cases[] = {{"01/02/2003", true, 1, 2, 2003},  {"29/02/2020", true, 29, 2, 2020},
                          {"1/02/2003", false, 0, 0, 0},     {"01-02-2003", false, 0, 0, 0},
                          {"aa/02/2003", false, 0, 0, 0},    {"31/04/2020", false, 0, 0, 0},
                          {"29/02/2019", false, 0, 0, 0},    {"", false, 0, 0, 0}};
    for (const Case& c : cases) {
        int d = 0, m = 0, y = 0;
        EXPECT_EQ(DecodeDateString(QString::fromUtf8(c.text), d, m, y), c.ok) << c.text;
        // The numbers are compared only on success; what a refused text leaves in them is not laid
        // down here.
        if (c.ok) {
            EXPECT_EQ(d, c.d);
            EXPECT_EQ(m, c.m);
            EXPECT_EQ(y, c.y);
        }
    }
}

// The rows a box names: all of them up to twenty, then twenty and how many more.
TEST_F(GeneralRoutinesTest, ABoxNamesTwentyRowsThenCountsTheOthers)
{
    const auto lignes = [](int n) {
        QStringList l;
        for (int i = 1; i <= n; ++i) l << QStringLiteral("L%1").arg(i);
        return l;
    };
    // With 45 rows and a limit of 20, L1 to L20 stay and the last line counts 45 - 20 = 25. At 21
    // rows the result already has 21 entries, and a limit of 0 leaves the count alone.
    const struct {
        int lignes, max;
        QStringList attendu;
    } cases[] = {
        {0, kLignesNommees, {}},
        {20, kLignesNommees, lignes(20)},
        {21, kLignesNommees, lignes(20) << QStringLiteral("… et 1 autre(s).")},
        {45, kLignesNommees, lignes(20) << QStringLiteral("… et 25 autre(s).")},
        {3, 2, lignes(2) << QStringLiteral("… et 1 autre(s).")},
        {2, 0, {QStringLiteral("… et 2 autre(s).")}},
    };
    for (const auto& c : cases) EXPECT_EQ(LignesNommees(lignes(c.lignes), c.max), c.attendu) << c.lignes << "/" << c.max;
}

TEST_F(GeneralRoutinesTest, CopyUntilCharAndCivilities)
{
    EXPECT_EQ(CopyUntilChar(QStringLiteral("1234.bmp"), QLatin1Char('.')), QStringLiteral("1234"));
    EXPECT_EQ(CopyUntilChar(QStringLiteral("sans_point"), QLatin1Char('.')), QStringLiteral("sans_point"));
    EXPECT_EQ(CopyUntilChar(QString(), QLatin1Char('.')), QString());

    struct Case { const char* civ; const char* en; const char* fr; };
    // Only the exact spelling is abbreviated: "monsieur" comes back as given, like an unknown
    // title. "Sœur" has a short form in French only.
    const Case cases[] = {{"Monsieur", "Mr.", "M."},     {"Madame", "Mrs.", "Mme"}, {"Mademoiselle", "Ms.", "Mlle"},
                          {"Sœur", "Sœur", "Sr."},       {"monsieur", "monsieur", "monsieur"},
                          {"Docteur", "Docteur", "Docteur"}};
    for (const Case& c : cases) {
        EXPECT_EQ(AbbreviateCivilite(QString::fromUtf8(c.civ), QStringLiteral("EN")), QString::fromUtf8(c.en)) << c.civ;
        EXPECT_EQ(AbbreviateCivilite(QString::fromUtf8(c.civ), QStringLiteral("FR")), QString::fromUtf8(c.fr)) << c.civ;
    }
}

TEST_F(GeneralRoutinesTest, RandomNumbersAreDistinctDraws)
{
    // Ten draws from ten values must give each one once, which checks distinctness and both bounds
    // together.
    const QList<int> all = GetRandomNumbers(0, 9, 10);
    QList<int> sorted = all;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, QList<int>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    QSet<int> seen;
    // A fair draw of three out of ten misses 9 seven times in ten, so 200 misses in a row are
    // practically impossible.
    for (int i = 0; i < 200; ++i) {
        const QList<int> three = GetRandomNumbers(0, 9, 3);
        ASSERT_EQ(three.size(), 3);
        EXPECT_EQ(QSet<int>(three.begin(), three.end()).size(), 3);
        for (int v : three) {
            EXPECT_TRUE(v >= 0 && v <= 9);
            seen.insert(v);
        }
    }
    EXPECT_TRUE(seen.contains(9));  // the highest value can be drawn
    EXPECT_TRUE(GetRandomNumbers(5, 4, 0).isEmpty());
    // Four distinct values cannot come from the three in 0..2, so the call must raise.
    EXPECT_THROW(GetRandomNumbers(0, 2, 4), EListError);
}

namespace {
// The counter is held by address and must outlive the objects that count into it.
struct Counted : TObject {
    explicit Counted(int* c) : count(c) {}
    ~Counted() override { ++*count; }
    int* count;
};
} // namespace

TEST_F(GeneralRoutinesTest, ListsFreeTheirObjects)
{
    int freed = 0;
    QComboBox combo;
    AddItemObject(&combo, QStringLiteral("a"), new Counted(&freed));
    // An entry without an object sits between two that own one: freeing has to pass over it, hence
    // 2 freed for three entries.
    combo.addItem(QStringLiteral("sans objet"));
    AddItemObject(&combo, QStringLiteral("b"), new Counted(&freed));
    EXPECT_NE(ItemObjectAs<Counted>(&combo, 2), nullptr);
    EXPECT_EQ(ItemObject(&combo, 1), nullptr);
    FreeComboboxObjects(&combo);
    EXPECT_EQ(freed, 2);
    EXPECT_EQ(combo.count(), 0);

    QListWidget list;
    AddItemObject(&list, QStringLiteral("c"), new Counted(&freed));
    FreeCheckListBoxObjects(&list);
    // The counter runs on from 2, so 3 means one more object freed.
    EXPECT_EQ(freed, 3);
    EXPECT_EQ(list.count(), 0);

    FillComboboxSequences(&combo);
    EXPECT_EQ(combo.count(), 6);
    EXPECT_EQ(combo.currentText(), QStringLiteral("1"));
    EXPECT_EQ(combo.itemText(5), QStringLiteral("6"));
}

TEST_F(GeneralRoutinesTest, SoundsWithoutFilesAndWorkstationIdentity)
{
    QTemporaryDir dir;
    const QString old = QDir::currentPath();
    // In an empty directory, sound files sought by relative path cannot be found.
    QDir::setCurrent(dir.path());
    EXPECT_NO_THROW(PlaySuccessSound());
    EXPECT_NO_THROW(PlayFailureSound());
    QDir::setCurrent(old);

    EXPECT_FALSE(GetMachineName().isEmpty());
    // An address is taken from the network interfaces, never from name resolution.
    const QString ip = GetIP();
    // Only the shape is checked, not that each group stays below 256.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{1,3}(\\.\\d{1,3}){3}$")).match(ip).hasMatch()) << ip.toStdString();
    EXPECT_TRUE(GetTempDirectory().endsWith(QLatin1Char('/')));
}

TEST_F(GeneralRoutinesTest, ExecuteAndWaitRunsTheCommandLineToItsEnd)
{
    QTemporaryDir dir;
    // Quoted words with blanks and a doubled quote; the file exists once the call returns.
    const QString target = dir.path() + QStringLiteral("/un \"nom\".txt");
    // Inside a quoted word a doubled quote stands for one, so the file name keeps its own quotes.
    const QString quoted = QString(target).replace(QLatin1Char('"'), QStringLiteral("\"\""));
    EXPECT_TRUE(ExecuteAndWait(QStringLiteral("\"touch\"  \"%1\"").arg(quoted)));
    EXPECT_TRUE(QFileInfo::exists(target));
    EXPECT_TRUE(ExecuteAndWait(QStringLiteral("false")));  // the exit code is not examined

    try {
        ExecuteAndWait(QStringLiteral("\"%1/absent\" x").arg(dir.path()));
        ADD_FAILURE() << "a program that cannot start must raise";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message.startsWith(QStringLiteral("CreateProcess --> Une erreur est survenue : "))) << e.what();
        // Some reason must follow the prefix; its wording is left open.
        EXPECT_GT(e.Message.size(), QStringLiteral("CreateProcess --> Une erreur est survenue : ").size());
    }
}
