// Return and the mouse wheel in the fields of a form, driven as a user drives them (keys and wheel
// notches delivered to the window at a user's pace): Return in any kind of field stays in it (no
// save, no print, no other page of a form of steps), a spin box emptied then left says so and shows
// its former value, the wheel changes a field only once the user chose it. Then the forms where a
// user met it: Paramètres propres à TALVEN Duruzi, Notes > Imprimer > Résultats des élèves,
// Paramètres > Paramétrer les niveaux.

#include "ChampsRefuses.h"
#include "DbTest.h"
#include "Dialogs.h"
#include "GardeFormulaires.h"
#include "GrilleAuClavier.h"
#include "LoginState.h"
#include "ParametresNiveauU.h"
#include "Poste.h"
#include "ResultatEleveU.h"
#include "SaisieNombre.h"
#include "UnitParamReport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include <functional>

namespace {

// A dialog whose default button counts its clicks, a second button after it, and the field tried.
struct TFormeEssai {
    QDialog forme;
    QPushButton* defaut = new QPushButton(QStringLiteral("Enregistrer"), &forme);
    QPushButton* autre = new QPushButton(QStringLiteral("Fermer"), &forme);
    QSignalSpy clics{defaut, &QPushButton::clicked};
    QSignalSpy autres{autre, &QPushButton::clicked};
    explicit TFormeEssai(QWidget* champ)
    {
        defaut->setDefault(true);
        auto* v = new QVBoxLayout(&forme);
        v->addWidget(new QLineEdit(&forme));  // the field the form opens on
        v->addWidget(champ);
        v->addWidget(defaut);
        v->addWidget(autre);
        MontrerActive(&forme);
    }
};

// Keys on the window system's clock, 40 ms apart, from a moment of their own.
quint64 gMoment = 50'000'000;
void Taper(QWidget* forme, Qt::Key touche, const QString& texte = QString())
{
    gMoment += 40;
    FrapperA(forme->windowHandle(), touche, texte, gMoment);
}

QPoint Centre(QWidget* w) { return w->rect().center(); }

double Valeur(QWidget* champ)
{
    if (auto* d = qobject_cast<QDoubleSpinBox*>(champ)) return d->value();
    if (auto* s = qobject_cast<QSpinBox*>(champ)) return s->value();
    if (auto* c = qobject_cast<QComboBox*>(champ)) return c->currentIndex();
    if (auto* e = qobject_cast<QDateEdit*>(champ)) return e->date().toJulianDay();
    return 0;
}

} // namespace

class FormKeys : public QtTest {};

// Every kind of field of the forms, given the keyboard as a user gives it (Tab), a value typed where
// it takes one, then Return: the field keeps the keyboard, the form stays open, no button runs. A
// button that has the keyboard runs on Return as ever, and so does a dialog that validates by
// Return (the login box).
TEST_F(FormKeys, ReturnInAnyKindOfFieldNeverRunsTheFormsDefaultButton)
{
    const struct {
        const char* nom;
        std::function<QWidget*()> faire;
        QString frappe;  // typed before Return
    } cas[] = {
        {"a line", [] { return new QLineEdit; }, "Douala"},
        {"a line of a number",
         [] {
             auto* c = new TChampNombre(nullptr, 0, 100, 2, QStringLiteral("Proportion"));
             c->setText(QStringLiteral("40"));
             return c;
         },
         "62,5"},
        {"a spin box of whole numbers",
         [] {
             auto* c = new TChampEntier(nullptr, QStringLiteral("Groupe"));
             c->setRange(0, 99);
             return c;
         },
         "7"},
        {"a spin box of reals",
         [] {
             auto* c = new TChampReel(nullptr, QStringLiteral("Seuil"));
             c->setDecimals(2);
             c->setRange(0, 20);
             return c;
         },
         "9,5"},
        {"a date", [] { return new QDateEdit(QDate(2024, 3, 5)); }, ""},
        {"a list",
         [] {
             auto* c = new QComboBox;
             c->addItems({QStringLiteral("A4"), QStringLiteral("Golden")});
             return c;
         },
         ""},
        {"a list one may type in",
         [] {
             auto* c = new QComboBox;
             c->setEditable(true);
             c->addItems({QStringLiteral("Sixième"), QStringLiteral("Cinquième")});
             return c;
         },
         "Cinq"},
        {"a box to tick", [] { return new QCheckBox(QStringLiteral("Afficher le logo")); }, ""},
        {"a choice", [] { return new QRadioButton(QStringLiteral("Trimestriel")); }, ""},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        DialogTest::Reset();
        QWidget* champ = c.faire();
        TFormeEssai f(champ);
        champ->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(champ->hasFocus());
        if (auto* s = qobject_cast<QAbstractSpinBox*>(champ)) s->selectAll();
        if (auto* l = qobject_cast<QLineEdit*>(champ)) l->selectAll();
        for (const QChar ch : c.frappe) Taper(&f.forme, Qt::Key(ch.toUpper().unicode()), QString(ch));
        Taper(&f.forme, Qt::Key_Return, QStringLiteral("\r"));
        Taper(&f.forme, Qt::Key_Enter, QStringLiteral("\r"));
        EXPECT_EQ(f.clics.count(), 0) << "Return ran the default button";
        EXPECT_EQ(f.autres.count(), 0);
        EXPECT_TRUE(f.forme.isVisible());
        EXPECT_TRUE(champ->hasFocus()) << "the field lost the keyboard";
        EXPECT_EQ(DialogTest::Texts(), QStringList{});
    }

    // A button that has the keyboard: Return runs it.
    {
        TFormeEssai f(new QLineEdit);
        f.autre->setFocus(Qt::TabFocusReason);
        Taper(&f.forme, Qt::Key_Return, QStringLiteral("\r"));
        EXPECT_EQ(f.autres.count(), 1);
        EXPECT_EQ(f.clics.count(), 0);
    }
    // A dialog that validates by Return, as the login box does.
    {
        auto* mot = new QLineEdit;
        TFormeEssai f(mot);
        ValiderParEntree(&f.forme);
        mot->setFocus(Qt::TabFocusReason);
        Taper(&f.forme, Qt::Key_Return, QStringLiteral("\r"));
        EXPECT_EQ(f.clics.count(), 1);
    }
}

