// duruzi-install: creates the central database of school years and a school-year database, and
// writes the enciphered settings file.
//
//   duruzi-install --host H --port P --user U --central NAME
//                  [--year CODE|auto] [--admin LOGIN --school NAME] [--settings-dir DIR]
//                  [--password-file FILE|-] [--admin-password-file FILE|-]
//
// The passwords (MariaDB's, and the administrator's with --admin) are read from a file that only
// its owner may read, or from the standard input ("-", and the default): typed at the terminal
// without being shown, or one line each, MariaDB's first, when the input is a pipe. --password and
// --admin-password still take them on the command line, for scripts on a machine of one user:
// any user of the machine can read them there while the installer runs.
//
// Without --admin the year database is bare (no configuration row, no user) and the year is not
// recorded in the central database: the first-run wizard of the program records it. With --admin
// the year is recorded as the active one and gets a configuration row and an administrator; the
// year active until then is closed (this is how a school opens its next year).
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

#include <cstring>

namespace {

const QString kAvertissement = QStringLiteral(
    "Attention : un mot de passe donné sur la ligne de commande peut être lu par tout utilisateur de cette "
    "machine pendant l'installation. Préférez un fichier privé (--password-file, --admin-password-file) ou "
    "l'entrée standard.");

// Covers the values of the password options in the process's own copy of its command line, which
// the list of processes shows (the window before this runs remains).
void MasquerMotsDePasse(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        for (const char* option : {"--password", "--admin-password"}) {
            const size_t n = std::strlen(option);
            char* valeur = nullptr;
            if (std::strcmp(argv[i], option) == 0 && i + 1 < argc) valeur = argv[i + 1];
            else if (std::strncmp(argv[i], option, n) == 0 && argv[i][n] == '=') valeur = argv[i] + n + 1;
            if (valeur) std::memset(valeur, 'x', std::strlen(valeur));
        }
    }
}

// A password: the option's value (with the warning), else the file named (standard input for "-"),
// else the standard input.
QString MotDePasse(const QCommandLineParser& parser, const QCommandLineOption& option, const QCommandLineOption& fichier,
                   const QString& invite, QTextStream& err)
{
    if (parser.isSet(option)) {
        err << kAvertissement << "\n";
        err.flush();
        return parser.value(option);
    }
    const QString chemin = parser.isSet(fichier) ? parser.value(fichier) : QStringLiteral("-");
    if (chemin != QLatin1String("-")) return Installer::LireFichierMotDePasse(chemin);
    return Installer::LireMotDePasseEntree(invite);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("duruzi-install"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Installe les bases de données de TALVEN Duruzi.\n"
        "Les mots de passe (celui de MariaDB, et celui de l'administrateur avec --admin) sont lus dans un fichier "
        "que seul son propriétaire peut lire, ou sur l'entrée standard : tapés au terminal sans être affichés, ou "
        "une ligne chacun, celui de MariaDB d'abord, quand l'entrée est un tube.\n")
        + kAvertissement);
    InstallQtFrenchTranslations(app);  // "Utilisation :", "Options :" and the parser's errors
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Affiche cette aide."));
    parser.addOption(help);
    const QCommandLineOption host({QStringLiteral("host")}, QStringLiteral("Serveur MariaDB."), QStringLiteral("serveur"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption port({QStringLiteral("port")}, QStringLiteral("Port du serveur."), QStringLiteral("port"), QStringLiteral("3306"));
    const QCommandLineOption user({QStringLiteral("user")}, QStringLiteral("Utilisateur MariaDB."), QStringLiteral("utilisateur"));
    const QCommandLineOption passwordFile({QStringLiteral("password-file")},
                                          QStringLiteral("Fichier privé (mode 600) dont la première ligne est le mot de passe "
                                                         "MariaDB ; « - » : l'entrée standard (par défaut)."),
                                          QStringLiteral("fichier"));
    const QCommandLineOption password({QStringLiteral("password")},
                                      QStringLiteral("Mot de passe MariaDB, sur la ligne de commande : lisible par les autres "
                                                     "utilisateurs de la machine (déconseillé)."),
                                      QStringLiteral("mot-de-passe"));
    const QCommandLineOption central({QStringLiteral("central")}, QStringLiteral("Base centrale."), QStringLiteral("nom"), QStringLiteral("talven"));
    const QCommandLineOption year({QStringLiteral("year")}, QStringLiteral("Année scolaire (AAAA/AAAA ou auto)."), QStringLiteral("année"));
    const QCommandLineOption admin({QStringLiteral("admin")}, QStringLiteral("Login de l'administrateur."), QStringLiteral("login"));
    const QCommandLineOption adminPasswordFile({QStringLiteral("admin-password-file")},
                                               QStringLiteral("Fichier privé (mode 600) dont la première ligne est le mot de passe "
                                                              "de l'administrateur ; « - » : l'entrée standard (par défaut)."),
                                               QStringLiteral("fichier"));
    const QCommandLineOption adminPassword({QStringLiteral("admin-password")},
                                           QStringLiteral("Mot de passe de l'administrateur, sur la ligne de commande : lisible "
                                                          "par les autres utilisateurs de la machine (déconseillé)."),
                                           QStringLiteral("mot-de-passe"));
    const QCommandLineOption school({QStringLiteral("school")}, QStringLiteral("Nom de l'établissement."), QStringLiteral("nom"), QStringLiteral("Etablissement"));
    const QCommandLineOption settingsDir({QStringLiteral("settings-dir")}, QStringLiteral("Dossier du fichier config_talven.ini."), QStringLiteral("dossier"));
    parser.addOptions({host, port, user, passwordFile, password, central, year, admin, adminPasswordFile, adminPassword, school,
                       settingsDir});
    parser.process(app);
    MasquerMotsDePasse(argc, argv);
    if (parser.isSet(help)) parser.showHelp(0);

    QTextStream err(stderr);
    QTextStream out(stdout);
    Installer::InstallOptions o;
    try {
        o.server.host = parser.value(host);
        o.server.port = parser.value(port);
        o.server.user = parser.value(user);
        o.server.password = MotDePasse(parser, password, passwordFile, QStringLiteral("Mot de passe MariaDB : "), err);
        o.central = parser.value(central);
        o.year = parser.value(year);
        if (parser.isSet(admin)) {
            o.admin = parser.value(admin);
            o.adminPassword = MotDePasse(parser, adminPassword, adminPasswordFile,
                                         QStringLiteral("Mot de passe de l'administrateur : "), err);
            if (Installer::EntreeEstUnTerminal() && !parser.isSet(adminPassword) && !parser.isSet(adminPasswordFile)
                && Installer::LireMotDePasseEntree(QStringLiteral("Confirmez le mot de passe de l'administrateur : "))
                       != o.adminPassword) {
                err << "Erreur : la confirmation du mot de passe est incorrecte.\n";
                return 1;
            }
        }
    } catch (const std::exception& e) {
        err << "Erreur : " << ExceptionMessage(e) << "\n";
        return 1;
    }
    o.school = parser.value(school);
    if (parser.isSet(settingsDir)) o.settingsDir = parser.value(settingsDir);
    return Installer::Install(o, out, err);
}
