#pragma once
// The derogations granted to the students, one type at a time, narrowed by class and by a search
// on the name or the matricule, with the reason of the selected one and, for the minimum average,
// its value. "&Nouveau" records a new derogation through the student picker.

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class TClientDataSet;

class TFormListeDerogation : public QDialog {
    Q_OBJECT
public:
    explicit TFormListeDerogation(QWidget* owner = nullptr);
    ~TFormListeDerogation() override;

    QString Trich;    // "noms"
    QString Trisens;  // "ASC"

    QComboBox* ComboBoxTypeDerogation;
    QComboBox* ComboBoxClasse;
    QGroupBox* RadioGroup2;  // "Nom(s)" (0), "Matricule" (1)
    QButtonGroup* RadioGroup2Items;
    QLineEdit* EditNomMatricule;
    QTableWidget* DBGrid1;
    QPlainTextEdit* DBMemo1;  // the reason of the current row
    QLabel* Label4;           // "Moyenne Minimale :"
    QLineEdit* Edit1;         // the value of the current row
    QPushButton* BitBtn1;
    QPushButton* BitBtn3;
    QPushButton* BitBtn2;

    TClientDataSet* ClientDataSet1;  // the rows of the grid

    static const QStringList GridFields;  // eleve, noms, classe, session, date

    // Prepares it as the menu opens it (the seven types, every class, criterion "Nom(s)").
    void Preparer();
    static void Ouvrir(QWidget* owner);

    void SetItemIndex(int index);  // as a click on the criterion: empties the search box
    void Refraichgrid();
    void ComboBoxTypeDerogationChange();
    void ClientDataSet1AfterScroll();
    void BitBtn1Click();
    void BitBtn3Click();

protected:
    bool event(QEvent* event) override;

private:
    bool pret_ = false;
};
