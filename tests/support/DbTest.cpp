/*
 * Prepares and clears away what a test runs on. QtTest turns on the test doubles for dialogs,
 * application and documents and gives the test a temporary directory; DbTest adds databases of its
 * own on the test server, named from a number that NextTestNumber draws from a shared file, then
 * fills the session and creates the data module. Direct is the test's own link, behind the seeding
 * and reading helpers. TearDown undoes this in reverse, the database part before the Qt part.
 */
#include "DbTest.h"

#include "DroitsCatalogue.h"
#include "LoginState.h"
#include "System.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {
QString TestDbDir()
{
    // The environment takes precedence over the directory fixed at build time.
    const QString env = qEnvironmentVariable("DURUZI_TESTDB_DIR");
    return env.isEmpty() ? QStringLiteral(DURUZI_TESTDB_DIR) : env;
}
} // namespace

QString SourceDir()
{
    return QStringLiteral(DURUZI_SOURCE_DIR);
}

Installer::ServerSettings TestServerSettings()
{
    Installer::ServerSettings s;
    // An existing server named by the environment (such as one node of a cluster).
    const QString host = qEnvironmentVariable("DURUZI_TEST_HOST");
    // A host named by the environment decides alone: the port file is then not read, and each
    // other setting left empty takes its default.
    if (!host.isEmpty()) {
        auto env = [](const char* name, const char* fallback) {
            const QString v = qEnvironmentVariable(name);
            return v.isEmpty() ? QString::fromLatin1(fallback) : v;
        };
        s.host = host;
        s.port = env("DURUZI_TEST_PORT", "3306");
        s.user = env("DURUZI_TEST_USER", "duruzi");
        s.password = env("DURUZI_TEST_PASSWORD", "duruzi");
        return s;
    }
    QFile f(TestDbDir() + QStringLiteral("/port"));
    if (!f.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Serveur de test absent : lancez les tests par ctest (fixture db_server_start) "
                                       "ou scripts/mariadb-server.sh start %1 --fast").arg(TestDbDir()));
    s.host = QStringLiteral("127.0.0.1");
    s.port = QString::fromLatin1(f.readAll()).trimmed();
    s.user = QStringLiteral("duruzi");
    s.password = QStringLiteral("duruzi");
    return s;
}

// Hands out a number that differs between test processes running at once: the exclusive lock
// covers the read and the write of the counter. A missing or empty file counts as 0, so the first
// test gets 0 and leaves 1 in the file.
int NextTestNumber()
{
    QDir().mkpath(TestDbDir());
    const QByteArray path = (TestDbDir() + QStringLiteral("/counter")).toLocal8Bit();
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT, 0644);
    if (fd < 0) throw Exception(QStringLiteral("Compteur des tests inaccessible : %1").arg(QString::fromLocal8Bit(path)));
    ::flock(fd, LOCK_EX);
    char buf[32] = {0};
    // One byte is kept back so that the text stays zero-terminated for atoi.
    const ssize_t n = ::pread(fd, buf, sizeof(buf) - 1, 0);
    const int value = n > 0 ? atoi(buf) : 0;
    const QByteArray next = QByteArray::number(value + 1);
    // Emptied first, then written from offset 0, so that nothing of the former text remains behind
    // the new number.
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, next.constData(), size_t(next.size()), 0) < 0) {
        ::flock(fd, LOCK_UN);
        ::close(fd);
        throw Exception(QStringLiteral("Compteur des tests inaccessible."));
    }
    ::flock(fd, LOCK_UN);
    ::close(fd);
    return value;
}

void QtTest::SetUp()
{
    DialogTest::Enable(true);
    DialogTest::Reset();
    ApplicationTest::Enable(true);
    ApplicationTest::Reset();
    DocumentTest::Enable(true);
    DocumentTest::Reset();
    ResetSession();
    // A null value means that the variable was not set, which TearDown tells apart from one set to
    // an empty text.
    tmpAvant_ = qgetenv("TMPDIR");
    // Created under the temporary directory in force until now; TMPDIR then points to it, so
    // temporary files made from here on land inside and go with it.
    tmp_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/duruzi-test-XXXXXX"));
    if (tmp_->isValid()) qputenv("TMPDIR", QFile::encodeName(tmp_->path()));
}

