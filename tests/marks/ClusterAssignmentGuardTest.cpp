// The first mark of an assignment saved on one node of a replicated cluster while, on another node
// at the same instant, a write deletes that assignment or the set-up that holds it: the make-up
// subject's removal, the class's evaluation set-up of a sequence (which replaces the evaluations of
// the subjects it reads as markless), the central removal of an evaluation, the deletion of one of
// two assignments. Pair after pair, started together with no held interleaving: whatever order the
// cluster gives them, no mark is left whose assignment is gone, nor an assignment of no set-up, and
// a write that loses says so in French.
//
// Needs two nodes of one cluster (DURUZI_TEST_SECOND_PORT); scripts/cluster-test.sh runs it.
// Skipped otherwise.

#include "CoursesCluster.h"
#include "MarksFixture.h"

#include "DonneesAnnulation.h"
#include "DonneesRattrapage.h"
#include "EcritureEnTransaction.h"
#include "TALVENFonctionsU.h"
#include "UniteCDevoir.h"
#include "UniteFonctionReport.h"
#include "UniteFonctionReport_notes.h"

#include <QSqlQuery>

#include <functional>
#include <memory>
#include <vector>

namespace {

// A first mark and the deletion it races, for pair i.
struct TCourseDevoir {
    const char* nom;
    std::function<void(int)> preparer;   // the rows of pair i, on node 1
    std::function<bool(int)> sauver;     // the first mark, on node 1
    std::function<bool(int)> supprimer;  // the deletion, on node 2
    QString refusSauvegarde;             // what the save says when it loses (part of it)
    QString refusSuppression;            // what the deletion says when it loses (part of it); empty: it never refuses
    bool lesDeuxSontUneFaute;            // both going through leaves a mark of nobody
};

// Marks whose assignment is gone, and assignments whose set-up is gone.
const QString kDeNulle = QStringLiteral(
    "SELECT (SELECT COUNT(*) FROM note N WHERE NOT EXISTS (SELECT 1 FROM proportion_devoirs P WHERE P.id = N.id_proportion)) + "
    "(SELECT COUNT(*) FROM proportion_devoirs P WHERE NOT EXISTS (SELECT 1 FROM config_nb_devoir_seq C WHERE C.id = P.idconfig))");

class ClusterAssignmentGuard : public grappe::TTestDeGrappe<MarksTest> {
protected:
    void SetUp() override
    {
        TTestDeGrappe::SetUp();
        if (IsSkipped()) return;
        AddClass(QStringLiteral("6A"), QStringLiteral("0"));
        AddStudent(QStringLiteral("E"), QStringLiteral("6A"));
    }

    // The first mark of student Eleve for the assignment, as the entry grid saves it.
    static bool PremiereNote(int Devoir, double Poids, const QString& Sequence, const QString& Classe, const QString& Matiere,
                             const QString& Eleve)
    {
        TSaisieNotesDevoir s{Devoir, Poids, Sequence, Classe, Matiere, true, {}};
        s.Notes = {{Eleve, QStringLiteral("Nom") + Eleve + QStringLiteral(" Prenom") + Eleve, 12, 0, 0}};
        ExecuterEnTransaction([&] { EnregistrerNotesDevoir(s); });
        return true;
    }

