// What the main menu's items do: the registry of the forms the subsystems make openable, the
// message of an item whose form is not built yet, the refusals the menu makes before a form
// exists, the forms wired today and the three lists printed straight from the menu.

#include "AccueilU.h"
#include "CheminsMenu.h"
#include "DbTest.h"
#include "DisciplineMenu.h"
#include "DroitsCatalogue.h"
#include "Exceptions.h"
#include "IntervalleHorloge.h"
#include "JournalU.h"
#include "MarksMenu.h"
#include "MenuPrincipal.h"
#include "MinutesMenu.h"
#include "ReportCardsMenu.h"
#include "RegisterAllForms.h"
#include "ReportPreview.h"
#include "ResultsMenu.h"
#include "SettingsForms.h"
#include "TALVENFonctionsU.h"
#include "StructureMenu.h"
#include "StudentsMenu.h"
#include "UnitParametrerLesClasses.h"
#include "TQDataModuleU.h"
#include "Upassword.h"
#include "imp_listenseignt.h"
#include "listinscU.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>

namespace {

// The items the main window handles itself.
const QStringList kFrame = {"FichierDeconnexionMenuItem", "FichierQuitterMenuItem", "Calculatrice1",
                            "Configurationdelimpression1", "Aide2", "Apropos2"};
// The items the menu checks before their form exists.
const QStringList kPrepared = {"Individuel1", "Parclase1", "ScolariteEleveAjouterUnAncienEleveMenuItem"};

// Every subsystem's registrations, as the program makes them at start-up.
void RegisterAll()
{
    // The registry is shared by the whole process, so it is emptied first. Openers left by an
    // earlier test would otherwise show up among the program's own.
    MenuRegistry::Clear();
    RegisterAllForms();
}

// Each subsystem's own registration routine, by folder.
const QList<QPair<const char*, void (*)()>> kSubsystems = {
    {"shell", RegisterShellForms},         {"shell/settings", RegisterShellSettingsForms}, {"marks", RegisterMarksForms},
    {"results", RegisterResultsForms},     {"structure", RegisterStructureForms},          {"students", RegisterStudentsForms},
    {"reportcards", RegisterReportCardsForms}, {"minutes", RegisterMinutesForms},          {"discipline", RegisterDisciplineForms},
};

// The items that open the student picker on a call mode whose form is not built: the picker says
// that the feature is not available yet.
QStringList PickerItemsWithoutTheirForm()
{
    // Works on whatever is registered at the moment of the call, so RegisterAll() must have run
    // before. A mode counts when its menu item has an opener while the action key of the same mode
    // has none. With TListInsc.Appel1 to TListInsc.Appel9 all registered, the result is empty.
    QStringList items;
    for (int mode = 1; mode <= 9; ++mode) {
        // A mode may have no menu item. ElementMenu() then gives an empty name, and the test below
        // skips it.
        const QString item = TListInsc::ElementMenu(mode);
        if (!item.isEmpty() && MenuRegistry::IsRegistered(item) && !MenuRegistry::IsRegistered(TListInsc::CleAction(mode))) items << item;
    }
    // Modes follow their numbers, not the names of their items. Sorting lets the joined text be
    // compared with lists built from the registry.
    items.sort();
    return items;
}

// The menu items (in the tree) whose opener is registered, sorted.
QStringList RegisteredMenuItems()
{
    // Nothing is sorted here: the order is the one RegisteredItems() returns, and the tests that
    // compare joined names depend on it.
    QStringList items;
    for (const QString& item : MenuRegistry::RegisteredItems())
        if (MainMenuNode(item)) items << item;
    return items;
}

QString PdfText(const QString& path)
{
    // The -layout option keeps the cells of a printed row on one text line, which the row patterns
    // of the tests rely on. The final "-" sends the text to standard output instead of a file.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // -1 waits without a time limit. If pdftotext cannot be started, the call returns at once and
    // the text is empty, so the caller's content checks fail.
    p.waitForFinished(-1);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The items opened by a recording opener, with what it received.
struct Recorder {
    // Both lists grow together, so contexts[i] belongs to opened[i]. A test that empties one and
    // then indexes the other must empty both.
    QStringList opened;
    QList<TMenuContext> contexts;
    TMenuOpener For(const QString& item)
    {
        // The opener keeps a pointer to this recorder and its own copy of the item name. The
        // recorder must therefore outlive every trigger of the items it was registered for. The
        // fixtures clear the registry in TearDown(), after the test's local recorder is gone, and
        // trigger nothing in between.
        return [this, item](const TMenuContext& c) {
            opened << item;
            contexts << c;
        };
    }
};

// %1 receives the item's full menu path, such as "Notes > Consulter". The tests compare the whole
// sentence, so a change of wording in the program must be made here too.
const QString kNonDisponible = QStringLiteral("La fonctionnalité « %1 » n'est pas encore disponible dans cette version.");

// Tests of the menu alone: the registry starts empty and the session holds all rights, so an item
// opens only what the test itself registers, and an item left unregistered shows the message of a
// form not built yet.
class MenuTest : public QtTest {
protected:
    void SetUp() override
    {
        QtTest::SetUp();
        // Without this, an opener left by another test would run in place of the message that some
        // tests expect.
        MenuRegistry::Clear();
        DonnerTousLesDroits();
        Accueil = new TAccueil();
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp(): the window goes first, while the registry and
        // the base fixture's state still exist.
        delete Accueil;
        MenuRegistry::Clear();
        QtTest::TearDown();
    }
    // trigger() runs the connected handler before it returns, so messages and recorded openers can
    // be checked on the next line. The name must be that of an existing menu item, because the
    // result is used directly.
    void Trigger(const QString& item) { Accueil->MenuItem(item)->trigger(); }
};

} // namespace

// Pins the complete set of registrations in three parts: the menu items with a form, the picker
// items still waiting for theirs, and the names that are not menu items. Any form added or removed
// has to be reflected in one of these lists.
TEST(MenuRegistryTest, ListsTheItemsWhoseFormsAreBuilt)
{
    RegisterAll();
    const QStringList registered = MenuRegistry::RegisteredItems();
    // The menu items whose form is built, every subsystem's. The student picker counts only for
    // the call modes whose form is built; the items of the other modes open nothing but the
    // picker's word that the feature is not available yet.
    const QStringList picker = PickerItemsWithoutTheirForm();
    QStringList built = RegisteredMenuItems();
    // An item of an unbuilt picker mode does have an opener, the picker's, so it must be taken out
    // before the list can stand for built forms.
    for (const QString& item : picker) built.removeAll(item);
    // The names must stand in the registry's order, which compares character codes: capitals come
    // before small letters, so "ouslepersonnel1" and
    // "ransfrerleparamtragedescomptenceduneclasseversuneautre1" close the list. A new item goes to
    // its sorted place, not to the end.
    const QStringList expected = {
        "AdministrationJournalMenuItem", "AdministrationUtilisateurCompteEnseignant",
        "AdministrationUtilisateurConsulterMenuItem", "AdministrationUtilisateurDroits",
        "Apprciationdesnotesetmoyennes1", "Consulter1", "Crer1", "Dcisionduconseildeclasse1",
        "DisciplineAbsenceEleveConsulterMenuItem", "DisciplineAbsenceEleveEleveParticulierMenuItem",
        "DisciplineAbsenceEleveEnregistrerMenuItem", "DisciplineImprimerBilanDisciplinaireMenuItem",
        "DisciplineImprimerBorderauConduiteDisciplinaireMenuItem", "DisciplineImprimerElevesTradiuitsAuCDMenuItem",
        "DisciplineImprimerExclusionsDefinitivesMenuItem", "DisciplineImprimerExclusionsTemporairesMenuItem",
        "DisciplineImprimerReleveConduiteDisciplinaireMenuItem",
        "DisciplineImprimerReleveDesAbsencesDesElevesMenuItem", "DisciplineSanctionConsulterMenuItem",
        "DisciplineSanctionEnregistrerConsignesEtRetardsMenuItem",
        "DisciplineSanctionEnregistrerExclusionDefinitiveMenuItem",
        "DisciplineSanctionEnregistrerTraductionAuCDMenuItem", "Dtaillparclasse1", "EleveDemissionaireParClasse",
        "EleveDemissionaireParNiveau", "EleveExcluParClasse", "EleveExcluParNiveau", "ElevePromuParClasse",
        "ElevePromuParNiveau", "EleveRedoublantParClasse", "EleveRedoublantParNiveau",
        "EtaEtImpressionPVTrimestrielMenuItem", "EtatEtImpressionBulletinsvaluationsIndividuel",
        "EtatEtImpressionBulletinsvaluationsParclasse", "EtatImpressionImprimerCandidatSelectionneExamen",
        "EtatImpressionImprimerTouslescandidatsExamen", "FichierClasseMenuItem", "FichierDepartementMenuItem",
        "FichierEnseignantConsulterMenuItem", "FichierEnseignantGradeMenuItem", "FichierEnseignantNouveauMenuItem",
        "FichierImporterListeElevesMenuItem",
        "FichierMatiereMenuItem", "FichierModifierMotDePasse", "FichierNiveauMenuItem",
        "Gnrerlescartesdidentitsscolaires", "Individuel1", "Langues1", "Lespremiersdeltablissement1", "ListeFormate1",
        "Listedesauvegarde1", "Listedesclasses1", "Listedesmatires1",
        "Listedesnouveauxlves1", "MenuFichierPersonnelFonction", "MenuItemGenDataForPhoto",
        "MenuItemParamtreGenerationMatricules", "MenuItemStatistiques", "MenuItemTableauHonneu", "Modifier1",
        "Modifierlesparamtres1", "NotesAnnulerDevoirMenuItem",
        "NotesAnnulerUneSaisieMenuItem", "NotesCalculerMoyenneDUnEleveMenuItem",
        "NotesCalculerMoyennesParClasseMenuItem", "NotesCalculerNotesSequentiellesMenuItem", "NotesConsulterMenuItem",
        "NotesEnregistrerMenuItem", "NotesImporterMenuItem", "NotesImprimerBilanPedagogiqueMenuItem",
        "NotesImprimerBordereauDeNotesMenuItem", "NotesImprimerNotesParClasseMenuItem",
        "NotesImprimerRelevdenotesdunlveMenuItem", "NotesImprimerResultatsDesElevesMenuItem",
        "NotesImprimerStatistiquesParMatiereMenuItem", "NotesModifierLesNotesDUneEleveMenuItem",
        "NotesReconduireLesNotesMenuItem", "Notesdunlve1",
        "Orientation1", "OutilsConvertisseurdimagesMenuItem", "PVEvaluations1", "ParGrade1",
        "ParametresDerogationMenuItem", "ParametresGlobauxMenuItem", "ParametresMatiereBulletinParClasseMenuItem",
        "ParametresParExamensSeriesExamensMenuItem", "ParametresParExamensSeriesSeriesMenuItem",
        "ParametresParNiveauMenuItem", "ParamtrerLesClassesMenuItem", "Paramtrerlescomptences1", "Paramtrerlescotes1",
        "Paramtrerlesmatiresdurattrapage1", "ParamtresCentraliss1", "ParamtrespropresTALVENReport1", "Parclase1",
        "Pardpartement1", "Parfonction1", "Parmatire1", "PropositionsDeBourseMenuItem",
        "Reconduireleparamtragedesmatiresdubulletindneclasseversuneautre1", "Repartitiondesmatiresparclasse1",
        "Rsumtouteslesclasses1", "Saisirlesfichesdecandidaturauxexamens1", "Salle1",
        "ScolariteEleveAjouterUnAncienEleveMenuItem", "ScolariteEleveChargerLesPhotosMenuItem",
        "ScolariteEleveConsulterMenuItem", "ScolariteEleveNouveauMenuItem", "ScolariteEleveRechercherLesDoublonsMenuItem",
        "ScolariteEleveTransfererListeEleves",
        "ScolariteImprimerCertificatScolaritMenuItem", "ScolariteImprimerDemandedeTransfertMenuItem",
        "ScolariteImprimerListeDesElevesInscritsMenuItem", "Sections1", "SuiviDesModificationsMenuItem", "Suppressiongroupedeslves1",
        "TraitementDecisionConseilDisciplineMenuItem", "ouslepersonnel1",
        "ransfrerleparamtragedescomptenceduneclasseversuneautre1"};
    // Joining the names into one string makes a failure print both lists in readable form.
    EXPECT_EQ(built.join(QLatin1Char(' ')).toStdString(), expected.join(QLatin1Char(' ')).toStdString());
    // Empty because all nine picker modes have their action registered. An action that disappears
    // makes its menu item appear here.
    EXPECT_EQ(picker.join(QLatin1Char(' ')).toStdString(), "");
    // The registrations that are no menu item: forms that other forms open, the picker and the
    // actions of its built modes.
    QStringList autres = registered;
    // What remains after the menu items are removed is exactly what no node of the tree carries.
    for (const QString& item : RegisteredMenuItems()) autres.removeAll(item);
    // Names are ordered as text, not by number, so TSelectCls.Appel10 to Appel14 come before
    // TSelectCls.Appel7.
    EXPECT_EQ(autres.join(QLatin1Char(' ')).toStdString(),
              "FormParametrerLesClasses TListInsc TListInsc.Appel1 TListInsc.Appel2 TListInsc.Appel3 TListInsc.Appel4 "
              "TListInsc.Appel5 TListInsc.Appel6 TListInsc.Appel7 TListInsc.Appel8 TListInsc.Appel9 TSelectCls.Appel10 TSelectCls.Appel11 TSelectCls.Appel12 TSelectCls.Appel13 "
              "TSelectCls.Appel14 TSelectCls.Appel7 TSelectCls.Appel9 TSelectNiv.Appel4 TSelectNiv.Appel5 TSelectNiv.Appel6 "
              "TSelectNiv.Appel7 TSelectNiv.Appel8");
    // Every registration names an item of the tree that has a handler of the registry, except the
    // forms that other forms open.
    for (const QString& item : registered) {
        // The first name is compared whole, the others by prefix. The prefix "TListInsc" covers
        // the picker itself as well as its nine actions.
        if (item == FormParametrerLesClassesItem || item.startsWith(QLatin1String("TListInsc")) ||
            item.startsWith(QLatin1String("TSelectCls")) || item.startsWith(QLatin1String("TSelectNiv")))
            continue;
        const TMenuNode* n = MainMenuNode(item);
        // A fatal check, since the next line reads through the pointer.
        ASSERT_TRUE(n) << item.toStdString();
        EXPECT_TRUE(n->HasHandler) << item.toStdString();
        // The main window handles these items itself, so a subsystem must not register an opener
        // for them.
        EXPECT_FALSE(kFrame.contains(item)) << item.toStdString();
    }
    int handlers = 0;
    // Each true flag adds 1. The total covers all items with a handler, those the main window
    // handles included, so giving a handler to a new item of the tree changes the expected number.
    for (const TMenuNode& n : MainMenuTree()) handlers += n.HasHandler;
    EXPECT_EQ(handlers, 125);

    // Removing one opener must leave the others in place, which the check on Listedesmatires1
    // shows.
    MenuRegistry::Unregister(QStringLiteral("Listedesclasses1"));
    EXPECT_FALSE(MenuRegistry::IsRegistered(QStringLiteral("Listedesclasses1")));
    EXPECT_TRUE(MenuRegistry::IsRegistered(QStringLiteral("Listedesmatires1")));
    MenuRegistry::Clear();
    EXPECT_TRUE(MenuRegistry::RegisteredItems().isEmpty());
    // Open() reports an unregistered item by returning false. It does not throw, so a caller can
    // choose its own message.
    EXPECT_FALSE(MenuRegistry::Open(QStringLiteral("Listedesmatires1"), TMenuContext{}));
}

// Guards against a subsystem whose routine exists but is not called at start-up, and against a
// start-up registration that belongs to no routine of kSubsystems.
TEST(MenuRegistryTest, TheProgramMakesEverySubsystemsRegistrations)
{
    // Each subsystem makes some menu items openable; what the program registers at start-up is
    // exactly the union of what the subsystems register.
    QSet<QString> reunion;
    for (const auto& [dossier, enregistrer] : kSubsystems) {
        // Cleared on each pass, so the names read below are those of this subsystem alone.
        // Otherwise a subsystem that registers nothing would pass on the items of the one before.
        MenuRegistry::Clear();
        enregistrer();
        const QStringList items = MenuRegistry::RegisteredItems();
        int duMenu = 0;
        for (const QString& item : items) {
            reunion.insert(item);
            // Names that are not menu items join the union but do not count here, so a subsystem
            // that only registers picker actions fails the check below.
            if (MainMenuNode(item)) ++duMenu;
        }
        // The folder name is added to the message because the loop would otherwise not tell which
        // subsystem failed.
        EXPECT_GT(duMenu, 0) << dossier;
    }
    RegisterAll();
    const QStringList tout = MenuRegistry::RegisteredItems();
    // Compared as sets, so neither the order of the subsystems nor a name registered by two of
    // them matters.
    EXPECT_EQ(QSet<QString>(tout.begin(), tout.end()), reunion);
    // These tests have no fixture to clean up after them, so the shared registry is emptied by
    // hand.
    MenuRegistry::Clear();
}

// Gives each ordinary item an opener that records the item's own name, then triggers them all. A
// handler wired to a neighbour's name, or to none, makes the two lists differ.
TEST_F(MenuTest, EveryItemWithAHandlerRunsItsOwnOpener)
{
    Recorder r;
    QStringList expected;
    for (const TMenuNode& n : MainMenuTree()) {
        // The first group never reaches the registry because the window handles it. The second
        // goes through checks of the menu that need a school-year database, so the database tests
        // cover it.
        if (!n.HasHandler || kFrame.contains(n.Name) || kPrepared.contains(n.Name)) continue;
        MenuRegistry::Register(n.Name, r.For(n.Name));
        expected << n.Name;
    }
    // Registered and triggered in tree order, so equal lists prove that each item ran its own
    // opener exactly once.
    for (const QString& item : expected) Trigger(item);
    EXPECT_EQ(r.opened, expected);
    ASSERT_FALSE(r.contexts.isEmpty());
    // The opener receives the main window as owner of the form it creates.
    EXPECT_EQ(r.contexts.first().Owner, Accueil);
    // No item fell back to the message for a form not built yet.
    EXPECT_TRUE(DialogTest::Messages().empty());

    // A menu, a separator and the item without a handler open nothing.
    r.opened.clear();
    // One name for each kind announced above: a submenu, a separator and an ordinary item without
    // a handler. They must not even show the message for a form not built yet.
    for (const char* item : {"NotesCalculerMenuItem", "N1", "ExclusionTemporaireMenuItem"}) Trigger(QLatin1String(item));
    EXPECT_TRUE(r.opened.isEmpty());
    EXPECT_TRUE(DialogTest::Messages().empty());
}

// A button's name does not tell what it opens: BitBtnAbsence leads to the journal and BitBtn3 to
// the absences. The expected list fixes these pairs, in the order of the clicks.
TEST_F(MenuTest, ShortcutButtonsRunTheHandlersOfTheirItems)
{
    Recorder r;
    for (const TShortcutButton& b : ShortcutButtons()) MenuRegistry::Register(b.Item, r.For(b.Item));
    for (const char* b : {"BitBtnEleves", "BitBtn3", "BitBtnAbsence", "BitBtn2"})
        Accueil->findChild<QPushButton*>(QLatin1String(b))->click();
    EXPECT_EQ(r.opened, (QStringList{"ScolariteEleveConsulterMenuItem", "DisciplineAbsenceEleveConsulterMenuItem",
                                     "AdministrationJournalMenuItem", "NotesConsulterMenuItem"}));
}

TEST_F(MenuTest, AnItemWithoutItsFormSaysSoAndOpensNothing)
{
    // The registry is empty here, so any item with a handler shows what happens when no opener is
    // found.
    Trigger(QStringLiteral("NotesConsulterMenuItem"));
    Trigger(QStringLiteral("DisciplineSanctionEnregistrerTraductionAuCDMenuItem"));
    // Fatal, because both entries are read by index below.
    ASSERT_EQ(DialogTest::Messages().size(), 2u);
    // The path leaves out nothing between the top menu and the item, as the second message shows
    // with its four levels.
    EXPECT_EQ(DialogTest::Messages()[0].text, kNonDisponible.arg(QStringLiteral("Notes > Consulter")));
    EXPECT_EQ(DialogTest::Messages()[0].type, TMsgDlgType::mtInformation);
    EXPECT_EQ(DialogTest::Messages()[1].text,
              kNonDisponible.arg(QStringLiteral("Discipline > Sanction > Enregistrer > Traduction au CD")));
    // The refusal is a message only and must not appear among the forms shown.
    EXPECT_TRUE(DialogTest::FormsShown().isEmpty());
}

TEST_F(MenuTest, OpenersSeeTheShapedMenuAndReportTheirErrors)
{
    // A form enables an action when the menu item of that action is shown.
    bool nouveauVisible = true;
    MenuRegistry::Register(QStringLiteral("FichierEnseignantConsulterMenuItem"), [&](const TMenuContext& c) {
        // Asked from inside the opener, as a real form does, so the context must answer for the
        // menu as it stands at the moment of the call.
        nouveauVisible = c.Visible(QStringLiteral("FichierEnseignantNouveauMenuItem"));
    });
    // The right to manage staff is given, yet the year is not active and archives may not be
    // edited. The item for a new staff member must then be hidden in spite of the right.
    Session().AnneeActive = false;
    Session().CanEditArchive = false;
    Session().Droits = {Droit::GESTION_PERSONNEL, Droit::CONSULTER_LES_ARCHIVES};
    // The session fields do not touch the menu by themselves in this test: each change is followed
    // by ShapeMenu(), which applies them to the items and the shortcut buttons.
    Accueil->ShapeMenu();
    Trigger(QStringLiteral("FichierEnseignantConsulterMenuItem"));
    EXPECT_FALSE(nouveauVisible);
    // Only this flag changes between the two triggers, so it alone explains why the item becomes
    // visible.
    Session().CanEditArchive = true;
    Accueil->ShapeMenu();
    Trigger(QStringLiteral("FichierEnseignantConsulterMenuItem"));
    EXPECT_TRUE(nouveauVisible);
    // The shortcut buttons are seen too.
    EXPECT_FALSE(Accueil->MenuContext().Visible(QStringLiteral("BitBtn2")));  // no NOTE_CONSULTATION
    Session().Droits << Droit::NOTE_CONSULTATION;
    Accueil->ShapeMenu();
    EXPECT_TRUE(Accueil->MenuContext().Visible(QStringLiteral("BitBtn2")));
    // An unknown name counts as not visible instead of raising an error.
    EXPECT_FALSE(Accueil->MenuContext().Visible(QStringLiteral("PasDeBouton")));

    // An error while the form is prepared ends the handler with the general error message.
    MenuRegistry::Register(QStringLiteral("Salle1"),
                           [](const TMenuContext&) { throw Exception(QStringLiteral("Table 'salle' inaccessible")); });
    Trigger(QStringLiteral("Salle1"));
    // Exactly one message: the exception is caught by the menu handler and shown once, and nothing
    // from the earlier triggers remains in the list.
    ASSERT_EQ(DialogTest::Messages().size(), 1u);
    EXPECT_EQ(DialogTest::Messages()[0].text, QStringLiteral("Table 'salle' inaccessible"));
    EXPECT_EQ(DialogTest::Messages()[0].type, TMsgDlgType::mtError);
}

// ---------------------------------------------------------------------------------------------
// On a school-year database

class MenuDbTest : public DbTest {
protected:
    // Unlike MenuTest, this fixture keeps the program's real registrations. A test that needs a
    // recorder registers it over the real opener.
    void SetUp() override
    {
        DbTest::SetUp();
        RegisterAll();
        Accueil = new TAccueil();
        // Journal is a global that the journal item and the shortcut button use, so it must exist
        // before either is triggered.
        Journal = new TJournal(Accueil);
        DonnerTousLesDroits();
    }
    void TearDown() override
    {
        // Previews can stay open after their item has returned, and they are top-level windows of
        // their own. They are deleted before the database fixture goes away. The loop runs over a
        // list made beforehand, so deleting while looping does not disturb it.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<TQRPreview*>(w)) delete w;
        delete Accueil;
        // Journal and Password are built on Accueil. Setting the globals to null once it is
        // deleted keeps later code from using forms of a finished test.
        Journal = nullptr;
        Password = nullptr;
        MenuRegistry::Clear();
        DbTest::TearDown();
    }
    void Trigger(const QString& item) { Accueil->MenuItem(item)->trigger(); }

