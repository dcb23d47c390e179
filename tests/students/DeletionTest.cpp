// Student checks (national number, age) and the deletion of a list of students.

#include "StudentFixture.h"

#include "IntervalleHorloge.h"
#include "TALVENFonctionsU.h"

namespace {
// Every table a student's rows live in, with the condition that finds them (:m is his matricule).
const char* const kStudentRows[][2] = {
    {"sanction", "eleve = :m"},
    {"absenceelv", "eleve = :m"},
    {"moyenne_an", "eleve = :m"},
    {"moyenne_trim", "eleve = :m"},
    {"moyenne_seq", "eleve = :m"},
    {"notes_sequentielles", "eleve = :m"},
    {"note", "eleve = :m"},
    {"decision", "mat = :m"},
    {"derogation", "eleve = :m"},
    {"eleve_examen", "mat_eleve = :m"},
    {"photos", "matricule = :m"},
    {"recu_frais", "numero_recu IN (SELECT numero FROM recu WHERE mat_eleve = :m)"},
    {"versement", "numero_recu IN (SELECT numero FROM recu WHERE mat_eleve = :m)"},
    {"recu", "mat_eleve = :m"},
    {"reduction_frais", "mat_eleve = :m"},
    {"tranche_eleve", "mat_eleve = :m"},
    {"eleve", "mat = :m"},
    {"personne", "mat = :m"},
};
} // namespace

class DeletionTest : public StudentTest {
protected:
    void SetUp() override
    {
        StudentTest::SetUp();
        Tables = kStudentRows;
        for (const QString& m : {QStringLiteral("E1"), QStringLiteral("E2"), kOdd, QStringLiteral("E5")}) GiveRows(m);
    }

    int Effectif(const char* classe)
    {
        return Scalar(QStringLiteral("SELECT effectif FROM classe WHERE code = '%1'").arg(QLatin1String(classe))).toInt();
    }
};

TEST_F(DeletionTest, DeletesEveryRowOfTheListedStudentsAndJournalsThem)
{
    DeleteEleves(QStringLiteral("admin"), {QStringLiteral("E1"), kOdd});
    EXPECT_EQ(RowsOf(QStringLiteral("E1")), All(0));
    EXPECT_EQ(RowsOf(kOdd), All(0));
    EXPECT_EQ(RowsOf(QStringLiteral("E2")), All(1));
    EXPECT_EQ(RowsOf(QStringLiteral("E5")), All(1));
    EXPECT_EQ(Count(QStringLiteral("personne"), QStringLiteral("mat = 'P1'")), 1);
    const auto journal = Rows(QStringLiteral("SELECT utilisateur, libelle, operation, domaine FROM journal"));
    ASSERT_EQ(journal.size(), 1);
    EXPECT_EQ(journal[0][0].toString(), QStringLiteral("admin"));
    EXPECT_EQ(journal[0][1].toString(), QStringLiteral("Suppression des élèves : [E1, E'4\\]"));
    EXPECT_EQ(journal[0][2].toString(), QStringLiteral("Suppression"));
    EXPECT_EQ(journal[0][3].toString(), QStringLiteral("Gestion des eleves"));
    // The head count of 6A is recounted: E2 is left (E3 is excluded); 6B is untouched.
    EXPECT_EQ(Effectif("6A"), 1);
    EXPECT_EQ(Effectif("6B"), 9);
    EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());

    // An empty list journals "[]" and deletes nothing.
    DeleteEleves(QStringLiteral("admin"), {});
    EXPECT_EQ(Scalar(QStringLiteral("SELECT libelle FROM journal ORDER BY numero DESC LIMIT 1")).toString(),
              QStringLiteral("Suppression des élèves : []"));
    EXPECT_EQ(RowsOf(QStringLiteral("E2")), All(1));
}

TEST_F(DeletionTest, AFailureOrAnUnknownMatriculeLeavesEveryRowInPlace)
{
    const QList<int> one = All(1);
    auto untouched = [&] {
        EXPECT_EQ(RowsOf(QStringLiteral("E1")), one);
        EXPECT_EQ(RowsOf(QStringLiteral("E2")), one);
        EXPECT_EQ(Count(QStringLiteral("personne"), QStringLiteral("mat = 'P1'")), 1);
        EXPECT_EQ(Count(QStringLiteral("journal")), 0);
        EXPECT_EQ(Effectif("6A"), 9);
        EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());
    };
    // The server refuses to delete E2's person row: E1, already gone in the transaction, comes back.
    Direct->Execute(QStringLiteral("CREATE TRIGGER no_delete_e2 BEFORE DELETE ON personne FOR EACH ROW "
                                   "BEGIN IF OLD.mat = 'E2' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refusé'; END IF; END"));
    QString error = Raised([] { DeleteEleves(QStringLiteral("admin"), {QStringLiteral("E1"), QStringLiteral("E2")}); });
    EXPECT_TRUE(error.startsWith(QStringLiteral("Une erreur est survenue. Opération annulée.refus"))) << error.toStdString();
    untouched();
    Exec(QStringLiteral("DROP TRIGGER no_delete_e2"));

    // A matricule that is no student's (unknown, staff, injection attempt, one that the server's
    // comparison would take for E1's) deletes nothing and is named.
    for (const QString& bad : {QStringLiteral("NOPE"), QStringLiteral("P1"), QStringLiteral("x\\' OR 1=1 -- "), QStringLiteral("e1"),
                               QStringLiteral("E1 ")}) {
        error = Raised([&] { DeleteEleves(QStringLiteral("admin"), {QStringLiteral("E2"), bad}); });
        EXPECT_EQ(error, QStringLiteral("Aucun élève n'a le matricule « %1 » : il a déjà été supprimé, sur ce poste ou sur un autre. "
                                        "Rien n'a été supprimé.")
                             .arg(bad));
        untouched();
    }
}

