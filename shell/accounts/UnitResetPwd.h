#pragma once
// The reset of another user's password, opened from the user list with that user's login.

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class TGardeSaisie;

class TFormResetPwd : public QDialog {
    Q_OBJECT
public:
    TFormResetPwd(QWidget* owner, const QString& Login);
    TGardeSaisie* Garde = nullptr;  // asks before typed, unsaved data is closed away

    QString Login;  // the account whose password is reset

    QLabel* Label1;
    QLabel* Label2;
    QLineEdit* EditNewPwd;
    QLineEdit* EditConfirmNewPwd;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

    // Shows the dialog modally for an account.
    static void Ouvrir(QWidget* owner, const QString& Login);

    void BitBtn1Click();
    void BitBtn2Click() { reject(); }
};
