// General averages and ranked flags against hand-computed tables, under each averaging method;
// the refresh after a marks change; the derogation recomputations.

#include "MarksFixture.h"

#include "LoginState.h"

namespace {

const double NR = -1;  // not ranked

// Coefficients MATH 4, FRAN 3, ANG 2 (SPORT never valid); min_coefficient 3.
// Sequence 1: A (13x4 + 13x3 + 11x2) / 9; B (12x4 + 10x3) / 7, ANG dispensed (2 < 3);
// C dispensed MATH + ANG (6 >= 3) but holds a derogation: 14x3 / 3; D dispensed MATH (4 >= 3).
const std::vector<AverageRow> kSeq1 = {{"A", 113.0 / 9, "1"}, {"B", 78.0 / 7, "1"}, {"C", 14, "1"}, {"D", NR, "0"}};
// Sequence 2: C dispensed FRAN (3, exactly the minimum), no derogation for sequence 2.
const std::vector<AverageRow> kSeq2 = {{"A", 122.0 / 9, "1"}, {"B", 95.0 / 9, "1"}, {"C", NR, "0"}, {"D", 62.0 / 7, "1"}};
const std::vector<AverageRow> kSeq3To6 = {{"A", 12, "1"}, {"B", 10, "1"}, {"C", 8, "1"}, {"D", 14, "1"}};

struct TermCase {
    const char* averageMethod;
    const char* markMethod;
    std::vector<AverageRow> rows;
};

const std::vector<TermCase> kTerm1 = {
    // mean of the ranked sequence averages
    {"Somme(Moyenne par period)/NB_Period", "MOY_SEQU",
     {{"A", 235.0 / 18, "1"}, {"B", 1367.0 / 126, "1"}, {"C", 14, "1"}, {"D", 62.0 / 7, "1"}}},
    // term marks x coefficients: A 13.5x4 + 12.5x3 + 13x2, B 10.5x4 + 10.5x3 + 13x2, ...
    {"Somme(Note_Trim*Coef)/Somme(Coef)", "MOY_SEQU",
     {{"A", 117.5 / 9, "1"}, {"B", 99.5 / 9, "1"}, {"C", 110.0 / 9, "1"}, {"D", 93.625 / 9, "1"}}},
    {"Somme(Note_Trim*Coef)/Somme(Coef)", "MOY_EVAL",
     {{"A", 114.0 / 9, "1"}, {"B", 99.0 / 9, "1"}, {"C", 110.0 / 9, "1"}, {"D", 92.0 / 9, "1"}}},
    {"Somme(Note_Trim*Coef)/Somme(Coef)", "MOY_PONDEREE",
     {{"A", 352.0 / 27, "1"}, {"B", 2039.0 / 189, "1"}, {"C", 110.0 / 9, "1"}, {"D", 281.0 / 27, "1"}}},
};

struct YearCase {
    const char* method;
    std::vector<AverageRow> rows;
};

const std::vector<YearCase> kYear = {
    // ranked sequences 1 to 6 (B's make-up average is left out); C and D have five ranked
    {"Somme(Moyenne par period)/NB_Period",
     {{"A", 667.0 / 54, "1"}, {"B", 3887.0 / 378, "1"}, {"C", 46.0 / 5, "1"}, {"D", 454.0 / 35, "1"}}},
    // the three term averages (terms 2 and 3: A 12, B 10, C 8, D 14)
    {"Somme(Moyenne_Trim)/NB_Trimestre",
     {{"A", 667.0 / 54, "1"}, {"B", 3887.0 / 378, "1"}, {"C", 10, "1"}, {"D", 258.0 / 21, "1"}}},
    // annual subject marks (mean of the sequence marks not dispensed) x coefficients
    {"Somme(Note_Ann*Coef)/Somme(Coef)",
     {{"A", 667.0 / 54, "1"}, {"B", 2771.0 / 270, "1"}, {"C", 398.0 / 45, "1"}, {"D", 943.0 / 72, "1"}}},
};

} // namespace

class Averages : public MarksTest {
protected:
    void SetUp() override
    {
        MarksTest::SetUp();
        // The year lists a third term-mark method, the weighted mean of the assignment marks.
        Exec("INSERT INTO parametres_values(nom_parametre, valeur) VALUES('REPORT_TERM_MARK_COMPUTE_METHOD', 'MOY_PONDEREE')");
        SeedClass6A();
        ComputeSequence("1");
        ComputeSequence("2");
        SeedSequences3To6();
        for (int s = 1; s <= 6; ++s) ComputeAverages(MOYENNE_SEQUENTIELLE, s);
    }

