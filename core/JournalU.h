#pragma once
// The audit journal: the writer every write path calls (TJournal::UpdateJournal, usable without
// the form) and the journal browser, form TJournal, with its filters, sorting and printout.

#include "Database.h"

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
class TImprimeJournal;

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

    TSQLQuery* SQLQuery1;
    TDataSetProvider* DataSetProvider1;
    TClientDataSet* ClientDataSet1;

private:
    QString GetJournalSQL() const;
    // The parameters of the statement for the period and, when on, the time range.
    QMap<QString, QVariant> FilterParams() const;
    // Login and name of the selected user; false for the "all" entry.
    bool SelectedUser(QString& login, QString& nom) const;
    void FillGrid();
    bool filling_ = false;
};

// The single instance, created at start-up.
extern TJournal* Journal;

// The journal row that goes with a write (none when its text is empty).
struct TLigneJournal {
    QString Login, Libelle, Operation, Domaine;
};
// Appends one journal row on the school-year connection, inside the caller's transaction, and
// raises on any error (the caller's write must then roll back). An empty login writes nothing.
// Its fields are UpdateJournal's.
void EcrireLigneJournal(const TLigneJournal& ligne);

// "Une erreur est survenue. Opération annulée." and a line break: the start of the message of a
// write that failed and was rolled back.
extern const QString MessageOperationAnnulee;
// Told when another workstation changed the same rows at the same moment, twice in a row.
extern const QString MessageConflitEcriture;

// Raised by a write (inside `ecriture`) to give up: the transaction is rolled back and the write is
// not tried again. The caller shows its own message.
class EEcritureAbandonnee : public Exception {
public:
    using Exception::Exception;
};

// The one write-with-journal routine. Runs a write on the school-year connection as one unit of
// work: a transaction, the statements of `ecriture`, its journal row (an error in it fails the
// write like any other statement), the commit. On an error everything is rolled back (a rollback
// that fails is logged, never raised over the first error). When another workstation's write
// collided with this one (deadlock, error 1213 / SQLSTATE 40001), the whole write runs once more,
// so `ecriture` must not keep state from one run to the next; a second collision raises
// MessageConflitEcriture. Raises the error (after the rollback); the caller reports it. Refused
// while a transaction is already open.
void ExecuterEnTransaction(const std::function<void()>& ecriture, const TLigneJournal& ligne = {});

// ExecuterEnTransaction with its report: the success sound and true; on an error the failure sound
// when sonEchec, the message (prefixeErreur + the error's text, by MessageDlg; by ShowMessage when
// messageSimple), and false. Never raises.
bool EcrireEnTransaction(const std::function<void()>& ecriture, const TLigneJournal& ligne = {}, bool sonEchec = false,
                         const QString& prefixeErreur = MessageOperationAnnulee, bool messageSimple = false);

// Sets up the program's last guard (TApplication): an error that a form let through rolls back the
// school-year transaction it left open and plays the failure sound before its message is shown.
void BrancherGardeErreurs();
