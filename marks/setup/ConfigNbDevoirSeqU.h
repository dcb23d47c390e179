#pragma once
// The evaluation overview: for one class and one sequence, the number, titles and weights of the
// evaluations of every subject of the class. It stores nothing.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QTabWidget;
class QTableWidget;

class TConfigNbDevoirSeq : public QDialog {
    Q_OBJECT
public:
    explicit TConfigNbDevoirSeq(QWidget* owner = nullptr);
    ~TConfigNbDevoirSeq() override;

    QComboBox* ComboBoxClasse;
    QComboBox* ComboBoxSequence;
    QTabWidget* PageControl1;          // pages "Intitulé" and "Proportion"
    QTableWidget* StringGridIntitule;  // Code, Matière, NB.Eval, I. Eval1, I. Eval2 (a third evaluation: column 5)
    QTableWidget* StringGridProportion;
    QCheckBox* CheckBoxMemeParametrage;

    // As the menu opens it: every class, none selected; sequences 1 to 6, the first selected.
    void Preparer();
    static void Ouvrir(QWidget* owner);

    void LoadStringGrid();
    void ClearStringGrid();
};
