// Computations that store rows of a whole class at once (its sequence marks, its averages, the
// decisions of a level, the copy of an assignment's marks into another, the dispensation of the
// whole class from an assignment), started at the same instant on one node of a replicated
// cluster as the deletion of one of the class's students on another, pair after pair, the start of
// one side put off by a number of exchanges with its node that changes from pair to pair. Whatever order the cluster gives them, no row is left that
// belongs to nobody, on either node, and a write that lost twice says so in French. Then two
// computations of one class's students on two nodes at once (two sequences): none is refused or
// run again.
//
// Needs two nodes of one cluster (DURUZI_TEST_SECOND_PORT); scripts/cluster-test.sh runs it.
// Skipped otherwise.

#include "CoursesCluster.h"
#include "MarksFixture.h"

#include "DonneesAnnulation.h"
#include "DonneesConsultationNotes.h"
#include "DonneesReconductionNotes.h"
#include "EcritureEnTransaction.h"
#include "TALVENFonctionsU.h"
#include "UniteCDevoir.h"
#include "UniteFonctionReport.h"
#include "UniteFonctionReport_notes.h"

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace {

// The start of one side of pair i put off by exchanges with its node: negative, the computation's;
// positive, the deletion's. From one pair to the next, each side comes first, by less than the
// other's statements, or by more than all of them.
int Decalage(int i)
{
    static const int decalages[] = {0, -3, 3, -8, 8, -20, 20, -40, 40, -100, 100};
    return decalages[i % int(std::size(decalages))];
}

void Retarder(int echanges)
{
    for (int k = 0; k < echanges; ++k) TQDataModule->TQSQLConnection->Execute(QStringLiteral("DO 0"));
}

// A computation of the class of pair i and the student of that class deleted meanwhile.
struct TCalculCourse {
    const char* nom;
    const char* prefixe;                // of the class of the student deleted (and of his matricule)
    std::function<void(int)> preparer;  // the class of pair i, its student to delete and his classmate, on node 1
    std::function<bool(int)> calculer;  // on node 1
};

// The rows of every table the computations write that belong to no student.
const QString kLignesDePersonne = QStringLiteral(
    "SELECT (SELECT COUNT(*) FROM notes_sequentielles X WHERE NOT EXISTS (SELECT 1 FROM eleve E WHERE E.mat = X.eleve)) "
    "+ (SELECT COUNT(*) FROM moyenne_seq X WHERE NOT EXISTS (SELECT 1 FROM eleve E WHERE E.mat = X.eleve)) "
    "+ (SELECT COUNT(*) FROM moyenne_an X WHERE NOT EXISTS (SELECT 1 FROM eleve E WHERE E.mat = X.eleve)) "
    "+ (SELECT COUNT(*) FROM decision X WHERE NOT EXISTS (SELECT 1 FROM eleve E WHERE E.mat = X.mat)) "
    "+ (SELECT COUNT(*) FROM note X WHERE NOT EXISTS (SELECT 1 FROM eleve E WHERE E.mat = X.eleve))");

class ClusterComputationGuard : public grappe::TTestDeGrappe<MarksTest> {
protected:
    // Class <prefixe><i> of the level given, with the subject MATH, its student <prefixe><i>a (the
    // one deleted) and his classmate <prefixe><i>b.
    static QString Classe(const char* prefixe, int i) { return QStringLiteral("%1%2").arg(QLatin1String(prefixe)).arg(i); }
    static QString Supprime(const char* prefixe, int i) { return Classe(prefixe, i) + QLatin1Char('a'); }
    static QString Camarade(const char* prefixe, int i) { return Classe(prefixe, i) + QLatin1Char('b'); }
    void AjouterClasse(const char* prefixe, int i, const QString& niveau = QStringLiteral("N6"))
    {
        const QString c = Classe(prefixe, i);
        Exec(QStringLiteral("INSERT IGNORE INTO niveau(code, nom, ordre) VALUES('%1', 'Niveau %1', 1)").arg(niveau));
        Exec(QStringLiteral("INSERT INTO classe(code, lib, niv, min_coefficient, id_langue) VALUES('%1', 'Classe %1', '%2', 0, 1)")
                 .arg(c, niveau));
        AddSubject(c, QStringLiteral("MATH"), 2);
        AddStudent(Supprime(prefixe, i), c);
        AddStudent(Camarade(prefixe, i), c);
    }
    // Its marks of sequence 1 in one assignment (and an assignment without marks in sequence 2).
    void AjouterNotes(const char* prefixe, int i)
    {
        const QString c = Classe(prefixe, i);
        const QString devoir = AddSetup(c, QStringLiteral("MATH"), QStringLiteral("1"), {{QStringLiteral("Devoir 1"), 100}}).value(0);
        Mark(Supprime(prefixe, i), devoir, 12);
        Mark(Camarade(prefixe, i), devoir, 15);
        AddSetup(c, QStringLiteral("MATH"), QStringLiteral("2"), {{QStringLiteral("Devoir 1"), 100}});
    }
    // Its sequence marks of the sequences given, as computed.
    void AjouterNotesSequentielles(const char* prefixe, int i, int sequences)
    {
        for (const QString& m : {Supprime(prefixe, i), Camarade(prefixe, i)})
            for (int s = 1; s <= sequences; ++s)
                Exec(QStringLiteral("INSERT INTO notes_sequentielles(eleve, matiere, `sequence`, note, dispense, valide) "
                                    "VALUES('%1', 'MATH', '%2', %3, '0', '1')")
                         .arg(m)
                         .arg(s)
                         .arg(10 + s));
    }
    void AjouterMoyennes(const char* prefixe, int i, const QString& table, int periodes)
    {
        for (const QString& m : {Supprime(prefixe, i), Camarade(prefixe, i)}) {
            if (periodes == 0) Exec(QStringLiteral("INSERT INTO %1(eleve, moyenne, classe) VALUES('%2', 12, '1')").arg(table, m));
            for (int s = 1; s <= periodes; ++s)
                Exec(QStringLiteral("INSERT INTO %1(eleve, `sequence`, moyenne, classe) VALUES('%2', '%3', %4, '1')").arg(table, m).arg(s).arg(9 + s));
        }
    }

    std::vector<TCalculCourse> Courses()
    {
        const auto moyennes = [](int type, int periode, const QStringList& classes) {
            ExecuterEnTransaction([&] {
                QString message;
                if (!CalculMoyenneAllStudentsInClasses(Session().Annee, type, periode, classes, false, message))
                    throw EEcritureAbandonnee(message);
            });
            return true;
        };
        return {
            {"class's sequence marks", "S",
             [this](int i) {
                 AjouterClasse("S", i);
                 AjouterNotes("S", i);
             },
             [](int i) { return CalculNotesSequentiellesClasse(QStringLiteral("1"), Classe("S", i), 1); }},
            {"sequence marks of two classes at once", "T",
             [this](int i) {
                 AjouterClasse("T", i);
                 AjouterNotes("T", i);
                 AjouterClasse("U", i);
                 AjouterNotes("U", i);
             },
             [](int i) { return CalculNotesSequentiellesClasses(QStringLiteral("1"), {Classe("T", i), Classe("U", i)}); }},
            {"class's sequence averages", "M",
             [this](int i) {
                 AjouterClasse("M", i);
                 AjouterNotesSequentielles("M", i, 1);
             },
             [moyennes](int i) { return moyennes(MOYENNE_SEQUENTIELLE, 1, {Classe("M", i)}); }},
            {"annual averages of two classes at once", "A",
             [this](int i) {
                 AjouterClasse("A", i);
                 AjouterMoyennes("A", i, QStringLiteral("moyenne_seq"), 6);
                 AjouterClasse("B", i);
                 AjouterMoyennes("B", i, QStringLiteral("moyenne_seq"), 6);
             },
             [moyennes](int i) { return moyennes(MOYENNE_ANNUELLE, -1, {Classe("A", i), Classe("B", i)}); }},
            {"decisions of a level", "D",
             [this](int i) {
                 AjouterClasse("D", i, QStringLiteral("V%1").arg(i));
                 AjouterMoyennes("D", i, QStringLiteral("moyenne_an"), 0);
             },
             [this](int i) { return CalculDecisionsNiveau(QStringLiteral("V%1").arg(i), Year).Decisions > 0; }},
            {"carry-over of an assignment's marks", "R",
             [this](int i) {
                 AjouterClasse("R", i);
                 AjouterNotes("R", i);
             },
             [](int i) {
                 const QString libelle = QStringLiteral("Libellé MATH");
                 const QString refus = ReconduireNotes(Classe("R", i), {QStringLiteral("MATH"), libelle, QStringLiteral("1"), QStringLiteral("Devoir 1")},
                                                       {QStringLiteral("MATH"), libelle, QStringLiteral("2"), QStringLiteral("Devoir 1")});
                 if (!refus.isEmpty()) throw ERefus(refus);
                 return true;
             }},
            {"dispensation of the whole class from an assignment", "W",
             [this](int i) {
                 // The student deleted has no mark yet: the dispensation gives him one.
                 AjouterClasse("W", i);
                 const QString devoir = AddSetup(Classe("W", i), QStringLiteral("MATH"), QStringLiteral("1"),
                                                 {{QStringLiteral("Devoir 1"), 100}}).value(0);
                 Mark(Camarade("W", i), devoir, 15);
             },
             [](int i) {
                 const QList<TDevoirConfigure> lus = LireDevoirsConfiguration(Classe("W", i), QStringLiteral("MATH"), QStringLiteral("1"));
                 if (lus.isEmpty()) throw Exception(QStringLiteral("aucun devoir"));
                 const TCDevoir d(lus[0].Id, lus[0].Intitule, lus[0].Proportion);
                 const TDevoirConsulte devoir{Classe("W", i), QStringLiteral("MATH"), QStringLiteral("Libellé MATH"), QStringLiteral("1"),
                                              &d, {&d}};
                 return DispenserToutLeMonde(devoir, false, {});
             }},
        };
    }
};

} // namespace

