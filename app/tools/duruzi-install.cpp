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
//
// The install records its completion last, in each database; run again after an interruption, it
// rebuilds a database left unfinished when it holds no data, and refuses, changing nothing, when
// it does (see Installer::Install).

#include "Installer.h"
#include "System.h"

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
    Installer::InstallOptions o;
    o.server.host = parser.value(host);
    o.server.port = parser.value(port);
    o.server.user = parser.value(user);
    o.server.password = parser.value(password);
    o.central = parser.value(central);
    o.year = parser.value(year);
    if (parser.isSet(admin)) o.admin = parser.value(admin);
    o.adminPassword = parser.value(adminPassword);
    o.school = parser.value(school);
    if (parser.isSet(settingsDir)) o.settingsDir = parser.value(settingsDir);
    return Installer::Install(o, out, err);
}
