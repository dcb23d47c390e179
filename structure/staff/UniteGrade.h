#pragma once
// The staff grades (table grade): a list searched by title, with an edit panel shown below it while
// a grade is added or modified. Codes and titles are unique (blanks and letter case aside); a grade
// that a staff member holds cannot be deleted. No journal row.

#include "SaisieNombre.h"

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;
class QTableWidget;
class QWidget;
class TClientDataSet;
class TGardeSaisie;

class TFormGrade : public QDialog {
    Q_OBJECT
public:
    explicit TFormGrade(QWidget* owner = nullptr);
    TGardeSaisie* Garde = nullptr;  // asks before typed, unsaved data is closed away

    unsigned char Bouton = 0;  // 0 adding, 1 modifying
    QString Trich;
    QString Trisens;

    QLineEdit* EditRecherche;  // searched anywhere in the title
    QTableWidget* DBGrid1;     // Code, Intitulé, Vol. Hor. Heb.
    QPushButton* BitBtn3;      // "&Nouveau"
    QPushButton* BitBtn4;      // "&Modifier"
    QPushButton* BitBtn5;      // "&Supprimer"
    QPushButton* BitBtn6;      // "&Fermer"
    QWidget* Panel1;           // the edit panel
    QLineEdit* EditCode;
    QLineEdit* EditIntitule;
    TChampNombre* JvValidateEditVolumeHoraireHeb;  // whole hours, 0 to 40
    QPushButton* BitBtn1;      // "&Valider"
    QPushButton* BitBtn7;      // "&Annuler"
    QPushButton* BitBtn2;      // "Fe&rmer" (closes the panel)

    TClientDataSet* ClientDataSet1;  // the rows shown

    static const QStringList GridFields;

    // Opens the form as the menu item Fichier > Personnel > Grade does.
    static void Ouvrir(QWidget* owner);
    // Prepares the form as it opens: sort, fields emptied, buttons from the rights, list loaded.
    void Preparer();

    // The weekly volume typed, 0 to 40; -1 when the field holds no number.
    int VolumeHoraire() const;

    void Rafraichirtab();
    void EditRechercheChange() { Rafraichirtab(); }
    void BitBtn3Click();  // new
    void BitBtn4Click();  // modify
    void BitBtn5Click();  // delete
    void BitBtn6Click() { reject(); }
    void BitBtn1Click();  // save
    void BitBtn7Click();  // cancel
    void BitBtn2Click();  // close the panel

private:
    void ModeEdition(bool edition);
    void CopierLigne();
    int IdCourant() const;
    bool boutonsPermis_ = false;
};

// Makes the grade form openable from the main menu.
void RegisterUniteGrade();
