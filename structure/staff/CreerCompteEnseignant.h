#pragma once
// Creates, in one step, the user accounts of staff members who have none: the login and the
// initial password are both the staff matricule (the login form then makes the teacher choose a
// password), the account is enabled and marked as a teacher's, with no rights. In a year the login
// may not write (a past year without "Modifier les Archives"), nothing is created.

#include "DonneesComptesEnseignants.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class TCUtilisateur;

// What the form says once the accounts are created: for each teacher (Noms, in the order of the
// accounts) the login and the first password to hand him.
QString MessageComptesCrees(const QList<const TCUtilisateur*>& Comptes, const QStringList& Noms);

class TFormCreerCompteEnseignant : public QDialog {
    Q_OBJECT
public:
    explicit TFormCreerCompteEnseignant(QWidget* owner = nullptr);
    ~TFormCreerCompteEnseignant() override;

    QLabel* Label1;
    QCheckBox* CheckBoxEnseignantSelectionner;  // "Cocher toutes les lignes": none, all, or some (grayed)
    QListWidget* CheckListBoxEnseignants;       // one line per staff member without an account
    QLabel* LabelTotal;
    QLabel* LabelSelection;
    // Shown, with the reason, when the year of the login may not be written ("Créer" greyed).
    QLabel* LabelAnneeNonModifiable;
    QPushButton* BitBtnCreerCompte;
    QPushButton* BitBtnFermer;

    static void Ouvrir(QWidget* owner);

    void RefreshCheckListBoxEnseignant();
    void CheckBoxEnseignantSelectionnerClick();
    void CheckListBoxEnseignantsClick();
    void BitBtnCreerCompteClick();
    void BitBtnFermerClick() { reject(); }

    // Checks or unchecks a line as a click in the list does.
    void CocherLigne(int row, bool coche);
    int NombreCoches() const;

private:
    void CocherTout(bool coche);
};

// Makes the form openable from Administration > Utilisateur > Créer des comptes pour enseignant.
void RegisterCreerCompteEnseignant();