    void SeedClasses()
    {
        // Levels and classes are inserted out of their display order: 5A comes before 6B and 6A,
        // while the order column puts 6E first. A list that merely followed the insertion would be
        // noticed.
        Exec(QStringLiteral("INSERT INTO niveau(code, nom, ordre) VALUES('6E', 'Sixième', 1), ('5E', 'Cinquième', 2)"));
        Exec(QStringLiteral("INSERT INTO classe(code, lib, niv) VALUES('5A', 'Cinquième A', '5E'), ('6B', 'Sixième B', '6E'), "
                            "('6A', 'Sixième A', '6E')"));
        // 6A gets E1, E2 and E3, 5A gets E4 and E5, and 6B stays empty to show a line of zeros.
        Exec(QStringLiteral("INSERT INTO personne(mat, nom, pnom) VALUES('E1', 'ATANGA', 'Luc'), ('E2', 'BIYA', 'Rose'), "
                            "('E3', 'ESSOMBA', 'Jean'), ('E4', 'NGO', 'Anne')"));
        // E3 is excluded, E5 has no person row.
        Exec(QStringLiteral("INSERT INTO eleve(mat, sexe, idclasse, en_regle, exclu) VALUES('E1', 'M', '6A', '1', '0'), "
                            "('E2', 'F', '6A', '0', '0'), ('E3', 'M', '6A', '1', '1'), ('E4', 'F', '5A', '1', '0'), "
                            "('E5', 'M', '5A', '0', '0')"));
    }
    // Saves the pages of the next modal preview.
    QString SaveNextPreview(const QString& file)
    {
        // Returns the path at once, but the file exists only after the item that opens the preview
        // has been triggered. The hook copies the path because this function has ended by the time
        // it runs, and its mrOk closes the dialog.
        const QString path = dir.filePath(file);
        DialogTest::OnForm(QStringLiteral("TQRPreview"), [path](QDialog* d) {
            static_cast<TQRPreview*>(d)->SaveAsPdf(path);
            return int(mrOk);
        });
        return path;
    }
    // One directory per test, deleted with the fixture, so files of the same name from two tests
    // cannot meet.
    QTemporaryDir dir;
};

// Opens each registered menu item on a real database and sorts the outcome into three groups:
// unavailable, something shown, nothing at all. The last group must stay empty.
TEST_F(MenuDbTest, EveryRegisteredItemOpensItsFormOrSaysItsPickerModeIsNotBuilt)
{
    SeedClasses();
    // With a recognised report card format, the report card items get past the menu's refusal and
    // open their form.
    Exec(QStringLiteral("INSERT INTO configuration(nom_fr, format_bulletin) VALUES('Lycée de Test', 'Standard')"));
    // With all rights, no item is held back by the user's profile.
    Session().Droits = DroitsCodes();
    Accueil->ShapeMenu();
    const QString indisponible = QStringLiteral("n'est pas encore disponible");
    QStringList formes, indisponibles, rien;
    for (const QString& item : RegisteredMenuItems()) {
        // Messages and shown forms accumulate, so they are cleared before each item. Otherwise one
        // item's form would be credited to the next.
        DialogTest::Reset();
        Trigger(item);
        bool dit = false;
        for (const QString& t : DialogTest::Texts()) dit = dit || t.contains(indisponible);
        int apercus = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<TQRPreview*>(w)) {
                // A preview that is not modal does not appear in FormsShown(), so it is counted
                // here. It is deleted at once so that the next item does not find it.
                ++apercus;
                delete p;
            }
        if (dit) {
            indisponibles << item;
            // An item that says it is unavailable must stop there, without having opened the
            // picker first.
            EXPECT_TRUE(DialogTest::FormsShown().isEmpty()) << item.toStdString();
        } else if (!DialogTest::FormsShown().isEmpty() || apercus > 0 || !DialogTest::Texts().isEmpty()) {
            // A message alone is enough for this group: an item that refuses for want of data has
            // answered the user.
            formes << item;
        } else {
            rien << item;
        }
        // A picker item whose mode is built opens the picker itself.
        for (int mode = 1; mode <= 9; ++mode)
            if (TListInsc::ElementMenu(mode) == item && MenuRegistry::IsRegistered(TListInsc::CleAction(mode)))
                EXPECT_EQ(DialogTest::FormsShown(), QStringList{"TListInsc"}) << item.toStdString();
    }
    DialogTest::Reset();
    // The items that say so are exactly those of the picker's modes not built; every other one
    // shows its form, its printout or its own refusal.
    EXPECT_EQ(indisponibles.join(' ').toStdString(), PickerItemsWithoutTheirForm().join(' ').toStdString());
    // Together with the empty third group, this shows that no item was lost in the sorting.
    EXPECT_EQ(formes.size() + indisponibles.size(), RegisteredMenuItems().size());
    EXPECT_TRUE(rien.isEmpty()) << rien.join(' ').toStdString();
}

