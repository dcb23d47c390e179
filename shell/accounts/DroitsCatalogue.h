#pragma once
// The right codes: every code a user may be granted in a school year (table `droits`), the box of
// the rights editor that shows it, with its caption and tab, and the links the rights editor keeps
// between boxes (checking a box checks the boxes it needs; clearing one clears the boxes that need
// it). Codes are compared letter for letter, case included; some are spelt unlike the French words
// they come from (IMPRESSION_CERIFICAT_SCOLARITE, DEVOIR_ANNULLATION, ...) and stay so.

#include <QString>
#include <QStringList>
#include <QVector>

// Every code, in the order of the rights editor's boxes.
#define DURUZI_DROITS_CODES(X) \
    X(GESTION_SECTIONS) \
    X(GESTION_NIVEAUX) \
    X(GESTION_SALLE_DE_CLASSE) \
    X(GESTION_CLASSES) \
    X(GESTION_PERSONNEL) \
    X(GESTION_MATIERES_LECONS) \
    X(ELEVE_AJOUT) \
    X(ELEVE_CONSULTATION) \
    X(ELEVE_MODIFICATION) \
    X(ELEVE_SUPPRESSION) \
    X(ELEVE_MODIFICATION_NOM) \
    X(ELEVE_MODIFICATION_DATE_NAISSANCE) \
    X(ELEVE_MODIFICATION_PHOTO) \
    X(ELEVE_TRANSFERT) \
    X(AJOUT_ANCIEN_ELEVE) \
    X(ELEVE_IMPRESSION) \
    X(PARAMETRES_FORMAT_MATRICULE) \
    X(GESTION_DES_CARTES_DIDENTITES_SCOLAIRES) \
    X(CREATION_DES_FRAIS_EXIGIBLES) \
    X(VERSEMENT_AJOUT) \
    X(VERSEMENT_CONSULTATION) \
    X(VERSEMENT_ANNULE) \
    X(VERSEMENT_REIMPRIMER) \
    X(IMPRESSION_LISTE_DES_VERSEMENTS) \
    X(IMPRESSION_BILAN_DES_VERSEMENTS) \
    X(PARAMETRE_FRAIS_PAR_NIVEAU) \
    X(PARAMETRE_FRAIS_PAR_ELEVE) \
    X(REDUCTION_FRAIS_PAR_ELEVE) \
    X(NOTE_IMPRESSION) \
    X(NOTE_SAISIE) \
    X(NOTE_CONSULTATION) \
    X(NOTE_MODIFICATION) \
    X(NOTE_ANNULATION) \
    X(NOTE_MODIFIER_ELEVES_PARTICULIER) \
    X(DEVOIR_ANNULLATION) \
    X(NOTE_DISPENSE) \
    X(NOTE_RECONDUCTION) \
    X(NOTE_CALCUL) \
    X(NOTE_CONSULTATION_DU_JOURNAL_DES_MODIFICATIONS) \
    X(NOTE_IMPRESSION_DOCUMENT_FIN_ANNEE) \
    X(NOTE_IMPRESSION_STATISTIQUES) \
    X(NOTE_IMPRESSION_BULLETIN) \
    X(NOTE_IMPRESSION_PV) \
    X(NOTE_IMPRESSION_DECISIONS_CONSEILS_DE_CLASSE) \
    X(DISC_SAISIE_ELEVE) \
    X(DISCIPLINE_CONSULTER_CONDUITE) \
    X(DISC_MODIFICATION_ELEVE) \
    X(DISC_ANNULATION_ELEVE) \
    X(DISC_IMPRESSION_ELEVE) \
    X(DISCIPLINE_IMPRESSION_BILAN) \
    X(DISCIPLINE_IMPRESSION_EXCLUS) \
    X(DISCIPLINE_IMPRESSION_ELEVE_TRADUITS_AU_CD) \
    X(PARAM_NIVEAU) \
    X(PARAM_CLASSE) \
    X(PARAM_PROPORTIONS_NOTES) \
    X(PARAMETRES_DEROGATION) \
    X(PARAMETRES_REPPORT) \
    X(PARAMETRES_COMPETENCES) \
    X(NOTE_IMPRESSION_DEMANDE_DE_TRANSFERT) \
    X(NOTE_IMPRESSION_BULLETIN_AVEC_SIGNATURE) \
    X(TIME_TABLE_PROGRAMMER_COURS) \
    X(TIME_TABLE_MODIFIER_RESPONSABLE_COURS) \
    X(TIME_TABLE_PARAMETRER_LECON_COURS) \
    X(TIME_TABLE_IMPRIMER_EMPLOIS_TEMPS) \
    X(PARAMETRES_HORAIRES) \
    X(PARAMETRES_TIMETABLE) \
    X(TIME_TABLE_REMPLIR_CAHIER_DE_TEXTE) \
    X(TIME_TABLE_MODIFIER_CAHIER_DE_TEXTE) \
    X(TIME_TABLE_SUPPRIMER_CAHIER_DE_TEXTE) \
    X(TIME_TABLE_VALIDER_CAHIER_DE_TEXTE) \
    X(TIME_TABLE_IMPRIMER_PROGRESSION) \
    X(TIME_TABLE_IMPRIMER_HORAIRES_COURS) \
    X(TIME_TABLE_REMPLIR_CAHIER_DE_TEXTE_DIFFERE) \
    X(CONSULTER_LES_ARCHIVES) \
    X(IMPRIMER_LES_ARCHIVES) \
    X(MODIFIER_LES_ARCHIVES) \
    X(PARAM_GLOBAUX) \
    X(PARAM_EXAMENS_SERIES) \
    X(IMPRESSION_CANDIDATS_AUX_EXAMENS) \
    X(IMPRESSION_CERIFICAT_SCOLARITE) \
    X(SAISIS_FICHE_CANDIDATS_EXAMEN) \
    X(USR_CREATION) \
    X(USR_MODIFICATION) \
    X(ADMINISTRATION_UTILISATEUR_MODIFICATION_PRIVILLEGES) \
    X(USR_SUSPENSION_ACTIVATION) \
    X(USR_SUPPRESSION) \
    X(USR_IMPRESSION) \
    X(SAUVEGARDE_RESTAURATION) \
    X(JOURNAL_CONSULTATION) \
    X(ACTIVER_ANNEE_SCOLAIRE)

