#pragma once
// What the honour roll reads: the candidates of a level for a period (average at or above a
// minimum), and the texts of each certificate (average, rank, mention, period) in the language of
// the student's class. Nothing is written. No widget here.

#include <QDate>
#include <QString>
#include <QVector>

// 0 sequence, 1 term, 2 year.
enum TTypeTableauHonneur { thSequence = 0, thTrimestre = 1, thAnnuel = 2 };

struct TCritereTableauHonneur {
    QString CodeNiveau;
    int TypeSession = thSequence;
    int Periode = 1;  // sequence or term number; unused for the year
    double MoyenneMin = 12;
    bool EnRegle = false;  // only the students whose fees are settled
};

struct TCandidatTableauHonneur {
    QString Matricule, Nom, Prenom, Classe;
};

// The attending students of the level whose average of the period, as printed, reaches the minimum
// (ranked or not), by class code, surname, first name.
QVector<TCandidatTableauHonneur> LireCandidatsTableauHonneur(const TCritereTableauHonneur& Critere);

// The line of a candidate in the list: matricule in 7 characters, " - ", names in 60.
QString LigneCandidatTableauHonneur(const TCandidatTableauHonneur& c);

// The texts of one certificate, as the report form prints them.
struct TCertificatTableauHonneur {
    QString Matricule;
    QString CodeLangue;  // "FR" or "EN" (any other code prints in French)
    QString AnneeScolaire;
    QString NomEleve;
    QString NonCodeClasse;  // the class label
    QString Moyenne;        // "00.00/20"
    QString Rang;
    QString VilleEtablissement;
    QString DateSignature;  // always empty: written by hand
    QString DateConseilCLasse;
    QString SessionExamen;
    int TypeSession = thSequence;
    QString MentionSpeciale;
};

// The average from which a certificate reads "Félicitations" (REPORT_MOYENNE_MIN_MENTION_FELICITATION_TH,
// 14 when unset); raises when its rule refuses it (a number from 0 to 20: LireMoyenneParametre).
double MoyenneFelicitations(const QString& Annee);

// The mention of an average in a language: Félicitations / Encouragements, Highly commendable /
// Commendable (Félicitations when the average as printed reaches Felicitations).
QString MentionTableauHonneur(const QString& Langue, double Moyenne, double Felicitations);
// The period as a certificate names it: "Sequence n" in both languages, "Trimestre n" / "Term n",
// "Année scolaire " / "School year " + the year.
QString SessionTableauHonneur(const QString& Langue, int TypeSession, int Periode, const QString& Annee);

// The certificates of the students given (in that order), for the period of the criteria and the
// council date. A student whose class no longer exists is left out (his matricule goes into
// SansClasse); a student without an average for the period raises the error of the averages not
// computed, before any certificate is made.
QVector<TCertificatTableauHonneur> LireCertificatsTableauHonneur(const TCritereTableauHonneur& Critere,
                                                                 const QVector<TCandidatTableauHonneur>& Eleves,
                                                                 const QDate& DateConseil, QStringList* SansClasse = nullptr);

// The batch's name (work folder and file, without ".pdf"): TH_SEQUENCE_n_L, TH_TRIMESTRE_n_L,
// TH_ANNUELS_L.
QString NomLotTableauHonneur(const TCritereTableauHonneur& Critere);

// What the box after a run says: how many certificates of which level (Niveau: its name) and
// period, in which file and folder (Fichier: the merged file's path), for whom (a screenful of
// names, then how many more), and the students left out for want of a class.
QString MessageTableauxHonneurEnregistres(const TCritereTableauHonneur& Critere, const QString& Niveau,
                                          const QVector<TCertificatTableauHonneur>& Certificats, const QString& Fichier,
                                          const QStringList& SansClasse);
