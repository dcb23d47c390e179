#pragma once
// The end-of-year actions of the class and level pickers: the promoted, repeating, excluded and
// resigned students of a class or a level, printed (modal preview) or written to a workbook, the
// class-council decisions of a class, and the decisions of a level computed and stored.
// A workbook of promoted or repeating students that no student enters is not written: the user
// is told so.

#include "selectclsU.h"
#include "selectnivU.h"

class QWidget;

namespace ListesFinAnnee {

// Class picker, modes 10 to 14 (each first checks that the class's annual averages exist).
void ClassePromus(QWidget* owner, const TChoixClasse& c);
void ClasseRedoublants(QWidget* owner, const TChoixClasse& c);
void ClasseExclus(QWidget* owner, const TChoixClasse& c);
void ClasseDemissionnaires(QWidget* owner, const TChoixClasse& c);
void ClasseDecisionsConseil(QWidget* owner, const TChoixClasse& c);

// Level picker, modes 4 to 8.
void NiveauPromus(QWidget* owner, const TChoixNiveau& n);
void NiveauRedoublants(QWidget* owner, const TChoixNiveau& n);
void NiveauExclus(QWidget* owner, const TChoixNiveau& n);
void NiveauDemissionnaires(QWidget* owner, const TChoixNiveau& n);
void NiveauDecisions(QWidget* owner, const TChoixNiveau& n);

// The year as file names write it: 2019/2020 gives 2019_2020.
QString AnneeFichier(const QString& Annee);

} // namespace ListesFinAnnee
