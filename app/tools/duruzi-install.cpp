// duruzi-install: creates the central database of school years and a school-year database, and
// writes the enciphered settings file.
//
//   duruzi-install --host H --port P --user U --password W --central NAME
//                  [--year CODE|auto] [--admin LOGIN --admin-password PWD --school NAME]
//                  [--settings-dir DIR]
//
// Without --admin the year database is bare (no configuration row, no user) and the year is not
// recorded in the central database: the first-run wizard of the program records it. With --admin
// the year is recorded as the active one and gets a configuration row and an administrator.
// --year auto takes the year the wizard proposes (the server's year and the next one).

#include "Installer.h"
#include "System.h"
#include "TALVENFonctionsU.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("duruzi-install"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Installe les bases de données de TALVEN Duruzi."));
    InstallQtFrenchTranslations(app);  // "Utilisation :", "Options :" and the parser's errors
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Affiche cette aide."));
    parser.addOption(help);
    const QCommandLineOption host({QStringLiteral("host")}, QStringLiteral("Serveur MariaDB."), QStringLiteral("serveur"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption port({QStringLiteral("port")}, QStringLiteral("Port du serveur."), QStringLiteral("port"), QStringLiteral("3306"));
    const QCommandLineOption user({QStringLiteral("user")}, QStringLiteral("Utilisateur MariaDB."), QStringLiteral("utilisateur"));
    const QCommandLineOption password({QStringLiteral("password")}, QStringLiteral("Mot de passe MariaDB."), QStringLiteral("mot-de-passe"));
    const QCommandLineOption central({QStringLiteral("central")}, QStringLiteral("Base centrale."), QStringLiteral("nom"), QStringLiteral("talven"));
    const QCommandLineOption year({QStringLiteral("year")}, QStringLiteral("Année scolaire (AAAA/AAAA ou auto)."), QStringLiteral("année"));
    const QCommandLineOption admin({QStringLiteral("admin")}, QStringLiteral("Login de l'administrateur."), QStringLiteral("login"));
    const QCommandLineOption adminPassword({QStringLiteral("admin-password")}, QStringLiteral("Mot de passe de l'administrateur."), QStringLiteral("mot-de-passe"));
    const QCommandLineOption school({QStringLiteral("school")}, QStringLiteral("Nom de l'établissement."), QStringLiteral("nom"), QStringLiteral("Etablissement"));
    const QCommandLineOption settingsDir({QStringLiteral("settings-dir")}, QStringLiteral("Dossier du fichier config_talven.ini."), QStringLiteral("dossier"));
    parser.addOptions({host, port, user, password, central, year, admin, adminPassword, school, settingsDir});
    parser.process(app);
    if (parser.isSet(help)) parser.showHelp(0);

    QTextStream err(stderr);
    QTextStream out(stdout);
    Installer::ServerSettings server;
    server.host = parser.value(host);
    server.port = parser.value(port);
    server.user = parser.value(user);
    server.password = parser.value(password);
    try {
        TSQLConnection connection;
        Installer::ConfigureServerConnection(connection, server);
        connection.Open();
        Installer::CreateCentralDatabase(connection, parser.value(central));
        QString code = parser.value(year);
        if (code == QLatin1String("auto")) {
            TSQLQuery q(nullptr, &connection);
            q.SQL << QStringLiteral("SELECT YEAR(NOW()) AS y");
            q.Open();
            const int y = q.FieldByName(QStringLiteral("y")).AsInteger();
            code = QStringLiteral("%1/%2").arg(y).arg(y + 1);
        }
        if (!code.isEmpty()) {
            TSQLQuery q(nullptr, &connection);
            q.SQL << QStringLiteral("SELECT COUNT(*) AS n FROM information_schema.schemata WHERE schema_name = :db");
            q.Bind(QStringLiteral("db"), YearDatabaseName(code));
            q.Open();
            if (q.FieldByName(QStringLiteral("n")).AsInteger() == 0) {
                Installer::CreateYearDatabase(connection, code);
                out << "Base " << YearDatabaseName(code) << " créée.\n";
                if (parser.isSet(admin)) {
                    Installer::SeedAdministrator(connection, code, parser.value(admin), parser.value(adminPassword),
                                                 parser.value(school));
                }
            } else {
                out << "Base " << YearDatabaseName(code) << " déjà présente.\n";
            }
            if (parser.isSet(admin))
                Installer::AddSchoolYear(connection, parser.value(central), code, true, parser.value(school));
        }
        if (parser.isSet(settingsDir)) {
            Installer::WriteSettingsFile(parser.value(settingsDir), server, parser.value(central));
            out << "Fichier " << parser.value(settingsDir) << "/config_talven.ini écrit.\n";
        }
    } catch (const Exception& e) {
        err << "Erreur : " << e.Message << "\n";
        return 1;
    }
    return 0;
}
