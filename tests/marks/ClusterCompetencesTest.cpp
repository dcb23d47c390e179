// Two workstations on two nodes of a replicated cluster defining one subject's competence for the
// year at once. Each node grants its own row locks, and the year's row has no period number for the
// table's unique key to meet: only the rows both write make the cluster settle them. One row is
// stored; the workstation that lost runs again and is refused in French.
//
// The held interleaving stops the save of node 1 just before its insert (a trigger of the test, for
// its connection only, updates a row that another connection of node 1 keeps locked) while node 2's
// save commits. Then saves are sent on both nodes at the same instant, round after round.
//
// Needs two nodes of one cluster (DURUZI_TEST_SECOND_PORT, see ClusterComputationTest.cpp);
// scripts/cluster-test.sh runs it. Skipped otherwise.

#include "MarksFixture.h"

#include "AutrePoste.h"
#include "CoursesCluster.h"
#include "DonneesCompetences.h"
#include "EcritureEnTransaction.h"
#include "NoeudsDeGrappe.h"
#include "Poste.h"
#include "TALVENFonctionsU.h"

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace {

const QString RefusCompetence = QStringLiteral("Une compétence a déjà été définie pour cette matière et cette période : "
                                               "rafraîchissez la liste pour la modifier.");

class ClusterCompetences : public MarksTest {
protected:
    void SetUp() override
    {
        MarksTest::SetUp();
        port2_ = qEnvironmentVariable("DURUZI_TEST_SECOND_PORT");
        if (port2_.isEmpty()) GTEST_SKIP() << "no second node of a cluster (DURUZI_TEST_SECOND_PORT; scripts/cluster-test.sh)";
        AddClass(QStringLiteral("6A"), QStringLiteral("0"));
        AddSubject(QStringLiteral("6A"), QStringLiteral("MATH"), 2);
        num_ = Scalar(QStringLiteral("SELECT num FROM classe_matiere WHERE classe = '6A' AND matiere = 'MATH'")).toInt();
        // The test's own reads wait until node 1 has applied what the cluster committed before them.
        Direct->Execute(QStringLiteral("SET SESSION wsrep_sync_wait = 1"));
        Exec(QStringLiteral("CREATE TABLE pause_poste (id INT PRIMARY KEY, n INT NOT NULL) ENGINE=InnoDB"));
        Exec(QStringLiteral("INSERT INTO pause_poste VALUES (1, 0)"));
        Direct->Execute(QStringLiteral("CREATE TRIGGER pause_competences BEFORE INSERT ON competences FOR EACH ROW BEGIN "
                                       "IF @pause_ici = 1 THEN UPDATE pause_poste SET n = n + 1 WHERE id = 1; END IF; END"));
    }

    // A workstation on the node of the port given defining the year's competence of 6A MATH; its
    // insert stops where the trigger stops it when `arret`. Its reads wait until its node has
    // applied what the cluster committed before them. `echec`: what it raised, empty if nothing.
    std::unique_ptr<TPoste> Definir(const QString& port, bool arret, const QString& texte, QString& echec)
    {
        const int num = num_;
        return grappe::PosteSurNoeud(port, [arret, texte, num, &echec] {
            TQDataModule->TQSQLConnection->Execute(QStringLiteral("SET SESSION wsrep_sync_wait = 15"));
            if (arret) TQDataModule->TQSQLConnection->Execute(QStringLiteral("SET @pause_ici = 1"));
            try {
                ExecuterEnTransaction([&] { EnregistrerCompetence(-1, num, 2, 0, texte); });
            } catch (const std::exception& e) {
                echec = ExceptionMessage(e);
            }
        });
    }

    QStringList Stockees()
    {
        QStringList out;
        for (const QVariantList& r : Rows(QStringLiteral("SELECT CONCAT(typesession, '/', IFNULL(session, '-'), ' ', lib_competence) "
                                                         "FROM competences ORDER BY id")))
            out << r[0].toString();
        return out;
    }

    QString port2_;
    int num_ = 0;
};

} // namespace

