#pragma once
// A statement whose values are given in the order of its "?" marks, for the statements that carry
// many rows at once (a class's students in one INSERT): the values go bound, with the statement,
// in one exchange with the server, without a name for each of them.

#include <QString>
#include <QVariantList>

class TSQLConnection;

// Runs the statement on the connection, each "?" mark taking the next value (bound, never written
// into the text; at most 65,535 of them). Returns the rows affected; raises EDatabaseError as
// TSQLQuery::ExecSQL does, and refuses a statement that would end an open transaction.
qint64 ExecuteWithValues(TSQLConnection& connection, const QString& statement, const QVariantList& values);
