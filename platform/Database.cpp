#include "Database.h"
#include "MessageInterruption.h"
#include "ConnexionsTest.h"
#include "StatementValues.h"
#include "RoundTrips.h"

#include <atomic>

#include <QAtomicInt>
#include <QDebug>
#include <QElapsedTimer>
#include <QHash>
#include <QLocale>
#include <QMutex>
#include <QRandomGenerator>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringDecoder>
#include <QThread>

#include <mysql.h>

#include <algorithm>
#include <cstring>
#include <list>
#include <memory>
#include <vector>
#include <cmath>
#include <optional>

// ---------------------------------------------------------------------------------------------
// Quoting and identifiers

QString QuotedStr(const QString& text)
{
    // Every connection of the program runs with NO_BACKSLASH_ESCAPES (see TSQLConnection::Open):
    // a quote is doubled and every other character, backslash and control characters included,
    // stands for itself.
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('\'');
    for (QChar c : text) {
        if (c == QLatin1Char('\'')) out += QLatin1Char('\'');
        out += c;
    }
    out += QLatin1Char('\'');
    return out;
}

const QString SessionSqlMode = QStringLiteral(
    "STRICT_TRANS_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_AUTO_CREATE_USER,NO_ENGINE_SUBSTITUTION,NO_BACKSLASH_ESCAPES");

QString FloatToSql(double value)
{
    if (!std::isfinite(value)) return QStringLiteral("NULL");
    return QString::number(value, 'g', 15);
}

