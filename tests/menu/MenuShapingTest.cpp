// The main menu's tree and its shaping by the rights of the user who logged in: which items and
// shortcut buttons a user can reach after a login.

#include "AccueilU.h"
#include "DbTest.h"
#include "DroitsCatalogue.h"
#include "MenuPrincipal.h"
#include "Upassword.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include <set>

namespace {

using Names = std::set<QString>;

// Each name is decoded as UTF-8. The result is a set, so neither the order in which a list below
// is written nor a name given twice changes a comparison.
Names Set(std::initializer_list<const char*> names)
{
    Names out;
    for (const char* n : names) out.insert(QString::fromUtf8(n));
    return out;
}

// Takes the left set by value and erases from that copy, so the shared constants stay as they are.
// Names of `b` missing from `a` are passed over, which lets overlapping sets be subtracted one
// after the other.
Names operator-(Names a, const Names& b)
{
    for (const QString& n : b) a.erase(n);
    return a;
}

// A union: a name in both operands is kept once, so an expected set may repeat a name of kCommuns.
Names operator+(Names a, const Names& b)
{
    a.insert(b.begin(), b.end());
    return a;
}

// Object names, looked up with findChild in Boutons(). Each must belong to a QPushButton of the
// main window, since the result is used straight away.
const char* const kBoutons[] = {"BitBtnEleves", "BitBtn2", "BitBtn3", "BitBtnAbsence"};

// Gives each test a newly built main window. Login() fills the session and reshapes that window;
// Accessibles() and Boutons() then read what the user would reach. ToutLeMenu() and Branche() work
// from the design tree alone and serve to compute expected sets.
class MenuShapingTest : public QtTest {
protected:
    // The base set-up comes first and TearDown() goes in the reverse order, so the window lives
    // wholly within what the base class prepares.
    void SetUp() override
    {
        QtTest::SetUp();
        Accueil = new TAccueil();
    }
    void TearDown() override
    {
        delete Accueil;
        QtTest::TearDown();
    }
    // Stands in for a real login by writing the session fields directly. ShapeMenu() takes no
    // argument, so the whole state has to be in the session before it is called.
    void Login(bool enseignant, const QStringList& droits, bool anneeActive)
    {
        TLoginState& s = Session();
        s.IsEnseignant = enseignant;
        s.Droits = droits;
        s.AnneeActive = anneeActive;
        // As the login computes it.
        s.CanEditArchive = anneeActive || s.HasRight(Droit::MODIFIER_LES_ARCHIVES);
        // Comes last: CanEditArchive is derived from the two values just stored. An active year
        // gives it whatever the rights; an archived one gives it only with MODIFIER_LES_ARCHIVES.
        Accueil->ShapeMenu();
    }
    // The items (separators left out) the user can reach, and the shortcut buttons shown.
    Names Accessibles() const
    {
        // Goes through the whole tree and not through an expected list, so an item shown by
        // mistake turns up in the result as well. Menus count as items: an expected set must name
        // the parents too.
        Names out;
        for (const TMenuNode& n : MainMenuTree())
            if (!n.Separator && Accueil->MenuItemAccessible(n.Name)) out.insert(n.Name);
        return out;
    }
    Names Boutons() const
    {
        // isVisibleTo() tells whether the button would show if the main window were shown.
        // isVisible() would be false for all of them as long as the window itself is not on
        // screen.
        Names out;
        for (const char* b : kBoutons)
            if (Accueil->findChild<QPushButton*>(QLatin1String(b))->isVisibleTo(Accueil)) out.insert(QLatin1String(b));
        return out;
    }
    // Every item the design shows, with the menus holding it.
    static Names ToutLeMenu()
    {
        Names out;
        for (const TMenuNode& n : MainMenuTree()) {
            bool shown = !n.Separator;
            // Climbs from the item to the bar and stops at the first hidden node, so an item that
            // is visible itself but sits under a hidden menu is left out. A separator starts at
            // false and never enters the loop.
            for (const TMenuNode* p = &n; p && shown; p = MainMenuNode(p->Parent)) shown = p->DesignVisible;
            if (shown) out.insert(n.Name);
        }
        return out;
    }
    // An item and every item under it.
    static Names Branche(const char* name)
    {
        // Starts with the name itself, then adds each node that has it among its ancestors. For
        // NotesCalculerMenuItem that gives the menu and its four entries, the two hidden by design
        // included, as visibility is not looked at. A name matching no node still yields a set of
        // that one name, so a misspelling makes a subtraction remove nothing.
        Names out{QString::fromLatin1(name)};
        for (const TMenuNode& n : MainMenuTree())
            for (const TMenuNode* p = MainMenuNode(n.Parent); p; p = MainMenuNode(p->Parent))
                if (p->Name == QLatin1String(name)) out.insert(n.Name);
        return out;
    }
};

// The menus and items the frame and the common entries give every user.
const Names kCommuns = Set({"FichierMenuItem", "FichierEnseignantMenuItem", "FichierEnseignantConsulterMenuItem", "Salle1",
                             "FichierModifierMotDePasse", "FichierDeconnexionMenuItem", "FichierQuitterMenuItem",
                             "Outils1", "Calculatrice1", "Configurationdelimpression1", "OutilsConvertisseurdimagesMenuItem",
                             "MenuItemGenDataForPhoto", "N2", "Aide2", "Apropos2"});

// Built from kCommuns when the program starts, so kCommuns must stay defined above it. The parent
// menus are listed because a menu with at least one reachable entry is itself reachable.
const Names kSansDroit =
    kCommuns
    + Set({"ScolariteMenuItem", "ScolariteEleveMenuItem", "ScolariteEleveRechercherLesDoublonsMenuItem",
           "ScolariteImprimerMenuItem", "ScolariteImprimerListeDesElevesInscritsMenuItem", "Listedesnouveauxlves1",
           "NotesMenuItem", "Etatdessaisies1", "Dtaillparclasse1", "Rsumtouteslesclasses1",
           "DisciplineMenuItem", "DisciplineAbsenceEleveMenuItem", "DisciplineAbsenceEleveConsulterMenuItem",
           "DisciplineSanctionMenuItem", "DisciplineSanctionConsulterMenuItem"});

// A teacher's reduced menu, whatever his rights and the year.
const Names kEnseignant = Set({
    "FichierMenuItem", "Salle1", "FichierModifierMotDePasse", "FichierDeconnexionMenuItem", "FichierQuitterMenuItem",
    "NotesMenuItem", "NotesConsulterMenuItem", "NotesEnregistrerMenuItem", "NotesImporterMenuItem",
    "NotesAnnulerUneSaisieMenuItem", "NotesReconduireLesNotesMenuItem", "Etatdessaisies1", "Dtaillparclasse1",
    "Rsumtouteslesclasses1", "NotesCalculerMenuItem", "NotesCalculerNotesSequentiellesMenuItem",
    "NotesCalculerMoyennesParClasseMenuItem", "NotesImprimerMenuItem", "NotesImprimerBordereauDeNotesMenuItem",
    "NotesImprimerNotesParClasseMenuItem",
    "ParametresMenuItem", "Paramtrerlescomptences1", "ransfrerleparamtragedescomptenceduneclasseversuneautre1",
    "Paramtrerlescotes1",
    "EtatsImpressionsMenu", "Listedesmatires1", "Listedesclasses1", "Repartitiondesmatiresparclasse1",
    "Candidatsauxexamens", "EtatImpressionImprimerTouslescandidatsExamen", "EtatImpressionImprimerCandidatSelectionneExamen",
    "EtatEtImpressionBulletinsvaluations", "EtatEtImpressionBulletinsvaluationsIndividuel",
    "EtatEtImpressionBulletinsvaluationsParclasse", "EtaEtImpressionPVTrimestrielMenuItem", "PVEvaluations1",
    "MenuItemTableauHonneu",
    "Outils1", "Calculatrice1", "Configurationdelimpression1", "OutilsConvertisseurdimagesMenuItem",
    "MenuItemGenDataForPhoto", "N2", "Aide2", "Apropos2"});

// A chosen set of rights in the active year.
const QStringList kDroitsChoisis = {Droit::ELEVE_MODIFICATION, Droit::NOTE_IMPRESSION, Droit::USR_CREATION,
                                    Droit::PARAM_CLASSE, Droit::DISC_IMPRESSION_ELEVE, Droit::NOTE_IMPRESSION_BULLETIN};
// Contains all of kSansDroit plus what the six rights add. ELEVE_MODIFICATION, for one, brings
// ScolariteEleveConsulterMenuItem and ScolariteEleveChargerLesPhotosMenuItem, which
// SingleRightRules also checks by itself.
const Names kChoisis =
    kCommuns
    + Set({"ScolariteMenuItem", "ScolariteEleveMenuItem", "ScolariteEleveConsulterMenuItem",
           "ScolariteEleveChargerLesPhotosMenuItem", "ScolariteEleveRechercherLesDoublonsMenuItem",
           "ScolariteImprimerMenuItem", "ScolariteImprimerListeDesElevesInscritsMenuItem", "Listedesnouveauxlves1",
           "NotesMenuItem", "Etatdessaisies1", "Dtaillparclasse1", "Rsumtouteslesclasses1", "NotesImprimerMenuItem",
           "NotesImprimerBordereauDeNotesMenuItem", "NotesImprimerNotesParClasseMenuItem",
           "NotesImprimerRelevdenotesdunlveMenuItem", "NotesImprimerResultatsDesElevesMenuItem",
           "NotesImprimerBilanPedagogiqueMenuItem", "NotesImprimerStatistiquesParMatiereMenuItem",
           "DisciplineMenuItem", "DisciplineAbsenceEleveMenuItem", "DisciplineAbsenceEleveConsulterMenuItem",
           "DisciplineSanctionMenuItem", "DisciplineSanctionConsulterMenuItem", "DisciplineImprimerMenuItem",
           "DisciplineImprimerReleveDesAbsencesDesElevesMenuItem", "DisciplineImprimerBorderauConduiteDisciplinaireMenuItem",
           "DisciplineImprimerReleveConduiteDisciplinaireMenuItem",
           "ParametresMenuItem", "Modifierlesparamtres1", "ParamtresCentraliss1", "ParamtrerLesClassesMenuItem",
           "ParametresMatiereBulletinParClasseMenuItem",
           "Reconduireleparamtragedesmatiresdubulletindneclasseversuneautre1", "MenuItemParamtreGenerationMatricules",
           "Apprciationdesnotesetmoyennes1", "Langues1", "Sections1", "Paramtrerlesmatiresdurattrapage1",
           "Paramtrerlescotes1",
           "EtatsImpressionsMenu", "Listedesenseignants1", "Pardpartement1", "Parfonction1", "ParGrade1", "ouslepersonnel1",
           "Listedesmatires1", "Listedesclasses1", "Repartitiondesmatiresparclasse1", "EtatEtImpressionBulletinMenuItem",
           "Individuel1", "Parclase1", "EtatEtImpressionBulletinsvaluations",
           "EtatEtImpressionBulletinsvaluationsIndividuel", "EtatEtImpressionBulletinsvaluationsParclasse",
           "PVEvaluations1", "MenuItemTableauHonneu",
           "AdministrationMenuItem", "AdministrationUtilisateurMenuItem", "AdministrationUtilisateurConsulterMenuItem",
           "AdministrationUtilisateurDroits", "AdministrationUtilisateurCompteEnseignant"});

// Every item whose rule needs the right to write in the year.
const Names kEcriture = Set({
    "FichierEnseignantNouveauMenuItem", "ScolariteEleveChargerLesPhotosMenuItem", "ScolariteEleveNouveauMenuItem",
    "ScolariteEleveTransfererListeEleves", "ScolariteEleveAjouterUnAncienEleveMenuItem",
    "FichierImporterListeElevesMenuItem", "Saisirlesfichesdecandidaturauxexamens1", "Suppressiongroupedeslves1",
    "NotesEnregistrerMenuItem", "NotesImporterMenuItem", "NotesAnnulerUneSaisieMenuItem", "NotesReconduireLesNotesMenuItem",
    "NotesModifierLesNotesDUneEleveMenuItem", "NotesAnnulerDevoirMenuItem", "DisciplineAbsenceEleveEnregistrerMenuItem",
    "DisciplineAbsenceEleveEleveParticulierMenuItem", "ParametresGlobauxMenuItem", "ParamtrespropresTALVENReport1",
    "ParametresParNiveauMenuItem", "ParametresMatiereBulletinParClasseMenuItem", "ParametresDerogationMenuItem",
    "Paramtrerlescomptences1", "ransfrerleparamtragedescomptenceduneclasseversuneautre1",
    "Reconduireleparamtragedesmatiresdubulletindneclasseversuneautre1", "ParamtrerLesClassesMenuItem"});

QStringList TousLesDroits()
{
    // Read from the catalogue, so a right added there joins the "all rights" cases without a
    // change here.
    return DroitsCodes();
}

QStringList TousSaufModifierArchives()
{
    QStringList d = DroitsCodes();
    // Works on a copy of the catalogue's list. With this one right gone, Login() leaves
    // CanEditArchive false in an archived year, while every other right is still held.
    d.removeAll(Droit::MODIFIER_LES_ARCHIVES);
    return d;
}

} // namespace

