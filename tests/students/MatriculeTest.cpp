// The matricule generator and its string routines.

#include "StringUtils.h"
#include "StudentFixture.h"
#include "UniteCParamMatricule.h"

#include <QRegularExpression>
#include <QSet>
#include <memory>

TEST(StringUtilsTest, PadCopyAndRandom)
{
    EXPECT_EQ(PadLeft(QStringLiteral("7"), QLatin1Char('0'), 3), QStringLiteral("007"));
    EXPECT_EQ(PadLeft(QStringLiteral("1234"), QLatin1Char('0'), 3), QStringLiteral("1234"));
    EXPECT_EQ(PadLeft(QString(), QLatin1Char('x'), 2), QStringLiteral("xx"));
    EXPECT_EQ(CopyFromTo(QStringLiteral("2019/2020"), 8, 9), QStringLiteral("20"));
    EXPECT_EQ(CopyFromTo(QStringLiteral("abc"), 2, 10), QStringLiteral("bc"));
    EXPECT_EQ(CopyFromTo(QStringLiteral("abc"), 0, 1), QStringLiteral("a"));
    EXPECT_EQ(CopyFromTo(QStringLiteral("abc"), 3, 2), QString());
    EXPECT_EQ(CopyFromTo(QStringLiteral("abc"), 5, 9), QString());

    struct Case {
        QString set;
        int min, max;
        QString pattern;
    };
    const Case cases[] = {
        {QString(), 3, 3, QStringLiteral("^[0-9A-Z]{3}$")},
        {QStringLiteral("  "), 2, 5, QStringLiteral("^[0-9A-Z]{2,5}$")},
        {QStringLiteral("ab"), -1, 4, QStringLiteral("^[ab]$")},
        {QStringLiteral("ab"), 4, -2, QStringLiteral("^[ab]$")},
        {QStringLiteral("xy"), 0, 0, QStringLiteral("^$")},
        {QStringLiteral("xy"), 3, 1, QStringLiteral("^[xy]{3}$")},
    };
    for (const Case& c : cases)
        for (int i = 0; i < 50; ++i)
            EXPECT_TRUE(QRegularExpression(c.pattern).match(RandomString(c.set, c.min, c.max)).hasMatch()) << c.pattern.toStdString();
    // Every length of the range occurs.
    QSet<int> lengths;
    for (int i = 0; i < 400; ++i) lengths << RandomString(QStringLiteral("Q"), 1, 3).size();
    EXPECT_EQ(lengths, QSet<int>({1, 2, 3}));
}

class MatriculeTest : public StudentTest {
protected:
    // A format row: prefix, infix, suffix as (value, min, max, class); serial flag, scope.
    void Format(const QString& values)
    {
        Exec(QStringLiteral("INSERT INTO generation_matricule (prefixe, prefixe_min, prefixe_max, prefixe_char, infixe, infixe_min, "
                            "infixe_max, infixe_char, suffixe, suffixe_min, suffixe_max, suffixe_char, suffixe_serie, level, "
                            "code_entite) VALUES ") +
             values);
    }
    QString Gen(const char* classe, bool sample = false)
    {
        return TCParamMatricule::Generate(QString::fromUtf8(classe), Year, sample);
    }
};

TEST_F(MatriculeTest, BuiltInFormatContinuesTheSchoolSeries)
{
    // The last two digits of the second year of the code (2107/2108 gives 08), a letter, a
    // three-digit serial.
    const QString prefix = Year.mid(7, 2);
    ASSERT_EQ(prefix, Year.right(2));
    const QRegularExpression shape(QLatin1Char('^') + prefix + QStringLiteral("([A-Z])(\\d{3})$"));
    auto m = shape.match(Gen("6A"));
    ASSERT_TRUE(m.hasMatch());
    EXPECT_EQ(m.captured(2), QStringLiteral("001"));
    // Whatever letter is drawn, the series of that letter goes on from 041.
    QStringList rows;
    for (char c = 'A'; c <= 'Z'; ++c) rows << QStringLiteral("('") + prefix + QLatin1Char(c) + QStringLiteral("041')");
    Exec(QStringLiteral("INSERT INTO personne (mat) VALUES ") + rows.join(QLatin1Char(',')));
    m = shape.match(Gen("6A"));
    ASSERT_TRUE(m.hasMatch());
    EXPECT_EQ(m.captured(2), QStringLiteral("042"));
    // A class that does not exist, with no format of its own, is an error.
    EXPECT_FALSE(Raised([&] { Gen("NOPE"); }).isEmpty());
}

