/*
 * Plays a second workstation on a thread and connection of its own. The constructor starts the
 * thread and blocks until the opening statements have run or failed; the thread then polls the
 * process list for the program's connection, runs the closing statements and commits. Finir stops
 * the poll, joins the thread and hands back its error. Three atomics carry the exchange: pret_
 * releases the constructor, fin_ ends the poll, vu_ records the sighting.
 */
#include "AutrePoste.h"

#include "Database.h"
#include "Exceptions.h"
#include "TQDataModuleU.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QThread>

int LienDuProgramme()
{
    QSqlQuery q = TQDataModule->TQSQLConnection->Run(QStringLiteral("SELECT CONNECTION_ID()"));
    return q.next() ? q.value(0).toInt() : 0;
}

QSet<int> LiensEnAttenteDeVerrou(const QString& EtatInnodb)
{
    // One block for each transaction: "---TRANSACTION ...", "LOCK WAIT ..." while it waits, and
    // "MariaDB thread id N, ...".
    static const QRegularExpression lien(QStringLiteral("(?:MariaDB|MySQL) thread id (\\d+),"));
    QSet<int> liens;
    const QStringList blocs = EtatInnodb.split(QStringLiteral("\n---TRANSACTION "));
    // Starts at 1 because the piece before the first separator is the report's heading, not a
    // transaction.
    for (qsizetype i = 1; i < blocs.size(); ++i) {
        if (!blocs[i].contains(QStringLiteral("\nLOCK WAIT "))) continue;
        const QRegularExpressionMatch m = lien.match(blocs[i]);
        if (m.hasMatch()) liens.insert(m.captured(1).toInt());
    }
    return liens;
}

TAutrePosteTenant::TAutrePosteTenant(const Installer::ServerSettings& Serveur, const QString& Base, const QStringList& Instructions,
                                     const QString& Condition, bool EnAttenteDUnVerrou, const QStringList& Suite)
{
    // Read on the program's link before the thread starts: CONNECTION_ID() asked on c would number
    // the thread's own link instead.
    const int programme = LienDuProgramme();
    fil_ = std::thread([this, Serveur, Base, Instructions, Condition, EnAttenteDUnVerrou, Suite, programme] {
        try {
            TSQLConnection c(nullptr, QStringLiteral("AutrePoste"));
            Installer::ConfigureServerConnection(c, Serveur);
            c.Open();
            c.Execute(QStringLiteral("USE %1").arg(QuoteIdentifier(Base)));
            c.StartTransaction();
            for (const QString& i : Instructions) c.Execute(i);
            pret_ = true;
            while (!fin_) {
                QSqlQuery q = c.Run(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = %1 AND (%2)")
                                        .arg(programme)
                                        .arg(Condition));
                bool vu = q.next() && q.value(0).toInt() > 0;
                if (vu && EnAttenteDUnVerrou) {
                    QSqlQuery etat = c.Run(QStringLiteral("SHOW ENGINE INNODB STATUS"));
                    // Column 2 holds the report's text, after the Type and Name columns.
                    vu = etat.next() && LiensEnAttenteDeVerrou(etat.value(2).toString()).contains(programme);
                }
                if (vu) {
                    vu_ = true;
                    break;
                }
                QThread::msleep(5);
            }
            for (const QString& i : Suite) c.Execute(i);
            c.Commit();
            c.Close();
        } catch (const std::exception& e) {
            // Set before pret_, which must be raised on failure too or the constructor would wait
            // forever; Finir reads the text after the join.
            erreur_ = ExceptionMessage(e);
            pret_ = true;
        }
    });
    while (!pret_) QThread::msleep(5);
}

TAutrePosteTenant::~TAutrePosteTenant()
{
    Finir();
}

QString TAutrePosteTenant::Finir()
{
    fin_ = true;
    // After a first call the thread is no longer joinable, so the destructor can call Finir again.
    if (fil_.joinable()) fil_.join();
    return erreur_;
}