// Prints the two lists straight from the menu, saves the previews as PDF and checks the text that
// comes out, so query, layout and totals are tested together.
TEST_F(MenuDbTest, ClassAndSubjectListsPrintTheSeededRows)
{
    SeedClasses();
    // Inserted as MATH, ANG, FRA and expected as ANG, FRA, MATH, so the order on paper cannot come
    // from the insertion.
    Exec(QStringLiteral("INSERT INTO matiere(code, lib) VALUES('MATH', 'Mathématiques'), ('ANG', 'Anglais'), ('FRA', 'Français')"));

    // The answer and the preview hook are prepared before the trigger, because both dialogs run
    // inside it and the test regains control only when they are closed.
    DialogTest::Answer(mrYes);
    const QString classes = SaveNextPreview(QStringLiteral("classes.pdf"));
    Trigger(QStringLiteral("Listedesclasses1"));
    // Each printout asks for its own confirmation, so a second answer is prepared for the second
    // list.
    DialogTest::Answer(mrYes);
    const QString matieres = SaveNextPreview(QStringLiteral("matieres.pdf"));
    Trigger(QStringLiteral("Listedesmatires1"));
    EXPECT_EQ(DialogTest::Texts(), (QStringList{"Confirmez-vous l'opération?", "Confirmez-vous l'opération?"}));
    EXPECT_EQ(DialogTest::FormsShown(), (QStringList{"TQRPreview", "TQRPreview"}));

    const QString c = PdfText(classes);
    EXPECT_TRUE(c.contains(QStringLiteral("Liste des classes"))) << c.toStdString();
    // One line per class in level order, the counts including excluded students and students
    // without fees settled; the counts by sex only of students with a person row.
    const QRegularExpression lines(QStringLiteral(
        "1\\s*6A\\s+Sixième A\\s+6E\\s+3 -- 2 G et 1 F\\s+2 -- 2 G et 0 F.*"
        "2\\s*6B\\s+Sixième B\\s+6E\\s+0 -- 0 G et 0 F\\s+0 -- 0 G et 0 F.*"
        "3\\s*5A\\s+Cinquième A\\s+5E\\s+2 -- 0 G et 1 F\\s+1 -- 0 G et 1 F"),
        QRegularExpression::DotMatchesEverythingOption);
    // For 6A: E1, E2 and E3 make 3 with 2 boys and 1 girl, and the settled ones, E1 and E3, make 2
    // with 2 boys. For 5A: E4 and E5 make 2, but E5 has no person row, so the detail shows 0 boys
    // and 1 girl. As the dot also matches line ends, the pattern checks the order of the classes
    // too.
    EXPECT_TRUE(lines.match(c).hasMatch()) << c.toStdString();
    // 3 + 0 + 2 students make 5, while boys (E1, E3) and girls (E2, E4) add up to 4. The
    // difference is E5, again for want of a person row.
    EXPECT_TRUE(c.contains(QStringLiteral("Effectif : 5 soit 2 Garçon(s) et 2 Fille(s)")));
    // Settled are E1, E3 and E4. The excluded E3 is counted here as well.
    EXPECT_TRUE(c.contains(QStringLiteral("Élèves en règle : 3 soit 2 Garçon(s) et 1 Fille(s)")));
    EXPECT_TRUE(c.contains(QStringLiteral("Année scolaire: ") + Year));

    const QString m = PdfText(matieres);
    const QRegularExpression subjects(QStringLiteral("1\\s*ANG\\s+Anglais.*2\\s*FRA\\s+Français.*3\\s*MATH\\s+Mathématiques"),
                                      QRegularExpression::DotMatchesEverythingOption);
    EXPECT_TRUE(subjects.match(m).hasMatch()) << m.toStdString();

    // No: nothing printed.
    DialogTest::Reset();
    // After the reset, the question must be the only trace left by a refused printout.
    DialogTest::Answer(mrNo);
    Trigger(QStringLiteral("Listedesclasses1"));
    EXPECT_TRUE(DialogTest::FormsShown().isEmpty());
    EXPECT_EQ(DialogTest::Texts(), QStringList{"Confirmez-vous l'opération?"});
}

