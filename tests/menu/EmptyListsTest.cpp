// A list that stays empty because what fills it is not recorded yet says which menu item creates
// it. Every registered item is opened on a school holding nothing yet (a new year: no section,
// level, class, subject, staff or student; every right) and each form it reaches is looked at as
// it shows: every list it leaves empty (a drop-down list, a grid, a list box) names an item of the
// main menu by its path, or waits for a choice in the list above it; the table below holds what
// each item names (an item that opens no form names it in its message). The same walk runs on a
// school holding its structure but no student, assignment or mark, where the lists filled from a
// first choice (the subjects of the first class, ...) are empty; and a few forms are driven through
// a choice that leaves the list under it empty. The lists a form fills itself name its button until
// a row is saved through it; the re-enrolment in a year without section says that one is made first.

#include "EcoleAvecNotes.h"

#include "DlgSection.h"
#include "ListeVide.h"
#include "ParametresParClasseU.h"
#include "SelectMatiereEnseignantU.h"
#include "UAjouterAncienEleve.h"
#include "UnitFormSection.h"
#include "UnitManageClasse.h"
#include "UnitManageNiveau.h"
#include "matiereU.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <map>
#include <ostream>
#include <set>
#include <vector>

namespace {

using namespace ecole_avec_notes;

// A new school year as the first-run wizard leaves it: the school's name, nothing else.
class EcoleVide : public MarksTest {
public:
    void Preparer()
    {
        SetUp();
        Exec(QStringLiteral("INSERT INTO configuration(nom_fr, format_bulletin) VALUES('Lycée de Test', 'Standard')"));
    }
    void Finir() { TearDown(); }
    using DbTest::AddYear;
    using DbTest::Exec;
    void TestBody() override {}
};

// A school holding its structure and nothing else: section GEN with level N6 (classes 6A and 6B)
// and level N5 (no class), section TECH without level; subjects MATH and FRAN; teacher P1, of the
// department Sciences, teaching MATH in 6A; 6B has no subject. No student, assignment or mark.
class EcoleSansEleves : public MarksTest {
public:
    void Preparer()
    {
        SetUp();
        for (const char* sql : {
                 "INSERT INTO configuration(nom_fr, format_bulletin) VALUES('Lycée de Test', 'Standard')",
                 "INSERT INTO section(id, code, libelle, id_langue) VALUES(1, 'GEN', 'Général', 1), (2, 'TECH', 'Technique', 1)",
                 "INSERT INTO niveau(code, nom, ordre, id_section) VALUES('N6', 'Sixième', 1, 1), ('N5', 'Cinquième', 2, 1)",
                 "INSERT INTO classe(code, lib, niv, id_langue) VALUES('6A', 'Sixième A', 'N6', 1), ('6B', 'Sixième B', 'N6', 1)",
                 "INSERT INTO matiere(code, lib) VALUES('MATH', 'Mathématiques'), ('FRAN', 'Français')",
                 "INSERT INTO departement(num, nom) VALUES(1, 'Sciences')",
                 "INSERT INTO personne(mat, nom, pnom, typ) VALUES('P1', 'MBARGA', 'Jean', 'personnel')",
                 "INSERT INTO personnel(mat, civilite, dept) VALUES('P1', 'M.', 1)",
                 "INSERT INTO classe_matiere(classe, matiere, coefficient, groupe, enseignant) VALUES('6A', 'MATH', 4, 1, 'P1')",
             })
            Exec(QString::fromUtf8(sql));
    }
    void Finir() { TearDown(); }
    void TestBody() override {}
};

// The paths of the main menu's items, as the main window shows them.
const QStringList& CheminsDuMenu()
{
    static const QStringList chemins = [] {
        QStringList l;
        for (const TMenuNode& n : MainMenuTree())
            if (n.HasHandler) l << MenuItemPath(n.Name);
        return l;
    }();
    return chemins;
}

// The menu paths a text names.
QStringList CheminsNommes(const QString& texte)
{
    QStringList l;
    for (const QString& c : CheminsDuMenu())
        if (texte.contains(c)) l << c;
    return l;
}

// The lists that may stay empty without naming a menu: each is filled by its own form (the form's
// "Nouveau" or "Ajouter" creates what it lists), or records what other forms do.
struct TSansIndication {
    const char* fiche;
    const char* liste;
};
const TSansIndication kSansIndication[] = {
    // The record of every operation: each operation writes it.
    {"TJournal", "DBGrid1"},
    // Lists of a form that creates their rows itself.
    {"TListeUtilisateurs", "DBGrid1"},
    {"TFormSection", "DBGridSection"},
    {"TFormManageNiveau", "DBGrid1"},
    {"TFormManageClasse", "DBGrid1"},
    {"TMatiere", "DBGrid1"},
    {"TFormDepartement", "DBGrid1"},
    {"TFormSalle", "DBGrid1"},
    {"TFormGrade", "DBGrid1"},
    {"TFormFonctionPersonnel", "DBGrid1"},
    {"TConsultationEnseignantForm", "DBGrid1"},
    {"TConsultElv", "DBGrid1"},
    {"TFormExamen", "DBGrid1"},
    {"TFormSerie", "DBGrid1"},
    {"TParametresParClasse", "DBGrid1"},
    {"TFormConfigEvaluationBySubject", "DBGridDevoirs"},
    {"TFormParametrerMatiereRattrapage", "DBGridMatieres"},
    {"TFormParametreCompetences", "DBGrid1"},
    {"TFormParamCote", "DBGridCote"},
    {"TFormListeDerogation", "DBGrid1"},
    // The students picked for the cards: the user fills it from the list beside it.
    {"TSelectEleveForm", "CheckListBoxSelected"},
};

bool SansIndication(const QString& fiche, const QString& liste)
{
    for (const TSansIndication& s : kSansIndication)
        if (fiche == QLatin1String(s.fiche) && liste == QLatin1String(s.liste)) return true;
    return false;
}

// What each item names on the school that holds nothing: the menu items that create what its
// forms' empty lists lack (or what its message says is missing).
struct TAttendu {
    const char* item;
    std::vector<const char*> chemins;
};
const std::vector<TAttendu>& Attendus()
{
    static const std::vector<TAttendu> attendus{
        {"AdministrationUtilisateurCompteEnseignant", {"Fichier > Personnel > Nouveau"}},
        {"AdministrationUtilisateurDroits", {"Administration > Utilisateur > Consulter"}},
        {"Consulter1", {"Fichier > Classe"}},
        {"Dcisionduconseildeclasse1", {"Fichier > Classe"}},
        {"DisciplineAbsenceEleveConsulterMenuItem", {"Fichier > Niveau"}},
        {"DisciplineAbsenceEleveEleveParticulierMenuItem", {"Fichier > Classe", "Scolarité > Élève > Nouveau"}},
        {"DisciplineAbsenceEleveEnregistrerMenuItem", {"Fichier > Niveau"}},
        {"DisciplineImprimerBorderauConduiteDisciplinaireMenuItem", {"Fichier > Classe"}},
        {"DisciplineImprimerReleveConduiteDisciplinaireMenuItem", {"Fichier > Classe"}},
        {"DisciplineImprimerReleveDesAbsencesDesElevesMenuItem", {"Fichier > Classe"}},
        {"DisciplineSanctionConsulterMenuItem", {"Fichier > Classe"}},
        {"DisciplineSanctionEnregistrerConsignesEtRetardsMenuItem", {"Fichier > Classe"}},
        {"DisciplineSanctionEnregistrerExclusionDefinitiveMenuItem", {"Fichier > Classe", "Scolarité > Élève > Nouveau"}},
        {"DisciplineSanctionEnregistrerTraductionAuCDMenuItem", {"Fichier > Classe", "Scolarité > Élève > Nouveau"}},
        {"Dtaillparclasse1", {"Paramètres > Paramétrer les différentes sections"}},
        {"EleveDemissionaireParClasse", {"Fichier > Classe"}},
        {"EleveDemissionaireParNiveau", {"Fichier > Niveau"}},
        {"EleveExcluParClasse", {"Fichier > Classe"}},
        {"EleveExcluParNiveau", {"Fichier > Niveau"}},
        {"ElevePromuParClasse", {"Fichier > Classe"}},
        {"ElevePromuParNiveau", {"Fichier > Niveau"}},
        {"EleveRedoublantParClasse", {"Fichier > Classe"}},
        {"EleveRedoublantParNiveau", {"Fichier > Niveau"}},
        {"EtaEtImpressionPVTrimestrielMenuItem", {"Fichier > Classe"}},
        {"EtatEtImpressionBulletinsvaluationsIndividuel", {"Fichier > Classe", "Scolarité > Élève > Nouveau"}},
        {"EtatEtImpressionBulletinsvaluationsParclasse", {"Fichier > Classe"}},
        {"EtatImpressionImprimerCandidatSelectionneExamen", {"Paramètres > Paramétrer les examens et les séries > Examens", "Paramètres > Paramétrer les examens et les séries > Séries"}},
        {"EtatImpressionImprimerTouslescandidatsExamen", {"Paramètres > Paramétrer les examens et les séries > Examens", "Paramètres > Paramétrer les examens et les séries > Séries"}},
        {"FichierClasseMenuItem", {"Fichier > Niveau"}},
        {"FichierEnseignantNouveauMenuItem", {"Fichier > Département", "Fichier > Personnel > Grade"}},
        {"FichierImporterListeElevesMenuItem", {"Fichier > Classe"}},
        {"FichierNiveauMenuItem", {"Paramètres > Paramétrer les différentes sections"}},
        {"Gnrerlescartesdidentitsscolaires", {"Fichier > Niveau", "Scolarité > Élève > Nouveau"}},
        {"Individuel1", {"Scolarité > Élève > Nouveau"}},
        {"ListeFormate1", {"Fichier > Classe"}},
        {"Listedesauvegarde1", {"Fichier > Classe"}},
        {"MenuItemTableauHonneu", {"Paramètres > Paramétrer les différentes sections"}},
        {"Modifier1", {"Paramètres > Paramétrer les évaluations > Créer globalement"}},
        {"NotesAnnulerDevoirMenuItem", {"Fichier > Classe"}},
        {"NotesAnnulerUneSaisieMenuItem", {"Fichier > Classe"}},
        {"NotesCalculerMoyenneDUnEleveMenuItem", {"Fichier > Classe", "Scolarité > Élève > Nouveau"}},
        {"NotesCalculerMoyennesParClasseMenuItem", {"Fichier > Classe"}},
        {"NotesCalculerNotesSequentiellesMenuItem", {"Fichier > Classe"}},
        {"NotesConsulterMenuItem", {"Fichier > Classe"}},
        {"NotesEnregistrerMenuItem", {"Fichier > Classe"}},
        {"NotesImporterMenuItem", {"Paramètres > Paramétrer les différentes sections"}},
        {"NotesImprimerBordereauDeNotesMenuItem", {"Fichier > Classe"}},
        {"NotesImprimerNotesParClasseMenuItem", {"Fichier > Classe"}},
        {"NotesImprimerRelevdenotesdunlveMenuItem", {"Fichier > Classe", "Scolarité > Élève > Nouveau"}},
        {"NotesImprimerResultatsDesElevesMenuItem", {"Fichier > Classe"}},
        {"NotesImprimerStatistiquesParMatiereMenuItem", {"Fichier > Matière"}},
        {"NotesModifierLesNotesDUneEleveMenuItem", {"Fichier > Classe"}},
        {"NotesReconduireLesNotesMenuItem", {"Fichier > Classe", "Fichier > Niveau", "Paramètres > Paramétrer les différentes sections"}},
        {"Notesdunlve1", {"Fichier > Classe", "Scolarité > Élève > Nouveau"}},
        {"Orientation1", {"Paramètres > Paramétrer les examens et les séries > Séries"}},
        {"PVEvaluations1", {"Paramètres > Paramétrer les différentes sections"}},
        {"ParGrade1", {"Fichier > Personnel > Grade"}},
        {"ParametresMatiereBulletinParClasseMenuItem", {"Fichier > Niveau"}},
        {"ParametresParNiveauMenuItem", {"Fichier > Niveau"}},
        {"ParamtrerLesClassesMenuItem", {"Paramètres > Paramétrer les différentes sections"}},
        {"Paramtrerlescomptences1", {"Paramètres > Paramétrer les différentes sections"}},
        {"Paramtrerlesmatiresdurattrapage1", {"Fichier > Niveau"}},
        {"Parclase1", {"Fichier > Classe"}},
        {"Pardpartement1", {"Fichier > Département"}},
        {"Parfonction1", {"Fichier > Personnel > Fonction"}},
        {"Parmatire1", {"Paramètres > Paramétrer les différentes sections"}},
        {"Reconduireleparamtragedesmatiresdubulletindneclasseversuneautre1", {"Fichier > Classe"}},
        {"Repartitiondesmatiresparclasse1", {"Fichier > Classe"}},
        {"Rsumtouteslesclasses1", {"Paramètres > Paramétrer les différentes sections"}},
        {"Saisirlesfichesdecandidaturauxexamens1", {"Paramètres > Paramétrer les examens et les séries > Examens", "Paramètres > Paramétrer les examens et les séries > Séries"}},
        {"ScolariteEleveNouveauMenuItem", {"Fichier > Classe", "Fichier > Niveau", "Paramètres > Paramétrer les différentes sections"}},
        {"ScolariteEleveTransfererListeEleves", {"Fichier > Classe"}},
        {"ScolariteImprimerCertificatScolaritMenuItem", {"Fichier > Classe", "Scolarité > Élève > Nouveau"}},
        {"ScolariteImprimerDemandedeTransfertMenuItem", {"Fichier > Classe", "Scolarité > Élève > Nouveau"}},
        {"SuiviDesModificationsMenuItem", {"Fichier > Classe"}},
        {"Suppressiongroupedeslves1", {"Paramètres > Paramétrer les différentes sections"}},
        {"TListInsc", {"Fichier > Classe", "Scolarité > Élève > Nouveau"}},
        {"TListInsc.Appel9", {"Notes > Calculer > Moyennes par classe"}},
        {"TraitementDecisionConseilDisciplineMenuItem", {"Fichier > Niveau"}},
        {"ransfrerleparamtragedescomptenceduneclasseversuneautre1", {"Paramètres > Paramétrer les différentes sections"}},
    };
    return attendus;
}

// What an empty list shows the user: a drop-down list in place of an entry, a grid in its middle.
QString Affichee(QWidget* liste)
{
    if (auto* c = qobject_cast<QComboBox*>(liste)) return c->placeholderText();
    auto* v = qobject_cast<QAbstractItemView*>(liste);
    auto* etiquette = v ? v->viewport()->findChild<QLabel*>(QStringLiteral("IndicationListeVide")) : nullptr;
    return etiquette && !etiquette->isHidden() ? etiquette->text() : QString();
}

QString Nom(const QWidget* liste, int rang)
{
    return liste->objectName().isEmpty()
               ? QString::fromLatin1(liste->metaObject()->className()) + QLatin1Char('#') + QString::number(rang)
               : liste->objectName();
}

// The lists of a form the user can use, empty: drop-down lists, grids and list boxes the form did
// not hide or disable in this mode (a list on a panel or page shown later counts).
std::vector<std::pair<QString, QWidget*>> ListesVides(QDialog* form)
{
    std::vector<std::pair<QString, QWidget*>> vides;
    int rang = 0;
    for (QWidget* w : form->findChildren<QWidget*>()) {
        if (w->window() != form) continue;
        auto* c = qobject_cast<QComboBox*>(w);
        auto* v = qobject_cast<QAbstractItemView*>(w);
        if (!c && !v) continue;
        if (v) {
            if (qobject_cast<QHeaderView*>(v)) continue;
            bool deListe = false;
            for (QWidget* p = v->parentWidget(); p && !deListe; p = p->parentWidget()) deListe = qobject_cast<QComboBox*>(p);
            if (deListe || !v->model()) continue;
        }
        ++rang;
        if (w->isHidden() || !w->isEnabled()) continue;
        const bool vide = c ? c->count() == 0 : v->model()->rowCount(v->rootIndex()) == 0;
        if (vide) vides.emplace_back(Nom(w, rang), w);
    }
    return vides;
}

// Opens an item as the user does, and looks at each form it reaches: the faults (an empty list
// that names no menu) and the menu paths named, by the lists and by the messages.
template <class Ecole>
class Parcours : public SurEcoleAvecNotes<QString, Ecole> {
protected:
    void Explorer(QDialog* form)
    {
        const QString fiche = QString::fromLatin1(form->metaObject()->className());
        for (const auto& [nom, liste] : ListesVides(form)) {
            const QString indication = ListeVide::Indication(liste);
            const QString cle = fiche + QLatin1Char('.') + nom;
            // The user sees what the list says.
            if (Affichee(liste) != indication) {
                fautes_[cle] = QStringLiteral("montre « ") + Affichee(liste) + QStringLiteral(" » au lieu de « ") + indication +
                               QStringLiteral(" »");
                continue;
            }
            if (ListeVide::EnAttente(liste)) {
                // It waits for a choice, and says which.
                if (!indication.startsWith(QStringLiteral("Choisissez d'abord ")) || indication.contains(QStringLiteral("au-dessus")))
                    fautes_[cle] = QStringLiteral("attend un choix sans dire lequel : « ") + indication + QStringLiteral(" »");
                continue;
            }
            const QStringList chemins = CheminsNommes(indication);
            for (const QString& c : chemins) nommes_.insert(c);
            if (chemins.isEmpty() && !SansIndication(fiche, nom))
                fautes_[cle] = QStringLiteral("ne nomme aucun menu : « ") + indication + QStringLiteral(" »");
        }
    }

