// Rights at every door: every opener of the menu registry runs only when the login may open the
// menu item it belongs to, whoever asks for it (the main window, another form, the student
// picker), and a form enabling an action from the menu follows the rights, not only the window.

#include "ConsultElvU.h"
#include "DbTest.h"
#include "DisciplineMenu.h"
#include "DroitsCatalogue.h"
#include "LoginState.h"
#include "MarksMenu.h"
#include "MenuPrincipal.h"
#include "MinutesMenu.h"
#include "RegisterAllForms.h"
#include "ReportCardsMenu.h"
#include "ResultsMenu.h"
#include "SettingsForms.h"
#include "StructureMenu.h"
#include "StudentsMenu.h"
#include "UnitParametrerLesClasses.h"
#include "listinscU.h"

#include <QPushButton>

namespace {

class MenuRights : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        MenuRegistry::Clear();
        RegisterAllForms();
        TLoginState& s = Session();
        s.Droits.clear();
        s.IsEnseignant = false;
        s.AnneeActive = true;
        s.CanEditArchive = true;
    }
    void TearDown() override
    {
        MenuRegistry::Clear();
        DbTest::TearDown();
    }
    static TMenuContext Contexte(const QString& cle)
    {
        TMenuContext c;
        // The picker opened by another form in the mode computing one student's average.
        if (cle == TListInsc::Cle) c.Params.insert(QStringLiteral("Appel"), 6);
        return c;
    }
    static QString Refus(const QString& cle)
    {
        return QStringLiteral("Vos droits ne vous permettent pas d'ouvrir « %1 ».")
            .arg(MenuItemPath(MenuRegistry::ElementDeMenu(cle, Contexte(cle))));
    }
};

} // namespace

TEST_F(MenuRights, AUserWithoutRightsOpensOnlyWhatTheMenuShowsEveryone)
{
    // What the menu shows a user holding no right: in Fichier, Personnel > Consulter, Salle, the
    // password, logout and quit; in Scolarité, the duplicates search and the lists of Imprimer but
    // the certificate and the transfer request; in Notes, the state of the entries; in Discipline,
    // the consultations; Outils and Aide.
    const QStringList pourTous{"FichierEnseignantConsulterMenuItem", "Salle1", "FichierModifierMotDePasse",
                               "FichierDeconnexionMenuItem", "FichierQuitterMenuItem",
                               "ScolariteEleveRechercherLesDoublonsMenuItem", "ScolariteImprimerListeDesElevesInscritsMenuItem",
                               "Listedesnouveauxlves1", "Dtaillparclasse1", "Rsumtouteslesclasses1",
                               "DisciplineAbsenceEleveConsulterMenuItem", "DisciplineSanctionConsulterMenuItem", "Calculatrice1",
                               "Configurationdelimpression1", "OutilsConvertisseurdimagesMenuItem", "MenuItemGenDataForPhoto",
                               "Aide2", "Apropos2"};
    for (const TMenuNode& n : MainMenuTree())
        if (n.HasHandler && n.DesignVisible)
            EXPECT_EQ(MenuRegistry::Permis(n.Name), pourTous.contains(n.Name)) << n.Name.toStdString();
    const QStringList cles = MenuRegistry::RegisteredItems();
    ASSERT_GE(cles.size(), 60);
    for (const QString& cle : cles) {
        SCOPED_TRACE(cle.toStdString());
        const TMenuContext contexte = Contexte(cle);
        if (pourTous.contains(cle)) {
            EXPECT_TRUE(MenuRegistry::Permis(cle, contexte));
            continue;
        }
        DialogTest::Reset();
        EXPECT_TRUE(MenuRegistry::Open(cle, contexte));
        EXPECT_TRUE(DialogTest::FormsShown().isEmpty()) << DialogTest::FormsShown().join(' ').toStdString();
        ASSERT_EQ(DialogTest::Messages().size(), 1u) << DialogTest::Texts().join('\n').toStdString();
        EXPECT_EQ(DialogTest::Messages()[0].text, Refus(cle));
        EXPECT_EQ(DialogTest::Messages()[0].type, TMsgDlgType::mtWarning);
    }
    // The forms other forms open are refused under the item they belong to.
    EXPECT_EQ(Refus(TListInsc::CleAction(6)),
              QStringLiteral("Vos droits ne vous permettent pas d'ouvrir « Notes > Calculer > Moyenne d'un élève »."));
    EXPECT_EQ(Refus(FormParametrerLesClassesItem),
              QStringLiteral("Vos droits ne vous permettent pas d'ouvrir « Paramètres > Paramétrer les classes »."));
}

