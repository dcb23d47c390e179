// The level picker's computation of the class-council decisions: every class of the level gets its
// decision rows replaced, class by class, in a few statements per class whatever its size; a class
// without annual averages keeps its rows and is named; a failure keeps the class under way as it was.

#include "ResultsFixture.h"

#include "AutrePoste.h"
#include "UniteFonctionReport.h"

namespace {

class LevelDecisions : public ResultsTest {
protected:
    // A level of `classes` classes of `eleves` students each, every one with an annual average
    // spread from 5 to 17; codes prefixed with `prefixe`.
    void SeedLevel(const QString& niveau, const QString& prefixe, int classes, int eleves)
    {
        AddLevel(niveau, QStringLiteral("Niveau ") + niveau, 1, QStringLiteral("moyenne_min = 8, moyenne_min_admi = 10, absence_max = 20"));
        for (int c = 0; c < classes; ++c) {
            const QString classe = QStringLiteral("%1%2").arg(prefixe).arg(c);
            AddClass(classe, niveau, c % 2 ? QStringLiteral("EN") : QStringLiteral("FR"));
            QStringList personnes, inscrits, moyennes;
            for (int e = 0; e < eleves; ++e) {
                const QString mat = QStringLiteral("%1%2_%3").arg(prefixe).arg(c).arg(e);
                personnes << QStringLiteral("('%1', 'Nom%1', 'P')").arg(mat);
                inscrits << QStringLiteral("('%1', '%2', 'M', '0', '1', '2010-01-01')").arg(mat, classe);
                moyennes << QStringLiteral("('%1', %2, '1')").arg(mat).arg(5 + (e * 12.0) / std::max(1, eleves - 1));
            }
            Exec(QStringLiteral("INSERT INTO personne(mat, nom, pnom) VALUES ") + personnes.join(QLatin1Char(',')));
            Exec(QStringLiteral("INSERT INTO eleve(mat, idclasse, sexe, exclu, en_regle, dnais) VALUES ") + inscrits.join(QLatin1Char(',')));
            Exec(QStringLiteral("INSERT INTO moyenne_an(eleve, moyenne, classe) VALUES ") + moyennes.join(QLatin1Char(',')));
        }
    }
    // Statements sent by one computation of the level's decisions.
    qint64 Statements(const QString& niveau)
    {
        DialogTest::Reset();
        const qint64 avant = TSQLConnection::StatementsSent();
        CalculDecisionsNiveau(niveau, Year);
        return TSQLConnection::StatementsSent() - avant;
    }
};

} // namespace

TEST_F(LevelDecisions, EightClassesOfFiftyAreDecidedInAFewStatementsPerClass)
{
    SeedLevel(QStringLiteral("N6"), QStringLiteral("G"), 8, 50);
    SeedLevel(QStringLiteral("N5"), QStringLiteral("P"), 8, 5);
    Statements(QStringLiteral("N5"));  // settings read once are not counted again below
    const qint64 grand = Statements(QStringLiteral("N6"));
    const qint64 petit = Statements(QStringLiteral("N5"));
    std::cout << "decisions of 8 classes: " << grand << " statements for 400 students, " << petit << " for 40\n";
    EXPECT_EQ(grand, petit) << "the statements grow with the number of students";
    EXPECT_LE(grand, 1 + 8 * 12) << "more than a few statements per class";
    EXPECT_EQ(Count("decision"), 440);
    // Every stored decision is the one the per-student routine gives, in the class's language.
    for (const QString& mat : {QStringLiteral("G0_0"), QStringLiteral("G1_49"), QStringLiteral("G3_20"), QStringLiteral("P7_4")}) {
        const auto row = Rows(QStringLiteral("SELECT E.idclasse, L.code, D.decision, D.motif, D.moyenne FROM decision D "
                                             "JOIN eleve E ON E.mat = D.mat JOIN classe C ON C.code = E.idclasse "
                                             "JOIN langue L ON L.id = C.id_langue WHERE D.mat = '%1'")
                                  .arg(mat))
                             .value(0);
        bool exclusion = false;
        QString motif, decision;
        CalculDecisionEleve(row.value(0).toString(), row.value(1).toString(), mat, QStringLiteral("###"), row.value(4).toDouble(),
                            exclusion, motif, decision);
        EXPECT_EQ(row.value(2).toString(), decision) << mat.toStdString();
        EXPECT_EQ(row.value(3).toString(), motif) << mat.toStdString();
    }
    EXPECT_EQ(Scalar("SELECT decision FROM decision WHERE mat = 'G1_49'").toString(), QStringLiteral("Promoted to upper class"));
    EXPECT_EQ(Scalar("SELECT decision FROM decision WHERE mat = 'G0_0'").toString(), QStringLiteral("Exclu(e) pour : Mauvais travail"));
}

