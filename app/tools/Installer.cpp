/*
 * Installs the program's MariaDB databases: Install reads the state of the central and year
 * databases, refuses if it must, then creates, seeds, activates, writes the settings and marks
 * completion. One connection serves the whole run. The schema scripts are cut into statements and
 * run in whichever database USE last selected, while the seeding and school-year statements name
 * their database and do not depend on it. Creating a database or table commits at once on the
 * server, so no transaction can cover the run; the completion marks take its place. Failures
 * travel as exceptions up to Install, which turns them into a message and exit code 1.
 */
#include "Installer.h"

#include "ColonnesBulletin.h"

#include "System.h"
#include "TALVENFonctionsU.h"
#include "UniteCUtilisateur.h"

#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QSettings>
#include <QSqlQuery>
#include <QTextStream>

#include <cstdio>

#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

extern const char DuruziSqlDir[];  // sql/ of this clone, written by the build

namespace Installer {

QString SqlDirectory()
{
    // A variable that is set but empty counts as unset, and the folder fixed by the build is used.
    const QString env = qEnvironmentVariable("DURUZI_SQL_DIR");
    if (!env.isEmpty()) return env;
    return QString::fromUtf8(DuruziSqlDir);
}

// Works line by line: the delimiter counts only at the end of a trimmed line, so one in mid-line
// cuts nothing and "A; B;" on a single line stays one statement. Scripts must therefore end each
// statement at the end of a line.
QStringList SplitScript(const QString& script)
{
    QStringList statements;
    QString delimiter = QStringLiteral(";");
    QString current;
    const QStringList lines = script.split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        const QString trimmed = line.trimmed();
        // DELIMITER is a command of the command-line client, not SQL, so the line is consumed here
        // and not sent. As the line is trimmed, something must follow the space: the delimiter
        // cannot become empty, which would make every line end a statement.
        if (trimmed.startsWith(QLatin1String("DELIMITER "), Qt::CaseInsensitive)) {
            delimiter = trimmed.mid(10).trimmed();
            continue;
        }
        // Blank and comment lines are dropped only between statements; once a statement has begun,
        // they are kept as part of it.
        if (current.trimmed().isEmpty() && (trimmed.isEmpty() || trimmed.startsWith(QLatin1String("--")))) continue;
        current += line + QLatin1Char('\n');
        if (trimmed.endsWith(delimiter)) {
            // Both texts are trimmed, so the delimiter is exactly the tail that chop removes: with
            // "$$" as delimiter, "END$$" loses two characters and leaves "END". A delimiter
            // standing alone leaves nothing and adds no statement.
            QString stmt = current.trimmed();
            stmt.chop(delimiter.size());
            if (!stmt.trimmed().isEmpty()) statements << stmt.trimmed();
            current.clear();
        }
    }
    // The last statement of a script may lack its delimiter.
    if (!current.trimmed().isEmpty()) statements << current.trimmed();
    return statements;
}

void RunScriptFile(TSQLConnection& connection, const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        throw Exception(QStringLiteral("Impossible de lire le script %1.").arg(path));
    const QStringList statements = SplitScript(QString::fromUtf8(f.readAll()));
    // Statements already run are not undone here when a later one fails.
    for (const QString& s : statements) {
        try {
            connection.Execute(s);
        } catch (const Exception& e) {
            // Names the file and quotes the first 300 characters of the statement, since the
            // server's message alone does not tell which script failed.
            throw Exception(QStringLiteral("%1 : %2\n%3").arg(QFileInfo(path).fileName(), e.Message, s.left(300)));
        }
    }
}

void ConfigureServerConnection(TSQLConnection& connection, const ServerSettings& server)
{
    // The five values are all strings, in the order host, database, user, port, password, so the
    // compiler would not notice two of them swapped.
    connection.SetParams(server.host, QString(), server.user, server.port, server.password);
}

std::function<void(const QString& etape)> ApresEtape;

