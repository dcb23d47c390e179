// Sequence marks against hand-computed tables: the class computation, the subject and student
// recomputations, a late-arriving student and the completeness check.

#include "MarksFixture.h"

namespace {

const QString kSeq = QStringLiteral(
    "SELECT eleve, matiere, note, dispense, valide FROM notes_sequentielles WHERE `sequence` = '%1' ORDER BY matiere, eleve");

const double D = -1;  // mark of a dispensed student

// Sequence 1 of class 6A, computed by hand from the marks of the fixture.
const std::vector<MarkRow> kSequence1 = {
    {"A", "ANG", 11, "0", "1"},   {"B", "ANG", D, "1", "1"},    {"C", "ANG", D, "1", "1"},    {"D", "ANG", 16, "0", "1"},
    // weights 30 + 50: (8x30 + 16x50) / 80 = 13, (6x30 + 12x50) / 80 = 9.75; C keeps only 14 (weight 30)
    {"A", "FRAN", 13, "0", "1"},  {"B", "FRAN", 10, "0", "1"},  {"C", "FRAN", 14, "0", "1"},  {"D", "FRAN", 9.75, "0", "1"},
    // (10x40 + 15x60) / 100 = 13; B dispensed from "Devoir 2" keeps 12 (weight 40); D has placeholders only
    {"A", "MATH", 13, "0", "1"},  {"B", "MATH", 12, "0", "1"},  {"C", "MATH", D, "1", "1"},   {"D", "MATH", D, "1", "1"},
    // everybody dispensed: the subject does not count
    {"A", "SPORT", D, "1", "0"},  {"B", "SPORT", D, "1", "0"},  {"C", "SPORT", D, "1", "0"},  {"D", "SPORT", D, "1", "0"},
};

const std::vector<MarkRow> kSequence2 = {
    {"A", "ANG", 15, "0", "1"},   {"B", "ANG", 13, "0", "1"},   {"C", "ANG", 10, "0", "1"},   {"D", "ANG", D, "1", "1"},
    {"A", "FRAN", 12, "0", "1"},  {"B", "FRAN", 11, "0", "1"},  {"C", "FRAN", D, "1", "1"},   {"D", "FRAN", 10, "0", "1"},
    {"A", "MATH", 14, "0", "1"},  {"B", "MATH", 9, "0", "1"},   {"C", "MATH", 12, "0", "1"},  {"D", "MATH", 8, "0", "1"},
    // no mark entered: the rows written when the subject was given stay, not valid
    {"A", "SPORT", 0, "1", "0"},  {"B", "SPORT", 0, "1", "0"},  {"C", "SPORT", 0, "1", "0"},  {"D", "SPORT", 0, "1", "0"},
};

} // namespace

class SequenceMarks : public MarksTest {
protected:
    void SetUp() override
    {
        MarksTest::SetUp();
        SeedClass6A();
    }
};

TEST_F(SequenceMarks, ClassComputationEqualsHandTableAndIsStableWhenRunAgain)
{
    ComputeSequence("1");  // first run: no row yet (mode 1)
    ComputeSequence("2");  // rows of SPORT exist (mode 0)
    ExpectMarks(kSeq.arg(1), kSequence1);
    ExpectMarks(kSeq.arg(2), kSequence2);
    EXPECT_EQ(Count("notes_sequentielles", "eleve = 'X'"), 0) << "excluded student computed";

    ComputeSequence("1");
    ComputeSequence("2");
    ExpectMarks(kSeq.arg(1), kSequence1);
    ExpectMarks(kSeq.arg(2), kSequence2);
    EXPECT_EQ(Count("notes_sequentielles"), 32);
    EXPECT_TRUE(DialogTest::Messages().empty());
}

TEST_F(SequenceMarks, ClassComputationRaisesValidityAgainWhenMarksArrive)
{
    ComputeSequence("1");
    // a mark imported for A in SPORT, where everybody was dispensed
    Exec("UPDATE note N INNER JOIN proportion_devoirs P ON P.id = N.id_proportion INNER JOIN config_nb_devoir_seq C ON C.id = P.idconfig "
         "SET N.note = 15, N.proportion = 100 WHERE N.eleve = 'A' AND C.matiere = 'SPORT' AND C.`sequence` = '1'");
    ComputeSequence("1");
    ExpectMarks(kSeq.arg(1) .replace("ORDER BY", "AND matiere = 'SPORT' ORDER BY"),
                {{"A", "SPORT", 15, "0", "1"}, {"B", "SPORT", D, "1", "1"}, {"C", "SPORT", D, "1", "1"}, {"D", "SPORT", D, "1", "1"}});
}