QString SqlLiteral(const QVariant& value)
{
    if (!value.isValid() || value.isNull()) return QStringLiteral("NULL");
    switch (value.typeId()) {
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort: return value.toString();
    case QMetaType::Double:
    case QMetaType::Float: return FloatToSql(value.toDouble());
    case QMetaType::QDate: return QuotedStr(value.toDate().toString(QStringLiteral("yyyy-MM-dd")));
    case QMetaType::QTime: return QuotedStr(value.toTime().toString(QStringLiteral("HH:mm:ss")));
    case QMetaType::QDateTime:
        return QuotedStr(value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    case QMetaType::QByteArray: {
        const QByteArray b = value.toByteArray();
        if (b.isEmpty()) return QStringLiteral("''");
        return QStringLiteral("X'") + QString::fromLatin1(b.toHex()) + QLatin1Char('\'');
    }
    default: return QuotedStr(value.toString());
    }
}

QString SanitizeIdentifierPart(const QString& text)
{
    QString out;
    for (QChar c : text) {
        const ushort u = c.unicode();
        const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_';
        if (plain) out += c;
        else out += QStringLiteral("%1").arg(u, 4, 16, QLatin1Char('0'));
    }
    return out;
}

QString UserObjectName(const QString& prefix, const QString& login)
{
    return (prefix + SanitizeIdentifierPart(login)).left(64);
}

QString QuoteIdentifier(const QString& name)
{
    QString n = name;
    n.replace(QLatin1Char('`'), QStringLiteral("``"));
    return QLatin1Char('`') + n + QLatin1Char('`');
}

namespace {

// The client library's link under a connection of the driver; null when the driver is another.
MYSQL* NativeHandle(const QSqlDatabase& db)
{
    const QVariant handle = db.driver()->handle();
    const bool mysql = handle.isValid() && (qstrcmp(handle.typeName(), "MYSQL*") == 0 || qstrcmp(handle.typeName(), "st_mysql*") == 0);
    return mysql ? *static_cast<MYSQL* const*>(handle.constData()) : nullptr;
}

// Skips blanks and comments from position i; returns the new position.
qsizetype SkipBlanks(const QString& s, qsizetype i)
{
    while (i < s.size()) {
        if (s[i].isSpace()) { ++i; continue; }
        if (s.mid(i, 2) == QLatin1String("--") || s[i] == QLatin1Char('#')) {
            while (i < s.size() && s[i] != QLatin1Char('\n')) ++i;
            continue;
        }
        if (s.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype end = s.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? s.size() : end + 2;
            continue;
        }
        break;
    }
    return i;
}

QString NextWord(const QString& s, qsizetype& i)
{
    i = SkipBlanks(s, i);
    qsizetype start = i;
    while (i < s.size() && (s[i].isLetterOrNumber() || s[i] == QLatin1Char('_'))) ++i;
    return s.mid(start, i - start).toUpper();
}

} // namespace

bool IsDataDefinition(const QString& statement)
{
    qsizetype i = 0;
    const QString first = NextWord(statement, i);
    if (first == QLatin1String("ALTER") || first == QLatin1String("RENAME") || first == QLatin1String("TRUNCATE"))
        return true;
    if (first != QLatin1String("CREATE") && first != QLatin1String("DROP")) return false;
    QString w = NextWord(statement, i);
    if (w == QLatin1String("OR")) {  // CREATE OR REPLACE
        NextWord(statement, i);
        w = NextWord(statement, i);
    }
    return w != QLatin1String("TEMPORARY");
}

bool CommitsImplicitly(const QString& statement)
{
    if (IsDataDefinition(statement)) return true;
    qsizetype i = 0;
    const QString first = NextWord(statement, i);
    static const QStringList always{QStringLiteral("GRANT"),    QStringLiteral("REVOKE"),  QStringLiteral("BEGIN"),
                                    QStringLiteral("ANALYZE"),  QStringLiteral("OPTIMIZE"), QStringLiteral("REPAIR"),
                                    QStringLiteral("FLUSH"),    QStringLiteral("CACHE"),   QStringLiteral("COMMIT"),
                                    QStringLiteral("ROLLBACK"), QStringLiteral("XA")};
    if (always.contains(first)) return true;
    const QString second = NextWord(statement, i);
    if (first == QLatin1String("LOCK") || first == QLatin1String("UNLOCK"))
        return second == QLatin1String("TABLES") || second == QLatin1String("TABLE");
    if (first == QLatin1String("START")) return second == QLatin1String("TRANSACTION");
    if (first == QLatin1String("LOAD")) return second == QLatin1String("INDEX");
    if (first == QLatin1String("SET")) {
        // SET autocommit = ..., SET @@autocommit, SET SESSION autocommit, SET PASSWORD
        QString name = second;
        if (name == QLatin1String("SESSION") || name == QLatin1String("LOCAL") || name == QLatin1String("GLOBAL"))
            name = NextWord(statement, i);
        if (name.isEmpty()) {  // "@@autocommit", "@@session.autocommit"
            qsizetype j = SkipBlanks(statement, i);
            if (statement.mid(j, 2) != QLatin1String("@@")) return false;
            j += 2;
            name = NextWord(statement, j);
            if ((name == QLatin1String("SESSION") || name == QLatin1String("LOCAL") || name == QLatin1String("GLOBAL"))
                && j < statement.size() && statement[j] == QLatin1Char('.')) {
                ++j;
                name = NextWord(statement, j);
            }
        }
        return name == QLatin1String("AUTOCOMMIT") || name == QLatin1String("PASSWORD");
    }
    return false;
}

namespace {

// Walks a statement and hands every ":name" parameter (outside quoted texts, quoted identifiers,
// comments and ":=") to `parameter`, which returns its replacement; the rest is copied.
template <class F> QString ReplaceParameters(const QString& statement, F&& parameter)
{
    QString out;
    out.reserve(statement.size() + 32);
    const qsizetype n = statement.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = statement[i];
        // quoted texts and identifiers (a backslash is an ordinary character: NO_BACKSLASH_ESCAPES)
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            qsizetype j = i + 1;
            while (j < n) {
                if (statement[j] == c) {
                    if (j + 1 < n && statement[j + 1] == c) { j += 2; continue; }
                    break;
                }
                ++j;
            }
            j = std::min(j + 1, n);
            out += statement.mid(i, j - i);
            i = j;
            continue;
        }
        // comments
        if ((c == QLatin1Char('-') && statement.mid(i, 3) == QLatin1String("-- ")) || c == QLatin1Char('#')) {
            qsizetype j = statement.indexOf(QLatin1Char('\n'), i);
            if (j < 0) j = n;
            out += statement.mid(i, j - i);
            i = j;
            continue;
        }
        if (c == QLatin1Char('/') && statement.mid(i, 2) == QLatin1String("/*")) {
            qsizetype j = statement.indexOf(QLatin1String("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            out += statement.mid(i, j - i);
            i = j;
            continue;
        }
        if (c == QLatin1Char(':') && i + 1 < n
            && (statement[i + 1].isLetter() || statement[i + 1] == QLatin1Char('_'))
            && !(i > 0 && statement[i - 1] == QLatin1Char(':'))) {
            qsizetype j = i + 1;
            while (j < n && (statement[j].isLetterOrNumber() || statement[j] == QLatin1Char('_'))) ++j;
            out += parameter(statement.mid(i + 1, j - i - 1).toLower());
            i = j;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

QVariant ValueOf(const QMap<QString, QVariant>& values, const QString& name)
{
    auto it = values.constFind(name);
    if (it == values.constEnd()) throw EDatabaseError(QStringLiteral("Aucune valeur pour le paramètre '%1'.").arg(name));
    return *it;
}

} // namespace

QString BindParameters(const QString& statement, const QMap<QString, QVariant>& values)
{
    return ReplaceParameters(statement, [&](const QString& name) { return SqlLiteral(ValueOf(values, name)); });
}

QString PositionalParameters(const QString& statement, const QMap<QString, QVariant>& values, QVariantList& ordered)
{
    ordered.clear();
    return ReplaceParameters(statement, [&](const QString& name) {
        ordered << ValueOf(values, name);
        return QStringLiteral("?");
    });
}

// ---------------------------------------------------------------------------------------------
// Rows of an INSERT

namespace {

// The end (past the closing character) of the quoted text or identifier that begins at i; a
// doubled quote stands for itself (a backslash is an ordinary character: NO_BACKSLASH_ESCAPES).
qsizetype FinCitation(const QString& s, qsizetype i)
{
    const QChar q = s[i];
    for (qsizetype j = i + 1; j < s.size(); ++j) {
        if (s[j] != q) continue;
        if (j + 1 < s.size() && s[j + 1] == q) {
            ++j;
            continue;
        }
        return j + 1;
    }
    return s.size();
}

// The end of the comment that begins at i, or i when none begins there.
qsizetype FinCommentaire(const QString& s, qsizetype i)
{
    if (s[i] == QLatin1Char('#') || QStringView(s).mid(i, 3) == QLatin1String("-- ")) {
        const qsizetype j = s.indexOf(QLatin1Char('\n'), i);
        return j < 0 ? s.size() : j;
    }
    if (QStringView(s).mid(i, 2) == QLatin1String("/*")) {
        const qsizetype j = s.indexOf(QLatin1String("*/"), i + 2);
        return j < 0 ? s.size() : j + 2;
    }
    return i;
}

// Walks s from `debut` to `fin` outside quoted texts and comments: `visite(i, profondeur)` sees
// each other character with the depth of parentheses before it, and stops the walk by returning
// true. Returns where the walk stopped (fin when it went through).
template <class F> qsizetype Parcourir(const QString& s, qsizetype debut, qsizetype fin, F&& visite)
{
    int profondeur = 0;
    for (qsizetype i = debut; i < fin;) {
        const QChar c = s[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            i = FinCitation(s, i);
            continue;
        }
        if (const qsizetype j = FinCommentaire(s, i); j != i) {
            i = j;
            continue;
        }
        if (visite(i, profondeur)) return i;
        if (c == QLatin1Char('(')) ++profondeur;
        else if (c == QLatin1Char(')')) --profondeur;
        ++i;
    }
    return fin;
}

int Marques(const QString& s, qsizetype debut, qsizetype fin)
{
    int n = 0;
    Parcourir(s, debut, fin, [&](qsizetype i, int) {
        if (s[i] == QLatin1Char('?')) ++n;
        return false;
    });
    return n;
}

// The end (past its closing parenthesis) of the parenthesized group that begins at i; -1 when it
// does not close.
qsizetype FinGroupe(const QString& s, qsizetype i)
{
    const qsizetype j = Parcourir(s, i, s.size(), [&](qsizetype k, int profondeur) { return s[k] == QLatin1Char(')') && profondeur == 1; });
    return j < s.size() ? j + 1 : -1;
}

} // namespace

std::optional<TLignesInsertion> LignesInsertion(const QString& statement)
{
    qsizetype i = 0;
    const QString premier = NextWord(statement, i);
    if (premier != QLatin1String("INSERT") && premier != QLatin1String("REPLACE")) return std::nullopt;
    // The keyword VALUES (or VALUE) outside parentheses.
    qsizetype motFin = -1;
    Parcourir(statement, i, statement.size(), [&](qsizetype k, int profondeur) {
        if (profondeur != 0 || !statement[k].isLetter() || (k > 0 && (statement[k - 1].isLetterOrNumber() || statement[k - 1] == QLatin1Char('_'))))
            return false;
        qsizetype m = k;
        const QString mot = NextWord(statement, m);
        if (mot != QLatin1String("VALUES") && mot != QLatin1String("VALUE")) return false;
        motFin = m;
        return true;
    });
    if (motFin < 0) return std::nullopt;
    const qsizetype debut = SkipBlanks(statement, motFin);
    if (debut >= statement.size() || statement[debut] != QLatin1Char('(')) return std::nullopt;
    qsizetype fin = FinGroupe(statement, debut);
    if (fin < 0) return std::nullopt;
    TLignesInsertion l;
    l.Ligne = statement.mid(debut, fin - debut);
    l.Lignes = 1;
    l.Identiques = true;
    for (;;) {
        const qsizetype virgule = SkipBlanks(statement, fin);
        if (virgule >= statement.size() || statement[virgule] != QLatin1Char(',')) break;
        const qsizetype suivant = SkipBlanks(statement, virgule + 1);
        if (suivant >= statement.size() || statement[suivant] != QLatin1Char('(')) return std::nullopt;
        const qsizetype f = FinGroupe(statement, suivant);
        if (f < 0) return std::nullopt;
        if (QStringView(statement).mid(suivant, f - suivant) != QStringView(l.Ligne)) l.Identiques = false;
        ++l.Lignes;
        fin = f;
    }
    l.Avant = statement.left(debut);
    l.Apres = statement.mid(fin);
    l.MarquesParLigne = Marques(statement, debut, debut + l.Ligne.size());
    l.MarquesAilleurs = Marques(statement, 0, debut) + Marques(statement, fin, statement.size()) > 0;
    return l;
}

// ---------------------------------------------------------------------------------------------
// Connection

namespace {
QAtomicInt connectionCounter;

// Every connection of the program while it lives, for TransactionOuverteSurCeFil.
QMutex registreMutex;
std::vector<const TSQLConnection*>& Registre()
{
    static std::vector<const TSQLConnection*> r;
    return r;
}

EDatabaseError ErrorOf(const QSqlError& e, const QString& context = QString())
{
    const int code = e.nativeErrorCode().toInt();
    QString text = e.databaseText().isEmpty() ? e.text() : e.databaseText();
    if (text.trimmed().isEmpty()) text = e.driverText();
    if (code == 1205)
        text = QStringLiteral("Les données concernées sont retenues par un autre poste depuis trop longtemps : "
                              "l'opération a été annulée. Recommencez dans un instant.");
    // A statement the server stopped (KILL QUERY from its console, or past its longest time): the
    // server's words are English.
    if (code == 1317 || code == 1969) text = MessageOperationInterrompue;
    if (!context.isEmpty()) text = context + QStringLiteral("\r\n") + text;
    return EDatabaseError(text, code);
}
} // namespace

bool IsWriteConflict(int code)
{
    return code == 1213;
}

bool IsLostLink(int code)
{
    switch (code) {
    case 2002:  // cannot connect through the socket
    case 2003:  // cannot connect to the server
    case 2006:  // server has gone away
    case 2013:  // lost connection during a query (also a read timeout)
    case 2055:  // lost connection at a system call
    case 1927:  // connection was killed
    case 4031:  // disconnected by the server for inactivity
        return true;
    default:
        return false;
    }
}

const QString MessageServeurInjoignable = QStringLiteral(
    "Le serveur de base de données est injoignable. Vérifiez qu'il est démarré et que le réseau fonctionne, "
    "puis recommencez.");
const QString MessageLiaisonPerdue = QStringLiteral(
    "La liaison avec le serveur de base de données a été perdue : l'opération n'a pas abouti. Recommencez dans "
    "un instant ; si le problème persiste, vérifiez que le serveur est démarré et joignable.");
const QString MessageValidationIncertaine = QStringLiteral(
    "La liaison avec le serveur de base de données a été perdue pendant l'enregistrement : vérifiez si "
    "l'opération a été enregistrée avant de la recommencer.");

const QString MessageTransactionAnnuleeParLeServeur = QStringLiteral(
    "Le serveur a annulé l'opération, en conflit avec celle d'un autre poste : rien n'a été enregistré.");
const QString MessageOperationInterrompue = QStringLiteral(
    "Le serveur de base de données a interrompu l'opération (arrêtée depuis le serveur, ou trop longue) : elle n'a pas "
    "abouti et rien n'en a été enregistré. Recommencez-la.");

namespace {
// The test hook before each statement of a transaction (ConnexionsTest).
QMutex crochetMutex;
std::atomic<bool> crochetPose{false};
std::function<void(TSQLConnection&, const QString&)>& CrochetAvantInstruction()
{
    static std::function<void(TSQLConnection&, const QString&)> crochet;
    return crochet;
}
} // namespace

void ConnexionsTest::AvantInstructionEnTransaction(std::function<void(TSQLConnection& Connexion, const QString& Instruction)> Crochet)
{
    const QMutexLocker verrou(&crochetMutex);
    crochetPose = bool(Crochet);
    CrochetAvantInstruction() = std::move(Crochet);
}

QString MessageDelaiDepasse(int seconds)
{
    return QStringLiteral("Le serveur de base de données n'a pas répondu dans le délai de %1 secondes : "
                          "l'opération a été abandonnée. Recommencez dans un instant ; si le problème persiste, "
                          "vérifiez l'état du serveur.")
        .arg(seconds);
}

namespace {
// Round trips to the servers, every connection together (RoundTrips.h).
std::atomic<qint64> roundTrips{0};
std::atomic<qint64> statementsRun{0};
// Rows of results read by the queries and datasets, every connection together (RowsReceived).
std::atomic<qint64> rowsReceived{0};

// The outcome of a statement sent with bound values: its rows (read whole), the rows it changed,
// the id it inserted and the server's word on it ("Records: 12  Duplicates: 3  Warnings: 0").
struct TResultatDirect {
    bool lu = false;  // filled by the statement
    QStringList champs;
    QVector<QVector<QVariant>> lignes;
    qint64 lignesTouchees = 0;
    QVariant dernierId;
    QByteArray info;
};
// Where a query of this thread wants the outcome of its statement with values: such a statement
// then goes in one exchange with the server (ExecuteDirect below), and the QSqlQuery returned is
// empty.
thread_local TResultatDirect* resultatDirect = nullptr;

// The longest statement so far (see LongestStatement).
void Timed(qint64 ms, const QString& statement);
// The longest statement so far, over every connection of every thread.
QMutex longestMutex;
qint64 longestMs = 0;
QString longestText;

// A statement that changes no data: sending it again on a new link is harmless.
bool ChangesNothing(const QString& statement)
{
    qsizetype i = 0;
    const QString first = NextWord(statement, i);
    if (first == QLatin1String("SELECT")) {
        return !statement.contains(QLatin1String(" INTO "), Qt::CaseInsensitive);
    }
    return first == QLatin1String("SHOW") || first == QLatin1String("SET") || first == QLatin1String("START")
           || first == QLatin1String("DESCRIBE") || first == QLatin1String("EXPLAIN");
}
} // namespace

qint64 TSQLConnection::LongestStatementMs()
{
    const QMutexLocker verrou(&longestMutex);
    return longestMs;
}

QString TSQLConnection::LongestStatement()
{
    const QMutexLocker verrou(&longestMutex);
    return longestText;
}

void TSQLConnection::ResetLongestStatement()
{
    const QMutexLocker verrou(&longestMutex);
    longestMs = 0;
    longestText.clear();
}

// The statements with values a link has prepared on the server, by their text: each one prepared
// at its first execution (in the same exchange, or inside a transaction just before it: see
// ExecuteDirect), then executed again with its new values, one exchange each, as long as the link
// lasts. At most PrepareesAuPlus of them, the one run least recently closed first (the server is
// told without waiting for an answer). The link's own, used by the one thread that runs the link;
// forgotten with the link (the server forgets them when it closes).
struct TSQLConnection::TPreparees {
    using TOrdre = std::list<std::pair<QString, MYSQL_STMT*>>;
    MYSQL* lien = nullptr;  // the link they were prepared on
    TOrdre ordre;           // the most recently run first
    QHash<QString, TOrdre::iterator> index;
    // The number the server gave the last statement prepared on the link through ExecuteDirect (it
    // numbers a link's statements in the order it prepares them); 0 when not known.
    unsigned long derniere = 0;

    TPreparees() = default;
    TPreparees(const TPreparees&) = delete;
    TPreparees& operator=(const TPreparees&) = delete;
    ~TPreparees() { Fermer(); }

    // The statement of that text prepared on the link, now the most recently run; null when there
    // is none (a statement prepared on another link is never run on this one).
    MYSQL_STMT* Prendre(MYSQL* mysql, const QString& texte)
    {
        if (mysql != lien) {
            Fermer();
            lien = mysql;
            return nullptr;
        }
        const auto it = index.constFind(texte);
        if (it == index.cend()) return nullptr;
        ordre.splice(ordre.begin(), ordre, *it);
        return ordre.front().second;
    }
    // Keeps the statement just prepared and run on the link under its text.
    void Garder(MYSQL* mysql, const QString& texte, MYSQL_STMT* stmt)
    {
        if (mysql != lien) {
            Fermer();
            lien = mysql;
        }
        Retirer(texte);
        ordre.emplace_front(texte, stmt);
        index.insert(texte, ordre.begin());
        while (ordre.size() > size_t(PrepareesAuPlus)) {
            mysql_stmt_close(ordre.back().second);
            index.remove(ordre.back().first);
            ordre.pop_back();
        }
    }
    // Closes the statement of that text, when one is kept (it failed: prepared afresh next time).
    void Retirer(const QString& texte)
    {
        const auto it = index.find(texte);
        if (it == index.end()) return;
        mysql_stmt_close((*it)->second);
        ordre.erase(*it);
        index.erase(it);
    }
    // Closes them all: on the link, whose server then forgets them; once the link is closed (the
    // client library then knows them apart from it), freed without a word to anyone. What the link
    // prepared last is no longer known (a link opened again may sit at the same address).
    void Fermer()
    {
        for (const auto& p : ordre) mysql_stmt_close(p.second);
        ordre.clear();
        index.clear();
        derniere = 0;
    }
    bool Vide() const { return ordre.empty(); }
    // Whether the statement the server last prepared on the link is closed: the server then holds
    // no "statement last prepared" for an execution sent with a preparation to run instead of it.
    // The last one prepared has the highest number of all; while it is open, the client library
    // lists it on the link, with a number at least that of the last one prepared here (a
    // statement the driver prepared since included).
    bool DernierePrepareeFermee(MYSQL* mysql) const
    {
        if (mysql != lien || derniere == 0) return false;
        for (const LIST* l = mysql->stmts; l; l = l->next) {
            const MYSQL_STMT* s = static_cast<const MYSQL_STMT*>(l->data);
            if (s->state >= MYSQL_STMT_PREPARED && s->stmt_id >= derniere) return false;
        }
        return true;
    }
    // Notes the statement just prepared on the link.
    void Preparee(MYSQL* mysql, const MYSQL_STMT* stmt)
    {
        if (mysql != lien) {
            Fermer();
            lien = mysql;
        }
        derniere = stmt->stmt_id;
    }
};

TSQLConnection::TSQLConnection(QObject* owner, const QString& name) : QObject(owner), preparees_(std::make_unique<TPreparees>())
{
    setObjectName(name);
    ConnectionName = name;
    qtName_ = QStringLiteral("duruzi_%1").arg(connectionCounter.fetchAndAddRelaxed(1));
    jeton_ = QStringLiteral("%1").arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));
    const QMutexLocker verrou(&registreMutex);
    Registre().push_back(this);
}

TSQLConnection::~TSQLConnection()
{
    {
        const QMutexLocker verrou(&registreMutex);
        auto& r = Registre();
        r.erase(std::remove(r.begin(), r.end(), this), r.end());
    }
    Close();
    db_ = QSqlDatabase();
    if (QSqlDatabase::contains(qtName_)) QSqlDatabase::removeDatabase(qtName_);
}

QString TSQLConnection::Param(const QString& key) const
{
    const QString prefix = key + QLatin1Char('=');
    for (const QString& line : Params)
        if (line.startsWith(prefix, Qt::CaseInsensitive)) return line.mid(prefix.size());
    return QString();
}

void TSQLConnection::SetParams(const QString& host, const QString& database, const QString& user,
                               const QString& port, const QString& password)
{
    Close();
    Params.clear();
    Params << QStringLiteral("HostName=") + host << QStringLiteral("Database=") + database
           << QStringLiteral("User_Name=") + user << QStringLiteral("Port=") + port
           << QStringLiteral("Password=") + password;
}

void TSQLConnection::Open()
{
    if (Connected()) return;
    if (!QSqlDatabase::contains(qtName_)) db_ = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), qtName_);
    else db_ = QSqlDatabase::database(qtName_, false);
    db_.setHostName(Param(QStringLiteral("HostName")));
    db_.setDatabaseName(Param(QStringLiteral("Database")));
    db_.setUserName(Param(QStringLiteral("User_Name")));
    db_.setPassword(Param(QStringLiteral("Password")));
    bool ok = true;
    const QString port = Param(QStringLiteral("Port")).trimmed();
    const int p = port.toInt(&ok);
    db_.setPort(ok && p > 0 ? p : 3306);
    db_.setConnectOptions(QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=%1;MYSQL_OPT_READ_TIMEOUT=%2;MYSQL_OPT_WRITE_TIMEOUT=%3")
                              .arg(ConnectTimeoutSeconds)
                              .arg(ReadTimeoutSeconds)
                              .arg(WriteTimeoutSeconds));
    if (!db_.open()) {
        const QSqlError e = db_.lastError();
        db_.close();
        const EDatabaseError error = ErrorOf(e);
        if (!IsLostLink(error.Code)) throw error;
        qWarning().noquote() << "Connexion au serveur impossible :" << error.Message;
        throw EDatabaseError(MessageServeurInjoignable, error.Code);
    }
    inTransaction_ = false;
    linkLost_ = false;
    rolledBackByServer_ = false;
    sessionLectureSeule_ = false;
    try {
        PrepareSession();
    } catch (...) {
        db_.close();
        throw;
    }
    roundTrips += RoundTripsOfOpening - (Param(QStringLiteral("Database")).isEmpty() ? 1 : 0);
}