TEST_F(MatriculeTest, MostSpecificFormatWins)
{
    Format(QStringLiteral(
        "('CL', 0, 0, '0', '#', 0, 0, '0', '*', 3, 3, '2', '0', '3', '6A'),"
        "('NV', 0, 0, '0', '#', 0, 0, '0', '*', 3, 3, '2', '0', '2', '6E'),"
        "('SE', 0, 0, '0', '#', 0, 0, '0', '*', 3, 3, '2', '0', '1', 'ESG'),"
        "('ET', 0, 0, '0', '#', 0, 0, '0', '*', 3, 3, '2', '0', '0', 'XYZ'),"
        "('Q''\\', 0, 0, '0', '#', 0, 0, '0', '*', 2, 2, '2', '0', '3', '5''A\\')"));
    Exec(QStringLiteral("INSERT INTO classe (code, lib, niv, id_langue) VALUES ('5''A\\', 'Odd', '5E', 1)"));
    EXPECT_EQ(Gen("5'A\\"), QStringLiteral("Q'\\01"));
    // The series continues after a matricule whose prefix holds a quote and a backslash.
    Exec(QStringLiteral("INSERT INTO personne (mat, nom) VALUES ('Q''\\05', 'Odd')"));
    Exec(QStringLiteral("INSERT INTO eleve (mat, idclasse) VALUES ('Q''\\05', '5''A\\')"));
    EXPECT_EQ(Gen("5'A\\"), QStringLiteral("Q'\\06"));
    struct Step {
        const char* expected;
        const char* dropLevel;
    };
    for (const Step& s : {Step{"CL001", "3"}, Step{"NV001", "2"}, Step{"SE001", "1"}, Step{"ET001", "0"}}) {
        EXPECT_EQ(Gen("6A"), QString::fromLatin1(s.expected));
        Exec(QStringLiteral("DELETE FROM generation_matricule WHERE level = '%1'").arg(QLatin1String(s.dropLevel)));
    }
    // Level "0" with "####" takes the school row whatever its code.
    Format(QStringLiteral("('ET', 0, 0, '0', '#', 0, 0, '0', '*', 3, 3, '2', '0', '0', 'XYZ')"));
    std::unique_ptr<TCParamMatricule> school(TCParamMatricule::FindByLevelCodeEntite(QStringLiteral("0"), QStringLiteral("####")));
    ASSERT_TRUE(school);
    EXPECT_EQ(school->GetPrefixe(), QStringLiteral("ET"));
    EXPECT_EQ(school->GetSuffixeMax(), 3);
    EXPECT_EQ(school->GetCodeEntite(), QStringLiteral("XYZ"));
    EXPECT_EQ(TCParamMatricule::FindByLevelCodeEntite(QStringLiteral("3"), QStringLiteral("6A")), nullptr);
    std::unique_ptr<TCParamMatricule> byCode(TCParamMatricule::FindByCodeEntite(QStringLiteral("XYZ")));
    ASSERT_TRUE(byCode);
    EXPECT_EQ(byCode->GetLevel(), QStringLiteral("0"));
}