TEST_F(DeletionTest, NationalNumberAndAgeChecks)
{
    // The student's own row does not count; for a new student any row does.
    EXPECT_FALSE(MatriculeNationnalAlreadyUsed(QStringLiteral("E1"), QStringLiteral("N-001")));
    EXPECT_TRUE(MatriculeNationnalAlreadyUsed(QStringLiteral("E2"), QStringLiteral("N-001")));
    EXPECT_TRUE(MatriculeNationnalAlreadyUsed(QString(), QStringLiteral("N-001")));
    EXPECT_TRUE(MatriculeNationnalAlreadyUsed(QString(), QStringLiteral("N'4\\")));
    EXPECT_FALSE(MatriculeNationnalAlreadyUsed(kOdd, QStringLiteral("N'4\\")));
    EXPECT_FALSE(MatriculeNationnalAlreadyUsed(QString(), QStringLiteral("N-999' OR '1'='1")));

    // Whole calendar years by the server's clock (of one year: taken again across New Year).
    const int year = Scalar(QStringLiteral("SELECT YEAR(NOW())")).toInt();
    EXPECT_EQ(SurUneAnnee(TIntervalleHorloge::Serveur,
                          [](int annee) { return QList<int>{GetAge(QDate(annee - 9, 12, 31)), GetAge(QDate(annee - 9, 1, 1))}; }),
              (QList<int>{9, 9}));

    // No configuration row: every age passes.
    QString message = QStringLiteral("x");
    EXPECT_TRUE(CheckAgeEleve(QDate(year - 1, 1, 1), message));
    EXPECT_EQ(message, QString());
    // A configuration row whose bounds are not set yet limits nothing.
    Exec(QStringLiteral("INSERT INTO configuration (age_min, age_max) VALUES (NULL, NULL)"));
    EXPECT_TRUE(CheckAgeEleve(QDate(year - 60, 1, 1), message));
    EXPECT_TRUE(CheckAgeEleve(QDate(year, 1, 1), message));
    Exec(QStringLiteral("UPDATE configuration SET age_min = 10, age_max = 25"));
    struct Case {
        int age;
        bool ok;
        QString message;
    };
    for (const Case& c : {Case{9, false, QStringLiteral("Élève trop jeune")}, Case{10, true, QString()}, Case{25, true, QString()},
                          Case{26, false, QStringLiteral("Élève trop vieux")}}) {
        const auto [ok, dit] = SurUneAnnee(TIntervalleHorloge::Serveur, [&](int annee) {
            QString m = QStringLiteral("x");
            const bool r = CheckAgeEleve(QDate(annee - c.age, 6, 15), m);
            return std::pair{r, m};
        });
        EXPECT_EQ(ok, c.ok) << c.age;
        EXPECT_EQ(dit, c.message) << c.age;
    }
}

// A list is deleted by a few statements, however many students it holds.
TEST_F(DeletionTest, AListIsDeletedByAFewStatementsWhateverItsLength)
{
    auto deletes = [&] {
        return ModuleScalar(QStringLiteral("SHOW SESSION STATUS LIKE 'Com_delete'"), 1).toInt()
               + ModuleScalar(QStringLiteral("SHOW SESSION STATUS LIKE 'Com_delete_multi'"), 1).toInt();
    };
    auto suppressions = [&](const QStringList& liste) {
        const int avant = deletes();
        DeleteEleves(QStringLiteral("admin"), liste);
        return deletes() - avant;
    };
    const int une = suppressions({QStringLiteral("E5")});
    EXPECT_GT(une, 0);
    EXPECT_EQ(suppressions({QStringLiteral("E1"), QStringLiteral("E2"), kOdd}), une);
    for (const QString& m : {QStringLiteral("E1"), QStringLiteral("E2"), kOdd, QStringLiteral("E5")}) EXPECT_EQ(RowsOf(m), All(0));
}

// A student the browser still shows but that another workstation deleted meanwhile: his deletion
// is refused, naming him, and nothing is journalled.
TEST_F(DeletionTest, TheBrowsersDeletionOfAStudentAlreadyDeletedIsRefused)
{
    DialogTest::Reset();
    DeleteEleves(QStringLiteral("admin"), {QStringLiteral("E1")});
    EXPECT_FALSE(SupprimerEleveConsulte(QStringLiteral("admin"), QStringLiteral("E1"), QStringLiteral("Abena"), QStringLiteral("Luc"),
                                        QStringLiteral("6A")));
    EXPECT_EQ(DialogTest::Texts(), QStringList{QStringLiteral("Aucun élève n'a le matricule « E1 » : il a déjà été supprimé, sur ce "
                                                              "poste ou sur un autre. Rien n'a été supprimé.")});
    for (const DialogTest::Message& d : DialogTest::Messages()) EXPECT_EQ(d.type, TMsgDlgType::mtWarning);
    EXPECT_EQ(Count(QStringLiteral("journal")), 1);
    EXPECT_EQ(RowsOf(QStringLiteral("E2")), All(1));
    EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());
}
