// Two workstations on two nodes of a replicated cluster recording, at the same instant, the same
// student's absences for one sequence, the same late arrival, the same referral to the discipline
// council, the same derogation, pair after pair (a fresh student each), with no held interleaving.
// The students are locked in share mode there, so that saves of different rows of one student do
// not collide: only the guard row of what the save makes unique keeps two of them apart. Whatever
// order the cluster gives them, each student is left with one row, on both nodes, and the side that
// lost says in French that it is recorded already, or that the rows changed meanwhile.
//
// The absences and the derogations run in the year as made, where the table's unique key refuses a
// second row too (the loser must still say it in the save's own words, not the server's), and in a
// year whose table lacks that key (one that another program made), where the saves' own checks hold
// alone.
//
// Needs two nodes of one cluster (DURUZI_TEST_SECOND_PORT); scripts/cluster-test.sh runs it.
// Skipped otherwise.

#include "CoursesCluster.h"
#include "MarksFixture.h"

#include "DonneesAbsences.h"
#include "DonneesDerogations.h"
#include "DonneesSanctions.h"

#include <cstdio>
#include <functional>
#include <vector>

namespace {

// A save raced against another save of the same row, for pair i (student Prefixe + i): what each
// side said (empty when it went through).
struct TCourseDiscipline {
    const char* nom;
    QString prefixe;
    QString cleRetiree;                   // "table index": the unique key dropped first, if any
    std::function<QString(int)> noeud1;
    std::function<QString(int)> noeud2;
    QString lignes;                       // the rows of the race's students, grouped by what is unique
    QStringList refus;                    // what a side that lost may say (part of it)
};

class ClusterDisciplineRace : public grappe::TTestDeGrappe<MarksTest> {
protected:
    void SetUp() override
    {
        TTestDeGrappe::SetUp();
        if (IsSkipped()) return;
        AddClass(QStringLiteral("6A"), QStringLiteral("0"));
    }

    static QString Mat(const QString& prefixe, int i) { return prefixe + QString::number(i); }

    // The line of the class grid for the student, read with no row, holding the quantities given.
    static QVector<TLigneHeures> Ligne(const QString& mat, int q1, int q2)
    {
        TLigneHeures l{mat, QStringLiteral("Nom") + mat + QStringLiteral(" Prenom") + mat};
        l.Heures1 = QString::number(q1);
        l.Heures2 = QString::number(q2);
        return {l};
    }

    static QString Absence(const QString& mat)
    {
        switch (EnregistrerAbsenceEleve(mat, QStringLiteral("1"), 2, 0)) {
        case TResultatAbsence::Enregistree: return QString();
        case TResultatAbsence::DejaEnregistree: return QStringLiteral("Absence déjà enregistrée.");
        default: return QStringLiteral("(rien)");
        }
    }

    static QString Conseil(const QString& mat, int jours)
    {
        TSaisieSanction s{mat, QStringLiteral("1"), jours, QStringLiteral("Motif\r\n"), mat, QStringLiteral("6A")};
        return EnregistrerTraductionConseil(s) == TResultatSanction::Enregistree ? QString() : QStringLiteral("Sanction déjà enregistrée.");
    }

    static void Retards(const QString& mat, int heures)
    {
        EnregistrerRetardsConsignes(QStringLiteral("6A"), QStringLiteral("1"), Ligne(mat, heures, 0), true);
    }

    static void Derogation(const QString& mat, const QString& motif)
    {
        EnregistrerDerogation({mat, QStringLiteral("6A"), QStringLiteral("Travail"), QStringLiteral("1"), motif});
    }

