#pragma once
// What the tests of writes raced on two or three nodes of a replicated cluster share: the count of
// the writes run again after a conflict, what a write said when it did not go through, pairs
// started together, a count read on a node once it has applied what the cluster committed, a
// workstation on a node, and the fixture that needs a second node (skipped without one).

#include "DbTest.h"
#include "Poste.h"

#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class TSQLConnection;

namespace grappe {

// The writes run again after a conflict with another workstation, from every thread, counted
// between SuivreReprises and CesserDeSuivreReprises.
extern std::atomic<int> reprises;
void SuivreReprises();
void CesserDeSuivreReprises();

// What a write said when it did not go through: the text it raised, else "(refusée)" (a write that
// did nothing and said so by returning false, or in its own box); empty when it went through.
QString EchecEcriture(const std::function<bool()>& appel);

// Pairs started together: each side waits at pair i until the other has come to it too.
class TDepartEnsemble {
public:
    void Attendre(int i);

private:
    std::atomic<int> arrivees_{0};
};

// A link to the node of the port, in the year's database, whose reads wait until the node has
// applied what the cluster committed before them.
std::unique_ptr<TSQLConnection> LienSurNoeud(const Installer::ServerSettings& serveur, const QString& port, const QString& baseAnnee,
                                             const QString& nom);

// A count read on the node of the port (in the year's database), once that node has applied what
// the cluster committed so far.
int CompteSurNoeud(const Installer::ServerSettings& serveur, const QString& port, const QString& baseAnnee, const QString& sql);

// A workstation on the node of the port given (the data module's link, its port changed while the
// workstation connects).
std::unique_ptr<TPoste> PosteSurNoeud(const QString& port, std::function<void()> travail);

// A fixture on node 1 with the ports of the nodes (node 1's, DURUZI_TEST_SECOND_PORT's,
// DURUZI_TEST_THIRD_PORT's): skipped without a second node; the test's own reads wait until node 1
// has applied what the cluster committed before them; the writes run again are counted.
template <class Base>
class TTestDeGrappe : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        ports_ = {this->Server.port, qEnvironmentVariable("DURUZI_TEST_SECOND_PORT"), qEnvironmentVariable("DURUZI_TEST_THIRD_PORT")};
        if (ports_[1].isEmpty()) GTEST_SKIP() << "no second node of a cluster (DURUZI_TEST_SECOND_PORT; scripts/cluster-test.sh)";
        // The test's own reads wait until node 1 has applied what the cluster committed before them.
        this->Direct->Execute(QStringLiteral("SET SESSION wsrep_sync_wait = 1"));
        SuivreReprises();
    }

    void TearDown() override
    {
        CesserDeSuivreReprises();
        Base::TearDown();
    }

    int CompteSurNoeud(const QString& port, const QString& sql) { return grappe::CompteSurNoeud(this->Server, port, this->YearDb, sql); }

    // Waits until the node of the port has applied what the cluster committed so far.
    void AttendreNoeud(const QString& port) { CompteSurNoeud(port, QStringLiteral("SELECT COUNT(*) FROM eleve")); }

    std::unique_ptr<TPoste> Poste(const QString& port, std::function<void()> travail) { return PosteSurNoeud(port, std::move(travail)); }

    // Pairs started together, a workstation on node 1 and one on node 2, each side starting pair i
    // once the other has come to it too: what each side's write of each pair said (see
    // EchecEcriture). Both workstations end without an error of their own.
    std::pair<std::vector<QString>, std::vector<QString>> CourirPaires(int paires, const std::function<QString(int)>& noeud1,
                                                                       const std::function<QString(int)>& noeud2)
    {
        std::vector<QString> dits1(paires), dits2(paires);
        TDepartEnsemble depart;
        auto poste1 = Poste(ports_[0], [&] {
            for (int i = 0; i < paires; ++i) {
                depart.Attendre(i);
                dits1[i] = noeud1(i);
            }
        });
        auto poste2 = Poste(ports_[1], [&] {
            for (int i = 0; i < paires; ++i) {
                depart.Attendre(i);
                dits2[i] = noeud2(i);
            }
        });
        EXPECT_EQ(poste1->Attendre(), "");
        EXPECT_EQ(poste2->Attendre(), "");
        return {std::move(dits1), std::move(dits2)};
    }

    QStringList ports_;
};

} // namespace grappe
