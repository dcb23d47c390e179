// Numbers typed by a user: a point and a comma alike as the decimal separator, in the reader, in
// the validator of a typed field and in the spin boxes of reals, whatever the workstation's own
// separator (the comma of the French locale the tests run in).

#include "ChampsRefuses.h"
#include "DbTest.h"
#include "GrilleAuClavier.h"
#include "Dialogs.h"
#include "SaisieNombre.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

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

// The judge of a typed number: a number within the bounds, a text on its way to one (refused only
// at its end), or the reason it is refused.
TEST_F(TypedNumbers, ATypedTextIsANumberOnItsWayOrRefusedForItsReason)
{
    using R = TRefusNombre;
    const auto regle = [](double bas, double haut, int decimales) {
        TRegleNombre r;
        r.Bas = bas;
        r.Haut = haut;
        r.Decimales = decimales;
        return r;
    };
    const struct {
        TRegleNombre regle;
        const char* texte;
        R refus;
    } cas[] = {
        // A mark: 0 to 20, two decimals.
        {regle(0, 20, 2), "", R::EnCours},      {regle(0, 20, 2), ",", R::EnCours},      {regle(0, 20, 2), "12", R::Aucun},
        {regle(0, 20, 2), "12,5", R::Aucun},    {regle(0, 20, 2), "12.55", R::Aucun},    {regle(0, 20, 2), "20", R::Aucun},
        {regle(0, 20, 2), "12,555", R::Decimales}, {regle(0, 20, 2), "21", R::Haut},    {regle(0, 20, 2), "20,01", R::Haut},
        {regle(0, 20, 2), "-", R::Negatif},     {regle(0, 20, 2), "-3", R::Negatif},     {regle(0, 20, 2), "abc", R::PasUnNombre},
        {regle(0, 20, 2), "1,2,3", R::PasUnNombre}, {regle(0, 20, 2), "1-", R::PasUnNombre}, {regle(0, 20, 2), "1e3", R::PasUnNombre},
        // From 10: "1" and "0" may still become 10 or more; "8", "9," and "9,9" may not.
        {regle(10, 20, 2), "1", R::EnCours},    {regle(10, 20, 2), "0", R::EnCours},     {regle(10, 20, 2), "8", R::Bas},
        {regle(10, 20, 2), "9,", R::Bas},       {regle(10, 20, 2), "9,9", R::Bas},       {regle(10, 20, 2), "10", R::Aucun},
        {regle(10, 20, 2), "25", R::Haut},
        // Whole hours.
        {regle(0, 9999, 0), "007", R::Aucun},   {regle(0, 9999, 0), "2,5", R::Decimales}, {regle(0, 9999, 0), ",", R::Decimales},
        {regle(0, 9999, 0), "12345", R::Haut},
        // A minimum below 0: the minus sign starts a number.
        {regle(-1, 20, 2), "-", R::EnCours},    {regle(-1, 20, 2), "-1", R::Aucun},      {regle(-1, 20, 2), "-0,5", R::Aucun},
        {regle(-1, 20, 2), "-2", R::Bas},
    };
    for (const auto& c : cas) {
        double v = 99;
        EXPECT_EQ(JugerNombre(QString::fromUtf8(c.texte), c.regle, v), c.refus)
            << c.texte << " in " << c.regle.Bas << ".." << c.regle.Haut << " (" << c.regle.Decimales << ")";
    }
    double v = 0;
    ASSERT_EQ(JugerNombre(" 12.5 ", regle(0, 20, 2), v), R::Aucun);
    EXPECT_EQ(v, 12.5);
}