    void ComputeTerms()
    {
        for (int t = 1; t <= 3; ++t) ComputeAverages(MOYENNE_TRIMESTRIELLE, t);
    }
};

TEST_F(Averages, SequenceAveragesEqualHandTable)
{
    ExpectAverages(SeqAverages("1"), kSeq1);
    ExpectAverages(SeqAverages("2"), kSeq2);
    for (int s = 3; s <= 6; ++s) ExpectAverages(SeqAverages(QString::number(s)), kSeq3To6);

    // Run again: same rows, no duplicate.
    ComputeAverages(MOYENNE_SEQUENTIELLE, 1);
    ExpectAverages(SeqAverages("1"), kSeq1);
    EXPECT_EQ(Count("moyenne_seq"), 24);
}

TEST_F(Averages, SequenceRankingRules)
{
    QString message;
    // Without a minimum coefficient dispensations never leave anybody out.
    ASSERT_TRUE(CalculMoyenneEleve(Year, "6A", "D", "", MOYENNE_SEQUENTIELLE, 1, -1, 0, message));
    ExpectAverages("SELECT eleve, moyenne, classe FROM moyenne_seq WHERE eleve = 'D' AND `sequence` = '1'", {{"D", 61.25 / 5, "1"}});
    // Every subject invalid: not ranked, even with a derogation.
    Exec("UPDATE notes_sequentielles SET valide = '0' WHERE eleve = 'C' AND `sequence` = '1'");
    ASSERT_TRUE(CalculMoyenneEleve(Year, "6A", "C", "", MOYENNE_SEQUENTIELLE, 1, -1, 3, message));
    ExpectAverages("SELECT eleve, moyenne, classe FROM moyenne_seq WHERE eleve = 'C' AND `sequence` = '1'", {{"C", NR, "0"}});
    // All valid subjects dispensed and no minimum: 0, ranked.
    Exec("UPDATE notes_sequentielles SET valide = '1', dispense = '1' WHERE eleve = 'C' AND `sequence` = '1'");
    ASSERT_TRUE(CalculMoyenneEleve(Year, "6A", "C", "", MOYENNE_SEQUENTIELLE, 1, -1, 0, message));
    ExpectAverages("SELECT eleve, moyenne, classe FROM moyenne_seq WHERE eleve = 'C' AND `sequence` = '1'", {{"C", 0, "1"}});
    // No sequence mark: nothing written, the reason given.
    Exec("DELETE FROM notes_sequentielles WHERE eleve = 'C' AND `sequence` = '5'");
    EXPECT_FALSE(CalculMoyenneEleve(Year, "6A", "C", "", MOYENNE_SEQUENTIELLE, 5, -1, 0, message));
    EXPECT_EQ(message, "Les notes séquentielles de l'élève ayant pour matricule C n'ont pas encore été calculées");
}

TEST_F(Averages, TermAveragesEqualHandTablesUnderEachMethod)
{
    for (const TermCase& c : kTerm1) {
        SCOPED_TRACE(std::string(c.averageMethod) + " / " + c.markMethod);
        SetParam("REPORT_TERM_AVERAGE_COMPUTE_METHOD", QString::fromUtf8(c.averageMethod));
        SetParam("REPORT_TERM_MARK_COMPUTE_METHOD", QString::fromLatin1(c.markMethod));
        ComputeAverages(MOYENNE_TRIMESTRIELLE, 1);
        ExpectAverages(TermAverages("1"), c.rows);
    }
    EXPECT_EQ(Count("moyenne_trim"), 4);
    EXPECT_EQ(Count("information_schema.views", QStringLiteral("table_schema = '%1' AND table_name LIKE 'notes_trimestrielles_%'").arg(YearDb)), 0);
}

TEST_F(Averages, TermMethodCountsOnlyValidSubjectsAgainstTheMinimum)
{
    // SPORT (never valid, everybody dispensed) weighs 3 = min_coefficient: it must not unrank the class.
    Exec("UPDATE classe_matiere SET coefficient = 3 WHERE matiere = 'SPORT'");
    SetParam("REPORT_TERM_AVERAGE_COMPUTE_METHOD", "Somme(Note_Trim*Coef)/Somme(Coef)");
    ComputeAverages(MOYENNE_TRIMESTRIELLE, 1);
    EXPECT_EQ(Count("moyenne_trim", "classe = '1'"), 4);
}

