// Saves and deletions started at the same instant on two nodes of a replicated cluster, pair after
// pair, with no held interleaving: a save of a row that depends on a student, a class, a level or
// a staff member, and the deletion of that parent. Whatever order the cluster gives them, no row
// is left that belongs to nothing, and a write that loses says so in French. Then saves that
// depend on the same students but write other rows (the grids of different subjects of one
// class), on two and on three nodes at once: none is refused.
//
// Needs two nodes of one cluster (DURUZI_TEST_SECOND_PORT), and a third for the three-node case
// (DURUZI_TEST_THIRD_PORT); scripts/cluster-test.sh runs it. Skipped otherwise.

#include "CoursesCluster.h"
#include "MarksFixture.h"

#include "DonneesAbsences.h"
#include "DonneesClasses.h"
#include "DonneesNiveaux.h"
#include "DonneesNouvelEleve.h"
#include "DonneesPersonnel.h"
#include "EcritureEnTransaction.h"
#include "ImportPhotosU.h"
#include "TALVENFonctionsU.h"
#include "UniteFonctionReport_notes.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace {

// A save and the deletion of what it depends on, for pair i.
struct TCourse {
    const char* nom;
    int paires;
    std::function<void(int)> preparer;       // the parent of pair i, on node 1
    std::function<bool(int)> sauver;         // on node 1
    std::function<bool(int)> supprimer;      // on node 2
    QString orphelins;                       // counts the rows that belong to nothing
    QString refusSauvegarde;                 // what the save says when it loses (part of it)
};

class ClusterGuardRace : public grappe::TTestDeGrappe<MarksTest> {
protected:
    void SetUp() override
    {
        TTestDeGrappe::SetUp();
        if (IsSkipped()) return;
        AddClass(QStringLiteral("6A"), QStringLiteral("0"));
    }