TEST_F(MenuRights, TheRightOfTheMenuItemOpensItsFormsWhateverOpensThem)
{
    // Computing one student's average from the picker needs "Calcul des notes et des moyennes",
    // and a school year that may be written.
    const QString calcul = TListInsc::CleAction(6);
    EXPECT_FALSE(MenuRegistry::Permis(calcul));
    Session().Droits = {Droit::NOTE_CALCUL};
    EXPECT_TRUE(MenuRegistry::Permis(calcul));
    EXPECT_TRUE(MenuRegistry::Permis(TListInsc::Cle, Contexte(TListInsc::Cle)));
    Session().CanEditArchive = false;
    EXPECT_FALSE(MenuRegistry::Permis(calcul));

    // A class's settings, opened from the class list, need that list's right and a year that may be written.
    Session().Droits = {Droit::PARAM_CLASSE};
    EXPECT_FALSE(MenuRegistry::Permis(FormParametrerLesClassesItem));
    Session().CanEditArchive = true;
    EXPECT_TRUE(MenuRegistry::Permis(FormParametrerLesClassesItem));

    // A teacher keeps the computations whatever his rights; the staff records are not his.
    Session().Droits.clear();
    Session().IsEnseignant = true;
    EXPECT_TRUE(MenuRegistry::Permis(calcul));
    EXPECT_FALSE(MenuRegistry::Permis(QStringLiteral("FichierEnseignantConsulterMenuItem")));

    // A key neither in the menu nor attached to an item opens for nobody.
    Session().IsEnseignant = false;
    Session().Droits = DroitsCodes();
    bool ouvert = false;
    MenuRegistry::Register(QStringLiteral("FicheSansEntree"), [&](const TMenuContext&) { ouvert = true; });
    DialogTest::Reset();
    EXPECT_TRUE(MenuRegistry::Open(QStringLiteral("FicheSansEntree"), TMenuContext{}));
    EXPECT_FALSE(ouvert);
    EXPECT_EQ(DialogTest::Texts(),
              QStringList{"Cette fenêtre (FicheSansEntree) ne dépend d'aucune entrée du menu : elle ne peut pas être ouverte."});
    MenuRegistry::Rattacher(QStringLiteral("FicheSansEntree"), QStringLiteral("Salle1"));
    EXPECT_TRUE(MenuRegistry::Open(QStringLiteral("FicheSansEntree"), TMenuContext{}));
    EXPECT_TRUE(ouvert);
}

// Opened with a context that knows nothing of the main window, the student browser enables
// "Nouveau" only for a user who may register students.
TEST_F(MenuRights, TheStudentBrowserOpenedFromANewContextEnablesNouveauByTheRight)
{
    Session().Droits = {Droit::ELEVE_CONSULTATION};
    {
        TConsultElv b;
        b.Preparer(TMenuContext{});
        EXPECT_FALSE(b.BitBtnNouveau->isEnabled());
    }
    Session().Droits = {Droit::ELEVE_CONSULTATION, Droit::ELEVE_AJOUT};
    {
        TConsultElv b;
        b.Preparer(TMenuContext{});
        EXPECT_TRUE(b.BitBtnNouveau->isEnabled());
    }
    // ... in a school year that may be written.
    Session().CanEditArchive = false;
    {
        TConsultElv b;
        b.Preparer(TMenuContext{});
        EXPECT_FALSE(b.BitBtnNouveau->isEnabled());
    }
}
