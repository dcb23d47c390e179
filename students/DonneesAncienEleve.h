#pragma once
// The statements of the re-enrolment of former students: the students of an earlier school year
// not enrolled in the current one (read on a connection to the earlier year's database), the
// students of the current year bearing the same name, and the save that copies their person and
// photo rows into the current year and enrols them in a class.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class TSQLConnection;

// The decision filter of the list, in the order of its drop-down list.
enum class TFiltreDecision { Promu, Redouble, RedoubleSiEchec, Exclu, ExcluSiEchec, Aucune };

struct TFiltreAnciensEleves {
    QString BaseActuelle;     // database of the current year, whose students are left out
    int IdSection = 0;        // 0: every section
    QString CodeNiveau;       // empty: every level
    QString CodeClasse;       // empty: every class
    bool RechercheMatricule = false;  // search on the start of the matricule, else anywhere in the name
    QString Recherche;
    TFiltreDecision Decision = TFiltreDecision::Aucune;
    QString Operateur = QStringLiteral(">=");  // "=", "<", "<=", ">", ">="
    double Moyenne = 9;
    QString Trich = QStringLiteral("nom");  // sort column
    QString Trisens = QStringLiteral("asc");
};

struct TAncienEleve {
    QString Matricule, NomComplet, Nom, Prenom, LieuNaissance, Sexe, Classe, Niveau, Pere, Mere, Tuteur, Decision,
        MatNational;
    QDate DateNaissance;
    int Ordre = 0;      // order of the former level
    QVariant Moyenne;   // null without a decision row
};

// True when the central database still records the school year (one row of annee_scolaire).
bool AnneeScolaireEnregistree(const QString& Annee);

// The students of the earlier year (connection Ancienne) that the filter keeps and that the
// current year does not hold. A sort column or operator outside the known ones raises.
QList<TAncienEleve> LireAnciensEleves(TSQLConnection* Ancienne, const TFiltreAnciensEleves& Filtre);

// "mat - nom pnom classe de X" of each student of the current year with the same name and first
// name (blanks ignored).
QStringList HomonymesInscrits(const QString& Nom, const QString& Prenom);

// The refusal of the save for the first of the students whom the current year enrols already
// (another workstation re-enrolled him since the list was read): "L'élève <mat> - <noms> est déjà
// inscrit cette année."; empty when none is.
QString RefusDejaInscrits(const QList<TAncienEleve>& Eleves);

struct TReinscription {
    QString BaseAncienne;      // database of the earlier year
    QList<TAncienEleve> Eleves;
    QString Classe;            // class of the current year
    int OrdreNiveau = 0;       // order of that class's level
    bool EnRegle = false;
    QString Login;
};

// Copies each student's person and photo rows, enrols him (a repeater when his former level has
// the order of the new one; his national number kept), recounts the class, gives the students the
// compulsory fees of the level, one journal row per student, in one transaction. Raises after the
// rollback on any error, a student already enrolled in the current year included, and a class whose
// level no longer has the order OrdreNiveau (another workstation changed it since the form read it).
void EnregistrerAnciensEleves(const TReinscription& R);
// What the box after the save says: how many students were enrolled in which class and how many
// of them repeat the level (its first line), who they are (a screenful of names, then how many
// more; a repeater's line says so), and the students left aside (Ecartes: the namesakes the user
// did not confirm).
QString MessageReinscription(const TReinscription& R, const QList<TAncienEleve>& Ecartes);