    void Ouvrir(const QString& item)
    {
        // Each form reached is looked at as it shows, then closed.
        this->OuvrirJusquAuBout(
            item,
            [this](QDialog* form) {
                return ExecuterPuis(form, [this, form] {
                    Explorer(form);
                    if (form->isVisible()) form->reject();
                });
            },
            [this] {
                fautes_.clear();
                nommes_.clear();
                // A printout of the menu asks before it runs: the user goes on; a folder asked for is given.
                for (int i = 0; i < 4; ++i) DialogTest::Answer(mrYes);
                DialogTest::AnswerPath(QDir::tempPath());
            });
        for (const QString& texte : DialogTest::Texts())
            for (const QString& c : CheminsNommes(texte)) nommes_.insert(c);
    }

    void VerifierFautes()
    {
        for (const auto& [liste, indication] : fautes_)
            ADD_FAILURE() << "liste vide " << liste.toStdString() << " : " << indication.toStdString();
    }

    std::map<QString, QString> fautes_;  // list -> what is wrong with it
    std::set<QString> nommes_;           // the menu paths named
};

class EmptyListsOnANewSchool : public Parcours<EcoleVide> {};
class EmptyListsOnASchoolWithoutStudents : public Parcours<EcoleSansEleves> {};

std::string NomDItem(const ::testing::TestParamInfo<QString>& info)
{
    return NomDeTest(info.param);
}

} // namespace