namespace {
// A field in a dialog whose default button counts its clicks: Enter on a refused value must not
// reach it.
struct TDialogueChamp {
    QDialog dialogue;
    QPushButton* defaut = new QPushButton(QStringLiteral("OK"), &dialogue);
    int clics = 0;
    TDialogueChamp()
    {
        defaut->setDefault(true);
        QObject::connect(defaut, &QPushButton::clicked, [this] { ++clics; });
        new QVBoxLayout(&dialogue);
        dialogue.layout()->addWidget(defaut);
    }
    void Montrer(QWidget* champ)
    {
        dialogue.layout()->addWidget(champ);
        MontrerActive(&dialogue);
        champ->setFocus();
    }
};

void Coller(QWidget* champ, const QString& texte)
{
    QGuiApplication::clipboard()->setText(texte);
    QTest::keyClick(champ, Qt::Key_V, Qt::ControlModifier);
}
} // namespace

// The platform's numeric fields under their guard, with real keys: each refusal told in French,
// the field showing again what it showed, selected; Enter on a refused text goes no further.
TEST_F(TypedNumbers, AFieldRefusesAValueTellsWhyAndShowsAgainWhatItHeld)
{
    TDialogueChamp d;
    auto* groupe = new TChampEntier(nullptr, QStringLiteral("Groupe"));
    groupe->setRange(0, 99);
    groupe->setValue(12);
    d.Montrer(groupe);
    const QString entre = QStringLiteral(" (entre 0 et 99).");
    const struct {
        const char* touches;
        bool coller;
        bool entree;  // then Enter
        QString message;
    } cas[] = {
        {"150", false, false, "Groupe : « 150 » est refusé : la valeur doit être comprise entre 0 et 99."},
        {"-", false, false, "Groupe : « - » est refusé : la valeur ne peut pas être négative" + entre},
        {"2,", false, false, "Groupe : « 2, » est refusé : la valeur est un nombre entier, sans décimale" + entre},
        {"abc", true, false, "Groupe : « abc » n'est pas un nombre : tapez un nombre entre 0 et 99."},
        {"", false, true, "Groupe : tapez un nombre entre 0 et 99."},
        {"a", false, false, "Groupe : « a » n'est pas un nombre : tapez un nombre entre 0 et 99."},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(std::string(c.coller ? "pasted " : "typed ") + c.touches);
        DialogTest::Reset();
        groupe->selectAll();
        if (c.coller) Coller(groupe, QString::fromUtf8(c.touches));
        else if (!*c.touches) QTest::keyClick(groupe, Qt::Key_Backspace);
        else QTest::keyClicks(groupe, QString::fromUtf8(c.touches));
        if (c.entree) QTest::keyClick(groupe, Qt::Key_Return);
        EXPECT_EQ(DialogTest::Texts(), c.message.isEmpty() ? QStringList{} : QStringList{c.message});
        EXPECT_EQ(groupe->value(), 12);
        EXPECT_EQ(groupe->text(), "12");
        EXPECT_EQ(d.clics, 0) << "Enter on a refused value ran the default button";
    }
    // Enter on a number accepted takes it, and stays in the field: no default button runs.
    groupe->selectAll();
    QTest::keyClicks(groupe, "7");
    QTest::keyClick(groupe, Qt::Key_Return);
    EXPECT_EQ(groupe->value(), 7);
    EXPECT_EQ(d.clics, 0);

    // From 10 to 20: a number no more digit brings within the bounds is refused as it is typed; one
    // that still may, at Enter.
    TDialogueChamp d2;
    auto* moyenne = new TChampReel;
    moyenne->setDecimals(2);
    moyenne->setRange(10, 20);
    moyenne->setValue(12.5);
    d2.Montrer(moyenne);
    DialogTest::Reset();
    moyenne->selectAll();
    QTest::keyClicks(moyenne, "8");
    moyenne->selectAll();
    QTest::keyClicks(moyenne, "1");
    QTest::keyClick(moyenne, Qt::Key_Return);
    moyenne->selectAll();
    QTest::keyClicks(moyenne, "12,345");
    EXPECT_EQ(DialogTest::Texts(), (QStringList{"« 8 » est refusé : la valeur doit être comprise entre 10 et 20.",
                                                "« 1 » est refusé : la valeur doit être comprise entre 10 et 20.",
                                                "« 12,345 » est refusé : la valeur s'écrit avec 2 décimale(s) au plus."}));
    EXPECT_EQ(moyenne->value(), 12.5);
    EXPECT_EQ(moyenne->text(), QLocale().toString(12.5, 'f', 2));
    EXPECT_EQ(d2.clics, 0);

    // A line edit: what the program set is what a refusal gives back; a save's own refusal too.
    TDialogueChamp d3;
    auto* poids = new TChampNombre(nullptr, 0, 100, 2, QStringLiteral("Proportion"));
    poids->setText(QStringLiteral("40"));
    d3.Montrer(poids);
    DialogTest::Reset();
    poids->selectAll();
    QTest::keyClicks(poids, "101");
    EXPECT_EQ(poids->text(), "40");
    EXPECT_EQ(poids->selectedText(), "40");
    poids->selectAll();
    QTest::keyClick(poids, Qt::Key_Backspace);
    double v = 0;
    EXPECT_EQ(poids->Juger(v), TRefusNombre::EnCours);
    EXPECT_FALSE(poids->Valider(v));
    EXPECT_EQ(poids->text(), "40");
    EXPECT_EQ(DialogTest::Texts(), (QStringList{"Proportion : « 101 » est refusé : la valeur doit être comprise entre 0 et 100.",
                                                "Proportion : tapez un nombre entre 0 et 100."}));
    EXPECT_TRUE(poids->Valider(v));
    EXPECT_EQ(v, 40);
    // A maximum the form sets as it runs: what is above it is refused from then on.
    poids->SetMaximum(50);
    DialogTest::Reset();
    poids->selectAll();
    QTest::keyClicks(poids, "60");
    EXPECT_EQ(poids->text(), "40");
    EXPECT_EQ(DialogTest::Texts(), QStringList{"Proportion : « 60 » est refusé : la valeur doit être comprise entre 0 et 50."});
}

