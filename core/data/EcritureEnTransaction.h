#pragma once
// The one write path of the program: a write runs on the school-year connection as one unit of
// work with its journal row, after the check that the year of the login may be written
// (AnneeModifiable.h). Every data unit that writes calls it; the journal browser only reads what
// it leaves.

#include "Database.h"
#include "Dialogs.h"

#include <QList>
#include <QString>

#include <functional>

// The journal row that goes with a write (none when its text is empty).
struct TLigneJournal {
    QString Login, Libelle, Operation, Domaine;
};
// Appends one journal row on the school-year connection, inside the caller's transaction, and
// raises on any error (the caller's write must then roll back). An empty login writes nothing.
// The date "yyyy/mm/dd" and the time "hh:nn" come from one reading of the server clock; the
// workstation is the computer name + "-" + its IPv4 address (the name alone when it has none).
void EcrireLigneJournal(const TLigneJournal& ligne);
// EcrireLigneJournal for a row written on its own (a login, a logout): it joins the caller's
// transaction when one is open. Never raises: a row that cannot be written is reported on the
// error log.
void EcrireLigneJournalSansErreur(const TLigneJournal& ligne);

// "Une erreur est survenue. Opération annulée." and a line break: the start of the message of a
// write that failed and was rolled back (a refusal goes without it: see TexteEchecEcriture).
extern const QString MessageOperationAnnulee;
// Told when another workstation changed the same rows at the same moment, twice in a row.
extern const QString MessageConflitEcriture;

// Raised by a write (inside `ecriture`) to give up: the transaction is rolled back and the write is
// not tried again. The caller shows its own message. A refusal (Exceptions.h): shown, its text is
// all the user reads.
class EEcritureAbandonnee : public ERefus {
public:
    using ERefus::ERefus;
};

// The message of a write that did not go through: a refusal (EstRefus: another workstation
// changed or held the data meanwhile, the year may not be written, a rule of the program forbids
// it) by its own text alone; any other error after prefixeErreur.
QString TexteEchecEcriture(const std::exception& e, const QString& prefixeErreur = MessageOperationAnnulee);
// Shows that message: a refusal as a warning; any other error by MessageDlg of the type given
// (by ShowMessage when messageSimple).
void MontrerEchecEcriture(const std::exception& e, const QString& prefixeErreur = MessageOperationAnnulee,
                          TMsgDlgType type = TMsgDlgType::mtError, bool messageSimple = false);

// The one write-with-journal routine. Runs a write on the school-year connection as one unit of
// work: a transaction, the statements of `ecriture`, its journal row (an error in it fails the
// write like any other statement), the commit. On an error everything is rolled back (a rollback
// that fails is logged, never raised over the first error). When another workstation's write
// collided with this one (deadlock, error 1213 / SQLSTATE 40001), the whole write runs once more,
// so `ecriture` must not keep state from one run to the next; a second collision raises
// MessageConflitEcriture (a refusal). Raises the error (after the rollback); the caller reports it.
// Refused while a transaction is already open, and in a year the login may not write (ERefus with
// RefusAnneeNonModifiable) unless a TEcritureHorsAnneeModifiable lives.
void ExecuterEnTransaction(const std::function<void()>& ecriture, const TLigneJournal& ligne = {});

// ExecuterEnTransaction with its report: the success sound and true; on an error the failure sound
// when sonEchec, the message (MontrerEchecEcriture: a refusal alone as a warning, any other error as
// prefixeErreur + its text, by MessageDlg; by ShowMessage when messageSimple), and false. Never
// raises.
bool EcrireEnTransaction(const std::function<void()>& ecriture, const TLigneJournal& ligne = {}, bool sonEchec = false,
                         const QString& prefixeErreur = MessageOperationAnnulee, bool messageSimple = false);

// Sets up the program's last guard (TApplication): an error that a form let through rolls back the
// school-year transaction it left open and plays the failure sound before its message is shown.
void BrancherGardeErreurs();
