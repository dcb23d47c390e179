#pragma once
// The marks of a class in one subject: the dialog picks the class, the sequence, the subject, up
// to three sort keys, the minimum mark and whether only students whose fees are settled are
// listed, then prints the marks sheet of the sequence (Timp_note_matiere) or, with "Une fiche pour
// toutes les séquences", the six sequences side by side (TFormImprimeNoteTouteLesSequences).
// A teacher sees only his classes and, in them, only his subjects. Nothing is written.

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QPushButton;

class TNoteChoixClasse : public QDialog {
    Q_OBJECT
public:
    explicit TNoteChoixClasse(QWidget* owner = nullptr);
    ~TNoteChoixClasse() override;

    QCheckBox* CheckBoxUneFichePourToutesLesSequences;
    QCheckBox* CheckBoxUniquementEleveEnRegle;
    QComboBox* ComboBoxClasse;  // TCClasse items
    QComboBox* ComboBoxSequence;
    QComboBox* ComboBoxMatiere;  // TCMatiere items
    QComboBox* ComboBoxCritere1;
    QComboBox* ComboBoxSens1;
    QComboBox* ComboBoxCritere2;
    QComboBox* ComboBoxSens2;
    QComboBox* ComboBoxCritere3;
    QComboBox* ComboBoxSens3;
    QDoubleSpinBox* JvValidateEditMinNote;
    QCheckBox* CheckBox1;  // "Aperçu"
    QPushButton* BitBtn1;  // "&Valider"
    QPushButton* BitBtn2;  // "&Fermer"

    // As the menu opens it: the sort keys, the sequences, the classes (a teacher's own), no class
    // selected, the caption.
    void Preparer();
    static void Ouvrir(QWidget* owner);

    void LoadComboboxCritere1();
    void ComboBoxCritere1Change();
    void ComboBoxCritere2Change();
    void CheckBoxUneFichePourToutesLesSequencesClick();
    void ComboBoxClasseChange();
    void LoadCOmboboxMatiere();
    QString getOrderByString() const;
    void BitBtn1Click();

private:
    bool pret_ = false;
};