void TSQLConnection::PrepareSession()
{
    // One statement per call: the driver asks for several at once, the session gives it up.
    const QVariant handle = db_.driver()->handle();
    MYSQL* mysql = NativeHandle(db_);
    if (!mysql || mysql_set_server_option(mysql, MYSQL_OPTION_MULTI_STATEMENTS_OFF) != 0)
        throw EDatabaseError(QStringLiteral("Impossible de limiter la connexion à une instruction par appel (%1 %2).")
                                 .arg(QString::fromLatin1(handle.typeName()), mysql ? QString::fromUtf8(mysql_error(mysql)) : QString()));
    QSqlQuery q(db_);
    if (!q.exec(QStringLiteral("SET NAMES utf8mb4 COLLATE utf8mb4_unicode_ci")))
        throw ErrorOf(q.lastError(), QStringLiteral("Impossible de choisir le jeu de caractères de la connexion."));
    // The session's mode is the program's own, whatever the server's: the quoting of texts
    // (QuotedStr) relies on NO_BACKSLASH_ESCAPES.
    if (!q.exec(QStringLiteral("SET SESSION sql_mode = '%1'").arg(SessionSqlMode)))
        throw ErrorOf(q.lastError(), QStringLiteral("Impossible de fixer le mode SQL de la connexion."));
    if (!q.exec(QStringLiteral("SELECT @@SESSION.sql_mode, @@SESSION.character_set_client")) || !q.next())
        throw ErrorOf(q.lastError(), QStringLiteral("Impossible de lire le mode SQL de la connexion."));
    const QStringList wanted = SessionSqlMode.split(QLatin1Char(','));
    const QStringList mode = q.value(0).toString().split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& flag : wanted)
        if (!mode.contains(flag))
            throw EDatabaseError(QStringLiteral("Le mode SQL de la connexion n'a pas pu être fixé (%1 absent).").arg(flag));
    if (q.value(1).toString() != QLatin1String("utf8mb4"))
        throw EDatabaseError(QStringLiteral("Le jeu de caractères de la connexion n'a pas pu être fixé."));
}

void TSQLConnection::Close()
{
    if (db_.isValid() && db_.isOpen()) db_.close();
    // The statements it prepared go with the link (closed first: they are freed without a word).
    preparees_->Fermer();
    inTransaction_ = false;
    linkLost_ = false;
    rolledBackByServer_ = false;
    sessionLectureSeule_ = false;
}

void TSQLConnection::DropLink()
{
    const bool cut = inTransaction_;
    Close();
    // The transaction stays "open" for its owner, who must roll it back; nothing is sent meanwhile.
    inTransaction_ = cut;
    linkLost_ = cut;
}

bool TSQLConnection::Connected() const
{
    return db_.isValid() && db_.isOpen();
}

QSqlDatabase& TSQLConnection::Handle()
{
    if (!Connected()) Open();
    return db_;
}

void TSQLConnection::RefuseImplicitCommit(const QString& statement) const
{
    if (!inTransaction_) return;
    if (IsDataDefinition(statement))
        throw EDatabaseError(QStringLiteral(
            "Instruction de définition de données refusée : une transaction est ouverte et serait validée."));
    if (CommitsImplicitly(statement))
        throw EDatabaseError(QStringLiteral("Instruction refusée : une transaction est ouverte et serait validée."));
}

qint64 RoundTrips() { return roundTrips.load(); }
qint64 StatementsRun() { return statementsRun.load(); }

// Every statement is one round trip now: the two figures are one.
qint64 TSQLConnection::StatementsSent() { return roundTrips.load(); }
qint64 RowsReceived() { return rowsReceived.load(); }

QSqlQuery TSQLConnection::Run(const QString& statement)
{
    RefuseImplicitCommit(statement);
    EcrituresHorsTransaction(statement);
    return Send(statement, nullptr);
}

namespace {
// A value as the driver binds it, with the meaning SqlLiteral gives it: texts never NULL, dates
// and times as text, booleans as 1 and 0.
QVariant BindableValue(const QVariant& value)
{
    if (!value.isValid() || value.isNull()) return QVariant();
    switch (value.typeId()) {
    case QMetaType::Bool: return qlonglong(value.toBool() ? 1 : 0);
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short: return value.toLongLong();
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort: return value.toULongLong();
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        return std::isfinite(d) ? QVariant(d) : QVariant();
    }
    case QMetaType::QDate: return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QTime: return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QDateTime: return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::QByteArray: {
        const QByteArray b = value.toByteArray();
        return b.isNull() ? QByteArray("") : b;
    }
    default: {
        const QString t = value.toString();
        return t.isNull() ? QString(QLatin1String("")) : t;
    }
    }
}

