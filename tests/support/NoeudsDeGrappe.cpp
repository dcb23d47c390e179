/*
 * Waits for one cluster node to catch up with another by comparing the last transaction numbers
 * both report; the overloads that take settings open a connection for the wait, then close it.
 */
#include "NoeudsDeGrappe.h"

#include "Database.h"
#include "Poste.h"

#include <QSqlQuery>

qint64 DerniereTransactionDuNoeud(TSQLConnection& noeud)
{
    QSqlQuery q = noeud.Run(QStringLiteral("SHOW GLOBAL STATUS LIKE 'wsrep_last_committed'"));
    if (!q.next()) return -1;
    bool ok = false;
    const qint64 n = q.value(1).toLongLong(&ok);
    return ok ? n : -1;
}

bool AttendreQueLeNoeudAitApplique(TSQLConnection& lecteur, TSQLConnection& ecrivain)
{
    // Read once, before the wait, so that later commits on the writing node do not move the
    // target.
    const qint64 ecrit = DerniereTransactionDuNoeud(ecrivain);
    // Here -1 means the writer gave no cluster number, so there is nothing to wait for.
    if (ecrit < 0) return true;
    return AttendreQue([&] { return DerniereTransactionDuNoeud(lecteur) >= ecrit; });
}

bool AttendreQueLeNoeudAitApplique(const Installer::ServerSettings& lecteur, TSQLConnection& ecrivain)
{
    TSQLConnection c(nullptr, QStringLiteral("LecteurDuNoeud"));
    Installer::ConfigureServerConnection(c, lecteur);
    c.Open();
    const bool applique = AttendreQueLeNoeudAitApplique(c, ecrivain);
    c.Close();
    return applique;
}

bool AttendreQueLeNoeudAitApplique(TSQLConnection& lecteur, const Installer::ServerSettings& ecrivain)
{
    TSQLConnection c(nullptr, QStringLiteral("EcrivainDuNoeud"));
    Installer::ConfigureServerConnection(c, ecrivain);
    c.Open();
    const bool applique = AttendreQueLeNoeudAitApplique(lecteur, c);
    c.Close();
    return applique;
}
