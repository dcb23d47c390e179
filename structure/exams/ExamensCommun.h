#pragma once
// What the exam, candidacy and candidate-list forms share: the grid of names of the exam and series
// lists, the pair of lists "exam, then its series" of the candidacy dialogs, and the line that
// shows a student in their check lists.

#include "DonneesExamens.h"

#include <QString>
#include <QVector>

class QComboBox;
class QTableWidget;
class TCEleveExamen;

// Shows the names in the one-column grid; the first row is current.
void AfficherNoms(QTableWidget* grille, const QVector<TLigneExamen>& lignes);
// The row under the grid's current row; nullptr when the grid is empty.
const TLigneExamen* LigneCourante(const QTableWidget* grille, const QVector<TLigneExamen>& lignes);

extern const QString MessageAucunExamen;  // "Aucun examen enregistré" ...
extern const QString MessageAucuneSerie;  // "Veuillez d'abord enregistrer les séries" ...

// Fills the exam list (exams by number) and selects the first one, then the series of that exam
// (by name), the first selected. False after the message when there is no exam, or when the first
// exam has no series.
bool ChargerExamenEtSeries(QComboBox* examens, QComboBox* series);
// Reloads the series of the selected exam, the first selected; emptied when no exam is selected.
void ChargerSeriesExamen(QComboBox* examens, QComboBox* series);

// "Né(e) le " + birth date (dd/MM/yyyy) + " à " + birthplace.
QString NaissanceCandidat(const TCEleveExamen& c);
// The text of a student's line: matricule (7 wide), " - ", name and first name (50 wide), " - ",
// birth (30 wide), and, with the codes, " - " and each of his three codes.
QString LigneCandidat(const TCEleveExamen& c, bool AvecCodes);
