#pragma once
// The student browser: the students of the school year filtered by state, level, class,
// matricule and name, the head counts of the selection, and the commands that register, show,
// edit, suspend, reactivate and delete a student.

#include "MenuRegistry.h"

#include <QDialog>
#include <QString>
#include <QStringList>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TClientDataSet;
struct TFiltreConsultationEleves;

class TConsultElv : public QDialog {
    Q_OBJECT
public:
    explicit TConsultElv(QWidget* owner = nullptr);
    ~TConsultElv() override;

    QString Trich;    // sort column: "nom" at opening, then the field of the last title clicked
    QString Trisens;  // "asc" at opening, then "ASC" or "DESC"
    TMenuContext Contexte;  // the main window's photo and the visibility of its items

    QComboBox* ComboBoxRegularite;
    QComboBox* ComboBoxNiveau;
    QComboBox* ComboBoxClasse;
    QLineEdit* EditMatricule;
    QLineEdit* EditNomPrenom;
    QTableWidget* DBGrid1;
    QLabel* LabelEffectif;
    QLabel* LabelEnRegle;
    QPushButton* BitBtnNouveau;
    QPushButton* BitBtnDetail;
    QPushButton* BitBtnModifier;
    QPushButton* BitBtnSupprimer;
    QPushButton* BitBtnReactiverSuspendre;
    QPushButton* BitBtnFermer;
    QAction* NouveauMenuItem;
    QAction* DetailsMenuItem;
    QAction* ModifierMenuItem;
    QAction* SupprimerMenuItem;
    QAction* FermerMenuItem;

    TClientDataSet* ClientDataSet1;  // the students listed

    // The grid's field names, left to right.
    static const QStringList GridFields;

    // Prepares the browser as the main menu opens it, and the menu's opener.
    void Preparer(const TMenuContext& context);
    static void Ouvrir(const TMenuContext& context);

    void RafraichirTab();
    void UpdateStat();
    // The state, class and level the lists narrow the students to.
    TFiltreConsultationEleves Filtre() const;
    void ComboBoxNiveauChange();
    void DBGrid1TitleClick(const QString& FieldName);
    void ClientDataSet1AfterScroll();
    // Makes a row of the grid (first = 0) the current one.
    void SelectionnerLigne(int row);

    void BitBtnNouveauClick();
    void BitBtnDetailClick();
    void BitBtnModifierClick();
    void BitBtnSupprimerClick();
    void BitBtnReactiverSuspendreClick();

protected:
    // As it opens, the matricule search field has the focus.
    void showEvent(QShowEvent* event) override;

private:
    bool LigneCourante() const;
    QString Champ(const QString& field) const;
    void RemplirGrille();
    bool chargement_ = false;
};
