#pragma once
// The evaluation transcripts of a whole class, one after the other: to the printer (with or without
// preview) or as one PDF file joining one transcript per student, in the order of the list. The
// evaluation list follows the chosen class and sequence. Nothing is written.

#include <QDialog>
#include <QString>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;

class TSelectClasseBulletinEvaluationForm : public QDialog {
    Q_OBJECT
public:
    explicit TSelectClasseBulletinEvaluationForm(QWidget* owner = nullptr);
    ~TSelectClasseBulletinEvaluationForm() override;

    QComboBox* ComboBoxClasse;
    QComboBox* ComboBoxSequence;
    QComboBox* ComboBoxDevoir;
    QButtonGroup* RadioGroupDestination;  // "Imprimante", "PDF"
    QCheckBox* CheckBoxAppercu;
    QCheckBox* CheckBoxElevesEnRegleUniquement;  // "Eff=Elv en rgl"
    QCheckBox* CheckSectionAnglophone;
    QLineEdit* JvValidateEditMinAvrgMark;

    // The merged file of the last PDF run.
    QString FichierResultat;

    static void Ouvrir(QWidget* owner);
    void Preparer();

    void LoadListeDevoir();
    void CheckSectionAnglophoneClick();
    void PrintClassReport();

private:
    bool chargement_ = false;
};

// The title as it may enter a file name: characters a file name may not hold become "_".
QString NomFichierSur(const QString& Texte);

void RegisterSelectClasseBulletinEvaluation();
