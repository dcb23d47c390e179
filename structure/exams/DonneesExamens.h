#pragma once
// What the exam, series and candidacy forms read and write, on the school-year connection: the
// exams with their series, the series, the candidacies of a level for an exam and series, the
// candidates of an exam and series for the nominal lists, and the school's exam codes.
//
// A candidacy names an exam and one of its series: an exam cannot be deleted, nor a series taken
// away from an exam or deleted, while candidacies name them, so that no candidacy is left pointing
// at nothing (such a student could neither be listed nor registered again).

#include "EcritureEnTransaction.h"
#include "UniteCEleveExamen.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>
#include <vector>

// An exam or a series as its list shows it.
struct TLigneExamen {
    int Num = 0;
    QString Nom;
};

// ----- Exams and series (no journal row) -----

// Every exam, every series, by name.
QVector<TLigneExamen> LireExamens();
QVector<TLigneExamen> LireSeries();
// The names of the series of an exam, in the order the server returns them.
QStringList LireNomsSeriesExamen(int NumExamen);

// The duplicate rule of the exam and series editors (blanks removed, case ignored; the row being
// changed, Id, is skipped when Edit), and a name of blanks only: the refusal, empty when the name
// is free.
QString RefusNomExamen(const QString& Nom, bool Edit, int Id);
QString RefusNomSerie(const QString& Nom, bool Edit, int Id);

// The writes below raise; they run inside EcrireExamensSeries. A refusal found inside the write
// raises EEcritureAbandonnee with its message. Each checks its rules again on what it has locked:
// a name of blanks only, or one another exam (series) holds as the schema's key compares it, is
// refused naming that row (under a guard row of the name, so that two editors saving one name at
// once wait for each other); a series linked to an exam must still exist, under the series' guard
// (GarderReference), which the series' deletion takes too. NomLu: the name the list showed, for
// the refusal of a row deleted meanwhile.
// A new exam with its series (names, in list order); a name that matches no series fails it.
void AjouterExamen(const QString& Nom, const QStringList& Series);
// Renames the exam and rewrites its series; a series taken away while candidacies name it with
// this exam is refused, and so is an exam deleted meanwhile.
void ModifierExamen(int Id, const QString& Nom, const QStringList& Series, const QString& NomLu = QString());
// The exam and its series rows, unless a level ends with it or candidates sit it (checked under the
// exam's guard and lock, which a level's link and a candidacy take).
void SupprimerExamen(int Num, const QString& Nom = QString());
void AjouterSerie(const QString& Nom);
// A series deleted meanwhile is refused: nothing is changed.
void ModifierSerie(int Id, const QString& Nom, const QString& NomLu = QString());
// The series, unless an exam offers it, candidates sit it, a class follows it or students are
// oriented to it (checked under the series' guard, which each of those writes takes).
void SupprimerSerie(int Num, const QString& Nom = QString());

// Why the series of the exam cannot become the named ones (a series taken away still has
// candidates of the exam); empty when they can.
QString RefusSeriesRetirees(int Id, const QStringList& Series);
// Why the exam or the series cannot be deleted, naming what holds it; empty when it can.
QString RefusSuppressionExamen(int Num);
QString RefusSuppressionSerie(int Num);

// Runs a write of the exam and series forms in one transaction without journal row: true when
// it was committed. Then, outside the transaction, a year made before the keys of the exam and
// series names gets them (AssurerCleUnique). A refusal (EEcritureAbandonnee) is shown as a warning, any other error as
// "Une erreur est survenue. Opération annulée." with the error's text; no sound either way.
bool EcrireExamensSeries(const std::function<void()>& ecriture);

// ----- Candidacies -----

// What the candidacy dialog lists: the students of a level (of one class when CodeClasse is set),
// not excluded, who are candidates of the exam and series or of no exam at all.
struct TFiltreCandidatures {
    int NumExamen = 0;
    int NumSerie = 0;
    QString CodeNiveau;
    QString CodeClasse;              // empty: every class of the level
    bool EnRegleUniquement = false;  // only students whose fees are settled
    QString Matricule;               // start of the matricule (trimmed here), empty: any
    QString Nom;                     // part of "name first-name" (trimmed here), empty: any
};
// One candidacy per student (id 0 and empty codes for a non-candidate), each with its own copies of
// the exam and series, by name then first name.
std::vector<std::unique_ptr<TCEleveExamen>> LireCandidaturesNiveau(const TFiltreCandidatures& Filtre, const TCExamen& Examen,
                                                                    const TCSerie& Serie);

// Inserts the candidacy (id 0) or updates its row, with its journal row, in one transaction, for a
// recorded student, an exam that exists and a series that is still one of the exam's (each
// checked under the lock its removal takes); the error is shown as "Une erreur est survenue : "
// and its text, a refusal alone. True when saved (success sound).
bool EnregistrerCandidature(const TCEleveExamen& Candidature, const TLigneJournal& Ligne);
// Deletes the candidacy row, with its journal row; a row that no longer exists fails the
// withdrawal. The error is shown as above. True when withdrawn (no sound).
bool RetirerCandidature(int Id, const TLigneJournal& Ligne);

// ----- Candidate lists -----

// The candidates of the exam and series who are not excluded (only those in good standing when
// asked), each with its own copies of the exam and series; by "name first-name" when
// ParNomComplet, else by name then first name.
std::vector<std::unique_ptr<TCEleveExamen>> LireCandidatsExamen(const TCExamen& Examen, const TCSerie& Serie,
                                                                 bool EnRegleUniquement, bool ParNomComplet);

// The school's lines that the nominal lists print, from the configuration row.
struct TConfigurationExamen {
    bool Existe = false;  // false: the school has no configuration row
    QString NomFr, CodeEtablissement, CodeCentre, Region, Departement;
};
TConfigurationExamen LireConfigurationExamen();

// The session year of a school year: its second year ("2020" for "2019/2020").
QString AnneeSession(const QString& Annee);
