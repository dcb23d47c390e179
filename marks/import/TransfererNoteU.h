#pragma once
// The carry-over form: a class (by section and level), the assignment whose marks are copied
// ("Reconduire les notes de": subject, evaluation, sequence) and the one that receives them ("En").
// "Transférer" copies them (DonneesReconductionNotes).

#include <QDialog>

class QComboBox;
class QPushButton;

class TTransfererNote : public QDialog {
    Q_OBJECT
public:
    explicit TTransfererNote(QWidget* owner = nullptr);
    ~TTransfererNote() override;

    QComboBox* ComboBoxSection;
    QComboBox* ComboBoxNiveau;
    QComboBox* ComboBoxClasse;
    QComboBox* ComboBoxMatiere1;
    QComboBox* ComboBoxDevoir1;
    QComboBox* ComboBoxSequence1;
    QComboBox* ComboBoxMatiere2;
    QComboBox* ComboBoxDevoir2;
    QComboBox* ComboBoxSequence2;
    QPushButton* BitBtnTransferer;
    QPushButton* BitBtnFermer;

    void Preparer();
    static void Ouvrir(QWidget* owner);

    void ComboBoxSectionChange();
    void ComboBoxNiveauChange();
    void ComboBoxClasseChange();
    void Rafraiched1();
    void Rafraiched2();
    void BitBtnTransfererClick();

private:
    QString CodeClasse() const;
    bool chargement_ = false;
};
