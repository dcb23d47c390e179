/*
 * Turns a table of rows into the main menu's nodes, works out which entries and shortcut buttons a
 * session shows, and allows or refuses the opening of windows by that same result. ShapeMainMenu
 * starts from the design visibility, then applies either the teacher's mask or the rules tied to
 * the account's rights. RefusOuvertureMenu computes that map again and climbs from the requested
 * item to its top menu, so a hidden menu also blocks what it contains. PreparerOuvertureMenu reads
 * the data that a few windows need into their context.
 */
#include "MenuPrincipal.h"

#include "AttributionDroitsU.h"
#include "Dialogs.h"
#include "DroitsCatalogue.h"
#include "JournalU.h"
#include "ListeUtilisateursU.h"
#include "MenuRegistry.h"
#include "TQDataModuleU.h"
#include "modifpassuserU.h"

#include <QVariant>

#include <iterator>

#include <stdexcept>

namespace {

// The place of a row in the table is part of its meaning: its parent is the nearest row above with
// a depth one less. Moving a row, or inserting one between a menu and its entries, changes the
// tree. A depth may rise by one at most from a row to the next; a jump from 0 to 2 would leave the
// entry with an empty parent name.
struct TreeRow {
    int Depth;
    const char* Name;
    const char* Caption;
    const char* Flags;  // "S" separator, "H" hidden by design, "N" no handler
};

// The menu tree as the form description holds it.
const TreeRow kTree[] = {
    {0, "FichierMenuItem", "Fichier", ""},
    {1, "FichierEnseignantMenuItem", "Personnel", ""},
    {2, "FichierEnseignantNouveauMenuItem", "Nouveau", ""},
    {2, "FichierEnseignantConsulterMenuItem", "Consulter", ""},
    {2, "FichierEnseignantGradeMenuItem", "Grade", ""},
    {2, "MenuFichierPersonnelFonction", "Fonction", ""},
    {1, "FichierDepartementMenuItem", "Département", ""},
    {1, "Salle1", "Salle", ""},
    {1, "FichierClasseMenuItem", "Classe", ""},
    {1, "FichierNiveauMenuItem", "Niveau", ""},
    {1, "FichierMatiereMenuItem", "Matière", ""},
    {1, "FichierExporterLaListeDesElevesMenuItem", "Exporter la liste des élèves", ""},
    {2, "ListeFormate1", "Liste Formatée", ""},
    {2, "Listedesauvegarde1", "Liste de sauvegarde", ""},
    {1, "FichierImporterListeElevesMenuItem", "Importer la liste des élèves", ""},
    {1, "N1", "-", "S"},
    {1, "FichierModifierMotDePasse", "Modifier le mot de passe", ""},
    {1, "FichierDeconnexionMenuItem", "Déconnexion", ""},
    {1, "FichierQuitterMenuItem", "Quitter", ""},
    {0, "ScolariteMenuItem", "Scolarité", ""},
    {1, "ScolariteEleveMenuItem", "Élève", ""},
    {2, "ScolariteEleveNouveauMenuItem", "Nouveau", ""},
    {2, "ScolariteEleveConsulterMenuItem", "Consulter", ""},
    {2, "ScolariteEleveChargerLesPhotosMenuItem", "Charger les photos", ""},
    {2, "ScolariteEleveRechercherLesDoublonsMenuItem", "Rechercher les doublons", ""},
    {2, "ScolariteEleveAjouterUnAncienEleveMenuItem", "Ajouter un ancien élève", ""},
    {2, "ScolariteEleveTransfererListeEleves", "Transférer une liste d'élèves d'une classe vers une autre", ""},
    {2, "Gnrerlescartesdidentitsscolaires", "Générer les cartes d'identité scolaires", ""},
    {2, "Saisirlesfichesdecandidaturauxexamens1", "Saisir les fiches de candidatures aux examens", ""},
    {2, "Suppressiongroupedeslves1", "Suppression groupée des élèves", ""},
    {1, "ScolariteImprimerMenuItem", "Imprimer", ""},
    {2, "ScolariteImprimerListeDesElevesInscritsMenuItem", "Liste des élèves inscrits", ""},
    {2, "ScolariteImprimerCertificatScolaritMenuItem", "Certificat de scolarité", ""},
    {2, "ScolariteImprimerDemandedeTransfertMenuItem", "Demande de transfert", ""},
    {2, "Listedesnouveauxlves1", "Liste des nouveaux élèves", ""},
    {0, "NotesMenuItem", "Notes", ""},
    {1, "NotesConsulterMenuItem", "&Consulter", ""},
    {1, "SuiviDesModificationsMenuItem", "&Suivi des modifications", ""},
    {1, "NotesEnregistrerMenuItem", "&Enregistrer", ""},
    {1, "NotesImporterMenuItem", "Importer depuis Excel", ""},
    {1, "NotesAnnulerUneSaisieMenuItem", "&Annuler une saisie", ""},
    {1, "NotesReconduireLesNotesMenuItem", "&Reconduire une note", ""},
    {1, "NotesModifierLesNotesDUneEleveMenuItem", "&Modifier les notes d'un élève particulier", ""},
    {1, "NotesAnnulerDevoirMenuItem", "Annuler un devoir", ""},
    {1, "Etatdessaisies1", "État des saisies", ""},
    {2, "Dtaillparclasse1", "Détaillé par classe", ""},
    {2, "Rsumtouteslesclasses1", "Résumé toutes les classes", ""},
    {1, "NotesCalculerMenuItem", "Ca&lculer", ""},
    {2, "NotesCalculerNotesSequentiellesMenuItem", "Notes séquentielles", ""},
    {2, "Notesdunlve1", "Notes d'un élève", "H"},
    {2, "NotesCalculerMoyennesParClasseMenuItem", "Moyennes par classe", ""},
    {2, "NotesCalculerMoyenneDUnEleveMenuItem", "Moyenne d'un élève", "H"},
    {1, "NotesImprimerMenuItem", "&Imprimer", ""},
    {2, "NotesImprimerBordereauDeNotesMenuItem", "Bordereau de notes", ""},
    {2, "NotesImprimerNotesParClasseMenuItem", "Notes par classe ", ""},
    {2, "NotesImprimerRelevdenotesdunlveMenuItem", "Relevé de notes d'un élève", ""},
    {2, "NotesImprimerResultatsDesElevesMenuItem", "Résultats des élèves", ""},
    {2, "NotesImprimerBilanPedagogiqueMenuItem", "Synthèse des résultats", ""},
    {2, "NotesImprimerStatistiquesParMatiereMenuItem", "Statistiques par matière", ""},
    {0, "DisciplineMenuItem", "Discipline", ""},
    {1, "DisciplineAbsenceEleveMenuItem", "Absences des élèves", ""},
    {2, "DisciplineAbsenceEleveEnregistrerMenuItem", "Enregistrer", ""},
    {2, "DisciplineAbsenceEleveConsulterMenuItem", "Consulter", ""},
    {2, "DisciplineAbsenceEleveEleveParticulierMenuItem", "Élève particulier", ""},
    {1, "DisciplineSanctionMenuItem", "Sanction", ""},
    {2, "DisciplineSanctionEnregistrerMenuItem", "Enregistrer", ""},
    {3, "DisciplineSanctionEnregistrerConsignesEtRetardsMenuItem", "Consignes et retards", ""},
    {3, "DisciplineSanctionEnregistrerTraductionAuCDMenuItem", "Traduction au CD", ""},
    {3, "ExclusionTemporaireMenuItem", "Exclusion temporaire", "HN"},
    {3, "DisciplineSanctionEnregistrerExclusionDefinitiveMenuItem", "Exclusion définitive", ""},
    {2, "DisciplineSanctionConsulterMenuItem", "Consulter", ""},
    {1, "DisciplineImprimerMenuItem", "Imprimer", ""},
    {2, "DisciplineImprimerReleveDesAbsencesDesElevesMenuItem", "Relevé des absences des élèves", ""},
    {2, "DisciplineImprimerBorderauConduiteDisciplinaireMenuItem", "Bordereau conduite disciplinaire", ""},
    {2, "DisciplineImprimerBilanDisciplinaireMenuItem", "Bilan disciplinaire", ""},
    {2, "DisciplineImprimerReleveConduiteDisciplinaireMenuItem", "Relevé conduite disciplinaire", ""},
    {2, "DisciplineImprimerElevesTradiuitsAuCDMenuItem", "Élèves traduits au conseil de discipline", ""},
    {2, "DisciplineImprimerExclusionsTemporairesMenuItem", "Exclusions temporaires", ""},
    {2, "DisciplineImprimerExclusionsDefinitivesMenuItem", "Exclusions définitives", ""},
    {0, "ParametresMenuItem", "Paramètres", ""},
    {1, "Modifierlesparamtres1", "Modifier les paramètres", ""},
    {1, "ParametresGlobauxMenuItem", "Paramètres globaux de l'établissement", ""},
    {1, "ParamtrespropresTALVENReport1", "Paramètres propres à TALVEN Duruzi", ""},
    {1, "ParamtresCentraliss1", "Paramètres centralisés", ""},
    {1, "ParametresParNiveauMenuItem", "Paramétrer les niveaux", ""},
    {1, "ParamtrerLesClassesMenuItem", "Paramétrer les classes", ""},
    {1, "ParametresMatiereBulletinParClasseMenuItem", "Paramétrer les matières du bulletin par classe", ""},
    {1, "Reconduireleparamtragedesmatiresdubulletindneclasseversuneautre1", "Reconduire le paramétrage des matières du bulletin d'une classe vers une autre", ""},
    {1, "ParamtrerLesvaluation", "Paramétrer les évaluations", ""},
    {2, "Consulter1", "Consulter par classe", ""},
    {2, "Crer1", "Créer globalement", ""},
    {2, "Modifier1", "Modifier globalement", ""},
    {2, "Parmatire1", "Créer/Modifier Par matière", ""},
    {1, "ParametresDerogationMenuItem", "Effectuer des dérogations pour les élèves", ""},
    {1, "ParametresParExamensSeriesMenuItem", "Paramétrer les examens et les séries", ""},
    {2, "ParametresParExamensSeriesSeriesMenuItem", "Séries", ""},
    {2, "ParametresParExamensSeriesExamensMenuItem", "Examens", ""},
    {1, "MenuItemParamtreGenerationMatricules", "Paramétrer le format des matricules", ""},
    {1, "Apprciationdesnotesetmoyennes1", "Paramétrer les appréciations des notes et des moyennes", ""},
    {1, "Langues1", "Paramétrer les différentes langues", ""},
    {1, "Sections1", "Paramétrer les différentes sections", ""},
    {1, "Paramtrerlesmatiresdurattrapage1", "Paramétrer les matières du rattrapage", ""},
    {1, "Paramtrerlescomptences1", "Paramétrer les compétences", ""},
    {1, "ransfrerleparamtragedescomptenceduneclasseversuneautre1", "Transférer le paramétrage des compétences d'une classe vers une autre", ""},
    {1, "Paramtrerlescotes1", "Paramétrer les cotes", ""},
    {0, "EtatsImpressionsMenu", "États && impressions", ""},
    {1, "Listedesenseignants1", "Liste du personnel", ""},
    {2, "Pardpartement1", "Par Département", ""},
    {2, "Parfonction1", "Par Fonction", ""},
    {2, "ParGrade1", "Par Grade", ""},
    {2, "ouslepersonnel1", "Tout le personnel", ""},
    {1, "Listedesmatires1", "Liste des matières", ""},
    {1, "Listedesclasses1", "Liste des classes", ""},
    {1, "Repartitiondesmatiresparclasse1", "Répartition des matières par classe", ""},
    {1, "Candidatsauxexamens", "Candidats aux examens", ""},
    {2, "EtatImpressionImprimerTouslescandidatsExamen", "Tous les candidats", ""},
    {2, "EtatImpressionImprimerCandidatSelectionneExamen", "Liste de candidats", ""},
    {1, "N3", "-", "S"},
    {1, "EtatEtImpressionBulletinMenuItem", "Bulletin", ""},
    {2, "Individuel1", "Individuel", ""},
    {2, "Parclase1", "Par classe", ""},
    {1, "EtatEtImpressionBulletinsvaluations", "Bulletins évaluations", ""},
    {2, "EtatEtImpressionBulletinsvaluationsIndividuel", "Individuel", ""},
    {2, "EtatEtImpressionBulletinsvaluationsParclasse", "Par classe", ""},
    {1, "EtaEtImpressionPVTrimestrielMenuItem", "Procès verbaux", ""},
    {1, "PVEvaluations1", "PV évaluations", ""},
    {1, "Dcisionduconseildeclasse1", "Décision du conseil de classe", ""},
    {1, "MenuItemStatistiques", "Statistiques", ""},
    {1, "MenuItemTableauHonneu", "Tableau d'honneur", ""},
    {0, "StatistiquesFinAnneeMenu", "Fin d'année", ""},
    {1, "Promusenclassesuprieure1", "Élèves promus en classe supérieure", ""},
    {2, "ElevePromuParClasse", "Par Classe", ""},
    {2, "ElevePromuParNiveau", "Par Niveau", ""},
    {1, "Redoublant1", "Élèves redoublants", ""},
    {2, "EleveRedoublantParClasse", "Par Classe", ""},
    {2, "EleveRedoublantParNiveau", "Par Niveau", ""},
    {1, "Exclu1", "Élèves exclus", ""},
    {2, "EleveExcluParClasse", "Par Classe", ""},
    {2, "EleveExcluParNiveau", "Par Niveau", ""},
    {1, "Dmissionaires1", "Élèves démissionnaires", ""},
    {2, "EleveDemissionaireParClasse", "Par Classe", ""},
    {2, "EleveDemissionaireParNiveau", "Par Niveau", ""},
    {1, "PropositionsDeBourseMenuItem", "Propositions de bourse", ""},
    {1, "Lespremiersdeltablissement1", "Les premiers de l'établissement", ""},
    {1, "FinAnneeTraitementMenu", "Traitements", ""},
    {2, "TraitementDecisionConseilDisciplineMenuItem", "Décision du conseil de discipline", ""},
    {1, "Orientation1", "Orientation", ""},
    {0, "AdministrationMenuItem", "Administration", ""},
    {1, "AdministrationUtilisateurMenuItem", "Utilisateur", ""},
    {2, "AdministrationUtilisateurConsulterMenuItem", "Consulter", ""},
    {2, "AdministrationUtilisateurDroits", "Droits", ""},
    {2, "AdministrationUtilisateurCompteEnseignant", "Créer des comptes pour enseignant", ""},
    {1, "AdministrationJournalMenuItem", "Journal", ""},
    {0, "Outils1", "Outils", ""},
    {1, "Calculatrice1", "Calculatrice", ""},
    {1, "Configurationdelimpression1", "Configuration de l'impression", ""},
    {1, "OutilsConvertisseurdimagesMenuItem", "Convertisseur d'images", ""},
    {1, "MenuItemGenDataForPhoto", "Générer les données pour TALVEN Photo", ""},
    {0, "N2", "&Aide", ""},
    {1, "Aide2", "&Sommaire", ""},
    {1, "Apropos2", "À &propos", ""},
};

// Builds the nodes in one pass, with parents holding the path to the last row read. After
// MenuFichierPersonnelFonction, at depth 2, the path has three names; FichierDepartementMenuItem,
// at depth 1, cuts it to FichierMenuItem, takes that as its parent and then adds itself.
QVector<TMenuNode> BuildTree()
{
    QVector<TMenuNode> nodes;
    QStringList parents;  // the open menu at each depth
    const int count = int(std::size(kTree));
    for (int i = 0; i < count; ++i) {
        const TreeRow& r = kTree[i];
        TMenuNode n;
        n.Name = QString::fromUtf8(r.Name);
        n.Caption = QString::fromUtf8(r.Caption);
        // Cutting to the row's own depth drops the previous siblings and their descendants, so
        // that the last name left is the parent. It has to come before the parent is read.
        parents.resize(r.Depth);
        n.Parent = r.Depth > 0 ? parents.value(r.Depth - 1) : QString();
        // Flags are letters tested one by one, so "HN" sets both. An empty string gives a visible
        // entry that is not a separator.
        const QByteArray flags(r.Flags);
        n.Separator = flags.contains('S');
        n.DesignVisible = !flags.contains('H');
        // Looking one row ahead is enough, because children follow their menu directly. Salle1 is
        // followed by another row of depth 1 and is a plain entry; FichierEnseignantMenuItem is
        // followed by depth 2 and is a submenu. The bound check covers the last row of the table.
        const bool hasChildren = i + 1 < count && kTree[i + 1].Depth > r.Depth;
        n.Submenu = hasChildren;
        // An entry has a handler unless it is a separator, opens a submenu or carries "N". Being
        // hidden by design does not matter here: Notesdunlve1 is flagged "H" and still has one.
        n.HasHandler = !n.Separator && !hasChildren && !flags.contains('N');
        parents.append(n.Name);
        nodes.append(n);
    }
    return nodes;
}

// The 38 items a teacher never sees, whatever his rights.
const char* const kMasquesEnseignant[] = {
    "FichierEnseignantMenuItem", "FichierDepartementMenuItem", "FichierClasseMenuItem", "FichierNiveauMenuItem",
    "FichierMatiereMenuItem", "FichierExporterLaListeDesElevesMenuItem", "FichierImporterListeElevesMenuItem",
    "ScolariteMenuItem",
    "SuiviDesModificationsMenuItem", "NotesModifierLesNotesDUneEleveMenuItem", "NotesAnnulerDevoirMenuItem",
    "NotesImprimerRelevdenotesdunlveMenuItem", "NotesImprimerResultatsDesElevesMenuItem",
    "NotesImprimerBilanPedagogiqueMenuItem", "NotesImprimerStatistiquesParMatiereMenuItem",
    "DisciplineMenuItem", "StatistiquesFinAnneeMenu", "AdministrationMenuItem",
    "Listedesenseignants1", "EtatEtImpressionBulletinMenuItem", "Dcisionduconseildeclasse1", "MenuItemStatistiques",
    "Modifierlesparamtres1", "ParametresGlobauxMenuItem", "ParamtrespropresTALVENReport1", "ParamtresCentraliss1",
    "ParametresParNiveauMenuItem", "ParamtrerLesClassesMenuItem", "ParametresMatiereBulletinParClasseMenuItem",
    "Reconduireleparamtragedesmatiresdubulletindneclasseversuneautre1", "ParamtrerLesvaluation",
    "ParametresDerogationMenuItem", "ParametresParExamensSeriesMenuItem", "Apprciationdesnotesetmoyennes1", "Langues1",
    "Sections1", "Paramtrerlesmatiresdurattrapage1", "MenuItemParamtreGenerationMatricules",
};

// The visibility being shaped; names are checked against the tree, so that a misspelt rule fails
// at once instead of shaping nothing.
class Shape {
public:
    // Keeps a reference to the caller's map and writes straight into it, so the map must outlive
    // this object.
    explicit Shape(QHash<QString, bool>& v) : v_(v) {}
    // Changes the named entry alone. Hiding a menu does not touch its children, which keep their
    // own value in the map.
    void Set(const char* name, bool visible) { v_[Known(name)] = visible; }
    bool Is(const char* name) const { return v_.value(Known(name)); }
    // Takes the value as it is at the time of the call. A rule that later changes the source entry
    // is not followed, so each copy must come after the rule that settles its source.
    void Copy(const char* name, const char* from) { Set(name, Is(from)); }
    // Used to show a menu when at least one of the listed entries is visible. The entries must be
    // settled first, and an entry without a rule counts with its design visibility.
    bool Any(std::initializer_list<const char*> names) const
    {
        for (const char* n : names)
            if (Is(n)) return true;
        return false;
    }

private:
    // Names starting with "BitBtn" are let through without a lookup, since the shortcut buttons
    // are not in the tree. A misspelt button name therefore throws nothing and simply adds an
    // entry of its own to the map.
    static QString Known(const char* name)
    {
        const QString n = QString::fromLatin1(name);
        if (!MainMenuNode(n) && !n.startsWith(QLatin1String("BitBtn")))
            throw std::logic_error(std::string("unknown menu item ") + name);
        return n;
    }
    QHash<QString, bool>& v_;
};

// A teacher gets the design visibility minus the mask, and his rights are not consulted. Masking a
// menu is enough to remove its content: ScolariteMenuItem becomes false while
// ScolariteEleveConsulterMenuItem stays true in the map, so a reader of the map must look at the
// ancestors too. BitBtn3 has no line here because ShapeMainMenu starts the buttons as hidden.
void ShapeEnseignant(Shape& m)
{
    for (const char* name : kMasquesEnseignant) m.Set(name, false);
    m.Set("BitBtnEleves", false);
    m.Set("BitBtnAbsence", false);
}

// Applies the rights of an account that is not a teacher's. Entries are settled before the menus
// that contain them, and sources before their copies, so the order of the lines matters. An entry
// without a rule keeps its design visibility, as Calculatrice1 does.
void ShapeUtilisateur(Shape& m, const TLoginState& s)
{
    // A second condition beside the right. With GESTION_PERSONNEL but E false,
    // FichierEnseignantNouveauMenuItem is hidden while FichierEnseignantGradeMenuItem, under the
    // same right, stays visible.
    const bool E = s.CanEditArchive;
    auto has = [&s](const QString& code) { return s.HasRight(code); };
    using namespace Droit;

    // Fichier
    m.Set("FichierEnseignantNouveauMenuItem", E && has(GESTION_PERSONNEL));
    m.Set("FichierEnseignantGradeMenuItem", has(GESTION_PERSONNEL));
    m.Set("MenuFichierPersonnelFonction", has(GESTION_PERSONNEL));
    // FichierEnseignantConsulterMenuItem has no rule in this function and is visible by design, so
    // this menu is shown even to an account without GESTION_PERSONNEL.
    m.Set("FichierEnseignantMenuItem", m.Any({"FichierEnseignantNouveauMenuItem", "FichierEnseignantConsulterMenuItem",
                                              "FichierEnseignantGradeMenuItem", "MenuFichierPersonnelFonction"}));
    m.Set("FichierDepartementMenuItem", has(GESTION_PERSONNEL));
    m.Set("FichierNiveauMenuItem", has(GESTION_NIVEAUX));
    m.Set("FichierClasseMenuItem", has(GESTION_CLASSES));
    m.Set("FichierMatiereMenuItem", has(GESTION_MATIERES_LECONS));
    m.Set("FichierExporterLaListeDesElevesMenuItem", has(ELEVE_IMPRESSION));

    // Scolarité
    m.Set("ScolariteEleveChargerLesPhotosMenuItem", E && (has(ELEVE_MODIFICATION) || has(ELEVE_MODIFICATION_PHOTO)));
    m.Set("ScolariteEleveNouveauMenuItem", E && has(ELEVE_AJOUT));
    m.Set("ScolariteEleveTransfererListeEleves", E && has(ELEVE_TRANSFERT));
    m.Set("ScolariteEleveAjouterUnAncienEleveMenuItem", E && has(AJOUT_ANCIEN_ELEVE));
    // Importing a list follows the right to add a pupil, as set three lines above.
    m.Copy("FichierImporterListeElevesMenuItem", "ScolariteEleveNouveauMenuItem");
    m.Set("ScolariteEleveRechercherLesDoublonsMenuItem", true);
    m.Set("Saisirlesfichesdecandidaturauxexamens1", E && has(SAISIS_FICHE_CANDIDATS_EXAMEN));
    // The right to modify also opens the consultation, but only while E is true. With
    // ELEVE_MODIFICATION alone and E false the entry is hidden; with ELEVE_CONSULTATION it is
    // visible in both cases.
    m.Set("ScolariteEleveConsulterMenuItem", has(ELEVE_CONSULTATION) || (E && has(ELEVE_MODIFICATION)));
    m.Set("Suppressiongroupedeslves1", E && has(ELEVE_SUPPRESSION));
    // The search for duplicates was just set visible, so this menu is shown whatever the rights,
    // and the entries left out of the list, such as the transfer, cannot be cut off by it.
    m.Set("ScolariteEleveMenuItem", m.Any({"ScolariteEleveRechercherLesDoublonsMenuItem", "ScolariteEleveChargerLesPhotosMenuItem",
                                           "ScolariteEleveNouveauMenuItem", "ScolariteEleveConsulterMenuItem"}));
    m.Set("Gnrerlescartesdidentitsscolaires", has(GESTION_DES_CARTES_DIDENTITES_SCOLAIRES));
    m.Set("ScolariteImprimerCertificatScolaritMenuItem", has(IMPRESSION_CERIFICAT_SCOLARITE));
    m.Set("EtatImpressionImprimerTouslescandidatsExamen", has(IMPRESSION_CANDIDATS_AUX_EXAMENS));
    // The value passes along a chain: all candidates, then the selected candidates, then the menu
    // holding both. The three follow IMPRESSION_CANDIDATS_AUX_EXAMENS, and swapping the two copies
    // would give the menu the design value instead.
    m.Copy("EtatImpressionImprimerCandidatSelectionneExamen", "EtatImpressionImprimerTouslescandidatsExamen");
    m.Copy("Candidatsauxexamens", "EtatImpressionImprimerCandidatSelectionneExamen");
    m.Set("ScolariteImprimerDemandedeTransfertMenuItem", has(NOTE_IMPRESSION_DEMANDE_DE_TRANSFERT));
    m.Set("ScolariteImprimerMenuItem", true);
    // ScolariteImprimerMenuItem is set to true just before, which keeps the whole Scolarité menu
    // visible for these accounts.
    m.Set("ScolariteMenuItem", m.Any({"ScolariteEleveMenuItem", "ScolariteImprimerMenuItem"}));

    // Outils, Administration
    m.Set("OutilsConvertisseurdimagesMenuItem", true);
    m.Set("AdministrationUtilisateurConsulterMenuItem", has(USR_CREATION));
    m.Set("AdministrationUtilisateurDroits", has(USR_CREATION));
    m.Set("AdministrationUtilisateurCompteEnseignant", has(USR_CREATION));
    // The three entries of this submenu share one right, so the value of one of them stands for
    // the menu.
    m.Copy("AdministrationUtilisateurMenuItem", "AdministrationUtilisateurConsulterMenuItem");
    m.Set("AdministrationJournalMenuItem", has(JOURNAL_CONSULTATION));
    // Without USR_CREATION and JOURNAL_CONSULTATION both parts are false and the whole
    // Administration menu disappears.
    m.Set("AdministrationMenuItem", m.Any({"AdministrationUtilisateurMenuItem", "AdministrationJournalMenuItem"}));

    // Notes
    m.Set("NotesConsulterMenuItem", has(NOTE_CONSULTATION));
    m.Set("NotesEnregistrerMenuItem", E && has(NOTE_SAISIE));
    // The import from Excel writes marks too, so it takes the condition of the manual entry, E
    // included.
    m.Copy("NotesImporterMenuItem", "NotesEnregistrerMenuItem");
    m.Set("NotesAnnulerUneSaisieMenuItem", E && has(NOTE_ANNULATION));
    m.Set("NotesReconduireLesNotesMenuItem", E && has(NOTE_RECONDUCTION));
    m.Set("NotesModifierLesNotesDUneEleveMenuItem", E && has(NOTE_MODIFIER_ELEVES_PARTICULIER));
    // This is a submenu, and its entries have no rules of their own: when it is hidden they stay
    // true in the map and are out of reach through it.
    m.Set("NotesCalculerMenuItem", E && has(NOTE_CALCUL));
    m.Set("NotesAnnulerDevoirMenuItem", E && has(DEVOIR_ANNULLATION));
    m.Set("NotesImprimerMenuItem", has(NOTE_IMPRESSION));
    m.Set("SuiviDesModificationsMenuItem", has(NOTE_CONSULTATION_DU_JOURNAL_DES_MODIFICATIONS));
    m.Set("NotesMenuItem", true);

    // Discipline
    m.Set("DisciplineAbsenceEleveEnregistrerMenuItem", E && has(DISC_SAISIE_ELEVE));
    // Asks for both discipline rights. With DISC_SAISIE_ELEVE alone the general entry of absences
    // is shown and this one is not.
    m.Set("DisciplineAbsenceEleveEleveParticulierMenuItem", E && has(DISC_SAISIE_ELEVE) && has(DISC_MODIFICATION_ELEVE));
    m.Set("DisciplineAbsenceEleveMenuItem",
          m.Any({"DisciplineAbsenceEleveEnregistrerMenuItem", "DisciplineAbsenceEleveEleveParticulierMenuItem",
                 "DisciplineAbsenceEleveConsulterMenuItem"}));
    // The entries below this submenu, such as
    // DisciplineSanctionEnregistrerConsignesEtRetardsMenuItem, are governed by this line alone and
    // have no test of their own.
    m.Set("DisciplineSanctionEnregistrerMenuItem", E && has(DISC_SAISIE_ELEVE));
    m.Set("DisciplineSanctionMenuItem", m.Any({"DisciplineSanctionConsulterMenuItem", "DisciplineSanctionEnregistrerMenuItem"}));
    m.Set("DisciplineImprimerBorderauConduiteDisciplinaireMenuItem", has(DISC_IMPRESSION_ELEVE));
    m.Set("DisciplineImprimerBilanDisciplinaireMenuItem", has(DISCIPLINE_IMPRESSION_BILAN));
    // The statement of absences and the conduct statement both follow DISC_IMPRESSION_ELEVE
    // through the line that set the conduct list.
    m.Copy("DisciplineImprimerReleveDesAbsencesDesElevesMenuItem", "DisciplineImprimerBorderauConduiteDisciplinaireMenuItem");
    m.Copy("DisciplineImprimerReleveConduiteDisciplinaireMenuItem", "DisciplineImprimerBorderauConduiteDisciplinaireMenuItem");
    m.Set("DisciplineImprimerElevesTradiuitsAuCDMenuItem", has(DISCIPLINE_IMPRESSION_ELEVE_TRADUITS_AU_CD));
    m.Set("DisciplineImprimerExclusionsTemporairesMenuItem", has(DISCIPLINE_IMPRESSION_EXCLUS));
    m.Copy("DisciplineImprimerExclusionsDefinitivesMenuItem", "DisciplineImprimerExclusionsTemporairesMenuItem");
    // The two entries left out need no mention, since each is a copy of one that is listed.
    m.Set("DisciplineImprimerMenuItem",
          m.Any({"DisciplineImprimerBorderauConduiteDisciplinaireMenuItem", "DisciplineImprimerBilanDisciplinaireMenuItem",
                 "DisciplineImprimerExclusionsTemporairesMenuItem", "DisciplineImprimerReleveConduiteDisciplinaireMenuItem",
                 "DisciplineImprimerElevesTradiuitsAuCDMenuItem"}));
    // The consultation of absences has no rule here and is visible by design. It keeps its submenu
    // visible, and so this menu, even for an account without a discipline right.
    m.Set("DisciplineMenuItem", m.Any({"DisciplineAbsenceEleveMenuItem", "DisciplineSanctionMenuItem", "DisciplineImprimerMenuItem"}));

    // États && impressions, Fin d'année
    m.Set("EtatEtImpressionBulletinMenuItem", has(NOTE_IMPRESSION_BULLETIN));
    m.Set("EtaEtImpressionPVTrimestrielMenuItem", has(NOTE_IMPRESSION_PV));
    m.Set("Dcisionduconseildeclasse1", has(NOTE_IMPRESSION_DECISIONS_CONSEILS_DE_CLASSE));
    m.Set("MenuItemStatistiques", has(NOTE_IMPRESSION_STATISTIQUES));
    m.Set("StatistiquesFinAnneeMenu", has(NOTE_IMPRESSION_DOCUMENT_FIN_ANNEE));
    // The whole menu depends on NOTE_IMPRESSION. An account with NOTE_IMPRESSION_BULLETIN but not
    // NOTE_IMPRESSION has the report-card entry set to true under a hidden menu, and
    // RefusOuvertureMenu refuses it for that reason.
    m.Copy("EtatsImpressionsMenu", "NotesImprimerMenuItem");

    // Paramètres
    m.Set("ParametresGlobauxMenuItem", E && has(PARAM_GLOBAUX));
    // The rules of this group all ask for E as well as a right, unlike those for printing and
    // consulting.
    m.Set("ParamtrespropresTALVENReport1", E && has(PARAMETRES_REPPORT));
    m.Set("ParametresParNiveauMenuItem", E && has(PARAM_NIVEAU));
    m.Set("ParametresMatiereBulletinParClasseMenuItem", E && has(PARAM_CLASSE));
    m.Set("ParametresParExamensSeriesMenuItem", E && has(PARAM_EXAMENS_SERIES));
    m.Set("ParamtrerLesvaluation", E && has(PARAM_PROPORTIONS_NOTES));
    m.Set("ParametresDerogationMenuItem", E && has(PARAMETRES_DEROGATION));
    m.Set("Paramtrerlescomptences1", E && has(PARAMETRES_COMPETENCES));
    m.Copy("ransfrerleparamtragedescomptenceduneclasseversuneautre1", "Paramtrerlescomptences1");
    // Carrying the report-card subjects over to another class and setting up the classes both
    // follow PARAM_CLASS, through the entry set above.
    m.Copy("Reconduireleparamtragedesmatiresdubulletindneclasseversuneautre1", "ParametresMatiereBulletinParClasseMenuItem");
    m.Copy("ParamtrerLesClassesMenuItem", "ParametresMatiereBulletinParClasseMenuItem");
    // Every entry listed needs E, so when it is false the whole menu is hidden, together with
    // entries that have no rule, such as Langues1 and Sections1. With E true, one of the listed
    // rights is enough to show it.
    m.Set("ParametresMenuItem",
          m.Any({"ParametresGlobauxMenuItem", "ParametresParNiveauMenuItem", "ParametresMatiereBulletinParClasseMenuItem",
                 "ParametresParExamensSeriesMenuItem", "ParamtrerLesvaluation", "ParametresDerogationMenuItem",
                 "Paramtrerlescomptences1"}));

    // Shortcut buttons
    m.Copy("BitBtnEleves", "ScolariteEleveConsulterMenuItem");
    // The button follows an entry without a rule of its own, so it is shown to every account that
    // is not a teacher's.
    m.Copy("BitBtn3", "DisciplineAbsenceEleveConsulterMenuItem");
    // Must stay after the Administration rules, because it copies the value they gave to the
    // journal entry. The button is thus governed by JOURNAL_CONSULTATION.
    m.Copy("BitBtnAbsence", "AdministrationJournalMenuItem");
}

} // namespace