    std::vector<TCourse> Courses()
    {
        const QString login = QStringLiteral("admin");
        const auto supprimerEleve = [login](int i, const char* prefixe) {
            const QString m = QStringLiteral("%1%2").arg(QLatin1String(prefixe)).arg(i);
            return SupprimerEleveConsulte(login, m, QStringLiteral("Nom") + m, QStringLiteral("Prenom") + m, QStringLiteral("6A"));
        };
        return {
            {"absence / record's deletion", 150,
             [this](int i) { AddStudent(QStringLiteral("A%1").arg(i), QStringLiteral("6A")); },
             [](int i) {
                 return EnregistrerAbsenceEleve(QStringLiteral("A%1").arg(i), QStringLiteral("1"), 2, 0) == TResultatAbsence::Enregistree;
             },
             [supprimerEleve](int i) { return supprimerEleve(i, "A"); },
             QStringLiteral("SELECT COUNT(*) FROM absenceelv A WHERE NOT EXISTS (SELECT 1 FROM eleve E WHERE E.mat = A.eleve)"),
             QStringLiteral("l'absence n'est pas enregistrée")},
            {"first mark of the grid / record's deletion", 150,
             [this](int i) {
                 if (i == 0) {
                     AddSubject(QStringLiteral("6A"), QStringLiteral("MATH"), 2);
                     devoir_ = AddSetup(QStringLiteral("6A"), QStringLiteral("MATH"), QStringLiteral("1"), {{QStringLiteral("Devoir 1"), 100}})
                                   .value(0)
                                   .toInt();
                 }
                 AddStudent(QStringLiteral("G%1").arg(i), QStringLiteral("6A"));
             },
             [this](int i) {
                 const QString m = QStringLiteral("G%1").arg(i);
                 TSaisieNotesDevoir s{devoir_, 100, QStringLiteral("1"), QStringLiteral("6A"), QStringLiteral("MATH"), true, {}};
                 s.Notes = {{m, QStringLiteral("Nom") + m + QStringLiteral(" Prenom") + m, 12, 0, 0}};
                 ExecuterEnTransaction([&] { EnregistrerNotesDevoir(s); });
                 return true;
             },
             [supprimerEleve](int i) { return supprimerEleve(i, "G"); },
             QStringLiteral("SELECT COUNT(*) FROM note N WHERE NOT EXISTS (SELECT 1 FROM eleve E WHERE E.mat = N.eleve)"),
             QStringLiteral("ont été supprimés sur un autre poste")},
            {"new student / his class's deletion", 150,
             [this](int i) { AddClass(QStringLiteral("C%1").arg(i), QStringLiteral("0")); },
             [login, this](int i) {
                 TNouvelEleve e;
                 e.Matricule = QStringLiteral("N%1").arg(i);
                 e.Nom = QStringLiteral("Neuf");
                 e.Prenom = QStringLiteral("Paul");
                 e.Sexe = QStringLiteral("M");
                 e.Classe = QStringLiteral("C%1").arg(i);
                 return EcrireNouvelEleve(e, login, Year);
             },
             [](int i) { return SupprimerClasse(QStringLiteral("C%1").arg(i)); },
             QStringLiteral("SELECT COUNT(*) FROM eleve E WHERE NOT EXISTS (SELECT 1 FROM classe C WHERE C.code = E.idclasse)"),
             QStringLiteral("n'existe plus")},
            {"class / its level's deletion", 150,
             [this](int i) { Exec(QStringLiteral("INSERT INTO niveau(code, nom, ordre) VALUES('V%1', 'Niveau %1', %1)").arg(i)); },
             [](int i) {
                 TSaisieClasse s;
                 s.Code = QStringLiteral("X%1").arg(i);
                 s.Libelle = QStringLiteral("Classe %1").arg(i);
                 s.CodeNiveau = QStringLiteral("V%1").arg(i);
                 s.IdLangue = 1;
                 return AjouterClasse(s);
             },
             [](int i) { return SupprimerNiveau(QStringLiteral("V%1").arg(i)); },
             QStringLiteral("SELECT COUNT(*) FROM classe C WHERE C.niv LIKE 'V%' AND NOT EXISTS "
                            "(SELECT 1 FROM niveau N WHERE N.code = C.niv)"),
             QStringLiteral("n'existe plus")},
            {"staff member's photo / his deletion", 150,
             [this](int i) {
                 if (i == 0) Session().Droits << QStringLiteral("GESTION_PERSONNEL");
                 const QString m = QStringLiteral("S%1").arg(i);
                 Exec(QStringLiteral("INSERT INTO personne(mat, nom, pnom) VALUES('%1', 'Nom%1', 'Prenom%1')").arg(m));
                 Exec(QStringLiteral("INSERT INTO personnel(mat, civilite) VALUES('%1', 'M.')").arg(m));
                 ASSERT_TRUE(QDir(photos_.path()).mkpath(m));
                 QImage image(4, 4, QImage::Format_RGB32);
                 image.fill(Qt::blue);
                 ASSERT_TRUE(image.save(photos_.filePath(m + QLatin1Char('/') + m + QStringLiteral(".bmp")), "BMP"));
             },
             [this](int i) {
                 const TImportPhotosResultat r = ImporterPhotos(photos_.filePath(QStringLiteral("S%1").arg(i)));
                 if (!r.SansEleve.isEmpty()) throw ERefus(QStringLiteral("Sans personne : ") + r.SansEleve.join(QStringLiteral(", ")));
                 return r.Importes == 1;
             },
             [](int i) { return SupprimerPersonnel(QStringLiteral("S%1").arg(i)); },
             QStringLiteral("SELECT COUNT(*) FROM photos P WHERE NOT EXISTS (SELECT 1 FROM eleve E WHERE E.mat = P.matricule) "
                            "AND NOT EXISTS (SELECT 1 FROM personnel S WHERE S.mat = P.matricule)"),
             QStringLiteral("Sans personne")},
        };
    }

    int devoir_ = 0;
    QTemporaryDir photos_;
};

} // namespace

TEST_F(ClusterGuardRace, ASaveAndTheDeletionOfItsParentStartedTogetherOnTwoNodesLeaveNoRowOfNobody)
{
    for (const TCourse& c : Courses()) {
        SCOPED_TRACE(c.nom);
        for (int i = 0; i < c.paires; ++i) c.preparer(i);
        AttendreNoeud(ports_[1]);
        DialogTest::Reset();
        const auto [sauvegardes, suppressions] =
            CourirPaires(c.paires, [&](int i) { return grappe::EchecEcriture([&] { return c.sauver(i); }); },
                         [&](int i) { return grappe::EchecEcriture([&] { return c.supprimer(i); }); });
        int sauvees = 0, supprimees = 0, refuseesParUneBoite = 0;
        for (int i = 0; i < c.paires; ++i) {
            if (sauvegardes[i].isEmpty()) ++sauvees;
            if (suppressions[i].isEmpty()) ++supprimees;
            // A save that lost is told in French, naming what is gone, never in the server's words:
            // in what it raised, or in its own box.
            if (sauvegardes[i] == QStringLiteral("(refusée)")) ++refuseesParUneBoite;
            else if (!sauvegardes[i].isEmpty())
                EXPECT_TRUE(sauvegardes[i].contains(c.refusSauvegarde) || sauvegardes[i].startsWith(QStringLiteral("Un autre poste")))
                    << "pair " << i << ": " << sauvegardes[i].toStdString();
        }
        int boitesDeRefus = 0;
        for (const QString& t : DialogTest::Texts()) {
            if (t.contains(c.refusSauvegarde)) ++boitesDeRefus;
            for (const char* brut : {"foreign key", "Deadlock", "Data too long", "Cannot "})
                EXPECT_FALSE(t.contains(QLatin1String(brut), Qt::CaseInsensitive)) << t.toStdString();
        }
        EXPECT_GE(boitesDeRefus, refuseesParUneBoite) << DialogTest::Texts().join('\n').toStdString();
        std::printf("[ %s ] %d pairs: %d saves and %d deletions went through, %d writes ran again\n", c.nom, c.paires, sauvees,
                    supprimees, grappe::reprises.exchange(0));
        // Nothing belongs to nothing, on either node.
        EXPECT_EQ(CompteSurNoeud(ports_[0], c.orphelins), 0) << "row(s) of nobody on node 1";
        EXPECT_EQ(CompteSurNoeud(ports_[1], c.orphelins), 0) << "row(s) of nobody on node 2";
        EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());
    }
}