TEST_F(SequenceMarks, SubjectAndStudentRecomputationsFollowTheCountedWeights)
{
    ComputeSequence("1");
    // A dispensed from "Devoir 2" of MATH without weight correction: 10 stays 10 (not 10 x 40 / 100).
    Exec("UPDATE note N INNER JOIN proportion_devoirs P ON P.id = N.id_proportion INNER JOIN config_nb_devoir_seq C ON C.id = P.idconfig "
         "SET N.note = -1, N.proportion = 0 WHERE N.eleve = 'A' AND C.matiere = 'MATH' AND P.intitule = 'Devoir 2' AND C.`sequence` = '1'");
    CalculNotesSequentiellesMatiere("1", "6A", "MATH");
    ExpectMarks(kSeq.arg(1).replace("ORDER BY", "AND matiere = 'MATH' ORDER BY"),
                {{"A", "MATH", 10, "0", "1"}, {"B", "MATH", 12, "0", "1"}, {"C", "MATH", D, "1", "1"}, {"D", "MATH", D, "1", "1"}});

    // D receives a SPORT mark: his row counts and the subject becomes valid for the whole class.
    Exec("UPDATE note N INNER JOIN proportion_devoirs P ON P.id = N.id_proportion INNER JOIN config_nb_devoir_seq C ON C.id = P.idconfig "
         "SET N.note = 17, N.proportion = 100 WHERE N.eleve = 'D' AND C.matiere = 'SPORT' AND C.`sequence` = '1'");
    CalculNotesSequentiellesEleve("1", "6A", "D");
    const QString sport = kSeq.arg(1).replace("ORDER BY", "AND matiere = 'SPORT' ORDER BY");
    ExpectMarks(sport, {{"A", "SPORT", D, "1", "1"}, {"B", "SPORT", D, "1", "1"}, {"C", "SPORT", D, "1", "1"}, {"D", "SPORT", 17, "0", "1"}});

    // Dispensed again: the subject recomputation makes SPORT invalid for everybody.
    Exec("UPDATE note N INNER JOIN proportion_devoirs P ON P.id = N.id_proportion INNER JOIN config_nb_devoir_seq C ON C.id = P.idconfig "
         "SET N.note = -1, N.proportion = 0 WHERE N.eleve = 'D' AND C.matiere = 'SPORT' AND C.`sequence` = '1'");
    CalculNotesSequentiellesMatiere("1", "6A", "SPORT");
    ExpectMarks(sport, {{"A", "SPORT", D, "1", "0"}, {"B", "SPORT", D, "1", "0"}, {"C", "SPORT", D, "1", "0"}, {"D", "SPORT", D, "1", "0"}});
}

TEST_F(SequenceMarks, LateStudentReceivesHisRowsWithTheClassValidity)
{
    ComputeSequence("1");
    AddStudent("L", "6A");
    const QString math = Id("SELECT P.id FROM proportion_devoirs P INNER JOIN config_nb_devoir_seq C ON C.id = P.idconfig "
                            "WHERE C.classe = '6A' AND C.matiere = 'MATH' AND C.`sequence` = '1' AND P.intitule = 'Devoir 1'");
    const QString sport = Id("SELECT P.id FROM proportion_devoirs P INNER JOIN config_nb_devoir_seq C ON C.id = P.idconfig "
                             "WHERE C.classe = '6A' AND C.matiere = 'SPORT' AND C.`sequence` = '1'");
    Mark("L", math, 18);
    Mark("L", sport, 12);
    TQDataModule->StartTransaction();
    InsertNotesSequentiellesNouvelEleve("1", "6A", "L");
    TQDataModule->CommitTransaction();
    ExpectMarks("SELECT eleve, matiere, note, dispense, valide FROM notes_sequentielles WHERE eleve = 'L' ORDER BY matiere",
                {{"L", "MATH", 18, "0", "1"}, {"L", "SPORT", 12, "0", "1"}});
    EXPECT_EQ(Count("notes_sequentielles", "matiere = 'SPORT' AND `sequence` = '1' AND valide = '1'"), 5);
}