    std::vector<TCourseDevoir> Courses()
    {
        const QString annee = Year;
        return {
            {"first make-up mark / the make-up subject's removal",
             [this](int i) {
                 const QString m = QStringLiteral("R%1").arg(i);
                 AddSubject(QStringLiteral("6A"), m, 2);
                 devoirs_[i] = AddSetup(QStringLiteral("6A"), m, QStringLiteral("7"), {{QStringLiteral("Evaluation Rattrapage"), 100}})
                                   .value(0)
                                   .toInt();
                 configs_[i] = Scalar(QStringLiteral("SELECT idconfig FROM proportion_devoirs WHERE id = %1").arg(devoirs_[i])).toInt();
             },
             [this](int i) {
                 return PremiereNote(devoirs_[i], 100, QStringLiteral("7"), QStringLiteral("6A"), QStringLiteral("R%1").arg(i),
                                     QStringLiteral("E"));
             },
             [this](int i) {
                 const int id = configs_[i];
                 ExecuterEnTransaction([id] { RetirerMatiereRattrapage(id); });
                 return true;
             },
             QStringLiteral("n'existe plus"), QStringLiteral("Des notes ont déjà été saisies"), true},
            {"first mark / the class's evaluation set-up of the sequence",
             [this](int i) {
                 const QString classe = QStringLiteral("P%1").arg(i);
                 AddClass(classe, QStringLiteral("0"));
                 AddSubject(classe, QStringLiteral("MATH"), 2);
                 AddStudent(QStringLiteral("Q%1").arg(i), classe);
                 devoirs_[i] =
                     AddSetup(classe, QStringLiteral("MATH"), QStringLiteral("1"), {{QStringLiteral("Devoir 1"), 100}}).value(0).toInt();
             },
             [this](int i) {
                 return PremiereNote(devoirs_[i], 100, QStringLiteral("1"), QStringLiteral("P%1").arg(i), QStringLiteral("MATH"),
                                     QStringLiteral("Q%1").arg(i));
             },
             [annee](int i) {
                 QString liste;
                 ExecuterEnTransaction([&] {
                     ParamEvaluationParClasse(annee, QStringLiteral("P%1").arg(i), QStringLiteral("1"), QStringLiteral("EVA"), QString(),
                                              100, 0, liste);
                 });
                 // Nothing set up: the subject had marks.
                 return !liste.isEmpty();
             },
             QStringLiteral("n'existe plus"), QStringLiteral("(refusée)"), true},
            {"first mark / the central removal of its evaluation",
             [this](int i) {
                 const QString classe = QStringLiteral("S%1").arg(i);
                 AddClass(classe, QStringLiteral("0"));
                 AddSubject(classe, QStringLiteral("MATH"), 2);
                 AddStudent(QStringLiteral("T%1").arg(i), classe);
                 devoirs_[i] = AddSetup(classe, QStringLiteral("MATH"), QStringLiteral("1"),
                                        {{QStringLiteral("EVA1"), 50}, {QStringLiteral("EVA2"), 50}})
                                   .value(0)
                                   .toInt();
             },
             [this](int i) {
                 return PremiereNote(devoirs_[i], 50, QStringLiteral("1"), QStringLiteral("S%1").arg(i), QStringLiteral("MATH"),
                                     QStringLiteral("T%1").arg(i));
             },
             [annee](int i) {
                 ExecuterEnTransaction(
                     [&] { SupprimerEvaluationParClasses(annee, QStringLiteral("1"), QStringLiteral("EVA1"), {QStringLiteral("S%1").arg(i)}); });
                 return true;
             },
             // The mark came first: the removal, which would remove the evaluation from no subject, says so.
             QStringLiteral("n'existe plus"), QStringLiteral("a des notes dans toutes les matières"), true},
            {"first mark / the deletion of one of two assignments",
             [this](int i) {
                 const QString m = QStringLiteral("D%1").arg(i);
                 AddSubject(QStringLiteral("6A"), m, 2);
                 const QStringList ids = AddSetup(QStringLiteral("6A"), m, QStringLiteral("1"),
                                                  {{QStringLiteral("Devoir 1"), 50}, {QStringLiteral("Devoir 2"), 50}});
                 devoirs_[i] = ids.value(0).toInt();
                 autres_[i] = ids.value(1).toInt();
             },
             [this](int i) {
                 return PremiereNote(devoirs_[i], 50, QStringLiteral("1"), QStringLiteral("6A"), QStringLiteral("D%1").arg(i),
                                     QStringLiteral("E"));
             },
             [this](int i) {
                 const TCDevoir d1(devoirs_[i], QStringLiteral("Devoir 1"), 50), d2(autres_[i], QStringLiteral("Devoir 2"), 50);
                 const TDevoirAnnule d{QStringLiteral("6A"), QStringLiteral("D%1").arg(i), QStringLiteral("D%1").arg(i),
                                       QStringLiteral("1"), &d1, {&d1, &d2}};
                 return SupprimerDevoir(d, {});
             },
             // The deletion takes the assignment's marks with it: both may go through.
             QStringLiteral("n'existe plus"), QString(), false},
        };
    }

