// The one quoting routine and the object names built from a login.

#include "Database.h"
#include "DbTest.h"
#include "StatementValues.h"

// Checks how SQL text is written and read: values turned into literals, parameters replaced
// outside quotes and comments, the rows of an INSERT picked out, names made fit for identifiers,
// statements told apart by kind. The QuotingTest cases compare strings alone, while the
// ServerModeTest cases send values and statements over real connections and read back what the
// server kept. Both rest on one rule, that a backslash is an ordinary character, which the
// sql_mode of each session has to make true on the server's side.
class QuotingTest : public QtTest {};

TEST_F(QuotingTest, LiteralsOfEachKind)
{
    EXPECT_EQ(SqlLiteral(QVariant()), QStringLiteral("NULL"));
    // Connections run with NO_BACKSLASH_ESCAPES: a quote is doubled, a backslash stays as it is.
    EXPECT_EQ(SqlLiteral(QStringLiteral("O'Neil\\")), QStringLiteral("'O''Neil\\'"));
    EXPECT_EQ(SqlLiteral(12), QStringLiteral("12"));
    EXPECT_EQ(SqlLiteral(12.5), QStringLiteral("12.5"));
    EXPECT_EQ(SqlLiteral(QDate(2020, 3, 15)), QStringLiteral("'2020-03-15'"));
    // Bytes are written as hexadecimal, two digits each, so a byte such as 0xff, which is not
    // valid UTF-8, never has to travel as statement text.
    EXPECT_EQ(SqlLiteral(QByteArray("\x01\xff", 2)), QStringLiteral("X'01ff'"));
    // Only the first six characters are compared, which leaves the number of digits written open.
    EXPECT_EQ(FloatToSql(1.0 / 3.0).left(6), QStringLiteral("0.3333"));
}

TEST_F(QuotingTest, ParametersOutsideQuotesOnly)
{
    const QMap<QString, QVariant> v{{QStringLiteral("a"), QStringLiteral("x")}, {QStringLiteral("b"), 2}};
    // Only :a and :B in plain text are replaced: :B finds the key "b" whatever its case, and the
    // colon of @r:=1 starts no name. The text value arrives quoted, the number bare.
    EXPECT_EQ(BindParameters(QStringLiteral("SELECT ':a', `:a`, :a, :B, @r:=1 -- :a\n"), v),
              QStringLiteral("SELECT ':a', `:a`, 'x', 2, @r:=1 -- :a\n"));
    // A doubled mark leaves the scan inside the text, whether it is taken as one escaped quote or
    // as a close followed by a reopening. The first two :a therefore stay and the third becomes
    // 'x'.
    EXPECT_EQ(BindParameters(QStringLiteral("SELECT 'it''s :a', \"q\"\" :a\", :a"), v),
              QStringLiteral("SELECT 'it''s :a', \"q\"\" :a\", 'x'"));
    // A backslash ends nothing and escapes nothing: the text closes at the quote after it.
    EXPECT_EQ(BindParameters(QStringLiteral("SELECT 'a\\', :a"), v), QStringLiteral("SELECT 'a\\', 'x'"));
    // A name without a value raises an error; it is neither left in the statement nor replaced by
    // NULL.
    EXPECT_THROW(BindParameters(QStringLiteral("SELECT :c"), v), EDatabaseError);
}

