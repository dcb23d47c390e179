#pragma once
// The candidacy dialog: for an exam and one of its series, the students of a level (or of one of
// its classes) who are candidates of that exam and series (ticked) or of no exam at all (not
// ticked); filters by matricule, by name and on students in good standing. It opens the candidacy
// form of the selected student and withdraws a candidate. A student holds at most one candidacy:
// a candidate of another exam or series is not listed.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TCEleveExamen;

class TParamCandidatExamenForm : public QDialog {
    Q_OBJECT
public:
    explicit TParamCandidatExamenForm(QWidget* owner = nullptr);
    ~TParamCandidatExamenForm() override;

    QComboBox* ComboBoxExamen;   // TCExamen objects
    QComboBox* ComboBoxSerie;    // TCSerie objects
    QComboBox* ComboBoxSection;  // TCSection objects
    QComboBox* ComboBoxNiveau;   // TCNiveau objects
    QComboBox* ComboBoxClasse;   // TCClasse objects, "Toutes les classes" first
    QLineEdit* EditMatricule;    // "Matricule :" (upper case)
    QLineEdit* EditNom;          // "Noms : "
    QCheckBox* CheckBoxElevesEnRegleUniquement;
    QListWidget* CheckListBoxCandidatExamen;  // TCEleveExamen objects; ticked: a candidate
    QLabel* LabelNbCandidat;
    QPushButton* BitBtnEditeFiche;  // "&Editer la fiche"
    QPushButton* BitBtn1;           // "Retirer des candidats"
    QPushButton* BitBtnFermer;      // "&Fermer"

    // Fills the lists as the menu opens the dialog and the student list; false, after the message,
    // when there is no exam or the first exam has no series (the dialog is then not shown).
    bool Preparer();

    void RefreshCheckListBoxEleves();
    // The candidacy of the first selected line, nullptr when none is selected.
    TCEleveExamen* GetSelectedRow() const;

    void ComboBoxExamenChange();
    void ComboBoxSerieChange() { RefreshCheckListBoxEleves(); }
    void ComboBoxSectionChange();
    void ComboBoxNiveauChange();
    void ComboBoxClasseChange() { RefreshCheckListBoxEleves(); }
    void EditMatriculeChange() { RefreshCheckListBoxEleves(); }
    void EditNomChange() { RefreshCheckListBoxEleves(); }
    void BitBtnEditeFicheClick();
    void BitBtn1Click();
    void BitBtnFermerClick() { reject(); }
};

// The menu item Scolarité > Elève > Saisir les fiches de candidatures aux examens.
void RegisterParamCandidatExamen();
