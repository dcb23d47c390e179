// A transaction that a node of a replicated cluster aborts while the program waits between two of
// its statements, to apply another node's write to a row the transaction changed: the statement the
// program sends next reaches a node that no longer holds the transaction. Whether that statement is
// a plain one, a statement with values sent with its preparation, or one the link prepared in an
// earlier write (its execution sent alone), it stores nothing of its own and the write is refused
// as the conflict it is; nothing of it is left on any node, and no statement the link prepared
// before runs in its stead; the link's kept statements serve on afterwards.
//
// Needs a second node of the cluster (DURUZI_TEST_SECOND_PORT); scripts/cluster-test.sh runs it.
// Skipped otherwise.

#include "DbTest.h"
#include "RoundTrips.h"
#include "StatementValues.h"
#include "TQDataModuleU.h"

#include <QSqlQuery>

#include <functional>
#include <iterator>
#include <memory>

class ClusterLostTransaction : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        second_ = qEnvironmentVariable("DURUZI_TEST_SECOND_PORT");
        if (second_.isEmpty()) GTEST_SKIP() << "no second node of a cluster (DURUZI_TEST_SECOND_PORT; scripts/cluster-test.sh)";
        Exec(QStringLiteral("CREATE TABLE t_grappe (id INT PRIMARY KEY, v INT NOT NULL)"));
        Exec(QStringLiteral("INSERT INTO t_grappe VALUES (1, 0)"));
        Exec(QStringLiteral("CREATE TABLE t_suite (id INT AUTO_INCREMENT PRIMARY KEY, n INT NOT NULL, t VARCHAR(20) NULL)"));
    }

    // A link to the node of the port, in the year's database, whose reads wait until the node has
    // applied what the cluster committed before them.
    std::unique_ptr<TSQLConnection> Noeud(const QString& port)
    {
        Installer::ServerSettings s = Server;
        s.port = port;
        auto c = std::make_unique<TSQLConnection>(nullptr, QStringLiteral("Noeud") + port);
        Installer::ConfigureServerConnection(*c, s);
        c->Open();
        c->Execute(QStringLiteral("SET SESSION wsrep_sync_wait = 15"));
        c->Execute(QStringLiteral("USE %1").arg(QuoteIdentifier(YearDb)));
        return c;
    }

    int Lu(TSQLConnection& c, const QString& sql)
    {
        QSqlQuery q = c.Run(sql);
        return q.next() ? q.value(0).toInt() : -1;
    }

    QString second_;
};

// The data module's link on node 1 changes the row, then waits; node 2 changes the same row and
// commits, and node 1, applying it, aborts the data module's transaction. The next statement, of
// each kind in turn, is refused as a conflict, the transaction rolled back, and neither node holds
// anything of it; the same write untouched is then stored.
TEST_F(ClusterLostTransaction, AStatementSentAfterTheNodeAbortedTheTransactionStoresNothingOfItsOwn)
{
    TSQLConnection& c = *TQDataModule->TQSQLConnection;
    const std::unique_ptr<TSQLConnection> autre = Noeud(second_);
    const std::unique_ptr<TSQLConnection> lecteur = Noeud(Server.port);
    const struct {
        const char* nom;
        std::function<void()> suite;
        // Run in the transaction before the node aborts it; and the exchanges the next statement
        // takes, when the case is about them.
        std::function<void()> avant = {};
        qint64 echanges = 0;
    } cas[] = {
        {"plain insert", [&c] { c.Execute(QStringLiteral("INSERT INTO t_suite (n) VALUES (1)")); }},
        {"insert with values, prepared with its first execution",
         [&c] { ExecuteWithValues(c, QStringLiteral("INSERT INTO t_suite (n, t) VALUES (?, 'premier')"), {2}); }},
        {"insert with values, prepared on the link before",
         [&c] { ExecuteWithValues(c, QStringLiteral("INSERT INTO t_suite (n) VALUES (?)"), {3}); }},
        // The statement the link prepared last, a write of nested SELECTs, closed after its run:
        // the next statement goes with its preparation, in one exchange, and nothing runs in its
        // stead.
        {"insert with values, prepared with its first execution after a statement the link closed",
         [&c] { ExecuteWithValues(c, QStringLiteral("INSERT INTO t_suite (n, t) VALUES (?, 'apres')"), {4}); },
         [&c] {
             ExecuteWithValues(c, QStringLiteral("INSERT INTO t_suite (n, t) SELECT ?, 'imbriquee' FROM (SELECT 1 AS u) X"), {5});
         },
         1},
    };
    // The statement of the third kind prepared on the link, by a write of its own.
    c.StartTransaction();
    ExecuteWithValues(c, QStringLiteral("INSERT INTO t_suite (n) VALUES (?)"), {0});
    c.Commit();
    int attendu = 1;
    for (const auto& k : cas) {
        SCOPED_TRACE(k.nom);
        c.StartTransaction();
        EXPECT_EQ(ExecuteWithValues(c, QStringLiteral("UPDATE t_grappe SET v = v + ? WHERE id = 1"), {1}), 1);
        if (k.avant) k.avant();
        autre->Execute(QStringLiteral("UPDATE t_grappe SET v = v + 100 WHERE id = 1"));
        // Node 1 has applied node 2's write: the data module's transaction is gone.
        EXPECT_EQ(Lu(*lecteur, QStringLiteral("SELECT v FROM t_grappe WHERE id = 1")), attendu * 100);
        const qint64 echanges = RoundTrips();
        try {
            k.suite();
            c.Commit();
            ADD_FAILURE() << "the write went through a transaction the node had aborted";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.Code, 1213) << e.Message.toStdString();
        }
        if (k.echanges > 0) EXPECT_EQ(RoundTrips() - echanges, k.echanges);
        c.Rollback();
        EXPECT_FALSE(c.InTransaction());
        // Nothing of the link's ran on its own: not the statement, nor one the link prepared
        // before it run in its stead with its values.
        EXPECT_EQ(Lu(*autre, QStringLiteral("SELECT v FROM t_grappe WHERE id = 1")), attendu * 100);
        EXPECT_EQ(Lu(*lecteur, QStringLiteral("SELECT COUNT(*) FROM t_suite")), 1);
        EXPECT_EQ(Lu(*autre, QStringLiteral("SELECT COUNT(*) FROM t_suite")), 1);
        ++attendu;
    }
    // Untouched, the same writes are stored.
    c.StartTransaction();
    EXPECT_EQ(ExecuteWithValues(c, QStringLiteral("UPDATE t_grappe SET v = v + ? WHERE id = 1"), {1}), 1);
    for (const auto& k : cas) k.suite();
    c.Commit();
    EXPECT_EQ(Lu(*autre, QStringLiteral("SELECT COUNT(*) FROM t_suite")), 1 + int(std::size(cas)));
    EXPECT_EQ(Lu(*autre, QStringLiteral("SELECT v FROM t_grappe WHERE id = 1")), int(std::size(cas)) * 100 + 1);
}
