#pragma once
// What the end-of-year lists read: the students of a class or a level with their annual averages,
// the students whose decision places them in a list (decisions computed class by class, a few
// statements per class whatever its size) and the rows of the workbook exports. No widget here:
// the pickers and report forms call these.

#include "Database.h"
#include "UniteCDecisionEleve.h"

#include <QDate>
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>
#include <optional>
#include <vector>

// The students a list covers: those of one class, of one level (by its code), or of the levels
// bearing a name (the criteria dialog finds a level by its name).
struct TPerimetreFinAnnee {
    enum TPortee { Classe, Niveau, NomNiveau };
    TPortee Portee = Classe;
    QString Valeur;  // class code, level code or level name

    static TPerimetreFinAnnee DeClasse(const QString& code) { return {Classe, code}; }
    static TPerimetreFinAnnee DeNiveau(const QString& code) { return {Niveau, code}; }
    static TPerimetreFinAnnee DuNomDeNiveau(const QString& nom) { return {NomNiveau, nom}; }
};

// One student of the scope with his annual average.
struct TEleveFinAnnee {
    QString Matricule, Nom, Prenom, Sexe, Classe;
    QDate Naissance;  // invalid when unknown
    double Moyenne = 0;
    // The birth date as the lists print it (dd/MM/yyyy, empty when unknown).
    QString DateNaissanceTexte() const;
};

// The students of the scope who have an annual average, excluded students included, ordered by
// name, first name, average from the best (then class code for a level). With Demissionnaires,
// only the averages below 0, ordered by name and first name.
QVector<TEleveFinAnnee> LireElevesFinAnnee(const TPerimetreFinAnnee& Perimetre, bool Demissionnaires = false);

enum class TListeFinAnnee { Promus, Redoublants, Exclus };

// Which excluded students a list keeps: with a level order of 6 or 7 (the levels ending with the
// Probatoire and the Baccalauréat) those excluded for conduct (ExclusionDefinitive) or the others;
// with any other order (-1 included) every excluded student.
struct TFiltreExclusion {
    int OrdreNiveau = -1;
    bool ExclusionDefinitive = true;
};

// True when the reasons of an exclusion name bad conduct ("Mauvaise conduite", "Poor conduct").
bool ExclusionPourConduite(const QString& Motif);

// The students that the decisions place in the list, in the order of Eleves, as list lines
// (the reasons of the decision as motif of the excluded students).
std::vector<TDecisionEleve> ElevesRetenus(const QVector<TEleveFinAnnee>& Eleves, TListeFinAnnee Liste,
                                          const TFiltreExclusion& Filtre = {});

// One line of the class-council decisions: the student and his decision computed now.
struct TDecisionConseil {
    QString Matricule, NomComplet, Decision;
};
QVector<TDecisionConseil> LireDecisionsConseil(const QString& CodeClasse);

// The rows of the workbook of promoted or repeating students: Matricule, "Noms et Prénoms",
// "Né(e) le", A, Sexe, Classe, Moyenne, for the matricules given within the scope (never an
// empty list: the caller skips the export), sorted on the full name.
std::unique_ptr<TClientDataSet> LireExportDecision(const TPerimetreFinAnnee& Perimetre, const QStringList& Matricules);
// The rows of the workbook of resigned students (annual average below 0): Matricule, "Noms et
// Prénoms", Sexe, "Né(e) le", A, sorted on the full name.
std::unique_ptr<TClientDataSet> LireExportDemissionnaires(const TPerimetreFinAnnee& Perimetre);

