// The data module: connections, transactions, statements with parameters, the refusal of data
// definition inside a transaction, and the connection test.

#include "DbTest.h"
#include "HorlogeServeur.h"
#include "IntervalleHorloge.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"

#include <QElapsedTimer>
#include <QThread>

class DataModuleTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        Exec(QStringLiteral("CREATE TABLE essai (id INT PRIMARY KEY AUTO_INCREMENT, nom VARCHAR(50), note DOUBLE) ENGINE=InnoDB"));
    }
};

TEST_F(DataModuleTest, RollbackUndoesAndCommitKeeps)
{
    TTQDataModule* dm = TQDataModule;
    dm->StartTransaction();
    ASSERT_TRUE(dm->Tx);
    TTQDataModule::Exec(dm->SQLQuery1, QStringLiteral("INSERT INTO essai(nom) VALUES(:n)"), {{QStringLiteral("n"), QStringLiteral("a")}});
    dm->RollbackTransaction();
    EXPECT_FALSE(dm->Tx);
    EXPECT_EQ(Count(QStringLiteral("essai")), 0);

    dm->StartTransaction();
    TTQDataModule::Exec(dm->SQLQuery1, QStringLiteral("INSERT INTO essai(nom) VALUES(:n)"), {{QStringLiteral("n"), QStringLiteral("b")}});
    dm->CommitTransaction();
    EXPECT_NO_THROW(dm->RollbackTransaction());  // nothing open: does nothing
    EXPECT_EQ(Count(QStringLiteral("essai")), 1);
    EXPECT_NO_THROW(dm->RollbackTransaction());
}

TEST_F(DataModuleTest, ValuesTravelUnchangedAndNamesIgnoreCase)
{
    TTQDataModule* dm = TQDataModule;
    const QStringList values{QStringLiteral("O'Neil\\"), QStringLiteral("x\\' OR 1=1 -- "), QStringLiteral("a\"b`c"),
                             QStringLiteral("Zoé :nom ; DROP TABLE essai"), QStringLiteral("ligne\r\nsuivante")};
    for (const QString& v : values)
        TTQDataModule::Exec(dm->SQLQuery2, QStringLiteral("INSERT INTO Essai(nom, note) VALUES(:nom, :note)"),
                            {{QStringLiteral("nom"), v}, {QStringLiteral("note"), 12.5}});
    // A repeated parameter, a mixed-case table name, and a text holding ":name" left alone.
    TTQDataModule::OpenChain(dm->SQLQueryDonnees1, dm->ClientDataSetDonnees1,
                             QStringLiteral("SELECT nom, note, ':pas_un_parametre' AS t FROM ESSAI WHERE nom = :v OR nom = :V ORDER BY id"),
                             {{QStringLiteral("v"), values[0]}});
    ASSERT_EQ(dm->ClientDataSetDonnees1->RecordCount(), 1);
    EXPECT_EQ(dm->ClientDataSetDonnees1->FieldByName(QStringLiteral("NOM")).AsString(), values[0]);
    EXPECT_DOUBLE_EQ(dm->ClientDataSetDonnees1->FieldByName(QStringLiteral("note")).AsFloat(), 12.5);
    EXPECT_EQ(dm->ClientDataSetDonnees1->FieldByName(QStringLiteral("t")).AsString(), QStringLiteral(":pas_un_parametre"));

    QStringList stored;
    for (const auto& r : Rows(QStringLiteral("SELECT nom FROM essai ORDER BY id"))) stored << r.first().toString();
    EXPECT_EQ(stored, values);
    EXPECT_THROW(TTQDataModule::Exec(dm->SQLQuery1, QStringLiteral("INSERT INTO essai(nom) VALUES(:absent)")), EDatabaseError);
}