namespace Droit {
#define DURUZI_DROIT_CONSTANT(code) inline const QString code = QStringLiteral(#code);
DURUZI_DROITS_CODES(DURUZI_DROIT_CONSTANT)
#undef DURUZI_DROIT_CONSTANT
} // namespace Droit

// One box of the rights editor.
struct TDroitBox {
    QString Code;     // the right code
    QString Box;      // objectName of the check box
    QString Caption;  // its caption
    QString Tab;      // its tab ("Bases", "Élèves", "TALVEN Schooling", ...)
    QString SubTab;   // its inner tab ("Notes", "Versements", ...), empty for a tab without
};

// A link of the rights editor: checking the box of Code also checks the boxes of Requis.
struct TDroitRequis {
    QString Code;
    QStringList Requis;
    // The codes of Requis are added before the box's own code (the four boxes of tab "Élèves"
    // that need both "Consultation" and "Modification").
    bool RequisEnPremier = false;
};

// The 91 boxes, tab by tab, top to bottom ("Notes": left column first). NOTE_IMPRESSION has two
// boxes: "Impression" of "Notes" and "Gestion des dépenses" of "TALVEN Schooling" > "Autres".
const QVector<TDroitBox>& DroitsCatalogue();
// The 90 distinct codes, in the order of their first box.
QStringList DroitsCodes();
// True when the text is one of the 90 codes (exact comparison).
bool IsDroitConnu(const QString& code);
// The boxes of a code (one, or two for NOTE_IMPRESSION; none for an unknown code).
QVector<TDroitBox> DroitBoxes(const QString& code);
// The box of an objectName, nullptr when none.
const TDroitBox* DroitBoxByName(const QString& box);

// Codes whose box checks other boxes, and the codes it checks, in order.
const QVector<TDroitRequis>& DroitsRequis();
// The codes checked with the code (empty when none).
QStringList DroitsRequisPar(const QString& code);
// The codes cleared with the code, in the editor's order (empty when none).
QStringList DroitsDependantsDe(const QString& code);

// The eight codes granted to the first administrator of a school year.
const QStringList& DroitsAdministrateurInitial();
