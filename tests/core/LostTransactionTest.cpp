// A transaction that the server ends while the program is still inside it, without an error (a
// node of a cluster aborts it while answering a statement, as it applies another node's write): the
// next statements would run outside any transaction and each commit on its own. Every answer of the
// server says whether it still holds the transaction; the data layer reads it after each statement
// (and between the preparation and the execution of the driver's prepared query), and outside its
// transactions the session may not write, so that a write that reaches the server after the end is
// refused; it rolls back, runs the write once more, and refuses it in French when it is lost again.
// Here the transaction is ended behind the data layer's back, through the client library's own
// link, the link left believing it holds.

#include "ConnexionsTest.h"
#include "DbTest.h"
#include "EcritureEnTransaction.h"
#include "FinsDeTransaction.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"

#include <QSqlQuery>

class LostTransaction : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        Exec(QStringLiteral("CREATE TABLE t_perte (a INT NOT NULL, b VARCHAR(20) NULL)"));
    }

    // A write of six statements, each way the data layer sends one: a plain insert, a read with a
    // bound value, a plain read, a read and an insert through the driver's own prepared query, an
    // insert with bound values; then its journal row.
    void Ecriture()
    {
        TSQLConnection& c = *TQDataModule->TQSQLConnection;
        TTQDataModule::Exec(TQDataModule->SQLQuery1, QStringLiteral("INSERT INTO t_perte (a) VALUES (1)"));
        {
            TEntityQuery q(QStringLiteral("ProviderPerteLue"), true);
            q.Open({QStringLiteral("SELECT COUNT(*) AS n FROM t_perte WHERE a = :a")}, {{QStringLiteral("a"), 1}});
        }
        {
            TEntityQuery q(QStringLiteral("ProviderPerteToutes"), true);
            q.Open({QStringLiteral("SELECT a, b FROM t_perte ORDER BY a")});
        }
        {
            QSqlQuery q = c.Run(QStringLiteral("SELECT a FROM t_perte WHERE a >= ?"), {1});
            while (q.next()) {
            }
        }
        c.Run(QStringLiteral("INSERT INTO t_perte (a, b) VALUES (?, ?)"), {2, QStringLiteral("préparée")});
        TTQDataModule::Exec(TQDataModule->SQLQuery1, QStringLiteral("INSERT INTO t_perte (b, a) VALUES (:b, :a)"),
                            {{QStringLiteral("a"), 3}, {QStringLiteral("b"), QStringLiteral("liée")}});
    }

    bool Ecrire()
    {
        return EcrireEnTransaction([this] { Ecriture(); },
                                   {QStringLiteral("admin"), QStringLiteral("Essai perdu"), QStringLiteral("Ajout"), QStringLiteral("Essais")});
    }

    QStringList Lignes()
    {
        QStringList out;
        for (const QVariantList& r : Rows(QStringLiteral("SELECT a, IFNULL(b, '-') FROM t_perte ORDER BY a, b")))
            out << r[0].toString() + QLatin1Char(' ') + r[1].toString();
        return out;
    }

    // The rows of the whole write.
    const QStringList entiere{QStringLiteral("1 -"), QStringLiteral("2 préparée"), QStringLiteral("3 liée")};

    // The write, its transaction ended behind its back before the statement that starts with
    // debut: once, and the write runs again and is stored once; on every run, and it is refused in
    // French with nothing stored.
    void EcrireFinie(const char* debut)
    {
        for (const int fois : {1, 2}) {
            SCOPED_TRACE(fois);
            Exec(QStringLiteral("DELETE FROM t_perte"));
            Exec(QStringLiteral("DELETE FROM journal"));
            DialogTest::Reset();
            bool ok = false;
            int faites = 0;
            {
                const TFinsDeTransaction fins(TQDataModule->TQSQLConnection, QString::fromUtf8(debut), fois);
                ok = Ecrire();
                faites = fins.Faites();
            }
            EXPECT_EQ(faites, fois) << "the transaction was not ended as often as asked: the write did not run again";
            EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());
            EXPECT_EQ(ok, fois == 1);
            EXPECT_EQ(Lignes(), fois == 1 ? entiere : QStringList{});
            EXPECT_EQ(Count(QStringLiteral("journal")), fois == 1 ? 1 : 0);
            EXPECT_EQ(DialogTest::Texts(), fois == 1 ? QStringList{} : QStringList{MessageConflitEcriture})
                << DialogTest::Texts().join('\n').toStdString();
        }
        DialogTest::Reset();
    }
};

