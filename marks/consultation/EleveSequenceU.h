#pragma once
// The student picker of the marks of one student: a class, a sequence, an evaluation title and the
// class's attending students (searched by name or matricule). A double click, or Enter, opens the
// student's grid for that title; once it is closed, the averages the class already has for the
// sequence are recomputed for the student.

#include "DonneesNotesEleve.h"

#include <QDialog>
#include <QList>
#include <QString>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TSaisieNotePart;

class TEleveSequence : public QDialog {
    Q_OBJECT
public:
    explicit TEleveSequence(QWidget* owner = nullptr);
    ~TEleveSequence() override;

    QString Trich = QStringLiteral("nom");
    QString Trisens = QStringLiteral("asc");

    QComboBox* ComboBoxClasse;
    QComboBox* ComboBoxSequence;
    QComboBox* ComboBoxEvaluation;
    QGroupBox* RadioGroup1;  // "Critère de recherche": "Nom(s)" (0), "Matricule" (1)
    QButtonGroup* RadioGroup1Items;
    QLineEdit* Edit1;
    QCheckBox* CheckBoxEnRegle;  // "Elèves en règle uniquement"
    QTableWidget* DBGrid1;       // "Matricule", "Nom(s)", "Prénom(s)"
    QPushButton* BitBtnFermer;

    static const QStringList GridFields;  // mat, nom, pnom

    // As the main menu opens it: every class (the first selected), the periods, the students and
    // evaluation titles of the first class.
    void Preparer();
    static void Ouvrir(QWidget* owner);

    void Rafraichirtab();
    void LoadCOmboboxEvaluation();
    void RadioGroup1Click();
    void DBGrid1TitleClick(int colonne);
    // Creates and fills the grid of the student of a row (-1: the current one); null, after the
    // warning, when there is none to show. The caller shows it modally.
    TSaisieNotePart* CreerSaisie(int row = -1);
    // Opens the grid of the student modally, then refreshes his averages.
    void DBGrid1DblClick(int row = -1);

    const QList<TEleveNotes>& Eleves() const { return eleves_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString CodeClasse() const;
    bool pret_ = false;
    QList<TEleveNotes> eleves_;
};
