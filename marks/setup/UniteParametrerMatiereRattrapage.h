#pragma once
// The subjects of a class that take part in its make-up session (sequence 7): each has a set-up
// of sequence 7 with the single evaluation "Evaluation Rattrapage" weighing 100. A subject whose
// make-up evaluation already holds marks cannot be removed. Its reads and writes are those of
// DonneesRattrapage; nothing here writes a journal row.

#include <QDialog>

class QComboBox;
class QPushButton;
class QTableWidget;

class TFormParametrerMatiereRattrapage : public QDialog {
    Q_OBJECT
public:
    explicit TFormParametrerMatiereRattrapage(QWidget* owner = nullptr);
    ~TFormParametrerMatiereRattrapage() override;

    QComboBox* ComboBoxNiveau;
    QComboBox* ComboBoxClasse;
    QComboBox* ComboBoxMatiere;  // subjects of the class not yet in the make-up session
    QPushButton* BitBtnAjouter;
    QTableWidget* DBGridMatieres;  // Matière, Enseignant, Groupe, Coeff.
    QPushButton* BitBtnRetirer;
    QPushButton* BitBtnFermer;

    void Preparer();
    static void Ouvrir(QWidget* owner);
    void ComboBoxNiveauChange();
    void ComboBoxClasseChange();
    void LoadMatiere();
    void Rafraichirtab();
    void BitBtnAjouterClick();
    void BitBtnRetirerClick();

private:
    QString CodeClasse() const;
    QList<int> configs_;  // IDConfig of each grid row
};
