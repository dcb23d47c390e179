#pragma once
// The marks statistics dialog: a teacher (or every teacher), a subject (or every subject), the
// kind of period (sequence, term, year) and the period. With a subject, or for every teacher, it
// previews the statistics per subject (TImp_StatParMatiere); with one teacher and no subject, his
// statistics (TFormStatParEnseignant; sequence or term only). Nothing is written; the work table
// or view of a term or of the year is gone when the preview opens.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QButtonGroup;
class TCEnseignant;

class TStatistiques : public QDialog {
    Q_OBJECT
public:
    explicit TStatistiques(QWidget* owner = nullptr);
    ~TStatistiques() override;

    QLabel* Label1;
    QComboBox* ComboBoxEnseignant;  // "Tous les enseignants", then every staff member
    QCheckBox* CheckBoxMatiere;     // "Sélectionner la matière"
    QComboBox* ComboBoxMatiere;     // every subject, by label
    QButtonGroup* RadioGroup1;      // "Séquentiel", "Trimestriel", "Annuel" (ids 0, 1, 2)
    QRadioButton* RadioSequentiel;
    QRadioButton* RadioTrimestriel;
    QRadioButton* RadioAnnuel;
    QLabel* LabelSession;
    QComboBox* ComboBoxSession;
    QPushButton* BitBtn1;  // "&Imprimer"
    QPushButton* BitBtn2;  // "&Fermer"

    // As the menu opens it: subjects and teachers loaded, "Séquentiel", sequence 1, the caption.
    void Preparer();
    static void Ouvrir(QWidget* owner);

    void CheckBoxMatiereClick();
    void ComboBoxEnseignantChange();
    void RadioGroup1Click();
    void BitBtn1Click();
    void printStatParEnseignant();

private:
    TCEnseignant* Enseignant() const;  // the teacher selected, nullptr for "Tous les enseignants"
    bool pret_ = false;
};