TEST_F(MenuDbTest, StaffListPrintsEveryMemberWithADepartment)
{
    // The seniority counts the calendar years up to the server's year at the printing.
    TIntervalleHorloge impression(TIntervalleHorloge::Serveur);
    // The year is read from the clock interval opened just above, so the seeded entry date and the
    // expected seniority start from the same moment.
    const int year = impression.Debut().date().year();
    Exec(QStringLiteral("INSERT INTO departement(num, nom) VALUES(1, 'Sciences')"));
    Exec(QStringLiteral("INSERT INTO fonction(id, code, nom) VALUES(1, 'ENS', 'Enseignant')"));
    Exec(QStringLiteral("INSERT INTO grade(id, code, intitule) VALUES(1, 'PLEG', 'Professeur')"));
    // Three cases: P1 has all fields filled, P2 has no department and must not be printed, P3 has
    // a department but neither function nor grade.
    Exec(QStringLiteral("INSERT INTO personne(mat, nom, pnom, tel) VALUES('P1', 'ABENA', 'Paul', '699001122'), "
                        "('P2', 'ZOBO', 'Eric', NULL), ('P3', 'BELLA', 'Marie', NULL)"));
    Exec(QStringLiteral("INSERT INTO personnel(mat, civilite, stat, spec, dept, id_fonction, id_grade, matricule_professionnel, "
                        "date_entree_administration) VALUES('P1', 'M.', 'Permanent', 'Maths', 1, 1, 1, 'MP-77', '%1-09-01'), "
                        "('P2', 'M.', 'Vacataire', 'SVT', NULL, NULL, NULL, NULL, NULL), "
                        "('P3', 'Mme', 'Vacataire', 'Chimie', 1, NULL, NULL, NULL, NULL)")
             .arg(year - 2));

    DialogTest::Answer(mrYes);
    Trigger(QStringLiteral("ouslepersonnel1"));
    TQRPreview* preview = nullptr;
    // The preview is not modal, so no hook can catch it. It is looked for among the open windows
    // after the trigger has returned.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<TQRPreview*>(w)) preview = p;
    ASSERT_TRUE(preview);
    EXPECT_TRUE(preview->isVisible());
    // Not modal, and the shared datasets are closed while it stays open.
    EXPECT_TRUE(DialogTest::FormsShown().isEmpty());
    // The preview must be able to save its pages without the data set, which the SaveAsPdf() call
    // below then does.
    EXPECT_FALSE(TQDataModule->ClientDataSetDonnees1->Active());
    const QString path = dir.filePath(QStringLiteral("personnel.pdf"));
    preview->SaveAsPdf(path);
    // Closed only once the pages are saved, so the interval covers the whole printing.
    impression.Fermer();
    const QString t = PdfText(path);
    EXPECT_TRUE(t.contains(QStringLiteral("Liste des enseignants")));
    // Entry is set to two years before the start, so a printing in 2026 gives 2026 - 2024 = "2
    // ans". If the year changes during the test, the later moment gives "3 ans", and the pattern
    // accepts either text.
    const QStringList anciennetes =
        impression.Textes([&](const QDateTime& m) { return QStringLiteral("%1 ans").arg(m.date().year() - (year - 2)); });
    // Empty cells leave only spaces, so the row of P3 goes from "Mme" straight to "Sciences" and
    // "Chimie". It carries the number 2 because P2 takes no number.
    const QRegularExpression rows(QStringLiteral("1\\s*P1\\s+ABENA Paul\\s+MP-77\\s+M\\.\\s+Enseignant\\s+Sciences\\s+PLEG\\s+Maths\\s+"
                                                 "Permanent\\s+(%1)\\s+699001122.*2\\s*P3\\s+BELLA Marie\\s+Mme\\s+Sciences\\s+Chimie")
                                      .arg(anciennetes.join(QLatin1Char('|'))),
                                  QRegularExpression::DotMatchesEverythingOption);
    EXPECT_TRUE(rows.match(t).hasMatch()) << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("ZOBO")));
    // The total counts the printed rows, not the three staff rows in the table.
    EXPECT_TRUE(t.contains(QStringLiteral("Soit un effectif de : 2")));
    EXPECT_TRUE(t.contains(QStringLiteral("TALVEN Duruzi")));
}

