#pragma once
// The picker of the student ID cards: every enrolled student (or only those with a photo),
// filtered by level, class, matricule, name and standing, moved into the list of students whose
// cards are printed.

#include <QDialog>
#include <QImage>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TCarteScolaireStandard;
struct TFiltreCartes;
struct TMenuContext;

class TSelectEleveForm : public QDialog {
    Q_OBJECT
public:
    explicit TSelectEleveForm(QWidget* owner = nullptr);
    ~TSelectEleveForm() override;

    QComboBox* ComboBoxNiveau;
    QComboBox* ComboBoxClasse;
    QLineEdit* EditMatricule;
    QLineEdit* EditNom;
    QCheckBox* CheckBoxElevesEnRegleUniquement;
    QCheckBox* CheckBoxEleveAvecPhotos;
    QCheckBox* CheckBoxSelectAllAvailable;
    QListWidget* CheckListBoxAvailable;
    QPushButton* ButtonDown;
    QPushButton* ButtonUp;
    QCheckBox* CheckBoxSelectAllSelected;
    QListWidget* CheckListBoxSelected;
    QLabel* LabelTotal;
    QLabel* LabelSelection;
    QPushButton* ButtonTransferer;
    QPushButton* ButtonFermer;

    // Printed on the card of a student without photo, and the logo when the school set none.
    QImage PhotoParDefaut;
    QImage LogoAccueil;
    // The report of the last "Générer", kept until the picker closes.
    TCarteScolaireStandard* CarteScolaire = nullptr;

    // Fills the level and class lists and the available students, as the main menu opens it.
    void Preparer();
    static void Ouvrir(const TMenuContext& context);

    void RefreshCheckListBoxAvailable();
    void ComboBoxNiveauChange();
    void ButtonDownClick();
    void ButtonUpClick();
    void CheckBoxSelectAllAvailableClick();
    void CheckBoxSelectAllSelectedClick();
    void CheckListBoxAvailableClick();
    void ButtonTransfererClick();
    void printStudentIDCard();

private:
    // Why the list of available students is empty while students of the class (UneClasse) or the
    // level of the filter answer its search (any student of it, without a search): the boxes (none
    // in good standing; how many students there are and that none has a photo), or every one of
    // them chosen already; empty when none does.
    QString ListeVideCartes(const TFiltreCartes& Filtre, bool UneClasse) const;
    bool chargement_ = false;
};
