// The guards of the rows a save depends on, on one server: the row locks serialise a save and the
// deletion of what it depends on, so no guard row is written there; a save of the grid and saves
// of one student's marks in other subjects, at the same moment, never deadlock; a matricule too
// long for any guard is refused in the save's own words; and where guard rows are written (as on
// a node of a cluster), a parent gone meanwhile is refused in French, no guard row stays, and a
// year made before the guard tables gets them at its first write.

#include "CoursesCluster.h"
#include "MarksFixture.h"
#include "Poste.h"

#include "DonneesAbsences.h"
#include "DonneesNotesEleve.h"
#include "EcritureEnTransaction.h"
#include "ElevesEnregistres.h"
#include "TALVENFonctionsU.h"
#include "UniteFonctionReport_notes.h"
#include "VerrouLignes.h"

namespace {

QString Echec(const std::function<void()>& appel)
{
    try {
        appel();
    } catch (const std::exception& e) {
        return ExceptionMessage(e);
    }
    return QString();
}

class GuardedSaves : public MarksTest {
protected:
    void TearDown() override
    {
        EcrireGardesSurServeurSeul(false);
        MarksTest::TearDown();
    }

    int GardesRestantes()
    {
        return Scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM garde_eleve) + (SELECT COUNT(*) FROM garde_classe) + "
                                     "(SELECT COUNT(*) FROM garde_niveau) + (SELECT COUNT(*) FROM garde_examen)"))
            .toInt();
    }
};

} // namespace

// The grid saves the changed MATH marks of the whole class on one workstation while another saves,
// student after student, his changed ANG mark: both lock the class's students, and neither waits for the other in a
// cycle. Every round both go through at the first try.
TEST_F(GuardedSaves, TheGridAndOneStudentSavesOfOtherSubjectsNeverDeadlock)
{
    const int eleves = 30, tours = 40;
    AddClass(QStringLiteral("6A"), QStringLiteral("0"));
    AddSubject(QStringLiteral("6A"), QStringLiteral("ANG"), 2);
    AddSubject(QStringLiteral("6A"), QStringLiteral("MATH"), 2);
    QStringList mats;
    for (int i = 0; i < eleves; ++i) {
        mats << QStringLiteral("E%1").arg(i, 2, 10, QLatin1Char('0'));
        AddStudent(mats.last(), QStringLiteral("6A"));
    }
    const int math = AddSetup(QStringLiteral("6A"), QStringLiteral("MATH"), QStringLiteral("1"), {{QStringLiteral("Devoir 1"), 100}})
                         .value(0)
                         .toInt();
    const int ang = AddSetup(QStringLiteral("6A"), QStringLiteral("ANG"), QStringLiteral("1"), {{QStringLiteral("Devoir 1"), 100}})
                        .value(0)
                        .toInt();
    // Every student has his marks in both subjects: the saves change them.
    QMap<QString, int> notesMath;
    for (const QString& m : mats) {
        Mark(m, QString::number(math), 10);
        Mark(m, QString::number(ang), 10);
        notesMath.insert(m, Scalar(QStringLiteral("SELECT id FROM note WHERE eleve = '%1' AND id_proportion = %2").arg(m).arg(math)).toInt());
    }
    // The writes run again after a conflict with another workstation (a deadlock on one server), as
    // ExecuterEnTransaction reports them, from every thread.
    grappe::SuivreReprises();
    int echecs = 0;
    for (int tour = 0; tour < tours; ++tour) {
        const double ancienne = tour == 0 ? 10 : 11 + (tour - 1) % 9, valeur = 11 + tour % 9;
        TSaisieNotesDevoir grille{math, 100, QStringLiteral("1"), QStringLiteral("6A"), QStringLiteral("MATH"), false, {}};
        for (const QString& m : mats) grille.Notes << TNoteGrille{m, QStringLiteral("Nom") + m, valeur, notesMath[m], ancienne};
        QString echecGrille;
        TPoste poste([&] { echecGrille = Echec([&] { ExecuterEnTransaction([&] { EnregistrerNotesDevoir(grille); }); }); });
        QString echecEleves;
        for (int i = 0; i < 6 && echecEleves.isEmpty(); ++i) {
            TEnregistrementEleve e{mats[i * 5], QStringLiteral("6A"), QStringLiteral("1"), {}, QStringLiteral("Nom") + mats[i * 5]};
            TNoteEleveAEcrire n;
            n.IdDevoir = ang;
            n.Matiere = QStringLiteral("ANG");
            n.Inserer = false;
            n.Valeur = valeur;
            n.Ancienne = ancienne;
            n.PoidsDevoir = 100;
            e.Notes = {n};
            echecEleves = Echec([&] {
                if (!EnregistrerNotesEleve(e, {})) throw Exception(QStringLiteral("(refusée)"));
            });
        }
        EXPECT_EQ(poste.Attendre(), "");
        if (!echecGrille.isEmpty() || !echecEleves.isEmpty()) ++echecs;
        EXPECT_EQ(echecGrille, "") << "round " << tour;
        EXPECT_EQ(echecEleves, "") << "round " << tour;
    }
    grappe::CesserDeSuivreReprises();
    EXPECT_EQ(grappe::reprises.load(), 0) << "rounds run again after a deadlock, of " << tours;
    EXPECT_EQ(echecs, 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM note WHERE note = %1").arg(11 + (tours - 1) % 9)).toInt(), eleves + 6);
}

// A matricule longer than any key of a guard: the save's own refusal, with nothing written.
TEST_F(GuardedSaves, AMatriculeOfSixtyOneCharactersGetsTheFrenchRefusal)
{
    AddClass(QStringLiteral("6A"), QStringLiteral("0"));
    AddStudent(QStringLiteral("K1"), QStringLiteral("6A"));
    const QString long61 = QString(61, QLatin1Char('M'));
    for (bool gardes : {false, true}) {
        SCOPED_TRACE(gardes ? "guard rows written" : "one server");
        EcrireGardesSurServeurSeul(gardes);
        const QString dit = Echec([&] { EnregistrerAbsenceEleve(long61, QStringLiteral("1"), 2, 0); });
        EXPECT_EQ(dit, QStringLiteral("Aucun élève n'a le matricule « %1 » : l'absence n'est pas enregistrée.").arg(long61));
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM absenceelv")).toInt(), 0);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM journal")).toInt(), 0);
    }
}