TEST_F(DataModuleTest, DataDefinitionRefusedInsideTransaction)
{
    TTQDataModule* dm = TQDataModule;
    dm->StartTransaction();
    TTQDataModule::Exec(dm->SQLQuery1, QStringLiteral("INSERT INTO essai(nom) VALUES('gardé?')"));
    for (const QString& ddl : {QStringLiteral("CREATE VIEW v_essai AS SELECT * FROM essai"),
                               QStringLiteral("  /* vue */ create or replace view v_essai AS SELECT 1"),
                               QStringLiteral("DROP TABLE IF EXISTS autre"), QStringLiteral("ALTER TABLE essai ADD x INT"),
                               QStringLiteral("TRUNCATE essai")})
        EXPECT_THROW(TTQDataModule::Exec(dm->SQLQuery1, ddl), EDatabaseError) << ddl.toStdString();
    // Temporary tables do not commit: they are allowed.
    EXPECT_NO_THROW(TTQDataModule::Exec(dm->SQLQuery1, QStringLiteral("CREATE TEMPORARY TABLE tmp_essai (a INT)")));
    EXPECT_NO_THROW(TTQDataModule::Exec(dm->SQLQuery1, QStringLiteral("DROP TEMPORARY TABLE tmp_essai")));
    dm->RollbackTransaction();
    EXPECT_EQ(Count(QStringLiteral("essai")), 0);
    EXPECT_EQ(Count(QStringLiteral("information_schema.views"), QStringLiteral("table_schema = '%1' AND table_name = 'v_essai'").arg(YearDb)), 0);
    // Outside a transaction the same view is created.
    EXPECT_NO_THROW(TTQDataModule::Exec(dm->SQLQuery1, QStringLiteral("CREATE VIEW v_essai AS SELECT * FROM essai")));
}

TEST_F(DataModuleTest, CloseAllDataSetLeavesChainThreeOpen)
{
    TTQDataModule* dm = TQDataModule;
    TTQDataModule::OpenChain(dm->SQLQueryDonnees1, dm->ClientDataSetDonnees1, QStringLiteral("SELECT 1 AS a"));
    TTQDataModule::OpenChain(dm->SQLQueryDonnees3, dm->ClientDataSetDonnees3, QStringLiteral("SELECT 1 AS a"));
    dm->CloseAllDataSet();
    EXPECT_FALSE(dm->ClientDataSetDonnees1->Active());
    EXPECT_TRUE(dm->ClientDataSetDonnees3->Active());
}

TEST_F(DataModuleTest, CleanComponentByName)
{
    TTQDataModule* dm = TQDataModule;
    dm->cleanComponentByName(QStringLiteral("PersonneNeSAppelleAinsi"), true);  // nothing happens
    auto* p = new TDataSetProvider(dm);
    p->setObjectName(QStringLiteral("ProviderDonneeTest"));
    dm->cleanComponentByName(QStringLiteral("providerdonneetest"), false);  // found whatever the case
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^providerdonneetest[0-9]{1,6}$")).match(p->objectName()).hasMatch())
        << p->objectName().toStdString();
    EXPECT_EQ(FindComponent(dm, QStringLiteral("ProviderDonneeTest")), nullptr);
    const QString renamed = p->objectName();
    dm->cleanComponentByName(renamed, true);
    EXPECT_EQ(FindComponent(dm, renamed), nullptr);
}

TEST_F(DataModuleTest, TestConnectionAndYearNames)
{
    const qsizetype before = QSqlDatabase::connectionNames().size();
    EXPECT_TRUE(TestConnection(YearDb, Server.user, Server.password, Server.host, Server.port));
    EXPECT_FALSE(TestConnection(QStringLiteral("bd_1900_1901"), Server.user, Server.password, Server.host, Server.port));
    EXPECT_FALSE(TestConnection(YearDb, Server.user, QStringLiteral("faux"), Server.host, Server.port));
    EXPECT_EQ(QSqlDatabase::connectionNames().size(), before);  // no connection left behind
    EXPECT_EQ(YearDatabaseName(QStringLiteral("2019/2020")), QStringLiteral("bd_2019_2020"));
    EXPECT_EQ(YearDatabaseName(QStringLiteral("2019")), QStringLiteral("bd_2019"));
}