// The rows of an INSERT as the data layer reads them to send rows of values: quoted texts,
// identifiers and comments hide their parentheses, commas and marks; rows that differ, marks
// outside the rows and statements of another kind are told apart.
TEST_F(QuotingTest, RowsOfAnInsertReadOutsideQuotesAndComments)
{
    // A statement and the reading expected of it: the text before the rows, the first row, the
    // text after them, the number of rows, whether they are all alike, the marks in one row, and
    // whether a mark stands outside the rows. When trouve is false the other fields are
    // placeholders and are not compared.
    struct Cas {
        const char* sql;
        bool trouve;
        const char *avant, *ligne, *apres;
        int lignes;
        bool identiques;
        int marques;
        bool ailleurs;
    };
    // In the first case three rows, spaced unevenly after their commas, give one Ligne "(?, ?)",
    // Lignes 3 and two marks per row. The last four cases give no result at all: a SELECT as
    // source, an UPDATE, a row left open, and a comma followed by something other than a row.
    const std::vector<Cas> cas = {
        {"INSERT INTO t (a, b) VALUES (?, ?), (?, ?),(?, ?)", true, "INSERT INTO t (a, b) VALUES ", "(?, ?)", "", 3, true, 2, false},
        {"insert into t (a) value (?)", true, "insert into t (a) value ", "(?)", "", 1, true, 1, false},
        // A quote, a parenthesis, a comma and a mark inside texts and identifiers count for nothing.
        {"INSERT INTO `values` (`a)`, b) VALUES (?, 'x), (?''?'), (?, 'x), (?''?') /* ), ? */ ON DUPLICATE KEY UPDATE b = VALUES(b)",
         true, "INSERT INTO `values` (`a)`, b) VALUES ", "(?, 'x), (?''?')", " /* ), ? */ ON DUPLICATE KEY UPDATE b = VALUES(b)", 2, true,
         1, false},
        {"REPLACE INTO t VALUES (?, CONCAT(?, '('), NOW()), (?, CONCAT(?, '('), NOW())", true, "REPLACE INTO t VALUES ",
         "(?, CONCAT(?, '('), NOW())", "", 2, true, 2, false},
        // Rows that differ, a mark after the rows, a mark before them.
        {"INSERT INTO t VALUES (?, 1), (?, 2)", true, "INSERT INTO t VALUES ", "(?, 1)", "", 2, false, 1, false},
        {"INSERT INTO t VALUES (?), (?) ON DUPLICATE KEY UPDATE a = ?", true, "INSERT INTO t VALUES ", "(?)",
         " ON DUPLICATE KEY UPDATE a = ?", 2, true, 1, true},
        {"INSERT INTO t (a) SELECT ? FROM DUAL", false, "", "", "", 0, false, 0, false},
        {"UPDATE t SET a = ? WHERE b IN (SELECT b FROM VALUES (1))", false, "", "", "", 0, false, 0, false},
        {"INSERT INTO t VALUES (?, ", false, "", "", "", 0, false, 0, false},
        {"INSERT INTO t VALUES (?), ?", false, "", "", "", 0, false, 0, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.sql);
        const std::optional<TLignesInsertion> l = LignesInsertion(QString::fromUtf8(c.sql));
        ASSERT_EQ(l.has_value(), c.trouve);
        if (!l) continue;
        EXPECT_EQ(l->Avant, QString::fromUtf8(c.avant));
        EXPECT_EQ(l->Ligne, QString::fromUtf8(c.ligne));
        EXPECT_EQ(l->Apres, QString::fromUtf8(c.apres));
        EXPECT_EQ(l->Lignes, c.lignes);
        EXPECT_EQ(l->Identiques, c.identiques);
        EXPECT_EQ(l->MarquesParLigne, c.marques);
        EXPECT_EQ(l->MarquesAilleurs, c.ailleurs);
    }
}

TEST_F(QuotingTest, ObjectNamesFromLogins)
{
    EXPECT_EQ(UserObjectName(QStringLiteral("notes_trimestrielles_"), QStringLiteral("admin_1")),
              QStringLiteral("notes_trimestrielles_admin_1"));
    // Each character outside the accepted ones becomes its code in four hexadecimal digits: space
    // 0020, apostrophe 0027, backtick 0060.
    EXPECT_EQ(SanitizeIdentifierPart(QStringLiteral("a b'`")), QStringLiteral("a0020b00270060"));
    // The prefix has 22 characters and the login 60; the 82 together must come down to 64, the
    // longest table name the server accepts.
    EXPECT_EQ(UserObjectName(QStringLiteral("Notes_Trim_Enseignant_"), QString(60, QLatin1Char('x'))).size(), 64);
    EXPECT_EQ(QuoteIdentifier(QStringLiteral("a`b")), QStringLiteral("`a``b`"));
}

