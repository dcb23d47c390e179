// Transactions of the data module: a rollback that fails after an error keeps that first error; a
// school year that may not be written takes no write.

#include "AnneeModifiable.h"
#include "DbTest.h"
#include "EcritureEnTransaction.h"
#include "LoginState.h"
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

// A past school year may be written only with "Modifier les Archives": every write refuses there
// before it starts, its journal row included, except those any login may make (a password, a
// printout's temporary tables).
TEST_F(TransactionTest, AYearThatMayNotBeWrittenRefusesTheWriteAndKeepsNothing)
{
    Direct->Execute(QStringLiteral("CREATE TABLE t_archive (a INT)"));
    const auto ecrire = [] {
        return EcrireEnTransaction([] { TTQDataModule::Exec(TQDataModule->SQLQuery1, QStringLiteral("INSERT INTO t_archive VALUES (1)")); },
                                   {QStringLiteral("admin"), QStringLiteral("Essai"), QStringLiteral("Ajout"), QStringLiteral("Essais")});
    };
    Session().Annee = QStringLiteral("2001/2002");
    Session().AnneeActive = false;
    Session().CanEditArchive = false;
    EXPECT_FALSE(ecrire());
    EXPECT_EQ(DialogTest::Texts(),
              QStringList{MessageOperationAnnulee + QStringLiteral("L'année scolaire 2001/2002 n'est pas l'année active : ses données ne "
                                                                   "peuvent être modifiées que par un utilisateur ayant le droit « Modifier "
                                                                   "les Archives ».")});
    EXPECT_EQ(Count(QStringLiteral("t_archive")), 0);
    EXPECT_EQ(Count(QStringLiteral("journal")), 0);
    EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());

    DialogTest::Reset();
    {
        const TEcritureHorsAnneeModifiable permise;
        EXPECT_TRUE(ecrire());
    }
    EXPECT_FALSE(ecrire());
    EXPECT_EQ(Count(QStringLiteral("t_archive")), 1);

    Session().CanEditArchive = true;  // the right "Modifier les Archives"
    DialogTest::Reset();
    EXPECT_TRUE(ecrire());
    EXPECT_TRUE(DialogTest::Texts().isEmpty());
    EXPECT_EQ(Count(QStringLiteral("t_archive")), 2);
    EXPECT_EQ(Count(QStringLiteral("journal")), 2);
}
