#pragma once
// The first-run configuration wizard: opened by the start-up when the central database holds no
// school year. It checks that the central database and the chosen year's database exist, then
// records the school's identity and the administrator account in the year database and the year
// as the active one in the central database.

#include <QDialog>
#include <QString>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class TAssistantConfig : public QDialog {
    Q_OBJECT
public:
    explicit TAssistantConfig(QWidget* owner = nullptr);

    int Etape = 0;     // page shown: 0 welcome, 1 school year, 2 school, 3 administrator, 4 finish
    bool Num = true;   // the wizard went through the school and administrator pages
    bool OK = false;   // the wizard finished and wrote its data
    bool CONFIGURATION_IS_EMPTY = false;
    bool BD_ANNEE_COURANTE_PAS_DANS_ANNEE_SCOLAIRE = false;

    QFrame* Panel1;  // welcome
    QFrame* Panel5;  // school year
    QFrame* Panel4;  // school
    QFrame* Panel2;  // administrator
    QFrame* Panel6;  // finish
    QLineEdit* AnneeScolaireEdit;
    QLineEdit* NomEtablissementEdit;
    QLineEdit* DeviseEdit;
    QLineEdit* LocalisationEdit;
    QLineEdit* TelephoneEdit;
    QLineEdit* AdresseEdit;
    QLineEdit* FaxEdit;
    QLineEdit* NomUtilisateurEdit;
    QLineEdit* LoginEdit;
    QLineEdit* MotDePasseSMEdit;
    QLineEdit* ConfirmMotDePasseEdit;
    QPushButton* BitBtn3;  // "&Précédent"
    QPushButton* BitBtn4;  // "&Suivant" / "&Terminer"
    QPushButton* BitBtn5;  // "&Quitter"

    void FormCreate();
    // The welcome page as the start-up shows it: "&Précédent" hidden, Etape 0, Num true.
    void AfficherAccueil();
    // Puts a page at the top and the others out of view; shows both move buttons; sets Etape.
    void AllerA(int page);
    // The page at the top.
    QFrame* PageCourante() const;

    void BitBtn4Click();
    void BitBtn3Click();
    void BitBtn5Click();

protected:
    void showEvent(QShowEvent* event) override;
    // Escape asks as "&Quitter" does, rather than closing the wizard (and the program) at once.
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool VerifierAnnee();
    void Terminer();
    QFrame* Page(int page) const;
};
