#pragma once
// The marks-entry status of a sequence: the dialog picks the section, the level, the class and the
// sequence, and whether only the students whose fees are settled count. With its level and class
// lists enabled it prints the detailed status of the class (per assignment); with them disabled
// the summary of the section (per class). The preview does not block the dialog, which stays open
// for another choice. Nothing is written.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QPushButton;
struct TParamsEtatSaisie;

class TFormParamEtatSaisieNote : public QDialog {
    Q_OBJECT
public:
    explicit TFormParamEtatSaisieNote(QWidget* owner = nullptr);
    ~TFormParamEtatSaisieNote() override;

    QCheckBox* CheckBoxElevesEnRegle;
    QComboBox* ComboBoxSection;  // TCSection items
    QComboBox* ComboBoxNiveau;   // TCNiveau items
    QComboBox* ComboBoxClasse;   // TCClasse items
    QComboBox* ComboBoxSequence;
    QPushButton* BitBtn1;  // "Imprimer"
    QPushButton* BitBtn2;  // "Fermer"

    // As the menu opens it: the sections (the first selected, with its levels and classes), the
    // level and class lists disabled for the summary, the good-standing box from the school's
    // setting, the caption.
    void Preparer(bool Resume);
    static void Ouvrir(QWidget* owner, bool Resume);

    void ComboBoxSectionChange();
    void ComboBoxNiveauChange();
    // What the widgets ask for; false when a section is missing, or for the detailed status a
    // level or a class (the summary covers the whole section).
    bool Parametres(TParamsEtatSaisie& P, QString& LibelleSection) const;
    // Why Parametres finds no choice to print, in the user's words.
    QString ChoixManquant() const;
    void BitBtn1Click();

private:
    bool pret_ = false;
};