TEST_P(EmptyListsOnANewSchool, EachEmptyListNamesTheMenuItemThatFillsIt)
{
    const QString item = GetParam();
    Ouvrir(item);
    VerifierFautes();

    const TAttendu* attendu = nullptr;
    for (const TAttendu& a : Attendus())
        if (item == QLatin1String(a.item)) attendu = &a;
    QStringList nommes;
    for (const QString& c : nommes_) nommes << c;
    if (!attendu) {
        EXPECT_TRUE(nommes.isEmpty()) << "absent du tableau : {\"" << item.toStdString() << "\", {\""
                                      << nommes.join(QStringLiteral("\", \"")).toStdString() << "\"}},";
        return;
    }
    QStringList attendus;
    for (const char* c : attendu->chemins) attendus << QString::fromUtf8(c);
    attendus.sort();
    EXPECT_EQ(nommes, attendus);
}

INSTANTIATE_TEST_SUITE_P(EveryRegisteredItem, EmptyListsOnANewSchool, ::testing::ValuesIn(ElementsEnregistres()), NomDItem);

TEST_P(EmptyListsOnASchoolWithoutStudents, EachEmptyListNamesTheMenuItemThatFillsIt)
{
    Ouvrir(GetParam());
    VerifierFautes();
}

INSTANTIATE_TEST_SUITE_P(EveryRegisteredItem, EmptyListsOnASchoolWithoutStudents, ::testing::ValuesIn(ElementsEnregistres()), NomDItem);