// The type a value of a column is read as: the driver's choice for a prepared query, so that a
// value reads the same whichever way its statement went.
QMetaType TypeOfColumn(const MYSQL_FIELD& f)
{
    const bool nonSigne = f.flags & UNSIGNED_FLAG;
    switch (f.type) {
    case MYSQL_TYPE_TINY: return QMetaType(nonSigne ? QMetaType::UChar : QMetaType::Char);
    case MYSQL_TYPE_SHORT: return QMetaType(nonSigne ? QMetaType::UShort : QMetaType::Short);
    case MYSQL_TYPE_LONG:
    case MYSQL_TYPE_INT24: return QMetaType(nonSigne ? QMetaType::UInt : QMetaType::Int);
    case MYSQL_TYPE_YEAR: return QMetaType(QMetaType::Int);
    case MYSQL_TYPE_BIT:
    case MYSQL_TYPE_LONGLONG: return QMetaType(nonSigne ? QMetaType::ULongLong : QMetaType::LongLong);
    case MYSQL_TYPE_FLOAT:
    case MYSQL_TYPE_DOUBLE:
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL: return QMetaType(QMetaType::Double);
    case MYSQL_TYPE_DATE: return QMetaType(QMetaType::QDate);
    case MYSQL_TYPE_TIME: return QMetaType(QMetaType::QString);
    case MYSQL_TYPE_DATETIME:
    case MYSQL_TYPE_TIMESTAMP: return QMetaType(QMetaType::QDateTime);
    case MYSQL_TYPE_STRING:
    case MYSQL_TYPE_VAR_STRING:
    case MYSQL_TYPE_BLOB:
    case MYSQL_TYPE_TINY_BLOB:
    case MYSQL_TYPE_MEDIUM_BLOB:
    case MYSQL_TYPE_LONG_BLOB:
    case MYSQL_TYPE_GEOMETRY:
    case MYSQL_TYPE_JSON: return QMetaType((f.flags & BINARY_FLAG) ? QMetaType::QByteArray : QMetaType::QString);
    default: return QMetaType(QMetaType::QString);
    }
}

bool IsLongColumn(enum_field_types t)
{
    return t == MYSQL_TYPE_TINY_BLOB || t == MYSQL_TYPE_BLOB || t == MYSQL_TYPE_MEDIUM_BLOB || t == MYSQL_TYPE_LONG_BLOB
           || t == MYSQL_TYPE_JSON;
}

bool IsDateColumn(enum_field_types t)
{
    return t == MYSQL_TYPE_DATE || t == MYSQL_TYPE_DATETIME || t == MYSQL_TYPE_TIMESTAMP;
}

bool IsIntegerType(int t)
{
    return t == QMetaType::Char || t == QMetaType::UChar || t == QMetaType::Short || t == QMetaType::UShort || t == QMetaType::Int
           || t == QMetaType::UInt || t == QMetaType::LongLong || t == QMetaType::ULongLong;
}

// A statement of the client library, closed when it goes out of scope (the server is told
// without waiting for an answer).
struct TStatementHandle {
    MYSQL_STMT* stmt = nullptr;
    ~TStatementHandle()
    {
        if (stmt) mysql_stmt_close(stmt);
    }
};

// The column buffers of a result, bound to the statement.
struct TColumn {
    QMetaType type;
    enum_field_types mysqlType = MYSQL_TYPE_NULL;
    QByteArray buffer;
    unsigned long length = 0;
    my_bool isNull = 0;
    my_bool truncated = 0;
};

QVariant ValueOf(const TColumn& c)
{
    if (c.isNull) return QVariant(c.type);
    const int t = c.type.id();
    const char* data = c.buffer.constData();
    if (c.mysqlType == MYSQL_TYPE_BIT) {
        quint64 v = 0;
        for (unsigned long i = 0; i < c.length && i < 8; ++i) v = (v << 8) | quint8(data[i]);
        return QVariant::fromValue(v);
    }
    if (IsIntegerType(t)) {
        const QVariant v(c.type, data);
        if (t == QMetaType::UChar) return v.toUInt();
        if (t == QMetaType::Char) return v.toInt();
        return v;
    }
    if (IsDateColumn(c.mysqlType)) {
        MYSQL_TIME m;
        std::memcpy(&m, data, sizeof m);
        const QDate date(int(m.year), int(m.month), int(m.day));
        if (t == QMetaType::QDate) return date;
        return QDateTime(date, QTime(int(m.hour), int(m.minute), int(m.second), int(m.second_part / 1000)));
    }
    if (t == QMetaType::QByteArray) return QByteArray(data, qsizetype(c.length));
    const QString text = QString::fromUtf8(data, qsizetype(c.length));
    if (t == QMetaType::Double) {
        bool ok = false;
        const double d = text.toDouble(&ok);
        return ok ? QVariant(d) : QVariant();
    }
    return text;
}

EDatabaseError ErrorOfStatement(MYSQL_STMT* stmt)
{
    return ErrorOf(QSqlError(QString(), QString::fromUtf8(mysql_stmt_error(stmt)), QSqlError::StatementError,
                             QString::number(mysql_stmt_errno(stmt))));
}

// The kind a value is bound as, with the meaning BindableValue gives it: texts never NULL, dates
// and times as text, booleans as 1 and 0, a real that is not finite as NULL.
enum class TGenre : quint8 { Nul, Entier, NonSigne, Reel, Octets, Texte };

TGenre GenreDe(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return TGenre::Nul;
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short: return TGenre::Entier;
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort: return TGenre::NonSigne;
    case QMetaType::Double:
    case QMetaType::Float: return std::isfinite(v.toDouble()) ? TGenre::Reel : TGenre::Nul;
    case QMetaType::QByteArray: return TGenre::Octets;
    default: return TGenre::Texte;
    }
}

// The kind of a column of rows: that of its values, NULLs aside; values of different kinds go as
// text (as bytes when some are bytes), as the server reads them written in a statement.
TGenre GenreCommun(TGenre colonne, TGenre valeur)
{
    if (colonne == TGenre::Nul || colonne == valeur) return valeur;
    if (valeur == TGenre::Nul) return colonne;
    return colonne == TGenre::Octets || valeur == TGenre::Octets ? TGenre::Octets : TGenre::Texte;
}

// A date as the server writes it ("yyyy-MM-dd", 10 characters) written at `out`; false for a date
// this way does not write (invalid, or its year outside 1 to 9999).
bool EcrireDate(const QDate& d, char* out)
{
    if (!d.isValid() || d.year() < 1 || d.year() > 9999) return false;
    const int a = d.year(), m = d.month(), j = d.day();
    const char texte[10] = {char('0' + a / 1000), char('0' + a / 100 % 10), char('0' + a / 10 % 10), char('0' + a % 10), '-',
                            char('0' + m / 10), char('0' + m % 10), '-', char('0' + j / 10), char('0' + j % 10)};
    if (out) std::memcpy(out, texte, sizeof texte);
    return true;
}

// The values of a statement bound for the client library: for one execution, each value with a
// type of its own; for rows, one bind per column over the column's values in arrays (the client
// library's array binding). The texts and bytes are copied once, one after another, into one
// buffer; the binds point into it and into the arrays, which live as long as the object (neither
// copied nor moved).
struct TValeursLiees {
    // values: those of one execution (colonnes 0), or rows one after another, `colonnes` each.
    TValeursLiees(const QVariantList& values, int colonnes);
    TValeursLiees(const TValeursLiees&) = delete;
    TValeursLiees& operator=(const TValeursLiees&) = delete;

    unsigned int lignes = 0;  // 0 for one execution
    std::vector<MYSQL_BIND> binds;
    // Column after column for rows:
    std::vector<char> indicateurs;          // rows: STMT_INDICATOR_NULL or not
    std::vector<unsigned long> longueurs;   // texts and bytes
    std::vector<const char*> adresses;      // texts and bytes
    std::vector<qint64> entiers;
    std::vector<double> reels;
    QByteArray tampon;  // the texts and bytes
};

TValeursLiees::TValeursLiees(const QVariantList& values, int colonnes)
{
    const qsizetype n = values.size();
    const qsizetype k = colonnes > 0 ? colonnes : n;
    lignes = colonnes > 0 ? unsigned(n / colonnes) : 0;
    const qsizetype parColonne = colonnes > 0 ? qsizetype(lignes) : 1;
    const auto place = [&](qsizetype i) { return size_t((i % k) * parColonne + i / k); };

    std::vector<TGenre> genres(static_cast<size_t>(n));
    std::vector<TGenre> genresColonnes(size_t(k), TGenre::Nul);
    for (qsizetype i = 0; i < n; ++i) {
        genres[size_t(i)] = GenreDe(values[i]);
        TGenre& c = genresColonnes[size_t(i % k)];
        c = GenreCommun(c, genres[size_t(i)]);
    }
    // The room the texts take, written as they go (their UTF-8 is at most three bytes per
    // character of a QString); the few that need a conversion of their own are converted now.
    const auto enTexte = [&](qsizetype i) {
        const TGenre c = genresColonnes[size_t(i % k)];
        return genres[size_t(i)] != TGenre::Nul && (c == TGenre::Texte || c == TGenre::Octets);
    };
    const auto directe = [&](const QVariant& v) {
        const int t = v.typeId();
        return t == QMetaType::QString || t == QMetaType::QByteArray || (t == QMetaType::QDate && EcrireDate(v.toDate(), nullptr));
    };
    QList<QByteArray> converties;  // in the order of the values
    qsizetype espace = 1;
    for (qsizetype i = 0; i < n; ++i) {
        if (!enTexte(i)) continue;
        const QVariant& v = values[i];
        switch (v.typeId()) {
        case QMetaType::QString: espace += 3 * static_cast<const QString*>(v.constData())->size(); continue;
        case QMetaType::QByteArray: espace += static_cast<const QByteArray*>(v.constData())->size(); continue;
        default: break;
        }
        if (directe(v)) {
            espace += 10;
            continue;
        }
        QByteArray texte;
        switch (genres[size_t(i)]) {
        case TGenre::Entier: texte = QByteArray::number(v.toLongLong()); break;
        case TGenre::NonSigne: texte = QByteArray::number(v.toULongLong()); break;
        case TGenre::Reel: texte = QByteArray::number(v.toDouble(), 'g', 17); break;
        default: texte = BindableValue(v).toString().toUtf8(); break;
        }
        espace += texte.size();
        converties << texte;
    }
    tampon = QByteArray(espace, Qt::Uninitialized);
    char* const debut = tampon.data();
    char* p = debut;
    QStringEncoder utf8(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);

    binds.assign(size_t(k), MYSQL_BIND{});
    indicateurs.assign(size_t(n), 0);
    longueurs.assign(size_t(n), 0);
    adresses.assign(size_t(n), nullptr);
    entiers.assign(size_t(n), 0);
    reels.assign(size_t(n), 0);
    qsizetype convertie = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const size_t j = place(i);
        const QVariant& v = values[i];
        if (genres[size_t(i)] == TGenre::Nul) {
            indicateurs[j] = STMT_INDICATOR_NULL;
            continue;
        }
        switch (genresColonnes[size_t(i % k)]) {
        case TGenre::Entier: entiers[j] = v.toLongLong(); continue;
        case TGenre::NonSigne: entiers[j] = qint64(v.toULongLong()); continue;
        case TGenre::Reel: reels[j] = v.toDouble(); continue;
        default: break;
        }
        Q_ASSERT(enTexte(i));
        char* const ici = p;
        if (v.typeId() == QMetaType::QString) {
            p = utf8.appendToBuffer(p, *static_cast<const QString*>(v.constData()));
        } else if (v.typeId() == QMetaType::QByteArray) {
            const QByteArray& b = *static_cast<const QByteArray*>(v.constData());
            if (!b.isEmpty()) std::memcpy(p, b.constData(), size_t(b.size()));
            p += b.size();
        } else if (directe(v)) {
            EcrireDate(v.toDate(), p);
            p += 10;
        } else {
            const QByteArray& b = converties[convertie++];
            if (!b.isEmpty()) std::memcpy(p, b.constData(), size_t(b.size()));
            p += b.size();
        }
        adresses[j] = ici;
        longueurs[j] = (unsigned long)(p - ici);
    }
    Q_ASSERT(p < debut + espace);

    for (qsizetype c = 0; c < k; ++c) {
        MYSQL_BIND& b = binds[size_t(c)];
        const size_t premier = size_t(c * parColonne);
        const bool rangs = colonnes > 0;
        if (rangs) b.u.indicator = &indicateurs[premier];
        switch (genresColonnes[size_t(c)]) {
        case TGenre::Nul: b.buffer_type = MYSQL_TYPE_NULL; break;
        case TGenre::Entier:
        case TGenre::NonSigne:
            b.buffer_type = MYSQL_TYPE_LONGLONG;
            b.buffer = &entiers[premier];
            b.buffer_length = sizeof(qint64);
            b.is_unsigned = genresColonnes[size_t(c)] == TGenre::NonSigne;
            break;
        case TGenre::Reel:
            b.buffer_type = MYSQL_TYPE_DOUBLE;
            b.buffer = &reels[premier];
            b.buffer_length = sizeof(double);
            break;
        case TGenre::Octets:
        case TGenre::Texte:
            b.buffer_type = genresColonnes[size_t(c)] == TGenre::Octets ? MYSQL_TYPE_BLOB : MYSQL_TYPE_STRING;
            // For rows, the address of each value; for one execution, the value itself.
            b.buffer = rangs ? static_cast<void*>(&adresses[premier]) : const_cast<char*>(adresses[premier]);
            b.length = &longueurs[premier];
            b.buffer_length = longueurs[premier];
            break;
        }
    }
}