// A spin box emptied, or left on a number below its minimum, then left by Tab or by a click on
// another field: the user is told, naming the field and its bounds, and it shows its former value,
// the keyboard back in it for a new try. A value within the bounds is left without a word.
TEST_F(FormKeys, ASpinBoxLeftEmptyIsToldAndShowsItsFormerValue)
{
    const QString sep = QLocale().decimalPoint();
    const struct {
        const char* nom;
        std::function<QWidget*()> faire;
        QString texte;  // what it shows
        QString frappe; // typed over its value, selected (empty: Backspace)
        bool clic;      // left by a click on the other field, else by Tab
        QString message;
    } cas[] = {
        {"whole numbers, emptied, Tab",
         [] {
             auto* c = new TChampEntier(nullptr, QStringLiteral("Groupe"));
             c->setRange(0, 99);
             c->setValue(12);
             return c;
         },
         "12", "", false, "Groupe : tapez un nombre entre 0 et 99."},
        {"whole numbers, emptied, a click elsewhere",
         [] {
             auto* c = new TChampEntier(nullptr, QStringLiteral("Groupe"));
             c->setRange(0, 99);
             c->setValue(12);
             return c;
         },
         "12", "", true, "Groupe : tapez un nombre entre 0 et 99."},
        {"reals, emptied, Tab",
         [] {
             auto* c = new TChampReel(nullptr, QStringLiteral("Seuil"));
             c->setDecimals(2);
             c->setRange(0, 20);
             c->setValue(9.5);
             return c;
         },
         "9" + sep + "50", "", false, "Seuil : tapez un nombre entre 0 et 20."},
        {"reals from 10, a number on its way below it, a click elsewhere",
         [] {
             auto* c = new TChampReel(nullptr, QStringLiteral("Moyenne"));
             c->setDecimals(2);
             c->setRange(10, 20);
             c->setValue(12.5);
             return c;
         },
         "12" + sep + "50", "1", true, "Moyenne : « 1 » est refusé : la valeur doit être comprise entre 10 et 20."},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        DialogTest::Reset();
        QWidget* champ = c.faire();
        TFormeEssai f(champ);
        auto* spin = static_cast<QAbstractSpinBox*>(champ);
        const double avant = Valeur(champ);
        auto* premier = f.forme.findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
        Cliquer(champ, QPoint(6, champ->height() / 2));
        ASSERT_TRUE(champ->hasFocus());
        spin->selectAll();
        if (c.frappe.isEmpty()) Taper(&f.forme, Qt::Key_Backspace);
        for (const QChar ch : c.frappe) Taper(&f.forme, Qt::Key(ch.unicode()), QString(ch));
        if (c.clic) Cliquer(premier, Centre(premier));
        else Taper(&f.forme, Qt::Key_Tab);
        EXPECT_TRUE(AttendreQue([] { return !DialogTest::Texts().isEmpty(); }));
        EXPECT_EQ(DialogTest::Texts(), QStringList{c.message});
        EXPECT_EQ(spin->text(), c.texte);
        EXPECT_EQ(Valeur(champ), avant);
        EXPECT_TRUE(champ->hasFocus()) << "the field did not take the keyboard back for a new try";
        EXPECT_EQ(f.clics.count(), 0);
        // A number within the bounds is left without a word.
        DialogTest::Reset();
        spin->selectAll();
        Taper(&f.forme, Qt::Key_1, QStringLiteral("1"));
        Taper(&f.forme, Qt::Key_5, QStringLiteral("5"));
        Taper(&f.forme, Qt::Key_Tab);
        QTest::qWait(0);
        QCoreApplication::processEvents();
        EXPECT_EQ(DialogTest::Texts(), QStringList{});
        EXPECT_EQ(Valeur(champ), 15);
    }
}

