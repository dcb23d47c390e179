#pragma once
// The evaluation editor: the evaluations (titled, weighted assignments) of one class, subject and
// sequence, added, modified and removed one at a time. At most three per set-up, weights adding
// up to at most 100 (compared in hundredths), titles unique in the set-up whatever their case,
// nb_devoirs always equal to the number of evaluations; an evaluation with marks is never removed.
// Its reads and writes are those of DonneesEvaluations; nothing here writes a journal row.

#include "DonneesEvaluations.h"
#include "SaisieNombre.h"

#include <QDialog>
#include <QList>
#include <QString>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TGardeSaisie;

class TFormConfigEvaluationBySubject : public QDialog {
    Q_OBJECT
public:
    explicit TFormConfigEvaluationBySubject(QWidget* owner = nullptr);
    ~TFormConfigEvaluationBySubject() override;
    TGardeSaisie* Garde = nullptr;  // asks before typed, unsaved data is closed away

    QComboBox* ComboBoxSection;
    QComboBox* ComboBoxNiveau;
    QComboBox* ComboBoxClasse;
    QComboBox* ComboBoxSequence;
    QComboBox* ComboBoxMatiere;
    QTableWidget* DBGridDevoirs;  // "Intitulé", "Pourcentage"
    QLineEdit* EditIntitule;
    TChampNombre* JvValidateEditProportion;
    QPushButton* BitBtnAjouter;
    QPushButton* BitBtnModifier;
    QPushButton* BitBtnRetirer;
    QPushButton* BitBtnFermer;

    // As the menu opens it: every section, then the cascade, sequence 1, the list.
    void Preparer();
    static void Ouvrir(QWidget* owner);

    void ComboBoxSectionChange();
    void ComboBoxNiveauChange();
    void ComboBoxClasseChange();
    void rafraichTab();
    void DBGridDevoirsRowChanged();
    void BitBtnAjouterClick();
    void BitBtnModifierClick();
    void BitBtnRetirerClick();

    // The evaluations listed, in grid order, and the weight field's run-time maximum.
    const QList<TEvaluation>& Evaluations() const { return evaluations_; }
    double ProportionMax() const { return proportionMax_; }

private:
    bool Cle(TCleEvaluation& cle) const;
    // The weight typed, and whether the field accepts it (a number from 0 to its maximum).
    double ProportionSaisie(bool& valide) const;
    const TEvaluation* Courante() const;
    // After a refused save and the list read again: the title and weight the user typed, back.
    void RemettreSaisie(const QString& Intitule, const QString& Poids);
    QList<TEvaluation> evaluations_;
    double proportionMax_ = 100;
    bool chargement_ = false;
};
