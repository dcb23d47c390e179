#pragma once
// The student picker: the enrolled students of one class who are not excluded, with a search by
// name or matricule, and on the student picked (double-click or Enter) the action of its call mode:
//   1 council referral, 2 definitive exclusion, 3 derogation, 4 absences of one student,
//   5 school certificate, 6 average of one student, 7 sequence marks of one student,
//   8 marks statement of one student, 9 transfer request.
// The picker writes nothing. Each action is the opener registered with the menu registry under
// TListInsc::CleAction(mode) by the subsystem that owns its form; it receives the picker as owner
// and, in its parameters, "Matricule", "Nom", "Prenom", "DateNaissance" (a QDate, invalid when
// unknown), "LieuNaissance" and "CodeClasse" (the class selected in the picker). A mode whose
// form is not there says so.

#include "MenuRegistry.h"

#include <QDialog>
#include <QString>
#include <QStringList>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TClientDataSet;

class TListInsc : public QDialog {
    Q_OBJECT
public:
    explicit TListInsc(QWidget* owner = nullptr);
    ~TListInsc() override;

    quint8 Appel = 0;  // the call mode, 1 to 9
    QString Trich;     // sort column: "mat", "nom" or "pnom"
    QString Trisens;   // sort direction

    QGroupBox* RadioGroup1;  // "Critère de recherche": "Nom(s)" (0), "Matricule" (1)
    QButtonGroup* RadioGroup1Items;
    QLineEdit* EditRecherche;
    QComboBox* ComboBoxClasse;
    QCheckBox* CheckBoxEleveEnRegle;
    QTableWidget* DBGrid1;
    QPushButton* BitBtn4;

    TClientDataSet* ClientDataSet1;  // the students listed

    static const QStringList GridFields;  // mat, nom, pnom

    // The registry key of the action of a call mode.
    static QString CleAction(int mode);
    // The registry key of the picker itself: its opener takes the call mode from the parameter
    // "Appel" (the derogation list opens it so, in mode 3).
    static const QString Cle;
    // The menu item that opens the picker in a call mode (empty for mode 3).
    static QString ElementMenu(int mode);
    // The menu item whose right the picker and the action of a call mode need: ElementMenu, and the
    // derogations of the parameters for mode 3.
    static QString ElementDroit(int mode);
    // Attaches the picker's key and the keys of the actions of its modes to those menu items, so
    // that the menu registry opens them under their right (done by each new picker too).
    static void RattacherAuMenu();

    // Prepares the picker as its openers do (sort, mode, classes, criterion, search field, caption).
    void Preparer(quint8 mode);
    // Opens the picker in a mode, modally.
    static void Ouvrir(QWidget* owner, quint8 mode);

    int ItemIndex() const;
    void SetItemIndex(int index);  // as a click on the criterion: clears the search text
    void RafraichirListe();
    void DBGrid1TitleClick(const QString& FieldName);
    // Runs the action of the call mode on a row of the list (first = 0; -1: the current row).
    void DBGrid1DblClick(int row = -1);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool pret_ = false;  // prepared: changes of the search text or class reload the list
};