TEST_F(ClusterComputationGuard, AComputationAndAStudentsDeletionStartedTogetherOnTwoNodesLeaveNoRowOfNobody)
{
    const int paires = 36;
    const QString login = QStringLiteral("admin");
    int lignesDePersonne = 0;
    for (const TCalculCourse& c : Courses()) {
        SCOPED_TRACE(c.nom);
        for (int i = 0; i < paires; ++i) c.preparer(i);
        AttendreNoeud(ports_[1]);
        DialogTest::Reset();
        const auto [calculs, suppressions] = CourirPaires(
            paires,
            [&](int i) {
                Retarder(-Decalage(i));
                return grappe::EchecEcriture([&] { return c.calculer(i); });
            },
            [&](int i) {
                Retarder(Decalage(i));
                const QString m = Supprime(c.prefixe, i);
                return grappe::EchecEcriture([&] {
                    return SupprimerEleveConsulte(login, m, QStringLiteral("Nom") + m, QStringLiteral("Prenom") + m, Classe(c.prefixe, i));
                });
            });
        int calcules = 0, supprimes = 0;
        for (int i = 0; i < paires; ++i) {
            if (calculs[i].isEmpty()) ++calcules;
            if (suppressions[i].isEmpty()) ++supprimes;
            // A write that lost runs once more and sees the other's outcome; only two collisions in
            // a row end it, in French.
            for (const QString* dit : {&calculs[i], &suppressions[i]})
                if (!dit->isEmpty() && *dit != QStringLiteral("(refusée)"))
                    EXPECT_EQ(*dit, MessageConflitEcriture) << "pair " << i;
        }
        for (const QString& t : DialogTest::Texts()) {
            EXPECT_TRUE(t.contains(MessageConflitEcriture)) << t.toStdString();
            for (const char* brut : {"foreign key", "Deadlock", "Cannot ", "WSREP"})
                EXPECT_FALSE(t.contains(QLatin1String(brut), Qt::CaseInsensitive)) << t.toStdString();
        }
        // Every student of the pairs deleted (a deletion never loses twice in a row here).
        EXPECT_GE(supprimes, paires - 2);
        const int noeud1Personne = CompteSurNoeud(ports_[0], kLignesDePersonne);
        const int noeud2Personne = CompteSurNoeud(ports_[1], kLignesDePersonne);
        std::printf("[ %s ] %d pairs: %d computations and %d deletions went through, %d writes ran again, "
                    "rows of nobody: %d on node 1, %d on node 2\n",
                    c.nom, paires, calcules, supprimes, grappe::reprises.exchange(0), noeud1Personne - lignesDePersonne,
                    noeud2Personne - lignesDePersonne);
        std::fflush(stdout);
        // Nothing belongs to nobody, on either node (the kinds before counted apart).
        EXPECT_EQ(noeud1Personne - lignesDePersonne, 0) << "row(s) of nobody on node 1";
        EXPECT_EQ(noeud2Personne - lignesDePersonne, 0) << "row(s) of nobody on node 2";
        lignesDePersonne = noeud1Personne;
        EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());
    }
}

