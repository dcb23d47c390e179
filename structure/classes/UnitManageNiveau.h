#pragma once
// The levels of study: each belongs to a section and holds an order number in the chain of levels
// of that section (1, 2, 3 ...). The routines check and write a level without the form; the form
// TFormManageNiveau is the searchable list with its entry panel.

#include <QDialog>
#include <QString>

class TGardeSaisie;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QWidget;
class TClientDataSet;
class TDataSetProvider;
class TSQLQuery;

struct TSaisieNiveau {
    QString Code;
    QString Nom;
    int IdSection = 0;  // 0: no section chosen
};

// The level of the section with the highest order (its name and order); false when the section
// has none.
bool DernierNiveauDeSection(int IdSection, QString& Nom, int& Ordre);
// The order the next level added to the section receives: the highest order of the section + 1.
int OrdreSuivantDansSection(int IdSection);

// The first reason to refuse the entry, empty when none. Adding: code, name and section needed,
// neither the code nor the name of any level of the school; modifying the level CodeModifie: its
// new name must not be that of another level.
QString RefusNiveau(const TSaisieNiveau& s, bool Ajout, const QString& CodeModifie = QString());
// What the level forms say when no section is recorded yet: where sections are made.
QString MessageAucuneSection();
// Inserts the level with that order and its journal row in one transaction; false (message shown)
// on an error, a level of the section already holding that order included.
bool AjouterNiveau(const TSaisieNiveau& s, int Ordre);
// Renames the level Code and moves it to the section chosen; its order stays.
bool ModifierNiveau(const QString& Code, const TSaisieNiveau& s);
// Why the level cannot be deleted, empty when it can: it is not the last level of its section, or
// classes belong to it. AvecSon tells whether the refusal goes with the failure sound.
QString RefusSuppressionNiveau(const QString& Code, bool* AvecSon = nullptr);
// Deletes the level and writes its journal row in one transaction.
bool SupprimerNiveau(const QString& Code);

class TFormManageNiveau : public QDialog {
    Q_OBJECT
public:
    TGardeSaisie* Garde = nullptr;  // asks before typed, unsaved data is closed away
    explicit TFormManageNiveau(QWidget* owner = nullptr);
    ~TFormManageNiveau() override;

    quint8 Bouton = 0;     // 0 adding, 1 modifying
    QString Code;          // code and name of the level being modified, as they were
    QString name;
    int ordreCourant = 0;  // the order the next added level receives
    QString Trich;
    QString Trisens;

    QLineEdit* EditRechercheCode;
    QLineEdit* EditRechercheLibelle;
    QTableWidget* DBGrid1;  // Code, Nom
    QPushButton* BitBtnNouveau;
    QPushButton* BitBtnModifier;
    QPushButton* BitBtnSupprimer;
    QPushButton* BitBtnFermerHaut;
    QWidget* Panel1;
    QLineEdit* EditCode;
    QLineEdit* EditNom;
    QComboBox* ComboBoxSection;
    QLineEdit* EditNiveauPrecedent;
    QPushButton* BitBtnValider;
    QPushButton* BitBtnAnnuler;
    QPushButton* BitBtnFermerBas;

    TSQLQuery* SQLQuery1;
    TDataSetProvider* DataSetProvider1;
    TClientDataSet* ClientDataSet1;

    static const QStringList GridFields;

    // Prepares the form as the menu opens it (sort, search cleared, rights, sections).
    void Preparer();
    static void Ouvrir(QWidget* owner);

    void Rafraichirtab();
    void EditRechercheCodeChange() { Rafraichirtab(); }
    void DBGrid1TitleClick(const QString& FieldName);
    void ComboBoxSectionChange() { ChargerNiveauPrecedent(); }
    void ChargerNiveauPrecedent();
    void BitBtnNouveauClick();
    void BitBtnModifierClick();
    void BitBtnSupprimerClick();
    void BitBtnValiderClick();
    void BitBtnAnnulerClick();
    void BitBtnFermerBasClick();
    void BitBtnFermerHautClick() { close(); }

    bool PanneauVisible() const;
    // Selects the row of the grid holding that level code; false when none.
    bool SelectionnerCode(const QString& code);

private:
    void AfficherPanneau(bool visible);
    void ActiverListe(bool actif);
    int SectionChoisie() const;
    bool droitEcriture_ = false;
    bool chargement_ = false;
};
