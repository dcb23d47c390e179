#pragma once
// What the discipline data units share: the journal domain of their writes, the line of an hours
// grid (absences, late arrivals and detentions), the reading of a cell as a whole number, the lock
// that makes two workstations saving the same students wait for each other, and the text of a
// reason as it is stored.

#include "Exceptions.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

// The journal domain of every write of discipline.
inline const QString DomaineDiscipline = QStringLiteral("Gestion de la discipline des eleves");

// One student's line of an hours grid: the two quantity cells as the user left them (absences:
// total and justified hours; sanctions: late-arrival and detention hours), and what the grid read
// for them when it was filled or last saved (0 where the student had no row). A save writes what the
// user changed, over the rows as the grid read them: a line left as read is not written, and a line
// changed whose rows another workstation changed since is refused (EGrilleHeuresChangee).
struct TLigneHeures {
    QString Matricule;
    QString Nom;  // name, a space, first name
    QString Heures1 = QStringLiteral("0");
    QString Heures2 = QStringLiteral("0");
    int Lues1 = 0;
    int Lues2 = 0;
};

// The refusal of a grid's save, nothing written: the students whose rows another workstation changed
// since the grid read them, while the user changed their lines. Lignes: their lines as the rows now
// hold them (shown and read alike), for the grid to show them in place of what it read.
class EGrilleHeuresChangee : public ERefus {
public:
    EGrilleHeuresChangee(const QString& Message, QVector<TLigneHeures> Actuelles) : ERefus(Message), Lignes(std::move(Actuelles)) {}
    QVector<TLigneHeures> Lignes;
};

// Its message: Quoi names the rows ("Les absences"), then a line per student (his matricule and
// name, what the rows now hold and what the grid read, as DireQuantites writes a pair), then that
// nothing was saved and that the grid shows the rows as they are, the user's other entries kept.
QString MessageGrilleHeuresChangee(const QString& Quoi, const QVector<TLigneHeures>& Actuelles,
                                   const QVector<TLigneHeures>& Lues, const std::function<QString(int, int)>& DireQuantites);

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