// Binds one buffer per column of the result (their names into `champs`); returns whether a long
// column (text, blob) is among them, whose buffer is sized once the rows are stored.
bool LierColonnes(const MYSQL_FIELD* fields, unsigned int nbColumns, std::vector<TColumn>& columns, std::vector<MYSQL_BIND>& results,
                  QStringList& champs)
{
    bool longColumns = false;
    for (unsigned int i = 0; i < nbColumns; ++i) {
        const MYSQL_FIELD& f = fields[i];
        TColumn& c = columns[i];
        MYSQL_BIND& b = results[i];
        std::memset(&b, 0, sizeof b);
        champs << QString::fromUtf8(f.name);
        c.type = TypeOfColumn(f);
        c.mysqlType = f.type;
        b.buffer_type = f.type;
        unsigned long size = f.length + 1;
        if (IsLongColumn(f.type)) {
            size = 0;
            longColumns = true;
        } else if (IsDateColumn(f.type)) {
            size = sizeof(MYSQL_TIME);
        } else if (IsIntegerType(c.type.id())) {
            size = 8;
        } else {
            b.buffer_type = MYSQL_TYPE_STRING;  // numbers and texts as the library writes them
        }
        c.buffer = QByteArray(qsizetype(size) + 1, '\0');
        b.buffer = c.buffer.data();
        b.buffer_length = size;
        b.length = &c.length;
        b.is_null = &c.isNull;
        b.error = &c.truncated;
        b.is_unsigned = (f.flags & UNSIGNED_FLAG) ? 1 : 0;
    }
    return longColumns;
}

// Fetches the stored rows into `lignes`. False, with the error, on failure.
bool LireLignes(MYSQL_STMT* stmt, std::vector<TColumn>& columns, std::vector<MYSQL_BIND>& results, QVector<QVector<QVariant>>& lignes,
                EDatabaseError& error)
{
    const unsigned int nbColumns = unsigned(columns.size());
    lignes.reserve(qsizetype(mysql_stmt_num_rows(stmt)));
    for (;;) {
        const int r = mysql_stmt_fetch(stmt);
        if (r == MYSQL_NO_DATA) break;
        if (r == 1) {
            error = ErrorOfStatement(stmt);
            return false;
        }
        QVector<QVariant> row(static_cast<qsizetype>(nbColumns));
        for (unsigned int i = 0; i < nbColumns; ++i) {
            TColumn& c = columns[i];
            if (c.truncated && !c.isNull) {
                // A value longer than its column said: read it whole.
                TColumn whole = c;
                whole.buffer = QByteArray(qsizetype(c.length) + 1, '\0');
                MYSQL_BIND b = results[i];
                b.buffer = whole.buffer.data();
                b.buffer_length = c.length;
                b.length = &whole.length;
                b.is_null = &whole.isNull;
                b.error = &whole.truncated;
                if (mysql_stmt_fetch_column(stmt, &b, i, 0) != 0) {
                    error = ErrorOfStatement(stmt);
                    return false;
                }
                row[i] = ValueOf(whole);
                continue;
            }
            row[i] = ValueOf(c);
        }
        lignes.append(std::move(row));
    }
    return true;
}

// Reads the whole result of the executed statement: the rows read whole, long columns sized on
// their longest value. False, with the error, on failure.
bool LireResultat(MYSQL_STMT* stmt, unsigned int nbColumns, TResultatDirect& out, EDatabaseError& error)
{
    MYSQL_RES* meta = mysql_stmt_result_metadata(stmt);
    if (!meta) {
        error = ErrorOfStatement(stmt);
        return false;
    }
    const std::unique_ptr<MYSQL_RES, decltype(&mysql_free_result)> metaGuard(meta, &mysql_free_result);
    const MYSQL_FIELD* fields = mysql_fetch_fields(meta);
    std::vector<TColumn> columns(nbColumns);
    std::vector<MYSQL_BIND> results(nbColumns);
    const bool longColumns = LierColonnes(fields, nbColumns, columns, results, out.champs);
    if (longColumns) {
        my_bool update = 1;
        mysql_stmt_attr_set(stmt, STMT_ATTR_UPDATE_MAX_LENGTH, &update);
    }
    if (mysql_stmt_store_result(stmt) != 0) {
        error = ErrorOfStatement(stmt);
        return false;
    }
    if (longColumns) {
        for (unsigned int i = 0; i < nbColumns; ++i) {
            if (!IsLongColumn(fields[i].type)) continue;
            columns[i].buffer = QByteArray(qsizetype(fields[i].max_length) + 1, '\0');
            results[i].buffer = columns[i].buffer.data();
            results[i].buffer_length = fields[i].max_length;
        }
    }
    if (mysql_stmt_bind_result(stmt, results.data()) != 0) {
        error = ErrorOfStatement(stmt);
        return false;
    }
    return LireLignes(stmt, columns, results, out.lignes, error);
}

// Whether the server takes rows of values for one statement (the array binding of the client
// library, a MariaDB server's bulk execution).
bool LignesAcceptees(MYSQL* mysql)
{
    unsigned long capacites = 0, etendues = 0;
    if (mariadb_get_infov(mysql, MARIADB_CONNECTION_SERVER_CAPABILITIES, &capacites)
        || mariadb_get_infov(mysql, MARIADB_CONNECTION_EXTENDED_SERVER_CAPABILITIES, &etendues))
        return false;
    return !(capacites & CLIENT_MYSQL) && (etendues & (MARIADB_CLIENT_STMT_BULK_OPERATIONS >> 32));
}

// The outcome of the statement just executed, its whole result read. False, with the error, on
// failure.
bool LireIssue(MYSQL* mysql, MYSQL_STMT* stmt, TResultatDirect& out, EDatabaseError& error)
{
    out = TResultatDirect();
    out.lu = true;
    out.lignesTouchees = qint64(mysql_stmt_affected_rows(stmt));
    if (const char* info = mysql_info(mysql)) out.info = QByteArray(info);
    if (const quint64 id = mysql_stmt_insert_id(stmt)) out.dernierId = QVariant(id);
    const unsigned int nbColumns = mysql_stmt_field_count(stmt);
    if (nbColumns == 0) return true;
    return LireResultat(stmt, nbColumns, out, error);
}

// The server refuses to prepare one more statement: every client together holds as many as it
// allows (max_prepared_stmt_count).
constexpr unsigned int TropDePreparees = 1461;

// Whether the link keeps the statement prepared for its next runs: a statement of one SELECT at
// most. The server runs a statement of nested SELECTs (a subquery, a derived table) prepared once
// less surely a second time than the first: a column of a derived table may then be unknown to it
// where the same statement prepared afresh runs. Such a statement is prepared with each run (in
// the same exchange).
bool GardeePreparee(const QString& s)
{
    int selects = 0;
    const auto mot = [&s](qsizetype i) { return i >= 0 && i < s.size() && (s[i].isLetterOrNumber() || s[i] == QLatin1Char('_')); };
    Parcourir(s, 0, s.size(), [&](qsizetype i, int) {
        if (QStringView(s).mid(i, 6).compare(QLatin1String("SELECT"), Qt::CaseInsensitive) != 0 || mot(i - 1) || mot(i + 6)) return false;
        return ++selects > 1;
    });
    return selects <= 1;
}

// The errors of a statement prepared before whose run the server refused as it read the
// statement, before running it (an unknown column or table, a view no longer valid, a statement
// to prepare again), or whose result came with other columns than those prepared (a read run).
bool RelireAvantReprise(int code)
{
    return code == 1054 || code == 1146 || code == 1356 || code == 1615 || code == 2057;
}

// The server does not know the prepared statement the link names (it no longer holds it). Nothing
// ran.
constexpr int PrepareeInconnue = 1243;

