#pragma once
// The levels of study: each belongs to a section and holds an order number in the chain of levels
// of that section (1, 2, 3 ...). The routines check and write a level without the form; the form
// TFormManageNiveau is the searchable list with its entry panel.

#include "DonneesNiveaux.h"

#include <QDialog>
#include <QString>

class TGardeSaisie;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QWidget;
class TClientDataSet;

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

    TClientDataSet* ClientDataSet1;  // the rows shown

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