TEST_F(LevelDecisions, ThePickerReplacesEachClassAndNamesTheClassesWithoutAverages)
{
    AddLevel(QStringLiteral("N6"), QStringLiteral("Sixième"), 1, QStringLiteral("moyenne_min = 8, moyenne_min_admi = 10"));
    AddLevel(QStringLiteral("NV"), QStringLiteral("Vide"), 3);  // no class: not listed
    for (const char* c : {"6A", "6B", "6C"}) AddClass(QLatin1String(c), QStringLiteral("N6"));
    AddStudent("A1", "ABA", "Jo", "6A");
    AddStudent("A2", "ABE", "Li", "6A");
    AddStudent("X1", "EXCLU", "Su", "6A", "M", "1");  // excluded during the year: no decision stored
    AddStudent("B1", "BOB", "Al", "6B");               // no annual average: the class keeps its rows
    AddStudent("C1", "CID", "Ed", "6C");
    Annual("A1", 12);
    Annual("A2", 7);
    Annual("X1", 15);
    Annual("C1", 9.5);
    Exec("INSERT INTO decision(mat, decision, motif, moyenne) VALUES ('A1', 'ancienne', '', 1), ('B1', 'garde', '', 2), "
         "('C1', 'ancienne', '', 3)");

    QStringList niveaux;
    DialogTest::OnForm(QStringLiteral("TSelectNiv"), [&niveaux](QDialog* d) {
        auto* p = static_cast<TSelectNiv*>(d);
        for (int r = 0; r < p->dbgrid1->rowCount(); ++r)
            niveaux << p->dbgrid1->item(r, 0)->text() + QLatin1Char('|') + p->dbgrid1->item(r, 2)->text();
        EXPECT_TRUE(p->CheckBox1->isHidden());
        EXPECT_TRUE(p->CheckBoxExportVersExcel->isHidden());
        EXPECT_TRUE(p->windowTitle().endsWith(QStringLiteral("Sélectionner un niveau")));
        p->Dbgrid1DblClick(RowOf(p->ClientDataSet1.get(), QStringLiteral("N6")));
        return int(mrClose);
    });
    Open(QStringLiteral("TraitementDecisionConseilDisciplineMenuItem"));
    EXPECT_EQ(niveaux, QStringList{"N6|3"});
    // One box: what was stored, then the class left as it was.
    EXPECT_EQ(DialogTest::Texts(),
              QStringList{"Niveau : N6 OK\r\n3 décision(s) de fin d'année enregistrée(s) dans 2 classe(s) : 6A, 6C.\r\n\r\n"
                          "Aucune décision à calculer dans les classes suivantes.\r\n Si elles contiennent des élèves, vérifiez que les "
                          "moyennes annuelles sont déjà calculées dans ces classes : 6B"});
    EXPECT_EQ(DialogTest::Messages()[0].type, TMsgDlgType::mtWarning);
    EXPECT_EQ(Rows("SELECT mat, decision, motif, moyenne FROM decision ORDER BY mat"),
              (QList<QVariantList>{{"A1", "Promu(e) en classe supérieure", "", 12.0},
                                   {"A2", "Exclu(e) pour : Mauvais travail", "Mauvais travail", 7.0},
                                   {"B1", "garde", "", 2.0},
                                   {"C1", "Redouble", "", 9.5}}));

    // Every class with its averages: one box, that says so.
    Annual("B1", 11);
    DialogTest::Reset();
    DialogTest::OnForm(QStringLiteral("TSelectNiv"), [](QDialog* d) {
        auto* p = static_cast<TSelectNiv*>(d);
        p->Dbgrid1DblClick(RowOf(p->ClientDataSet1.get(), QStringLiteral("N6")));
        return int(mrClose);
    });
    Open(QStringLiteral("TraitementDecisionConseilDisciplineMenuItem"));
    EXPECT_EQ(DialogTest::Texts(), QStringList{"Niveau : N6 OK\r\n4 décision(s) de fin d'année enregistrée(s) dans 3 classe(s) : 6A, 6B, 6C."});
    EXPECT_EQ(DialogTest::Messages()[0].type, TMsgDlgType::mtInformation);
}

