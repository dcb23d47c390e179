#pragma once
// Database access: connections, statements with named parameters, in-memory datasets.
//
// A connection is described by five parameter lines ("HostName=", "Database=", "User_Name=",
// "Port=", "Password="). Every connection runs one statement per call, in the program's own SQL
// mode (SessionSqlMode, with NO_BACKSLASH_ESCAPES), checked when it opens. A statement is text
// with named parameters (":name", a name may repeat); a query sends their values to the server as
// bound values of a prepared statement. Where a text must be built (a view's definition),
// SqlLiteral() and QuotedStr() quote to match the session's mode. A dataset holds its whole
// result in memory with a current row.

#include "Exceptions.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>
#include <QVector>

#include <atomic>
#include <memory>

// ---------------------------------------------------------------------------------------------
// Quoting and identifiers

// The SQL mode every connection of the program sets on its session.
extern const QString SessionSqlMode;
// The SQL literal of a value under SessionSqlMode: NULL, a number written with ".", a quoted text
// in which a quote is doubled (backslash and control characters stand for themselves), a date
// 'yyyy-mm-dd', a blob X'..'.
QString SqlLiteral(const QVariant& value);
// A text as a quoted SQL literal (the same quoting as SqlLiteral).
QString QuotedStr(const QString& text);
// A real written with "." as decimal separator, whatever the workstation's locale.
QString FloatToSql(double value);
// The part of an object name taken from a login: ASCII letters, digits and "_" are kept, every
// other character becomes its hexadecimal code (UTF-16, lower case, four digits).
QString SanitizeIdentifierPart(const QString& text);
// prefix + SanitizeIdentifierPart(login), cut to the 64 characters an object name may have.
QString UserObjectName(const QString& prefix, const QString& login);
// An identifier between back-quotes, inner back-quotes doubled.
QString QuoteIdentifier(const QString& name);
// True when the statement defines or drops a persistent object (and so commits the transaction).
bool IsDataDefinition(const QString& statement);
// True when the statement commits an open transaction: data definition, GRANT, REVOKE, LOCK and
// UNLOCK TABLES, SET autocommit, BEGIN, START TRANSACTION, ANALYZE, OPTIMIZE and the like.
bool CommitsImplicitly(const QString& statement);
// The statement with every ":name" replaced by the literal of its value. Names are matched without
// regard to case; quoted texts, quoted identifiers, comments and ":=" are left alone.
QString BindParameters(const QString& statement, const QMap<QString, QVariant>& values);
// The statement with every ":name" replaced by "?", and the values in the order of the marks.
QString PositionalParameters(const QString& statement, const QMap<QString, QVariant>& values, QVariantList& ordered);

// ---------------------------------------------------------------------------------------------
// Error classes (EDatabaseError::Code)

// Another transaction collided with this one and the server rolled this one back: a deadlock
// (1213, SQLSTATE 40001), also what a cluster raises when two nodes changed the same rows.
bool IsWriteConflict(int code);
// The link to the server is gone or cannot be made (2002, 2003, 2006, 2013, 2055 ...).
bool IsLostLink(int code);

// ---------------------------------------------------------------------------------------------
// Connection

class TSQLConnection : public QObject {
    Q_OBJECT
public:
    explicit TSQLConnection(QObject* owner = nullptr, const QString& name = QString());
    ~TSQLConnection() override;

    QStringList Params;        // the five connection lines
    QString ConnectionName;    // such as "TQCONNECTION"
    QString DriverName = QStringLiteral("MYSQL");
    bool LoginPrompt = false;
    // A server that does not answer fails the statement after these delays instead of freezing
    // the program. The read delay is far above the longest statement of the program on a large
    // school (about 1 s); a change applies from the next opening of the link.
    int ConnectTimeoutSeconds = 5;
    int ReadTimeoutSeconds = DefaultReadTimeoutSeconds;
    int WriteTimeoutSeconds = DefaultWriteTimeoutSeconds;
    static constexpr int DefaultReadTimeoutSeconds = 60;
    static constexpr int DefaultWriteTimeoutSeconds = 60;

    // The value of a parameter line ("HostName", ...), empty when absent.
    QString Param(const QString& key) const;
    // Replaces the parameter lines with the five lines in their fixed order.
    void SetParams(const QString& host, const QString& database, const QString& user,
                   const QString& port, const QString& password);

    void Open();   // raises EDatabaseError
    void Close();  // also forgets an open transaction (the server rolls it back)
    // True while the link is held open. A link the server dropped still counts as open until a
    // statement finds it gone.
    bool Connected() const;
    // True when the link was lost inside the open transaction: every statement fails until the
    // transaction is rolled back; the next unit of work opens a new link.
    bool LinkLost() const { return linkLost_; }
    // True when the server rolled the open transaction back itself: a deadlock, or an answer that shows
    // it holds no transaction (a node of a cluster that ended it silently). Every statement, the commit
    // included, then fails (1213) until the transaction is rolled back: nothing after is committed.
    bool RolledBackByServer() const { return rolledBackByServer_; }

