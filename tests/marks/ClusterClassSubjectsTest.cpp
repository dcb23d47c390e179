// The subjects of a class on two nodes of a replicated cluster, writes started at the same instant,
// pair after pair: the removal of a subject against its first mark, and the saves of a class's
// subjects (an addition, a copy from another class) against the class's deletion. Whatever order
// the cluster gives them, no mark belongs to no assignment, no subject, set-up or assignment
// belongs to no class, and a write that loses says so in French.
//
// Needs two nodes of one cluster (DURUZI_TEST_SECOND_PORT); scripts/cluster-test.sh runs it.
// Skipped otherwise.

#include "CoursesCluster.h"
#include "MarksFixture.h"

#include "DonneesClasses.h"
#include "DonneesCompetences.h"
#include "DonneesEvaluations.h"
#include "DonneesMatieresClasse.h"
#include "DonneesRattrapage.h"
#include "EcritureEnTransaction.h"
#include "TALVENFonctionsU.h"
#include "UniteFonctionReport_notes.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

// A write on node 1 and one on node 2, for pair i.
struct TPaireMatieres {
    const char* nom;
    int paires;
    std::function<void(int)> preparer;  // on node 1, before the pairs
    std::function<bool(int)> noeud1;
    std::function<bool(int)> noeud2;
    QString lignesDeRien;               // counts the rows that belong to nothing
    QString refus1, refus2;             // what each says when it loses (part of it)
    bool deuxFaitsInterdits;            // both going through would leave rows of nobody
};

class ClusterClassSubjects : public grappe::TTestDeGrappe<MarksTest> {
protected:
    void SetUp() override
    {
        TTestDeGrappe::SetUp();
        if (IsSkipped()) return;
        AddClass(QStringLiteral("6A"), QStringLiteral("0"));
        AddStudent(QStringLiteral("E0"), QStringLiteral("6A"));
        // The subject and the teacher a class is given must exist (the write checks them).
        Exec(QStringLiteral("INSERT INTO matiere(code, lib) VALUES ('MATH', 'Mathématiques'); INSERT INTO personnel(mat) VALUES ('P1')"));
    }

    static QString Matiere(int i) { return QStringLiteral("S%1").arg(i, 2, 10, QLatin1Char('0')); }

