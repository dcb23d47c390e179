#pragma once
// Statements whose values are given in the order of their "?" marks, for the statements that carry
// many rows at once (a class's students in one INSERT): the values go bound, with the statement,
// in one exchange with the server, without a name for each of them.

#include <QString>
#include <QVariantList>

#include <optional>

class TSQLConnection;

// Runs the statement on the connection, each "?" mark taking the next value (bound, never written
// into the text; at most 65,535 of them). Returns the rows affected; raises EDatabaseError as
// TSQLQuery::ExecSQL does, and refuses a statement that would end an open transaction.
// An INSERT (or REPLACE) whose rows are all the same text of marks, "VALUES (?, ?), (?, ?), ...",
// with no mark outside them, goes as ExecuteWithRows sends its one row with the values as rows.
qint64 ExecuteWithValues(TSQLConnection& connection, const QString& statement, const QVariantList& values);

// Runs a statement of one row of "?" marks ("INSERT INTO t (a, b) VALUES (?, ?)") once for each row
// of values: `values` holds the rows one after another, `columns` values each (their count a
// multiple of it). The rows go bound, with the statement, in one exchange with the server (the
// client library's array binding), however many they are, up to some megabytes of values an
// exchange (more rows go in further exchanges of the same kind). The values of a column are bound
// with one type: a column whose values are of different kinds (numbers and texts) goes as text,
// as the server would read them written in the statement; NULL anywhere. Returns the rows
// affected, every row together; raises as ExecuteWithValues does, and at the first refused row
// (the rows before it stay written in the open transaction, which the caller rolls back).
qint64 ExecuteWithRows(TSQLConnection& connection, const QString& statement, int columns, const QVariantList& values);

// The parts of an INSERT or REPLACE statement "... VALUES (row), (row), ... rest" (outside quoted
// texts and comments), as the data layer reads them to send rows; none for another statement.
struct TLignesInsertion {
    QString Avant;  // up to the first row
    QString Ligne;  // the first row, parentheses included
    QString Apres;  // after the last row
    int Lignes = 0;
    bool Identiques = false;  // every row is the same text as the first
    int MarquesParLigne = 0;  // "?" marks in the first row
    bool MarquesAilleurs = false;  // "?" marks outside the rows
};
std::optional<TLignesInsertion> LignesInsertion(const QString& statement);