// Built on the first call and never changed afterwards, which is what lets MainMenuNode hand out
// pointers into it.
const QVector<TMenuNode>& MainMenuTree()
{
    static const QVector<TMenuNode> tree = BuildTree();
    return tree;
}

// Looks the name up in an index of positions built once from the tree. An unknown name gives null,
// and so does the empty parent name of a top menu; the loops that climb the tree rely on this to
// stop.
const TMenuNode* MainMenuNode(const QString& name)
{
    static const QHash<QString, int> index = [] {
        QHash<QString, int> h;
        const auto& tree = MainMenuTree();
        for (int i = 0; i < tree.size(); ++i) h.insert(tree[i].Name, i);
        return h;
    }();
    const auto it = index.constFind(name);
    return it == index.constEnd() ? nullptr : &MainMenuTree()[*it];
}

// Item names the menu entry that a button stands for, and RefusOuvertureMenu checks that entry's
// rights. The copies made while shaping the menu use the same pairs, so a change here needs the
// same change there. A button added without such a copy stays hidden, as ShapeMainMenu starts them
// at false.
const QVector<TShortcutButton>& ShortcutButtons()
{
    static const QVector<TShortcutButton> buttons = {
        {QStringLiteral("BitBtnEleves"), QStringLiteral("Élèves"), QStringLiteral("images/inscription.bmp"),
         QStringLiteral("ScolariteEleveConsulterMenuItem"), QStringLiteral("Cliquer ici pour la consultation des inscriptions.")},
        {QStringLiteral("BitBtn3"), QStringLiteral("Absences"), QStringLiteral("images/absence.bmp"),
         QStringLiteral("DisciplineAbsenceEleveConsulterMenuItem"),
         QStringLiteral("Cliquer ici pour la consultation des absences des élèves.")},
        {QStringLiteral("BitBtnAbsence"), QStringLiteral("Journal"), QStringLiteral("images/journal.bmp"),
         QStringLiteral("AdministrationJournalMenuItem"),
         QStringLiteral("Cliquer ici pour la consultation du journal des événements du système.")},
        {QStringLiteral("BitBtn2"), QStringLiteral("Notes"), QStringLiteral("images/note.bmp"),
         QStringLiteral("NotesConsulterMenuItem"), QStringLiteral("Cliquer ici pour la consultation des notes de classe.")},
    };
    return buttons;
}