namespace {
void Etape(const QString& nom)
{
    // Calling an empty std::function throws, hence the test.
    if (ApresEtape) ApresEtape(nom);
}

void RunFolder(TSQLConnection& connection, const QString& folder)
{
    QDir dir(SqlDirectory() + QLatin1Char('/') + folder);
    // The order is that of text, not of numbers: "10.sql" would run before "2.sql", so numbered
    // scripts need leading zeros where one depends on another.
    const QStringList files = dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    for (const QString& f : files) {
        QFile file(dir.filePath(f));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            throw Exception(QStringLiteral("Impossible de lire le script %1.").arg(dir.filePath(f)));
        const QStringList statements = SplitScript(QString::fromUtf8(file.readAll()));
        for (int i = 0; i < statements.size(); ++i) {
            try {
                connection.Execute(statements[i]);
            } catch (const Exception& e) {
                throw Exception(QStringLiteral("%1 : %2\n%3").arg(f, e.Message, statements[i].left(300)));
            }
            // Stands outside the try, so an exception raised by the hook goes up as it is instead
            // of being reworded as a script failure. Numbers start at 1: the first statement of
            // a.sql in central gives "central/a.sql #1".
            Etape(QStringLiteral("%1/%2 #%3").arg(folder, f).arg(i + 1));
        }
    }
}
} // namespace

void CreateCentralDatabase(TSQLConnection& server, const QString& centralName)
{
    // Install comes here even when the central database is already complete, so the scripts of
    // sql/central must bear being run again over existing tables.
    server.Execute(QStringLiteral("CREATE DATABASE IF NOT EXISTS %1 CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci")
                       .arg(QuoteIdentifier(centralName)));
    // Table names without a database in the scripts resolve to the selected one, so this must come
    // before RunFolder.
    server.Execute(QStringLiteral("USE %1").arg(QuoteIdentifier(centralName)));
    RunFolder(server, QStringLiteral("central"));
}

void AddSchoolYear(TSQLConnection& server, const QString& centralName, const QString& yearCode, bool active,
                   const QString& schoolName)
{
    const QString table = QuoteIdentifier(centralName) + QStringLiteral(".annee_scolaire");
    // The year is taken to start on 1 September of its first calendar year: "2024/2025" gives
    // 2024-09-01. The code must begin with four digits, or the date is invalid. The active flag
    // goes as the text '1' or '0', the form ActivateSchoolYear compares with.
    QMap<QString, QVariant> p{{QStringLiteral("code"), yearCode},
                              {QStringLiteral("active"), active ? QStringLiteral("1") : QStringLiteral("0")},
                              {QStringLiteral("debut"), QDate(yearCode.left(4).toInt(), 9, 1)},
                              {QStringLiteral("nom"), schoolName}};
    // The old row is deleted, not updated, so what the INSERT does not list, such as date_fin, is
    // not carried over. The pair opens no transaction of its own; ActivateSchoolYear calls it
    // inside one.
    server.Execute(BindParameters(QStringLiteral("DELETE FROM %1 WHERE code = :code").arg(table), p));
    server.Execute(BindParameters(
        QStringLiteral("INSERT INTO %1(code, active, date_debut, nom_etablissement) VALUES(:code, :active, :debut, :nom)")
            .arg(table),
        p));
}

void ActivateSchoolYear(TSQLConnection& server, const QString& centralName, const QString& yearCode,
                        const QString& schoolName)
{
    const QString table = QuoteIdentifier(centralName) + QStringLiteral(".annee_scolaire");
    server.StartTransaction();
    try {
        // The year being activated is left out, so activating it again does not close it. With
        // 2023/2024 active, activating 2024/2025 ends the former today, then inserts the latter as
        // active.
        server.Execute(BindParameters(
            QStringLiteral("UPDATE %1 SET active = '0', date_fin = CURDATE() WHERE active = '1' AND code <> :code").arg(table),
            {{QStringLiteral("code"), yearCode}}));
        AddSchoolYear(server, centralName, yearCode, true, schoolName);
        server.Commit();
    } catch (...) {
        // Catches whatever was thrown, so that the former year does not stay closed without a
        // successor, then passes the error on to the caller.
        server.Rollback();
        throw;
    }
}