namespace {

// A choice in a form that leaves the list under it empty: the item, the choices made (list, entry
// shown), the list then empty and the menu item it names.
struct TChoix {
    const char* liste;
    const char* entree;
};
struct TCasDependant {
    const char* item;
    const char* fiche;
    std::vector<TChoix> choix;
    const char* liste;
    const char* chemin;
};

void PrintTo(const TCasDependant& c, std::ostream* os)
{
    *os << c.item << " > " << c.liste;
}

const std::vector<TCasDependant>& CasDependants()
{
    static const std::vector<TCasDependant> cas{
        // A section without level, a level without class.
        {"Dtaillparclasse1", "TFormParamEtatSaisieNote", {{"ComboBoxSection", "Technique"}}, "ComboBoxNiveau", "Fichier > Niveau"},
        {"Dtaillparclasse1", "TFormParamEtatSaisieNote", {{"ComboBoxSection", "Général"}, {"ComboBoxNiveau", "Cinquième"}},
         "ComboBoxClasse", "Fichier > Classe"},
        {"ParamtrerLesClassesMenuItem", "TFormListeDesClasses", {{"ComboBoxNiveau", "Cinquième"}}, "dbgrid1", "Fichier > Classe"},
        // A class without subject: the carry-over, the assignment set-up.
        {"NotesReconduireLesNotesMenuItem", "TTransfererNote", {{"ComboBoxClasse", "Sixième B"}}, "ComboBoxMatiere1",
         "Paramètres > Paramétrer les matières du bulletin par classe"},
        {"Parmatire1", "TFormConfigEvaluationBySubject", {{"ComboBoxClasse", "Sixième B"}}, "ComboBoxMatiere",
         "Paramètres > Paramétrer les matières du bulletin par classe"},
        // A subject without assignment.
        {"NotesReconduireLesNotesMenuItem", "TTransfererNote", {{"ComboBoxClasse", "Sixième A"}, {"ComboBoxMatiere2", "Mathématiques"}},
         "ComboBoxDevoir2", "Paramètres > Paramétrer les évaluations > Créer globalement"},
        {"NotesAnnulerUneSaisieMenuItem", "TFormAnnulationSaisie", {{"ComboBoxClasse", "Sixième A"}}, "ComboBoxMatiere",
         "Paramètres > Paramétrer les évaluations > Créer globalement"},
        {"NotesConsulterMenuItem", "TConsultNotes", {{"ComboBoxClasse", "Sixième A"}}, "ComboBoxSequence",
         "Paramètres > Paramétrer les évaluations > Créer globalement"},
        // A class without student.
        {"ScolariteImprimerCertificatScolaritMenuItem", "TListInsc", {{"ComboBoxClasse", "Sixième A"}}, "DBGrid1",
         "Scolarité > Élève > Nouveau"},
        {"ScolariteEleveTransfererListeEleves", "TFormTransfertEleve", {{"ComboBoxClasseDepart", "Sixième B"}}, "CheckListBoxEleves",
         "Scolarité > Élève > Nouveau"},
        // A class without sanction, of each type.
        {"DisciplineSanctionConsulterMenuItem", "TConsultSanc", {{"ComboBoxClasse", "Sixième A"}, {"ComboBoxTypeSaction", "Consigne"}},
         "DBGrid1", "Discipline > Sanction > Enregistrer > Consignes et retards"},
        {"DisciplineSanctionConsulterMenuItem", "TConsultSanc", {{"ComboBoxClasse", "Sixième A"}, {"ComboBoxTypeSaction", "Retard"}},
         "DBGrid1", "Discipline > Sanction > Enregistrer > Consignes et retards"},
        {"DisciplineSanctionConsulterMenuItem", "TConsultSanc",
         {{"ComboBoxClasse", "Sixième A"}, {"ComboBoxTypeSaction", "Conseil de discipline"}}, "DBGrid1",
         "Discipline > Sanction > Enregistrer > Traduction au CD"},
        {"DisciplineSanctionConsulterMenuItem", "TConsultSanc",
         {{"ComboBoxClasse", "Sixième A"}, {"ComboBoxTypeSaction", "Exclusion définitive"}}, "DBGrid1",
         "Discipline > Sanction > Enregistrer > Exclusion définitive"},
    };
    return cas;
}

class DependentEmptyList : public SurEcoleAvecNotes<TCasDependant, EcoleSansEleves> {};

} // namespace

