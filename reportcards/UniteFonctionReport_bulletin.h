#pragma once
// The marks texts that the report-card filling routines write into a layout: the reminder of a
// student's earlier averages on a term card, the "subjects passed" line of English cards, and the
// formula that explains a term mark from the assignments of its two sequences.

#include <QString>

class TQRLabel;

// Fills the four reminder labels (any may be missing) of a term card; NonClasse tells whether a
// reminded period has the student not ranked. Switched off by REPORT_DISPLAY_REMEINDER_MARK "0";
// empty for term 1. A REPORT_TYPE_OF_MARK_TO_REMIND other than "Séquentielle" and "Trimestrielle"
// raises (LireTypeRappelMoyenne).
// Each ranked average is followed by its rank unless REPORT_DISPLAY_REMINDER_RANK is "0".
void RappelMoyenneBulletinTrimestriel(const QString& Annee, const QString& Matricule, const QString& CodeClasse,
                                      const QString& Langue, int Trimestre, TQRLabel* Label1, TQRLabel* Label2,
                                      TQRLabel* Label3, TQRLabel* Label4, bool& NonClasse);
void SetLabelSubjectsPassed(TQRLabel* Label, int NbMatieres, int NbReussies);
// "(title*weight+...)/2" over the distinct titles and weights of the class's assignments of the
// term's two sequences, the first sequence's first.
void GetExplicationNoteTrimestrielle(int Trimestre, const QString& CodeClasse, QString& Explication);
