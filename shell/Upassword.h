#pragma once
// The login form: its start-up timer reads the settings file, checks the central database and the
// active school year, tests the connection to that year's database and shows the form with the
// list of school years. Then it logs the user in (password checked by the server's SHA-1, every
// attempt journalled, the program ended at the fifth failure) and switches the school year.

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>

class TPassword : public QDialog {
    Q_OBJECT
public:
    explicit TPassword(QWidget* parent = nullptr);

    QTimer* Timer1;
    QLabel* Label4;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QComboBox* ComboBoxAnnees;
    QLineEdit* EditLogin;
    QLineEdit* Edit2;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;
    QLabel* Image2;

    bool Quit = false;
    bool PeutFermer = false;
    bool Deconnexion = false;

    // The start-up (runs once, on the first tick of Timer1).
    void Timer1Timer();
    // Fills the list of school years and selects the current one.
    void InitData();
    // After a logout: reads the school years again from the central database, so that a year
    // opened since the start appears, and chooses the active year as the start does, switching the
    // school-year database to it when the last login was on another year. A read that fails keeps
    // the list as it was, after its message.
    void RelireAnnees();

    // The login.
    void BitBtn1Click();
    // The school-year switch, whenever the chosen year changes.
    void ComboBoxAnneesChange();
    void BitBtn2Click();
    void BitBtn3Click();
    // Showing the form forbids closing it and restarts the count of attempts.
    void FormShow();

    // The number of login attempts since the form was last shown (one for the whole program).
    static int Tentatives();

    // Makes a teacher whose password is his login choose another one before the main window shows:
    // called with the login form, the login and the dialog's caption. Set by the owner of the
    // password dialogs; does nothing while unset.
    std::function<void(TPassword*, const QString&, const QString&)> InitialiserMotDePasse;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    // Shows an error, then ends the program.
    void Stop(const QString& message, bool warning = false);
    // A refused attempt: journal row, failure sound, message (a warning at the third), the end of
    // the program at the fifth.
    void Refuse(const QString& login, const QString& reason, const QString& message, bool clearPassword);
};

extern TPassword* Password;

class TAccueil;
// The school as the main window shows it, read afresh for the year: the program's title with the
// French name, the banner's names and mottos, the logo. At login, and again after the school form or
// the parameter list saved, so that the banner shows what was just typed. Accueil may be null (the
// title alone).
void AfficherEtablissement(TAccueil* Accueil, const QString& Annee);