    // A name this connection alone holds, for the work objects it names after itself on the
    // server: 16 hexadecimal digits drawn at random once for the life of the object (a link opened
    // again keeps it), so that no two connections of the servers of a cluster ever share one,
    // unlike the session numbers that each node hands out from 1.
    const QString& Jeton() const { return jeton_; }

    bool InTransaction() const { return inTransaction_; }
    // Read committed, read-write; outside it the session's transactions default to read only
    // once the link has opened one (see Database.cpp).
    void StartTransaction();
    // True while a connection of the program holds a transaction that the calling thread opened:
    // no window may then wait for the user (Dialogs.h refuses it), since the rows it locks would
    // hold up the other workstations as long as the window stays open. A connection marked
    // AutrePoste does not count.
    static bool TransactionOuverteSurCeFil();
    // A connection that stands for another workstation (a test's own connection): its transaction
    // holds up no window of this program.
    bool AutrePoste = false;
    void Commit();
    void Rollback();  // never raises: a failed rollback is logged and closes the link

    // The underlying connection, opened when needed.
    QSqlDatabase& Handle();

    // Runs one statement (parameters already bound) and returns the number of rows affected.
    qint64 Execute(const QString& statement);
    // Runs one statement and returns it, positioned before its first row. Raises EDatabaseError
    // on failure, and for a statement that would commit implicitly while a transaction is open.
    // A lost link (server restarted, network cut, server silent past the read delay) closes the
    // link and raises one of the French messages below. Outside a transaction, a statement that
    // changes nothing (a read, a session setting, the start of a transaction) is sent once more on
    // a new link, so the first unit of work after a server restart goes through; a change is never
    // sent twice, and nothing is sent again inside a transaction.
    QSqlQuery Run(const QString& statement);
    // The same for a statement with "?" marks, prepared on the server and run with the values.
    // The statement a link runs again is prepared once on it, and each run sends its values alone:
    // one exchange with the server, the first run included (TPreparees).
    QSqlQuery Run(const QString& statement, const QVariantList& values);

    // The longest statement run by any connection of the program so far (for the benchmarks).
    static qint64 LongestStatementMs();
    static QString LongestStatement();
    static void ResetLongestStatement();
    // Statements sent to the servers by this process, every connection together (a prepared
    // statement counts once). Read by the benchmarks before and after a computation.
    static qint64 StatementsSent();

    // The statements with values this link has prepared on the server, by their text (Database.cpp).
    struct TPreparees;
    // How many statements with values the link keeps prepared at most: past them, the one run
    // least recently is closed.
    static constexpr int PrepareesAuPlus = 64;

private:
    // One statement per call, the session's SQL mode and character set, each checked.
    void PrepareSession();
    void RefuseImplicitCommit(const QString& statement) const;
    // Before a statement outside a transaction: the session's default made read-write again when
    // the statement may write (see StartTransaction).
    void EcrituresHorsTransaction(const QString& statement);
    void SessionEnEcriture();
    // COMMIT or ROLLBACK of the transaction this connection opened.
    void EndTransaction(const QString& statement);

    // Closes a link found gone; inside a transaction, marks the transaction as cut.
    void DropLink();
    // Sends a statement (prepared with the values when given), with the handling of a lost link;
    // columns > 0: the values are rows of that many, for a statement of one row of marks.
    QSqlQuery Send(const QString& statement, const QVariantList* values, int columns = 0);
    // A statement of one row of marks run for each row of values (see ExecuteWithRows).
    QSqlQuery RunRows(const QString& statement, int columns, const QVariantList& values);
    friend qint64 ExecuteWithRows(TSQLConnection& connection, const QString& statement, int columns, const QVariantList& values);
    QString qtName_;
    QString jeton_;
    QSqlDatabase db_;
    std::atomic<bool> inTransaction_{false};
    std::atomic<Qt::HANDLE> filTransaction_{nullptr};  // the thread that opened the transaction
    bool linkLost_ = false;
    bool rolledBackByServer_ = false;
    // The session's transactions default to read only: set by StartTransaction, kept after the
    // transaction while the link only reads.
    bool sessionLectureSeule_ = false;
    std::unique_ptr<TPreparees> preparees_;
};

// The French messages of a lost link.
extern const QString MessageServeurInjoignable;  // cannot connect
extern const QString MessageLiaisonPerdue;       // the link broke during a statement
extern const QString MessageValidationIncertaine;  // the link broke during the commit
extern const QString MessageTransactionAnnuleeParLeServeur;  // a deadlock ended the transaction
// The message of a server silent past the read delay (the delay in seconds).
QString MessageDelaiDepasse(int seconds);

// ---------------------------------------------------------------------------------------------
// Datasets

class TDataSet;

// A field of the current row of a dataset.
class TField {
public:
    TField() = default;
    TField(TDataSet* ds, int column) : ds_(ds), col_(column) {}