TEST_F(DataModuleTest, ServerClockAndCurrentYear)
{
    // The program's readings lie between two readings of the server's clock on the test's own
    // connection, however long a busy machine takes (and across New Year).
    TIntervalleHorloge serveur([this] { return Scalar(QStringLiteral("SELECT NOW()")).toDateTime(); });
    const QDateTime t = GetServerDateTime();
    const QString annee = GetAnneeScolaireCourante();
    serveur.Fermer();
    EXPECT_TRUE(serveur.Contient(t)) << t.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(FindComponent(TQDataModule, QStringLiteral("ProviderDonnee")), nullptr);
    EXPECT_TRUE(EstLUn(annee, serveur.Textes([](const QDateTime& m) { return AnneeScolaireOf(m.date()); })));
    EXPECT_EQ(AnneeScolaireOf(QDate(2021, 1, 1)), QStringLiteral("2021/2022"));
    EXPECT_EQ(AnneeScolaireOf(QDate(2020, 12, 31)), QStringLiteral("2020/2021"));
}

// Inside a clock scope the server's clock is read once: later times follow the workstation's own
// elapsed time, whole seconds as the server gives them, even once the server cannot be reached.
TEST_F(DataModuleTest, ServerClockScopeReadsTheServerOnce)
{
    TSQLConnection* central = TQDataModule->TQTarquelinSQLConnection;
    const QStringList parametres = central->Params;
    {
        // The workstation's own time from before the first reading to after the second: the second
        // follows the first by at least the 1.1 s slept, and by no more than that time (its whole
        // seconds, plus the one the first reading's truncation may add), however long a busy
        // machine takes.
        QElapsedTimer entre;
        entre.start();
        const THorlogeServeur horloge;
        const QDateTime premier = GetServerDateTime();
        EXPECT_LE(qAbs(premier.secsTo(Scalar(QStringLiteral("SELECT NOW()")).toDateTime())), entre.elapsed() / 1000 + 1);
        EXPECT_EQ(premier.time().msec(), 0);
        // The central server is out of reach from here on.
        central->SetParams(QStringLiteral("127.0.0.1"), central->Param(QStringLiteral("Database")), QStringLiteral("personne"),
                           QStringLiteral("1"), QString());
        QThread::msleep(1100);
        const QDateTime second = GetServerDateTime();
        const qint64 ecoule = entre.elapsed();
        EXPECT_GE(premier.msecsTo(second), 1000);
        EXPECT_LE(premier.msecsTo(second), (ecoule / 1000 + 1) * 1000);
        EXPECT_EQ(second.time().msec(), 0);
    }
    // Outside the scope every call asks the server.
    EXPECT_THROW(GetServerDateTime(), std::exception);
    central->Params = parametres;
    EXPECT_NO_THROW(GetServerDateTime());
}

TEST_F(DataModuleTest, DropTableIfExistsAndRefusesInTransaction)
{
    const QString login = QStringLiteral("jean.dupont-2");
    const QString work = UserObjectName(QStringLiteral("notes_trim_"), login);
    EXPECT_EQ(work, QStringLiteral("notes_trim_jean002edupont002d2"));
    Exec(QStringLiteral("CREATE TABLE %1 (a INT PRIMARY KEY)").arg(QuoteIdentifier(work)));
    DropTableIfExists(QStringLiteral("absente"));  // nothing to drop: no error
    DropTableIfExists(work);
    DropTableIfExists(YearDb + QStringLiteral(".essai"));
    EXPECT_EQ(Count(QStringLiteral("information_schema.tables"), QStringLiteral("table_schema='%1'").arg(YearDb)
                    + QStringLiteral(" AND table_name IN ('essai', '%1')").arg(work)), 0);
    TQDataModule->StartTransaction();
    EXPECT_THROW(DropTableIfExists(QStringLiteral("x")), EDatabaseError);
    TQDataModule->RollbackTransaction();
}