// Only the years are subtracted. An entry on 31 December 2025 already gives 2026 - 2025 = 1,
// written in the singular, whereas 5 January 2026 gives 0 and an empty text. A null date is
// treated like 0 years.
TEST(StaffListTest, SeniorityCountsCalendarYears)
{
    struct Case {
        QDate entree;
        QString texte;
        int annees;
    };
    for (const Case& c : std::initializer_list<Case>{{QDate(), QString(), 0},
                                                     {QDate(2026, 1, 5), QString(), 0},
                                                     {QDate(2025, 12, 31), QStringLiteral("1 an"), 1},
                                                     {QDate(2016, 6, 1), QStringLiteral("10 ans"), 10}}) {
        // Starts at a value the function should not return, so a branch that forgets to set the
        // count is noticed.
        int annees = -1;
        EXPECT_EQ(TImp_ListePersonnelForm::Anciennete(c.entree, 2026, &annees), c.texte);
        EXPECT_EQ(annees, c.annees);
    }
}

TEST_F(MenuDbTest, ReportCardItemsRefuseAnUnknownFormat)
{
    Recorder r;
    // Registering a name again replaces the opener made in SetUp(), so the real forms stay closed
    // and only the parameters they would receive are recorded.
    MenuRegistry::Register(QStringLiteral("Individuel1"), r.For(QStringLiteral("Individuel1")));
    MenuRegistry::Register(QStringLiteral("Parclase1"), r.For(QStringLiteral("Parclase1")));
    struct Case {
        const char* format;  // nullptr: NULL
        int modele;          // -1: refused
    };
    Exec(QStringLiteral("INSERT INTO configuration(nom_fr) VALUES('Lycée de Test')"));
    for (const Case& c : std::initializer_list<Case>{
             {nullptr, -1}, {"golden", -1}, {"", -1}, {"A4 ", -1}, {"A4", 0}, {"Standard", 1}, {"Golden", 2}}) {
        // Names the format in any failure of this pass. The null pointer needs its own text
        // because it cannot be printed as a string.
        SCOPED_TRACE(c.format ? c.format : "NULL");
        // The format is changed between triggers without rebuilding the menu, so each trigger must
        // read it afresh. Recognition is exact: "golden" in small letters and "A4 " with a
        // trailing space are both refused.
        Exec(c.format ? QStringLiteral("UPDATE configuration SET format_bulletin = '%1'").arg(QLatin1String(c.format))
                      : QStringLiteral("UPDATE configuration SET format_bulletin = NULL"));
        DialogTest::Reset();
        // Emptied together, so that index 0 and 1 below are the two items of this pass.
        r.opened.clear();
        r.contexts.clear();
        Trigger(QStringLiteral("Individuel1"));
        Trigger(QStringLiteral("Parclase1"));
        if (c.modele < 0) {
            // One refusal per item: both go through the same check, and neither reaches its
            // opener.
            EXPECT_EQ(DialogTest::Texts(), (QStringList{RefusFormatBulletin(), RefusFormatBulletin()}));
            EXPECT_EQ(DialogTest::Messages()[0].type, TMsgDlgType::mtWarning);
            EXPECT_TRUE(r.opened.isEmpty());
        } else {
            // Fatal, since the contexts are read by index next.
            ASSERT_EQ(r.opened, (QStringList{"Individuel1", "Parclase1"}));
            // The format travels as a number: 0 for A4, 1 for Standard and 2 for Golden. The forms
            // behind these items depend on this numbering, which therefore must not be shifted.
            EXPECT_EQ(r.contexts[0].Params.value(QStringLiteral("MODELE_BULLETIN")), QVariant(c.modele));
            EXPECT_EQ(r.contexts[1].Params.value(QStringLiteral("MODELE_BULLETIN")), QVariant(c.modele));
            EXPECT_TRUE(DialogTest::Texts().isEmpty()) << DialogTest::Texts().join('|').toStdString();
        }
    }
    // A year without its configuration row refuses too.
    Exec(QStringLiteral("DELETE FROM configuration"));
    DialogTest::Reset();
    Trigger(QStringLiteral("Individuel1"));
    EXPECT_EQ(DialogTest::Texts(), QStringList{RefusFormatBulletin()});
    // The refusal says where the format is chosen.
    EXPECT_EQ(RefusFormatBulletin(),
              QStringLiteral("Format de bulletin incorrect.\r\nChoisissez le format des bulletins (Standard, A4 ou Golden) dans "
                             "Paramètres > Paramètres propres à TALVEN Duruzi > Format Bulletin."));
}

