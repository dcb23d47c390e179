/*
 * Holds the catalogue of right boxes as one constant table with the lookups over it, and beside it
 * two hand-written link tables: the codes a right needs, and the codes that depend on a right. The
 * catalogue lookups scan the rows in order and compare texts exactly. The catalogue is filled
 * while the program starts, the link tables and the administrator's list on the first call of
 * their functions; after that nothing here changes. The code is the key shared by these tables, so
 * a new right may need an entry in several of them.
 */
#include "DroitsCatalogue.h"

#include <QHash>

namespace {

// Each row gives, by position, the code, the box name, the caption, the tab and the inner tab. All
// are texts, so two of them swapped would still compile. A code does not identify a box:
// NOTE_IMPRESSION stands in two rows, for CheckBoxGestionDepense and for CheckBoxImprimerNotes.
// Nor does a caption: "Consultation" stands under the pupils and under the marks. Box names do
// differ from row to row, and DroitBoxByName counts on it. Row order matters as well: the
// functions that return lists keep it, and a message naming a right uses its first row.
const QVector<TDroitBox> kBoxes{
    {QStringLiteral("GESTION_SECTIONS"), QStringLiteral("CheckBoxSection"), QStringLiteral("Gestion des sections"), QStringLiteral("Bases"), QStringLiteral("")},
    {QStringLiteral("GESTION_NIVEAUX"), QStringLiteral("CheckBoxNiveau"), QStringLiteral("Gestion des niveaux"), QStringLiteral("Bases"), QStringLiteral("")},
    {QStringLiteral("GESTION_SALLE_DE_CLASSE"), QStringLiteral("CheckBoxSalleDeClasse"), QStringLiteral("Gestion des salles de classe"), QStringLiteral("Bases"), QStringLiteral("")},
    {QStringLiteral("GESTION_CLASSES"), QStringLiteral("CheckBoxClasse"), QStringLiteral("Gestion des classes"), QStringLiteral("Bases"), QStringLiteral("")},
    {QStringLiteral("GESTION_PERSONNEL"), QStringLiteral("CheckBoxPersonnel"), QStringLiteral("Gestion du personnel"), QStringLiteral("Bases"), QStringLiteral("")},
    {QStringLiteral("GESTION_MATIERES_LECONS"), QStringLiteral("CheckBoxMatiereLecon"), QStringLiteral("Gestion des matières et des leçons"), QStringLiteral("Bases"), QStringLiteral("")},
    {QStringLiteral("ELEVE_AJOUT"), QStringLiteral("CheckBoxAjouterEleve"), QStringLiteral("Ajout"), QStringLiteral("Élèves"), QStringLiteral("")},
    {QStringLiteral("ELEVE_CONSULTATION"), QStringLiteral("CheckBoxConsultationEleve"), QStringLiteral("Consultation"), QStringLiteral("Élèves"), QStringLiteral("")},
    {QStringLiteral("ELEVE_MODIFICATION"), QStringLiteral("CheckBoxModifierEleve"), QStringLiteral("Modification"), QStringLiteral("Élèves"), QStringLiteral("")},
    {QStringLiteral("ELEVE_SUPPRESSION"), QStringLiteral("CheckBoxSuppressionEleve"), QStringLiteral("Suppression"), QStringLiteral("Élèves"), QStringLiteral("")},
    {QStringLiteral("ELEVE_MODIFICATION_NOM"), QStringLiteral("CheckBoxModifierNomEleve"), QStringLiteral("Modification du nom"), QStringLiteral("Élèves"), QStringLiteral("")},
    {QStringLiteral("ELEVE_MODIFICATION_DATE_NAISSANCE"), QStringLiteral("CheckBoxModifierDateNaissanceEleve"), QStringLiteral("Modification de la date de naissance"), QStringLiteral("Élèves"), QStringLiteral("")},
    {QStringLiteral("ELEVE_MODIFICATION_PHOTO"), QStringLiteral("CheckBoxModificationPhoto"), QStringLiteral("Modification de la photo"), QStringLiteral("Élèves"), QStringLiteral("")},
    {QStringLiteral("ELEVE_TRANSFERT"), QStringLiteral("CheckBoxTransfertEleve"), QStringLiteral("Transfert d'élèves d'une classe vers une autre"), QStringLiteral("Élèves"), QStringLiteral("")},
    {QStringLiteral("AJOUT_ANCIEN_ELEVE"), QStringLiteral("CheckBoxAjoutAncienEleve"), QStringLiteral("Ajout d'un ancien élève"), QStringLiteral("Élèves"), QStringLiteral("")},
    {QStringLiteral("ELEVE_IMPRESSION"), QStringLiteral("CheckBoxImprimerEleve"), QStringLiteral("Impression"), QStringLiteral("Élèves"), QStringLiteral("")},
    {QStringLiteral("PARAMETRES_FORMAT_MATRICULE"), QStringLiteral("CheckBoxParametreFormatMatricule"), QStringLiteral("Paramétrage du format des matricules"), QStringLiteral("Élèves"), QStringLiteral("")},
    {QStringLiteral("GESTION_DES_CARTES_DIDENTITES_SCOLAIRES"), QStringLiteral("CheckBoxImpressionCarteScolaire"), QStringLiteral("Impression des cartes scolaires"), QStringLiteral("Élèves"), QStringLiteral("")},
    {QStringLiteral("CREATION_DES_FRAIS_EXIGIBLES"), QStringLiteral("CheckBoxCreationDesFrais"), QStringLiteral("Création des frais exigibles"), QStringLiteral("TALVEN Schooling"), QStringLiteral("Versements")},
    {QStringLiteral("VERSEMENT_AJOUT"), QStringLiteral("CheckBoxAjoutVersement"), QStringLiteral("Réaliser un versement"), QStringLiteral("TALVEN Schooling"), QStringLiteral("Versements")},
    {QStringLiteral("VERSEMENT_CONSULTATION"), QStringLiteral("CheckBoxConsultationVersement"), QStringLiteral("Consultation des versements"), QStringLiteral("TALVEN Schooling"), QStringLiteral("Versements")},
    {QStringLiteral("VERSEMENT_ANNULE"), QStringLiteral("CheckBoxAnnulerVersement"), QStringLiteral("Annuler un versement"), QStringLiteral("TALVEN Schooling"), QStringLiteral("Versements")},
    {QStringLiteral("VERSEMENT_REIMPRIMER"), QStringLiteral("CheckBoxReimprimerRecuVersement"), QStringLiteral("Réimprimer un reçu de versement"), QStringLiteral("TALVEN Schooling"), QStringLiteral("Versements")},
    {QStringLiteral("IMPRESSION_LISTE_DES_VERSEMENTS"), QStringLiteral("CheckBoxImpressionListeVersements"), QStringLiteral("Impression de la liste des versements"), QStringLiteral("TALVEN Schooling"), QStringLiteral("Versements")},
    {QStringLiteral("IMPRESSION_BILAN_DES_VERSEMENTS"), QStringLiteral("CheckBoxImpressionBilanVersements"), QStringLiteral("Impression du bilan des versements"), QStringLiteral("TALVEN Schooling"), QStringLiteral("Versements")},
    {QStringLiteral("PARAMETRE_FRAIS_PAR_NIVEAU"), QStringLiteral("CheckBoxParametresFraisParNiveau"), QStringLiteral("Paramètres des frais par niveau"), QStringLiteral("TALVEN Schooling"), QStringLiteral("Paramètres")},
    {QStringLiteral("PARAMETRE_FRAIS_PAR_ELEVE"), QStringLiteral("CheckBoxParametresFraisParEleve"), QStringLiteral("Paramètres des frais par élève"), QStringLiteral("TALVEN Schooling"), QStringLiteral("Paramètres")},
    {QStringLiteral("REDUCTION_FRAIS_PAR_ELEVE"), QStringLiteral("CheckBoxReductionFraisParEleve"), QStringLiteral("Réduction des frais"), QStringLiteral("TALVEN Schooling"), QStringLiteral("Paramètres")},
    {QStringLiteral("NOTE_IMPRESSION"), QStringLiteral("CheckBoxGestionDepense"), QStringLiteral("Gestion des dépenses"), QStringLiteral("TALVEN Schooling"), QStringLiteral("Autres")},
    {QStringLiteral("NOTE_SAISIE"), QStringLiteral("CheckBoxSaisirNotes"), QStringLiteral("Saisie"), QStringLiteral("TALVEN Duruzi"), QStringLiteral("Notes")},
    {QStringLiteral("NOTE_CONSULTATION"), QStringLiteral("CheckBoxConsulterNotes"), QStringLiteral("Consultation"), QStringLiteral("TALVEN Duruzi"), QStringLiteral("Notes")},
    {QStringLiteral("NOTE_MODIFICATION"), QStringLiteral("CheckBoxModifierNotes"), QStringLiteral("Modification"), QStringLiteral("TALVEN Duruzi"), QStringLiteral("Notes")},
    {QStringLiteral("NOTE_ANNULATION"), QStringLiteral("CheckBoxAnnulerNote"), QStringLiteral("Annuler la saisie"), QStringLiteral("TALVEN Duruzi"), QStringLiteral("Notes")},
    {QStringLiteral("NOTE_MODIFIER_ELEVES_PARTICULIER"), QStringLiteral("CheckBoxSaisiNoteEleveParticulier"), QStringLiteral("Saisir les notes d'un élève particulier"), QStringLiteral("TALVEN Duruzi"), QStringLiteral("Notes")},
    {QStringLiteral("DEVOIR_ANNULLATION"), QStringLiteral("CheckBoxAnnulerDevoir"), QStringLiteral("Annuler un devoir"), QStringLiteral("TALVEN Duruzi"), QStringLiteral("Notes")},
    {QStringLiteral("NOTE_DISPENSE"), QStringLiteral("CheckBoxDispenseNote"), QStringLiteral("Dispense et annulation de la dispense"), QStringLiteral("TALVEN Duruzi"), QStringLiteral("Notes")},
    {QStringLiteral("NOTE_RECONDUCTION"), QStringLiteral("CheckBoxReconduireNote"), QStringLiteral("Reconduire une note"), QStringLiteral("TALVEN Duruzi"), QStringLiteral("Notes")},
    {QStringLiteral("NOTE_CALCUL"), QStringLiteral("CheckBoxCalculerNotes"), QStringLiteral("Calcul des notes et des moyennes"), QStringLiteral("TALVEN Duruzi"), QStringLiteral("Notes")},
    {QStringLiteral("NOTE_CONSULTATION_DU_JOURNAL_DES_MODIFICATIONS"), QStringLiteral("CheckBoxConsultationJournalNote"), QStringLiteral("Consulter le journal des notes"), QStringLiteral("TALVEN Duruzi"), QStringLiteral("Notes")},
    {QStringLiteral("NOTE_IMPRESSION_DOCUMENT_FIN_ANNEE"), QStringLiteral("CheckBoxImprimerDocFinAnnee"), QStringLiteral("Imprimer les documents de fin d'année"), QStringLiteral("TALVEN Duruzi"), QStringLiteral("Notes")},
    {QStringLiteral("NOTE_IMPRESSION_STATISTIQUES"), QStringLiteral("CheckBoxImprimerStatistiques"), QStringLiteral("Imprimer les statistiques"), QStringLiteral("TALVEN Duruzi"), QStringLiteral("Notes")},
    {QStringLiteral("NOTE_IMPRESSION"), QStringLiteral("CheckBoxImprimerNotes"), QStringLiteral("Impression"), QStringLiteral("TALVEN Duruzi"), QStringLiteral("Notes")},
    {QStringLiteral("NOTE_IMPRESSION_BULLETIN"), QStringLiteral("CheckBoxImprimerBulletin"), QStringLiteral("Imprimer les bulletins"), QStringLiteral("TALVEN Duruzi"), QStringLiteral("Notes")},
    {QStringLiteral("NOTE_IMPRESSION_PV"), QStringLiteral("CheckBoxImprimerPV"), QStringLiteral("Imprimer les PV"), QStringLiteral("TALVEN Duruzi"), QStringLiteral("Notes")},
    {QStringLiteral("NOTE_IMPRESSION_DECISIONS_CONSEILS_DE_CLASSE"), QStringLiteral("CheckBoxImprimerDecisionConseil"), QStringLiteral("Imprimer les décisions des conseils"), QStringLiteral("TALVEN Duruzi"), QStringLiteral("Notes")},
    {QStringLiteral("DISC_SAISIE_ELEVE"), QStringLiteral("CheckBoxSaisirDisciplineEleve"), QStringLiteral("Saisie de la discipline des élèves"), QStringLiteral("TALVEN Duruzi"), QStringLiteral("Discipline")},
    {QStringLiteral("DISCIPLINE_CONSULTER_CONDUITE"), QStringLiteral("CheckBoxConsulterConduite"), QStringLiteral("Consulter la conduite des élèves"), QStringLiteral("TALVEN Duruzi"), QStringLiteral("Discipline")},
    {QStringLiteral("DISC_MODIFICATION_ELEVE"), QStringLiteral("CheckBoxModifierDisciplineEleve"), QStringLiteral("Modification de la discipline des élèves"), QStringLiteral("TALVEN Duruzi"), QStringLiteral("Discipline")},
    {QStringLiteral("DISC_ANNULATION_ELEVE"), QStringLiteral("CheckBoxAnnulerDisciplineEleve"), QStringLiteral("Annulation de la discipline des élèves"), QStringLiteral("TALVEN Duruzi"), QStringLiteral("Discipline")},
    {QStringLiteral("DISC_IMPRESSION_ELEVE"), QStringLiteral("CheckBoxImprimerDisciplineEleve"), QStringLiteral("Impression de la discipline des élèves"), QStringLiteral("TALVEN Duruzi"), QStringLiteral("Discipline")},
    {QStringLiteral("DISCIPLINE_IMPRESSION_BILAN"), QStringLiteral("CheckBoxImprimerBilanDisciplinaire"), QStringLiteral("Impression du bilan disciplinaire"), QStringLiteral("TALVEN Duruzi"), QStringLiteral("Discipline")},
    {QStringLiteral("DISCIPLINE_IMPRESSION_EXCLUS"), QStringLiteral("CheckBoxImprimerEleveExclus"), QStringLiteral("Impression des élèves exclus (définitive ou temporaire)"), QStringLiteral("TALVEN Duruzi"), QStringLiteral("Discipline")},
    {QStringLiteral("DISCIPLINE_IMPRESSION_ELEVE_TRADUITS_AU_CD"), QStringLiteral("CheckBoxImprimerEleveTraduitAuCD"), QStringLiteral("Impression des élèves traduits au conseil de discipline"), QStringLiteral("TALVEN Duruzi"), QStringLiteral("Discipline")},
    {QStringLiteral("PARAM_NIVEAU"), QStringLiteral("CheckBoxParametresParNiveau"), QStringLiteral("Paramètres par niveau"), QStringLiteral("TALVEN Duruzi"), QStringLiteral("Paramètres")},
    {QStringLiteral("PARAM_CLASSE"), QStringLiteral("CheckBoxParametresParClasse"), QStringLiteral("Paramètres par classe"), QStringLiteral("TALVEN Duruzi"), QStringLiteral("Paramètres")},
    {QStringLiteral("PARAM_PROPORTIONS_NOTES"), QStringLiteral("CheckBoxParametresProportionNotes"), QStringLiteral("Paramètres des proportions des notes"), QStringLiteral("TALVEN Duruzi"), QStringLiteral("Paramètres")},
    {QStringLiteral("PARAMETRES_DEROGATION"), QStringLiteral("CheckBoxParametresDerogation"), QStringLiteral("Effectuer les dérogations"), QStringLiteral("TALVEN Duruzi"), QStringLiteral("Paramètres")},
    {QStringLiteral("PARAMETRES_REPPORT"), QStringLiteral("CheckBoxParamettrerReport"), QStringLiteral("Effectuer le paramétrage de TALVEN report"), QStringLiteral("TALVEN Duruzi"), QStringLiteral("Paramètres")},
    {QStringLiteral("PARAMETRES_COMPETENCES"), QStringLiteral("CheckBoxParametrerCompetences"), QStringLiteral("Paramétrer les compétences"), QStringLiteral("TALVEN Duruzi"), QStringLiteral("Paramètres")},
    {QStringLiteral("NOTE_IMPRESSION_DEMANDE_DE_TRANSFERT"), QStringLiteral("CheckBoxImprimerDemandeTransfert"), QStringLiteral("Imprimer la demande de transfert"), QStringLiteral("TALVEN Duruzi"), QStringLiteral("Autres")},
    {QStringLiteral("NOTE_IMPRESSION_BULLETIN_AVEC_SIGNATURE"), QStringLiteral("CheckBoxImprimeBulletinsSignes"), QStringLiteral("Imprimer les bulletins déjà signés par le responsable"), QStringLiteral("TALVEN Duruzi"), QStringLiteral("Autres")},
    {QStringLiteral("TIME_TABLE_PROGRAMMER_COURS"), QStringLiteral("CheckBoxProgrammerCours"), QStringLiteral("Programmer les cours"), QStringLiteral("TALVEN TimeTable"), QStringLiteral("Emplois de temps")},
    {QStringLiteral("TIME_TABLE_MODIFIER_RESPONSABLE_COURS"), QStringLiteral("CheckBoxModifierResponsableCours"), QStringLiteral("Modifier le responsable d'un cours"), QStringLiteral("TALVEN TimeTable"), QStringLiteral("Emplois de temps")},
    {QStringLiteral("TIME_TABLE_PARAMETRER_LECON_COURS"), QStringLiteral("CheckBoxParametreRepartitionLeconEnseignant"), QStringLiteral("Paramétrer la répartition des leçons par enseignant"), QStringLiteral("TALVEN TimeTable"), QStringLiteral("Emplois de temps")},
    {QStringLiteral("TIME_TABLE_IMPRIMER_EMPLOIS_TEMPS"), QStringLiteral("CheckBoxImprimerEmploiDeTemps"), QStringLiteral("Imprimer les emplois de temps"), QStringLiteral("TALVEN TimeTable"), QStringLiteral("Emplois de temps")},
    {QStringLiteral("PARAMETRES_HORAIRES"), QStringLiteral("CheckBoxParametrePlagesHoraires"), QStringLiteral("Paramétrer les plages horaires"), QStringLiteral("TALVEN TimeTable"), QStringLiteral("Emplois de temps")},
    {QStringLiteral("PARAMETRES_TIMETABLE"), QStringLiteral("CheckBoxParametrerTimetable"), QStringLiteral("Effectuer le paramétrage de TALVEN TimeTable"), QStringLiteral("TALVEN TimeTable"), QStringLiteral("Emplois de temps")},
    {QStringLiteral("TIME_TABLE_REMPLIR_CAHIER_DE_TEXTE"), QStringLiteral("CheckBoxRemplirCahierDeTexte"), QStringLiteral("Remplir le cahier de texte"), QStringLiteral("TALVEN TimeTable"), QStringLiteral("Cahier de texte")},
    {QStringLiteral("TIME_TABLE_MODIFIER_CAHIER_DE_TEXTE"), QStringLiteral("CheckBoxModifiercahierDeTexte"), QStringLiteral("Modifier le cahier de texte"), QStringLiteral("TALVEN TimeTable"), QStringLiteral("Cahier de texte")},
    {QStringLiteral("TIME_TABLE_SUPPRIMER_CAHIER_DE_TEXTE"), QStringLiteral("CheckBoxSupprimerLigneCahierTexte"), QStringLiteral("Supprimer une ligne non validée du cahier de texte"), QStringLiteral("TALVEN TimeTable"), QStringLiteral("Cahier de texte")},
    {QStringLiteral("TIME_TABLE_VALIDER_CAHIER_DE_TEXTE"), QStringLiteral("CheckBoxValiderCahierDeTexte"), QStringLiteral("Valider le cahier de texte"), QStringLiteral("TALVEN TimeTable"), QStringLiteral("Cahier de texte")},
    {QStringLiteral("TIME_TABLE_IMPRIMER_PROGRESSION"), QStringLiteral("CheckBoxImprimerProgression"), QStringLiteral("Imprimer la progression"), QStringLiteral("TALVEN TimeTable"), QStringLiteral("Cahier de texte")},
    {QStringLiteral("TIME_TABLE_IMPRIMER_HORAIRES_COURS"), QStringLiteral("CheckBoxImprimerDetailHoraireCours"), QStringLiteral("Imprimer le détail des heures de cours faites"), QStringLiteral("TALVEN TimeTable"), QStringLiteral("Cahier de texte")},
    {QStringLiteral("TIME_TABLE_REMPLIR_CAHIER_DE_TEXTE_DIFFERE"), QStringLiteral("CheckBoxRemplirCahierDeTexteDIfferer"), QStringLiteral("Remplissage différé du cahier de texte"), QStringLiteral("TALVEN TimeTable"), QStringLiteral("Cahier de texte")},
    {QStringLiteral("CONSULTER_LES_ARCHIVES"), QStringLiteral("CheckBoxConsulterArchive"), QStringLiteral("Consulter les archives"), QStringLiteral("Autres privilèges"), QStringLiteral("")},
    {QStringLiteral("IMPRIMER_LES_ARCHIVES"), QStringLiteral("CheckBoxImprimerArchive"), QStringLiteral("Imprimer les archives"), QStringLiteral("Autres privilèges"), QStringLiteral("")},
    {QStringLiteral("MODIFIER_LES_ARCHIVES"), QStringLiteral("CheckBoxModifierArchive"), QStringLiteral("Modifier les archives"), QStringLiteral("Autres privilèges"), QStringLiteral("")},
    {QStringLiteral("PARAM_GLOBAUX"), QStringLiteral("CheckBoxParametresGlobaux"), QStringLiteral("Paramètres globaux"), QStringLiteral("Autres privilèges"), QStringLiteral("")},
    {QStringLiteral("PARAM_EXAMENS_SERIES"), QStringLiteral("CheckBoxParametresDesExamens"), QStringLiteral("Paramètres des examens"), QStringLiteral("Autres privilèges"), QStringLiteral("")},
    {QStringLiteral("IMPRESSION_CANDIDATS_AUX_EXAMENS"), QStringLiteral("CheckBoxImpressionCandidatsAuxExamens"), QStringLiteral("Impression des candidats aux examens"), QStringLiteral("Autres privilèges"), QStringLiteral("")},
    {QStringLiteral("IMPRESSION_CERIFICAT_SCOLARITE"), QStringLiteral("CheckBoxImpressionCertificatScolarite"), QStringLiteral("Impression des certificats de scolarité"), QStringLiteral("Autres privilèges"), QStringLiteral("")},
    {QStringLiteral("SAISIS_FICHE_CANDIDATS_EXAMEN"), QStringLiteral("CheckBoxSaisisCandidatsAuxExamens"), QStringLiteral("Saisir la fiche des candidats aux examens"), QStringLiteral("Autres privilèges"), QStringLiteral("")},
    {QStringLiteral("USR_CREATION"), QStringLiteral("CheckBoxCreerUtiliateur"), QStringLiteral("Création des utilisateurs"), QStringLiteral("Administrateur"), QStringLiteral("")},
    {QStringLiteral("USR_MODIFICATION"), QStringLiteral("CheckBoxModifierUtilisateur"), QStringLiteral("Modification des utilisateurs"), QStringLiteral("Administrateur"), QStringLiteral("")},
    {QStringLiteral("ADMINISTRATION_UTILISATEUR_MODIFICATION_PRIVILLEGES"), QStringLiteral("CheckBoxModifierPrivilleges"), QStringLiteral("Modification des privilèges"), QStringLiteral("Administrateur"), QStringLiteral("")},
    {QStringLiteral("USR_SUSPENSION_ACTIVATION"), QStringLiteral("CheckBoxSuspendreActiverUtilisateur"), QStringLiteral("Suspension / Activation des utilisateurs"), QStringLiteral("Administrateur"), QStringLiteral("")},
    {QStringLiteral("USR_SUPPRESSION"), QStringLiteral("CheckBoxSupprimerUtilisateur"), QStringLiteral("Suppression des utilisateurs"), QStringLiteral("Administrateur"), QStringLiteral("")},
    {QStringLiteral("USR_IMPRESSION"), QStringLiteral("CheckBoxImprimerListeUtilisateur"), QStringLiteral("Impression de la liste des utilisateurs"), QStringLiteral("Administrateur"), QStringLiteral("")},
    {QStringLiteral("SAUVEGARDE_RESTAURATION"), QStringLiteral("CheckBoxSauvegarderRestaurerBase"), QStringLiteral("Sauvegarde et restauration de la base de données"), QStringLiteral("Administrateur"), QStringLiteral("")},
    {QStringLiteral("JOURNAL_CONSULTATION"), QStringLiteral("CheckBoxConsulterJournal"), QStringLiteral("Consultation du journal"), QStringLiteral("Administrateur"), QStringLiteral("")},
    {QStringLiteral("ACTIVER_ANNEE_SCOLAIRE"), QStringLiteral("CheckBoxActiverNouvelleAnneeScolaire"), QStringLiteral("Activer une nouvelle année scolaire"), QStringLiteral("Administrateur"), QStringLiteral("")},
};

} // namespace

