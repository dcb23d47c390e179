#pragma once
// The small dialog that prints the staff list of one department, one grade or one function: the
// user picks the entity, confirms, and the staff list printout opens in a modal preview under a
// title naming the choice. Nothing is written.

#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QPushButton;
class TImp_ListePersonnelForm;

class TCriterImpressionListepersonnelForm : public QDialog {
    Q_OBJECT
public:
    explicit TCriterImpressionListepersonnelForm(QWidget* owner = nullptr);
    ~TCriterImpressionListepersonnelForm() override;

    int critere = 0;  // 0 department, 1 grade, 2 function

    QLabel* LabelCritere;
    QComboBox* ComboBoxCritere;
    QPushButton* BitBtn1;  // "Valider"
    QPushButton* BitBtn2;  // "Annuler"

    // Opens the dialog for a criterion as the menu items Etats / Impressions > Liste du personnel >
    // Par Département (0), Par Grade (1), Par Fonction (2) do.
    static void Ouvrir(QWidget* owner, int critere);
    // Prompt, caption and list of the criterion, the first entry selected.
    void Preparer(int critere);

    // The statement of the staff of the selected entity (its key as the parameter "id").
    static QString Statement(int critere);
    // Builds the printout of the staff of the entity: title, school header, rows read now.
    TImp_ListePersonnelForm* PreparerImpression(int id, const QString& nom);

    void BitBtn1Click();
    void BitBtn2Click() { reject(); }

private:
    void ViderListe();
};

// Makes the three menu items of the staff list by criterion open the dialog.
void RegisterCriterImpressionListepersonnel();