// The server ends the transaction before one statement of the write (the statement that follows
// is then sent to a server that holds none): once, and the write runs again and is stored once;
// on every run, and it is refused in French with nothing stored. Each way of sending a statement
// is met: a read that comes after the end must stop the write before anything else is sent; a
// prepared statement must stop between its preparation and its execution.
TEST_F(LostTransaction, AWriteWhoseTransactionTheServerEndedSilentlyRunsAgainOrIsRefusedAndLeavesNothing)
{
    const struct {
        const char* nom;
        const char* debut;  // the statement the transaction is ended before
    } cas[] = {
        {"read with a bound value", "SELECT COUNT(*) AS n FROM t_perte"},
        {"plain read", "SELECT a, b FROM t_perte"},
        {"read by the driver's prepared query", "SELECT a FROM t_perte WHERE a >= ?"},
        {"insert by the driver's prepared query", "INSERT INTO t_perte (a, b) VALUES (?, ?)"},
        {"insert with bound values", "INSERT INTO t_perte (b, a)"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        EcrireFinie(c.debut);
    }

    // Untouched, the write is stored with no statement more than it has: the status is read from
    // the answers the server sends anyway, and a statement that would reach a server which ended
    // the transaction may not write outside it (the session's default of read only), so that a
    // statement with values the link prepared before goes alone, in one exchange.
    Exec(QStringLiteral("DELETE FROM t_perte"));
    Exec(QStringLiteral("DELETE FROM journal"));
    const qint64 avant = TSQLConnection::StatementsSent();
    EXPECT_TRUE(Ecrire());
    const qint64 envoyees = TSQLConnection::StatementsSent() - avant;
    EXPECT_EQ(Lignes(), entiere);
    EXPECT_EQ(Count(QStringLiteral("journal")), 1);
    // START TRANSACTION (the link only read since its last one), the six statements (the driver's
    // prepared query counts three exchanges), the server clock and the journal row, COMMIT. The
    // last insert, which the link stopped keeping when the server refused it above, is prepared
    // again with its run, in the same exchange: the statement the link prepared last is closed.
    EXPECT_EQ(envoyees, 1 + 6 + 2 * 2 + 2 + 1);
}

// The server ends the transaction before a plain write, or before a statement with values the
// link prepared in an earlier write (the execution then goes alone): the statement runs outside
// the transaction, where the session may not write. It is refused instead of being stored on its
// own; the write runs again and is stored once, or is refused and leaves nothing.
TEST_F(LostTransaction, AWriteSentToAServerThatEndedTheTransactionIsNeverStoredOnItsOwn)
{
    ASSERT_TRUE(Ecrire());  // every statement of the write prepared on the link
    const struct {
        const char* nom;
        const char* debut;
    } cas[] = {
        {"plain insert", "INSERT INTO t_perte (a) VALUES (1)"},
        {"insert with bound values, prepared before", "INSERT INTO t_perte (b, a)"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        EcrireFinie(c.debut);
    }
}

// Outside a transaction nothing is checked: a statement in autocommit is answered without a
// transaction, as it should be.
TEST_F(LostTransaction, StatementsOutsideATransactionAreNotTakenForALostOne)
{
    TSQLConnection& c = *TQDataModule->TQSQLConnection;
    c.Execute(QStringLiteral("INSERT INTO t_perte (a) VALUES (7)"));
    c.Run(QStringLiteral("INSERT INTO t_perte (a, b) VALUES (?, ?)"), {8, QStringLiteral("x")});
    TTQDataModule::Exec(TQDataModule->SQLQuery1, QStringLiteral("INSERT INTO t_perte (a) VALUES (:a)"), {{QStringLiteral("a"), 9}});
    EXPECT_EQ(Lignes(), (QStringList{QStringLiteral("7 -"), QStringLiteral("8 x"), QStringLiteral("9 -")}));
    EXPECT_FALSE(c.RolledBackByServer());
}

// The server forgets the statements the link kept prepared, the link not told (a node of a cluster
// that aborts the link's transaction may lose one with it). Inside a write, the statement that
// meets the loss ran nothing: the write is taken for the conflict it is and runs again from its
// start, preparing afresh, and is stored once. Outside a transaction, the statement is prepared
// again and runs once. The link then runs on with what it prepared since.
TEST_F(LostTransaction, AStatementTheServerNoLongerHoldsPreparedIsPreparedAgainAndRunsOnce)
{
    TSQLConnection& c = *TQDataModule->TQSQLConnection;
    ASSERT_TRUE(Ecrire());  // every statement of the write prepared on the link
    for (const char* debut : {"SELECT COUNT(*) AS n FROM t_perte", "INSERT INTO t_perte (b, a)"}) {
        SCOPED_TRACE(debut);
        Exec(QStringLiteral("DELETE FROM t_perte"));
        Exec(QStringLiteral("DELETE FROM journal"));
        DialogTest::Reset();
        int oubliees = 0, restantes = 1;
        ConnexionsTest::AvantInstructionEnTransaction([&](TSQLConnection& l, const QString& instruction) {
            if (&l != &c || restantes == 0 || !instruction.trimmed().startsWith(QString::fromUtf8(debut))) return;
            --restantes;
            oubliees = OublierPrepareesDansLeDos(l);
        });
        int essais = 0;
        const bool ok = EcrireEnTransaction([&] {
            ++essais;
            Ecriture();
        },
                                            {QStringLiteral("admin"), QStringLiteral("Essai perdu"), QStringLiteral("Ajout"),
                                             QStringLiteral("Essais")});
        ConnexionsTest::AvantInstructionEnTransaction({});
        EXPECT_GT(oubliees, 0);
        EXPECT_TRUE(ok);
        EXPECT_EQ(essais, 2) << "the write did not meet the loss, or did not run again from its start";
        EXPECT_TRUE(DialogTest::Texts().isEmpty()) << DialogTest::Texts().join('\n').toStdString();
        EXPECT_FALSE(c.InTransaction());
        EXPECT_EQ(Lignes(), entiere);
        EXPECT_EQ(Count(QStringLiteral("journal")), 1);
    }
    DialogTest::Reset();

    // Outside a transaction: a write and a read with values, each kept, then lost, run once more.
    Exec(QStringLiteral("DELETE FROM t_perte"));
    const QString inserer = QStringLiteral("INSERT INTO t_perte (a, b) VALUES (?, ?)");
    const QString lire = QStringLiteral("SELECT COUNT(*) FROM t_perte WHERE a >= ?");
    const auto compter = [&](int a) {
        QSqlQuery q = c.Run(lire, {a});
        return q.next() ? q.value(0).toInt() : -1;
    };
    c.Run(inserer, {7, QStringLiteral("avant")});
    EXPECT_EQ(compter(7), 1);
    EXPECT_GT(OublierPrepareesDansLeDos(c), 0);
    c.Run(inserer, {8, QStringLiteral("après")});
    EXPECT_EQ(compter(7), 2);
    c.Run(inserer, {9, QStringLiteral("encore")});
    EXPECT_EQ(compter(9), 1);
    EXPECT_EQ(Lignes(), (QStringList{QStringLiteral("7 avant"), QStringLiteral("8 après"), QStringLiteral("9 encore")}));
}