TEST_F(SequenceMarks, CompletenessCheckReportsMissingSubjectsAndStudentsExactly)
{
    QStringList messages;
    EXPECT_TRUE(ToutesLesNotesSontSaisies("1", "6A", &messages, false)) << messages.join('\n').toStdString();
    EXPECT_FALSE(ToutesLesNotesSontSaisies("2", "6A", &messages, false));
    EXPECT_EQ(messages, QStringList{"Classe de 6A, Séquence 2, Notes de : Libellé SPORT non saisies"});

    // "E1" has no mark while "E10" has one: E1 is reported (a matricule is not a prefix of another).
    AddClass("6B", "NULL");
    AddSubject("6B", "MATH", 2);
    AddStudent("E1", "6B");
    AddStudent("E10", "6B");
    AddStudent("E2", "6B", "0", "0");
    const QString devoir = AddSetup("6B", "MATH", "1", {{"Evaluation séquentielle", 100}}).first();
    Mark("E10", devoir, 12);
    messages.clear();
    EXPECT_FALSE(ToutesLesNotesSontSaisies("1", "6B", &messages, true));
    EXPECT_EQ(messages, QStringList{"NomE1 PrenomE1, Classe de : 6B, Séquence 1, Note de : Libellé MATH non saisie"});
    messages.clear();
    EXPECT_FALSE(ToutesLesNotesSontSaisies("1", "6B", &messages, false));
    EXPECT_EQ(messages.size(), 2);
}

// Completeness is counted per attending student and assignment: an excluded student's marks hide
// nobody, and one mark of two is not complete.
TEST_F(SequenceMarks, CompletenessCountsEachStudentsMarks)
{
    AddClass("6C", "NULL");
    AddSubject("6C", "MATH", 2);
    AddStudent("CCA", "6C");
    AddStudent("CCB", "6C");
    AddStudent("CCX", "6C", "1");  // excluded
    const QStringList devoirs = AddSetup("6C", "MATH", "1", {{"Devoir 1", 50}, {"Devoir 2", 50}});
    Mark("CCA", devoirs[0], 12);
    Mark("CCA", devoirs[1], 14);
    Mark("CCB", devoirs[0], 9);
    Mark("CCX", devoirs[1], 10);
    QStringList messages;
    EXPECT_FALSE(ToutesLesNotesSontSaisies("1", "6C", &messages, false));
    EXPECT_EQ(messages, QStringList{"NomCCB PrenomCCB, Classe de : 6C, Séquence 1, Note de : Libellé MATH non saisie"});

    AddStudent("CCC", "6C");  // no mark at all, while the excluded student has two
    Mark("CCX", devoirs[0], 10);
    Mark("CCB", devoirs[1], 11);
    messages.clear();
    EXPECT_FALSE(ToutesLesNotesSontSaisies("1", "6C", &messages, false));
    EXPECT_EQ(messages, QStringList{"NomCCC PrenomCCC, Classe de : 6C, Séquence 1, Note de : Libellé MATH non saisie"});
}

TEST_F(SequenceMarks, ClassComputationFailureRollsBackWithOnePrefixAndNoCounter)
{
    ComputeSequence("1");
    // A's ANG mark changes, then every write of a sequence mark is refused by the server.
    Exec("UPDATE note N INNER JOIN proportion_devoirs P ON P.id = N.id_proportion INNER JOIN config_nb_devoir_seq C ON C.id = P.idconfig "
         "SET N.note = 5 WHERE N.eleve = 'A' AND C.matiere = 'ANG' AND C.`sequence` = '1'");
    Exec("CREATE TRIGGER refus_notes_sequentielles BEFORE INSERT ON notes_sequentielles FOR EACH ROW "
         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refus'");

    // Whatever the mode, the message is the prefix once and the server's error: no internal counter.
    const std::vector<std::pair<int, QString>> cases{
        {0, "Une erreur est survenue : refus"},
        {1, "Une erreur est survenue : refus"},
    };
    for (const auto& [mode, text] : cases) {
        DialogTest::Reset();
        EXPECT_FALSE(CalculNotesSequentiellesClasse("1", "6A", mode)) << "mode " << mode;
        ASSERT_EQ(DialogTest::Messages().size(), 1u) << "mode " << mode;
        EXPECT_EQ(DialogTest::Messages()[0].text, text);
        EXPECT_EQ(DialogTest::Messages()[0].type, TMsgDlgType::mtError);
        EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());
        ExpectMarks(kSeq.arg(1), kSequence1);  // rolled back: A's ANG mark is still 11
    }
}
