#pragma once
// What the editors of the reference lists (subjects, departments, rooms, sections, languages,
// appreciation bands) share: the duplicate rule of names and codes, the checks of an entry, the
// deletion of a row and the layout of their buttons (the general list helpers are in GridList.h).

#include "Database.h"
#include "Dialogs.h"
#include "GridList.h"
#include "StructureCommun.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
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

// Opens the read chain of a list form on the data module's connection; an error empties the list
// and is shown (error message, no sound).
void OuvrirListe(TSQLQuery* query, TClientDataSet* data, const QString& sql, const QMap<QString, QVariant>& params = {});
// Fills the dataset of a list form with the rows a data unit reads; an error empties the list and
// is shown (error message, no sound).
void OuvrirListe(TClientDataSet* data, const std::function<std::unique_ptr<TClientDataSet>()>& lire);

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

// Runs a check (of an entry or a deletion): a failed read is shown, a refusal is shown with the
// failure sound as a message of `type`. True when the check passed.
bool ControleAccepte(const std::function<QString()>& refus, TMsgDlgType type);

// How the current row of a list is deleted.
struct TSuppressionLigne {
    QString Champ = QStringLiteral("id");          // the field holding the row's key
    QString Aucune;                                // the refusal when the list holds no row
    std::function<QString()> Question;             // built from the current row; none: "Confirmez-vous cette suppression?"
    bool QuestionAvantControle = false;            // the user is asked before the check, else after it
    bool SonSiNon = false;                         // the failure sound when the user says no
    TMsgDlgType TypeRefus = TMsgDlgType::mtError;  // the kind of message a refusal of the check is shown as
    // The box that says what was deleted, built from the current row just before it goes (the list
    // is read again afterwards); none: no box.
    std::function<QString()> Fait;
    // Reads the list again once the row is deleted, before that box.
    std::function<void()> Relire;
};

// Asks the question of the deletion; true when the user said yes.
bool SuppressionConfirmee(const TSuppressionLigne& suppression);

// Deletes the current row of a list, whose key is the field Champ (an int or a QString): no row gives
// Aucune with the failure sound; `refus` (a failed read shown, a refusal shown with the failure sound)
// and the user's yes, in the order chosen, let `supprimer` write. The write checks its rule again
// inside its transaction, under the guard of the row (another workstation may have used or deleted
// it while the question was up), and shows its own refusal. Once it deleted the row, the list is
// read again (Relire) and the box Fait is shown; refused, the list is read again too, to show what
// the other workstation left. True when it deleted the row.
template <typename Cle>
bool SupprimerLigne(TDataSet* data, const TSuppressionLigne& suppression, const std::function<QString(Cle)>& refus,
                    const std::function<bool(Cle)>& supprimer)
{
    if (data->IsEmpty()) return Refuser(suppression.Aucune);
    Cle cle;
    if constexpr (std::is_same_v<Cle, int>)
        cle = data->FieldByName(suppression.Champ).AsInteger();
    else
        cle = data->FieldByName(suppression.Champ).AsString();
    if (suppression.QuestionAvantControle && !SuppressionConfirmee(suppression)) return false;
    if (!ControleAccepte([&] { return refus(cle); }, suppression.TypeRefus)) return false;
    if (!suppression.QuestionAvantControle && !SuppressionConfirmee(suppression)) return false;
    const QString fait = suppression.Fait ? suppression.Fait() : QString();
    const bool supprime = supprimer(cle);
    if (suppression.Relire) suppression.Relire();
    if (!supprime) return false;
    if (!fait.isEmpty()) MessageDlg(fait, TMsgDlgType::mtInformation, mbOK);
    return true;
}

// The buttons of the edit panel of a list form: "&Valider", "&Annuler" and "Fe&rmer", named as given
// (none: no name).
void CreerBoutonsPanneau(QWidget* panneau, QPushButton*& valider, QPushButton*& annuler, QPushButton*& fermer,
                         const char* nomValider = nullptr, const char* nomAnnuler = nullptr,
                         const char* nomFermer = nullptr);
// Lays out the edit panel: its fields, then its buttons on the right.
void DisposerPanneau(QWidget* panneau, QFormLayout* champs, std::initializer_list<QPushButton*> boutons);