TEST_F(ClusterCompetences, TheYearsCompetenceDefinedOnTwoNodesAtOnceIsStoredOnceAndTheLoserIsRefused)
{
    // Node 1's save stops before its insert, its guard row written; node 2's commits meanwhile.
    {
        QString echec1, echec2;
        TAutrePosteTenant tenant(Server, YearDb, {QStringLiteral("SELECT n FROM pause_poste WHERE id = 1 FOR UPDATE")},
                                 QStringLiteral("FALSE"));
        auto premier = Definir(Server.port, true, QStringLiteral("Noeud 1"), echec1);
        ASSERT_TRUE(AttendreSonAttenteDeVerrou(Direct, *premier)) << "the save did not stop: " << echec1.toStdString();
        auto second = Definir(port2_, false, QStringLiteral("Noeud 2"), echec2);
        EXPECT_EQ(second->Attendre(), "");
        EXPECT_EQ(echec2, "");
        // Node 1's save goes on once node 1 has applied node 2's: the cluster ends the held save
        // there, in its stop, never at some later statement of it.
        Installer::ServerSettings noeud2 = Server;
        noeud2.port = port2_;
        EXPECT_TRUE(AttendreQueLeNoeudAitApplique(*Direct, noeud2)) << "node 1 never applied node 2's save";
        EXPECT_EQ(tenant.Finir(), "");
        EXPECT_EQ(premier->Attendre(), "");
        EXPECT_EQ(echec1, RefusCompetence);
        EXPECT_EQ(Stockees(), QStringList{QStringLiteral("2/- Noeud 2")});
    }

    // Saves sent on the two nodes at the same instant.
    for (int tour = 0; tour < 24; ++tour) {
        SCOPED_TRACE(tour);
        Exec(QStringLiteral("DELETE FROM competences"));
        QString echec1, echec2;
        std::atomic<int> prets{0};
        // Both start together once connected (the work of each waits for the other's).
        TPoste* postes[2] = {};
        std::unique_ptr<TPoste> p1, p2;
        {
            TSQLConnection* c = TQDataModule->TQSQLConnection;
            const QStringList avant = c->Params;
            const int num = num_;
            const auto lancer = [&](const QString& port, const QString& texte, QString& echec) {
                c->SetParams(c->Param(QStringLiteral("HostName")), c->Param(QStringLiteral("Database")),
                             c->Param(QStringLiteral("User_Name")), port, c->Param(QStringLiteral("Password")));
                auto p = std::make_unique<TPoste>([texte, num, &echec, &prets] {
                    TQDataModule->TQSQLConnection->Execute(QStringLiteral("SET SESSION wsrep_sync_wait = 15"));
                    ++prets;
                    while (prets.load() < 2) std::this_thread::yield();
                    try {
                        ExecuterEnTransaction([&] { EnregistrerCompetence(-1, num, 2, 0, texte); });
                    } catch (const std::exception& e) {
                        echec = ExceptionMessage(e);
                    }
                });
                c->Params = avant;
                return p;
            };
            p1 = lancer(Server.port, QStringLiteral("Un"), echec1);
            p2 = lancer(port2_, QStringLiteral("Deux"), echec2);
            postes[0] = p1.get();
            postes[1] = p2.get();
        }
        for (TPoste* p : postes) EXPECT_EQ(p->Attendre(), "");
        EXPECT_EQ(Count(QStringLiteral("competences")), 1) << echec1.toStdString() << " / " << echec2.toStdString();
        // One stored; the other refused in French: it found the row, or collided twice in a row.
        EXPECT_TRUE(echec1.isEmpty() != echec2.isEmpty()) << echec1.toStdString() << " / " << echec2.toStdString();
        const QString refus = echec1 + echec2;
        EXPECT_TRUE(refus == RefusCompetence || refus == MessageConflitEcriture) << refus.toStdString();
    }
}
