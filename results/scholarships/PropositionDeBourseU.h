#pragma once
// The scholarship proposals: by general average (every ranked student from a minimum, per level)
// or by subject (the N best annual marks of the school in the subject chosen), printed or written
// to a workbook. Nothing is written to the database.

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;
class TChampReel;

class TFormPropositionDeBourse : public QDialog {
    Q_OBJECT
public:
    explicit TFormPropositionDeBourse(QWidget* owner = nullptr);
    ~TFormPropositionDeBourse() override;

    QGroupBox* RadioGroup1;  // "Moyenne annuelle générale" (0), "Moyenne annuelle par matière" (1)
    QButtonGroup* RadioGroup1Items;
    QLabel* Label1;
    TChampReel* JvValidateEditMoyenneMin;  // 10 to 20, two decimals
    QSpinBox* JvValidateEditNombreEleve;
    QLabel* Label2;
    QComboBox* ComboBoxMatiere;  // TCMatiere items, every subject of the year
    QPushButton* BitBtn1;        // "&Imprimer"
    QPushButton* BitBtn3;        // "&Exporter"
    QPushButton* BitBtn2;        // "&Fermer"

    // As the menu opens it: the general average chosen, the subjects of the year, the caption.
    void Preparer();
    static void Ouvrir(QWidget* owner);

    void RadioGroup1Click();
    void BitBtn1Click();
    void BitBtn3Click();

private:
    bool ParMatiere() const;
    // The subject chosen; false, after the warning, when none is.
    bool Matiere(QString& Code, QString& Libelle) const;
};