// Returns one flag for each menu entry and button, computed afresh on each call from the state
// given. A flag speaks for its entry alone, not for the menus above it. When IsEnseignant is set
// the rights are ignored, even if the account has some.
QHash<QString, bool> ShapeMainMenu(const TLoginState& state)
{
    QHash<QString, bool> visible;
    for (const TMenuNode& n : MainMenuTree()) visible.insert(n.Name, n.DesignVisible);
    for (const TShortcutButton& b : ShortcutButtons()) visible.insert(b.Name, false);
    Shape m(visible);
    if (state.IsEnseignant) ShapeEnseignant(m);
    else ShapeUtilisateur(m, state);
    // Comes after both branches because it applies to both. For a teacher NotesConsulterMenuItem
    // keeps its design value, so the button is shown; for another account it depends on
    // NOTE_CONSULTATION.
    m.Copy("BitBtn2", "NotesConsulterMenuItem");
    return visible;
}

// The number returned is what LireModeleBulletin passes on as MODELE_BULLETIN. The match is exact,
// so "a4" or an empty text gives -1, just as a null does.
int ModeleBulletin(const QVariant& format)
{
    if (format.isNull()) return -1;
    const QString f = format.toString();
    if (f == QLatin1String("A4")) return 0;
    if (f == QLatin1String("Standard")) return 1;
    if (f == QLatin1String("Golden")) return 2;
    return -1;
}