void CreateYearDatabase(TSQLConnection& server, const QString& yearCode)
{
    const QString db = YearDatabaseName(yearCode);
    // Without IF NOT EXISTS, the statement fails on an existing database, which keeps the year
    // scripts from running over a school's data.
    server.Execute(QStringLiteral("CREATE DATABASE %1 CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci").arg(QuoteIdentifier(db)));
    server.Execute(QStringLiteral("USE %1").arg(QuoteIdentifier(db)));
    RunFolder(server, QStringLiteral("year"));
}

void SeedAdministrator(TSQLConnection& server, const QString& yearCode, const QString& login, const QString& password,
                       const QString& schoolName)
{
    const QString db = QuoteIdentifier(YearDatabaseName(yearCode));
    // One set of values serves several statements, each naming only those it needs; the loop over
    // the rights adds "droit" to it.
    QMap<QString, QVariant> p{{QStringLiteral("login"), login},
                              {QStringLiteral("pass"), password},
                              {QStringLiteral("nom"), schoolName},
                              {QStringLiteral("admin"), QStringLiteral("Administrateur")}};
    server.Execute(BindParameters(QStringLiteral("INSERT INTO %1.configuration(nom_fr) VALUES(:nom)").arg(db), p));
    // The columns the year's parameters mirror (the head's article and title, the report-card
    // settings...) hold the same values as they.
    server.Execute(RequeteConfigurationDepuisParametres(db));
    // The hash is taken over the Latin-1 bytes of the password: "é" is one byte there and two in
    // UTF-8, so another encoding would give another hash for the same password.
    server.Execute(BindParameters(
        QStringLiteral("INSERT INTO %1.utilisateur(login, pass, etat, nom) "
                       "VALUES(:login, SHA1(CONVERT(:pass USING latin1)), '1', :admin)")
            .arg(db),
        p));
    // Each right becomes a row under the administrator's login. BaseAnneeADesDonnees passes over
    // the rows of that login, so extending this list does not make an interrupted install look
    // used.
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
    // Makes no check of the contents: Install calls it only on an unfinished database found to
    // hold no data.
    server.Execute(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(QuoteIdentifier(name)));
}

void WriteSettingsFile(const QString& folder, const ServerSettings& server, const QString& centralName)
{
    // The file holds the database password: owner-only, written whole or not at all.
    if (!QDir().mkpath(folder))
        throw Exception(QStringLiteral("Impossible de créer le dossier du fichier de paramètres %1.").arg(folder));
    // The text is complete before it is handed over for writing. toLatin1 keeps only Latin-1
    // characters, so the enciphered values must stay within them.
    QByteArray text = "[database]\n";
    text += "name=" + EncryptText(centralName, CIPHER_KEY).toLatin1() + "\n";
    text += "server=" + EncryptText(server.host, CIPHER_KEY).toLatin1() + "\n";
    text += "port=" + EncryptText(server.port, CIPHER_KEY).toLatin1() + "\n";
    text += "user=" + EncryptText(server.user, CIPHER_KEY).toLatin1() + "\n";
    text += "password=" + EncryptText(server.password, CIPHER_KEY).toLatin1() + "\n";
    WritePrivateFile(folder + QStringLiteral("/config_talven.ini"), text);
}

// ---------------------------------------------------------------------------------------------
// The whole install

const QString MarqueInstallation = QStringLiteral("duruzi-install: installation terminee");