// Returns the table itself, not a copy. A caller may keep the reference, or pointers to the rows,
// for the whole run, since the vector is constant and its rows never move. It is a global filled
// at start-up, and C++ sets no order between the globals of different source files: a call made
// from the initializer of another file's global could come before the table is filled.
const QVector<TDroitBox>& DroitsCatalogue()
{
    return kBoxes;
}

// Gives each code once, at the place of its first row. The 91 rows make 90 codes: NOTE_IMPRESSION
// is taken at its first box and passed over at the second. The list is built anew on each call, so
// a caller that needs it repeatedly should keep it. A code is also what the rows of `droits` hold:
// respelled in the catalogue, it would no longer match the rows saved under the old spelling.
QStringList DroitsCodes()
{
    QStringList out;
    // contains() walks the codes gathered so far, at most 0 + 1 + ... + 90 = 4095 comparisons for
    // the table. A plain QSet would save them but lose the catalogue order.
    for (const TDroitBox& b : kBoxes)
        if (!out.contains(b.Code)) out << b.Code;
    return out;
}

// True as soon as one row carries exactly this text. Letter case and blanks count: NOTE_SAISIE is
// known, "note_saisie" and "NOTE_SAISIE " are not, and neither is an empty code, as every row has
// one. Only the catalogue is asked, so a right named in a link table but given no box would be
// unknown here.
bool IsDroitConnu(const QString& code)
{
    for (const TDroitBox& b : kBoxes)
        if (b.Code == code) return true;
    return false;
}