TEST_F(Averages, TermBySequencesNeedsBothSequenceAverages)
{
    Exec("DELETE FROM moyenne_seq WHERE eleve = 'D' AND `sequence` = '2'");
    QString message;
    EXPECT_FALSE(CalculMoyenneEleve(Year, "6A", "D", "Somme(Moyenne par period)/NB_Period", MOYENNE_TRIMESTRIELLE, 1, -1, 3, message));
    EXPECT_EQ(message, "Les moyennes séquentielles de l'élève ayant pour matricule D n'ont pas encore été calculées");
    EXPECT_EQ(Count("moyenne_trim"), 0);
}

TEST_F(Averages, AnnualAveragesEqualHandTablesUnderEachMethod)
{
    Exec("INSERT INTO moyenne_seq VALUES('B', '7', 15, '1')");  // a make-up session average
    ComputeTerms();
    for (const YearCase& c : kYear) {
        SCOPED_TRACE(c.method);
        SetParam("REPORT_ANNUAL_AVERAGE_COMPUTE_METHOD", QString::fromUtf8(c.method));
        ComputeAverages(MOYENNE_ANNUELLE, -1);
        ExpectAverages(YearAverages(), c.rows);
    }
    EXPECT_EQ(Count("moyenne_an"), 4);
}

TEST_F(Averages, AnnualRankingNeedsTheMinimumOfRankedPeriods)
{
    ComputeTerms();
    SetParam("REPORT_MIN_SESSION_TO_BE_CLASSIFIED", "6");
    Exec("INSERT INTO derogation(eleve, type, session, valeur) VALUES('D', 'Classement annuel', '7', '0')");
    ComputeAverages(MOYENNE_ANNUELLE, -1);
    ExpectAverages(YearAverages(), {{"A", 667.0 / 54, "1"}, {"B", 3887.0 / 378, "1"}, {"C", NR, "0"}, {"D", 454.0 / 35, "1"}});

    // By terms: a minimum of six sequences asks for three ranked terms; A and D lose term 1
    // (D keeps his derogation).
    SetParam("REPORT_ANNUAL_AVERAGE_COMPUTE_METHOD", "Somme(Moyenne_Trim)/NB_Trimestre");
    Exec("UPDATE moyenne_trim SET moyenne = -1, classe = '0' WHERE trimestre = '1' AND eleve IN ('A', 'D')");
    ComputeAverages(MOYENNE_ANNUELLE, -1);
    ExpectAverages(YearAverages(), {{"A", NR, "0"}, {"B", 3887.0 / 378, "1"}, {"C", 10, "1"}, {"D", 14, "1"}});
    // The default minimum of 4 sequences asks for 2 ranked terms.
    SetParam("REPORT_MIN_SESSION_TO_BE_CLASSIFIED", "4");
    ComputeAverages(MOYENNE_ANNUELLE, -1);
    ExpectAverages(YearAverages(), {{"A", 12, "1"}, {"B", 3887.0 / 378, "1"}, {"C", 10, "1"}, {"D", 14, "1"}});
}

TEST_F(Averages, MethodChoiceFollowsTheSchoolYear)
{
    SetParam("REPORT_TERM_AVERAGE_COMPUTE_METHOD", "Somme(Note_Trim*Coef)/Somme(Coef)");
    QString m;
    GetMethodeCalculMoyenne("2018/2019", "REPORT_TERM_AVERAGE_COMPUTE_METHOD", m);
    EXPECT_EQ(m, METHODE_MOYENNE_PAR_PERIODE);
    GetMethodeCalculMoyenne("2019/2020", "REPORT_TERM_AVERAGE_COMPUTE_METHOD", m);
    EXPECT_EQ(m, METHODE_NOTE_TRIM_COEF);
    // A trailing blank is no other method.
    SetParam("REPORT_TERM_AVERAGE_COMPUTE_METHOD", " Somme(Note_Trim*Coef)/Somme(Coef)  ");
    GetMethodeCalculMoyenne(Year, "REPORT_TERM_AVERAGE_COMPUTE_METHOD", m);
    EXPECT_EQ(m, METHODE_NOTE_TRIM_COEF);
    // A method the key does not offer stops the computation with a message naming key and value.
    SetParam("REPORT_TERM_AVERAGE_COMPUTE_METHOD", "Somme(Note_Ann*Coef)/Somme(Coef)");
    try {
        GetMethodeCalculMoyenne(Year, "REPORT_TERM_AVERAGE_COMPUTE_METHOD", m);
        ADD_FAILURE() << "an unknown method was accepted";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, QStringLiteral("Le paramètre REPORT_TERM_AVERAGE_COMPUTE_METHOD a une valeur incorrecte : "
                                            "« Somme(Note_Ann*Coef)/Somme(Coef) ». Corrigez-le dans Paramètres > Modifier les "
                                            "paramètres (choisissez l'une des valeurs « Somme(Moyenne par period)/NB_Period » ou "
                                            "« Somme(Note_Trim*Coef)/Somme(Coef) »). Calcul interrompu."));
    }
    Exec("DELETE FROM parametres WHERE nom = 'REPORT_ANNUAL_AVERAGE_COMPUTE_METHOD'");
    GetMethodeCalculMoyenne(Year, "REPORT_ANNUAL_AVERAGE_COMPUTE_METHOD", m);
    EXPECT_EQ(m, METHODE_MOYENNE_PAR_PERIODE);
}

