#include "Installer.h"

#include "System.h"
#include "TALVENFonctionsU.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTextStream>

namespace Installer {

QString SqlDirectory()
{
    const QString env = qEnvironmentVariable("DURUZI_SQL_DIR");
    if (!env.isEmpty()) return env;
    return QStringLiteral(DURUZI_SQL_DIR);
}

QStringList SplitScript(const QString& script)
{
    QStringList statements;
    QString delimiter = QStringLiteral(";");
    QString current;
    const QStringList lines = script.split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1String("DELIMITER "), Qt::CaseInsensitive)) {
            delimiter = trimmed.mid(10).trimmed();
            continue;
        }
        if (current.trimmed().isEmpty() && (trimmed.isEmpty() || trimmed.startsWith(QLatin1String("--")))) continue;
        current += line + QLatin1Char('\n');
        if (trimmed.endsWith(delimiter)) {
            QString stmt = current.trimmed();
            stmt.chop(delimiter.size());
            if (!stmt.trimmed().isEmpty()) statements << stmt.trimmed();
            current.clear();
        }
    }
    if (!current.trimmed().isEmpty()) statements << current.trimmed();
    return statements;
}

void RunScriptFile(TSQLConnection& connection, const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        throw Exception(QStringLiteral("Impossible de lire le script %1.").arg(path));
    const QStringList statements = SplitScript(QString::fromUtf8(f.readAll()));
    for (const QString& s : statements) {
        try {
            connection.Execute(s);
        } catch (const Exception& e) {
            throw Exception(QStringLiteral("%1 : %2\n%3").arg(QFileInfo(path).fileName(), e.Message, s.left(300)));
        }
    }
}

void ConfigureServerConnection(TSQLConnection& connection, const ServerSettings& server)
{
    connection.SetParams(server.host, QString(), server.user, server.port, server.password);
}

namespace {
void RunFolder(TSQLConnection& connection, const QString& folder)
{
    QDir dir(SqlDirectory() + QLatin1Char('/') + folder);
    const QStringList files = dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    for (const QString& f : files) RunScriptFile(connection, dir.filePath(f));
}
} // namespace

void CreateCentralDatabase(TSQLConnection& server, const QString& centralName)
{
    server.Execute(QStringLiteral("CREATE DATABASE IF NOT EXISTS %1 CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci")
                       .arg(QuoteIdentifier(centralName)));
    server.Execute(QStringLiteral("USE %1").arg(QuoteIdentifier(centralName)));
    RunFolder(server, QStringLiteral("central"));
}

void AddSchoolYear(TSQLConnection& server, const QString& centralName, const QString& yearCode, bool active,
                   const QString& schoolName)
{
    const QString table = QuoteIdentifier(centralName) + QStringLiteral(".annee_scolaire");
    QMap<QString, QVariant> p{{QStringLiteral("code"), yearCode},
                              {QStringLiteral("active"), active ? QStringLiteral("1") : QStringLiteral("0")},
                              {QStringLiteral("debut"), QDate(yearCode.left(4).toInt(), 9, 1)},
                              {QStringLiteral("nom"), schoolName}};
    server.Execute(BindParameters(QStringLiteral("DELETE FROM %1 WHERE code = :code").arg(table), p));
    server.Execute(BindParameters(
        QStringLiteral("INSERT INTO %1(code, active, date_debut, nom_etablissement) VALUES(:code, :active, :debut, :nom)")
            .arg(table),
        p));
}

void CreateYearDatabase(TSQLConnection& server, const QString& yearCode)
{
    const QString db = YearDatabaseName(yearCode);
    server.Execute(QStringLiteral("CREATE DATABASE %1 CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci").arg(QuoteIdentifier(db)));
    server.Execute(QStringLiteral("USE %1").arg(QuoteIdentifier(db)));
    RunFolder(server, QStringLiteral("year"));
}

void SeedAdministrator(TSQLConnection& server, const QString& yearCode, const QString& login, const QString& password,
                       const QString& schoolName)
{
    const QString db = QuoteIdentifier(YearDatabaseName(yearCode));
    QMap<QString, QVariant> p{{QStringLiteral("login"), login},
                              {QStringLiteral("pass"), password},
                              {QStringLiteral("nom"), schoolName},
                              {QStringLiteral("admin"), QStringLiteral("Administrateur")}};
    server.Execute(BindParameters(QStringLiteral("INSERT INTO %1.configuration(nom_fr) VALUES(:nom)").arg(db), p));
    server.Execute(BindParameters(
        QStringLiteral("INSERT INTO %1.utilisateur(login, pass, etat, nom) "
                       "VALUES(:login, SHA1(CONVERT(:pass USING latin1)), '1', :admin)")
            .arg(db),
        p));
    const QStringList rights{QStringLiteral("USR_CREATION"), QStringLiteral("USR_MODIFICATION"),
                             QStringLiteral("USR_IMPRESSION"), QStringLiteral("USR_SUPPRESSION"),
                             QStringLiteral("SAUVEGARDE_RESTAURATION"),
                             QStringLiteral("ADMINISTRATION_UTILISATEUR_MODIFICATION_PRIVILLEGES"),
                             QStringLiteral("ACTIVER_ANNEE_SCOLAIRE"), QStringLiteral("JOURNAL_CONSULTATION")};
    for (const QString& r : rights) {
        p[QStringLiteral("droit")] = r;
        server.Execute(
            BindParameters(QStringLiteral("INSERT INTO %1.droits(utilisateur, droit) VALUES(:login, :droit)").arg(db), p));
    }
}

void DropDatabase(TSQLConnection& server, const QString& name)
{
    server.Execute(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(QuoteIdentifier(name)));
}

void WriteSettingsFile(const QString& folder, const ServerSettings& server, const QString& centralName)
{
    // The file holds the database password: owner-only, written whole or not at all.
    if (!QDir().mkpath(folder))
        throw Exception(QStringLiteral("Impossible de créer le dossier du fichier de paramètres %1.").arg(folder));
    QByteArray text = "[database]\n";
    text += "name=" + EncryptText(centralName, CIPHER_KEY).toLatin1() + "\n";
    text += "server=" + EncryptText(server.host, CIPHER_KEY).toLatin1() + "\n";
    text += "port=" + EncryptText(server.port, CIPHER_KEY).toLatin1() + "\n";
    text += "user=" + EncryptText(server.user, CIPHER_KEY).toLatin1() + "\n";
    text += "password=" + EncryptText(server.password, CIPHER_KEY).toLatin1() + "\n";
    WritePrivateFile(folder + QStringLiteral("/config_talven.ini"), text);
}

} // namespace Installer