TEST_P(DependentEmptyList, NamesTheMenuItemThatFillsItOnceTheChoiceAboveIsMade)
{
    const TCasDependant& c = GetParam();
    QString avant, apres;
    bool atteinte = false;
    DialogTest::Reset();
    DialogTest::OnForm(QString::fromUtf8(c.fiche), [&](QDialog* form) {
        return ExecuterPuis(form, [&, form] {
            atteinte = true;
            auto* liste = form->findChild<QWidget*>(QString::fromUtf8(c.liste));
            if (!liste) {
                ADD_FAILURE() << "pas de liste " << c.liste;
                form->reject();
                return;
            }
            avant = ListeVide::Indication(liste);
            for (const TChoix& choix : c.choix) {
                auto* l = form->findChild<QComboBox*>(QString::fromUtf8(choix.liste));
                const int i = l ? l->findText(QString::fromUtf8(choix.entree)) : -1;
                if (i < 0) {
                    ADD_FAILURE() << choix.liste << " sans « " << choix.entree << " »";
                    break;
                }
                l->setCurrentIndex(i);
                emit l->activated(i);
            }
            auto* v = qobject_cast<QAbstractItemView*>(liste);
            auto* l = qobject_cast<QComboBox*>(liste);
            EXPECT_TRUE(l ? l->count() == 0 : v && v->model()->rowCount() == 0) << c.liste << " n'est pas vide";
            apres = ListeVide::Indication(liste);
            form->reject();
        });
    });
    EXPECT_TRUE(OuvrirElement(QString::fromUtf8(c.item)));
    FermerFenetresOuvertes();
    ASSERT_TRUE(atteinte) << DialogTest::Texts().join(" | ").toStdString();
    EXPECT_TRUE(apres.contains(QString::fromUtf8(c.chemin))) << "avant le choix « " << avant.toStdString() << " », après « "
                                                              << apres.toStdString() << " »";
}

