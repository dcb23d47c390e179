#pragma once
// The staff functions (table fonction): a list searched by code or by name and sorted by a clicked
// column, with an edit area shown below it while a function is added or modified. Codes and names
// are unique (blanks and letter case aside); a function that a staff member holds cannot be
// deleted. No journal row.

#include <QDialog>
#include <QString>

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QWidget;
class TClientDataSet;
class TGardeSaisie;

class TFormFonctionPersonnel : public QDialog {
    Q_OBJECT
public:
    explicit TFormFonctionPersonnel(QWidget* owner = nullptr);
    TGardeSaisie* Garde = nullptr;  // asks before typed, unsaved data is closed away

    unsigned char Bouton = 0;  // 0 adding, 1 modifying
    QString Trich;
    QString Trisens;

    QGroupBox* RadioGroup1;  // "Code" (0), "Intitulé" (1)
    QButtonGroup* RadioGroup1Items;
    QGroupBox* GroupBox1;    // "Recherche"
    QLineEdit* EditRecherche;
    QTableWidget* DBGrid1;   // Code, Nom, Description
    QPushButton* BitBtnNouveau;
    QPushButton* BitBtnModifier;
    QPushButton* BitBtnSupprimer;
    QPushButton* BitBtnFermer;
    QWidget* PanelEdition;
    QLineEdit* EditCode;
    QLineEdit* EditNom;
    QPlainTextEdit* MemoDescription;
    QPushButton* BitBtnEnregistrer;
    QPushButton* BitBtnAnnuler;
    QPushButton* BitBtnFermerFormulaire;

    TClientDataSet* ClientDataSet1;  // the rows shown

    static const QStringList GridFields;

    // Opens the form as the menu item Fichier > Personnel > Fonction does.
    static void Ouvrir(QWidget* owner);
    void Preparer();

    int ItemIndex() const;
    void SetItemIndex(int index);  // as a click on the criterion: clears the search text

    void Rafraichirtab();
    void EditRechercheChange() { Rafraichirtab(); }
    void DBGrid1TitleClick(const QString& FieldName);
    void BitBtnNouveauClick();
    void BitBtnModifierClick();
    void BitBtnSupprimerClick();
    void BitBtnFermerClick() { reject(); }
    void BitBtnEnregistrerClick();
    void BitBtnAnnulerClick();
    void BitBtnFermerFormulaireClick();

private:
    void ModeEdition(bool edition);
    void CopierLigne();
    bool boutonsPermis_ = false;
};

// Makes the function form openable from the main menu.
void RegisterFonctionPersonnel();