// Gives copies of the rows holding the code, in catalogue order: two for NOTE_IMPRESSION, one for
// any other code of the catalogue, none for a code without a box. The result has to be tested
// before first() is called on it, which needs a non-empty vector; MessageEnregistres does so. As
// these are copies, their addresses are not those of the catalogue's rows: where a row is known by
// its address, take it from DroitsCatalogue or DroitBoxByName.
QVector<TDroitBox> DroitBoxes(const QString& code)
{
    QVector<TDroitBox> out;
    // The scan does not stop at the first match, because boxes of one code need not be neighbours:
    // the two of NOTE_IMPRESSION are thirteen rows apart, under different tabs.
    for (const TDroitBox& b : kBoxes)
        if (b.Code == code) out << b;
    return out;
}

// Searches by the box name, the key that picks a single row where a code may give two:
// "CheckBoxGestionDepense" and "CheckBoxImprimerNotes" lead to different rows with the same code.
// An unknown name gives nullptr, so the result has to be tested before use. The first match ends
// the search: if a new row reused a name, this function would never reach it.
const TDroitBox* DroitBoxByName(const QString& box)
{
    // `b` has to stay a reference. It then stands for the row inside kBoxes, whose address is
    // valid for the whole run and is not the caller's to delete. As a copy, it would be gone on
    // return and leave the caller with a dangling pointer.
    for (const TDroitBox& b : kBoxes)
        if (b.Box == box) return &b;
    return nullptr;
}