    std::vector<TPaireMatieres> Paires()
    {
        const QString classesDeRien = QStringLiteral(
            "SELECT (SELECT COUNT(*) FROM classe_matiere CM WHERE NOT EXISTS (SELECT 1 FROM classe C WHERE C.code = CM.classe)) "
            "+ (SELECT COUNT(*) FROM config_nb_devoir_seq S WHERE NOT EXISTS (SELECT 1 FROM classe C WHERE C.code = S.classe)) "
            "+ (SELECT COUNT(*) FROM proportion_devoirs P WHERE NOT EXISTS (SELECT 1 FROM config_nb_devoir_seq S WHERE S.id = P.idconfig))");
        return {
            {"first mark / the subject's removal", 40,
             [this](int i) {
                 AddSubject(QStringLiteral("6A"), Matiere(i), 2);
                 devoirs_.push_back(AddSetup(QStringLiteral("6A"), Matiere(i), QStringLiteral("1"), {{QStringLiteral("Devoir 1"), 100}})
                                        .value(0)
                                        .toInt());
                 nums_.push_back(Scalar(QStringLiteral("SELECT num FROM classe_matiere WHERE classe = '6A' AND matiere = '%1'")
                                            .arg(Matiere(i)))
                                     .toInt());
             },
             [this](int i) {
                 TSaisieNotesDevoir s{devoirs_[i], 100, QStringLiteral("1"), QStringLiteral("6A"), Matiere(i), true, {},
                                      QStringLiteral("Devoir 1")};
                 s.Notes = {{QStringLiteral("E0"), QStringLiteral("NomE0 PrenomE0"), 12, 0, 0}};
                 ExecuterEnTransaction([&] { EnregistrerNotesDevoir(s); });
                 return true;
             },
             [this](int i) { return RetirerMatiereClasse(nums_[i], QStringLiteral("6A"), Matiere(i)); },
             QStringLiteral("SELECT COUNT(*) FROM note N WHERE NOT EXISTS (SELECT 1 FROM proportion_devoirs P WHERE P.id = N.id_proportion)"),
             QStringLiteral("n'existe plus"), QStringLiteral("des notes y ont déjà été saisies"), true},
            {"subject added / the class's deletion", 40,
             [this](int i) { AddClass(QStringLiteral("K%1").arg(i), QStringLiteral("0")); },
             [](int i) {
                 return AjouterMatiereClasse({QStringLiteral("K%1").arg(i), QStringLiteral("MATH"), QStringLiteral("P1"), 1, 2, 1});
             },
             [](int i) { return SupprimerClasse(QStringLiteral("K%1").arg(i)); }, classesDeRien, QStringLiteral("n'existe plus"),
             QStringLiteral("n'existe plus"), false},
            {"subjects copied / the class's deletion", 30,
             [this](int i) {
                 if (i == 0) {
                     AddSubject(QStringLiteral("6A"), QStringLiteral("HIST"), 1);
                     // The teachers the copied subjects name are on the staff (the copy checks them).
                     Exec(QStringLiteral("INSERT IGNORE INTO personnel(mat) SELECT DISTINCT enseignant FROM classe_matiere "
                                         "WHERE classe = '6A'"));
                 }
                 AddClass(QStringLiteral("R%1").arg(i), QStringLiteral("0"));
             },
             [](int i) { return ReconduireParametrage(QStringLiteral("6A"), QStringLiteral("R%1").arg(i)); },
             [](int i) { return SupprimerClasse(QStringLiteral("R%1").arg(i)); }, classesDeRien, QStringLiteral("n'existe plus"),
             QStringLiteral("n'existe plus"), false},
        };
    }

    // Rows that name a subject of the class, each written on node 1 while the subject is removed from
    // the class on node 2: its make-up set-up, an evaluation set up for a sequence, a competence.
    std::vector<TPaireMatieres> PairesDUneMatiere()
    {
        const QString deRien = QStringLiteral(
            "SELECT (SELECT COUNT(*) FROM config_nb_devoir_seq S WHERE NOT EXISTS (SELECT 1 FROM classe_matiere CM "
            "WHERE CM.classe = S.classe AND CM.matiere = S.matiere)) "
            "+ (SELECT COUNT(*) FROM proportion_devoirs P WHERE NOT EXISTS (SELECT 1 FROM config_nb_devoir_seq S WHERE S.id = P.idconfig)) "
            "+ (SELECT COUNT(*) FROM competences C WHERE NOT EXISTS (SELECT 1 FROM classe_matiere CM WHERE CM.num = C.id_classe_matiere))");
        const auto matiere = [this](const char* prefixe) {
            return [this, prefixe](int i) {
                const QString m = QLatin1String(prefixe) + Matiere(i);
                AddSubject(QStringLiteral("6A"), m, 2);
                nums_.push_back(
                    Scalar(QStringLiteral("SELECT num FROM classe_matiere WHERE classe = '6A' AND matiere = '%1'").arg(m)).toInt());
            };
        };
        const auto retirer = [this](const char* prefixe) {
            return [this, prefixe](int i) { return RetirerMatiereClasse(nums_[i], QStringLiteral("6A"), QLatin1String(prefixe) + Matiere(i)); };
        };
        return {
            {"make-up subject added / the subject's removal", 60, matiere("R"),
             [](int i) {
                 ExecuterEnTransaction([&] { AjouterMatiereRattrapage(QStringLiteral("6A"), QStringLiteral("R") + Matiere(i)); });
                 return true;
             },
             retirer("R"), deRien, QStringLiteral("n'est plus enseignée"), QString(), false},
            {"evaluation added / the subject's removal", 40, matiere("V"),
             [](int i) {
                 ExecuterEnTransaction(
                     [&] { AjouterEvaluation({QStringLiteral("6A"), QStringLiteral("V") + Matiere(i), QStringLiteral("2")}, QStringLiteral("Devoir"), 100); });
                 return true;
             },
             retirer("V"), deRien, QStringLiteral("n'est plus enseignée"), QString(), false},
            {"competence defined / the subject's removal", 40, matiere("C"),
             [this](int i) {
                 ExecuterEnTransaction([&] { EnregistrerCompetence(-1, nums_[i], 0, 1, QStringLiteral("Lire")); });
                 return true;
             },
             retirer("C"), deRien, QStringLiteral("n'est plus enseignée"), QString(), false},
        };
    }