    std::vector<TCourseDiscipline> Courses()
    {
        const auto doubles = [](const char* table, const char* colonnes, const QString& prefixe) {
            return QStringLiteral("SELECT COUNT(*) AS n FROM %1 WHERE eleve LIKE '%3%' GROUP BY %2")
                .arg(QLatin1String(table), QLatin1String(colonnes), prefixe);
        };
        const auto texte = [](const std::function<void()>& appel) {
            return grappe::EchecEcriture([&] {
                appel();
                return true;
            });
        };
        const QString grilleChangee = QStringLiteral("ont changé sur un autre poste depuis l'ouverture de la grille");
        // The absences and the derogations, in the year as made and without its key.
        const auto absences = [&](const char* nom, const QString& p, const QString& cle) {
            return TCourseDiscipline{nom, p, cle, [p](int i) { return Absence(Mat(p, i)); },
                                     [texte, p](int i) {
                                         return texte([&] {
                                             EnregistrerAbsencesClasse(QStringLiteral("6A"), QStringLiteral("1"), Ligne(Mat(p, i), 3, 1), true);
                                         });
                                     },
                                     doubles("absenceelv", "eleve, `sequence`", p),
                                     {QStringLiteral("Absence déjà enregistrée."), QStringLiteral("Les absences des élèves suivants ") + grilleChangee}};
        };
        const auto derogations = [&](const char* nom, const QString& p, const QString& cle) {
            return TCourseDiscipline{nom, p, cle,
                                     [texte, p](int i) { return texte([&] { Derogation(Mat(p, i), QStringLiteral("Premier\r\n")); }); },
                                     [texte, p](int i) { return texte([&] { Derogation(Mat(p, i), QStringLiteral("Second\r\n")); }); },
                                     doubles("derogation", "eleve, type, session", p), {QStringLiteral("a déjà la dérogation « Travail »")}};
        };
        return {
            absences("absence: one student's save / the class grid", QStringLiteral("A"), QString()),
            absences("absence, no key: one student's save / the class grid", QStringLiteral("B"),
                     QStringLiteral("absenceelv uq_absenceelv_eleve_sequence")),
            {"late arrival: the class grid / the class grid", QStringLiteral("R"), QString(),
             [texte](int i) { return texte([i] { Retards(Mat(QStringLiteral("R"), i), 2); }); },
             [texte](int i) { return texte([i] { Retards(Mat(QStringLiteral("R"), i), 3); }); },
             doubles("sanction", "eleve, typ, `sequence`", QStringLiteral("R")),
             {QStringLiteral("Les retards et consignes des élèves suivants ") + grilleChangee}},
            {"referral to the council: one student's save / the same", QStringLiteral("C"), QString(),
             [](int i) { return Conseil(Mat(QStringLiteral("C"), i), 2); }, [](int i) { return Conseil(Mat(QStringLiteral("C"), i), 3); },
             doubles("sanction", "eleve, typ, `sequence`", QStringLiteral("C")), {QStringLiteral("Sanction déjà enregistrée.")}},
            derogations("derogation: one student's save / the same", QStringLiteral("D"), QString()),
            derogations("derogation, no key: one student's save / the same", QStringLiteral("E"), QStringLiteral("derogation uq_derogation")),
        };
    }
};

} // namespace

TEST_F(ClusterDisciplineRace, TwoSavesOfOneStudentsRowStartedTogetherOnTwoNodesLeaveOneRowAndTheLoserSaysSo)
{
    const int paires = 150;
    for (const TCourseDiscipline& c : Courses()) {
        SCOPED_TRACE(c.nom);
        if (!c.cleRetiree.isEmpty()) {
            const QStringList cle = c.cleRetiree.split(QLatin1Char(' '));
            Exec(QStringLiteral("ALTER TABLE %1 DROP INDEX %2").arg(cle[0], cle[1]));
        }
        for (int i = 0; i < paires; ++i) AddStudent(Mat(c.prefixe, i), QStringLiteral("6A"));
        AttendreNoeud(ports_[1]);
        const auto [dits1, dits2] = CourirPaires(paires, c.noeud1, c.noeud2);
        int passees1 = 0, passees2 = 0;
        for (int i = 0; i < paires; ++i) {
            if (dits1[i].isEmpty()) ++passees1;
            if (dits2[i].isEmpty()) ++passees2;
            // One side went through, and the other says why it did not, in French: recorded
            // already, changed meanwhile, or a second collision.
            EXPECT_NE(dits1[i].isEmpty(), dits2[i].isEmpty()) << "pair " << i << ": « " << dits1[i].toStdString() << " » / « "
                                                              << dits2[i].toStdString() << " »";
            for (const QString& dit : {dits1[i], dits2[i]}) {
                if (dit.isEmpty()) continue;
                bool attendu = dit.startsWith(QStringLiteral("Un autre poste"));
                for (const QString& r : c.refus) attendu = attendu || dit.contains(r);
                EXPECT_TRUE(attendu) << "pair " << i << ": " << dit.toStdString();
            }
        }
        // On either node, each student has one row for the sequence (and type): never two.
        const QString parEleve = QStringLiteral("SELECT COUNT(*) FROM (") + c.lignes + QStringLiteral(") R");
        const QString enDouble = parEleve + QStringLiteral(" WHERE R.n > 1");
        for (int n = 0; n < 2; ++n) {
            EXPECT_EQ(CompteSurNoeud(ports_[n], parEleve), paires) << "students with a row on node " << n + 1;
            EXPECT_EQ(CompteSurNoeud(ports_[n], enDouble), 0) << "students with two rows on node " << n + 1;
        }
        std::printf("[ %s ] %d pairs: %d saves on node 1 and %d on node 2 went through, %d students with two rows, %d writes ran again\n",
                    c.nom, paires, passees1, passees2, CompteSurNoeud(ports_[0], enDouble), grappe::reprises.exchange(0));
        EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());
    }
}
