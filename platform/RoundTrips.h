#pragma once
// Round trips to the database servers by this process, every connection together: one per
// statement, a statement with bound values included (the client library prepares and executes it
// in one exchange with the server, or executes with its new values the statement the link
// prepared before; inside a transaction its first run on a link may send its preparation alone
// first, see ExecuteDirect), and those of opening a link (its handshake and the session's
// settings). The benchmarks and the tests of the set-based computations read it before and after
// a computation.

#include <QtGlobal>

qint64 RoundTrips();

// Statements sent to the servers by this process, every connection together: one per statement
// however many exchanges it takes (a statement prepared by the driver takes three) and whatever
// its values, the opening of a link not counted. Read like RoundTrips, before and after a piece of
// work.
qint64 StatementsRun();

// Rows of results the servers sent back to the queries and datasets of this process, every
// connection together: what the data units read. Read like RoundTrips, before and after a piece of
// work.
qint64 RowsReceived();

// The round trips of opening a link to a named database (one fewer for a link without one).
constexpr int RoundTripsOfOpening = 9;