// Climbs from the item to its top menu, putting each caption in front of the others. Individuel1
// gives "États & impressions > Bulletin > Individuel". An unknown name gives an empty string.
QString MenuItemPath(const QString& item)
{
    QStringList captions;
    for (const TMenuNode* n = MainMenuNode(item); n; n = MainMenuNode(n->Parent)) {
        QString caption = n->Caption;
        // A doubled ampersand stands for a real one and a single one marks the shortcut key. The
        // pair is set aside under a control character first, since removing the single ones
        // directly would lose both halves.
        caption.replace(QLatin1String("&&"), QStringLiteral("\x01"));
        caption.remove(QLatin1Char('&'));
        caption.replace(QStringLiteral("\x01"), QStringLiteral("&"));
        // Some captions carry an outer blank, such as "Notes par classe ", which would show before
        // the separator.
        captions.prepend(caption.trimmed());
    }
    return captions.join(QStringLiteral(" > "));
}

namespace {

// The report-card model of the school year; a warning with the item's own text when the stored
// format is none of the three.
bool LireModeleBulletin(TMenuContext& context, const QString& refus)
{
    TTQDataModule::OpenChain(TQDataModule->SQLQueryDonnees1, TQDataModule->ClientDataSetDonnees1,
                             QStringLiteral("SELECT format_bulletin FROM configuration"));
    TClientDataSet* rows = TQDataModule->ClientDataSetDonnees1;
    // A missing configuration row is handled like an unknown format. The context receives the
    // model only when it is 0 or more, so a failure leaves it unchanged.
    const int modele = rows->IsEmpty() ? -1 : ModeleBulletin(rows->FieldByName(QStringLiteral("format_bulletin")).Value());
    if (modele < 0) {
        MessageDlg(refus, TMsgDlgType::mtWarning, mbOK);
        return false;
    }
    context.Params.insert(QStringLiteral("MODELE_BULLETIN"), modele);
    return true;
}

// The former school years of the central database, latest first; a warning when there is none.
bool LireAnciennesAnnees(TMenuContext& context)
{
    // Leaves out the year of the session, which is not tested against the active flag. The order
    // is that of the codes, not of dates.
    TTQDataModule::OpenChain(TQDataModule->TarquelinSQLQueryDonnee, TQDataModule->TarquelinClientDataSetDonnee,
                             QStringLiteral("SELECT code, active FROM annee_scolaire\nWHERE code != :code\nORDER BY code desc"),
                             {{QStringLiteral("code"), Session().Annee}});
    TClientDataSet* rows = TQDataModule->TarquelinClientDataSetDonnee;
    QStringList annees;
    for (rows->First(); !rows->Eof(); rows->Next()) annees << rows->FieldByName(QStringLiteral("code")).AsString();
    if (annees.isEmpty()) {
        MessageDlg(QStringLiteral("Aucune ancienne année scolaire.\r\nVous êtes à votre première année avec le projet TALVEN"),
                   TMsgDlgType::mtWarning, mbOK);
        return false;
    }
    context.Params.insert(QStringLiteral("ANNEES"), annees);
    return true;
}

} // namespace