    std::vector<int> devoirs_, autres_, configs_;
};

} // namespace

TEST_F(ClusterAssignmentGuard, AFirstMarkAndTheDeletionOfItsAssignmentStartedTogetherOnTwoNodesLeaveNoMarkOfNobody)
{
    const int paires = 60;
    for (const TCourseDevoir& c : Courses()) {
        SCOPED_TRACE(c.nom);
        devoirs_.assign(paires, 0);
        autres_.assign(paires, 0);
        configs_.assign(paires, 0);
        for (int i = 0; i < paires; ++i) c.preparer(i);
        const int avant1 = CompteSurNoeud(ports_[0], kDeNulle), avant2 = CompteSurNoeud(ports_[1], kDeNulle);
        DialogTest::Reset();
        const auto [sauvegardes, suppressions] =
            CourirPaires(paires, [&](int i) { return grappe::EchecEcriture([&] { return c.sauver(i); }); },
                         [&](int i) { return grappe::EchecEcriture([&] { return c.supprimer(i); }); });
        int sauvees = 0, supprimees = 0, lesDeux = 0;
        for (int i = 0; i < paires; ++i) {
            if (sauvegardes[i].isEmpty()) ++sauvees;
            if (suppressions[i].isEmpty()) ++supprimees;
            if (sauvegardes[i].isEmpty() && suppressions[i].isEmpty()) ++lesDeux;
            // A write that lost is told in French, naming why, never in the server's words.
            if (!sauvegardes[i].isEmpty())
                EXPECT_TRUE(sauvegardes[i].contains(c.refusSauvegarde) || sauvegardes[i].startsWith(QStringLiteral("Un autre poste")))
                    << "pair " << i << ": " << sauvegardes[i].toStdString();
            if (!suppressions[i].isEmpty())
                EXPECT_TRUE((!c.refusSuppression.isEmpty() && suppressions[i].contains(c.refusSuppression)) ||
                            suppressions[i].startsWith(QStringLiteral("Un autre poste")))
                    << "pair " << i << ": " << suppressions[i].toStdString();
            // One of the two went through.
            EXPECT_TRUE(sauvegardes[i].isEmpty() || suppressions[i].isEmpty()) << "pair " << i << ": both refused";
        }
        for (const QString& t : DialogTest::Texts())
            for (const char* brut : {"foreign key", "Deadlock", "Duplicate", "Cannot "})
                EXPECT_FALSE(t.contains(QLatin1String(brut), Qt::CaseInsensitive)) << t.toStdString();
        const int deNulle1 = CompteSurNoeud(ports_[0], kDeNulle) - avant1, deNulle2 = CompteSurNoeud(ports_[1], kDeNulle) - avant2;
        std::printf("[ %s ] %d pairs: %d saves and %d deletions went through, %d pairs both, %d writes ran again; "
                    "rows of nobody: %d on node 1, %d on node 2\n",
                    c.nom, paires, sauvees, supprimees, lesDeux, grappe::reprises.exchange(0), deNulle1, deNulle2);
        if (c.lesDeuxSontUneFaute) EXPECT_EQ(lesDeux, 0) << "pairs where the mark and the deletion both went through";
        // Nothing belongs to nothing, on either node.
        EXPECT_EQ(deNulle1, 0) << "row(s) of nobody on node 1";
        EXPECT_EQ(deNulle2, 0) << "row(s) of nobody on node 2";
        EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());
    }
}