// On one server nothing is written for the guards; where they are written, every save leaves none
// behind, and a parent gone since it was read is named in French, never with the server's text.
TEST_F(GuardedSaves, GuardRowsAreWrittenOnlyWhereTheServerReplicatesAndNeverStay)
{
    AddClass(QStringLiteral("6A"), QStringLiteral("0"));
    AddStudent(QStringLiteral("K1"), QStringLiteral("6A"));
    AddStudent(QStringLiteral("K2"), QStringLiteral("6A"));
    EXPECT_FALSE(ServeurReplique());
    ExecuterEnTransaction([] { EXPECT_EQ(VerrouillerParents(TParentGarde::Eleve, {QStringLiteral("K1"), QStringLiteral("K9")}),
                                         QStringList{QStringLiteral("K1")}); });
    EXPECT_EQ(GardesRestantes(), 0);
    EcrireGardesSurServeurSeul(true);
    ExecuterEnTransaction([] {
        EXPECT_EQ(VerrouillerParents(TParentGarde::Eleve, {QStringLiteral("K2"), QStringLiteral("K1"), QStringLiteral("K9")}),
                  (QStringList{QStringLiteral("K1"), QStringLiteral("K2")}));
        EXPECT_TRUE(VerrouillerParent(TParentGarde::Classe, QStringLiteral("6A")));
        EXPECT_TRUE(VerrouillerParent(TParentGarde::Niveau, QStringLiteral("N6")));
        EXPECT_FALSE(VerrouillerParent(TParentGarde::Classe, QStringLiteral("6Z")));
    });
    EXPECT_EQ(GardesRestantes(), 0);
    // A parent deleted after the save read it (here: never read).
    const QString dit = Echec([] {
        ExecuterEnTransaction([] { GarderParents(TParentGarde::Eleve, {QStringLiteral("K1"), QStringLiteral("K7")}); });
    });
    EXPECT_EQ(dit, QStringLiteral("L'élève « K7 » n'existe plus : il a été supprimé, sur ce poste ou sur un autre. "
                                  "Rien n'a été enregistré."));
    EXPECT_EQ(Echec([] { ExecuterEnTransaction([] { GarderParents(TParentGarde::Classe, {QStringLiteral("6Z")}); }); }),
              QStringLiteral("La classe « 6Z » n'existe plus : elle a été supprimée, sur ce poste ou sur un autre. "
                             "Rien n'a été enregistré."));
    EXPECT_EQ(GardesRestantes(), 0);
    // A save of an absence through them, and the deletion of the student afterwards.
    EXPECT_EQ(EnregistrerAbsenceEleve(QStringLiteral("K1"), QStringLiteral("1"), 2, 0), TResultatAbsence::Enregistree);
    EXPECT_EQ(GardesRestantes(), 0);
    EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());
}

// A year database made before the guard tables: they are made at the first write that needs them,
// outside any transaction, and the write goes through.
TEST_F(GuardedSaves, AnOlderYearGetsTheGuardTablesAtTheirFirstWrite)
{
    AddClass(QStringLiteral("6A"), QStringLiteral("0"));
    AddStudent(QStringLiteral("K1"), QStringLiteral("6A"));
    for (const char* t : {"garde_eleve", "garde_classe", "garde_niveau", "garde_examen"})
        Exec(QStringLiteral("DROP TABLE %1").arg(QLatin1String(t)));
    EcrireGardesSurServeurSeul(true);
    EXPECT_EQ(EnregistrerAbsenceEleve(QStringLiteral("K1"), QStringLiteral("1"), 2, 0), TResultatAbsence::Enregistree);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM absenceelv")).toInt(), 1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() "
                                    "AND TABLE_NAME LIKE 'garde\\_%'"))
                  .toInt(),
              4);
    EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());
}
