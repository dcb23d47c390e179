#pragma once
// The evaluation transcript of one student: the user picks a class, a sequence, an evaluation and
// a student in the list (search by name or matricule, good standing only when asked) and a
// double-click prints that student's transcript. Nothing is written.

#include <QDialog>
#include <QString>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QTableWidget;
class TBulletinEvaluationGoldenForm;
class TCClasse;
struct TStatBulletin;

// What one transcript needs besides the student: the class, the evaluation and the class's figures.
struct TReleveEvaluation {
    const TCClasse* Classe = nullptr;
    QString Sequence;           // text of the sequence list ("1".."7")
    int NumeroSequence = 1;     // its position counted from 1
    QString Evaluation;         // the title
    double MoyenneAdmission = 10;
    double NoteMinimale = -1;   // pass mark of the subjects-passed line (-1: not printed)
    bool MatieresReussies = false;
    bool EnRegle = false;
    QString Annee;
};

// Builds the transcript of one student in a new form, runs Sortie on its report, then frees the form.
void ImprimerReleveEvaluation(const TReleveEvaluation& R, const TStatBulletin& Stat, const QString& Matricule,
                              const std::function<void(TBulletinEvaluationGoldenForm&)>& Sortie);

// The subject lines of a student's transcript (one row per subject), in the data module's first
// read chain.
void OuvrirLignesReleve(const QString& Matricule, const QString& Sequence, const QString& Evaluation);
// Refills Devoirs with the evaluations of the class and sequence chosen (empty without both) and
// selects the first.
void ChargerDevoirsClasseSequence(QComboBox* Devoirs, QComboBox* Classes, QComboBox* Sequences);

class TSelectEleveBuletinEvaluation : public QDialog {
    Q_OBJECT
public:
    explicit TSelectEleveBuletinEvaluation(QWidget* owner = nullptr);
    ~TSelectEleveBuletinEvaluation() override;

    QComboBox* ComboBoxClasse;
    QComboBox* ComboBoxSequence;
    QComboBox* ComboBoxDevoir;
    QLineEdit* EditRecherche;
    QButtonGroup* RadioGroup2;           // "Nom(s)", "Matricule"
    QCheckBox* CheckBoxElevesEnRegleUniquement;
    QCheckBox* CheckBoxAppercu;
    QCheckBox* CheckSectionAnglophone;   // "Print number of subjects passed?"
    QLineEdit* JvValidateEditMinAvrgMark;
    QTableWidget* DBGrid1;               // Matricule, Nom(s), Prénom(s)

    QString Trich = QStringLiteral("nom");
    QString Trisens = QStringLiteral("ASC");

    static void Ouvrir(QWidget* owner);
    void Preparer();

    void LoadListeDevoir();
    void Rafraichirtab();
    void DBGrid1TitleClick(int colonne);
    void CheckSectionAnglophoneClick();
    void PrintStudentReport();

private:
    bool chargement_ = false;
};

void RegisterSelectEleveBuletinEvaluation();