INSTANTIATE_TEST_SUITE_P(ChoicesThatEmptyTheListUnderThem, DependentEmptyList, ::testing::ValuesIn(CasDependants()),
                         [](const ::testing::TestParamInfo<TCasDependant>& info) {
                             return NomDeTest(QString::fromUtf8(info.param.fiche) + QLatin1Char('_') + QString::fromUtf8(info.param.liste) +
                                              QLatin1Char('_') + QString::number(info.index));
                         });

namespace {

using TExec = std::function<void(const QString&)>;

// A list whose rows its own form creates, its form opened on a new school: the text it shows, and
// how a row is saved through the form (what the row needs is written first, and the form's lists
// read again as a new opening reads them); the first cell of the row saved.
struct TCasListePropre {
    const char* item;
    const char* fiche;
    const char* liste;
    const char* texte;
    std::function<void(QDialog*, const TExec&)> enregistrer;
    const char* ligne;
};

void PrintTo(const TCasListePropre& c, std::ostream* os)
{
    *os << c.item;
}

const std::vector<TCasListePropre>& CasListesPropres()
{
    static const std::vector<TCasListePropre> cas{
        {"Sections1", "TFormSection", "DBGridSection", "Aucune section : créez-en avec « Nouveau ».",
         [](QDialog* d, const TExec&) {
             DialogTest::OnForm(QStringLiteral("TFrmDlgSection"), [](QDialog* dd) {
                 auto* s = static_cast<TFrmDlgSection*>(dd);
                 s->EditCode->setText(QStringLiteral("GEN"));
                 s->EditLibelle->setText(QStringLiteral("Général"));
                 s->ComboBoxLangue->setCurrentIndex(0);
                 s->BitBtnEnregistrerClick();
                 return int(mrCancel);
             });
             static_cast<TFormSection*>(d)->BitBtnNouveauClick();
         },
         "GEN"},
        {"FichierNiveauMenuItem", "TFormManageNiveau", "DBGrid1", "Aucun niveau : créez-en avec « Nouveau ».",
         [](QDialog* d, const TExec& exec) {
             exec(QStringLiteral("INSERT INTO section(code, libelle, id_langue) VALUES('GEN', 'Général', 1)"));
             auto* f = static_cast<TFormManageNiveau*>(d);
             f->Preparer();
             f->BitBtnNouveauClick();
             f->ComboBoxSection->setCurrentIndex(0);
             f->ComboBoxSectionChange();
             f->EditCode->setText(QStringLiteral("N6"));
             f->EditNom->setText(QStringLiteral("Sixième"));
             f->BitBtnValiderClick();
             f->BitBtnFermerBasClick();
         },
         "N6"},
        {"FichierClasseMenuItem", "TFormManageClasse", "DBGrid1", "Aucune classe : créez-en avec « Nouvelle ».",
         [](QDialog* d, const TExec& exec) {
             exec(QStringLiteral("INSERT INTO section(id, code, libelle, id_langue) VALUES(1, 'GEN', 'Général', 1)"));
             exec(QStringLiteral("INSERT INTO niveau(code, nom, ordre, id_section) VALUES('N6', 'Sixième', 1, 1)"));
             auto* f = static_cast<TFormManageClasse*>(d);
             f->Preparer();
             f->BitBtn3Click();
             f->EditCode->setText(QStringLiteral("6A"));
             f->EditLibelle->setText(QStringLiteral("Sixième A"));
             f->ComboBoxNiveau->setCurrentIndex(0);
             f->ComboBoxNiveauChange();
             f->ComboBoxLangue->setCurrentIndex(0);
             f->BitBtn1Click();
             f->BitBtn8Click();
         },
         "6A"},
        {"FichierMatiereMenuItem", "TMatiere", "DBGrid1", "Aucune matière : créez-en avec « Nouvelle ».",
         [](QDialog* d, const TExec&) {
             auto* f = static_cast<TMatiere*>(d);
             f->BitBtn3Click();
             f->Edit2->setText(QStringLiteral("MATH"));
             f->Edit3->setText(QStringLiteral("Mathématiques"));
             f->BitBtn1Click();
             f->BitBtn7Click();
         },
         "MATH"},
        // No class yet: the grid waits for one; a class without subject says which button gives it one.
        {"ParametresMatiereBulletinParClasseMenuItem", "TParametresParClasse", "DBGrid1", "Choisissez d'abord une classe.",
         [](QDialog* d, const TExec& exec) {
             for (const char* sql : {"INSERT INTO section(id, code, libelle, id_langue) VALUES(1, 'GEN', 'Général', 1)",
                                     "INSERT INTO niveau(code, nom, ordre, id_section) VALUES('N6', 'Sixième', 1, 1)",
                                     "INSERT INTO classe(code, lib, niv, id_langue) VALUES('6A', 'Sixième A', 'N6', 1)",
                                     "INSERT INTO matiere(code, lib) VALUES('MATH', 'Mathématiques')",
                                     "INSERT INTO departement(num, nom) VALUES(1, 'Sciences')",
                                     "INSERT INTO personne(mat, nom, pnom, typ) VALUES('P1', 'MBARGA', 'Jean', 'personnel')",
                                     "INSERT INTO personnel(mat, civilite, dept) VALUES('P1', 'M.', 1)"})
                 exec(QString::fromUtf8(sql));
             auto* f = static_cast<TParametresParClasse*>(d);
             f->Preparer();
             ASSERT_EQ(f->ClasseChoisie(), QStringLiteral("6A"));
             EXPECT_EQ(ListeVide::Indication(f->DBGrid1), QStringLiteral("Aucune matière dans cette classe : ajoutez-en avec « Ajouter »."));
             EXPECT_EQ(Affichee(f->DBGrid1), ListeVide::Indication(f->DBGrid1));
             EXPECT_EQ(f->LabelNombeMatiere->text(), QStringLiteral("0 Matière(s) --> Coefficient "));
             DialogTest::OnForm(QStringLiteral("TFormSelectMatiereEnseignant"), [](QDialog* dd) {
                 auto* s = static_cast<TFormSelectMatiereEnseignant*>(dd);
                 s->ComboBoxMatiere->setCurrentIndex(0);
                 EXPECT_TRUE(s->SelectionnerEnseignant(QStringLiteral("P1")));
                 s->ComboBoxLangue->setCurrentIndex(0);
                 s->BitBtn1Click();
                 return int(mrCancel);
             });
             f->BitBtnAjouterClick();
         },
         "MATH -- Mathématiques"},
    };
    return cas;
}

class OwnEmptyList : public SurEcoleAvecNotes<TCasListePropre, EcoleVide> {};

} // namespace

