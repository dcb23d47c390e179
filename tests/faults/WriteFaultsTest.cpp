// The write-with-journal routine under faults, on the shared test server: a journal row that the
// server refuses (lock wait timeout, deadlock) fails the whole write; a deadlock is tried once more;
// a rollback that fails keeps the first error; a link killed by the server is opened again at the
// start of the next unit of work; an exception a form lets through stops at the event dispatch; a
// statement the server interrupts is told in French.

#include "AutrePoste.h"
#include "DbTest.h"
#include "EcritureEnTransaction.h"
#include "MessageInterruption.h"
#include "TQDataModuleU.h"

#include <QDialog>
#include <QPushButton>
#include <QSemaphore>
#include <QSqlQuery>
#include <QTest>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

class WriteFaults : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        Exec(QStringLiteral("CREATE TABLE essai (id INT AUTO_INCREMENT PRIMARY KEY, texte VARCHAR(40)) ENGINE=InnoDB"));
        // Two rows a second connection locks, and a heavy table that makes its transaction the one the
        // server keeps when a deadlock has to be broken.
        Exec(QStringLiteral("CREATE TABLE verrou (id INT PRIMARY KEY, v INT) ENGINE=InnoDB"));
        Exec(QStringLiteral("INSERT INTO verrou VALUES (1, 0), (2, 0)"));
        Exec(QStringLiteral("CREATE TABLE lest (id INT PRIMARY KEY, v INT) ENGINE=InnoDB"));
        QStringList rows;
        for (int i = 1; i <= 500; ++i) rows << QStringLiteral("(%1, 0)").arg(i);
        Exec(QStringLiteral("INSERT INTO lest VALUES ") + rows.join(QLatin1Char(',')));
        // Writing a journal row takes the lock of verrou row 1.
        Exec(QStringLiteral("CREATE TRIGGER journal_verrou BEFORE INSERT ON journal FOR EACH ROW "
                            "UPDATE verrou SET v = v + 1 WHERE id = 1"));
        // A lock is waited for as long as the other workstation may take to come on a busy machine:
        // the deadlock the server finds, not this delay, ends the wait.
        TQDataModule->TQSQLConnection->Execute(QStringLiteral("SET SESSION innodb_lock_wait_timeout = 300"));
    }

    // A save as the forms make it: one row of essai and its journal row.
    static bool Enregistrer(const QString& texte, const std::function<void()>& pendant = {})
    {
        return EcrireEnTransaction(
            [&] {
                TTQDataModule::Exec(TQDataModule->SQLQuery1, QStringLiteral("INSERT INTO essai (texte) VALUES (:t)"),
                                    {{QStringLiteral("t"), texte}});
                if (pendant) pendant();
            },
            {QStringLiteral("admin"), QStringLiteral("Ajout de ") + texte, QStringLiteral("Ajout"), QStringLiteral("Essais")});
    }

    QStringList Textes() const
    {
        QStringList out;
        for (const QVariantList& r : const_cast<WriteFaults*>(this)->Rows(QStringLiteral("SELECT texte FROM essai ORDER BY id")))
            out << r[0].toString();
        return out;
    }

    qint64 IdConnexionProgramme()
    {
        QSqlQuery q = TQDataModule->TQSQLConnection->Run(QStringLiteral("SELECT CONNECTION_ID()"));
        q.next();
        return q.value(0).toLongLong();
    }

    void TuerConnexionProgramme(qint64 id) { Direct->Execute(QStringLiteral("KILL CONNECTION %1").arg(id)); }
};

