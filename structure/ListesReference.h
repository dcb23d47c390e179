#pragma once
// What the editors of the reference lists (subjects, departments, rooms, sections, languages,
// appreciation bands) share: the duplicate rule of names and codes, search patterns for LIKE, the
// filling of a list grid from its dataset and the refusal message with its sound.

#include "Dialogs.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class QLineEdit;

class QTableWidget;
class TDataSet;

// Two codes or names are the same when, once every space is removed from both, they are equal
// without regard to the case of the letters A to Z (accented letters keep their case).
bool MemeNom(const QString& a, const QString& b);

// LIKE patterns matching the text letter for letter ("%", "_" and "\" included): the text anywhere
// in the value, or at its start.
QString MotifContient(const QString& texte);
QString MotifDebut(const QString& texte);

// Refills the grid from the dataset's rows, one column per field, and makes the first row current.
// `format` (optional) gives a column's shown text from its field and value.
void AfficherLignes(QTableWidget* grille, TDataSet* data, const QStringList& champs,
                   const std::function<QString(const QString& champ, const QVariant& valeur)>& format = {});
// Makes the dataset follow the row chosen in the grid.
void SuivreGrille(QTableWidget* grille, TDataSet* data);

// The failure sound, then the message; returns false so that a check can end with it.
bool Refuser(const QString& texte, TMsgDlgType type = TMsgDlgType::mtWarning);

// Turns what is typed in the field into upper case as it is typed.
void Majuscules(QLineEdit* champ);

// Runs a read of a handler; an error is shown (error message, no sound) and gives false.
bool SansErreur(const std::function<void()>& lecture);