// Each row names a right and all the rights it needs, indirect ones included, so that one lookup
// is enough. ELEVE_MODIFICATION_NOM lists ELEVE_CONSULTATION beside ELEVE_MODIFICATION, although
// the second already needs the first; MODIFIER_LES_ARCHIVES lists CONSULTER_LES_ARCHIVES beside
// IMPRIMER_LES_ARCHIVES in the same way. Nothing computes this: when a right gets a new need, that
// need must also be added to each row that lists the right. A right without a row needs no other.
const QVector<TDroitRequis>& DroitsRequis()
{
    using namespace Droit;
    // Built once, on the first call, so the constants of Droit are read at that moment and not
    // while this file's globals are filled. The four rows that need ELEVE_MODIFICATION also set a
    // third member to true; the other rows leave it at its default. A new row copied from one of
    // those four takes the flag along.
    static const QVector<TDroitRequis> links{
        {ELEVE_MODIFICATION, {ELEVE_CONSULTATION}},
        {ELEVE_SUPPRESSION, {ELEVE_CONSULTATION}},
        {ELEVE_MODIFICATION_NOM, {ELEVE_CONSULTATION, ELEVE_MODIFICATION}, true},
        {ELEVE_MODIFICATION_DATE_NAISSANCE, {ELEVE_CONSULTATION, ELEVE_MODIFICATION}, true},
        {ELEVE_MODIFICATION_PHOTO, {ELEVE_CONSULTATION, ELEVE_MODIFICATION}, true},
        {ELEVE_TRANSFERT, {ELEVE_CONSULTATION, ELEVE_MODIFICATION}, true},
        {GESTION_DES_CARTES_DIDENTITES_SCOLAIRES, {ELEVE_CONSULTATION}},
        {IMPRESSION_CERIFICAT_SCOLARITE, {ELEVE_CONSULTATION}},
        {IMPRESSION_CANDIDATS_AUX_EXAMENS, {ELEVE_CONSULTATION}},
        {IMPRESSION_LISTE_DES_VERSEMENTS, {VERSEMENT_CONSULTATION}},
        {IMPRESSION_BILAN_DES_VERSEMENTS, {VERSEMENT_CONSULTATION}},
        {NOTE_SAISIE, {NOTE_CONSULTATION}},
        {NOTE_IMPRESSION_PV, {NOTE_CONSULTATION}},
        {NOTE_IMPRESSION_DECISIONS_CONSEILS_DE_CLASSE, {NOTE_CONSULTATION}},
        {NOTE_IMPRESSION_STATISTIQUES, {NOTE_CONSULTATION}},
        {NOTE_IMPRESSION_DOCUMENT_FIN_ANNEE, {NOTE_CONSULTATION}},
        {DISC_SAISIE_ELEVE, {DISCIPLINE_CONSULTER_CONDUITE}},
        {DISC_MODIFICATION_ELEVE, {DISCIPLINE_CONSULTER_CONDUITE}},
        {DISC_ANNULATION_ELEVE, {DISCIPLINE_CONSULTER_CONDUITE}},
        {DISC_IMPRESSION_ELEVE, {DISCIPLINE_CONSULTER_CONDUITE}},
        {DISCIPLINE_IMPRESSION_BILAN, {DISCIPLINE_CONSULTER_CONDUITE}},
        {DISCIPLINE_IMPRESSION_EXCLUS, {DISCIPLINE_CONSULTER_CONDUITE}},
        {DISCIPLINE_IMPRESSION_ELEVE_TRADUITS_AU_CD, {DISCIPLINE_CONSULTER_CONDUITE}},
        {TIME_TABLE_REMPLIR_CAHIER_DE_TEXTE_DIFFERE, {TIME_TABLE_REMPLIR_CAHIER_DE_TEXTE}},
        {IMPRIMER_LES_ARCHIVES, {CONSULTER_LES_ARCHIVES}},
        {MODIFIER_LES_ARCHIVES, {CONSULTER_LES_ARCHIVES, IMPRIMER_LES_ARCHIVES}},
    };
    return links;
}