QString RefusFormatBulletin()
{
    return QStringLiteral("Format de bulletin incorrect.\r\nChoisissez le format des bulletins (Standard, A4 ou Golden) dans ")
           + MenuItemPath(QStringLiteral("ParamtrespropresTALVENReport1")) + QStringLiteral(" > Format Bulletin.");
}

// Reads what an item needs before its window opens. False means that something is missing and that
// the user has already been warned, so the caller has no message to add. Items not named here need
// nothing and get true.
bool PreparerOuvertureMenu(const QString& item, TMenuContext& context)
{
    if (item == QLatin1String("Individuel1") || item == QLatin1String("Parclase1"))
        return LireModeleBulletin(context, RefusFormatBulletin());
    if (item == QLatin1String("ScolariteEleveAjouterUnAncienEleveMenuItem")) return LireAnciennesAnnees(context);
    return true;
}

// Returns the reason for refusing, or an empty string when the opening is allowed. For a teacher
// who asks for BitBtnAbsence, the item becomes AdministrationJournalMenuItem, which is true in the
// map; its parent AdministrationMenuItem is masked, so the opening is refused and the message
// names "Administration > Journal".
QString RefusOuvertureMenu(const TLoginState& state, const QString& cle, const TMenuContext& context)
{
    QString item = MenuRegistry::ElementDeMenu(cle, context);
    // A shortcut button of the main window opens what its menu item opens, under that item's rights.
    for (const TShortcutButton& b : ShortcutButtons())
        if (b.Name == item) item = b.Item;
    // A key that leads to no menu entry has no right to be checked against, so it is refused
    // rather than let through.
    if (!MainMenuNode(item))
        return QStringLiteral("Cette fenêtre (%1) ne dépend d'aucune entrée du menu : elle ne peut pas être ouverte.").arg(cle);
    const QHash<QString, bool> visible = ShapeMainMenu(state);
    // An entry hidden by design is not a ground for refusal by itself, because its false value
    // does not come from the rights. The menus above it are still tested.
    for (const TMenuNode* n = MainMenuNode(item); n; n = MainMenuNode(n->Parent))
        if (n->DesignVisible && !visible.value(n->Name))
            return QStringLiteral("Vos droits ne vous permettent pas d'ouvrir « %1 ».").arg(MenuItemPath(item));
    return QString();
}

