// Numbers typed by a user: a point and a comma alike as the decimal separator, in the reader, in
// the validator of a typed field and in the spin boxes of reals, whatever the workstation's own
// separator (the comma of the French locale the tests run in).

#include "DbTest.h"
#include "SaisieNombre.h"

#include <QLineEdit>
#include <QTest>

class TypedNumbers : public QtTest {};

TEST_F(TypedNumbers, EitherSeparatorReadsTheSameNumber)
{
    const struct {
        const char* texte;
        bool ok;
        double valeur;
    } cas[] = {{"12,5", true, 12.5}, {"12.5", true, 12.5},  {" 7 ", true, 7},     {",5", true, 0.5},     {"5.", true, 5},
               {"-1", true, -1},     {"-0,25", true, -0.25}, {"20", true, 20},    {"", false, 0},        {"-", false, 0},
               {",", false, 0},      {"1,2.3", false, 0},   {"1.2.3", false, 0}, {"1 234", false, 0},   {"1e3", false, 0},
               {"abc", false, 0},    {"12a", false, 0},     {"--1", false, 0},   {"1-", false, 0},      {"+1", false, 0}};
    for (const auto& c : cas) {
        double v = 99;
        EXPECT_EQ(LireNombreSaisi(QString::fromLatin1(c.texte), v), c.ok) << c.texte;
        if (c.ok) EXPECT_EQ(v, c.valeur) << c.texte;
    }
    EXPECT_EQ(SeparateursDecimaux(), QLocale().decimalPoint() + (QLocale().decimalPoint() == "." ? " ou ," : " ou ."));
    EXPECT_TRUE(AuPlusDeuxDecimales(12.35));
    EXPECT_TRUE(AuPlusDeuxDecimales(0.1 + 0.2));
    EXPECT_FALSE(AuPlusDeuxDecimales(12.345));
}

TEST_F(TypedNumbers, AFieldAndASpinBoxTakeAPointAsTheySeeAComma)
{
    // A weight field: 0 to 100, two decimals.
    QLineEdit champ;
    champ.setValidator(new TValidateurNombre(0, 100, 2, &champ));
    champ.show();
    for (const char* frappe : {"62.5", "62,5"}) {
        champ.clear();
        QTest::keyClicks(&champ, QString::fromLatin1(frappe));
        EXPECT_EQ(champ.text(), QString::fromLatin1(frappe));
        EXPECT_TRUE(champ.hasAcceptableInput()) << frappe;
    }
    champ.clear();
    QTest::keyClicks(&champ, "12.345");  // a third decimal is refused as typed
    EXPECT_EQ(champ.text(), "12.34");
    champ.clear();
    QTest::keyClicks(&champ, "150");
    EXPECT_EQ(champ.text(), "15");
    champ.clear();
    QTest::keyClicks(&champ, "-5a");
    EXPECT_EQ(champ.text(), "5");

    // A spin box of reals shows the workstation's separator whichever was typed.
    TChampReel spin;
    spin.setDecimals(2);
    spin.setRange(0, 100);
    spin.show();
    for (const char* frappe : {"12.5", "12,5"}) {
        spin.selectAll();
        QTest::keyClicks(&spin, QString::fromLatin1(frappe));
        QTest::keyClick(&spin, Qt::Key_Enter);
        EXPECT_EQ(spin.value(), 12.5) << frappe;
    }
}
