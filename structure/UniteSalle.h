#pragma once
// The classrooms (table salle): a searchable list with an edit panel for the name and the number
// of places. No journal row.

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QWidget;
class TClientDataSet;
class TDataSetProvider;
class TSQLQuery;

// The first refusal of a room name (empty when none): required, and not another room's
// (IdModifie: the room being changed, 0 when adding).
QString RefusSalle(const QString& Nom, int IdModifie = 0);
bool AjouterSalle(const QString& Nom, int Capacite);  // the name stored trimmed
bool ModifierSalle(int Id, const QString& Nom, int Capacite);
// Why the room cannot be deleted (a class, then a timetabled lesson uses it), empty when it can.
QString RefusSuppressionSalle(int Id);
bool SupprimerSalle(int Id);

class TFormSalle : public QDialog {
    Q_OBJECT
public:
    explicit TFormSalle(QWidget* owner = nullptr);
    ~TFormSalle() override;

    static constexpr int CapaciteParDefaut = 45;

    unsigned char Bouton = 0;  // 0 adding, 1 modifying
    QString Trich = QStringLiteral("nom");
    QString Trisens = QStringLiteral("ASC");

    QLineEdit* EditRecherche;
    QTableWidget* DBGrid1;      // nom, capacite
    QPushButton* BitBtnNouveau;
    QPushButton* BitBtnModifier;
    QPushButton* BitBtnSUpprimer;
    QPushButton* BitBtnFermerHaut;
    QWidget* Panel1;
    QLineEdit* EditNom;
    QSpinBox* JvValidateEditCapacite;
    QPushButton* BitBtnValider;
    QPushButton* BitBtnAnnuler;
    QPushButton* BitBtnFermerBas;

    TSQLQuery* SQLQuery1;
    TDataSetProvider* DataSetProvider1;
    TClientDataSet* ClientDataSet1;

    void Preparer();
    void Rafraichirtab();
    void BitBtnNouveauClick();
    void BitBtnModifierClick();
    void BitBtnSUpprimerClick();
    void BitBtnValiderClick();
    void BitBtnAnnulerClick();
    void BitBtnFermerBasClick();
    void BitBtnFermerHautClick() { reject(); }

private:
    void ModeEdition(bool edition);
};

// Makes the room list openable from the menu.
void RegisterSalle();
