#pragma once
// Changing one's own password (TModifPassUser), and the rules and the write routine that every
// form setting a password or an account shares: one minimum length and the server's SHA-1 of the
// password's 8-bit bytes. Their reads and writes are in the data units of this folder
// (DonneesUtilisateurs, DonneesMotDePasse, DonneesDroits).

#include "Dialogs.h"
#include "DonneesUtilisateurs.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <utility>

class QLabel;
class QLineEdit;
class QPushButton;
class TGardeSaisie;

// The minimum length of a password, the same in every dialog that sets one.
constexpr int LongueurMinimaleMotDePasse = 6;
extern const QString MessageMotDePasseTropCourt;
extern const QString MessageConfirmationIncorrecte;

// A refusal: the failure sound, then the message with an OK button.
void Avertir(const QString& texte, TMsgDlgType type = TMsgDlgType::mtWarning);

// Stores the server's SHA-1 of a password for an account (DonneesMotDePasse::Enregistrer), with its
// journal row written under the logged-in user's login: one's own whatever the year, another
// user's only where the accounts may be written. False (message shown) on an error or a refusal.
bool EnregistrerMotDePasse(const QString& login, const QString& motDePasse, const QString& libelle);

// Builds a password field: masked with "*", at most 30 characters.
QLineEdit* ChampMotDePasse(QWidget* parent, const char* name);
// Builds a named label of a password dialog.
QLabel* EtiquetteMotDePasse(QWidget* parent, const QString& text, const char* name);
// Lays out a password dialog: its title over both columns (none: nullptr), a row per label and
// field, then at the right its two buttons, made here: BitBtn1 with the caption of the action (the
// default button: Enter runs it) and BitBtn2 "&Fermer".
void DisposerDialogueMotDePasse(QDialog* dialog, QLabel* titre, const QList<std::pair<QLabel*, QLineEdit*>>& lignes,
                                const QString& action, QPushButton*& BitBtn1, QPushButton*& BitBtn2);

class TModifPassUser : public QDialog {
    Q_OBJECT
public:
    explicit TModifPassUser(QWidget* owner = nullptr);
    TGardeSaisie* Garde = nullptr;  // asks before typed, unsaved data is closed away

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLineEdit* Edit1;  // old password
    QLineEdit* Edit2;  // new password
    QLineEdit* Edit3;  // confirmation (Enter saves: BitBtn1 is the default button)
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

    // Opens the dialog as the menu "Fichier" > "Modifier le mot de passe" does.
    static void Ouvrir(QWidget* owner);

    void BitBtn1Click();
    void BitBtn2Click() { reject(); }
};