// Two workstations on two nodes computing the same class at once, each another sequence: they lock
// the same students and write other rows, and neither is refused nor runs again.
TEST_F(ClusterComputationGuard, TwoComputationsOfOneClassOnTwoNodesNeverCollideByTheirStudents)
{
    const int eleves = 25, tours = 20;
    AddClass(QStringLiteral("6A"), QStringLiteral("0"));
    AddSubject(QStringLiteral("6A"), QStringLiteral("MATH"), 2);
    QStringList devoirs;
    for (const char* s : {"1", "2"})
        devoirs << AddSetup(QStringLiteral("6A"), QStringLiteral("MATH"), QString::fromLatin1(s), {{QStringLiteral("Devoir 1"), 100}}).value(0);
    for (int e = 0; e < eleves; ++e) {
        const QString m = QStringLiteral("E%1").arg(e, 2, 10, QLatin1Char('0'));
        AddStudent(m, QStringLiteral("6A"));
        for (const QString& d : devoirs) Mark(m, d, 8 + e % 10);
    }
    AttendreNoeud(ports_[1]);
    std::atomic<int> arrivees{0};
    std::vector<QStringList> refus(2);
    std::vector<std::unique_ptr<TPoste>> postes;
    for (int n = 0; n < 2; ++n)
        postes.push_back(Poste(ports_[n], [&, n] {
            const QString sequence = QString::number(n + 1);
            for (int t = 0; t < tours; ++t) {
                ++arrivees;
                while (arrivees.load() < 2 * (t + 1)) std::this_thread::yield();
                // The sequence marks, then the averages, of this workstation's sequence.
                const QString dit = grappe::EchecEcriture([&] {
                    if (!CalculNotesSequentiellesClasse(sequence, QStringLiteral("6A"), 1)) return false;
                    ExecuterEnTransaction([&] {
                        QString message;
                        if (!CalculMoyenneAllStudentsInClasse(Session().Annee, MOYENNE_SEQUENTIELLE, n + 1, QStringLiteral("6A"), false,
                                                              message))
                            throw EEcritureAbandonnee(message);
                    });
                    return true;
                });
                if (!dit.isEmpty()) refus[n] << dit;
            }
        }));
    for (auto& p : postes) EXPECT_EQ(p->Attendre(), "");
    const int reprises = grappe::reprises.exchange(0);
    std::printf("[ two sequences of one class ] %d rounds on two nodes, %d and %d refused, %d ran again\n", tours,
                int(refus[0].size()), int(refus[1].size()), reprises);
    for (int n = 0; n < 2; ++n)
        for (const QString& r : refus[n]) ADD_FAILURE() << "node " << n + 1 << " refused: " << r.toStdString();
    EXPECT_TRUE(DialogTest::Texts().isEmpty()) << DialogTest::Texts().join('\n').toStdString();
    EXPECT_EQ(reprises, 0);
    // Both sequences computed for every student, on both nodes.
    const QString calcules = QStringLiteral("SELECT COUNT(*) FROM moyenne_seq WHERE `sequence` IN ('1', '2')");
    EXPECT_EQ(CompteSurNoeud(ports_[0], calcules), 2 * eleves);
    EXPECT_EQ(CompteSurNoeud(ports_[1], calcules), 2 * eleves);
}

