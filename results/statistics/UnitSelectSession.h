#pragma once
// The general statistics dialog: the kind of period (sequence, term, year), the period, the
// section (or every section), the printed title, the export of the rows to a workbook and the
// choice of the students in good standing only; it previews the statistics per class
// (TFormImpStatistiques). Nothing is written.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TFormSelectSession : public QDialog {
    Q_OBJECT
public:
    explicit TFormSelectSession(QWidget* owner = nullptr);
    ~TFormSelectSession() override;

    quint8 Appel = 0;  // call mode: 0 prints (the only mode the menu uses)

    QComboBox* ComboBoxTypeSession;  // "Séquence", "Trimestre", "Année"; nothing selected at first
    QComboBox* ComboBoxSession;
    QComboBox* SectionComboBox;      // "Toutes les sections" first
    QLineEdit* TitreEdit;
    QCheckBox* CheckBox1;            // "Exporter vers Excel"
    QCheckBox* CheckBoxEnRegle;      // "Elèves en règle uniquement"
    QPushButton* BitBtnValider;
    QPushButton* BitBtnFermer;

    void Preparer();
    static void Ouvrir(QWidget* owner);

    void ComboBoxTypeSessionChange();
    void BitBtnValiderClick();

private:
    bool pret_ = false;
};
