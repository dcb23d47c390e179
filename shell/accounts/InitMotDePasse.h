#pragma once
// The first password a teacher must choose when he logs in with his matricule as password. The
// dialog always ends the program: after the new password is stored, on "&Fermer" and when its
// window is closed; the teacher then logs in again with the new password.

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class TPassword;

class TFormInitMotDePasse : public QDialog {
    Q_OBJECT
public:
    explicit TFormInitMotDePasse(QWidget* owner = nullptr);

    QString Login;  // the account to initialise
    // What the form says once the password is saved, before the program closes.
    static const QString MessageMotDePasseInitialise;

    QLabel* LabelTitre;
    QLabel* Label1;
    QLabel* Label2;
    QLineEdit* EditNewPass1;
    QLineEdit* EditNewPass2;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

    // Shows the dialog as the login does: fields cleared, the account, the caption.
    static void Ouvrir(QWidget* owner, const QString& Login, const QString& Caption);
    // Makes the login form open this dialog for a teacher's first login.
    static void Brancher(TPassword* login);

    void BitBtn1Click();
    void BitBtn2Click() { close(); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override { close(); }

private:
    void Terminer();
    bool termine_ = false;
};