// On a new school the list says in grey which button of its form fills it; that text is no row
// (the list counts none, a click on it selects nothing); a row saved through the form takes its
// place.
TEST_P(OwnEmptyList, SaysWhichButtonFillsItUntilARowIsSaved)
{
    const TCasListePropre& c = GetParam();
    bool atteinte = false;
    DialogTest::Reset();
    DialogTest::OnForm(QString::fromUtf8(c.fiche), [&](QDialog* form) {
        return ExecuterPuis(form, [&, form] {
            atteinte = true;
            auto* liste = form->findChild<QAbstractItemView*>(QString::fromUtf8(c.liste));
            if (!liste) {
                ADD_FAILURE() << "pas de liste " << c.liste;
                form->reject();
                return;
            }
            EXPECT_EQ(ListeVide::Indication(liste), QString::fromUtf8(c.texte));
            EXPECT_EQ(Affichee(liste), QString::fromUtf8(c.texte));
            EXPECT_EQ(liste->model()->rowCount(), 0);
            auto* etiquette = liste->viewport()->findChild<QLabel*>(QStringLiteral("IndicationListeVide"));
            if (etiquette) QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, etiquette->geometry().center());
            EXPECT_FALSE(liste->currentIndex().isValid());
            EXPECT_FALSE(liste->selectionModel() && liste->selectionModel()->hasSelection());

            c.enregistrer(form, [this](const QString& sql) { ecole_.Exec(sql); });
            ASSERT_EQ(liste->model()->rowCount(), 1) << DialogTest::Texts().join(QStringLiteral(" | ")).toStdString();
            EXPECT_EQ(liste->model()->index(0, 0).data().toString(), QString::fromUtf8(c.ligne));
            EXPECT_EQ(ListeVide::Indication(liste), QString());
            EXPECT_EQ(Affichee(liste), QString());
            form->reject();
        });
    });
    EXPECT_TRUE(OuvrirElement(QString::fromUtf8(c.item)));
    FermerFenetresOuvertes();
    ASSERT_TRUE(atteinte) << DialogTest::Texts().join(" | ").toStdString();
    // Each save said what it stored; nothing failed.
    for (const DialogTest::Message& m : DialogTest::Messages()) EXPECT_EQ(m.type, TMsgDlgType::mtInformation) << m.text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(ListsOfTheirOwnForm, OwnEmptyList, ::testing::ValuesIn(CasListesPropres()),
                         [](const ::testing::TestParamInfo<TCasListePropre>& info) {
                             return NomDeTest(QString::fromUtf8(info.param.fiche));
                         });