    bool IsValid() const { return ds_ != nullptr && col_ >= 0; }
    QString FieldName() const;
    QVariant Value() const;
    bool IsNull() const;
    QString AsString() const;
    int AsInteger() const;
    qint64 AsLargeInt() const;
    double AsFloat() const;
    bool AsBoolean() const;
    QDate AsDate() const;
    QDateTime AsDateTime() const;
    QTime AsTime() const;
    QByteArray AsBytes() const;

    // Changes the value held in memory (the database is not written).
    void SetValue(const QVariant& value);

private:
    TDataSet* ds_ = nullptr;
    int col_ = -1;
};

class TDataSet : public QObject {
    Q_OBJECT
public:
    explicit TDataSet(QObject* owner = nullptr) : QObject(owner) {}

    virtual void Open() = 0;
    virtual void Close();
    bool Active() const { return active_; }
    bool IsEmpty() const { return rows_.isEmpty(); }

    int RecordCount() const { return int(rows_.size()); }
    int FieldCount() const { return int(fields_.size()); }
    QStringList FieldNames() const { return fields_; }

    void First();
    void Next();
    void Prior();
    void Last();
    bool Eof() const;
    bool Bof() const;
    int RecNo() const { return rows_.isEmpty() ? 0 : cursor_ + 1; }
    void SetRecNo(int recNo);

    TField FieldByName(const QString& name);  // raises EDatabaseError for an unknown field
    TField FindField(const QString& name);    // invalid field when unknown
    TField Fields(int index);

    // Moves to the first row whose field equals the value (texts without regard to case).
    bool Locate(const QString& field, const QVariant& value);

    // Sorts the rows on fields separated by ";", ascending; a name may end with " DESC".
    void SetIndexFieldNames(const QString& fields);
    QString IndexFieldNames() const { return indexFields_; }

    // Rows held in memory, and their direct editing (used by grids and by tests).
    const QVector<QVector<QVariant>>& Rows() const { return rows_; }
    void SetData(const QStringList& fields, const QVector<QVector<QVariant>>& rows);
    void AppendRecord(const QVector<QVariant>& values);
    void DeleteCurrent();

protected:
    friend class TField;
    int ColumnOf(const QString& name) const;
    void Sort();

    QStringList fields_;
    QVector<QVector<QVariant>> rows_;
    int cursor_ = 0;
    bool active_ = false;
    bool eof_ = true;
    bool bof_ = true;
    QString indexFields_;
};

// A parameter of a statement.
class TParam {
public:
    QString Name;
    QVariant Value;
    void SetString(const QString& v) { Value = v; }
    void SetInteger(qint64 v) { Value = v; }
    void SetFloat(double v) { Value = v; }
    void SetDate(const QDate& v) { Value = v; }
    void SetDateTime(const QDateTime& v) { Value = v; }
    void SetBlob(const QByteArray& v) { Value = v; }
    void Clear() { Value = QVariant(); }
};

// A statement on a connection: ExecSQL for writes, Open for reads (the rows stay in memory).
class TSQLQuery : public TDataSet {
    Q_OBJECT
public:
    explicit TSQLQuery(QObject* owner = nullptr, TSQLConnection* connection = nullptr);

    TSQLConnection* SQLConnection = nullptr;
    QStringList SQL;  // the statement, line by line

    TParam& ParamByName(const QString& name);
    TSQLQuery& Bind(const QString& name, const QVariant& value);
    void ClearParams() { params_.clear(); }

    // The statement text with its parameters written as literals (for messages and tests; the
    // query itself sends them as bound values).
    QString BoundText() const;

    qint64 ExecSQL();
    void Open() override;
    QVariant LastInsertId() const { return lastInsertId_; }
    // After ExecSQL of an INSERT ... SELECT: the rows its SELECT gave, inserted or updated (the
    // server's "Records" count); -1 after another statement.
    qint64 RecordsSelected() const { return recordsSelected_; }

private:
    QSqlQuery Run();
    QMap<QString, TParam> params_;
    QVariant lastInsertId_;
    qint64 recordsSelected_ = -1;
};

// Links a client dataset to the query it reads.
class TDataSetProvider : public QObject {
    Q_OBJECT
public:
    explicit TDataSetProvider(QObject* owner = nullptr, TSQLQuery* dataSet = nullptr)
        : QObject(owner), DataSet(dataSet) {}
    TSQLQuery* DataSet = nullptr;
};

// The in-memory result of a provider's query. The provider is given directly or by its name
// among the components of the client dataset's owner.
class TClientDataSet : public TDataSet {
    Q_OBJECT
public:
    explicit TClientDataSet(QObject* owner = nullptr) : TDataSet(owner) {}
    QString ProviderName;
    TDataSetProvider* Provider = nullptr;
    void Open() override;
};

// Looks up a child component of an owner by name, without regard to case.
QObject* FindComponent(QObject* owner, const QString& name);