// One notch of the wheel over a field the user has not chosen leaves it as it is (and scrolls the
// page that holds it); once he chose it (Tab, or a click), each notch moves it by a step.
TEST_F(FormKeys, TheWheelChangesAFieldOnlyOnceTheUserChoseIt)
{
    const struct {
        const char* nom;
        std::function<QWidget*()> faire;
        double pas;  // a notch up
    } cas[] = {
        {"a spin box of reals",
         [] {
             auto* c = new TChampReel(nullptr, QStringLiteral("Seuil"));
             c->setDecimals(2);
             c->setRange(0, 20);
             c->setValue(9.5);
             return c;
         },
         1},
        {"a spin box of whole numbers",
         [] {
             auto* c = new TChampEntier(nullptr, QStringLiteral("Groupe"));
             c->setRange(0, 99);
             c->setValue(12);
             return c;
         },
         1},
        {"a date", [] { return new QDateEdit(QDate(2024, 3, 5)); }, 1},
        {"a list",
         [] {
             auto* c = new QComboBox;
             c->addItems({QStringLiteral("Standard"), QStringLiteral("A4"), QStringLiteral("Golden")});
             c->setCurrentIndex(1);
             return c;
         },
         -1},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        // The field on a page taller than its window, which the wheel scrolls.
        QDialog forme;
        auto* zone = new QScrollArea(&forme);
        auto* page = new QWidget;
        auto* v = new QVBoxLayout(page);
        auto* premier = new QLineEdit(page);
        v->addWidget(premier);
        QWidget* champ = c.faire();
        v->addWidget(champ);
        v->addSpacing(2000);
        zone->setWidget(page);
        zone->setWidgetResizable(true);
        (new QVBoxLayout(&forme))->addWidget(zone);
        forme.resize(300, 200);
        MontrerActive(&forme);
        premier->setFocus(Qt::TabFocusReason);
        const double avant = Valeur(champ);
        QScrollBar* barre = zone->verticalScrollBar();
        ASSERT_EQ(barre->value(), 0);
        TournerMolette(champ, Centre(champ), -1);
        EXPECT_EQ(Valeur(champ), avant) << "a notch over a field not chosen changed it";
        EXPECT_FALSE(champ->hasFocus()) << "the wheel alone gave it the keyboard";
        EXPECT_GT(barre->value(), 0) << "the page did not scroll";
        barre->setValue(0);
        champ->setFocus(Qt::TabFocusReason);
        TournerMolette(champ, Centre(champ), -1);
        EXPECT_EQ(Valeur(champ), avant - c.pas);
        TournerMolette(champ, Centre(champ), 1);
        EXPECT_EQ(Valeur(champ), avant);
    }
}

class FormKeysOverForms : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        Session().Login = QStringLiteral("admin");
        Session().AnneeActive = true;
        Session().CanEditArchive = true;
        Exec(QStringLiteral("INSERT INTO section(id, code, libelle, id_langue) VALUES (1, 'A-FR', 'Francophone', 1);"
                            "INSERT INTO niveau(code, nom, ordre, id_section, moyenne_min_admi, age_max) VALUES "
                            "('6E', 'Sixième', 1, 1, 9.5, 14);"
                            "INSERT INTO classe(code, lib, niv, id_langue) VALUES ('6A', 'Sixième A', '6E', 1)"));
    }
};

