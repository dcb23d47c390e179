// The program against a server that goes away: restarted between two actions, stopped, frozen.
// Each test runs a private MariaDB of its own, in its own folder (scripts/mariadb-server.sh), so the
// shared test server of the other tests is never stopped or frozen.

#include "DbTest.h"
#include "EcritureEnTransaction.h"
#include "LoginState.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <condition_variable>
#include <mutex>
#include <thread>

#include <signal.h>
#include <unistd.h>

namespace {

class ServerFaults : public QtTest {
protected:
    void SetUp() override
    {
        QtTest::SetUp();
        const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
        folder_ = std::make_unique<QTemporaryDir>(base + QStringLiteral("/duruzi-prive-XXXXXX"));
        ASSERT_TRUE(folder_->isValid());
        Server(QStringLiteral("start"));
        QFile f(folder_->path() + QStringLiteral("/port"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        settings_.host = QStringLiteral("127.0.0.1");
        settings_.port = QString::fromLatin1(f.readAll()).trimmed();
        settings_.user = QStringLiteral("duruzi");
        settings_.password = QStringLiteral("duruzi");

        const QString year = QStringLiteral("2100/2101");
        TSQLConnection c;
        Installer::ConfigureServerConnection(c, settings_);
        c.Open();
        // The port reaches this test's own server, not another one started at the same moment.
        QSqlQuery q = c.Run(QStringLiteral("SELECT @@pid_file"));
        ASSERT_TRUE(q.next());
        ASSERT_EQ(q.value(0).toString(), folder_->path() + QStringLiteral("/mariadbd.pid"));
        Installer::CreateCentralDatabase(c, QStringLiteral("talven_prive"));
        Installer::AddSchoolYear(c, QStringLiteral("talven_prive"), year, true);
        Installer::CreateYearDatabase(c, year);
        c.Execute(QStringLiteral("CREATE TABLE essai (id INT AUTO_INCREMENT PRIMARY KEY, texte VARCHAR(40)) ENGINE=InnoDB"));

        TLoginState& s = Session();
        s.Serveur = settings_.host;
        s.Port = settings_.port;
        s.Utilisateur = settings_.user;
        s.MotDePasse = settings_.password;
        s.BaseDeDonneesTQ = QStringLiteral("talven_prive");
        s.Annee = year;
        s.AnneeActive = true;
        s.BaseDeDonnees = YearDatabaseName(year);
        s.Login = QStringLiteral("admin");
        TQDataModule = new TTQDataModule();
        TQDataModule->ConfigureConnections();
    }

    void TearDown() override
    {
        delete TQDataModule;
        TQDataModule = nullptr;
        if (folder_) {
            if (const pid_t pid = Pid(); pid > 0) ::kill(pid, SIGCONT);  // never left frozen
            Server(QStringLiteral("stop"), {QStringLiteral("--remove")});
        }
        QtTest::TearDown();
    }

    void Server(const QString& action, const QStringList& extra = {QStringLiteral("--fast")})
    {
        QProcess p;
        p.start(QStringLiteral("bash"), QStringList{SourceDir() + QStringLiteral("/scripts/mariadb-server.sh"), action,
                                                    folder_->path()} + extra);
        // As long as the script takes: it gives up by itself when the server does not start.
        ASSERT_TRUE(p.waitForFinished(-1));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }

    // Every thread of the server stopped: kill() only asks for it, and each thread stops once it is
    // given the processor (a minute at most on a busy machine; the wait ends as soon as they are).
    static bool Gele(pid_t pid)
    {
        QElapsedTimer attente;
        attente.start();
        while (attente.elapsed() < 60000) {
            const QStringList fils = QDir(QStringLiteral("/proc/%1/task").arg(pid)).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
            bool tous = !fils.isEmpty();
            for (const QString& t : fils) {
                QFile f(QStringLiteral("/proc/%1/task/%2/stat").arg(pid).arg(t));
                if (!f.open(QIODevice::ReadOnly)) continue;  // a thread that has just ended
                const QByteArray stat = f.readAll();
                const qsizetype fin = stat.lastIndexOf(')');
                if (fin < 0 || fin + 2 >= stat.size() || stat[fin + 2] != 'T') tous = false;
            }
            if (tous) return true;
            ::usleep(10000);
        }
        return false;
    }

    pid_t Pid() const
    {
        QFile f(folder_->path() + QStringLiteral("/pid"));
        return f.open(QIODevice::ReadOnly) ? pid_t(f.readAll().trimmed().toInt()) : pid_t(0);
    }

    static bool Enregistrer(const QString& texte)
    {
        return EcrireEnTransaction(
            [&] {
                TTQDataModule::Exec(TQDataModule->SQLQuery1, QStringLiteral("INSERT INTO essai (texte) VALUES (:t)"),
                                    {{QStringLiteral("t"), texte}});
            },
            {QStringLiteral("admin"), QStringLiteral("Ajout de ") + texte, QStringLiteral("Ajout"), QStringLiteral("Essais")});
    }

    static QStringList Lire()
    {
        TTQDataModule::OpenChain(TQDataModule->SQLQueryDonnees1, TQDataModule->ClientDataSetDonnees1,
                                 QStringLiteral("SELECT texte FROM essai ORDER BY id"));
        QStringList out;
        TClientDataSet* d = TQDataModule->ClientDataSetDonnees1;
        for (d->First(); !d->Eof(); d->Next()) out << d->FieldByName(QStringLiteral("texte")).AsString();
        return out;
    }

    std::unique_ptr<QTemporaryDir> folder_;
    Installer::ServerSettings settings_;
};

} // namespace

TEST_F(ServerFaults, RestartedOrStoppedServerCostsOneMessageAtMost)
{
    ASSERT_TRUE(Enregistrer(QStringLiteral("un")));

    // Restarted between two actions: the next read and the next save work without a word.
    Server(QStringLiteral("stop"));
    Server(QStringLiteral("start"));
    QStringList lu;
    EXPECT_NO_THROW(lu = Lire());
    EXPECT_EQ(lu, QStringList{QStringLiteral("un")});
    Server(QStringLiteral("stop"));
    Server(QStringLiteral("start"));
    EXPECT_TRUE(Enregistrer(QStringLiteral("deux")));
    EXPECT_TRUE(DialogTest::Messages().empty()) << DialogTest::Texts().join('\n').toStdString();

    // Stopped: one clear French message, nothing saved; back again: the next action works.
    Server(QStringLiteral("stop"));
    EXPECT_FALSE(Enregistrer(QStringLiteral("perdu")));
    ASSERT_EQ(DialogTest::Messages().size(), 1u);
    EXPECT_EQ(DialogTest::Messages()[0].text, MessageOperationAnnulee + MessageServeurInjoignable);
    Server(QStringLiteral("start"));
    DialogTest::Reset();
    EXPECT_TRUE(Enregistrer(QStringLiteral("trois")));
    EXPECT_EQ(Lire(), (QStringList{QStringLiteral("un"), QStringLiteral("deux"), QStringLiteral("trois")}));
    EXPECT_TRUE(DialogTest::Messages().empty()) << DialogTest::Texts().join('\n').toStdString();
}

TEST_F(ServerFaults, FrozenServerGivesATimeoutMessageAndTheProgramAnswersOnceItIsBack)
{
    // Delays shorter than the program's own, yet far longer than any answer of a running server
    // takes on a machine however busy (milliseconds otherwise): a frozen server alone reaches them.
    const int delai = 20;
    TSQLConnection* c = TQDataModule->TQSQLConnection;
    c->ReadTimeoutSeconds = delai;
    c->WriteTimeoutSeconds = delai;
    c->Close();  // the delays apply from the next opening
    ASSERT_TRUE(Enregistrer(QStringLiteral("un")));

    // Frozen. A guard thaws it after five minutes whatever happens (the program gives up after the
    // delay), so that a program that waits for the server instead of giving up ends the test with a
    // failure rather than hanging it.
    const pid_t pid = Pid();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    ASSERT_TRUE(Gele(pid)) << "the server (pid " << pid << ") did not stop";
    std::mutex m;
    std::condition_variable cv;
    bool fini = false, degele = false;
    std::thread garde([&] {
        std::unique_lock<std::mutex> lock(m);
        if (!cv.wait_for(lock, std::chrono::seconds(300), [&] { return fini; })) {
            degele = true;
            ::kill(pid, SIGCONT);
        }
    });
    const bool enregistre = Enregistrer(QStringLiteral("gelé"));
    {
        std::lock_guard<std::mutex> lock(m);
        fini = true;
    }
    cv.notify_all();
    garde.join();
    EXPECT_FALSE(degele) << "the program waited for the server instead of giving up";
    EXPECT_FALSE(enregistre);
    ASSERT_EQ(DialogTest::Messages().size(), 1u);
    EXPECT_EQ(DialogTest::Messages()[0].text, MessageOperationAnnulee + MessageDelaiDepasse(delai));

    ::kill(pid, SIGCONT);
    DialogTest::Reset();
    EXPECT_TRUE(Enregistrer(QStringLiteral("deux")));
    EXPECT_EQ(Lire(), (QStringList{QStringLiteral("un"), QStringLiteral("deux")}));
    EXPECT_TRUE(DialogTest::Messages().empty()) << DialogTest::Texts().join('\n').toStdString();
}