TEST_F(LevelDecisions, AFailureKeepsTheClassUnderWayAsItWas)
{
    AddLevel(QStringLiteral("N6"), QStringLiteral("Sixième"), 1);
    for (const char* c : {"6A", "6B", "6C"}) AddClass(QLatin1String(c), QStringLiteral("N6"));
    AddStudent("A1", "ABA", "Jo", "6A");
    AddStudent("B1", "BOB", "Al", "6B");
    AddStudent("B2", "BEN", "Ny", "6B");
    AddStudent("C1", "CID", "Ed", "6C");
    for (const char* m : {"A1", "B1", "B2", "C1"}) Annual(QLatin1String(m), 12);
    Exec("INSERT INTO decision(mat, decision, motif, moyenne) VALUES ('A1', 'ancienne', '', 1), ('B1', 'ancienne', '', 1), "
         "('C1', 'ancienne', '', 1)");
    // The server refuses the rows of B2: class 6B fails after 6A was stored.
    Exec("DELETE FROM decision WHERE mat = 'B2'");
    Exec("ALTER TABLE decision ADD CONSTRAINT refus_de_test CHECK (mat <> 'B2')");
    PickLevel(QStringLiteral("TraitementDecisionConseilDisciplineMenuItem"), QStringLiteral("N6"));
    ASSERT_EQ(DialogTest::Messages().size(), 1u);
    EXPECT_EQ(DialogTest::Messages()[0].type, TMsgDlgType::mtError);
    EXPECT_TRUE(DialogTest::Messages()[0].text.contains(QStringLiteral("refus_de_test"))) << DialogTest::Messages()[0].text.toStdString();
    EXPECT_EQ(Rows("SELECT mat, decision FROM decision ORDER BY mat"),
              (QList<QVariantList>{{"A1", "Promu(e) en classe supérieure"}, {"B1", "ancienne"}, {"C1", "ancienne"}}));
    EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());
}