// A second workstation that deadlocks with the program's write `tours` times: each round it updates
// the heavy table and verrou row 1, waits for the program to hold verrou row 2, then asks for row 2.
class PosteConcurrent {
public:
    PosteConcurrent(const Installer::ServerSettings& s, const QString& db, int tours)
    {
        thread_ = std::thread([=, this] {
            TSQLConnection c(nullptr, QStringLiteral("Concurrent"));
            c.SetParams(s.host, db, s.user, s.port, s.password);
            try {
                c.Open();
                c.Execute(QStringLiteral("SET SESSION innodb_lock_wait_timeout = 300"));
                for (int t = 0; t < tours; ++t) {
                    c.StartTransaction();
                    c.Execute(QStringLiteral("UPDATE lest SET v = v + 1"));
                    c.Execute(QStringLiteral("UPDATE verrou SET v = v + 1 WHERE id = 1"));
                    pret_.release();
                    allez_.acquire();
                    try {
                        c.Execute(QStringLiteral("UPDATE verrou SET v = v + 1 WHERE id = 2"));
                    } catch (const EDatabaseError& e) {
                        ++erreurs;  // this side was chosen to give way: the round did not deadlock the program
                    }
                    c.Rollback();
                }
            } catch (const std::exception&) {
                ++erreurs;
                pret_.release(tours);
            }
        });
    }
    ~PosteConcurrent()
    {
        allez_.release(100);
        thread_.join();
    }
    // Called by the program's write once it holds verrou row 2 (in each of the first rounds).
    void AuTourDuProgramme()
    {
        pret_.acquire();
        TTQDataModule::Exec(TQDataModule->SQLQuery2, QStringLiteral("UPDATE verrou SET v = v + 1 WHERE id = 2"));
        allez_.release();
    }
    std::atomic<int> erreurs{0};

private:
    QSemaphore pret_, allez_;
    std::thread thread_;
};

} // namespace

TEST_F(WriteFaults, LockWaitTimeoutOnTheJournalRowRollsBackTheWholeWrite)
{
    TQDataModule->TQSQLConnection->Execute(QStringLiteral("SET SESSION innodb_lock_wait_timeout = 1"));
    Direct->StartTransaction();
    Direct->Execute(QStringLiteral("UPDATE verrou SET v = v + 1 WHERE id = 1"));  // held by another workstation
    EXPECT_FALSE(Enregistrer(QStringLiteral("bloqué")));
    Direct->Rollback();

    EXPECT_TRUE(Textes().isEmpty()) << "the change was committed without its journal row";
    EXPECT_EQ(Count(QStringLiteral("journal")), 0);
    ASSERT_EQ(DialogTest::Messages().size(), 1u);
    // Another workstation held the rows: a refusal, told as a warning by its own text alone.
    EXPECT_EQ(DialogTest::Messages()[0].type, TMsgDlgType::mtWarning);
    EXPECT_FALSE(DialogTest::Messages()[0].text.contains(QStringLiteral("Une erreur est survenue")));
    EXPECT_TRUE(DialogTest::Messages()[0].text.contains(QStringLiteral("un autre poste"))) << DialogTest::Messages()[0].text.toStdString();
    EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());

    // Once the lock is gone, the same save goes through with its journal row.
    DialogTest::Reset();
    EXPECT_TRUE(Enregistrer(QStringLiteral("libre")));
    EXPECT_EQ(Textes(), QStringList{QStringLiteral("libre")});
    EXPECT_EQ(Count(QStringLiteral("journal")), 1);
}

TEST_F(WriteFaults, DeadlockOnTheJournalRowIsTriedOnceMoreThenReported)
{
    // First attempt deadlocks, the second one goes through: saved once, with its journal row, silently.
    {
        int essais = 0;
        PosteConcurrent autre(Server, YearDb, 1);
        EXPECT_TRUE(Enregistrer(QStringLiteral("repris"), [&] {
            if (++essais == 1) autre.AuTourDuProgramme();
        }));
        EXPECT_EQ(essais, 2);
        EXPECT_EQ(autre.erreurs.load(), 0);
    }
    EXPECT_TRUE(DialogTest::Messages().empty()) << DialogTest::Texts().join('\n').toStdString();
    EXPECT_EQ(Textes(), QStringList{QStringLiteral("repris")});
    EXPECT_EQ(Count(QStringLiteral("journal"), QStringLiteral("libelle = 'Ajout de repris'")), 1);

    // Both attempts deadlock: nothing saved, and the user reads that another workstation changed the data.
    {
        int essais = 0;
        PosteConcurrent autre(Server, YearDb, 2);
        EXPECT_FALSE(Enregistrer(QStringLiteral("perdu"), [&] {
            ++essais;
            autre.AuTourDuProgramme();
        }));
        EXPECT_EQ(essais, 2);
        EXPECT_EQ(autre.erreurs.load(), 0);
    }
    EXPECT_EQ(Textes(), QStringList{QStringLiteral("repris")});
    EXPECT_EQ(Count(QStringLiteral("journal")), 1);
    ASSERT_EQ(DialogTest::Messages().size(), 1u);
    EXPECT_EQ(DialogTest::Messages()[0].text, MessageConflitEcriture);
    EXPECT_EQ(DialogTest::Messages()[0].type, TMsgDlgType::mtWarning);
    EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());
}