// Compares the complete menu, not a sample, after each kind of login. In the archived set,
// kEcriture names the single items that go, and the three branches remove menus that would be left
// empty along with their parent entry. The names found in both are erased once, without effect the
// second time.
TEST_F(MenuShapingTest, VisibleItemsAndButtonsFollowTheLogin)
{
    // Menus whose every shaped entry needs the right to write: in an archived year they go whole.
    const Names archive = ToutLeMenu() - kEcriture - Branche("NotesCalculerMenuItem")
                          - Branche("DisciplineSanctionEnregistrerMenuItem") - Branche("ParametresMenuItem");
    struct Case {
        const char* name;
        bool enseignant;
        QStringList droits;
        bool anneeActive;
        Names items;
        Names boutons;
    };
    // The two archived administrator cases differ by MODIFIER_LES_ARCHIVES alone: without it the
    // writing items go, with it the full menu returns, and the buttons are the same in both. The
    // three teacher cases vary the rights and the year but expect one and the same result.
    const std::vector<Case> cases = {
        {"administrateur, tous les droits", false, TousLesDroits(), true, ToutLeMenu(),
         Set({"BitBtnEleves", "BitBtn2", "BitBtn3", "BitBtnAbsence"})},
        {"aucun droit", false, {}, true, kSansDroit, Set({"BitBtn3"})},
        {"droits choisis", false, kDroitsChoisis, true, kChoisis, Set({"BitBtnEleves", "BitBtn3"})},
        {"année archivée sans MODIFIER_LES_ARCHIVES", false, TousSaufModifierArchives(), false, archive,
         Set({"BitBtnEleves", "BitBtn2", "BitBtn3", "BitBtnAbsence"})},
        {"année archivée avec MODIFIER_LES_ARCHIVES", false, TousLesDroits(), false, ToutLeMenu(),
         Set({"BitBtnEleves", "BitBtn2", "BitBtn3", "BitBtnAbsence"})},
        {"enseignant sans droit", true, {}, true, kEnseignant, Set({"BitBtn2"})},
        {"enseignant, tous les droits", true, TousLesDroits(), true, kEnseignant, Set({"BitBtn2"})},
        {"enseignant, année archivée", true, {Droit::CONSULTER_LES_ARCHIVES}, false, kEnseignant, Set({"BitBtn2"})},
    };
    // Each login after the previous one: nothing carries over.
    for (int round = 0; round < 2; ++round)
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // The same window is reshaped for all sixteen logins. The second round matters: its
            // first case, the administrator with the full menu, follows a teacher's reduced one,
            // so an item hidden earlier and not shown again is caught.
            Login(c.enseignant, c.droits, c.anneeActive);
            const Names got = Accessibles();
            // Two differences instead of one equality, so a failure prints only the names at
            // fault. With {A, B} got and {B, C} expected, this line reports A and the next one C.
            EXPECT_EQ(got - c.items, Names{}) << "shown too";
            EXPECT_EQ(c.items - got, Names{}) << "missing";
            EXPECT_EQ(Boutons(), c.boutons);
        }
}