// A new year's configuration row starts with the Standard report card, so a new school prints its
// cards without a detour through the settings.
TEST_F(MenuDbTest, ANewSchoolPrintsItsCardsInTheStandardFormat)
{
    Recorder r;
    MenuRegistry::Register(QStringLiteral("Individuel1"), r.For(QStringLiteral("Individuel1")));
    Exec(QStringLiteral("INSERT INTO configuration(nom_fr) VALUES('Lycée neuf')"));
    // The insert names no format, so the value comes from the database's own default and not from
    // a settings form.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT format_bulletin FROM configuration")).toString(), QStringLiteral("Standard"));
    Trigger(QStringLiteral("Individuel1"));
    ASSERT_EQ(r.opened, QStringList{"Individuel1"});
    // 1 is the number of Standard in the cases of ReportCardItemsRefuseAnUnknownFormat.
    EXPECT_EQ(r.contexts[0].Params.value(QStringLiteral("MODELE_BULLETIN")), QVariant(1));
    EXPECT_TRUE(DialogTest::Texts().isEmpty());
}

// Each form of a new school's road shows its own name in its title bar, not the program's and
// school's names that the desktop puts after it.
TEST_F(MenuDbTest, EachFormOfTheRoadShowsItsOwnNameInItsTitle)
{
    // Set to a name a title could wrongly include, so the last check of this test has something to
    // find.
    QApplication::setApplicationName(QStringLiteral("TALVEN Duruzi 2019 - Lycée de Test"));
    Exec(QStringLiteral("INSERT INTO configuration(nom_fr) VALUES('Lycée de Test')"));
    // Each entry holds the menu item to open, the class name under which the form is caught, and
    // the title it must show.
    const struct {
        const char* item;
        const char* classe;
        const char* titre;
    } cas[] = {
        {"Sections1", "TFormSection", "Gestion des Sections"},
        {"FichierNiveauMenuItem", "TFormManageNiveau", "Gestion des niveaux"},
        {"FichierClasseMenuItem", "TFormManageClasse", "Gestion des classes"},
        {"FichierMatiereMenuItem", "TMatiere", "Gestion des matières"},
        {"ScolariteEleveNouveauMenuItem", "TEnregElv", "Enregistrer un nouvel élève"},
        {"NotesEnregistrerMenuItem", "TFormSelectSCM", "Sélectionner une séquence, une classe et une matière"},
        {"ParametresGlobauxMenuItem", "TParametresEtablissementF", "Paramètres globaux de l'établissement"},
        {"ParamtrespropresTALVENReport1", "TFormParamReport", "Paramètres propres à TALVEN Duruzi"},
        {"Apprciationdesnotesetmoyennes1", "TFormParamAppreciation", "Paramètres des appréciations"},
        {"Paramtrerlescotes1", "TFormParamCote", "Paramètres des cotes"},
    };
    QStringList titres, attendus;
    for (const auto& c : cas) {
        // The title is read while the form is open, and mrCancel then closes it without confirming
        // anything. The reference to the list is valid because the hook runs inside the Open()
        // call of the same pass.
        DialogTest::OnForm(QLatin1String(c.classe), [&titres](QDialog* d) {
            titres << d->windowTitle();
            return int(mrCancel);
        });
        attendus << QString::fromUtf8(c.titre);
        // Goes straight to the registry, not through the menu, so neither rights nor menu checks
        // play a part. The context is empty, which these openers must accept.
        ASSERT_TRUE(MenuRegistry::Open(QLatin1String(c.item), TMenuContext{})) << c.item;
    }
    // A form that did not appear, or appeared under another class name, leaves a title out, so the
    // comparison covers the opening as well as the wording.
    EXPECT_EQ(titres, attendus);
    for (const QString& t : titres) EXPECT_FALSE(t.contains(QStringLiteral("TALVEN Duruzi 2019"))) << t.toStdString();
}