// Paramètres propres à TALVEN Duruzi: a setting changed, then "1e9" typed in Min séquence at a
// user's pace: the real box refuses it; then Return in the field, and in the box ticked: nothing is
// saved (no journal row, the settings as they were), the form stays open.
TEST_F(FormKeysOverForms, ReturnInTheModuleSettingsSavesNothing)
{
    const QString avant = Scalar(QStringLiteral("SELECT GROUP_CONCAT(nom, '=', IFNULL(valeur_text, '') ORDER BY nom) FROM parametres"))
                              .toString();
    TFormParamReport form;
    form.Charger();
    MontrerActive(&form);
    QSignalSpy enregistrer(form.ButtonEnregistrer, &QPushButton::clicked);
    Cliquer(form.CheckBoxAfficherLogoSurBulletin, QPoint(6, form.CheckBoxAfficherLogoSurBulletin->height() / 2));
    EssayerFrappesRefuseesAuChamp(form.JvValidateEditMinSequence,
                                  {{"1e9", "Min séquence : « 1e » n'est pas un nombre : tapez un nombre entre 1 et 6."}}, false);
    DialogTest::Reset();
    Taper(&form, Qt::Key_Return, QStringLiteral("\r"));
    form.CheckBoxAfficherLogoSurBulletin->setFocus(Qt::TabFocusReason);
    Taper(&form, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(enregistrer.count(), 0);
    EXPECT_EQ(DialogTest::Texts(), QStringList{});
    EXPECT_EQ(Count(QStringLiteral("journal")), 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(nom, '=', IFNULL(valeur_text, '') ORDER BY nom) FROM parametres")).toString(),
              avant);
    EXPECT_TRUE(form.isVisible());
}

// Notes > Imprimer > Résultats des élèves: "1e9" in a bound of the range refused by the real box,
// then Return in the bound: no print.
TEST_F(FormKeysOverForms, ReturnInTheResultsFormPrintsNothing)
{
    TResultatEleve form;
    form.Preparer();
    MontrerActive(&form);
    QSignalSpy imprimer(form.BitBtn1, &QPushButton::clicked);
    Cliquer(form.CriterImpressionCheckBox, QPoint(6, form.CriterImpressionCheckBox->height() / 2));
    ASSERT_TRUE(form.MoyeneMinJvValidateEdit->isEnabled());
    EssayerFrappesRefuseesAuChamp(form.MoyeneMinJvValidateEdit,
                                  {{"1e9", "Moyenne minimale : « 1e » n'est pas un nombre : tapez un nombre entre 0 et 20."}}, false);
    DialogTest::Reset();
    Taper(&form, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(imprimer.count(), 0);
    EXPECT_EQ(DialogTest::FormsShown(), QStringList{});
    EXPECT_EQ(DialogTest::Texts(), QStringList{});
    EXPECT_TRUE(form.isVisible());
}

// Paramètres > Paramétrer les niveaux, its page of thresholds: Return in a number field keeps the
// page and what was typed; an emptied spin box left is told and shows its value; a notch of the
// wheel over a threshold not chosen leaves it (9,50 stays 9,50).
TEST_F(FormKeysOverForms, TheLevelsThresholdsKeepThePageAndTheirValues)
{
    Session().Droits << QStringLiteral("PARAM_NIVEAU");
    TParametresNiveau form;
    form.Preparer();
    MontrerActive(&form);
    form.CheckBox1->setChecked(true);
    form.CheckBox1Click();
    form.SuivantBitBtnClick();
    form.SuivantBitBtnClick();
    ASSERT_EQ(form.Etape, 2);
    QSignalSpy precedent(form.PrecedentBitBtn, &QPushButton::clicked);
    QSignalSpy suivant(form.SuivantBitBtn, &QPushButton::clicked);
    QDoubleSpinBox* seuil = form.MoyenneMinAdmiJvValidateEdit;
    QSpinBox* age = form.AgeMaxJvValidateEdit;
    const QString neufCinquante = QLocale().toString(9.5, 'f', 2);
    ASSERT_EQ(seuil->text(), neufCinquante);

    // A notch of the wheel over the threshold, not chosen.
    TournerMolette(seuil, Centre(seuil), -1);
    EXPECT_EQ(seuil->text(), neufCinquante);
    EXPECT_DOUBLE_EQ(seuil->value(), 9.5);

    // Return in the age typed: the page stays, with what was typed.
    Cliquer(age, QPoint(6, age->height() / 2));
    age->selectAll();
    Taper(&form, Qt::Key_1, QStringLiteral("1"));
    Taper(&form, Qt::Key_6, QStringLiteral("6"));
    Taper(&form, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(form.Etape, 2);
    EXPECT_EQ(age->value(), 16);
    EXPECT_EQ(precedent.count() + suivant.count(), 0);

    // The threshold emptied, then Tab: told, and its value shown again.
    DialogTest::Reset();
    Cliquer(seuil, QPoint(6, seuil->height() / 2));
    seuil->selectAll();
    Taper(&form, Qt::Key_Backspace);
    Taper(&form, Qt::Key_Tab);
    EXPECT_TRUE(AttendreQue([] { return !DialogTest::Texts().isEmpty(); }));
    EXPECT_EQ(DialogTest::Texts(), QStringList{"Moy. min. pour être admis : tapez un nombre entre 0 et 20."});
    EXPECT_EQ(seuil->text(), neufCinquante);
    Taper(&form, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(form.Etape, 2);
    EXPECT_EQ(precedent.count() + suivant.count(), 0);
}