// Isolates the effect of one right at a time. Only the names listed in a row are checked; unlike
// the test above, other items that the right may show are not reported.
TEST_F(MenuShapingTest, SingleRightRules)
{
    // Items that a right alone shows, and whether the right to write is needed.
    struct Case {
        QString droit;
        bool anneeActive;
        Names shown;
        Names hidden;
    };
    // The first, second and fourth rows belong together: ELEVE_MODIFICATION opens
    // ScolariteEleveConsulterMenuItem only where writing is allowed, whereas ELEVE_CONSULTATION
    // opens it in an archived year too. Some hidden names, such as Notesdunlve1 and
    // ExclusionTemporaireMenuItem, are hidden by the design itself and must stay so even when a
    // related right is held.
    const std::vector<Case> cases = {
        {Droit::ELEVE_MODIFICATION, true, Set({"ScolariteEleveConsulterMenuItem", "ScolariteEleveChargerLesPhotosMenuItem"}), {}},
        {Droit::ELEVE_MODIFICATION, false, {}, Set({"ScolariteEleveConsulterMenuItem", "ScolariteEleveChargerLesPhotosMenuItem"})},
        {Droit::ELEVE_MODIFICATION_PHOTO, true, Set({"ScolariteEleveChargerLesPhotosMenuItem"}), Set({"ScolariteEleveConsulterMenuItem"})},
        {Droit::ELEVE_CONSULTATION, false, Set({"ScolariteEleveConsulterMenuItem"}), {}},
        {Droit::ELEVE_AJOUT, true, Set({"ScolariteEleveNouveauMenuItem", "FichierImporterListeElevesMenuItem"}), {}},
        {Droit::GESTION_PERSONNEL, false,
         Set({"FichierEnseignantGradeMenuItem", "MenuFichierPersonnelFonction", "FichierDepartementMenuItem"}),
         Set({"FichierEnseignantNouveauMenuItem"})},
        {Droit::IMPRESSION_CANDIDATS_AUX_EXAMENS, true, {}, Branche("Candidatsauxexamens")},  // under a hidden menu
        {Droit::JOURNAL_CONSULTATION, false, Set({"AdministrationMenuItem", "AdministrationJournalMenuItem"}),
         Branche("AdministrationUtilisateurMenuItem")},
        {Droit::DISCIPLINE_IMPRESSION_EXCLUS, true,
         Set({"DisciplineImprimerMenuItem", "DisciplineImprimerExclusionsTemporairesMenuItem",
              "DisciplineImprimerExclusionsDefinitivesMenuItem"}),
         Set({"DisciplineImprimerBilanDisciplinaireMenuItem"})},
        {Droit::DISC_SAISIE_ELEVE, true,
         Set({"DisciplineAbsenceEleveEnregistrerMenuItem", "DisciplineSanctionEnregistrerConsignesEtRetardsMenuItem"}),
         Set({"DisciplineAbsenceEleveEleveParticulierMenuItem", "ExclusionTemporaireMenuItem"})},
        {Droit::PARAMETRES_REPPORT, true, {}, Set({"ParametresMenuItem", "ParamtrespropresTALVENReport1"})},
        {Droit::PARAMETRES_COMPETENCES, true,
         Set({"ParametresMenuItem", "Paramtrerlescomptences1", "ransfrerleparamtragedescomptenceduneclasseversuneautre1",
              "Modifierlesparamtres1"}),
         Set({"ParametresGlobauxMenuItem"})},
        {Droit::NOTE_IMPRESSION_DOCUMENT_FIN_ANNEE, true, Branche("StatistiquesFinAnneeMenu"), Set({"EtatsImpressionsMenu"})},
        {Droit::NOTE_CALCUL, true,
         Set({"NotesCalculerNotesSequentiellesMenuItem", "NotesCalculerMoyennesParClasseMenuItem"}),
         Set({"Notesdunlve1", "NotesCalculerMoyenneDUnEleveMenuItem"})},
    };
    for (const Case& c : cases) {
        // The year is part of the trace because a right may have two rows, as ELEVE_MODIFICATION
        // has, and its name alone would not tell them apart.
        SCOPED_TRACE((c.droit + (c.anneeActive ? QStringLiteral(" active") : QStringLiteral(" archivée"))).toStdString());
        QStringList droits{c.droit};
        // This extra right does not make the year writable, as Login() looks for
        // MODIFIER_LES_ARCHIVES alone. The row's own right therefore still decides the writing
        // items.
        if (!c.anneeActive) droits << Droit::CONSULTER_LES_ARCHIVES;
        // Never as a teacher, whose menu does not depend on rights.
        Login(false, droits, c.anneeActive);
        for (const QString& n : c.shown) EXPECT_TRUE(Accueil->MenuItemAccessible(n)) << n.toStdString();
        for (const QString& n : c.hidden) EXPECT_FALSE(Accueil->MenuItemAccessible(n)) << n.toStdString();
    }
}

