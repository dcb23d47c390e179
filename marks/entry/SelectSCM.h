#pragma once
// The picker of the marks entry: a sequence, a class, a subject of the class (a teacher sees only
// his own classes and subjects), one of its assignments and the order of the students; "Valider"
// opens the entry grid on the students who have no mark yet for that assignment.

#include <QDialog>
#include <QList>
#include <QPair>
#include <QString>

class QCheckBox;
class QComboBox;
class QPushButton;
class QTableWidget;
class TFormSaisieNotes;

class TFormSelectSCM : public QDialog {
    Q_OBJECT
public:
    explicit TFormSelectSCM(QWidget* owner = nullptr);
    ~TFormSelectSCM() override;

    QString SensTri = QStringLiteral("ASC");  // direction of the subject list
    int Appel = 0;                            // 0 main menu, 1 consultation

    QComboBox* ComboBoxSequence;
    QComboBox* ComboBoxClasse;
    QComboBox* ComboBoxDevoir;
    QComboBox* ComboBoxCritere1;
    QComboBox* ComboBoxSens1;
    QComboBox* ComboBoxCritere2;
    QComboBox* ComboBoxSens2;
    QCheckBox* CheckBoxEleveEnRegle;
    QTableWidget* DBGrid3;  // "Matière"
    QPushButton* BitBtn1;   // "&Valider"
    QPushButton* BitBtn2;   // "&Fermer"

    // As the main menu opens it: sequences, the user's classes (none selected), the sort lists.
    void Preparer();
    static void Ouvrir(QWidget* owner);

    void Refraichgrid2();
    void DBGrid3TitleClick();
    void MatiereCourante();  // the current subject changed: its assignments
    void ComboBoxCritere1Change();
    // Creates and loads the entry grid for the choices made; null, after the warning, when there
    // is nothing to enter. The caller shows it modally.
    TFormSaisieNotes* CreerSaisie();
    void BitBtn1Click();

    // The subjects listed (code, label), in grid order.
    const QList<QPair<QString, QString>>& Matieres() const { return matieres_; }

private:
    QString CodeClasse() const;
    QList<QPair<QString, QString>> matieres_;
    bool chargement_ = false;
};