TEST_F(MatriculeTest, SerialNumbersFollowTheirScope)
{
    // Class scope: only the students of 6A count; a number taken elsewhere is skipped.
    Format(QStringLiteral("('C', 0, 0, '0', '#', 0, 0, '0', '*', 3, 3, '2', '0', '3', '6A'),"
                          "('S', 0, 0, '0', '#', 0, 0, '0', '*', 3, 3, '2', '0', '1', 'ANG'),"
                          "('Z', 0, 0, '0', '#', 0, 0, '0', '*', 3, 3, '2', '0', '0', '####')"));
    Exec(QStringLiteral("INSERT INTO personne (mat) VALUES ('C007'), ('C050'), ('C008'), ('S010'), ('S020'), ('Z100'), ('Z123X');"
                        "INSERT INTO eleve (mat, idclasse) VALUES ('C007', '6A'), ('C050', '6B'), ('S010', 'F1A'), ('S020', '6A')"));
    EXPECT_EQ(Gen("6A"), QStringLiteral("C009"));    // C008 is a person outside the class
    EXPECT_EQ(Gen("F1A"), QStringLiteral("S011"));   // S020 is in another section
    // The highest school matricule Z123X does not end in digits: the series restarts at 001.
    EXPECT_EQ(Gen("5A"), QStringLiteral("Z001"));
    // A sample is never compared: it may be taken.
    Exec(QStringLiteral("INSERT INTO personne (mat) VALUES ('Z001')"));
    EXPECT_EQ(Gen("5A", true), QStringLiteral("Z001"));
    EXPECT_EQ(Gen("5A"), QStringLiteral("Z002"));
}

TEST_F(MatriculeTest, FormatsThatCannotMakeAFreeMatriculeEndWithAnError)
{
    // A fixed prefix and a generated alphanumeric suffix of 2 to 4 characters.
    const TCParamMatricule alnum(QStringLiteral("A"), 0, 0, QStringLiteral("0"), QStringLiteral("#"), 0, 0, QStringLiteral("0"),
                                 QStringLiteral("*"), 2, 4, QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("0"));
    for (int i = 0; i < 20; ++i)
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^A[0-9A-Z]{2,4}$")).match(TCParamMatricule::Generate(&alnum, false)).hasMatch());

    struct Case {
        const char* name;
        TCParamMatricule format;
        QString taken;  // rows of personne (and eleve in 6A) that use up the format
    };
    const Case cases[] = {
        // Only fixed parts, and that text taken.
        {"fixed", TCParamMatricule(QStringLiteral("FIX"), 0, 0, QStringLiteral("0"), QStringLiteral("#"), 0, 0, QStringLiteral("0"),
                                   QStringLiteral("-1"), 0, 0, QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("0"),
                                   QStringLiteral("####")),
         QStringLiteral("FIX-1")},
        // A serial number that needs more digits than the suffix has.
        {"serial", TCParamMatricule(QStringLiteral("K"), 0, 0, QStringLiteral("0"), QStringLiteral("#"), 0, 0, QStringLiteral("0"),
                                    QStringLiteral("*"), 1, 1, QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("3"),
                                    QStringLiteral("6A")),
         QStringLiteral("K9")},
        // A random space of ten candidates, all taken.
        {"random", TCParamMatricule(QStringLiteral("R"), 0, 0, QStringLiteral("0"), QStringLiteral("*"), 1, 1, QStringLiteral("2"),
                                    QStringLiteral("#"), 0, 0, QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("0"),
                                    QStringLiteral("####")),
         QStringLiteral("R0 R1 R2 R3 R4 R5 R6 R7 R8 R9")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(TCParamMatricule::Generate(&c.format, true).isEmpty());
        for (const QString& m : c.taken.split(QLatin1Char(' ')))
            Exec(QStringLiteral("INSERT INTO personne (mat) VALUES ('%1'); INSERT INTO eleve (mat, idclasse) VALUES ('%1', '6A')").arg(m));
        const QString error = Raised([&] { TCParamMatricule::Generate(&c.format, false); });
        EXPECT_TRUE(error.startsWith(QStringLiteral("Impossible de générer un matricule libre"))) << error.toStdString();
    }
    EXPECT_NE(Raised([&] {
                  TCParamMatricule::Generate(&cases[1].format, false);
              }).indexOf(QStringLiteral("classe « 6A »")),
              -1);
}