TEST_F(WriteFaults, FailedRollbackKeepsTheFirstErrorAndTheNextSaveWorks)
{
    const qint64 id = IdConnexionProgramme();
    bool ok = true;
    EXPECT_NO_THROW(ok = Enregistrer(QStringLiteral("coupé"), [&] {
        TuerConnexionProgramme(id);  // the rollback will find the link gone
        throw Exception(QStringLiteral("Saisie refusée par le contrôle."));
    }));
    EXPECT_FALSE(ok);
    ASSERT_EQ(DialogTest::Messages().size(), 1u);
    EXPECT_EQ(DialogTest::Messages()[0].text, MessageOperationAnnulee + QStringLiteral("Saisie refusée par le contrôle."));
    EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());

    DialogTest::Reset();
    EXPECT_TRUE(Enregistrer(QStringLiteral("suivant")));
    EXPECT_TRUE(DialogTest::Messages().empty()) << DialogTest::Texts().join('\n').toStdString();
    EXPECT_EQ(Textes(), QStringList{QStringLiteral("suivant")});
    EXPECT_EQ(Count(QStringLiteral("journal")), 1);
}

TEST_F(WriteFaults, LinkDroppedByTheServerIsOpenedAgainAtTheNextUnitOfWork)
{
    auto lire = [] {
        TTQDataModule::OpenChain(TQDataModule->SQLQueryDonnees1, TQDataModule->ClientDataSetDonnees1,
                                 QStringLiteral("SELECT COUNT(*) AS n FROM essai"));
        return TQDataModule->ClientDataSetDonnees1->FieldByName(QStringLiteral("n")).AsInteger();
    };
    EXPECT_EQ(lire(), 0);

    // Between two actions: the next read and the next save work, without a word.
    TuerConnexionProgramme(IdConnexionProgramme());
    int n = -1;
    EXPECT_NO_THROW(n = lire());
    EXPECT_EQ(n, 0);
    TuerConnexionProgramme(IdConnexionProgramme());
    EXPECT_TRUE(Enregistrer(QStringLiteral("après coupure")));
    EXPECT_TRUE(DialogTest::Messages().empty()) << DialogTest::Texts().join('\n').toStdString();

    // Inside a save: reported once, in French, never sent again on a new link; nothing kept.
    const qint64 id = IdConnexionProgramme();
    EXPECT_FALSE(Enregistrer(QStringLiteral("interrompu"), [&] {
        TuerConnexionProgramme(id);
        TTQDataModule::Exec(TQDataModule->SQLQuery2, QStringLiteral("INSERT INTO essai (texte) VALUES ('suite')"));
    }));
    ASSERT_EQ(DialogTest::Messages().size(), 1u);
    EXPECT_EQ(DialogTest::Messages()[0].text, MessageOperationAnnulee + MessageLiaisonPerdue);
    EXPECT_EQ(Textes(), QStringList{QStringLiteral("après coupure")});
    EXPECT_EQ(Count(QStringLiteral("journal")), 1);

    DialogTest::Reset();
    EXPECT_TRUE(Enregistrer(QStringLiteral("ensuite")));
    EXPECT_EQ(Textes(), (QStringList{QStringLiteral("après coupure"), QStringLiteral("ensuite")}));
    EXPECT_EQ(lire(), 2);
}

TEST_F(WriteFaults, AnErrorAFormLetsThroughStopsAtTheDispatchWithItsMessage)
{
    QDialog fiche;
    auto* bouton = new QPushButton(QStringLiteral("Enregistrer"), &fiche);
    QObject::connect(bouton, &QPushButton::clicked, [] {
        TQDataModule->StartTransaction();
        TTQDataModule::Exec(TQDataModule->SQLQuery1, QStringLiteral("INSERT INTO essai (texte) VALUES ('orphelin')"));
        throw EDatabaseError(QStringLiteral("Le serveur a refusé l'enregistrement."));
    });
    fiche.show();
    EXPECT_NO_THROW(QTest::mouseClick(bouton, Qt::LeftButton));
    ASSERT_EQ(DialogTest::Messages().size(), 1u);
    EXPECT_EQ(DialogTest::Messages()[0].type, TMsgDlgType::mtError);
    EXPECT_EQ(DialogTest::Messages()[0].text, QStringLiteral("Une erreur est survenue :\r\nLe serveur a refusé l'enregistrement."));
    // The transaction the slot left open was rolled back.
    EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());
    EXPECT_TRUE(Textes().isEmpty());
}

