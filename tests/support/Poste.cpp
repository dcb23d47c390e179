/*
 * Runs a piece of work on a second thread with its own data module, and polls so that a test can
 * line that thread up with its own. The constructor copies the current connection parameters
 * before the thread starts. The thread then stores its connection id, runs the work, keeps the
 * message of a caught error and raises the finished flag last. Attendre joins before it reads that
 * message, so the two threads do not touch it together.
 */
#include "Poste.h"

#include "AutrePoste.h"
#include "Database.h"
#include "Exceptions.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QThread>

TPoste::TPoste(std::function<void()> travail)
    : params_(TQDataModule->TQSQLConnection->Params), central_(TQDataModule->TQTarquelinSQLConnection->Params)
{
    fil_ = std::thread([this, travail = std::move(travail)] {
        try {
            TTQDataModule module;
            module.TQSQLConnection->Params = params_;
            module.TQTarquelinSQLConnection->Params = central_;
            TQDataModule = &module;
            try {
                TEntityQuery q(QStringLiteral("ProviderConnexionPoste"), true);
                TClientDataSet& d = q.Open({QStringLiteral("SELECT CONNECTION_ID() AS id")});
                d.First();
                connexion_.store(d.FieldByName(QStringLiteral("id")).AsInteger());
                travail();
            } catch (const std::exception& e) {
                erreur_ = ExceptionMessage(e);
            }
            // Cleared while `module` still exists, so the pointer does not outlive the local
            // object it points to.
            TQDataModule = nullptr;
        } catch (const std::exception& e) {
            erreur_ = ExceptionMessage(e);
        }
        // Raised on the error paths too: without it Attendre would loop forever on the main
        // thread.
        fini_.store(true);
    });
}

TPoste::~TPoste()
{
    Attendre();
}

QString TPoste::Attendre()
{
    // On the main thread, the work's messages and sounds are handled until it ends.
    const QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread())
        while (!fini_.load()) {
            QCoreApplication::processEvents();
            QThread::msleep(5);
        }
    if (fil_.joinable()) fil_.join();
    return erreur_;
}

bool AttendreQue(const std::function<bool()>& condition)
{
    const QCoreApplication* app = QCoreApplication::instance();
    const bool principal = app && QThread::currentThread() == app->thread();
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        // A last look at the deadline counts a condition that came true during the final sleep.
        if (t.elapsed() > 60000) return condition();
        if (principal) QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    return true;
}

bool AttendreSonAttenteDeVerrou(TSQLConnection* lecteur, const TPoste& poste)
{
    bool vu = false;
    AttendreQue([&] {
        if (poste.Fini()) return true;
        if (poste.Connexion() == 0) return false;
        QSqlQuery etat = lecteur->Run(QStringLiteral("SHOW ENGINE INNODB STATUS"));
        // Column 2 of the single row is the status text.
        vu = etat.next() && LiensEnAttenteDeVerrou(etat.value(2).toString()).contains(poste.Connexion());
        return vu;
    });
    return vu;
}