// Executes the statement with its values, and reads its whole result. With colonnes > 0, the
// statement is run once for each row of values (colonnes values each), every row sent in the same
// exchange. With preparees, a statement this link prepared before is executed again with the new
// values (bound afresh, their kinds with them, so that a value of another kind than last time is
// read as what it is), in one exchange; another is prepared, executed, and kept for the next time.
//
// Outside a transaction (apresPreparation null), a statement not yet prepared goes with its
// preparation in one exchange. The client library sends the execution that follows a preparation
// as "run the statement last prepared on the link": a node of a cluster that aborted the
// transaction refuses the preparation as a conflict without running it, then runs that execution
// with the statement the link prepared before it (a kept one, with the values of this one), on its
// own, outside any transaction, and the read-only default of the session does not stop it (the
// node leaves the transaction's read-write in force); the library then closes "the statement last
// prepared", the kept one, which the server forgets. So inside a transaction a statement goes with
// its preparation only when the statement the server last prepared on the link is closed (a
// statement of nested SELECTs, closed after each run, before it), where such an execution finds
// nothing to run; otherwise its preparation goes alone, and apresPreparation reads its answer
// before the execution is sent: two exchanges. Every later run of a kept statement is one.
//
// A kept statement the server no longer knows (PrepareeInconnue) did not run: the link's kept
// statements are all forgotten (the server may have lost any of them). Inside a transaction the
// error is returned (the caller takes it for the conflict it is); outside, the statement is
// prepared afresh and run once. False, with the error, on failure.
bool ExecuteDirect(MYSQL* mysql, const QString& statement, const QVariantList& values, int colonnes, TResultatDirect& out,
                   EDatabaseError& error, TSQLConnection::TPreparees* preparees, const std::function<void()>& apresPreparation)
{
    TValeursLiees valeurs(values, colonnes);
    unsigned int count = unsigned(valeurs.binds.size());
    TSQLConnection::TPreparees* const suivi = preparees;  // what the link prepared, kept or not
    if (preparees && !GardeePreparee(statement)) preparees = nullptr;
    if (MYSQL_STMT* stmt = preparees ? preparees->Prendre(mysql, statement) : nullptr) {
        if (mysql_stmt_param_count(stmt) == count) {
            unsigned int lignes = colonnes > 0 ? valeurs.lignes : 0;
            bool ok = false;
            if (mysql_stmt_attr_set(stmt, STMT_ATTR_ARRAY_SIZE, &lignes) || (count > 0 && mysql_stmt_bind_param(stmt, valeurs.binds.data()))
                || mysql_stmt_execute(stmt) != 0)
                error = ErrorOfStatement(stmt);
            else
                ok = LireIssue(mysql, stmt, out, error);
            if (ok) {
                // Its rows read, they are freed now rather than at its next run.
                mysql_stmt_free_result(stmt);
                return true;
            }
            if (error.Code == PrepareeInconnue) {
                preparees->Fermer();
                if (apresPreparation) return false;
            } else {
                preparees->Retirer(statement);
                // The server no longer reads the prepared statement as it did (a table it names
                // made again otherwise, the columns of its result changed): nothing ran, or a read
                // did; it is prepared afresh with its run, once more.
                if (!RelireAvantReprise(error.Code)) return false;
            }
            ++roundTrips;
        } else {
            // Not as many values as the statement has marks: prepared afresh, and refused by the server.
            preparees->Retirer(statement);
        }
    }
    const QByteArray sql = statement.toUtf8();
    for (int essai = 1;; ++essai) {
        TStatementHandle h{mysql_stmt_init(mysql)};
        if (!h.stmt) {
            error = EDatabaseError(QString::fromUtf8(mysql_error(mysql)), int(mysql_errno(mysql)));
            return false;
        }
        const auto lier = [&] {
            return (colonnes > 0 && mysql_stmt_attr_set(h.stmt, STMT_ATTR_ARRAY_SIZE, &valeurs.lignes))
                   || (count > 0 && mysql_stmt_bind_param(h.stmt, valeurs.binds.data()));
        };
        bool ok = false;
        if (apresPreparation && !(suivi && suivi->DernierePrepareeFermee(mysql))) {
            ++roundTrips;
            if (mysql_stmt_prepare(h.stmt, sql.constData(), (unsigned long)sql.size()) == 0) {
                if (suivi) suivi->Preparee(mysql, h.stmt);
                apresPreparation();
                ok = !lier() && mysql_stmt_execute(h.stmt) == 0;
            }
        } else {
            // The values, bound before the statement goes (the server learns their types with them).
            if (mysql_stmt_attr_set(h.stmt, STMT_ATTR_PREBIND_PARAMS, &count) || lier()) {
                error = ErrorOfStatement(h.stmt);
                return false;
            }
            ok = mariadb_stmt_execute_direct(h.stmt, sql.constData(), size_t(sql.size())) == 0;
            if (ok && suivi) suivi->Preparee(mysql, h.stmt);
        }
        if (!ok) {
            // The server holds as many prepared statements as it allows: this link's are closed,
            // and the statement, which did not run, is sent once more.
            if (mysql_stmt_errno(h.stmt) == TropDePreparees && preparees && !preparees->Vide() && essai == 1) {
                preparees->Fermer();
                ++roundTrips;
                continue;
            }
            error = ErrorOfStatement(h.stmt);
            return false;
        }
        if (!LireIssue(mysql, h.stmt, out, error)) return false;
        if (preparees) {
            mysql_stmt_free_result(h.stmt);
            preparees->Garder(mysql, statement, h.stmt);
            h.stmt = nullptr;
        }
        return true;
    }
}

void Timed(qint64 ms, const QString& statement)
{
    const QMutexLocker verrou(&longestMutex);
    if (ms > longestMs) {
        longestMs = ms;
        longestText = statement.left(300);
    }
}
} // namespace

QSqlQuery TSQLConnection::Run(const QString& statement, const QVariantList& values)
{
    if (values.isEmpty()) return Run(statement);
    RefuseImplicitCommit(statement);
    EcrituresHorsTransaction(statement);
    return Send(statement, &values);
}

QSqlQuery TSQLConnection::RunRows(const QString& statement, int columns, const QVariantList& values)
{
    RefuseImplicitCommit(statement);
    if (!resultatDirect) throw EDatabaseError(QStringLiteral("Instruction à lignes de valeurs envoyée hors de ExecuteWithRows."));
    EcrituresHorsTransaction(statement);
    return Send(statement, &values, columns);
}

namespace {
// The statements that end the transaction (EndTransaction): inside a transaction, no other call
// sends them (RefuseImplicitCommit).
const QString InstructionCommit = QStringLiteral("COMMIT");
const QString InstructionRollback = QStringLiteral("ROLLBACK");
// The start of the program's own transactions, and the session's default set before it on each
// link (StartTransaction).
const QString InstructionDebut = QStringLiteral("START TRANSACTION READ WRITE");
const QString InstructionSessionLectureSeule = QStringLiteral("SET SESSION TRANSACTION READ ONLY, ISOLATION LEVEL READ COMMITTED");

// The server refuses a write in a transaction that is read only: outside the program's own
// transactions, the session's default (StartTransaction).
constexpr int EcritureEnLectureSeule = 1792;

// Whether a statement writes nothing, and so runs as well when the session's transactions default
// to read only: a read that locks no row, a SHOW, a DESCRIBE or an EXPLAIN, a setting of the
// session, a USE. Any other (a locking read or a SELECT ... INTO included) is taken for a write; one
// taken for a read that writes after all is refused by the server and sent again (Send).
bool LectureSeule(const QString& statement)
{
    qsizetype i = 0;
    const QString first = NextWord(statement, i);
    if (first == QLatin1String("SELECT"))
        return !statement.contains(QLatin1String(" INTO "), Qt::CaseInsensitive)
               && !statement.contains(QLatin1String("FOR UPDATE"), Qt::CaseInsensitive);
    return first == QLatin1String("SHOW") || first == QLatin1String("DESCRIBE") || first == QLatin1String("EXPLAIN")
           || first == QLatin1String("SET") || first == QLatin1String("USE");
}

// Whether the server's last answer on the link says it holds a transaction for it. Every answer
// carries the server's status word (its OK packet, or the end-of-rows packet of a result, the
// preparation of a statement with values included), which the client library keeps on the link,
// the answers of a prepared statement as those of a plain one: reading it costs no exchange.
bool TransactionTenue(const QSqlDatabase& db)
{
    const MYSQL* mysql = NativeHandle(db);
    return !mysql || (mysql->server_status & SERVER_STATUS_IN_TRANS);
}
} // namespace

QSqlQuery TSQLConnection::Send(const QString& statement, const QVariantList* values, int columns)
{
    if (linkLost_) throw EDatabaseError(MessageLiaisonPerdue, 2013);
    if (rolledBackByServer_) throw EDatabaseError(MessageTransactionAnnuleeParLeServeur, 1213);
    // Inside a transaction, the answer must show the transaction still held: a server (a node of a
    // cluster) may end it while answering, without an error, and the next statements would then
    // run outside it, each committed on its own. Its loss is the conflict it is: raised as such.
    const bool tenue = inTransaction_ && statement != InstructionCommit && statement != InstructionRollback;
    const auto verifierTenue = [&] {
        if (TransactionTenue(db_)) return;
        qWarning().noquote() << "Le serveur ne tient plus la transaction de la connexion" << ConnectionName;
        rolledBackByServer_ = true;
        throw EDatabaseError(MessageTransactionAnnuleeParLeServeur, 1213);
    };
    if (tenue && crochetPose.load()) {
        std::function<void(TSQLConnection&, const QString&)> crochet;
        {
            const QMutexLocker verrou(&crochetMutex);
            crochet = CrochetAvantInstruction();
        }
        if (crochet) crochet(*this, statement);
    }
    TResultatDirect* direct = values ? resultatDirect : nullptr;
    bool ecritureRendue = false;
    for (int essai = 1;; ++essai) {
        // The session's default set on the link the transaction starts on (a link opened again
        // included) before it starts.
        if (statement == InstructionDebut && !sessionLectureSeule_) {
            Send(InstructionSessionLectureSeule, nullptr);
            sessionLectureSeule_ = true;
        }
        QSqlQuery q(Handle());
        q.setForwardOnly(true);
        ++roundTrips;
        ++statementsRun;
        QElapsedTimer chrono;
        chrono.start();
        bool ok = false;
        EDatabaseError error(QString(), 0);
        if (direct) {
            // One exchange: the client library sends the statement and its values together, or,
            // the statement prepared on the link before, its values alone.
            MYSQL* mysql = NativeHandle(db_);
            if (!mysql) throw EDatabaseError(QStringLiteral("Connexion au serveur sans accès au client natif."));
            if (columns > 0 && !LignesAcceptees(mysql)) {
                // A server without the array binding: the rows written out in the statement.
                const std::optional<TLignesInsertion> l = LignesInsertion(statement);
                if (!l || l->Lignes != 1 || l->MarquesParLigne != columns || l->MarquesAilleurs)
                    throw EDatabaseError(QStringLiteral("Le serveur n'accepte pas de lignes de valeurs pour cette instruction."));
                QString rangs = l->Avant;
                rangs.reserve(rangs.size() + (l->Ligne.size() + 2) * (values->size() / columns) + l->Apres.size());
                for (qsizetype r = 0; r < values->size() / columns; ++r) {
                    if (r > 0) rangs += QLatin1String(", ");
                    rangs += l->Ligne;
                }
                rangs += l->Apres;
                // A text for each number of rows: not kept prepared.
                ok = ExecuteDirect(mysql, rangs, *values, 0, *direct, error, nullptr, tenue ? verifierTenue : std::function<void()>());
            } else {
                ok = ExecuteDirect(mysql, statement, *values, columns, *direct, error, preparees_.get(),
                                   tenue ? verifierTenue : std::function<void()>());
            }
            // A statement the link kept prepared, unknown to the server inside the transaction: a
            // node of a cluster that aborted the transaction may have lost it with it. Nothing ran;
            // the link's kept statements are forgotten, and the write runs again from its start.
            if (!ok && tenue && error.Code == PrepareeInconnue) {
                qWarning().noquote() << "Le serveur ne connaît plus une instruction préparée de la connexion" << ConnectionName << ":"
                                     << error.Message;
                rolledBackByServer_ = true;
                throw EDatabaseError(MessageTransactionAnnuleeParLeServeur, 1213);
            }
        } else if (values) {
            // The driver's prepared query (three exchanges: prepare, reset, execute), for a caller
            // that wants the driver's query itself.
            roundTrips += 2;
            ok = q.prepare(statement);
            // A preparation the server answered once it had ended the transaction: the statement
            // would run outside it, on its own.
            if (ok && tenue) verifierTenue();
            if (ok) {
                for (const QVariant& v : *values) q.addBindValue(BindableValue(v));
                ok = q.exec();
            }
            if (!ok) {
                error = ErrorOf(q.lastError());
                // The driver reads the server's message of a prepared statement as Latin-1; it is UTF-8.
                const QByteArray bytes = error.Message.toLatin1();
                if (QString::fromLatin1(bytes) == error.Message) {
                    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
                    const QString text = utf8.decode(bytes);
                    if (!utf8.hasError()) error = EDatabaseError(text, error.Code);
                }
            }
        } else {
            ok = q.exec(statement);
            if (!ok) error = ErrorOf(q.lastError());
        }
        const qint64 ms = chrono.elapsed();
        if (ok) {
            Timed(ms, statement);
            if (tenue) verifierTenue();
            return q;
        }
        if (error.Code == EcritureEnLectureSeule) {
            // Inside a transaction, the statement reached a server that no longer held it and ran
            // outside it, in the session's default of read only: a write refused, nothing stored.
            if (tenue) {
                qWarning().noquote() << "Le serveur ne tient plus la transaction de la connexion" << ConnectionName
                                     << ": écriture refusée hors de la transaction";
                rolledBackByServer_ = true;
                throw EDatabaseError(MessageTransactionAnnuleeParLeServeur, 1213);
            }
            // Outside one, a statement taken for a read writes after all: it did nothing, and is
            // sent again once the session may write.
            if (!inTransaction_ && sessionLectureSeule_ && !ecritureRendue) {
                ecritureRendue = true;
                SessionEnEcriture();
                --essai;
                continue;
            }
        }
        if (inTransaction_ && IsWriteConflict(error.Code)) rolledBackByServer_ = true;
        if (!IsLostLink(error.Code)) throw error;
        qWarning().noquote() << "Liaison perdue avec le serveur (" << error.Code << ") :" << error.Message;
        const bool enTransaction = inTransaction_;
        DropLink();
        // The client library gives up after the read delay with a lost-connection error.
        if (ReadTimeoutSeconds > 0 && ms >= qint64(ReadTimeoutSeconds) * 1000 - 500)
            throw EDatabaseError(MessageDelaiDepasse(ReadTimeoutSeconds), error.Code);
        if (enTransaction || essai > 1 || !ChangesNothing(statement)) throw EDatabaseError(MessageLiaisonPerdue, error.Code);
    }
}

