#pragma once
// The classes of the school: code, label, level, teaching language and series. The routines check,
// add, change and delete a class without the form; TFormManageClasse is the searchable list with
// its entry panel, whose level button opens the quick level dialog (UnitCreateNewNiveau).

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
class TDataSetProvider;
class TSQLQuery;

struct TSaisieClasse {
    QString Code;
    QString Libelle;
    QString CodeNiveau;  // empty: no level chosen
    int IdLangue = 0;    // 0: no language chosen
    int NumSerie = 0;    // 0: no series
};

// The first reason to refuse the entry, empty when none; AvecSon tells whether it goes with the
// failure sound. Adding: code, label, language and level needed, neither the code nor the label
// of another class; modifying the class CodeModifie: its label must not be that of another class.
QString RefusClasse(const TSaisieClasse& s, bool Ajout, const QString& CodeModifie = QString(), bool* AvecSon = nullptr);
// Adds the class (code and label without surrounding spaces) with its journal row.
bool AjouterClasse(const TSaisieClasse& s);
// Changes the label, level, language and series of the class s.Code with its journal row.
bool ModifierClasse(const TSaisieClasse& s);
// Why the class cannot be deleted (students are enrolled in it), empty when it can.
QString RefusSuppressionClasse(const QString& Code);
// Deletes the class with its lessons, subjects, assignment set-ups and class-level matricule
// format, and its journal row, in one transaction.
bool SupprimerClasse(const QString& Code);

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

    TSQLQuery* SQLQuery1;
    TDataSetProvider* DataSetProvider1;
    TClientDataSet* ClientDataSet1;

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
    // The entry whose text is exactly that, -1 when none.
    static int IndexDuTexte(const QComboBox* liste, const QString& texte);

private:
    void ActiverListe(bool actif);
    void AfficherPanneau(bool visible);
    TSaisieClasse Saisie() const;
    bool droitEcriture_ = false;
    bool chargement_ = false;
};

// The class editor open at the moment (the quick level dialog feeds its level lists).
extern TFormManageClasse* FormManageClasse;
