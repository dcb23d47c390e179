// A deadlock raised by the server in the middle of a computation (two workstations computing one
// class's averages at once) reaches the write routine as a deadlock: the computation runs once
// more, and a second collision ends in the French refusal, nothing kept.

#include "MarksFixture.h"

#include "EcritureEnTransaction.h"
#include "TQDataModuleU.h"

#include <QSemaphore>

#include <atomic>
#include <thread>

namespace {

// Another workstation that, in each of its rounds, holds the sequence-1 average row of student B
// (as its own computation of the class would) after a heavy update that makes its transaction the
// one the server keeps, then asks for the row "verrou" 2 that the program holds: the program's
// computation, waiting for B's row, is the one the server rolls back.
class PosteQuiCalcule {
public:
    PosteQuiCalcule(const Installer::ServerSettings& s, const QString& db, int tours)
    {
        thread_ = std::thread([=, this] {
            TSQLConnection c(nullptr, QStringLiteral("AutrePoste"));
            c.SetParams(s.host, db, s.user, s.port, s.password);
            try {
                c.Open();
                c.Execute(QStringLiteral("SET SESSION innodb_lock_wait_timeout = 300"));
                for (int t = 0; t < tours; ++t) {
                    c.StartTransaction();
                    c.Execute(QStringLiteral("UPDATE lest SET v = v + 1"));
                    c.Execute(QStringLiteral("UPDATE moyenne_seq SET moyenne = 1 WHERE eleve = 'B' AND `sequence` = '1'"));
                    pret_.release();
                    allez_.acquire();
                    try {
                        c.Execute(QStringLiteral("UPDATE verrou SET v = v + 1 WHERE id = 2"));
                    } catch (const EDatabaseError&) {
                        ++erreurs;  // this side gave way: the program's computation was not the one stopped
                    }
                    c.Rollback();
                }
            } catch (const std::exception&) {
                ++erreurs;
                pret_.release(tours);
            }
        });
    }
    ~PosteQuiCalcule()
    {
        allez_.release(100);
        thread_.join();
    }
    // Called by the program's write before its computation: it takes "verrou" 2, then lets the
    // other workstation ask for it.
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

class ComputationConflict : public MarksTest {
protected:
    void SetUp() override
    {
        MarksTest::SetUp();
        AddClass(QStringLiteral("6A"), QStringLiteral("0"));
        AddSubject(QStringLiteral("6A"), QStringLiteral("MATH"), 2);
        AddSubject(QStringLiteral("6A"), QStringLiteral("FRAN"), 1);
        const QStringList notes{QStringLiteral("('A', 'MATH', '1', 12, '0', '1')"), QStringLiteral("('A', 'FRAN', '1', 9, '0', '1')"),
                                QStringLiteral("('B', 'MATH', '1', 8, '0', '1')"), QStringLiteral("('B', 'FRAN', '1', 14, '0', '1')"),
                                QStringLiteral("('C', 'MATH', '1', 15, '0', '1')"), QStringLiteral("('C', 'FRAN', '1', 6, '0', '1')")};
        for (const char* m : {"A", "B", "C"}) AddStudent(QString::fromLatin1(m), QStringLiteral("6A"));
        Exec(QStringLiteral("INSERT INTO notes_sequentielles(eleve, matiere, `sequence`, note, dispense, valide) VALUES ")
             + notes.join(QLatin1Char(',')));
        // The averages of an earlier computation, stale: the class is computed again.
        Exec(QStringLiteral("INSERT INTO moyenne_seq(eleve, `sequence`, moyenne, classe) VALUES ('A', '1', 0, '1'), "
                            "('B', '1', 0, '1'), ('C', '1', 0, '1')"));
        Exec(QStringLiteral("CREATE TABLE verrou (id INT PRIMARY KEY, v INT) ENGINE=InnoDB"));
        Exec(QStringLiteral("INSERT INTO verrou VALUES (1, 0), (2, 0)"));
        Exec(QStringLiteral("CREATE TABLE lest (id INT PRIMARY KEY, v INT) ENGINE=InnoDB"));
        QStringList rows;
        for (int i = 1; i <= 500; ++i) rows << QStringLiteral("(%1, 0)").arg(i);
        Exec(QStringLiteral("INSERT INTO lest VALUES ") + rows.join(QLatin1Char(',')));
        // A lock is waited for as long as the other workstation may take to come on a busy machine:
        // the deadlock the server finds, not this delay, ends the wait.
        TQDataModule->TQSQLConnection->Execute(QStringLiteral("SET SESSION innodb_lock_wait_timeout = 300"));
    }

    // The class's sequence-1 averages, as the computation form writes them.
    std::function<void()> Calcul(PosteQuiCalcule& autre, int& essais, int tours)
    {
        return [&autre, &essais, tours] {
            if (++essais <= tours) autre.AuTourDuProgramme();
            QString message;
            if (!CalculMoyenneAllStudentsInClasse(Session().Annee, MOYENNE_SEQUENTIELLE, 1, QStringLiteral("6A"), false, message))
                throw EEcritureAbandonnee(message);
        };
    }
};

} // namespace

TEST_F(ComputationConflict, ADeadlockInsideTheClassComputationRunsItOnceMore)
{
    int essais = 0;
    {
        PosteQuiCalcule autre(Server, YearDb, 1);
        EXPECT_NO_THROW(ExecuterEnTransaction(Calcul(autre, essais, 1)));
        EXPECT_EQ(autre.erreurs.load(), 0) << "the other workstation gave way: no deadlock reached the computation";
    }
    EXPECT_EQ(essais, 2);
    ExpectAverages(SeqAverages(QStringLiteral("1")), {{"A", 11, "1"}, {"B", 10, "1"}, {"C", 12, "1"}});
    EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());
}

TEST_F(ComputationConflict, TwoDeadlocksInARowEndInTheFrenchRefusalWithNothingKept)
{
    int essais = 0;
    bool ok = true;
    {
        PosteQuiCalcule autre(Server, YearDb, 2);
        ok = EcrireEnTransaction(Calcul(autre, essais, 2),
                                 {QStringLiteral("admin"), QStringLiteral("Calcul des moyennes de la séquence 1 de la classe 6A"),
                                  QStringLiteral("Calcul"), QStringLiteral("Notes")});
        EXPECT_EQ(autre.erreurs.load(), 0);
    }
    EXPECT_FALSE(ok);
    EXPECT_EQ(essais, 2);
    ASSERT_EQ(DialogTest::Messages().size(), 1u);
    EXPECT_EQ(DialogTest::Messages()[0].text, MessageConflitEcriture);
    EXPECT_EQ(DialogTest::Messages()[0].type, TMsgDlgType::mtWarning);
    // The stale averages stay as they were, and no journal row tells of a computation.
    ExpectAverages(SeqAverages(QStringLiteral("1")), {{"A", 0, "1"}, {"B", 0, "1"}, {"C", 0, "1"}});
    EXPECT_EQ(Count(QStringLiteral("journal")), 0);
    EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());
}
