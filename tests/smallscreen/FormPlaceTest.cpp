// A form keeps the place it opened at on the netbook's screen while the user works in it: Fichier >
// Niveau and Fichier > Classe showing their entry panel ("Nouveau") and saving ("Valider") stay
// where they opened, their frame whole on the screen, so that "Fermer" stays under the mouse.

#include "../structure/StructureClassesFixture.h"

#include "AccueilU.h"
#include "Dialogs.h"
#include "FenetrePrincipaleSurEcran.h"
#include "UnitManageClasse.h"
#include "UnitManageNiveau.h"
#include "Upassword.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <functional>

namespace {

class FormPlace : public StructureClassesTest {
protected:
    void SetUp() override
    {
        StructureClassesTest::SetUp();
        zone_ = QGuiApplication::primaryScreen()->availableGeometry();
        ASSERT_EQ(zone_, QRect(0, 0, 1024, 600)) << "l'écran du netbook attendu";
        Accueil = new TAccueil();
        Password = new TPassword(Accueil);
        Accueil->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Accueil));
        Ecouler();
    }
    void TearDown() override
    {
        delete Accueil;
        Password = nullptr;
        StructureClassesTest::TearDown();
    }

    static void Choisir(QComboBox* c, const QString& texte) { c->setCurrentIndex(c->findText(texte)); }

    // Opens the menu item's form, shows it as it runs, notes where it stands, runs the steps, and
    // checks after each that the form has not moved and stands whole on the screen; after the last
    // (its entry panel closed), that it is as high as it opened.
    void Verifier(const char* item, const char* classe, const std::vector<std::pair<const char*, std::function<void(QDialog*)>>>& etapes)
    {
        bool ouverte = false;
        DialogTest::OnForm(QString::fromLatin1(classe), [&](QDialog* d) {
            ouverte = true;
            d->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(d));
            Ecouler();
            EXPECT_FALSE(d->windowHandle()->frameMargins().isNull()) << "la plateforme n'a pas donné de cadre";
            const QPoint place = d->frameGeometry().topLeft();
            const int hauteur = d->height();
            for (const auto& [nom, etape] : etapes) {
                SCOPED_TRACE(nom);
                etape(d);
                Ecouler();
                const QRect cadre = d->frameGeometry();
                EXPECT_EQ(cadre.topLeft(), place) << "la fiche a bougé";
                EXPECT_TRUE(zone_.contains(cadre)) << "cadre " << ::testing::PrintToString(cadre) << " hors de l'écran";
            }
            EXPECT_EQ(d->height(), hauteur) << "la fiche n'a plus sa hauteur d'ouverture";
            d->hide();
            return int(mrCancel);
        });
        ASSERT_TRUE(MenuRegistry::Open(QString::fromLatin1(item), TMenuContext{}));
        ASSERT_TRUE(ouverte);
        EXPECT_TRUE(DialogTest::Unexpected().empty());
    }

    QRect zone_;
};

TEST_F(FormPlace, LevelFormStaysWhereItOpenedThroughNewAndSave)
{
    Verifier("FichierNiveauMenuItem", "TFormManageNiveau",
             {{"Nouveau", [](QDialog* d) { static_cast<TFormManageNiveau*>(d)->BitBtnNouveau->click(); }},
              {"Valider",
               [](QDialog* d) {
                   auto* f = static_cast<TFormManageNiveau*>(d);
                   Choisir(f->ComboBoxSection, QStringLiteral("Anglophone"));
                   f->ComboBoxSectionChange();
                   f->EditCode->setText(QStringLiteral("F1"));
                   f->EditNom->setText(QStringLiteral("Form One"));
                   f->BitBtnValider->click();
               }},
              {"Fermer le panneau", [](QDialog* d) { static_cast<TFormManageNiveau*>(d)->BitBtnFermerBas->click(); }}});
    EXPECT_EQ(Count(QStringLiteral("niveau"), QStringLiteral("code = 'F1'")), 1) << "le niveau enregistré";
}

TEST_F(FormPlace, ClassFormStaysWhereItOpenedThroughNewAndSave)
{
    Verifier("FichierClasseMenuItem", "TFormManageClasse",
             {{"Nouveau", [](QDialog* d) { static_cast<TFormManageClasse*>(d)->BitBtn3->click(); }},
              {"Valider",
               [](QDialog* d) {
                   auto* f = static_cast<TFormManageClasse*>(d);
                   Choisir(f->ComboBoxLangue, QStringLiteral("Français"));
                   Choisir(f->ComboBoxNiveau, QStringLiteral("Sixième"));
                   f->ComboBoxNiveauChange();
                   f->EditCode->setText(QStringLiteral("6A"));
                   f->EditLibelle->setText(QStringLiteral("Sixième A"));
                   f->BitBtn1->click();
               }},
              {"Fermer le panneau", [](QDialog* d) { static_cast<TFormManageClasse*>(d)->BitBtn8->click(); }}});
    EXPECT_EQ(Count(QStringLiteral("classe"), QStringLiteral("code = '6A'")), 1) << "la classe enregistrée";
}

// Fichier > Classe shown "Modifier" and saved ("Valider", which closes its entry panel) comes back
// to the height it opened at, though its panel did not fit whole below it on this screen.
TEST_F(FormPlace, ClassFormComesBackToItsHeightThroughModifyAndSave)
{
    AddClass(QStringLiteral("6A"));
    Verifier("FichierClasseMenuItem", "TFormManageClasse",
             {{"Modifier",
               [](QDialog* d) {
                   auto* f = static_cast<TFormManageClasse*>(d);
                   ASSERT_EQ(f->DBGrid1->rowCount(), 1);
                   f->DBGrid1->setCurrentCell(0, 0);
                   f->BitBtn4->click();
                   ASSERT_TRUE(f->Panel1->isVisible());
               }},
              {"Valider",
               [](QDialog* d) {
                   auto* f = static_cast<TFormManageClasse*>(d);
                   f->EditLibelle->setText(QStringLiteral("Sixième A"));
                   f->BitBtn1->click();
                   ASSERT_FALSE(f->Panel1->isVisible());
               }}});
    EXPECT_EQ(Count(QStringLiteral("classe"), QStringLiteral("lib = 'Sixième A'")), 1) << "la classe modifiée";
}

} // namespace
