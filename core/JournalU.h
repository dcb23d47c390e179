#pragma once
// The audit journal browser, form TJournal, with its filters, sorting and printout, and the row
// of a login or a logout (TJournal::UpdateJournal, usable without the form). The rows of the
// writes are written by the write routine (EcritureEnTransaction.h), which this header brings in.

#include "EcritureEnTransaction.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTimeEdit;
class TClientDataSet;
class TDataSetProvider;
class TImprimeJournal;
namespace DonneesJournal {
struct TFiltre;
}

class TJournal : public QDialog {
    Q_OBJECT
public:
    explicit TJournal(QWidget* owner = nullptr);
    ~TJournal() override;

    // Appends one row to `journal` on the school-year connection, for a row written on its own (a
    // login, a logout): it joins the caller's transaction when one is open. The date "yyyy/mm/dd"
    // and the time "hh:nn" come from one reading of the server clock; the workstation is the
    // computer name + "-" + its IPv4 address (the name alone when it has none). An empty login
    // writes nothing. Never raises: a row that cannot be written is reported on the error log.
    // A write's own row goes through EcrireLigneJournal (by ExecuterEnTransaction), which raises.
    static void UpdateJournal(const QString& Login, const QString& LibelleOperation, const QString& Operation,
                              const QString& Domaine);

    // Fields set by the opener.
    QString Trich;
    QString Trisens;
    QString AnneeScolaire;

    // Prepares the form as the menu opens it (sort, year, user list with "Tout", filters reset,
    // period from 1 January to today, list refreshed) and shows it modally.
    void Ouvrir(const QString& Annee);

    void LoadDomaineAndOperation();
    void RafraichirTab();

    // Event handlers.
    void ComboBoxUtilisateurChange() { RafraichirTab(); }
    void ComboBoxOperationChange() { RafraichirTab(); }
    void ComboBoxDomaineChange() { RafraichirTab(); }
    void DateTimePickerDateDebutChange() { RafraichirTab(); }
    void DateTimePicker2Change() { RafraichirTab(); }
    void DateTimePicker3Change() { RafraichirTab(); }
    void DateTimePicker4Change() { RafraichirTab(); }
    void CheckBox5Click() { RafraichirTab(); }
    void EditContenantChange() { RafraichirTab(); }
    // Sorts on the field of the clicked column: ascending first, then descending.
    void DBGrid1TitleClick(const QString& FieldName);
    void ClientDataSet1AfterScroll();
    // Builds the printout of the rows on screen (the caller shows, prints or exports it).
    TImprimeJournal* PreparerImpression();
    void BitBtnImprimerClick();
    void BitBtn4Click() { hide(); }

    // The grid's field names, left to right.
    static const QStringList GridFields;

    QComboBox* ComboBoxUtilisateur;
    QComboBox* ComboBoxOperation;
    QComboBox* ComboBoxDomaine;
    QDateEdit* DateTimePickerDateDebut;
    QDateEdit* DateTimePicker2;
    QCheckBox* CheckBox5;
    QTimeEdit* DateTimePicker3;
    QTimeEdit* DateTimePicker4;
    QLineEdit* EditContenant;
    QTableWidget* DBGrid1;
    QPlainTextEdit* Memo1;
    QPushButton* BitBtnImprimer;
    QPushButton* BitBtn4;

    TDataSetProvider* DataSetProvider1;
    TClientDataSet* ClientDataSet1;

private:
    // The rows the filters and the sort ask for.
    DonneesJournal::TFiltre Filtre() const;
    // Login and name of the selected user; false for the "all" entry.
    bool SelectedUser(QString& login, QString& nom) const;
    void FillGrid();
    bool filling_ = false;
};

// The single instance, created at start-up.
extern TJournal* Journal;
