#pragma once
// Another workstation holding a write while the program works: on a link of its own, in a thread,
// it opens a transaction, runs its statements, then keeps them uncommitted until the server shows
// the program's link in a statement that the condition describes (a row of
// information_schema.PROCESSLIST: the program is then inside the statement that meets the write),
// waiting for a row lock if asked, or until it is told to end; then it commits. Races so played
// happen at the same point every run.

#include "Installer.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <thread>

// The program's link, as the server numbers it (CONNECTION_ID()).
int LienDuProgramme();

// The links (CONNECTION_ID()) that wait for a row lock, as the text of SHOW ENGINE INNODB STATUS
// (its Status column) shows them. (information_schema.INNODB_TRX is a copy the server renews only
// once nobody has read it for a tenth of a second: read often, it never shows a new wait.)
QSet<int> LiensEnAttenteDeVerrou(const QString& EtatInnodb);

class TAutrePosteTenant {
public:
    // Condition: a condition on the PROCESSLIST row of the program's link, such as
    // "INFO LIKE 'INSERT INTO personne%'"; EnAttenteDUnVerrou: the link must also wait for a row
    // lock; Suite: statements the write runs once the program was seen so (or told to end), just
    // before its commit. Returns once the statements have run (or failed).
    TAutrePosteTenant(const Installer::ServerSettings& Serveur, const QString& Base, const QStringList& Instructions,
                      const QString& Condition, bool EnAttenteDUnVerrou = false, const QStringList& Suite = {});
    ~TAutrePosteTenant();
    TAutrePosteTenant(const TAutrePosteTenant&) = delete;
    TAutrePosteTenant& operator=(const TAutrePosteTenant&) = delete;

    // Stops the wait, lets the write commit and waits for the thread: its error, empty if none.
    QString Finir();
    // Whether the program's link was seen as the condition says before the write committed.
    bool Vu() const { return vu_; }

private:
    std::atomic<bool> pret_{false}, fin_{false}, vu_{false};
    QString erreur_;
    std::thread fil_;
};
