#pragma once
// The orientation of students: the attending students of a level, or of one of its classes, as a
// check list for one series; the save orients the checked students to that series and clears it
// from the unchecked ones who had it.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;

class TFormOrientation : public QDialog {
    Q_OBJECT
public:
    explicit TFormOrientation(QWidget* owner = nullptr);
    ~TFormOrientation() override;

    QComboBox* ComboBoxSerie;
    QComboBox* ComboBoxSection;
    QComboBox* ComboBoxNiveau;
    QComboBox* ComboBoxClasse;
    QCheckBox* CheckBoxElevesEnRegleUniquement;
    QListWidget* CheckListBoxEleves;
    QPushButton* BitBtnEditeFiche;
    QPushButton* BitBtnFermer;

    // Fills the lists as the main menu opens the form; false, after its message, when no series
    // is recorded yet.
    bool Preparer();
    static void Ouvrir(QWidget* owner);

    void ComboBoxSectionChange();
    void ComboBoxNiveauChange();
    void RefreshCheckListBoxEleves();
    void BitBtnEditeFicheClick();

private:
    bool chargement_ = false;
};
