#pragma once
// The account editor: creates an account (login, name, password, teacher or not) or renames one.
// The password is stored as the server's SHA-1 of its 8-bit bytes; the login and the name as typed.

#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TGardeSaisie;

class TEnregUser : public QDialog {
    Q_OBJECT
public:
    explicit TEnregUser(QWidget* owner = nullptr);
    TGardeSaisie* Garde = nullptr;  // asks before typed, unsaved data is closed away

    bool Edit = false;  // false: a new account; true: renaming the account of EditLogin

    QLabel* Label1;
    QLabel* Label2;
    QLabel* LabelMotDePasse1;
    QLabel* LabelMotDePasse2;
    QLineEdit* EditLogin;
    QLineEdit* EditNom;
    QLineEdit* EditPassword1;
    QLineEdit* EditPassword2;
    QCheckBox* CheckBox1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

    // Prepares the editor for a new account, or for renaming an existing one (login read-only,
    // password fields hidden, the window shortened).
    void PreparerNouveau();
    void PreparerModification(const QString& Login, const QString& Nom);

    void BitBtn1Click();
    void BitBtn2Click() { reject(); }
};
