// Two workstations on two nodes of a replicated cluster computing one class's averages at once.
// The cluster settles a collision by refusing one of the two transactions, at its commit or in the
// middle of one of its statements (error 1213): the write runs once more, and a second collision in
// a row ends in the French refusal, never in the server's own text.
//
// Needs two nodes of one cluster: DURUZI_TEST_HOST/DURUZI_TEST_PORT name the first (as for every
// test), DURUZI_TEST_SECOND_PORT (and DURUZI_TEST_SECOND_HOST, the first's host by default) another;
// scripts/cluster-test.sh starts such a cluster and runs it. Skipped otherwise.

#include "MarksFixture.h"

#include "EcritureEnTransaction.h"
#include "NoeudsDeGrappe.h"
#include "TQDataModuleU.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// The other workstation: on its node, writes the class's sequence-1 averages over and over (stale
// values, so that each of its transactions changes the rows the program writes) until told to stop.
class PosteSurUnAutreNoeud {
public:
    PosteSurUnAutreNoeud(const Installer::ServerSettings& s, const QString& db)
    {
        thread_ = std::thread([=, this] {
            TSQLConnection c(nullptr, QStringLiteral("AutreNoeud"));
            c.SetParams(s.host, db, s.user, s.port, s.password);
            try {
                c.Open();
                // Its reads and writes wait until the node has applied what the first one wrote.
                c.Execute(QStringLiteral("SET SESSION wsrep_sync_wait = 15"));
                pret = true;
                int tour = 0;
                while (!fin) {
                    try {
                        c.StartTransaction();
                        c.Execute(QStringLiteral("UPDATE moyenne_seq SET moyenne = %1, classe = '0' WHERE `sequence` = '1'")
                                      .arg(-(++tour % 7)));
                        std::this_thread::sleep_for(std::chrono::milliseconds(2));
                        c.Commit();
                        ++ecritures;
                    } catch (const EDatabaseError&) {
                        if (c.InTransaction()) c.Rollback();
                        ++refusees;
                    }
                }
            } catch (const std::exception& e) {
                erreur = ExceptionMessage(e).toStdString();
                pret = true;
            }
        });
        while (!pret) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ~PosteSurUnAutreNoeud() { Arreter(); }
    void Arreter()
    {
        fin = true;
        if (thread_.joinable()) thread_.join();
    }
    std::atomic<bool> pret{false}, fin{false};
    std::atomic<int> ecritures{0}, refusees{0};
    std::string erreur;

private:
    std::thread thread_;
};

class ClusterComputation : public MarksTest {
protected:
    void SetUp() override
    {
        MarksTest::SetUp();
        AddClass(QStringLiteral("6A"), QStringLiteral("0"));
        AddSubject(QStringLiteral("6A"), QStringLiteral("MATH"), 2);
        AddSubject(QStringLiteral("6A"), QStringLiteral("FRAN"), 1);
        for (const char* m : {"A", "B", "C"}) AddStudent(QString::fromLatin1(m), QStringLiteral("6A"));
        Exec(QStringLiteral("INSERT INTO notes_sequentielles(eleve, matiere, `sequence`, note, dispense, valide) VALUES "
                            "('A', 'MATH', '1', 12, '0', '1'), ('A', 'FRAN', '1', 9, '0', '1'), "
                            "('B', 'MATH', '1', 8, '0', '1'), ('B', 'FRAN', '1', 14, '0', '1'), "
                            "('C', 'MATH', '1', 15, '0', '1'), ('C', 'FRAN', '1', 6, '0', '1')"));
        Exec(QStringLiteral("INSERT INTO moyenne_seq(eleve, `sequence`, moyenne, classe) VALUES ('A', '1', 0, '1'), "
                            "('B', '1', 0, '1'), ('C', '1', 0, '1')"));
    }

    // One computation of the class, as the computation form writes it, with its journal row.
    bool Calculer(int& essais)
    {
        return EcrireEnTransaction(
            [&essais] {
                ++essais;
                QString message;
                if (!CalculMoyenneAllStudentsInClasse(Session().Annee, MOYENNE_SEQUENTIELLE, 1, QStringLiteral("6A"), false, message))
                    throw EEcritureAbandonnee(message);
            },
            {QStringLiteral("admin"), QStringLiteral("Calcul des moyennes de la séquence 1 de la classe 6A"), QStringLiteral("Calcul"),
             QStringLiteral("Notes")});
    }
};

} // namespace

TEST_F(ClusterComputation, TwoWorkstationsOnTwoNodesComputingOneClassMeetOnlyTheFrenchRefusal)
{
    const QString port2 = qEnvironmentVariable("DURUZI_TEST_SECOND_PORT");
    if (port2.isEmpty()) GTEST_SKIP() << "no second node of a cluster (DURUZI_TEST_SECOND_PORT; scripts/cluster-test.sh)";
    Installer::ServerSettings noeud2 = Server;
    noeud2.port = port2;
    if (const QString h = qEnvironmentVariable("DURUZI_TEST_SECOND_HOST"); !h.isEmpty()) noeud2.host = h;

    // Rounds until the cluster has refused the program's write a few times (up to a bound), so that
    // the retry and the refusal are both met, whatever the machine's pace.
    int tours = 0, essais = 0, reussis = 0, refus = 0;
    {
        PosteSurUnAutreNoeud autre(noeud2, YearDb);
        ASSERT_TRUE(autre.erreur.empty()) << autre.erreur;
        while (tours < 20 || (essais - tours < 3 && tours < 300)) {
            ++tours;
            if (Calculer(essais)) ++reussis;
            for (const DialogTest::Message& m : DialogTest::Messages()) {
                EXPECT_EQ(m.text, MessageConflitEcriture) << "round " << tours;
                EXPECT_EQ(m.type, TMsgDlgType::mtWarning) << "round " << tours;
                ++refus;
            }
            DialogTest::Reset();
            ASSERT_FALSE(TQDataModule->TQSQLConnection->InTransaction());
        }
        autre.Arreter();
        EXPECT_GT(autre.ecritures.load(), 0) << "the other workstation wrote nothing: no collision could happen";
        RecordProperty("other_writes", autre.ecritures.load());
        RecordProperty("other_refused", autre.refusees.load());
    }
    RecordProperty("rounds", tours);
    RecordProperty("tries", essais);
    EXPECT_GT(essais, tours) << "the cluster never refused the program's write: the test met no collision";
    EXPECT_EQ(reussis + refus, tours);

    // Every computation that succeeded left its journal row, a refused one none; once alone (node 1
    // having applied the other workstation's last writes), the program's computation leaves the
    // class's averages right.
    ASSERT_TRUE(AttendreQueLeNoeudAitApplique(*Direct, noeud2)) << "node 1 never applied what node 2 wrote";
    const int journal = Count(QStringLiteral("journal"));
    EXPECT_EQ(journal, reussis);
    ASSERT_TRUE(Calculer(essais));
    EXPECT_TRUE(DialogTest::Messages().empty());
    ExpectAverages(SeqAverages(QStringLiteral("1")), {{"A", 11, "1"}, {"B", 10, "1"}, {"C", 12, "1"}});
}
