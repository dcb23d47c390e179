#include "AutrePoste.h"

#include "Database.h"
#include "Exceptions.h"
#include "TQDataModuleU.h"

#include <QSqlQuery>
#include <QThread>

int LienDuProgramme()
{
    QSqlQuery q = TQDataModule->TQSQLConnection->Run(QStringLiteral("SELECT CONNECTION_ID()"));
    return q.next() ? q.value(0).toInt() : 0;
}

TAutrePosteTenant::TAutrePosteTenant(const Installer::ServerSettings& Serveur, const QString& Base, const QStringList& Instructions,
                                     const QString& Condition)
{
    const int programme = LienDuProgramme();
    fil_ = std::thread([this, Serveur, Base, Instructions, Condition, programme] {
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
                if (q.next() && q.value(0).toInt() > 0) {
                    vu_ = true;
                    break;
                }
                QThread::msleep(5);
            }
            c.Commit();
            c.Close();
        } catch (const std::exception& e) {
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
    if (fil_.joinable()) fil_.join();
    return erreur_;
}