void QtTest::TearDown()
{
    // Checked before the Reset below, which would clear the recorded messages: a box that the test
    // had not foreseen makes it fail.
    for (const DialogTest::Message& m : DialogTest::Unexpected())
        ADD_FAILURE() << "Message sans réponse prévue : " << m.text.toStdString();
    DialogTest::Reset();
    if (tmpAvant_.isNull()) qunsetenv("TMPDIR");
    else qputenv("TMPDIR", tmpAvant_);
    tmp_.reset();
}

void DbTest::SetUp()
{
    QtTest::SetUp();
    Server = TestServerSettings();
    const int n = NextTestNumber();
    // Each test owns the years FirstYear - 2 to FirstYear + 3 (AddYear offsets -2 to 3). A year is
    // written with four digits: past 1300 tests the years are taken again from the first (a test
    // drops what a former owner of its years left before it creates them; 1300 tests apart, the
    // former owner has long ended).
    FirstYear = 2102 + 6 * (n % 1300);
    // Number 0 owns 2100 to 2105 and gets 2102/2103; number 1 gets 2108/2109; number 1299 gets
    // 9896/9897, the last before the years start over.
    Year = QStringLiteral("%1/%2").arg(FirstYear).arg(FirstYear + 1);
    YearDb = YearDatabaseName(Year);
    // Uses the number without the modulo, so central databases do not come round again as the
    // years do.
    CentralDb = QStringLiteral("talven_t%1").arg(n);

    Direct = new TSQLConnection(nullptr, QStringLiteral("TestDirect"));
    Direct->AutrePoste = true;  // its transactions stand for another workstation's
    Installer::ConfigureServerConnection(*Direct, Server);
    Direct->Open();
    // Dropped before being created, since a test that was interrupted may have left databases
    // under the same names.
    Installer::DropDatabase(*Direct, CentralDb);
    DropOwnYears();
    Installer::CreateCentralDatabase(*Direct, CentralDb);
    Installer::AddSchoolYear(*Direct, CentralDb, Year, true, QStringLiteral("Lycée de test"));
    Installer::CreateYearDatabase(*Direct, Year);
    // Leaves Direct in the year's database, where Exec, Rows and Count then find tables named
    // without a database.
    Direct->Execute(QStringLiteral("USE %1").arg(QuoteIdentifier(YearDb)));

    // The session must name the server and both databases before the data module below configures
    // its connections.
    TLoginState& s = Session();
    s.Serveur = Server.host;
    s.Port = Server.port;
    s.Utilisateur = Server.user;
    s.MotDePasse = Server.password;
    s.BaseDeDonneesTQ = CentralDb;
    s.Annee = Year;
    s.AnneeActive = true;
    s.CanEditArchive = true;
    s.BaseDeDonnees = YearDb;
    s.Login = QStringLiteral("admin");
    s.Name = QStringLiteral("Administrateur");

    TQDataModule = new TTQDataModule();
    TQDataModule->ConfigureConnections();
}

void DbTest::TearDown()
{
    // The data module goes before the databases it works on are dropped.
    delete TQDataModule;
    TQDataModule = nullptr;
    if (Direct) {
        // A drop that fails does not fail the test; SetUp drops the same names again before it
        // creates them.
        try {
            Installer::DropDatabase(*Direct, CentralDb);
            DropOwnYears();
        } catch (const Exception&) {
        }
        delete Direct;
        Direct = nullptr;
    }
    QtTest::TearDown();
}

