#pragma once
// The list of the accounts of the school year: search by login or name prefix, active or inactive
// accounts, activation and deactivation, and the openings of the account editor and of the
// password reset. In a year the login may not write (a past year without "Modifier les Archives"),
// none of them is offered, another user's password reset included.

#include <QDialog>
#include <QString>

class QAction;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableWidget;
class TClientDataSet;
class TDataSetProvider;

class TListeUtilisateurs : public QDialog {
    Q_OBJECT
public:
    explicit TListeUtilisateurs(QWidget* owner = nullptr);
    ~TListeUtilisateurs() override;

    QTableWidget* DBGrid1;            // Login, Nom, Actif, Enseignant
    QMenu* PopupMenuUtilisateur;
    QAction* MenuItemResetPwd;
    QGroupBox* RadioGroupRecherche;   // "Login" (0), "Nom" (1)
    QButtonGroup* RadioGroupRechercheItems;
    QLineEdit* EditRecherche;
    QCheckBox* CheckBoxActifInactif;
    QPushButton* ButtonNouveau;
    QPushButton* ButtonModifier;
    QPushButton* ButtonActiverDesactiver;
    QPushButton* ButtonFermer;
    // Shown, with the reason, when the year of the login may not be written: the accounts are then
    // only listed (the write buttons and the password reset greyed, each with the reason as tip).
    QLabel* LabelAnneeNonModifiable;

    TDataSetProvider* DataSetProvider1;
    TClientDataSet* ClientDataSet1;

    // Opens the list as the menu "Administration" > "Utilisateur" > "Consulter" does.
    static void Ouvrir(QWidget* owner);

    // Prepares the list for the login state: write buttons, caption, first refresh.
    void Preparer();
    // Reopens the list from the search fields, then sets the buttons.
    void Rafraichir();
    // The selected row changed (also after every refresh).
    void ClientDataSet1AfterScroll();

    int ItemIndex() const;       // the searched column: 0 login, 1 name
    void SetItemIndex(int index);  // as a click on the radio group: clears the search text

    void ButtonNouveauClick();
    void ButtonModifierClick();
    void ButtonActiverDesactiverClick();
    void MenuItemResetPwdClick();
    void ButtonFermerClick() { reject(); }

    // The login and the state ("Oui"/"Non") of the selected row; empty when none.
    QString LoginCourant() const;
    QString ActifCourant() const;

private:
    bool EcrituresPermises() const;
    bool EstUtilisateurConnecte(const QString& login) const;
    bool remplissage_ = false;
};