    void Courir(const std::vector<TPaireMatieres>& paires);

    std::vector<int> devoirs_, nums_;
};

} // namespace

void ClusterClassSubjects::Courir(const std::vector<TPaireMatieres>& paires)
{
    for (const TPaireMatieres& c : paires) {
        SCOPED_TRACE(c.nom);
        nums_.clear();
        for (int i = 0; i < c.paires; ++i) c.preparer(i);
        // Node 2 has applied the pairs' rows before they start.
        ASSERT_EQ(CompteSurNoeud(ports_[1], QStringLiteral("SELECT COUNT(*) FROM classe_matiere")),
                  Count(QStringLiteral("classe_matiere")));
        DialogTest::Reset();
        const auto [dits1, dits2] =
            CourirPaires(c.paires, [&](int i) { return grappe::EchecEcriture([&] { return c.noeud1(i); }); },
                         [&](int i) { return grappe::EchecEcriture([&] { return c.noeud2(i); }); });
        int faits1 = 0, faits2 = 0, deuxFaits = 0;
        for (int i = 0; i < c.paires; ++i) {
            faits1 += dits1[i].isEmpty();
            faits2 += dits2[i].isEmpty();
            deuxFaits += dits1[i].isEmpty() && dits2[i].isEmpty();
            // A write that lost is told in French, naming what changed, never in the server's words.
            for (const auto& [dit, refus] : {std::pair{dits1[i], c.refus1}, std::pair{dits2[i], c.refus2}})
                if (!dit.isEmpty() && dit != QStringLiteral("(refusée)"))
                    EXPECT_TRUE(dit.contains(refus) || dit.startsWith(QStringLiteral("Un autre poste"))) << "pair " << i << ": "
                                                                                                        << dit.toStdString();
        }
        for (const QString& t : DialogTest::Texts())
            for (const char* brut : {"foreign key", "Deadlock", "Duplicate", "Cannot "})
                EXPECT_FALSE(t.contains(QLatin1String(brut), Qt::CaseInsensitive)) << t.toStdString();
        std::printf("[ %s ] %d pairs: %d and %d went through, both in %d pairs, %d writes ran again\n", c.nom, c.paires, faits1, faits2,
                    deuxFaits, grappe::reprises.exchange(0));
        if (c.deuxFaitsInterdits) EXPECT_EQ(deuxFaits, 0);
        // Nothing belongs to nothing, on either node.
        EXPECT_EQ(CompteSurNoeud(ports_[0], c.lignesDeRien), 0) << "row(s) of nobody on node 1";
        EXPECT_EQ(CompteSurNoeud(ports_[1], c.lignesDeRien), 0) << "row(s) of nobody on node 2";
        EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());
    }
}

TEST_F(ClusterClassSubjects, SubjectWritesAndTheirParentsDeletionStartedTogetherOnTwoNodesLeaveNoRowOfNobody)
{
    Courir(Paires());
}

// The make-up set-up of a subject (its evaluation with it), an evaluation set up for it, or its
// competence, written on one node while the subject is removed from the class on another: both
// take the subject's guard row, so that the cluster refuses the one that commits last (it runs again
// and sees the other's outcome). No set-up, evaluation or competence is left of a subject the class
// no longer has.
TEST_F(ClusterClassSubjects, RowsOfASubjectAndItsRemovalFromTheClassStartedTogetherOnTwoNodesLeaveNoRowOfNobody)
{
    Courir(PairesDUneMatiere());
}