// Running the level's decisions again replaces the rows of its students, and only theirs: a student
// of the level now excluded loses his former row, the other levels and the students who left keep
// theirs. Each class's rows are reached through its students: the rerun reads no other decision,
// however many are stored (the rows the server reads in sequence do not grow with them).
TEST_F(LevelDecisions, ARerunReplacesExactlyTheLevelsDecisionsAndReadsNoOther)
{
    AddLevel(QStringLiteral("N6"), QStringLiteral("Sixième"), 1, QStringLiteral("moyenne_min = 8, moyenne_min_admi = 10"));
    AddLevel(QStringLiteral("N5"), QStringLiteral("Cinquième"), 2, QStringLiteral("moyenne_min = 8, moyenne_min_admi = 10"));
    for (const char* c : {"6A", "6B"}) AddClass(QLatin1String(c), QStringLiteral("N6"));
    AddClass(QStringLiteral("5A"), QStringLiteral("N5"));
    AddStudent("A1", "ABA", "Jo", "6A");
    AddStudent("A2", "ABE", "Li", "6A");
    AddStudent("X1", "EXCLU", "Su", "6A", "M", "1");  // excluded since his last decision
    AddStudent("B1", "BOB", "Al", "6B");
    AddStudent("F1", "FAL", "Ko", "5A");  // another level
    Annual("A1", 12);
    Annual("A2", 7);
    Annual("X1", 15);
    Annual("B1", 9.5);
    Annual("F1", 4);
    Exec("INSERT INTO decision(mat, decision, motif, moyenne) VALUES ('A1', 'ancienne', '', 1), ('X1', 'ancienne', '', 1), "
         "('B1', 'ancienne', '', 1), ('F1', 'autre niveau', '', 4), ('P1', 'parti', '', 11)");
    const QList<QVariantList> attendues{{"A1", "Promu(e) en classe supérieure", "", 12.0},
                                        {"A2", "Exclu(e) pour : Mauvais travail", "Mauvais travail", 7.0},
                                        {"B1", "Redouble", "", 9.5},
                                        {"F1", "autre niveau", "", 4.0},
                                        {"P1", "parti", "", 11.0}};
    // Rows read in sequence (whole-table reads) by the data module's connection during a rerun.
    const auto lecturesSequentielles = [this] {
        const auto lues = [] {
            TSQLQuery q(nullptr, TQDataModule->TQSQLConnection);
            q.SQL << QStringLiteral("SHOW SESSION STATUS LIKE 'Handler_read_rnd_next'");
            q.Open();
            return q.Rows().value(0).value(1).toLongLong();
        };
        const qint64 avant = lues();
        CalculDecisionsNiveau(QStringLiteral("N6"), Year);
        return lues() - avant;
    };

    const qint64 peu = lecturesSequentielles();
    EXPECT_EQ(Rows("SELECT mat, decision, motif, moyenne FROM decision ORDER BY mat"), attendues);

    // Three thousand decisions of students who left the school.
    QStringList anciens;
    for (int i = 0; i < 3000; ++i) anciens << QStringLiteral("('ANC%1', 'Redouble', '', 9)").arg(i);
    Exec(QStringLiteral("INSERT INTO decision(mat, decision, motif, moyenne) VALUES ") + anciens.join(QLatin1Char(',')));
    const qint64 beaucoup = lecturesSequentielles();
    EXPECT_LT(beaucoup - peu, 3000) << "the rerun reads the decisions of other students: " << peu << " rows, then " << beaucoup;
    EXPECT_EQ(Rows("SELECT mat, decision, motif, moyenne FROM decision WHERE mat NOT LIKE 'ANC%' ORDER BY mat"), attendues);
    EXPECT_EQ(Count("decision", "mat LIKE 'ANC%'"), 3000);
}

// Another workstation's computation of the annual averages, not yet committed when the decisions
// are stored: the decisions' save reads the averages under its locks, so it waits for that
// computation and decides on the averages it commits, never on the former ones.
TEST_F(LevelDecisions, TheDecisionsWaitForAnAverageBeingWrittenAndDecideOnIt)
{
    SeedLevel(QStringLiteral("N6"), QStringLiteral("G"), 2, 3);  // G1_0: average 5, excluded for poor work
    // The other workstation's average, held until the program's read of the averages waits for it.
    TAutrePosteTenant autre(Server, YearDb, {QStringLiteral("UPDATE moyenne_an SET moyenne = 15.5 WHERE eleve = 'G1_0'")},
                            QStringLiteral("INFO LIKE '%LOCK IN SHARE MODE%'"), true);
    TBilanDecisionsNiveau bilan;
    try {
        bilan = CalculDecisionsNiveau(QStringLiteral("N6"), Year);
    } catch (const std::exception& e) {
        ADD_FAILURE() << ExceptionMessage(e).toStdString();
    }
    const QString erreur = autre.Finir();
    ASSERT_TRUE(erreur.isEmpty()) << erreur.toStdString();
    EXPECT_TRUE(autre.Vu()) << "the decisions did not wait for the average being written";
    EXPECT_EQ(bilan.Decisions, 6);
    EXPECT_EQ(Rows(QStringLiteral("SELECT moyenne, decision FROM decision WHERE mat = 'G1_0'")).value(0),
              (QVariantList{15.5, QStringLiteral("Promoted to upper class")}));
}