namespace {
// First column of the first row; with no row the QVariant is invalid, and toInt() on it gives 0.
QVariant Scalaire(TSQLConnection& server, const QString& sql, const QMap<QString, QVariant>& params = {})
{
    QSqlQuery q = server.Run(BindParameters(sql, params));
    return q.next() ? q.value(0) : QVariant();
}

QStringList Tables(TSQLConnection& server, const QString& db)
{
    // Views are left out. Names are put in lower case to match the literals and the result of
    // TablesAmorcees whatever case the server reports.
    QSqlQuery q = server.Run(BindParameters(QStringLiteral("SELECT table_name FROM information_schema.tables "
                                                           "WHERE table_schema = :db AND table_type = 'BASE TABLE'"),
                                            {{QStringLiteral("db"), db}}));
    QStringList tables;
    while (q.next()) tables << q.value(0).toString().toLower();
    return tables;
}

bool AdesLignes(TSQLConnection& server, const QString& db, const QString& table, const QString& condition = QString())
{
    // The condition goes into the SQL as it is, so callers bind its values first. Passing the
    // three texts to one arg() call matters: a "%1" inside a bound value is not taken for a
    // placeholder.
    return Scalaire(server, QStringLiteral("SELECT EXISTS(SELECT 1 FROM %1.%2%3)")
                                .arg(QuoteIdentifier(db), QuoteIdentifier(table),
                                     condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition))
               .toInt()
           != 0;
}

// The tables the schema scripts of a folder fill themselves.
QStringList TablesAmorcees(const QString& folder)
{
    QStringList tables;
    QDir dir(SqlDirectory() + QLatin1Char('/') + folder);
    // Matches at the start of any line, indented or not: "INSERT INTO `abc` VALUES" gives abc.
    // Only this plain form is recognised: a table filled by INSERT IGNORE INTO would count as
    // holding users' data.
    static const QRegularExpression insert(QStringLiteral("^\\s*INSERT\\s+INTO\\s+`?(\\w+)"),
                                           QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
    for (const QString& f : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(f));
        // The tables of an unreadable script go unlisted, so their rows count as data and lead to
        // a refusal, not to a rebuild.
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) continue;
        auto it = insert.globalMatch(QString::fromUtf8(file.readAll()));
        while (it.hasNext()) tables << it.next().captured(1).toLower();
    }
    return tables;
}

// True when an unfinished year database holds rows of its users: anything beyond the scripts' own
// rows and the configuration row, administrator and rights an install writes.
bool BaseAnneeADesDonnees(TSQLConnection& server, const QString& db, const QString& admin)
{
    const QStringList amorcees = TablesAmorcees(QStringLiteral("year"));
    const QMap<QString, QVariant> p{{QStringLiteral("admin"), admin}};
    for (const QString& t : Tables(server, db)) {
        if (amorcees.contains(t)) continue;
        if (t == QLatin1String("configuration")) {
            // An install writes one configuration row, so none or one proves nothing; a second one
            // must come from elsewhere.
            if (Scalaire(server, QStringLiteral("SELECT COUNT(*) FROM %1.configuration").arg(QuoteIdentifier(db))).toInt() > 1)
                return true;
            continue;
        }
        if (t == QLatin1String("utilisateur") || t == QLatin1String("droits")) {
            // The two tables hold the login under different column names. Any other login counts
            // as data, so a run repeated with a different administrator than the interrupted one
            // is refused.
            const QString colonne = t == QLatin1String("utilisateur") ? QStringLiteral("login") : QStringLiteral("utilisateur");
            if (AdesLignes(server, db, t, BindParameters(colonne + QStringLiteral(" <> :admin"), p))) return true;
            continue;
        }
        if (AdesLignes(server, db, t)) return true;
    }
    return false;
}

// True when an unfinished central database holds years other than the one being installed.
bool BaseCentraleADesDonnees(TSQLConnection& server, const QString& db, const QString& year)
{
    for (const QString& t : Tables(server, db)) {
        if (t == QLatin1String("annee_scolaire")) {
            // The row of the year being installed may come from the interrupted run itself, since
            // Install records the year before it marks the databases.
            if (AdesLignes(server, db, t, BindParameters(QStringLiteral("code <> :code"), {{QStringLiteral("code"), year}})))
                return true;
            continue;
        }
        if (AdesLignes(server, db, t)) return true;
    }
    return false;
}

QString MessageRefus(const QString& db)
{
    return QStringLiteral("La base %1 existe, mais son installation n'a pas été menée à son terme et elle contient "
                          "des données : l'installation s'arrête sans la modifier. Vérifiez son contenu ; si elle "
                          "n'est plus utile, supprimez-la, puis relancez l'installation.")
        .arg(db);
}
} // namespace