// Calls no Login(): it checks the window as its constructor leaves it, before any shaping.
TEST_F(MenuShapingTest, TreeHoldsEveryMenuWithItsCaptions)
{
    QStringList bar;
    for (QAction* a : Accueil->MainMenu1->actions()) bar << a->objectName() + QLatin1Char('=') + a->text();
    // Lists are compared, so the order on the bar counts. The texts are raw: "&&" displays as a
    // single "&", and the "&" of "&Aide" marks its keyboard letter.
    EXPECT_EQ(bar, (QStringList{"FichierMenuItem=Fichier", "ScolariteMenuItem=Scolarité", "NotesMenuItem=Notes",
                                "DisciplineMenuItem=Discipline", "ParametresMenuItem=Paramètres",
                                "EtatsImpressionsMenu=États && impressions", "StatistiquesFinAnneeMenu=Fin d'année",
                                "AdministrationMenuItem=Administration", "Outils1=Outils", "N2=&Aide"}));
    // The items of a menu, in display order, as the window holds them.
    auto items = [](QMenu* m) {
        QStringList out;
        for (QAction* a : m->actions()) out << a->objectName();
        return out;
    };
    EXPECT_EQ(items(Accueil->FichierMenuItem),
              (QStringList{"FichierEnseignantMenuItem", "FichierDepartementMenuItem", "Salle1", "FichierClasseMenuItem",
                           "FichierNiveauMenuItem", "FichierMatiereMenuItem", "FichierExporterLaListeDesElevesMenuItem",
                           "FichierImporterListeElevesMenuItem", "N1", "FichierModifierMotDePasse",
                           "FichierDeconnexionMenuItem", "FichierQuitterMenuItem"}));
    EXPECT_EQ(items(Accueil->Outils1), (QStringList{"Calculatrice1", "Configurationdelimpression1",
                                                    "OutilsConvertisseurdimagesMenuItem", "MenuItemGenDataForPhoto"}));
    // actions() also returns hidden actions, which is why Notesdunlve1 and
    // NotesCalculerMoyenneDUnEleveMenuItem appear here although the design hides them.
    EXPECT_EQ(items(Accueil->MenuItem(QStringLiteral("NotesCalculerMenuItem"))->menu()),
              (QStringList{"NotesCalculerNotesSequentiellesMenuItem", "Notesdunlve1", "NotesCalculerMoyennesParClasseMenuItem",
                           "NotesCalculerMoyenneDUnEleveMenuItem"}));
    EXPECT_TRUE(Accueil->MenuItem(QStringLiteral("N3"))->isSeparator());

    struct Caption {
        const char* path;  // captions from the bar down
        const char* name;
    };
    // The paths hold captions as the user reads them: "&&Aide"-style markers are resolved, so the
    // bar's "États && impressions" becomes "États & impressions" and "&Aide" becomes "Aide".
    for (const Caption& c : std::initializer_list<Caption>{
             {"Fichier > Personnel > Fonction", "MenuFichierPersonnelFonction"},
             {"Notes > Calculer > Notes séquentielles", "NotesCalculerNotesSequentiellesMenuItem"},
             {"Notes > Imprimer > Notes par classe", "NotesImprimerNotesParClasseMenuItem"},
             {"Discipline > Sanction > Enregistrer > Exclusion définitive", "DisciplineSanctionEnregistrerExclusionDefinitiveMenuItem"},
             {"Paramètres > Paramétrer les évaluations > Créer/Modifier Par matière", "Parmatire1"},
             {"États & impressions > Liste du personnel > Tout le personnel", "ouslepersonnel1"},
             {"Fin d'année > Traitements > Décision du conseil de discipline", "TraitementDecisionConseilDisciplineMenuItem"},
             {"Aide > À propos", "Apropos2"}})
        EXPECT_EQ(MenuItemPath(QLatin1String(c.name)), QString::fromUtf8(c.path));
    // The caption itself ends with a space, while the path checked above for the same item does
    // not.
    EXPECT_EQ(Accueil->MenuItem(QStringLiteral("NotesImprimerNotesParClasseMenuItem"))->text(), QStringLiteral("Notes par classe "));

    // Before any login: the design, three hidden items and no shortcut button.
    Names hidden;
    // QAction's isVisible() is the action's own flag. An item under a hidden menu would not be
    // counted here, unlike in ToutLeMenu(), which looks at the ancestors.
    for (const TMenuNode& n : MainMenuTree())
        if (!Accueil->MenuItem(n.Name)->isVisible()) hidden.insert(n.Name);
    EXPECT_EQ(hidden, Set({"Notesdunlve1", "NotesCalculerMoyenneDUnEleveMenuItem", "ExclusionTemporaireMenuItem"}));
    EXPECT_EQ(Boutons(), Names{});
    // Counts every node, with menus, separators and hidden items, so adding or removing any entry
    // means updating this number.
    EXPECT_EQ(MainMenuTree().size(), 161);
}

// Needs no login, because findChild() also finds hidden buttons. The object names mislead:
// BitBtnAbsence is the "Journal" button, and BitBtn3 is the one for absences. Keep this in mind
// when reading the button sets of the login cases.
TEST_F(MenuShapingTest, ShortcutButtonsCarryTheirCaptionsAndHints)
{
    struct Bouton {
        const char* name;
        const char* caption;
        const char* hint;
    };
    for (const Bouton& b : std::initializer_list<Bouton>{
             {"BitBtnEleves", "Élèves", "Cliquer ici pour la consultation des inscriptions."},
             {"BitBtn3", "Absences", "Cliquer ici pour la consultation des absences des élèves."},
             {"BitBtnAbsence", "Journal", "Cliquer ici pour la consultation du journal des événements du système."},
             {"BitBtn2", "Notes", "Cliquer ici pour la consultation des notes de classe."}}) {
        auto* button = Accueil->findChild<QPushButton*>(QLatin1String(b.name));
        // Fatal on purpose, as the next lines use the pointer. A missing button ends the test, and
        // those after it in the list are not checked.
        ASSERT_TRUE(button) << b.name;
        EXPECT_EQ(button->text(), QString::fromUtf8(b.caption));
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(b.hint));
    }
}
