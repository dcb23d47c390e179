// Transactions of the data module: a rollback that fails after an error keeps that first error; a
// school year that may not be written takes no write.

#include "AnneeModifiable.h"
#include "Application.h"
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
    // A refusal, not a failure: its own text, as a warning, without "Une erreur est survenue".
    EXPECT_EQ(DialogTest::Texts(),
              QStringList{QStringLiteral("L'année scolaire 2001/2002 n'est pas l'année active : ses données ne "
                                         "peuvent être modifiées que par un utilisateur ayant le droit « Modifier "
                                         "les Archives ».")});
    EXPECT_EQ(DialogTest::Messages()[0].type, TMsgDlgType::mtWarning);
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

// A refusal (another workstation, the year, a rule of the program) keeps its own words on its way
// up, whatever failure prefix a routine puts over the errors it passes on, and the last guard shows
// it as a warning; a failure keeps the prefix and shows as an error.
TEST_F(TransactionTest, ARefusalKeepsItsOwnWordsOnItsWayUpAndAtTheLastGuard)
{
    const QString prefixe = QStringLiteral("Une erreur est survenue. Opération annulée.\r\n");
    const struct {
        const char* nom;
        std::function<void()> lever;
        QString texte;  // after Relancer(e, prefixe)
        bool refus;
        int code;
    } cas[] = {
        {"refus", [] { throw ERefus(QStringLiteral("Un autre poste a pris ce rang.")); }, QStringLiteral("Un autre poste a pris ce rang."), true,
         0},
        {"verrou mortel", [] { throw EDatabaseError(MessageConflitEcriture, 1213); }, MessageConflitEcriture, true, 1213},
        {"attente de verrou", [] { throw EDatabaseError(QStringLiteral("retenues par un autre poste"), 1205); },
         QStringLiteral("retenues par un autre poste"), true, 1205},
        {"échec", [] { throw Exception(QStringLiteral("disque plein")); }, prefixe + QStringLiteral("disque plein"), false, 0},
        {"échec du serveur", [] { throw EDatabaseError(QStringLiteral("table absente"), 1146); }, prefixe + QStringLiteral("table absente"),
         false, 1146},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        try {
            try {
                c.lever();
            } catch (const std::exception& e) {
                Relancer(e, prefixe);
            }
            ADD_FAILURE() << "nothing raised";
        } catch (const std::exception& e) {
            EXPECT_EQ(ExceptionMessage(e), c.texte);
            EXPECT_EQ(EstRefus(e), c.refus);
            const auto* db = dynamic_cast<const EDatabaseError*>(&e);
            EXPECT_EQ(db ? db->Code : 0, c.code);
            EXPECT_EQ(TexteEchecEcriture(e), c.refus ? c.texte : MessageOperationAnnulee + c.texte);
            DialogTest::Reset();
            TApplication::SignalerErreur(e);
            ASSERT_EQ(DialogTest::Messages().size(), 1u);
            EXPECT_EQ(DialogTest::Messages()[0].text, c.refus ? c.texte : QStringLiteral("Une erreur est survenue :\r\n") + c.texte);
            EXPECT_EQ(DialogTest::Messages()[0].type, c.refus ? TMsgDlgType::mtWarning : TMsgDlgType::mtError);
        }
    }
    DialogTest::Reset();
}