// The menu paths the forms name (an empty list, data changed elsewhere) are those of the menu.
TEST(MenuPaths, ThePathsTheFormsNameAreThoseOfTheMenu)
{
    // Forms quote these constants in their messages to send the user to the right place. Renaming
    // or moving an item in the menu tree makes the matching line fail until its constant follows.
    EXPECT_EQ(MenuItemPath(QStringLiteral("Sections1")), CheminMenuSections);
    EXPECT_EQ(MenuItemPath(QStringLiteral("FichierNiveauMenuItem")), CheminMenuNiveaux);
    EXPECT_EQ(MenuItemPath(QStringLiteral("FichierClasseMenuItem")), CheminMenuClasses);
    EXPECT_EQ(MenuItemPath(QStringLiteral("FichierMatiereMenuItem")), CheminMenuMatieres);
    EXPECT_EQ(MenuItemPath(QStringLiteral("FichierDepartementMenuItem")), CheminMenuDepartements);
    EXPECT_EQ(MenuItemPath(QStringLiteral("FichierEnseignantNouveauMenuItem")), CheminMenuNouveauPersonnel);
    EXPECT_EQ(MenuItemPath(QStringLiteral("NotesConsulterMenuItem")), CheminMenuConsultationNotes);
    EXPECT_EQ(MenuItemPath(QStringLiteral("FichierEnseignantGradeMenuItem")), CheminMenuGrades);
    EXPECT_EQ(MenuItemPath(QStringLiteral("MenuFichierPersonnelFonction")), CheminMenuFonctions);
    EXPECT_EQ(MenuItemPath(QStringLiteral("Salle1")), CheminMenuSalles);
    EXPECT_EQ(MenuItemPath(QStringLiteral("ParamtrerLesClassesMenuItem")), CheminMenuParametrerClasses);
    EXPECT_EQ(MenuItemPath(QStringLiteral("ParametresMatiereBulletinParClasseMenuItem")), CheminMenuMatieresParClasse);
    EXPECT_EQ(MenuItemPath(QStringLiteral("Crer1")), CheminMenuEvaluations);
    EXPECT_EQ(MenuItemPath(QStringLiteral("Paramtrerlescomptences1")), CheminMenuCompetences);
    EXPECT_EQ(MenuItemPath(QStringLiteral("ParametresParExamensSeriesExamensMenuItem")), CheminMenuExamens);
    EXPECT_EQ(MenuItemPath(QStringLiteral("ParametresParExamensSeriesSeriesMenuItem")), CheminMenuSeries);
    EXPECT_EQ(MenuItemPath(QStringLiteral("ScolariteEleveNouveauMenuItem")), CheminMenuNouvelEleve);
    EXPECT_EQ(MenuItemPath(QStringLiteral("NotesEnregistrerMenuItem")), CheminMenuSaisieNotes);
    EXPECT_EQ(MenuItemPath(QStringLiteral("NotesCalculerNotesSequentiellesMenuItem")), CheminMenuNotesSequentielles);
    EXPECT_EQ(MenuItemPath(QStringLiteral("NotesCalculerMoyennesParClasseMenuItem")), CheminMenuMoyennes);
    EXPECT_EQ(MenuItemPath(QStringLiteral("DisciplineAbsenceEleveEnregistrerMenuItem")), CheminMenuAbsences);
    EXPECT_EQ(MenuItemPath(QStringLiteral("DisciplineSanctionEnregistrerConsignesEtRetardsMenuItem")), CheminMenuConsignesEtRetards);
    EXPECT_EQ(MenuItemPath(QStringLiteral("DisciplineSanctionEnregistrerTraductionAuCDMenuItem")), CheminMenuTraductionAuCD);
    EXPECT_EQ(MenuItemPath(QStringLiteral("DisciplineSanctionEnregistrerExclusionDefinitiveMenuItem")), CheminMenuExclusionDefinitive);
    EXPECT_EQ(MenuItemPath(QStringLiteral("AdministrationUtilisateurConsulterMenuItem")), CheminMenuUtilisateurs);
    EXPECT_EQ(MenuItemPath(QStringLiteral("ParamtrespropresTALVENReport1")), CheminMenuParametresPropres);
    EXPECT_EQ(MenuItemPath(QStringLiteral("Modifierlesparamtres1")), CheminMenuParametres);
    EXPECT_EQ(MenuItemPath(QStringLiteral("ScolariteEleveChargerLesPhotosMenuItem")), CheminMenuChargerPhotos);
}

TEST_F(MenuDbTest, ReenrolmentNeedsAFormerSchoolYear)
{
    Recorder r;
    const QString item = QStringLiteral("ScolariteEleveAjouterUnAncienEleveMenuItem");
    // Takes the place of the real opener, so the years handed to the form can be read without
    // opening it.
    MenuRegistry::Register(item, r.For(item));
    // The database holds a single school year at this point, so the menu refuses before it calls
    // the opener.
    Trigger(item);
    EXPECT_EQ(DialogTest::Texts(),
              QStringList{"Aucune ancienne année scolaire.\r\nVous êtes à votre première année avec le projet TALVEN"});
    EXPECT_TRUE(r.opened.isEmpty());

    // AddYear() takes an offset from the current year and returns the name of the year it creates.
    // One year before and one after are added, to see how both are treated.
    const QString previous = AddYear(-1);
    const QString next = AddYear(1);
    DialogTest::Reset();
    Trigger(item);
    ASSERT_EQ(r.opened, QStringList{item});
    // The list leaves out the current year and puts the latest first. A later year is offered too,
    // so the list means "the other years" rather than only the past ones.
    EXPECT_EQ(r.contexts[0].Params.value(QStringLiteral("ANNEES")).toStringList(), (QStringList{next, previous}));
}

