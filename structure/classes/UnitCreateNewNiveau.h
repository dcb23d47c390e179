#pragma once
// The quick level dialog of the class editor: adds one level at the end of the chain of its
// section and offers it at once in the class editor's level lists.

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class TFormManageClasse;
class TGardeSaisie;

class TFormCreateNewNiveau : public QDialog {
    Q_OBJECT
public:
    explicit TFormCreateNewNiveau(TFormManageClasse* editeur);
    ~TFormCreateNewNiveau() override;
    TGardeSaisie* Garde = nullptr;  // asks before typed, unsaved data is closed away

    int OrdreCourant = 1;  // the order the level receives in the section chosen

    QLineEdit* EditCode;
    QLineEdit* EditNom;
    QLineEdit* EditNiveauPrecedent;
    QComboBox* ComboBoxSection;
    QPushButton* BitBtn1;  // "&Valider"
    QPushButton* BitBtn7;  // "&Annuler"

    // Lists the sections (none selected).
    void Preparer();
    // Shows the last level of the section chosen and the order the new level will take.
    void ComboBoxSectionChange();
    void BitBtn1Click();
    void BitBtn7Click() { reject(); }

private:
    TFormManageClasse* editeur_;
};