EtatBase EtatInstallation(TSQLConnection& server, const QString& name)
{
    QSqlQuery q = server.Run(BindParameters(
        QStringLiteral("SELECT schema_comment FROM information_schema.schemata WHERE schema_name = :db"),
        {{QStringLiteral("db"), name}}));
    if (!q.next()) return EtatBase::Absente;
    // The comparison is exact, and any other comment, even none, means unfinished. Changing the
    // text of MarqueInstallation would thus make completed databases look unfinished to the next
    // run, which would refuse them or rebuild them.
    return q.value(0).toString() == MarqueInstallation ? EtatBase::Terminee : EtatBase::Inachevee;
}

void MarquerInstallationTerminee(TSQLConnection& server, const QString& name)
{
    server.Execute(QStringLiteral("ALTER DATABASE %1 COMMENT %2").arg(QuoteIdentifier(name), QuotedStr(MarqueInstallation)));
}

QString LireFichierMotDePasse(const QString& chemin)
{
    const QByteArray nom = QFile::encodeName(chemin);
    struct stat etat {};
    // stat follows symbolic links, so the type, owner and mode checked are those of the target.
    if (::stat(nom.constData(), &etat) != 0 || !S_ISREG(etat.st_mode))
        throw Exception(QStringLiteral("Le fichier de mot de passe « %1 » est introuvable.").arg(chemin));
    // Any permission bit for the group or others is enough to refuse: 0600 and 0400 pass, 0640
    // does not. The owner must be the effective user, so another user's file is refused whatever
    // its mode.
    if (etat.st_uid != ::geteuid() || (etat.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        throw Exception(QStringLiteral("Le fichier de mot de passe « %1 » peut être lu ou modifié par d'autres utilisateurs "
                                       "que vous : rendez-le privé (chmod 600 « %1 ») ou donnez le mot de passe sur "
                                       "l'entrée standard.")
                            .arg(chemin));
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Le fichier de mot de passe « %1 » ne peut pas être lu.").arg(chemin));
    // Only the end of line is removed; spaces belong to the password. An empty file gives an empty
    // password.
    QByteArray ligne = fichier.readLine();
    while (ligne.endsWith('\n') || ligne.endsWith('\r')) ligne.chop(1);
    return QString::fromUtf8(ligne);
}

bool EntreeEstUnTerminal()
{
    return ::isatty(STDIN_FILENO) == 1;
}

QString LireMotDePasseEntree(const QString& invite)
{
    const bool terminal = EntreeEstUnTerminal();
    termios avant {};
    if (terminal) {
        // Written to the error output so that a redirected standard output receives only the
        // progress messages.
        std::fputs(invite.toLocal8Bit().constData(), stderr);
        std::fflush(stderr);
        if (::tcgetattr(STDIN_FILENO, &avant) == 0) {
            termios sansEcho = avant;
            // Only the echo is turned off: the terminal still delivers whole lines, so the erase
            // key keeps working.
            sansEcho.c_lflag &= ~tcflag_t(ECHO);
            ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &sansEcho);
        }
    }
    QByteArray ligne;
    // Reading stops right after the line feed, and what stdio has buffered beyond it stays for the
    // next call. From a pipe holding "a\nb\n", the first call returns "a" and the second "b"; a
    // separately buffered reader could swallow both.
    for (int c = std::getchar(); c != EOF && c != '\n'; c = std::getchar()) ligne.append(char(c));
    if (ligne.endsWith('\r')) ligne.chop(1);
    if (terminal) {
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &avant);
        // The Enter key was not echoed, so the line is ended here.
        std::fputs("\n", stderr);
    }
    return QString::fromUtf8(ligne);
}

