#pragma once
// Central change of an evaluation: renames and re-weights an evaluation title in a class, a level,
// a section or the whole school for one sequence, or removes it where it has no mark (weight 0).

#include "SaisieNombre.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class TPerimetreEvaluation;
class TGardeSaisie;

class TFormModificationCentraliseEvaluation : public QDialog {
    Q_OBJECT
public:
    explicit TFormModificationCentraliseEvaluation(QWidget* owner = nullptr);
    ~TFormModificationCentraliseEvaluation() override;
    TGardeSaisie* Garde = nullptr;  // asks before typed, unsaved data is closed away

    QComboBox* ComboBoxSection;
    QComboBox* ComboBoxNiveau;
    QComboBox* ComboBoxClasse;
    QComboBox* ComboBoxSequence;    // "1" to "7"
    QComboBox* ComboBoxEvaluation;  // the titles found in the scope
    QLineEdit* EditIntitule;        // "Nouvel intitulé"
    TChampNombre* JvValidateEditProportion;
    QPushButton* BitBtnEnregistrer;
    QPushButton* BitBtnFermer;
    TPerimetreEvaluation* Perimetre;

    void Preparer();
    static void Ouvrir(QWidget* owner);
    // The titles of the evaluations of the scope and sequence, by title; the first selected.
    void LoadCOmboboxEvaluation();
    void ComboBoxEvaluationChange();
    void BitBtnEnregistrerClick();
};