// A refusal shown as the real box on the offscreen platform, closed as a user closes it: the field
// shows again what it held, keeps the keyboard and takes a new try.
TEST_F(TypedNumbers, AFieldsRefusalShowsTheRealBoxThenTakesANewTry)
{
    TDialogueChamp d;
    auto* groupe = new TChampEntier(nullptr, QStringLiteral("Groupe"));
    groupe->setRange(0, 99);
    groupe->setValue(12);
    d.Montrer(groupe);
    groupe->selectAll();
    TBoitesLues boites;
    QTest::keyClicks(groupe, "150");
    boites.Finir();
    EXPECT_EQ(boites.Textes, QStringList{"Groupe : « 150 » est refusé : la valeur doit être comprise entre 0 et 99."});
    EXPECT_EQ(groupe->value(), 12);
    EXPECT_EQ(d.dialogue.focusWidget(), groupe);
    EXPECT_EQ(d.clics, 0);
    QTest::keyClicks(groupe, "15");
    EXPECT_EQ(groupe->value(), 15);
}

// Every kind of number field, a key it cannot take typed among others at a user's pace, then Enter:
// the real box names the text the key would give and why, the keys typed on before it could be seen
// are lost with it, and the field holds again what it held: never a number nobody typed ("1e9"
// made 19 when the letter alone was left out, "12,5.3" 12,53), nor the default button run.
TEST_F(TypedNumbers, AKeyAFieldCannotTakeIsToldAndTheFieldKeepsWhatItHeld)
{
    const QString entier = QStringLiteral("%1 : « %2 » est refusé : la valeur est un nombre entier, sans décimale (entre %3).");
    const QString pasUnNombre = QStringLiteral("%1 : « %2 » n'est pas un nombre : tapez un nombre entre %3.");
    // The texts typed into a field of whole numbers, or of two decimals; what each refusal names.
    const auto frappes = [&](const QString& nom, const QString& bornes, bool decimales) {
        QList<TFrappeRefuseeAuChamp> f{
            {"1e9", pasUnNombre.arg(nom, "1e", bornes)},
            {"12,5.3", decimales ? pasUnNombre.arg(nom, "12,5.", bornes) : entier.arg(nom, "12,", bornes)},
            {"7x", pasUnNombre.arg(nom, "7x", bornes)},
            {"1 5", pasUnNombre.arg(nom, "1 ", bornes)},
        };
        if (!decimales) f.append({"12.5", entier.arg(nom, "12.", bornes)});
        return f;
    };
    const struct TCas {
        std::string nom;
        std::function<QWidget*()> faire;  // the field, holding its former value
        QString texte;                    // what it shows
        QList<TFrappeRefuseeAuChamp> frappes;
    } cas[] = {
        {"a line edit of whole hours",
         [] {
             auto* c = new TChampNombre(nullptr, 0, 9999, 0, QStringLiteral("Heures"));
             c->setText(QStringLiteral("12"));
             return c;
         },
         "12", frappes("Heures", "0 et 9999", false)},
        {"a line edit of a mark, two decimals",
         [] {
             auto* c = new TChampNombre(nullptr, 0, 20, 2, QStringLiteral("Note"));
             c->setText(QStringLiteral("12,5"));
             return c;
         },
         "12,5", frappes("Note", "0 et 20", true)},
        {"a line edit the guard watches",
         [] {
             auto* c = new QLineEdit;
             c->setValidator(new TValidateurNombre(0, 100, 2, c));
             TRegleNombre r;
             r.Bas = 0;
             r.Haut = 100;
             r.Decimales = 2;
             r.Nom = QStringLiteral("Proportion");
             new TGardeNombre(c, r);
             c->setText(QStringLiteral("40"));
             return c;
         },
         "40", frappes("Proportion", "0 et 100", true)},
        {"a spin box of whole numbers",
         [] {
             auto* c = new TChampEntier(nullptr, QStringLiteral("Groupe"));
             c->setRange(0, 99);
             c->setValue(3);
             return c;
         },
         "3", frappes("Groupe", "0 et 99", false)},
        {"a spin box of reals",
         [] {
             auto* c = new TChampReel(nullptr, QStringLiteral("Moyenne"));
             c->setDecimals(2);
             c->setRange(0, 20);
             c->setValue(10.25);
             return c;
         },
         QLocale().toString(10.25, 'f', 2), frappes("Moyenne", "0 et 20", true)},
    };
    for (const TCas& c : cas) {
        SCOPED_TRACE(c.nom);
        TDialogueChamp d;
        QWidget* champ = c.faire();
        d.Montrer(champ);
        ASSERT_EQ(QApplication::focusWidget(), champ);
        EssayerFrappesRefuseesAuChamp(champ, c.frappes, true);
        EXPECT_EQ(d.clics, 0) << "Enter typed on past the refusal ran the default button";
        if (auto* l = qobject_cast<QLineEdit*>(champ)) EXPECT_EQ(l->text(), c.texte);
        if (auto* s = qobject_cast<QAbstractSpinBox*>(champ)) EXPECT_EQ(s->text(), c.texte);
        // A new try is taken as typed.
        DialogTest::Reset();
        if (auto* l = qobject_cast<QLineEdit*>(champ)) l->selectAll();
        if (auto* s = qobject_cast<QAbstractSpinBox*>(champ)) s->selectAll();
        QTest::keyClicks(champ, "8");
        EXPECT_EQ(DialogTest::Texts(), QStringList{});
        if (auto* l = qobject_cast<QLineEdit*>(champ)) EXPECT_EQ(l->text(), "8");
        if (auto* s = qobject_cast<QAbstractSpinBox*>(champ)) EXPECT_EQ(s->text().section(QLocale().decimalPoint(), 0, 0), "8");
    }
}