// The term-mark method and the minimum of ranked sequences are read without their blanks; an
// unreadable minimum stops the computation.
TEST_F(Averages, MethodParametersAreTrimmed)
{
    SetParam("REPORT_TERM_MARK_COMPUTE_METHOD", "MOY_EVAL ");
    EXPECT_EQ(MethodeNoteTrimestrielle(Year), METHODE_NOTE_TRIM_EVALUATIONS);
    SetParam("REPORT_MIN_SESSION_TO_BE_CLASSIFIED", " 5 ");
    EXPECT_EQ(NbMinSessions(Year), 5);
    SetParam("REPORT_MIN_SESSION_TO_BE_CLASSIFIED", "cinq");
    EXPECT_THROW(NbMinSessions(Year), Exception);
}

TEST_F(Averages, ClassFailuresAreListedPerStudent)
{
    AddStudent("L", "6A");
    AddStudent("M", "6A", "0", "0");  // fees not settled
    QString message;
    EXPECT_FALSE(CalculMoyenneAllStudentsInClasse(Year, MOYENNE_TRIMESTRIELLE, 1, "6A", true, message));
    EXPECT_EQ(message, "L-- NomL PrenomLLes moyennes séquentielles de l'élève ayant pour matricule L n'ont pas encore été calculées");
    EXPECT_FALSE(CalculMoyenneAllStudentsInClasse(Year, MOYENNE_SEQUENTIELLE, 1, "6A", false, message));
    QStringList lines = message.split("\r\n");
    lines.sort();
    EXPECT_EQ(lines, QStringList({"L-- NomL PrenomLLes notes séquentielles de l'élève ayant pour matricule L n'ont pas encore été calculées",
                                  "M-- NomM PrenomMLes notes séquentielles de l'élève ayant pour matricule M n'ont pas encore été calculées"}));
    EXPECT_THROW(CalculMoyenneAllStudentsInClasse("", MOYENNE_SEQUENTIELLE, 1, "6A", false, message), Exception);
}

TEST_F(Averages, RefreshAfterMarksChangeRecomputesOnlyExistingPeriods)
{
    ComputeAverages(MOYENNE_TRIMESTRIELLE, 1);
    // B's ANG mark of sequence 2 goes from 13 to 19.
    Exec("UPDATE notes_sequentielles SET note = 19 WHERE eleve = 'B' AND matiere = 'ANG' AND `sequence` = '2'");
    TQDataModule->StartTransaction();
    UpdateMoyenneStudentsInClass(Year, "6A", "B", "2", true);
    TQDataModule->CommitTransaction();
    ExpectAverages("SELECT eleve, moyenne, classe FROM moyenne_seq WHERE eleve = 'B' AND `sequence` = '2'", {{"B", 107.0 / 9, "1"}});
    ExpectAverages("SELECT eleve, moyenne, classe FROM moyenne_trim WHERE eleve = 'B'", {{"B", (78.0 / 7 + 107.0 / 9) / 2, "1"}});
    EXPECT_EQ(Count("moyenne_an"), 0) << "annual averages did not exist";

    // A change in sequence 6 refreshes the sequence and the year, and makes no term-3 average.
    ComputeAverages(MOYENNE_ANNUELLE, -1);
    Exec("UPDATE notes_sequentielles SET note = 20 WHERE eleve = 'A' AND matiere = 'MATH' AND `sequence` = '6'");
    TQDataModule->StartTransaction();
    UpdateMoyenneStudentsInClass(Year, "6A", "", "6", true);
    TQDataModule->CommitTransaction();
    ExpectAverages("SELECT eleve, moyenne, classe FROM moyenne_seq WHERE eleve = 'A' AND `sequence` = '6'", {{"A", 140.0 / 9, "1"}});
    ExpectAverages("SELECT eleve, moyenne, classe FROM moyenne_an WHERE eleve = 'A'", {{"A", (235.0 / 9 + 36 + 140.0 / 9) / 6, "1"}});
    EXPECT_EQ(Count("moyenne_trim", "trimestre = '3'"), 0);
}