TEST_F(WriteFaults, StatementsAfterADeadlockTheWriteSwallowedAreNeverCommittedOnTheirOwn)
{
    int essais = 0;
    {
        PosteConcurrent autre(Server, YearDb, 1);
        EXPECT_TRUE(Enregistrer(QStringLiteral("avant"), [&] {
            if (++essais > 1) return;
            autre.AuTourDuProgramme();
            try {
                TTQDataModule::Exec(TQDataModule->SQLQuery2, QStringLiteral("UPDATE verrou SET v = v + 1 WHERE id = 1"));
            } catch (const EDatabaseError&) {
                // a careless write goes on after the server rolled its transaction back
            }
            TTQDataModule::Exec(TQDataModule->SQLQuery2, QStringLiteral("INSERT INTO essai (texte) VALUES ('après')"));
        }));
    }
    EXPECT_EQ(essais, 2);
    EXPECT_EQ(Textes(), QStringList{QStringLiteral("avant")}) << "a statement ran outside the transaction";
    EXPECT_EQ(Count(QStringLiteral("journal")), 1);
    EXPECT_TRUE(DialogTest::Messages().empty()) << DialogTest::Texts().join('\n').toStdString();
}

// A statement the server interrupts (KILL QUERY from its console) while the save waits for a row
// another workstation holds: the whole save is rolled back, and the user reads in French that
// nothing was saved and the save is to be made again, never the server's English words.
TEST_F(WriteFaults, AStatementTheServerInterruptsIsToldInFrenchAndLeavesNothing)
{
    const qint64 id = IdConnexionProgramme();
    Direct->StartTransaction();
    Direct->Execute(QStringLiteral("UPDATE verrou SET v = v + 1 WHERE id = 1"));  // the journal row will wait on it
    std::atomic<bool> vu{false}, fini{false};
    std::thread console([&, s = Server, db = YearDb] {
        TSQLConnection c(nullptr, QStringLiteral("Console"));
        c.SetParams(s.host, db, s.user, s.port, s.password);
        try {
            c.Open();
            // Waits to see the save waiting on the row, a minute at most.
            for (int i = 0; i < 12000 && !fini.load() && !vu.load(); ++i) {
                QSqlQuery q = c.Run(QStringLiteral("SHOW ENGINE INNODB STATUS"));
                if (q.next() && LiensEnAttenteDeVerrou(q.value(2).toString()).contains(int(id))) vu.store(true);
                else std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            if (vu.load()) c.Execute(QStringLiteral("KILL QUERY %1").arg(id));
        } catch (const std::exception&) {
        }
    });
    const bool ecrit = Enregistrer(QStringLiteral("interrompu"));
    fini.store(true);
    console.join();
    Direct->Rollback();
    ASSERT_TRUE(vu.load()) << "the save was never seen waiting";
    EXPECT_FALSE(ecrit);
    ASSERT_EQ(DialogTest::Messages().size(), 1u);
    EXPECT_EQ(DialogTest::Messages()[0].text, MessageOperationAnnulee + MessageOperationInterrompue);
    EXPECT_FALSE(DialogTest::Messages()[0].text.contains(QStringLiteral("interrupted"))) << DialogTest::Messages()[0].text.toStdString();
    EXPECT_TRUE(Textes().isEmpty()) << "the row was kept without its journal row";
    EXPECT_EQ(Count(QStringLiteral("journal")), 0);
    EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());

    // The same save made again goes through.
    DialogTest::Reset();
    EXPECT_TRUE(Enregistrer(QStringLiteral("repris")));
    EXPECT_EQ(Textes(), QStringList{QStringLiteral("repris")});
    EXPECT_EQ(Count(QStringLiteral("journal")), 1);
}
