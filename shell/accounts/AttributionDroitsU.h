#pragma once
// The rights editor: one box per right code of the catalogue (DroitsCatalogue.h), tab by tab, for
// one active user of the school year. Checking a box checks the boxes it needs, clearing one
// clears the boxes that need it; saving replaces the user's rows of `droits` in one transaction
// with its journal row. New rights take effect at the user's next login. In a year the login may
// not write (a past year without "Modifier les Archives"), the rights are shown but not saved.

#include <QDialog>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
struct TDroitBox;

class TAttributionDroitsForm : public QDialog {
    Q_OBJECT
public:
    explicit TAttributionDroitsForm(QWidget* owner = nullptr);
    ~TAttributionDroitsForm() override;

    // The working list: the user's codes as loaded (codes without a box included), then as edited.
    QStringList ListeDroit;
    // While false, the actions of the right boxes do nothing.
    bool Initialized = false;
    // The codes of the last load, joined by ", ".
    QString AncienneDroits;
    // The codes of the working list at the last save, joined by ", ".
    QString NouveauxDroits;

    QLabel* Label1;
    QComboBox* ComboBoxUtilisateur;  // active users by name; each item owns its TCUtilisateur
    // Shown, with the reason, when the year of the login may not be written: the rights are then
    // only read (every box and the save button disabled).
    QLabel* LabelAnneeNonModifiable;
    QTabWidget* PageContro;
    QTabWidget* PageControlSchooling;
    QTabWidget* PageControlReport;
    QTabWidget* PageControlTimetable;
    QPushButton* ButtonEnregistrerSchooling;
    QPushButton* Button1;

    // Opens the editor as the menu "Administration" > "Utilisateur" > "Droits" does.
    static void Ouvrir(QWidget* owner);
    // Fills the user list, loads the first user's rights and sets the tabs for the login state;
    // false, after the message, when there is no active user.
    bool Preparer();

    // A right box or a select-all box by its name, nullptr when none.
    QCheckBox* Box(const QString& name) const;

    // Loads the user's codes into ListeDroit and AncienneDroits and sets every right box.
    // Raises on a database error.
    void UpdateRights(const QString& Login);
    void SwitchInitializedTo(bool Value) { Initialized = Value; }
    void ComboBoxUtilisateurChange();
    void ButtonEnregistrerClick();
    void ButtonFermerClick() { reject(); }
    // The action of a right box (its state already set), and of a select-all box (clicked).
    void DroitClick(QCheckBox* box);
    void ToutSelectionnerClick(QCheckBox* box);

private:
    struct TToutSelectionner {
        QCheckBox* Box;
        QString Tab;
        QString SubTab;
    };
    void Construire();
    void CocherSansAction(const QString& code, bool checked);
    QVector<QCheckBox*> BoxesDuTab(const TToutSelectionner& t) const;
    // The boxes a select-all box checks and clears ("Versements": the two that start a payment).
    QVector<QCheckBox*> CiblesDe(const TToutSelectionner& t) const;
    // Sets every select-all box from its boxes: checked when all are, cleared when none is,
    // indeterminate otherwise.
    void SuivreLesBoxes();

    QVector<QCheckBox*> boxes_;  // the right boxes, in catalogue order
    QHash<QCheckBox*, const TDroitBox*> droitDe_;
    QVector<TToutSelectionner> toutSelectionner_;
    QString loginCharge_;  // the user whose rights the boxes show; empty after a failed load
    QString nomCharge_;
    QStringList droitsLus_;  // the codes stored for that user, as last read or saved
    bool remplissage_ = false;
};