TEST_F(Averages, DerogationRecomputationUpdatesOneStudent)
{
    // Sequence: D unranked (dispensed coefficient 4 >= 3) until his derogation is granted.
    Exec("INSERT INTO derogation(eleve, type, session, valeur) VALUES('D', 'Classement séquentiel', '1', '0')");
    RecalculMoyenneSequentielleDerogation("1", "6A", "D");
    ExpectAverages(SeqAverages("1"), {{"A", 113.0 / 9, "1"}, {"B", 78.0 / 7, "1"}, {"C", 14, "1"}, {"D", 61.25 / 5, "1"}});
    Exec("DELETE FROM derogation WHERE eleve = 'C'");
    RecalculMoyenneSequentielleDerogation("1", "6A", "C");
    ExpectAverages("SELECT eleve, moyenne, classe FROM moyenne_seq WHERE eleve = 'C' AND `sequence` = '1'", {{"C", NR, "0"}});

    // Year: C has five ranked sequences (14 and 8 x 4); a minimum of 6 (the parameter the class
    // computation reads too) leaves him out without derogation.
    SetParam("REPORT_MIN_SESSION_TO_BE_CLASSIFIED", "6");
    Exec("INSERT INTO moyenne_an VALUES('C', 0, '1')");
    Exec("UPDATE moyenne_seq SET moyenne = 14, classe = '1' WHERE eleve = 'C' AND `sequence` = '1'");
    RecalculMoyenneAnnuelleDerogation("C");
    ExpectAverages("SELECT eleve, moyenne, classe FROM moyenne_an", {{"C", NR, "0"}});
    Exec("INSERT INTO derogation(eleve, type, session, valeur) VALUES('C', 'Classement annuel', '7', '0')");
    RecalculMoyenneAnnuelleDerogation("C");
    ExpectAverages("SELECT eleve, moyenne, classe FROM moyenne_an", {{"C", 46.0 / 5, "1"}});
    // No row for the student: nothing written, no error.
    RecalculMoyenneAnnuelleDerogation("A");
    EXPECT_EQ(Count("moyenne_an"), 1);
}

TEST_F(Averages, DerogationRecomputationComparesTheMinimumCoefficientAsARealNumber)
{
    // Sequence 2: C is dispensed in FRAN only (coefficient 3), no derogation for sequence 2; his
    // other valid subjects give (12x4 + 10x2) / 6. Both computations agree for each minimum.
    const std::vector<std::pair<QString, AverageRow>> cases{
        {"3", {"C", NR, "0"}},            // 3 >= 3: not ranked
        {"3.5", {"C", 68.0 / 6, "1"}},    // 3 < 3.5: ranked (not cut down to 3)
        {"NULL", {"C", 68.0 / 6, "1"}},   // no minimum
    };
    const QString c2 = "SELECT eleve, moyenne, classe FROM moyenne_seq WHERE eleve = 'C' AND `sequence` = '2'";
    for (const auto& [minimum, expected] : cases) {
        Exec("UPDATE classe SET min_coefficient = " + minimum + " WHERE code = '6A'");
        Exec("UPDATE moyenne_seq SET moyenne = 99, classe = '1' WHERE eleve = 'C' AND `sequence` = '2'");
        RecalculMoyenneSequentielleDerogation("2", "6A", "C");
        ExpectAverages(c2, {expected});
        Exec("UPDATE moyenne_seq SET moyenne = 99, classe = '1' WHERE eleve = 'C' AND `sequence` = '2'");
        ComputeAverages(MOYENNE_SEQUENTIELLE, 2);
        ExpectAverages(c2, {expected});
    }
}
