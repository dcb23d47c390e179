#include "FinsDeTransaction.h"

#include "ConnexionsTest.h"
#include "Database.h"

#include <QSqlDriver>

#include <gtest/gtest.h>
#include <mysql.h>

void TerminerTransactionDansLeDos(TSQLConnection& Connexion)
{
    const QVariant h = Connexion.Handle().driver()->handle();
    ASSERT_TRUE(h.isValid());
    MYSQL* mysql = *static_cast<MYSQL* const*>(h.constData());
    ASSERT_NE(mysql, nullptr);
    const unsigned int etat = mysql->server_status;
    ASSERT_TRUE(etat & SERVER_STATUS_IN_TRANS) << "no transaction held by the server's last answer";
    ASSERT_EQ(mysql_real_query(mysql, "ROLLBACK", 8), 0) << mysql_error(mysql);
    ASSERT_FALSE(mysql->server_status & SERVER_STATUS_IN_TRANS);
    mysql->server_status = etat;
}

TFinsDeTransaction::TFinsDeTransaction(TSQLConnection* Connexion, const QString& Debut, int Fois) : restantes_(Fois)
{
    ConnexionsTest::AvantInstructionEnTransaction([this, Connexion, Debut](TSQLConnection& c, const QString& instruction) {
        if (&c != Connexion || restantes_ <= 0 || !instruction.trimmed().startsWith(Debut)) return;
        --restantes_;
        ++faites_;
        TerminerTransactionDansLeDos(c);
    });
}

TFinsDeTransaction::~TFinsDeTransaction()
{
    ConnexionsTest::AvantInstructionEnTransaction({});
}