qint64 TSQLConnection::Execute(const QString& statement)
{
    return Run(statement).numRowsAffected();
}

// The session's transactions default to read only, and read committed data; the program's own
// transactions are read-write. A statement that reaches a server which ended the transaction
// behind the program's back (a node of a cluster aborting it while it answers another statement,
// or while it prepares one) runs outside it and may read, not write: a write is refused instead of
// being committed on its own, and a read answers that no transaction is held (Send). The default
// is set before the link's first transaction and stays while the link only reads between two
// transactions (each then starts in one exchange); the first statement that may write outside a
// transaction makes the session read-write again (EcrituresHorsTransaction).
void TSQLConnection::StartTransaction()
{
    if (inTransaction_) throw EDatabaseError(QStringLiteral("Une transaction est déjà ouverte."));
    Send(InstructionDebut, nullptr);
    filTransaction_ = QThread::currentThreadId();
    inTransaction_ = true;
}

void TSQLConnection::SessionEnEcriture()
{
    Send(QStringLiteral("SET SESSION TRANSACTION READ WRITE"), nullptr);
    sessionLectureSeule_ = false;
}

void TSQLConnection::EcrituresHorsTransaction(const QString& statement)
{
    if (!inTransaction_ && sessionLectureSeule_ && !LectureSeule(statement)) SessionEnEcriture();
}

bool TSQLConnection::TransactionOuverteSurCeFil()
{
    const Qt::HANDLE fil = QThread::currentThreadId();
    const QMutexLocker verrou(&registreMutex);
    for (const TSQLConnection* c : Registre())
        if (c->filTransaction_.load() == fil && c->inTransaction_.load() && !c->AutrePoste) return true;
    return false;
}

void TSQLConnection::EndTransaction(const QString& statement)
{
    Send(statement, nullptr);
}

void TSQLConnection::Commit()
{
    if (!inTransaction_) throw EDatabaseError(QStringLiteral("Aucune transaction n'est ouverte."));
    const bool dejaPerdue = linkLost_;
    try {
        EndTransaction(QStringLiteral("COMMIT"));
    } catch (const EDatabaseError& e) {
        // Cut during the commit itself: the server may or may not have recorded it.
        if (!dejaPerdue && IsLostLink(e.Code)) throw EDatabaseError(MessageValidationIncertaine, e.Code);
        throw;
    }
    inTransaction_ = false;
}

void TSQLConnection::Rollback()
{
    if (!inTransaction_) return;
    inTransaction_ = false;
    linkLost_ = false;  // a cut transaction is already gone on the server
    rolledBackByServer_ = false;
    if (!Connected()) return;
    try {
        EndTransaction(QStringLiteral("ROLLBACK"));
    } catch (const std::exception& e) {
        // Usually the link is gone. The transaction must not survive on the server: closing the
        // link makes the server roll it back; the next unit of work opens a new one. The error
        // that led to the rollback is the one reported.
        qWarning().noquote() << "Annulation de la transaction impossible :" << ExceptionMessage(e);
        Close();
    }
}

// ---------------------------------------------------------------------------------------------
// Fields

QString TField::FieldName() const
{
    return IsValid() ? ds_->fields_.value(col_) : QString();
}

QVariant TField::Value() const
{
    if (!IsValid() || ds_->rows_.isEmpty() || ds_->cursor_ < 0 || ds_->cursor_ >= ds_->rows_.size()) return QVariant();
    return ds_->rows_[ds_->cursor_].value(col_);
}

bool TField::IsNull() const
{
    const QVariant v = Value();
    return !v.isValid() || v.isNull();
}

QString TField::AsString() const
{
    const QVariant v = Value();
    if (!v.isValid() || v.isNull()) return QString();
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: return QString::number(v.toDouble(), 'g', 15);
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    case QMetaType::QTime: return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QByteArray: return QString::fromUtf8(v.toByteArray());
    default: return v.toString();
    }
}

int TField::AsInteger() const
{
    return int(AsLargeInt());
}

qint64 TField::AsLargeInt() const
{
    const QVariant v = Value();
    if (!v.isValid() || v.isNull()) return 0;
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) return qint64(std::llround(v.toDouble()));
    bool ok = false;
    const qint64 r = v.toString().trimmed().toLongLong(&ok);
    if (!ok) {
        // a decimal text holding a whole number ("3.0")
        const double d = v.toString().trimmed().toDouble(&ok);
        if (ok && d == std::floor(d)) return qint64(d);
        throw EConvertError(QStringLiteral("'%1' n'est pas une valeur entière correcte.").arg(v.toString()));
    }
    return r;
}

double TField::AsFloat() const
{
    const QVariant v = Value();
    if (!v.isValid() || v.isNull()) return 0.0;
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float || v.typeId() == QMetaType::Int
        || v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::UInt || v.typeId() == QMetaType::ULongLong)
        return v.toDouble();
    QString s = v.toString().trimmed();
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double d = s.toDouble(&ok);
    if (!ok) throw EConvertError(QStringLiteral("'%1' n'est pas une valeur numérique correcte.").arg(v.toString()));
    return d;
}

bool TField::AsBoolean() const
{
    const QVariant v = Value();
    if (!v.isValid() || v.isNull()) return false;
    const QString s = v.toString().trimmed().toLower();
    return !(s.isEmpty() || s == QLatin1String("0") || s == QLatin1String("false"));
}

QDate TField::AsDate() const
{
    const QVariant v = Value();
    if (v.typeId() == QMetaType::QDate) return v.toDate();
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
    const QString s = v.toString().trimmed();
    for (const char* f : {"yyyy-MM-dd", "yyyy/MM/dd", "dd/MM/yyyy"}) {
        const QDate d = QDate::fromString(s.left(10), QString::fromLatin1(f));
        if (d.isValid()) return d;
    }
    return QDate();
}

QDateTime TField::AsDateTime() const
{
    const QVariant v = Value();
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime();
    if (v.typeId() == QMetaType::QDate) return QDateTime(v.toDate(), QTime(0, 0));
    const QString s = v.toString().trimmed();
    QDateTime dt = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid()) dt = QDateTime::fromString(s, Qt::ISODate);
    if (!dt.isValid()) {
        const QDate d = AsDate();
        if (d.isValid()) dt = QDateTime(d, QTime(0, 0));
    }
    return dt;
}

QTime TField::AsTime() const
{
    const QVariant v = Value();
    if (v.typeId() == QMetaType::QTime) return v.toTime();
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().time();
    QTime t = QTime::fromString(v.toString().trimmed(), QStringLiteral("HH:mm:ss"));
    if (!t.isValid()) t = QTime::fromString(v.toString().trimmed(), QStringLiteral("HH:mm"));
    return t;
}

QByteArray TField::AsBytes() const
{
    const QVariant v = Value();
    if (v.typeId() == QMetaType::QByteArray) return v.toByteArray();
    return v.toString().toUtf8();
}

void TField::SetValue(const QVariant& value)
{
    if (!IsValid() || ds_->rows_.isEmpty() || ds_->cursor_ < 0 || ds_->cursor_ >= ds_->rows_.size()) return;
    ds_->rows_[ds_->cursor_][col_] = value;
}

// ---------------------------------------------------------------------------------------------
// Datasets

void TDataSet::Close()
{
    fields_.clear();
    rows_.clear();
    cursor_ = 0;
    active_ = false;
    eof_ = bof_ = true;
}

void TDataSet::SetData(const QStringList& fields, const QVector<QVector<QVariant>>& rows)
{
    fields_ = fields;
    rows_ = rows;
    active_ = true;
    Sort();
    First();
}

void TDataSet::AppendRecord(const QVector<QVariant>& values)
{
    QVector<QVariant> row = values;
    row.resize(fields_.size());
    rows_.append(row);
    cursor_ = int(rows_.size()) - 1;
    eof_ = bof_ = false;
}