namespace {
// The statements of a seed: split at every ";" outside quoted texts (connections run one
// statement per call); a script with DELIMITER lines keeps the installer's splitting.
QStringList SeedStatements(const QString& sql)
{
    if (sql.contains(QLatin1String("DELIMITER "), Qt::CaseInsensitive)) return Installer::SplitScript(sql);
    QStringList out;
    QString current;
    // Null outside quoted text, else the character that closes it. "INSERT INTO t VALUES ('a;b');
    // DELETE FROM u" thus gives two statements, the first keeping its inner semicolon; a doubled
    // quote closes and reopens at once, with the same result.
    QChar quote;
    for (QChar c : sql) {
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            // Blank pieces, as between two semicolons, are skipped rather than sent to the server.
            if (!current.trimmed().isEmpty()) out << current.trimmed();
            current.clear();
            continue;
        }
        current += c;
    }
    // The last statement may come without a semicolon.
    if (!current.trimmed().isEmpty()) out << current.trimmed();
    return out;
}
} // namespace

void DbTest::Exec(const QString& sql)
{
    for (const QString& s : SeedStatements(sql)) Direct->Execute(s);
}

QList<QVariantList> DbTest::Rows(const QString& sql)
{
    TSQLQuery q(nullptr, Direct);
    q.SQL << sql;
    q.Open();
    QList<QVariantList> out;
    for (const auto& r : q.Rows()) out << QVariantList(r.begin(), r.end());
    return out;
}

QVariant DbTest::Scalar(const QString& sql)
{
    const auto rows = Rows(sql);
    // No row gives an invalid QVariant, which Count would turn into 0.
    return rows.isEmpty() || rows.first().isEmpty() ? QVariant() : rows.first().first();
}

int DbTest::Count(const QString& table, const QString& where)
{
    return Scalar(QStringLiteral("SELECT COUNT(*) FROM %1%2").arg(table, where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where)).toInt();
}

void DbTest::DropOwnYears()
{
    // These bounds must match those AddYear accepts, or a year added by a test would outlive it.
    for (int i = -2; i <= 3; ++i)
        Installer::DropDatabase(*Direct, YearDatabaseName(QStringLiteral("%1/%2").arg(FirstYear + i).arg(FirstYear + i + 1)));
}

QString DbTest::AddYear(int offset, bool active)
{
    if (offset < -2 || offset > 3) throw Exception(QStringLiteral("AddYear : décalage hors des années du test."));
    const QString code = QStringLiteral("%1/%2").arg(FirstYear + offset).arg(FirstYear + offset + 1);
    Installer::AddSchoolYear(*Direct, CentralDb, code, active);
    Installer::CreateYearDatabase(*Direct, code);
    // Goes back to the test's main year, so that later statements on Direct do not depend on the
    // year just created.
    Direct->Execute(QStringLiteral("USE %1").arg(QuoteIdentifier(YearDb)));
    return code;
}

// Changes the server's mode for the life of the object. Sessions opened afterwards take it, while
// those already open, this connection included, keep their own; the former mode is read before the
// change.
GlobalSqlMode::GlobalSqlMode(TSQLConnection& connection, const QString& mode) : connection_(connection)
{
    TSQLQuery q(nullptr, &connection_);
    q.SQL << QStringLiteral("SELECT @@GLOBAL.sql_mode AS m");
    q.Open();
    saved_ = q.FieldByName(QStringLiteral("m")).AsString();
    connection_.Execute(QStringLiteral("SET GLOBAL sql_mode = %1").arg(QuotedStr(mode)));
}

GlobalSqlMode::~GlobalSqlMode()
{
    // An exception must not leave a destructor, so a failed restore is reported as a test failure:
    // the mode is server-wide and would affect later tests.
    try {
        connection_.Execute(QStringLiteral("SET GLOBAL sql_mode = %1").arg(QuotedStr(saved_)));
    } catch (const Exception& e) {
        ADD_FAILURE() << "sql_mode global non rétabli : " << e.Message.toStdString();
    }
}

// Acts on the current session, so it comes after SetUp, which resets it.
void DonnerTousLesDroits()
{
    Session().Droits = DroitsCodes();
    Session().CanEditArchive = true;
}
