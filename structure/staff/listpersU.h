#pragma once
// The staff list from which another form picks a staff member: the class settings pick a class's
// head teacher (mode 5), the department form a department's pedagogic leader (mode 6). Searched
// by surname or matricule, filtered by department, sorted by a clicked column; "&Choisir", a
// double-click or Enter picks the current row and closes the list. Only staff members of an existing department
// are listed.

#include <QDialog>
#include <QString>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TClientDataSet;

class TListeEnseignantsForm : public QDialog {
    Q_OBJECT
public:
    explicit TListeEnseignantsForm(QWidget* owner = nullptr);
    ~TListeEnseignantsForm() override;

    unsigned char N = 0;  // call mode: 5 head teacher, 6 pedagogic leader
    QString Trich;
    QString Trisens;

    QGroupBox* RadioGroup1;  // "Nom(s)" (0), "Matricule" (1)
    QButtonGroup* RadioGroup1Items;
    QLineEdit* Edit1;
    QComboBox* ComboBoxDepartement;  // "Tous les départements" first
    QTableWidget* DBGrid1;           // Matricule, Nom(s), Prénom(s), Département
    QPushButton* BitBtnChoisir;      // "&Choisir": picks the current row
    QPushButton* BitBtn4;            // "&Fermer"

    TClientDataSet* ClientDataSet1;  // the teachers listed

    // What a pick handed back: the matricule and "matricule -- nom pnom".
    QString MatriculeChoisi;
    QString TexteChoisi;

    static const QStringList GridFields;

    // Opens the list in a call mode (5 or 6) owned by the calling form, as that form does; true
    // when a staff member was picked, with his matricule and text.
    static bool Choisir(QWidget* owner, unsigned char mode, QString& matricule, QString& texte);
    // Prepares the list for a call mode: sort, department filter (all first), criterion, search.
    void Preparer(unsigned char mode);

    int ItemIndex() const;
    void SetItemIndex(int index);  // as a click on the criterion: length limit, search cleared

    void RafraichirTab();
    void Edit1Change() { RafraichirTab(); }
    void ComboBoxDepartementChange() { RafraichirTab(); }
    void DBGrid1TitleClick(const QString& FieldName);
    // Picks the row (first = 0; -1: the current row).
    void DBGrid1DblClick(int row = -1);
    void DBGrid1KeyPress(QChar key);
    void BitBtn4Click() { reject(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool chargement_ = false;
};
