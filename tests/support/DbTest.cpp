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

// Paths of this clone and of its build folder, written by the build (tests/CMakeLists.txt).
extern const char DuruziTestDbDir[];
extern const char DuruziSourceDir[];
extern const char DuruziInstallExe[];
extern const char DuruziManualPdf[];
extern const char DuruziManualMd[];

namespace {
QString TestDbDir()
{
    const QString env = qEnvironmentVariable("DURUZI_TESTDB_DIR");
    return env.isEmpty() ? QString::fromUtf8(DuruziTestDbDir) : env;
}
} // namespace

QString SourceDir()
{
    return QString::fromUtf8(DuruziSourceDir);
}

QString InstallerProgram()
{
    return QString::fromUtf8(DuruziInstallExe);
}

QString ManualPdf()
{
    return QString::fromUtf8(DuruziManualPdf);
}

QString ManualMarkdown()
{
    return QString::fromUtf8(DuruziManualMd);
}

Installer::ServerSettings TestServerSettings()
{
    Installer::ServerSettings s;
    // An existing server named by the environment (such as one node of a cluster).
    const QString host = qEnvironmentVariable("DURUZI_TEST_HOST");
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

int TestSlot::FirstYear(int slot)
{
    if (slot < 0 || slot >= Count) throw Exception(QStringLiteral("Emplacement de test %1 hors des %2 possibles.").arg(slot).arg(Count));
    return FirstYearOfSlot0 + 6 * slot;
}

QString TestSlot::CentralDb(int slot)
{
    return QStringLiteral("talven_t%1").arg(slot);
}

TestSlot::TestSlot(const Installer::ServerSettings& server, const QString& prefix)
    : connection_(std::make_unique<TSQLConnection>(nullptr, QStringLiteral("TestSlot")))
{
    Installer::ConfigureServerConnection(*connection_, server);
    connection_->Open();
    for (int k = 0; k < Count; ++k) {
        const QString lock = QuotedStr(prefix + QString::number(k));
        TSQLQuery q(nullptr, connection_.get());
        q.SQL << QStringLiteral("SELECT GET_LOCK(%1, 0) AS pris").arg(lock);
        q.Open();
        if (q.FieldByName(QStringLiteral("pris")).AsInteger() == 1) {
            number_ = k;
            lock_ = lock;
            return;
        }
    }
    throw Exception(QStringLiteral("Les %1 emplacements de test du serveur sont tous pris.").arg(Count));
}

TestSlot::~TestSlot()
{
    // Given back before the next claim can come (closing the link alone gives it back too, but
    // once the server has seen the link go).
    try {
        connection_->Execute(QStringLiteral("DO RELEASE_LOCK(%1)").arg(lock_));
    } catch (const Exception&) {
    }
    connection_->Close();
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
    tmpAvant_ = qgetenv("TMPDIR");
    tmp_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/duruzi-test-XXXXXX"));
    if (tmp_->isValid()) qputenv("TMPDIR", QFile::encodeName(tmp_->path()));
}

void QtTest::TearDown()
{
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
    slot_ = std::make_unique<TestSlot>(Server);
    // Each test owns the years FirstYear - 2 to FirstYear + 3 (AddYear offsets -2 to 3).
    FirstYear = TestSlot::FirstYear(slot_->Number());
    Year = QStringLiteral("%1/%2").arg(FirstYear).arg(FirstYear + 1);
    YearDb = YearDatabaseName(Year);
    CentralDb = TestSlot::CentralDb(slot_->Number());

    Direct = new TSQLConnection(nullptr, QStringLiteral("TestDirect"));
    Direct->AutrePoste = true;  // its transactions stand for another workstation's
    Installer::ConfigureServerConnection(*Direct, Server);
    Direct->Open();
    Installer::DropDatabase(*Direct, CentralDb);
    DropOwnYears();
    Installer::CreateCentralDatabase(*Direct, CentralDb);
    Installer::AddSchoolYear(*Direct, CentralDb, Year, true, QStringLiteral("Lycée de test"));
    Installer::CreateYearDatabase(*Direct, Year);
    Direct->Execute(QStringLiteral("USE %1").arg(QuoteIdentifier(YearDb)));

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
    delete TQDataModule;
    TQDataModule = nullptr;
    if (Direct) {
        try {
            Installer::DropDatabase(*Direct, CentralDb);
            DropOwnYears();
        } catch (const Exception&) {
        }
        delete Direct;
        Direct = nullptr;
    }
    slot_.reset();  // once its databases are dropped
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
    QChar quote;
    for (QChar c : sql) {
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            if (!current.trimmed().isEmpty()) out << current.trimmed();
            current.clear();
            continue;
        }
        current += c;
    }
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
    return rows.isEmpty() || rows.first().isEmpty() ? QVariant() : rows.first().first();
}

int DbTest::Count(const QString& table, const QString& where)
{
    return Scalar(QStringLiteral("SELECT COUNT(*) FROM %1%2").arg(table, where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where)).toInt();
}

void DbTest::DropOwnYears()
{
    for (int i = -2; i <= 3; ++i)
        Installer::DropDatabase(*Direct, YearDatabaseName(QStringLiteral("%1/%2").arg(FirstYear + i).arg(FirstYear + i + 1)));
}

QString DbTest::AddYear(int offset, bool active)
{
    if (offset < -2 || offset > 3) throw Exception(QStringLiteral("AddYear : décalage hors des années du test."));
    const QString code = QStringLiteral("%1/%2").arg(FirstYear + offset).arg(FirstYear + offset + 1);
    Installer::AddSchoolYear(*Direct, CentralDb, code, active);
    Installer::CreateYearDatabase(*Direct, code);
    Direct->Execute(QStringLiteral("USE %1").arg(QuoteIdentifier(YearDb)));
    return code;
}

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
    try {
        connection_.Execute(QStringLiteral("SET GLOBAL sql_mode = %1").arg(QuotedStr(saved_)));
    } catch (const Exception& e) {
        ADD_FAILURE() << "sql_mode global non rétabli : " << e.Message.toStdString();
    }
}

void DonnerTousLesDroits()
{
    Session().Droits = DroitsCodes();
    Session().CanEditArchive = true;
}
