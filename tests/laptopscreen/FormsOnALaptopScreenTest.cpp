// Fichier > Niveau and Fichier > Classe on a laptop's screen (1366x768) with the 11-point font of a
// desktop: their entry panel shown for a new record or a change, and hidden again, they keep the
// place they opened at, stand whole on the screen, frame included, and come back to the height
// they opened at.

#include "../structure/StructureClassesFixture.h"

#include "AccueilU.h"
#include "Dialogs.h"
#include "EcranDeTest.h"
#include "FenetrePrincipaleSurEcran.h"
#include "UnitManageClasse.h"
#include "UnitManageNiveau.h"
#include "Upassword.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <functional>

namespace {

[[maybe_unused]] const bool kEcranPortable = EcranDeTest(1366, 768);

class LaptopScreen : public StructureClassesTest {
protected:
    void SetUp() override
    {
        StructureClassesTest::SetUp();
        police_ = QApplication::font();
        QFont f = police_;
        f.setPointSize(11);
        QApplication::setFont(f);
        zone_ = QGuiApplication::primaryScreen()->availableGeometry();
        ASSERT_EQ(zone_, QRect(0, 0, 1366, 768)) << "l'écran du portable attendu";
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
        QApplication::setFont(police_);
        StructureClassesTest::TearDown();
    }

    // Opens the menu item's form as it runs, notes where it stands, runs the steps, and checks after
    // each that the form has not moved and stands whole on the screen; after the last, that it is as
    // high as it opened.
    void Verifier(const char* item, const char* classe, const std::vector<std::pair<const char*, std::function<void(QDialog*)>>>& etapes)
    {
        bool ouverte = false;
        DialogTest::OnForm(QString::fromLatin1(classe), [&](QDialog* d) {
            ouverte = true;
            d->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(d));
            Ecouler();
            const QPoint place = d->frameGeometry().topLeft();
            const int hauteur = d->height();
            EXPECT_TRUE(zone_.contains(d->frameGeometry()));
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

    QFont police_;
    QRect zone_;
};

} // namespace

TEST_F(LaptopScreen, TheLevelFormKeepsItsPlaceWholeOnTheScreenThroughItsEntryPanel)
{
    const auto modifier = [](QDialog* d) {
        auto* f = static_cast<TFormManageNiveau*>(d);
        ASSERT_TRUE(f->SelectionnerCode(QStringLiteral("5E")));
        f->BitBtnModifier->click();
        ASSERT_TRUE(f->PanneauVisible());
    };
    Verifier("FichierNiveauMenuItem", "TFormManageNiveau",
             {{"Nouveau", [](QDialog* d) { static_cast<TFormManageNiveau*>(d)->BitBtnNouveau->click(); }},
              {"Fermer le panneau", [](QDialog* d) { static_cast<TFormManageNiveau*>(d)->BitBtnFermerBas->click(); }},
              {"Modifier", modifier},
              {"Valider", [](QDialog* d) {
                   auto* f = static_cast<TFormManageNiveau*>(d);
                   f->EditNom->setText(QStringLiteral("Cinquième année"));
                   f->BitBtnValider->click();
                   ASSERT_FALSE(f->PanneauVisible());
               }},
              {"Modifier encore", modifier},
              {"Fermer le panneau encore", [](QDialog* d) { static_cast<TFormManageNiveau*>(d)->BitBtnFermerBas->click(); }}});
}

TEST_F(LaptopScreen, TheClassFormKeepsItsPlaceWholeOnTheScreenThroughItsEntryPanel)
{
    AddClass(QStringLiteral("6A"));
    const auto modifier = [](QDialog* d) {
        auto* f = static_cast<TFormManageClasse*>(d);
        ASSERT_TRUE(f->SelectionnerCode(QStringLiteral("6A")));
        f->BitBtn4->click();
        ASSERT_TRUE(f->PanneauVisible());
    };
    Verifier("FichierClasseMenuItem", "TFormManageClasse",
             {{"Nouvelle", [](QDialog* d) { static_cast<TFormManageClasse*>(d)->BitBtn3->click(); }},
              {"Fermer le panneau", [](QDialog* d) { static_cast<TFormManageClasse*>(d)->BitBtn8->click(); }},
              {"Modifier", modifier},
              {"Valider", [](QDialog* d) {
                   auto* f = static_cast<TFormManageClasse*>(d);
                   f->EditLibelle->setText(QStringLiteral("Sixième A"));
                   f->BitBtn1->click();
                   ASSERT_FALSE(f->PanneauVisible());
               }},
              {"Modifier encore", modifier},
              {"Fermer le panneau encore", [](QDialog* d) { static_cast<TFormManageClasse*>(d)->BitBtn8->click(); }}});
}