int Install(const InstallOptions& o, QTextStream& out, QTextStream& err)
{
    // Every refusal comes before the first change.
    if (!o.admin.isEmpty()) {
        // Checked before connecting, and only with an administrator, as the password serves
        // nothing else.
        if (const QString refus = RefusCaracteresMotDePasse(o.adminPassword); !refus.isEmpty()) {
            err << "Erreur : " << refus << "\n";
            return 1;
        }
    }
    try {
        TSQLConnection connection;
        ConfigureServerConnection(connection, o.server);
        connection.Open();
        QString code = o.year;
        if (code == QLatin1String("auto")) {
            // Uses the server's clock and its calendar year, whatever the month: in March 2025 as
            // in October 2025 the code is "2025/2026".
            const int y = Scalaire(connection, QStringLiteral("SELECT YEAR(NOW())")).toInt();
            code = QStringLiteral("%1/%2").arg(y).arg(y + 1);
        }
        const QString yearDb = code.isEmpty() ? QString() : YearDatabaseName(code);

        // Every refusal comes before the first change.
        const EtatBase central = EtatInstallation(connection, o.central);
        if (central == EtatBase::Inachevee && BaseCentraleADesDonnees(connection, o.central, code)) {
            err << "Erreur : " << MessageRefus(o.central) << "\n";
            return 1;
        }
        // With no year asked for there is no name to look up; Absente simply skips the check
        // below.
        const EtatBase annee = code.isEmpty() ? EtatBase::Absente : EtatInstallation(connection, yearDb);
        if (annee == EtatBase::Inachevee && BaseAnneeADesDonnees(connection, yearDb, o.admin)) {
            err << "Erreur : " << MessageRefus(yearDb) << "\n";
            return 1;
        }

        if (central == EtatBase::Inachevee) {
            DropDatabase(connection, o.central);
            out << "Base " << o.central << " inachevée : reconstruite.\n";
        }
        CreateCentralDatabase(connection, o.central);
        Etape(QStringLiteral("base centrale"));
        if (!code.isEmpty()) {
            // A finished year database is left as it is: no administrator is seeded in it, even if
            // one was given.
            if (annee == EtatBase::Terminee) {
                out << "Base " << yearDb << " déjà présente.\n";
            } else {
                if (annee == EtatBase::Inachevee) {
                    DropDatabase(connection, yearDb);
                    out << "Base " << yearDb << " inachevée : reconstruite.\n";
                }
                CreateYearDatabase(connection, code);
                out << "Base " << yearDb << " créée.\n";
                Etape(QStringLiteral("base de l'année"));
                // Seeding happens only in a database just created, so its single configuration row
                // is not doubled.
                if (!o.admin.isEmpty()) {
                    SeedAdministrator(connection, code, o.admin, o.adminPassword, o.school);
                    Etape(QStringLiteral("administrateur"));
                }
            }
            // Outside the creation branch on purpose of order: a year database already present is
            // also recorded and made active when an administrator is given.
            if (!o.admin.isEmpty()) {
                ActivateSchoolYear(connection, o.central, code, o.school);
                Etape(QStringLiteral("année active"));
            }
        }
        if (!o.settingsDir.isEmpty()) {
            // Comes after the database work, so a failure there leaves any earlier settings file
            // untouched.
            WriteSettingsFile(o.settingsDir, o.server, o.central);
            out << "Fichier " << o.settingsDir << "/config_talven.ini écrit.\n";
            Etape(QStringLiteral("fichier de paramètres"));
        }
        // Completion last: the year database, then the central one.
        if (!code.isEmpty()) {
            // If the run stops between the two marks, the next one finds the year finished and the
            // central database unfinished: it rebuilds the latter if it holds no other data, keeps
            // the year, and records it again when an administrator is given.
            MarquerInstallationTerminee(connection, yearDb);
            Etape(QStringLiteral("marque de la base de l'année"));
        }
        MarquerInstallationTerminee(connection, o.central);
        Etape(QStringLiteral("marque de la base centrale"));
    } catch (const std::exception& e) {
        // Nothing is undone here: a new database stays without its mark, which is how the next run
        // recognises it.
        err << "Erreur : " << ExceptionMessage(e) << "\n";
        return 1;
    }
    return 0;
}

} // namespace Installer
