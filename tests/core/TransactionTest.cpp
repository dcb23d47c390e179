// Transactions of the data module: a rollback that fails after an error keeps that first error.

#include "DbTest.h"
#include "JournalU.h"
#include "TQDataModuleU.h"

class TransactionTest : public DbTest {};

TEST_F(TransactionTest, AFailedRollbackKeepsTheFirstError)
{
    Direct->Execute(QStringLiteral("CREATE TABLE t_rb (a INT)"));
    const bool ok = EcrireEnTransaction([&] {
        TTQDataModule::Exec(TQDataModule->SQLQuery1, QStringLiteral("INSERT INTO t_rb VALUES (1)"));
        TSQLQuery id(nullptr, TQDataModule->TQSQLConnection);
        id.SQL << QStringLiteral("SELECT CONNECTION_ID() AS id");
        id.Open();
        // The link is cut: the rollback that follows the first error cannot reach the server.
        Direct->Execute(QStringLiteral("KILL CONNECTION %1").arg(id.FieldByName(QStringLiteral("id")).AsLargeInt()));
        throw Exception(QStringLiteral("première erreur"));
    });
    EXPECT_FALSE(ok);
    ASSERT_EQ(DialogTest::Texts().size(), 1);
    EXPECT_EQ(DialogTest::Texts()[0], MessageOperationAnnulee + QStringLiteral("première erreur"));
    DialogTest::Reset();
    EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());
    EXPECT_EQ(Count(QStringLiteral("t_rb")), 0);
}