// Returns the needs of one right as its row lists them: ELEVE_TRANSFERT gives ELEVE_CONSULTATION,
// then ELEVE_MODIFICATION. The list is returned by value, so a caller may change it without
// touching the table. The third member of the row is not passed on; a caller that depends on it
// has to read DroitsRequis itself.
QStringList DroitsRequisPar(const QString& code)
{
    // The first row with the code decides. Needs spread over two rows of the same code would be
    // cut to those of the first, so a right must keep a single row.
    for (const TDroitRequis& r : DroitsRequis())
        if (r.Code == code) return r.Requis;
    // The empty list stands both for a right that needs nothing, such as ELEVE_CONSULTATION, and
    // for a text that is no right at all. IsDroitConnu tells the two apart.
    return {};
}

// The opposite direction of DroitsRequisPar: from a right to those that depend on it. The lists
// are written by hand and not worked out from DroitsRequis, and the two tables differ:
// VERSEMENT_ANNULE stands here under VERSEMENT_CONSULTATION, while
// DroitsRequisPar(VERSEMENT_ANNULE) is empty. A change to one table therefore leaves the other as
// it was, and a link wanted in both directions has to be written in both.
QStringList DroitsDependantsDe(const QString& code)
{
    using namespace Droit;
    // One entry per right that others depend on. If a key were written twice, the QHash would keep
    // the later list alone, without any error, whereas in DroitsRequisPar the earlier row wins.
    // The order inside a list is the order the caller receives; the order of the entries has no
    // effect. The hash is built once, on the first call.
    static const QHash<QString, QStringList> dependants{
        {ELEVE_CONSULTATION,
         {ELEVE_MODIFICATION, ELEVE_AJOUT, ELEVE_MODIFICATION_NOM, ELEVE_MODIFICATION_DATE_NAISSANCE,
          ELEVE_MODIFICATION_PHOTO, IMPRESSION_CERIFICAT_SCOLARITE, IMPRESSION_CANDIDATS_AUX_EXAMENS,
          GESTION_DES_CARTES_DIDENTITES_SCOLAIRES, AJOUT_ANCIEN_ELEVE}},
        {ELEVE_MODIFICATION,
         {ELEVE_MODIFICATION_NOM, ELEVE_MODIFICATION_DATE_NAISSANCE, ELEVE_MODIFICATION_PHOTO, ELEVE_TRANSFERT}},
        {VERSEMENT_CONSULTATION,
         {IMPRESSION_LISTE_DES_VERSEMENTS, IMPRESSION_BILAN_DES_VERSEMENTS, VERSEMENT_REIMPRIMER, VERSEMENT_ANNULE}},
        {NOTE_CONSULTATION,
         {NOTE_SAISIE, NOTE_ANNULATION, NOTE_RECONDUCTION, NOTE_DISPENSE, NOTE_CALCUL, NOTE_IMPRESSION_BULLETIN,
          NOTE_IMPRESSION_PV, NOTE_IMPRESSION_DECISIONS_CONSEILS_DE_CLASSE, NOTE_IMPRESSION_STATISTIQUES,
          NOTE_IMPRESSION_DOCUMENT_FIN_ANNEE, NOTE_IMPRESSION_DEMANDE_DE_TRANSFERT, NOTE_MODIFIER_ELEVES_PARTICULIER}},
        {DISCIPLINE_CONSULTER_CONDUITE,
         {DISC_SAISIE_ELEVE, DISC_MODIFICATION_ELEVE, DISC_ANNULATION_ELEVE, DISC_IMPRESSION_ELEVE,
          DISCIPLINE_IMPRESSION_BILAN, DISCIPLINE_IMPRESSION_EXCLUS, DISCIPLINE_IMPRESSION_ELEVE_TRADUITS_AU_CD}},
        {CONSULTER_LES_ARCHIVES, {IMPRIMER_LES_ARCHIVES}},
    };
    // value() gives an empty list for a key it does not find and adds nothing to the hash, so a
    // right without an entry and an unknown text look alike. The lookup goes one step only:
    // ELEVE_MODIFICATION gives its four codes as written, and the entries of the codes returned
    // are not followed. A caller that wants those as well has to ask again for each code.
    return dependants.value(code);
}

// A fixed list of eight codes, whose boxes all stand in the tab "Administrateur"; rights on
// pupils, marks, payments or archives are not among them. None of the eight has a row in
// DroitsRequis, so the list needs no completing as it stands. Nothing here would complete it
// either: a code added with needs of its own has to be written together with the codes it needs.
// The reference leads to the one shared list, so a caller that wants to extend it must work on a
// copy.
const QStringList& DroitsAdministrateurInitial()
{
    using namespace Droit;
    static const QStringList codes{USR_CREATION,
                                   USR_MODIFICATION,
                                   USR_IMPRESSION,
                                   USR_SUPPRESSION,
                                   SAUVEGARDE_RESTAURATION,
                                   ADMINISTRATION_UTILISATEUR_MODIFICATION_PRIVILLEGES,
                                   ACTIVER_ANNEE_SCOLAIRE,
                                   JOURNAL_CONSULTATION};
    return codes;
}