TEST_F(QuotingTest, DataDefinitionDetection)
{
    EXPECT_TRUE(IsDataDefinition(QStringLiteral("create view x as select 1")));
    EXPECT_TRUE(IsDataDefinition(QStringLiteral("-- c\nDROP TABLE x")));
    // Temporary tables do not count, although the statement begins with the same verb; the server
    // does not commit an open transaction for them either.
    EXPECT_FALSE(IsDataDefinition(QStringLiteral("CREATE TEMPORARY TABLE x (a int)")));
    EXPECT_FALSE(IsDataDefinition(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS x")));
    EXPECT_FALSE(IsDataDefinition(QStringLiteral("SELECT 'CREATE VIEW'")));
    EXPECT_FALSE(IsDataDefinition(QStringLiteral("INSERT INTO t VALUES(1)")));
}

// Every connection runs in the program's own mode whatever the server's, one statement per call;
// values with quotes, backslashes, NUL and control characters come back unchanged, bound or
// written as literals.
class ServerModeTest : public DbTest {};

TEST_F(ServerModeTest, ValuesSurviveEveryServerModeBoundOrQuoted)
{
    // The values aim at what a change of mode would alter: a backslash just before the closing
    // quote, a backslash before a quote, both other quoting marks, and NUL, line ends, tab, code
    // 26 and backspace.
    const QStringList values{QStringLiteral("abc"), QStringLiteral("O'Neil\\"), QStringLiteral("\\' OR 1=1 -- "), QStringLiteral("a\"b`c"),
                             QString(QChar(0)) + QStringLiteral("x\r\n\t") + QChar(26) + QChar(8),
                             QStringLiteral("\\\\'';"), QStringLiteral("été ' \\0")};
    for (const QString& mode : {QString(), QStringLiteral("NO_BACKSLASH_ESCAPES"), QStringLiteral("ANSI_QUOTES,NO_BACKSLASH_ESCAPES")}) {
        SCOPED_TRACE(mode.toStdString());
        // The global mode has to be set before c opens, because a session copies it when it
        // connects.
        GlobalSqlMode global(*Direct, mode);
        TSQLConnection c(nullptr, QStringLiteral("ModeTest"));
        Installer::ConfigureServerConnection(c, Server);
        c.Open();
        {
            TSQLQuery q(nullptr, &c);
            q.SQL << QStringLiteral("SELECT @@SESSION.sql_mode AS m");
            q.Open();
            QStringList got = q.FieldByName(QStringLiteral("m")).AsString().split(QLatin1Char(','));
            QStringList wanted = SessionSqlMode.split(QLatin1Char(','));
            // The server lists the modes in an order of its own, so both lists are sorted; a
            // missing or additional mode still fails.
            got.sort();
            wanted.sort();
            EXPECT_EQ(got, wanted);
        }
        EXPECT_THROW(c.Execute(QStringLiteral("SELECT 1; SELECT 2")), EDatabaseError);
        c.Execute(QStringLiteral("USE %1").arg(QuoteIdentifier(YearDb)));
        // A temporary table belongs to this connection and goes with it, so each mode starts from
        // an empty one.
        c.Execute(QStringLiteral("CREATE TEMPORARY TABLE valeurs (n INT, v TEXT)"));
        for (int i = 0; i < values.size(); ++i) {
            const QString& v = values[i];
            SCOPED_TRACE(i);
            TSQLQuery bound(nullptr, &c);
            bound.SQL << QStringLiteral("INSERT INTO valeurs (n, v) VALUES (:n, :v)");
            // Each value is stored twice: under an even n as a bound parameter, under the next odd
            // n as a literal. For i = 3 these are rows 6 and 7.
            bound.Bind(QStringLiteral("n"), 2 * i).Bind(QStringLiteral("v"), v);
            bound.ExecSQL();
            c.Execute(QStringLiteral("INSERT INTO valeurs (n, v) VALUES (%1, %2)").arg(2 * i + 1).arg(QuotedStr(v)));
            TSQLQuery back(nullptr, &c);
            // The value is bound once more as the search key, so both rows must equal it on the
            // server too, not only once read back.
            back.SQL << QStringLiteral("SELECT n, v, CHAR_LENGTH(v) AS longueur FROM valeurs WHERE v = :v ORDER BY n");
            back.Bind(QStringLiteral("v"), v);
            back.Open();
            ASSERT_EQ(back.RecordCount(), 2);
            for (back.First(); !back.Eof(); back.Next()) {
                EXPECT_EQ(back.FieldByName(QStringLiteral("v")).AsString(), v);
                // CHAR_LENGTH counts characters and size() counts UTF-16 units; they agree here
                // because no value has a character that needs two units.
                EXPECT_EQ(back.FieldByName(QStringLiteral("longueur")).AsInteger(), v.size());
            }
        }
        EXPECT_EQ(c.Run(QStringLiteral("SELECT * FROM valeurs")).size(), 2 * values.size());
    }
}

TEST_F(ServerModeTest, StatementsThatWouldCommitAreRefusedInsideATransaction)
{
    // The table is created before the transaction starts, since CREATE TABLE is itself among the
    // statements refused inside one.
    Direct->Execute(QStringLiteral("CREATE TABLE t_tx (a INT)"));
    TSQLConnection& c = *Direct;
    c.StartTransaction();
    // This row is the witness: had any statement below committed, it would survive the rollback
    // and the final count would be 1.
    c.Execute(QStringLiteral("INSERT INTO t_tx VALUES (1)"));
    for (const char* sql : {"GRANT SELECT ON t_tx TO 'duruzi'@'localhost'", "REVOKE SELECT ON t_tx FROM 'duruzi'@'localhost'",
                            "LOCK TABLES t_tx WRITE", "UNLOCK TABLES", "SET autocommit = 1", "set @@autocommit = 1",
                            "SET SESSION autocommit = 0", "BEGIN", "START TRANSACTION", "ANALYZE TABLE t_tx",
                            "OPTIMIZE TABLE t_tx", "COMMIT", "/* x */ begin work", "CREATE TABLE t2 (a INT)"}) {
        SCOPED_TRACE(sql);
        EXPECT_THROW(c.Execute(QString::fromLatin1(sql)), EDatabaseError);
        // The exception alone would prove too little, as the server can commit first and then fail
        // the statement.
        EXPECT_TRUE(c.InTransaction());
    }
    // Here autocommit is only a text given to a user variable; what counts is the variable being
    // set, not the word.
    EXPECT_FALSE(CommitsImplicitly(QStringLiteral("SET @a = 'autocommit'")));
    EXPECT_TRUE(CommitsImplicitly(QStringLiteral("SET @@session.autocommit = 1")));
    EXPECT_FALSE(CommitsImplicitly(QStringLiteral("SELECT 'BEGIN'")));
    EXPECT_FALSE(CommitsImplicitly(QStringLiteral("SET TRANSACTION ISOLATION LEVEL READ COMMITTED")));
    c.Rollback();
    EXPECT_EQ(Count(QStringLiteral("t_tx")), 0);  // nothing was committed behind the transaction's back
}

// An INSERT ... SELECT tells the rows its SELECT gave, inserted or updated, sent with bound values
// or as text; another statement tells none.
TEST_F(ServerModeTest, InsertSelectTellsTheRowsItsSelectGave)
{
    TSQLConnection c(nullptr, QStringLiteral("RecordsTest"));
    Installer::ConfigureServerConnection(c, Server);
    c.Open();
    c.Execute(QStringLiteral("USE %1").arg(QuoteIdentifier(YearDb)));
    c.Execute(QStringLiteral("CREATE TEMPORARY TABLE cibles (n INT PRIMARY KEY, v INT)"));
    c.Execute(QStringLiteral("INSERT INTO cibles (n, v) VALUES (1, 0), (2, 0)"));
    // A negative bound sends the statement as plain text with no parameter. The count is read from
    // the same query object, after ExecSQL.
    auto run = [&](const QString& statement, int bound) {
        TSQLQuery q(nullptr, &c);
        q.SQL << statement;
        if (bound >= 0) q.Bind(QStringLiteral("b"), bound);
        q.ExecSQL();
        return q.RecordsSelected();
    };
    // seq_1_to_5 is a table of MariaDB's Sequence engine that yields 1 to 5 without being created;
    // %1 takes either the parameter or a number.
    const QString upsert = QStringLiteral("INSERT INTO cibles (n, v) SELECT seq, 1 FROM seq_1_to_5 WHERE seq <= %1 "
                                          "ON DUPLICATE KEY UPDATE v = VALUES(v)");
    // The affected-rows figure would be 6 here, as the server counts 2 for each updated row and 1
    // for each inserted one.
    EXPECT_EQ(run(upsert.arg(QStringLiteral(":b")), 4), 4);  // two updated, two inserted
    EXPECT_EQ(run(upsert.arg(QStringLiteral(":b")), 4), 4);  // nothing changed
    EXPECT_EQ(run(upsert.arg(3), -1), 3);
    // A SELECT that gives no row tells 0, which stays distinct from the -1 of a statement that has
    // no such count.
    EXPECT_EQ(run(upsert.arg(QStringLiteral(":b")), 0), 0);
    EXPECT_EQ(run(QStringLiteral("UPDATE cibles SET v = 2 WHERE n = :b"), 1), -1);
    EXPECT_EQ(run(QStringLiteral("INSERT INTO cibles (n, v) VALUES (9, :b)"), 1), -1);
}
