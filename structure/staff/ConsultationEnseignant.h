#pragma once
// The staff list: searched by name or matricule, sorted by a clicked column, with a read-only
// detail pane and the photo of the current staff member; from it a staff member is added,
// modified (entry form TEnregPers) or deleted. No journal row.

#include "DonneesPersonnel.h"

#include <QDialog>
#include <QImage>
#include <QString>

class QAction;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class TClientDataSet;

class TConsultationEnseignantForm : public QDialog {
    Q_OBJECT
public:
    explicit TConsultationEnseignantForm(QWidget* owner = nullptr);

    QString Trich;    // matricule, nom or prenom
    QString Trisens;  // ASC or DESC
    QImage PhotoDefaut;

    QGroupBox* RadioGroup1;  // "Nom(s)" (0), "Matricule" (1)
    QButtonGroup* RadioGroup1Items;
    QLineEdit* EditRecherche;
    QTableWidget* DBGrid1;   // Matricule, Nom(s), Prénom(s)
    QTabWidget* PageControl1;
    // Detail fields, by caption.
    QLineEdit *EditCivilite, *EditNom, *EditPrenom, *EditNationalite, *EditCni;
    QLineEdit *EditMatriculeProfessionnel, *EditStatut, *EditGrade, *EditSpecialite, *EditDepartement, *EditFonction;
    QLineEdit* EditTelephone;
    QPlainTextEdit* MemoAdresse;
    QLabel* DBImagePhoto;
    QPushButton* BitBtnNouveau;
    QPushButton* BitBtnModifier;
    QPushButton* BitBtnSupprimer;
    QPushButton* BitBtnFermer;
    QMenu* PopupMenu1;

    TClientDataSet* ClientDataSet1;  // the staff members listed

    static const QStringList GridFields;

    // Opens the list as the menu item Fichier > Personnel > Consulter does.
    static void Ouvrir(QWidget* owner, bool NouveauPermis, const QImage& Photo);
    // Prepares the list: sort, criterion, write buttons, list loaded.
    void Preparer(bool NouveauPermis);

    int ItemIndex() const;
    void SetItemIndex(int index);  // as a click on the criterion: clears the search text

    void Rafraichirtab();
    void EditRechercheChange() { Rafraichirtab(); }
    void DBGrid1TitleClick(const QString& FieldName);
    // Shows the current row in the detail pane.
    void AfficherDetail();
    void BitBtnNouveauClick();
    void BitBtnModifierClick();
    void BitBtnSupprimerClick();
    void BitBtnFermerClick() { reject(); }
};

// Makes the staff list openable from the main menu.
void RegisterConsultationEnseignant();
