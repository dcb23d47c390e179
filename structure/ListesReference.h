#pragma once
// What the editors of the reference lists (subjects, departments, rooms, sections, languages,
// appreciation bands) share: the duplicate rule of names and codes, search patterns for LIKE, the
// filling of a list grid from its dataset and the refusal message with its sound.

#include "Database.h"
#include "Dialogs.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <type_traits>

class QDialog;
class QFormLayout;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class TClientDataSet;
class TSQLQuery;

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

// Opens the read chain of a list form on the data module's connection; an error empties the list
// and is shown (error message, no sound).
void OuvrirListe(TSQLQuery* query, TClientDataSet* data, const QString& sql, const QMap<QString, QVariant>& params = {});

// True when the query (on the data module's first read chain, closed again after) returns a row.
bool ExisteLigne(const QString& sql, const QMap<QString, QVariant>& params);

// The buttons under the grid of a list form whose rows are typed in a dialog: "Nouveau",
// "Modifier", "Supprimer" on the left, "Fermer" on the right. Returns their row.
QHBoxLayout* CreerBoutonsListe(QWidget* owner, QPushButton*& nouveau, QPushButton*& modifier, QPushButton*& supprimer,
                               QPushButton*& fermer);

// The entry dialog of such a list: its fields, then "Enregistrer" and "Fermer" on the right.
void DisposerSaisie(QDialog* dialogue, QFormLayout* champs, QPushButton*& enregistrer, QPushButton*& fermer);

// Runs the check of an entry: a refusal closes the data module's datasets and is shown as an error,
// with the failure sound when the check asks for it; a failed read is shown. True when the entry
// may not be saved.
bool SaisieRefusee(const std::function<QString(bool* avecSon)>& refus);

// Deletes the current row of a list after the user said yes to `question`: nothing chosen gives
// `aucune`; the refusal of `refus` (a failed read shown) stops it; `supprimer` writes. `sonSiNon`:
// the failure sound when the user says no. True when the row was deleted.
bool SupprimerLigneConfirmee(TDataSet* data, const QString& aucune, const QString& question, bool sonSiNon,
                             const std::function<QString(int id)>& refus, const std::function<bool(int id)>& supprimer);

// Runs a check (of an entry or a deletion): a failed read is shown, a refusal is shown with the
// failure sound as a message of `type`. True when the check passed.
bool ControleAccepte(const std::function<QString()>& refus, TMsgDlgType type);

// Deletes the current row, whose key is the field `champ` (an int or a QString), once `refus` let it
// and the user agreed: no row gives `aucune`, a refusal is shown as a message of `typeRefus`.
// True when `supprimer` deleted it.
template <typename Cle, typename Refus, typename Supprimer>
bool SupprimerApresControle(TDataSet* data, const QString& champ, const QString& aucune, TMsgDlgType typeRefus,
                            Refus refus, Supprimer supprimer)
{
    if (data->IsEmpty()) return Refuser(aucune);
    Cle cle;
    if constexpr (std::is_same_v<Cle, int>)
        cle = data->FieldByName(champ).AsInteger();
    else
        cle = data->FieldByName(champ).AsString();
    if (!ControleAccepte([&] { return refus(cle); }, typeRefus)) return false;
    if (MessageDlg(QStringLiteral("Confirmez-vous cette suppression?"), TMsgDlgType::mtConfirmation, mbYesNo) != mrYes)
        return false;
    return supprimer(cle);
}

// The buttons of the edit panel of a list form: "&Valider", "&Annuler" and "Fe&rmer", named as given
// (none: no name).
void CreerBoutonsPanneau(QWidget* panneau, QPushButton*& valider, QPushButton*& annuler, QPushButton*& fermer,
                         const char* nomValider = nullptr, const char* nomAnnuler = nullptr,
                         const char* nomFermer = nullptr);
// Lays out the edit panel: its fields, then its buttons on the right.
void DisposerPanneau(QWidget* panneau, QFormLayout* champs, std::initializer_list<QPushButton*> boutons);
