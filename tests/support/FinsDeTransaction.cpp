/*
 * Acts on the raw MYSQL link beneath a Qt connection, so that neither Qt nor TSQLConnection
 * notices what the server has lost. One function ends the open transaction, another closes the
 * prepared statements, and TFinsDeTransaction calls the first from a ConnexionsTest hook just
 * before chosen statements.
 */
#include "FinsDeTransaction.h"

#include "ConnexionsTest.h"
#include "Database.h"

#include <QSqlDriver>

#include <gtest/gtest.h>
#include <mysql.h>

#include <vector>

void TerminerTransactionDansLeDos(TSQLConnection& Connexion)
{
    const QVariant h = Connexion.Handle().driver()->handle();
    ASSERT_TRUE(h.isValid());
    // The variant stores a MYSQL*, so constData() points to that pointer and needs one more
    // dereference.
    MYSQL* mysql = *static_cast<MYSQL* const*>(h.constData());
    ASSERT_NE(mysql, nullptr);
    const unsigned int etat = mysql->server_status;
    ASSERT_TRUE(etat & SERVER_STATUS_IN_TRANS) << "no transaction held by the server's last answer";
    ASSERT_EQ(mysql_real_query(mysql, "ROLLBACK", 8), 0) << mysql_error(mysql);
    ASSERT_FALSE(mysql->server_status & SERVER_STATUS_IN_TRANS);
    mysql->server_status = etat;
}

int OublierPrepareesDansLeDos(TSQLConnection& Connexion)
{
    const QVariant h = Connexion.Handle().driver()->handle();
    MYSQL* mysql = h.isValid() ? *static_cast<MYSQL* const*>(h.constData()) : nullptr;
    if (!mysql) {
        ADD_FAILURE() << "no link to the server";
        return 0;
    }
    // The numbers are gathered first because mysql_stmt_init() and mysql_stmt_close() change the
    // very list being walked.
    std::vector<unsigned long> numeros;
    for (const LIST* l = mysql->stmts; l; l = l->next) {
        const MYSQL_STMT* s = static_cast<const MYSQL_STMT*>(l->data);
        if (s->state >= MYSQL_STMT_PREPARED) numeros.push_back(s->stmt_id);
    }
    for (const unsigned long n : numeros) {
        // A statement of the test's own, prepared, then closed under the number of the link's one:
        // the server closes that one, and answers nothing.
        MYSQL_STMT* s = mysql_stmt_init(mysql);
        if (!s || mysql_stmt_prepare(s, "SELECT 1", 8) != 0) {
            ADD_FAILURE() << "cannot prepare on the link: " << mysql_error(mysql);
            if (s) mysql_stmt_close(s);
            return 0;
        }
        // If the link holds number 5 and this statement was given 8, the close sends 5, and the
        // link's own statement still believes it is prepared.
        s->stmt_id = n;
        mysql_stmt_close(s);
    }
    return int(numeros.size());
}

TFinsDeTransaction::TFinsDeTransaction(TSQLConnection* Connexion, const QString& Debut, int Fois) : restantes_(Fois)
{
    ConnexionsTest::AvantInstructionEnTransaction([this, Connexion, Debut](TSQLConnection& c, const QString& instruction) {
        if (&c != Connexion || restantes_ <= 0 || !instruction.trimmed().startsWith(Debut)) return;
        // Counted before the attempt, so Faites() includes one whose checks failed.
        --restantes_;
        ++faites_;
        TerminerTransactionDansLeDos(c);
    });
}

TFinsDeTransaction::~TFinsDeTransaction()
{
    // The hook captures this and must not outlive the object.
    ConnexionsTest::AvantInstructionEnTransaction({});
}