// The session is read inside the callback each time it runs, so a later login is checked with its
// own rights and this needs no second call.
void BrancherControleDesDroits()
{
    MenuRegistry::SetControle(
        [](const QString& cle, const TMenuContext& context) { return RefusOuvertureMenu(Session(), cle, context); });
}

// The keys are the names of menu entries, which is how an opener is tied to its item in the tree.
// The three dialogs are opened through their own static functions, with the owner taken from the
// context.
void RegisterShellForms()
{
    MenuRegistry::Register(QStringLiteral("FichierModifierMotDePasse"),
                           [](const TMenuContext& context) { TModifPassUser::Ouvrir(context.Owner); });
    MenuRegistry::Register(QStringLiteral("AdministrationUtilisateurConsulterMenuItem"),
                           [](const TMenuContext& context) { TListeUtilisateurs::Ouvrir(context.Owner); });
    MenuRegistry::Register(QStringLiteral("AdministrationUtilisateurDroits"),
                           [](const TMenuContext& context) { TAttributionDroitsForm::Ouvrir(context.Owner); });
    MenuRegistry::Register(QStringLiteral("AdministrationJournalMenuItem"), [](const TMenuContext& context) {
        // The journal window is created at the first opening and used again while the pointer is
        // set. The owner of that first call remains its parent, and the year is passed on each
        // opening so that it follows the session.
        if (!Journal) Journal = new TJournal(context.Owner);
        Journal->Ouvrir(Session().Annee);
    });
}