namespace {
class ReenrolmentOnANewSchool : public SurEcoleAvecNotes<int, EcoleVide> {};
} // namespace

// Re-enrolling into a year without section: the level and class lists say that a section is made
// first, and where; once a section exists, each list says what it lacks.
TEST_F(ReenrolmentOnANewSchool, TheLevelAndClassListsSayASectionIsMadeFirst)
{
    const QString precedente = ecole_.AddYear(-1);
    const QString sansSection = QStringLiteral("Aucune section : créez-en d'abord dans Paramètres > Paramétrer les différentes sections.");
    bool atteinte = false;
    DialogTest::OnForm(QStringLiteral("TFormAjouterAncienEleve"), [&](QDialog* form) {
        return ExecuterPuis(form, [&, form] {
            atteinte = true;
            auto* f = static_cast<TFormAjouterAncienEleve*>(form);
            EXPECT_EQ(f->ComboBoxNouvelleSection->placeholderText(),
                      QStringLiteral("Aucune section : créez-en dans Paramètres > Paramétrer les différentes sections."));
            for (QComboBox* c : {f->ComboBoxNouveauNiveau, f->ComboBoxNouvelleClasse}) {
                EXPECT_EQ(c->count(), 0);
                EXPECT_EQ(ListeVide::Indication(c), sansSection) << c->objectName().toStdString();
                EXPECT_EQ(c->placeholderText(), sansSection) << c->objectName().toStdString();
            }
            // A section without level, then a level without class: each list names what it lacks.
            ecole_.Exec(QStringLiteral("INSERT INTO section(id, code, libelle, id_langue) VALUES(1, 'GEN', 'Général', 1)"));
            f->Preparer({precedente});
            EXPECT_EQ(f->ComboBoxNouveauNiveau->placeholderText(), QStringLiteral("Aucun niveau : créez-en dans Fichier > Niveau."));
            EXPECT_EQ(f->ComboBoxNouvelleClasse->placeholderText(), QStringLiteral("Choisissez d'abord un niveau."));
            ecole_.Exec(QStringLiteral("INSERT INTO niveau(code, nom, ordre, id_section) VALUES('N6', 'Sixième', 1, 1)"));
            f->Preparer({precedente});
            EXPECT_EQ(f->ComboBoxNouveauNiveau->currentText(), QStringLiteral("Sixième"));
            EXPECT_EQ(f->ComboBoxNouvelleClasse->placeholderText(), QStringLiteral("Aucune classe : créez-en dans Fichier > Classe."));
            form->reject();
        });
    });
    EXPECT_TRUE(OuvrirElement(QStringLiteral("ScolariteEleveAjouterUnAncienEleveMenuItem")));
    FermerFenetresOuvertes();
    ASSERT_TRUE(atteinte) << DialogTest::Texts().join(" | ").toStdString();
}
