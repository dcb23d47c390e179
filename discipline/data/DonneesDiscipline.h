#pragma once
// What the discipline data units share: the journal domain of their writes, the line of an hours
// grid (absences, late arrivals and detentions), the reading of a cell as a whole number, the lock
// that makes two workstations saving the same students wait for each other, and the text of a
// reason as it is stored.

#include <QString>
#include <QStringList>
#include <QVector>

// The journal domain of every write of discipline.
inline const QString DomaineDiscipline = QStringLiteral("Gestion de la discipline des eleves");

// One student's line of an hours grid: the two quantity cells as the user left them (absences:
// total and justified hours; sanctions: late-arrival and detention hours).
struct TLigneHeures {
    QString Matricule;
    QString Nom;  // name, a space, first name
    QString Heures1 = QStringLiteral("0");
    QString Heures2 = QStringLiteral("0");
};

// What the save of an hours grid changed: the rows inserted, updated and deleted, and how many
// students they belong to.
struct TBilanGrilleHeures {
    int Ajouts = 0;
    int Modifications = 0;
    int Suppressions = 0;
    int Eleves = 0;
    int Changements() const { return Ajouts + Modifications + Suppressions; }
};

// Students in good standing or not, as a list may keep them.
enum class TFiltreEnRegle { Tous, EnRegle, Insolvables };

// The whole number a cell holds (spaces around ignored); raises EConvertError for anything else,
// an empty cell included.
int EntierCellule(const QString& texte);

// Told by a form of one student (referral, exclusion, absence, derogation) opened without one
// (through its key rather than the student picker): nothing is saved.
inline const QString MessageAucunEleveChoisi = QStringLiteral(
    "Aucun élève n'est choisi : ouvrez ce formulaire en choisissant l'élève dans la liste des élèves inscrits.");

// A reason as a memo stores it: each of its lines followed by a line break ("" for an empty memo).
QString TexteMotif(const QString& texteMemo);