void TDataSet::DeleteCurrent()
{
    if (rows_.isEmpty()) return;
    rows_.removeAt(cursor_);
    if (cursor_ >= rows_.size()) cursor_ = std::max(0, int(rows_.size()) - 1);
    eof_ = rows_.isEmpty();
}

void TDataSet::First()
{
    cursor_ = 0;
    bof_ = true;
    eof_ = rows_.isEmpty();
}

void TDataSet::Next()
{
    bof_ = false;
    if (cursor_ + 1 < rows_.size()) ++cursor_;
    else eof_ = true;
}

void TDataSet::Prior()
{
    eof_ = rows_.isEmpty();
    if (cursor_ > 0) --cursor_;
    else bof_ = true;
}

void TDataSet::Last()
{
    cursor_ = std::max(0, int(rows_.size()) - 1);
    eof_ = true;
    bof_ = rows_.isEmpty();
    if (!rows_.isEmpty()) eof_ = false;
}

bool TDataSet::Eof() const
{
    return eof_ || rows_.isEmpty();
}

bool TDataSet::Bof() const
{
    return bof_;
}

void TDataSet::SetRecNo(int recNo)
{
    if (recNo < 1 || recNo > rows_.size()) return;
    cursor_ = recNo - 1;
    eof_ = false;
    bof_ = cursor_ == 0;
}

int TDataSet::ColumnOf(const QString& name) const
{
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

TField TDataSet::FieldByName(const QString& name)
{
    const int c = ColumnOf(name);
    if (c < 0) throw EDatabaseError(QStringLiteral("%1 : champ '%2' introuvable.").arg(objectName(), name));
    return TField(this, c);
}

TField TDataSet::FindField(const QString& name)
{
    return TField(this, ColumnOf(name));
}

TField TDataSet::Fields(int index)
{
    if (index < 0 || index >= fields_.size())
        throw EListError(QStringLiteral("Indice de liste hors limites (%1).").arg(index));
    return TField(this, index);
}

namespace {
int CompareValues(const QVariant& a, const QVariant& b)
{
    const bool an = !a.isValid() || a.isNull(), bn = !b.isValid() || b.isNull();
    if (an || bn) return an == bn ? 0 : (an ? -1 : 1);
    const auto numeric = [](const QVariant& v) {
        switch (v.typeId()) {
        case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
        case QMetaType::Double: case QMetaType::Float: return true;
        default: return false;
        }
    };
    if (numeric(a) && numeric(b)) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (a.typeId() == QMetaType::QDate && b.typeId() == QMetaType::QDate)
        return a.toDate() < b.toDate() ? -1 : (a.toDate() > b.toDate() ? 1 : 0);
    if (a.typeId() == QMetaType::QDateTime && b.typeId() == QMetaType::QDateTime)
        return a.toDateTime() < b.toDateTime() ? -1 : (a.toDateTime() > b.toDateTime() ? 1 : 0);
    return QString::compare(a.toString(), b.toString(), Qt::CaseInsensitive);
}
} // namespace

bool TDataSet::Locate(const QString& field, const QVariant& value)
{
    const int c = ColumnOf(field);
    if (c < 0) return false;
    for (int i = 0; i < rows_.size(); ++i) {
        if (CompareValues(rows_[i][c], value) == 0) {
            cursor_ = i;
            eof_ = false;
            bof_ = i == 0;
            return true;
        }
    }
    return false;
}

void TDataSet::SetIndexFieldNames(const QString& fields)
{
    indexFields_ = fields;
    Sort();
    First();
}

void TDataSet::Sort()
{
    if (indexFields_.trimmed().isEmpty() || rows_.isEmpty()) return;
    struct Key { int col; bool desc; };
    QVector<Key> keys;
    for (QString part : indexFields_.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        part = part.trimmed();
        bool desc = false;
        if (part.endsWith(QLatin1String(" DESC"), Qt::CaseInsensitive)) {
            desc = true;
            part.chop(5);
        }
        const int c = ColumnOf(part.trimmed());
        if (c >= 0) keys.append({c, desc});
    }
    if (keys.isEmpty()) return;
    std::stable_sort(rows_.begin(), rows_.end(), [&](const QVector<QVariant>& x, const QVector<QVariant>& y) {
        for (const Key& k : keys) {
            const int r = CompareValues(x[k.col], y[k.col]);
            if (r != 0) return k.desc ? r > 0 : r < 0;
        }
        return false;
    });
}

// ---------------------------------------------------------------------------------------------
// Queries

TSQLQuery::TSQLQuery(QObject* owner, TSQLConnection* connection) : TDataSet(owner), SQLConnection(connection) {}

TParam& TSQLQuery::ParamByName(const QString& name)
{
    const QString key = name.toLower();
    TParam& p = params_[key];
    p.Name = name;
    return p;
}

TSQLQuery& TSQLQuery::Bind(const QString& name, const QVariant& value)
{
    ParamByName(name).Value = value;
    return *this;
}

QString TSQLQuery::BoundText() const
{
    QMap<QString, QVariant> values;
    for (auto it = params_.cbegin(); it != params_.cend(); ++it) values.insert(it.key(), it->Value);
    return BindParameters(SQL.join(QLatin1Char('\n')), values);
}

QSqlQuery TSQLQuery::Run()
{
    QMap<QString, QVariant> values;
    for (auto it = params_.cbegin(); it != params_.cend(); ++it) values.insert(it.key(), it->Value);
    QVariantList ordered;
    const QString text = PositionalParameters(SQL.join(QLatin1Char('\n')), values, ordered);
    return SQLConnection->Run(text, ordered);
}

namespace {
// Runs the statement of a query: with values, in one exchange, its outcome read whole; without,
// as plain text, its outcome read from the driver's query (the server's word read before any
// other exchange clears it).
TResultatDirect Executer(const std::function<QSqlQuery()>& run, TSQLConnection& connection)
{
    TResultatDirect r;
    TResultatDirect* avant = resultatDirect;
    resultatDirect = &r;
    QSqlQuery q;
    try {
        q = run();
    } catch (...) {
        resultatDirect = avant;
        throw;
    }
    resultatDirect = avant;
    if (r.lu) {
        rowsReceived += r.lignes.size();
        return r;
    }
    r.lignesTouchees = q.numRowsAffected();
    r.dernierId = q.lastInsertId();
    if (MYSQL* mysql = NativeHandle(connection.Handle()))
        if (const char* info = mysql_info(mysql)) r.info = QByteArray(info);
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i) r.champs << rec.fieldName(i);
    while (q.next()) {
        QVector<QVariant> row(rec.count());
        for (int i = 0; i < rec.count(); ++i) row[i] = q.value(i);
        r.lignes.append(std::move(row));
    }
    rowsReceived += r.lignes.size();
    return r;
}
} // namespace

qint64 ExecuteWithValues(TSQLConnection& connection, const QString& statement, const QVariantList& values)
{
    // Rows of the same marks: the first one, the values as its rows.
    if (values.size() > 1) {
        const std::optional<TLignesInsertion> l = LignesInsertion(statement);
        if (l && l->Lignes > 1 && l->Identiques && l->MarquesParLigne > 0 && !l->MarquesAilleurs
            && values.size() == qsizetype(l->Lignes) * l->MarquesParLigne)
            return ExecuteWithRows(connection, l->Avant + l->Ligne + l->Apres, l->MarquesParLigne, values);
    }
    return Executer([&] { return connection.Run(statement, values); }, connection).lignesTouchees;
}

qint64 ExecuteWithRows(TSQLConnection& connection, const QString& statement, int columns, const QVariantList& values)
{
    if (columns <= 0 || values.size() % columns != 0)
        throw EDatabaseError(QStringLiteral("%1 valeurs pour des lignes de %2 : le compte n'y est pas.").arg(values.size()).arg(columns));
    // The rows of one exchange: at most some megabytes of values (the server's packet limit is
    // 16 MB by default), and at most 65,535 values (what a server without the array binding
    // takes written out in one statement).
    constexpr qsizetype kOctetsParEnvoi = 8 * 1024 * 1024, kValeursParEnvoi = 65535;
    qint64 lignes = 0;
    qsizetype debut = 0;
    while (debut < values.size()) {
        qsizetype fin = debut, octets = 0;
        while (fin < values.size() && fin - debut + columns <= kValeursParEnvoi) {
            qsizetype ligne = 0;
            for (qsizetype i = fin; i < fin + columns; ++i) {
                const QVariant& v = values[i];
                ligne += 10;
                if (v.typeId() == QMetaType::QString) ligne += 3 * static_cast<const QString*>(v.constData())->size();
                else if (v.typeId() == QMetaType::QByteArray) ligne += static_cast<const QByteArray*>(v.constData())->size();
            }
            if (fin > debut && octets + ligne > kOctetsParEnvoi) break;
            octets += ligne;
            fin += columns;
        }
        const QVariantList envoi = debut == 0 && fin == values.size() ? values : values.mid(debut, fin - debut);
        lignes += Executer([&] { return connection.RunRows(statement, columns, envoi); }, connection).lignesTouchees;
        debut = fin;
    }
    return lignes;
}

qint64 TSQLQuery::ExecSQL()
{
    if (!SQLConnection) throw EDatabaseError(QStringLiteral("%1 : aucune connexion.").arg(objectName()));
    const TResultatDirect r = Executer([this] { return Run(); }, *SQLConnection);
    lastInsertId_ = r.dernierId;
    // The server's word on the statement ("Records: 12  Duplicates: 3  Warnings: 0").
    recordsSelected_ = -1;
    if (r.info.startsWith("Records: ")) {
        bool ok = false;
        const qint64 n = r.info.mid(9, r.info.indexOf(' ', 9) - 9).toLongLong(&ok);
        if (ok) recordsSelected_ = n;
    }
    return r.lignesTouchees;
}

void TSQLQuery::Open()
{
    if (!SQLConnection) throw EDatabaseError(QStringLiteral("%1 : aucune connexion.").arg(objectName()));
    TDataSet::Close();
    const TResultatDirect r = Executer([this] { return Run(); }, *SQLConnection);
    SetData(r.champs, r.lignes);
}

void TClientDataSet::Open()
{
    TDataSetProvider* provider = Provider;
    if (!provider && parent())
        provider = qobject_cast<TDataSetProvider*>(FindComponent(parent(), ProviderName));
    if (!provider || !provider->DataSet)
        throw EDatabaseError(QStringLiteral("%1 : fournisseur de données '%2' introuvable.").arg(objectName(), ProviderName));
    TSQLQuery* source = provider->DataSet;
    source->Open();
    const QString index = indexFields_;
    indexFields_ = index;
    SetData(source->FieldNames(), source->Rows());
    source->TDataSet::Close();
}

QObject* FindComponent(QObject* owner, const QString& name)
{
    if (!owner || name.isEmpty()) return nullptr;
    for (QObject* child : owner->children())
        if (child->objectName().compare(name, Qt::CaseInsensitive) == 0) return child;
    return nullptr;
}
