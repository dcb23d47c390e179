#pragma once
// The login form: its start-up timer reads the settings file, checks the central database and the
// active school year, tests the connection to that year's database and shows the form with the
// list of school years.

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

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

    void BitBtn2Click();
    void BitBtn3Click();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    // Shows an error, then ends the program.
    void Stop(const QString& message, bool warning = false);
};

extern TPassword* Password;