TEST_F(MenuDbTest, WiredItemsOpenTheirForms)
{
    Exec(QStringLiteral("INSERT INTO niveau(code, nom, ordre) VALUES('6E', 'Sixième', 1)"));
    // The language is looked up, not written as a number, because its identifier is set by the
    // database.
    Exec(QStringLiteral("INSERT INTO classe(code, lib, niv, id_langue) SELECT c, l, '6E', (SELECT MIN(id) FROM langue) "
                        "FROM (SELECT '6A' AS c, 'Sixième A' AS l UNION SELECT '6B', 'Sixième B') X"));
    QStringList journalUsers;
    QString journalTitle;
    DialogTest::OnForm(QStringLiteral("TJournal"), [&](QDialog* d) {
        auto* j = static_cast<TJournal*>(d);
        for (int i = 0; i < j->ComboBoxUtilisateur->count(); ++i) journalUsers << j->ComboBoxUtilisateur->itemText(i);
        journalTitle = j->windowTitle();
        // The journal must open with its latest entries first, by descending number, and on the
        // current school year.
        EXPECT_EQ(j->Trich, QStringLiteral("numero"));
        EXPECT_EQ(j->Trisens, QStringLiteral("DESC"));
        EXPECT_EQ(j->AnneeScolaire, Year);
        return int(mrClose);
    });
    QStringList sequences, classes;
    // The form fills its lists before it is shown, so they can be read as soon as the hook runs.
    DialogTest::OnForm(QStringLiteral("TCalCulNoteSeq"), [&](QDialog* d) {
        auto* seq = d->findChild<QComboBox*>(QStringLiteral("ComboBoxSequence"));
        auto* cls = d->findChild<QComboBox*>(QStringLiteral("ComboBoxClasse"));
        for (int i = 0; i < seq->count(); ++i) sequences << seq->itemText(i);
        for (int i = 0; i < cls->count(); ++i) classes << cls->itemText(i);
        return int(mrClose);
    });
    // Closes the form at once: for this one only the fact that it opens matters.
    DialogTest::OnForm(QStringLiteral("TCalculMoyenne"), [](QDialog*) { return int(mrClose); });
    DialogTest::OnForm(QStringLiteral("TModifPassUser"), [](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Modifier le mot de passe"));
        return int(mrClose);
    });
    DialogTest::OnForm(QStringLiteral("TListeUtilisateurs"), [](QDialog*) { return int(mrClose); });

    for (const char* item : {"AdministrationJournalMenuItem", "NotesCalculerNotesSequentiellesMenuItem",
                             "NotesCalculerMoyennesParClasseMenuItem", "FichierModifierMotDePasse",
                             "AdministrationUtilisateurConsulterMenuItem"})
        Trigger(QLatin1String(item));
    // This button runs the handler of the journal item, which is why "TJournal" ends the expected
    // list a second time.
    Accueil->BitBtnAbsence->click();
    EXPECT_EQ(DialogTest::FormsShown(), (QStringList{"TJournal", "TCalCulNoteSeq", "TCalculMoyenne", "TModifPassUser",
                                                     "TListeUtilisateurs", "TJournal"}));
    // The journal opens twice and may add its users to the list each time, so only the first entry
    // is checked. value(0) gives an empty string if the list is empty, and the test then fails
    // without crashing.
    EXPECT_EQ(journalUsers.value(0), QStringLiteral("Tout"));
    EXPECT_EQ(journalTitle, QStringLiteral("Journal des opérations sur la base de données"));
    EXPECT_EQ(sequences, (QStringList{"1", "2", "3", "4", "5", "6", "7"}));
    // The two classes inserted at the start of this test.
    EXPECT_EQ(classes.size(), 2);

    // The rights editor refuses a school year without any user.
    DialogTest::Reset();
    // No user has been added to the database by this test, which is the condition for the refusal.
    Trigger(QStringLiteral("AdministrationUtilisateurDroits"));
    EXPECT_EQ(DialogTest::Texts(),
              QStringList{"Aucun utilisateur n'est enregistré.\r\nCréez-en dans Administration > Utilisateur > Consulter."});
    EXPECT_TRUE(DialogTest::FormsShown().isEmpty());
}

// Through the login dialog: a teacher gets the reduced menu, the administrator who logs in after
// him in the same run his full menu.
TEST_F(MenuDbTest, LoginShapesTheMenu)
{
    Installer::SeedAdministrator(*Direct, Year, QStringLiteral("admin"), QStringLiteral("secret"),
                                 QStringLiteral("Lycée de Test"));
    // The table holds the SHA1 of the password, while the login form is given the clear text, so
    // the text here and in the login call must agree.
    Exec(QStringLiteral("INSERT INTO utilisateur(login, pass, etat, nom, is_enseignant) "
                        "VALUES('prof', SHA1('cle-prof'), '1', 'Professeur', '1')"));
    // A teacher's login is his staff matricule.
    Exec(QStringLiteral("INSERT INTO personnel(mat) VALUES('prof')"));
    // The teacher receives every right there is. What his menu then lacks is due to his being a
    // teacher, not to a missing right.
    for (const QString& d : DroitsCodes())
        Exec(QStringLiteral("INSERT INTO droits(utilisateur, droit) VALUES('prof', '%1')").arg(d));
    // The fixture's session is already that of a user, so the login is emptied to start as the
    // program does.
    Session().Login.clear();
    Password = new TPassword(Accueil);
    // The form is prepared before it is shown, and the same instance serves both logins below.
    Password->InitData();
    Password->show();
    auto login = [](const char* user, const char* pass) {
        Password->EditLogin->setText(QLatin1String(user));
        Password->Edit2->setText(QLatin1String(pass));
        Password->BitBtn1Click();
    };
    login("prof", "cle-prof");
    // Fatal, since the menu checks mean nothing if the login was refused.
    ASSERT_TRUE(Accueil->isVisible());
    EXPECT_TRUE(Session().IsEnseignant);
    EXPECT_FALSE(Accueil->MenuItemAccessible(QStringLiteral("ScolariteMenuItem")));
    EXPECT_FALSE(Accueil->MenuItemAccessible(QStringLiteral("AdministrationJournalMenuItem")));
    // Marks stay open to a teacher, while enrolment and the journal, whose rights he also holds,
    // are closed to him.
    EXPECT_TRUE(Accueil->MenuItemAccessible(QStringLiteral("NotesCalculerNotesSequentiellesMenuItem")));
    EXPECT_TRUE(Accueil->BitBtn2->isVisibleTo(Accueil));
    EXPECT_FALSE(Accueil->BitBtnEleves->isVisibleTo(Accueil));

    // Logging out asks for confirmation, so the answer must be ready before the handler is called.
    DialogTest::Answer(mrYes);
    Accueil->FichierDeconnexionMenuItemClick();
    login("admin", "secret");
    ASSERT_TRUE(Accueil->isVisible());
    // The flag left by the teacher must be reset by the second login, or the administrator would
    // keep the reduced menu.
    EXPECT_FALSE(Session().IsEnseignant);
    // The first administrator's rights: user accounts and the journal among them.
    EXPECT_TRUE(Accueil->MenuItemAccessible(QStringLiteral("ScolariteMenuItem")));
    // The expected value is taken from the list of initial rights instead of being written as
    // true, so the test follows that list if it changes.
    EXPECT_EQ(Accueil->MenuItemAccessible(QStringLiteral("AdministrationJournalMenuItem")),
              DroitsAdministrateurInitial().contains(Droit::JOURNAL_CONSULTATION));
    EXPECT_EQ(Accueil->MenuItemAccessible(QStringLiteral("AdministrationUtilisateurDroits")),
              DroitsAdministrateurInitial().contains(Droit::USR_CREATION));
}