// The class's sequence marks computed on one node while one of the two assignments of its subject
// ("Devoir 1", 12 at 40 %; "Devoir 2", 14 at 60 %) is deleted on another, pairs started at the same
// instant, the start of one side put off as above: both take the subject's set-up and its guard row,
// so the one that commits last runs again and sees the other's outcome. The stored sequence marks
// are always those of the assignments left (14 once "Devoir 1" is gone), never 13.2 with both done.
TEST_F(ClusterComputationGuard, AClassComputationAndTheDeletionOfAnAssignmentStartedTogetherOnTwoNodesStoreTheMarksLeft)
{
    const int paires = 40;
    std::vector<QStringList> devoirs;
    for (int i = 0; i < paires; ++i) {
        const QString c = Classe("W", i);
        AjouterClasse("W", i);
        devoirs.push_back(AddSetup(c, QStringLiteral("MATH"), QStringLiteral("1"),
                                   {{QStringLiteral("Devoir 1"), 40}, {QStringLiteral("Devoir 2"), 60}}));
        for (const QString& m : {Supprime("W", i), Camarade("W", i)}) {
            Mark(m, devoirs.back()[0], 12);
            Mark(m, devoirs.back()[1], 14);
        }
    }
    AttendreNoeud(ports_[1]);
    DialogTest::Reset();
    const auto [calculs, suppressions] = CourirPaires(
        paires,
        [&](int i) {
            Retarder(-Decalage(i));
            return grappe::EchecEcriture([&] { return CalculNotesSequentiellesClasse(QStringLiteral("1"), Classe("W", i), 1); });
        },
        [&](int i) {
            Retarder(Decalage(i));
            return grappe::EchecEcriture([&] {
                const TCDevoir d1(devoirs[i][0].toInt(), QStringLiteral("Devoir 1"), 40), d2(devoirs[i][1].toInt(), QStringLiteral("Devoir 2"), 60);
                return SupprimerDevoir({Classe("W", i), QStringLiteral("MATH"), QStringLiteral("Maths"), QStringLiteral("1"), &d1, {&d1, &d2}},
                                       {});
            });
        });
    int calcules = 0, supprimes = 0;
    for (int i = 0; i < paires; ++i) {
        calcules += calculs[i].isEmpty();
        supprimes += suppressions[i].isEmpty();
        EXPECT_TRUE(calculs[i].isEmpty() || calculs[i] == MessageConflitEcriture || calculs[i] == QStringLiteral("(refusée)"))
            << "pair " << i << ": " << calculs[i].toStdString();
        // A deletion that comes second finds the sequence marks computed, and says so.
        EXPECT_TRUE(suppressions[i].isEmpty() || suppressions[i].contains(QStringLiteral("ont été calculées")) ||
                    suppressions[i] == MessageConflitEcriture)
            << "pair " << i << ": " << suppressions[i].toStdString();
    }
    for (const QString& t : DialogTest::Texts())
        for (const char* brut : {"foreign key", "Deadlock", "Duplicate", "Cannot ", "WSREP"})
            EXPECT_FALSE(t.contains(QLatin1String(brut), Qt::CaseInsensitive)) << t.toStdString();
    // Every stored sequence mark against the assignments left.
    const QString faux = QStringLiteral(
        "SELECT COUNT(*) FROM notes_sequentielles NS INNER JOIN eleve E ON E.mat = NS.eleve INNER JOIN config_nb_devoir_seq C "
        "ON C.classe = E.idclasse AND C.matiere = NS.matiere AND C.`sequence` = NS.`sequence` WHERE E.idclasse LIKE 'W%' "
        "AND NS.note <> IF(EXISTS(SELECT 1 FROM proportion_devoirs P WHERE P.idconfig = C.id AND P.intitule = 'Devoir 1'), 13.2, 14)");
    const int faux1 = CompteSurNoeud(ports_[0], faux), faux2 = CompteSurNoeud(ports_[1], faux);
    std::printf("[ class's sequence marks / an assignment's deletion ] %d pairs: %d computations and %d deletions went through, "
                "%d writes ran again, wrong sequence marks: %d on node 1, %d on node 2\n",
                paires, calcules, supprimes, grappe::reprises.exchange(0), faux1, faux2);
    std::fflush(stdout);
    EXPECT_EQ(faux1, 0) << "sequence mark(s) of a deleted assignment on node 1";
    EXPECT_EQ(faux2, 0) << "sequence mark(s) of a deleted assignment on node 2";
    EXPECT_GE(calcules, paires - 2);
}
