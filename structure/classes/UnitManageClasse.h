#pragma once
// The classes of the school: code, label, level, teaching language and series. The routines check,
// add, change and delete a class without the form; TFormManageClasse is the searchable list with
// its entry panel, whose level button opens the quick level dialog (UnitCreateNewNiveau).

#include "DonneesClasses.h"

#include <QDialog>
#include <QString>

class TGardeSaisie;
class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QWidget;
class TClientDataSet;

class TFormManageClasse : public QDialog {
    Q_OBJECT
public:
    TGardeSaisie* Garde = nullptr;  // asks before typed, unsaved data is closed away
    explicit TFormManageClasse(QWidget* owner = nullptr);
    ~TFormManageClasse() override;

    quint8 Bouton = 0;  // 0 adding, 1 modifying
    QString Code;       // code and label of the class being modified, as they were
    QString name;
    QString Trich;
    QString Trisens;

    QGroupBox* RadioGroup1;  // "Code" (0), "Libellé" (1), "Niveau" (2)
    QButtonGroup* RadioGroup1Items;
    QLineEdit* Edit1;
    QComboBox* ComboBoxNiveauRecherche;
    QTableWidget* DBGrid1;  // Code, Libellé, Niveau
    QPushButton* BitBtn3;   // "&Nouvelle"
    QPushButton* BitBtn4;   // "&Modifier"
    QPushButton* BitBtn5;   // "&Supprimer"
    QPushButton* BitBtn6;   // "&Fermer"
    QWidget* Panel1;
    QLineEdit* EditCode;
    QLineEdit* EditLibelle;
    QComboBox* ComboBoxNiveau;
    QPushButton* BitBtn7;   // quick level dialog
    QLabel* LabelExamen;
    QComboBox* ComboBoxSerie;
    QComboBox* ComboBoxLangue;
    QPushButton* BitBtn1;   // "&Valider"
    QPushButton* BitBtn2;   // "&Annuler"
    QPushButton* BitBtn8;   // "Fe&rmer"

    TClientDataSet* ClientDataSet1;  // the rows shown

    static const QStringList GridFields;

    void Preparer();
    static void Ouvrir(QWidget* owner);

    int ItemIndex() const;
    void SetItemIndex(int index);  // as a click on the search criterion
    void Rafraichirtab();
    void RadioGroup1Click();
    void DBGrid1TitleClick(const QString& FieldName);
    void ComboBoxNiveauChange();
    void LoadSerie();
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn5Click();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn8Click();
    void BitBtn7Click();
    void BitBtn6Click() { close(); }

    bool PanneauVisible() const;
    bool SelectionnerCode(const QString& code);
    // Chooses the class in the list, after its save; when the search hides it, the search shows it
    // first (no text, or the class's level, named as the level list shows it).
    void MontrerClasse(const QString& code, const QString& niveau);
    // The entry whose text is exactly that, -1 when none.
    static int IndexDuTexte(const QComboBox* liste, const QString& texte);

private:
    void ActiverListe(bool actif);
    void AfficherPanneau(bool visible);
    TSaisieClasse Saisie() const;
    bool droitEcriture_ = false;
    // The height the form had before its entry panel showed, given back when the panel hides: the
    // panel may have added less than its own height, on a screen where it did not fit whole.
    int hauteurSansPanneau_ = 0;
    bool chargement_ = false;
};

// The class editor open at the moment (the quick level dialog feeds its level lists).
extern TFormManageClasse* FormManageClasse;