// Teachers saving the grids of different subjects of one class at the same moment, one per node:
// they lock the same students, write other rows, and none is refused.
TEST_F(ClusterGuardRace, GridsOfDifferentSubjectsOfOneClassSavedAtOnceOnTwoAndThreeNodesAreNeverRefused)
{
    const int eleves = 25, tours = 25;
    QStringList mats;
    for (int i = 0; i < eleves; ++i) {
        mats << QStringLiteral("E%1").arg(i, 2, 10, QLatin1Char('0'));
        AddStudent(mats.last(), QStringLiteral("6A"));
    }
    const QStringList matieres{QStringLiteral("ANG"), QStringLiteral("FRA"), QStringLiteral("MATH")};
    QMap<QString, QStringList> devoirs;
    for (const QString& m : matieres) {
        AddSubject(QStringLiteral("6A"), m, 2);
        std::vector<std::pair<QString, double>> liste;
        // The two-node rounds' assignments, then the three-node rounds'.
        for (int t = 0; t < 2 * tours; ++t) liste.push_back({QStringLiteral("Devoir %1").arg(t + 1), 50.0 / tours});
        devoirs.insert(m, AddSetup(QStringLiteral("6A"), m, QStringLiteral("1"), liste));
    }
    for (int noeuds : {2, 3}) {
        SCOPED_TRACE(noeuds);
        if (noeuds == 3 && ports_[2].isEmpty()) {
            ADD_FAILURE() << "no third node (DURUZI_TEST_THIRD_PORT)";
            continue;
        }
        for (int n = 1; n < noeuds; ++n) AttendreNoeud(ports_[n]);
        std::atomic<int> arrivees{0};
        std::vector<QStringList> refus(noeuds);
        std::vector<std::unique_ptr<TPoste>> postes;
        for (int n = 0; n < noeuds; ++n)
            postes.push_back(Poste(ports_[n], [&, n] {
                const QString matiere = matieres[n];
                for (int t = 0; t < tours; ++t) {
                    ++arrivees;
                    while (arrivees.load() < noeuds * (t + 1)) std::this_thread::yield();
                    const int devoir = devoirs[matiere].value(noeuds == 2 ? t : tours + t).toInt();
                    TSaisieNotesDevoir s{devoir, 50.0 / tours, QStringLiteral("1"), QStringLiteral("6A"), matiere, true, {}};
                    for (const QString& m : mats) s.Notes << TNoteGrille{m, QStringLiteral("Nom") + m, double(8 + t % 10), 0, 0};
                    const QString dit = grappe::EchecEcriture([&] {
                        ExecuterEnTransaction([&] { EnregistrerNotesDevoir(s); });
                        return true;
                    });
                    if (!dit.isEmpty()) refus[n] << dit;
                }
            }));
        for (auto& p : postes) EXPECT_EQ(p->Attendre(), "");
        int refusees = 0;
        for (int n = 0; n < noeuds; ++n) {
            refusees += int(refus[n].size());
            for (const QString& r : refus[n]) ADD_FAILURE() << "node " << n + 1 << " refused: " << r.toStdString();
        }
        std::printf("[ %d nodes ] %d saves, %d refused, %d ran again\n", noeuds, noeuds * tours, refusees, grappe::reprises.exchange(0));
        EXPECT_EQ(refusees, 0);
    }
}
