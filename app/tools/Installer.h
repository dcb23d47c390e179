#pragma once
// Stand-in for the suite's database installer: creates the central database of school years and
// the database of one school year from the scripts of sql/, and writes the enciphered settings
// file. Used by duruzi-install, by scripts/run.sh (through duruzi-install) and by the tests.

#include "Database.h"

#include <QString>
#include <QTextStream>

#include <functional>

namespace Installer {

struct ServerSettings {
    QString host = QStringLiteral("127.0.0.1");
    QString port = QStringLiteral("3306");
    QString user;
    QString password;
};

// Folder of the schema scripts (sql/ of the source tree, or DURUZI_SQL_DIR in the environment).
QString SqlDirectory();

// Splits a script into statements: ";" ends a statement, a line "DELIMITER x" changes that end
// mark (for routines), comments are kept inside statements.
QStringList SplitScript(const QString& script);
// Runs every statement of a script file on the connection; raises on the first failure.
void RunScriptFile(TSQLConnection& connection, const QString& path);

// A connection to the server with no database selected.
void ConfigureServerConnection(TSQLConnection& connection, const ServerSettings& server);

// Creates the central database (if missing) and its tables from sql/central/*.sql.
void CreateCentralDatabase(TSQLConnection& server, const QString& centralName);
// Adds a school year to the central database (active or not), replacing a row of the same code.
void AddSchoolYear(TSQLConnection& server, const QString& centralName, const QString& yearCode, bool active,
                   const QString& schoolName = QString());
// Records a school year as the active one, replacing a row of the same code: the year active until
// then is closed (inactive, ended today), in one transaction, so that the central database keeps
// exactly one active year whatever the number of years it records.
void ActivateSchoolYear(TSQLConnection& server, const QString& centralName, const QString& yearCode,
                        const QString& schoolName = QString());

// Creates the database of a school year from sql/year/*.sql (in file-name order). It must not exist.
void CreateYearDatabase(TSQLConnection& server, const QString& yearCode);
// Seeds a configuration row and an active administrator with the given password.
void SeedAdministrator(TSQLConnection& server, const QString& yearCode, const QString& login,
                       const QString& password, const QString& schoolName);
// Drops a database if it exists.
void DropDatabase(TSQLConnection& server, const QString& name);

// Writes config_talven.ini (section database, every value enciphered) into a folder.
void WriteSettingsFile(const QString& folder, const ServerSettings& server, const QString& centralName);

// ---------------------------------------------------------------------------------------------
// The whole install, as duruzi-install runs it.
//
// Each database records its completion last: the install's very last statements set the comment
// of the year database, then of the central database, to MarqueInstallation. A run that finds a
// database without that mark (an install cut short) rebuilds it when it holds nothing but what the
// install itself writes, and stops with a clear message, changing nothing, when it holds data.

struct InstallOptions {
    ServerSettings server;
    QString central = QStringLiteral("talven");
    QString year;  // "AAAA/AAAA", "auto" (the server's year and the next one) or empty (none)
    QString admin;  // empty: a bare year database, not recorded in the central database
    QString adminPassword;
    QString school = QStringLiteral("Etablissement");
    QString settingsDir;  // empty: no settings file
};

// The comment of a database whose install went to its end.
extern const QString MarqueInstallation;

enum class EtatBase { Absente, Inachevee, Terminee };
// Whether a database exists and, if so, whether an install recorded its completion.
EtatBase EtatInstallation(TSQLConnection& server, const QString& name);
// Records the completion of a database's install.
void MarquerInstallationTerminee(TSQLConnection& server, const QString& name);

// Called after every step of Install and every statement of the schema scripts, with the name of
// the step done. Unset in the program; a test raises in it to cut the install at that point.
extern std::function<void(const QString& etape)> ApresEtape;

// ---------------------------------------------------------------------------------------------
// Passwords of the command line. A password given as an option can be read by any user of the
// machine while the installer runs (the list of processes shows it): it is read instead from a
// file only its owner may read, from the standard input, or typed at the terminal.

// The first line of a file holding a password (its end of line removed). Raises, in French, unless
// the file is a regular file of the user running the installer that no one else may read or write
// (mode 0600 or stricter).
QString LireFichierMotDePasse(const QString& chemin);
// One line of the standard input (its end of line removed; empty at the end of the input). At a
// terminal, the invite is written to the error output and what is typed is not shown.
QString LireMotDePasseEntree(const QString& invite);
// Whether the standard input is a terminal.
bool EntreeEstUnTerminal();

// Runs the install. Returns the exit code (0 done, 1 failed or refused); progress goes to out,
// errors and refusals to err, in French.
int Install(const InstallOptions& options, QTextStream& out, QTextStream& err);

} // namespace Installer
