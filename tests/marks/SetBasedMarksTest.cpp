// The set-based class computations of sequence marks and averages store exactly what the
// per-student computation stored, on generated schools of several sizes and settings: excluded
// students and students not in good standing, dispensed marks, subjects where nothing counts,
// students without marks, derogations, ties; from empty tables and over rows already stored.

#include "MarksFixture.h"

#include "../../bench/MarksComparison.h"
#include "../../bench/SchoolGenerator.h"

class SetBasedMarks : public MarksTest {
protected:
    QStringList classes_;

    void Generate(const SchoolSize& size, quint32 seed)
    {
        SchoolGenerator::Generate(*TQDataModule->TQSQLConnection, size, seed);
        for (int k = 0; k < size.classes; ++k) classes_ << SchoolGenerator::ClassCode(k);
        SetParam("REPORT_MIN_SESSION_TO_BE_CLASSIFIED", "4");
    }

    // The marks of one student (or a whole class when student is empty) in a subject (all when
    // empty) and sequence set with an expression of N.note and N.proportion.
    void SetMarks(const QString& student, const QString& classe, const QString& subject, const QString& sequence,
                  const QString& assignments)
    {
        QString where = QStringLiteral("C.`sequence` = '%1'").arg(sequence);
        if (!student.isEmpty()) where += QStringLiteral(" AND N.eleve = '%1'").arg(student);
        if (!classe.isEmpty()) where += QStringLiteral(" AND C.classe = '%1'").arg(classe);
        if (!subject.isEmpty()) where += QStringLiteral(" AND C.matiere = '%1'").arg(subject);
        Exec(QStringLiteral("UPDATE note N INNER JOIN proportion_devoirs P ON P.id = N.id_proportion "
                            "INNER JOIN config_nb_devoir_seq C ON C.id = P.idconfig SET %1 WHERE %2")
                 .arg(assignments, where));
    }

    // The cases the computations treat apart, spread over the first classes.
    void Shape()
    {
        const auto s = [](int i) { return SchoolGenerator::StudentCode(i); };
        Exec(QStringLiteral("UPDATE eleve SET exclu = '1' WHERE mat IN ('%1', '%2')").arg(s(0), s(7)));
        Exec(QStringLiteral("UPDATE eleve SET en_regle = '0' WHERE mat IN ('%1', '%2', '%3')").arg(s(1), s(5), s(10)));
        // Nothing counts in MAT02 of the first class in sequence 1, nor in MAT03 of every class in sequences 3 and 4.
        SetMarks({}, classes_[0], "MAT02", "1", "N.note = -1, N.proportion = 0");
        SetMarks({}, {}, "MAT03", "3", "N.note = -1, N.proportion = 0");
        SetMarks({}, {}, "MAT03", "4", "N.note = -1, N.proportion = 0");
        // Dispensed in subjects of coefficient 1 to 4 in sequence 2: above the classes' minimum of 4;
        // one of them holds a derogation for it, another one for the year.
        for (const QString& m : {"MAT01", "MAT02", "MAT03", "MAT04"})
            for (int i : {2, 3, 4}) SetMarks(s(i), {}, m, "2", "N.note = -1, N.proportion = 0");
        Exec(QStringLiteral("INSERT INTO derogation(eleve, type, session) VALUES('%1', 'Classement séquentiel', '2'), "
                            "('%2', 'Classement annuel', '7'), ('%3', 'Classement séquentiel', '5')")
                 .arg(s(3), s(4), s(6)));
        // Every mark of a student dispensed in sequence 6; a student with no mark at all in sequence 3.
        SetMarks(s(6), {}, {}, "6", "N.note = -1, N.proportion = 0");
        Exec(QStringLiteral("DELETE N FROM note N INNER JOIN proportion_devoirs P ON P.id = N.id_proportion "
                            "INNER JOIN config_nb_devoir_seq C ON C.id = P.idconfig WHERE N.eleve = '%1' AND C.`sequence` = '3'")
                 .arg(s(8)));
        // Ties: the whole second class has the same marks in sequence 5.
        if (classes_.size() > 1) SetMarks({}, classes_[1], {}, "5", "N.note = 12, N.proportion = IF(N.proportion > 0, N.proportion, 50)");
    }

    // Changes after a first computation: marks, standing and derogations move.
    void Reshape()
    {
        const auto s = [](int i) { return SchoolGenerator::StudentCode(i); };
        SetMarks({}, {}, "MAT05", "1", "N.note = IF(N.note >= 0, 20 - N.note, 7.25), N.proportion = IF(N.proportion > 0, N.proportion, 50)");
        SetMarks({}, classes_[0], "MAT02", "1", "N.note = 9.5, N.proportion = 50");
        SetMarks({}, classes_.last(), "MAT01", "2", "N.note = -1, N.proportion = 0");
        Exec(QStringLiteral("UPDATE eleve SET exclu = IF(mat = '%1', '0', IF(mat = '%2', '1', exclu))").arg(s(0), s(9)));
        Exec(QStringLiteral("DELETE FROM derogation WHERE eleve = '%1'").arg(s(3)));
    }

    void ExpectSameOverBothPaths(bool enRegle)
    {
        using namespace MarksComparison;
        // From empty result tables.
        SaveResults();
        const Outcome oldRun = MarksComparison::Run(OldPath(), classes_, enRegle);
        RestoreResults();
        const Outcome newRun = MarksComparison::Run(NewPath(), classes_, enRegle);
        const QString first = MarksComparison::Compare(oldRun, newRun);
        EXPECT_TRUE(first.isEmpty()) << "from empty tables, en règle " << enRegle << ": " << qPrintable(first);
        // Over the rows stored, after the marks changed.
        Reshape();
        SaveResults();
        const Outcome oldAgain = MarksComparison::Run(OldPath(), classes_, enRegle);
        RestoreResults();
        const Outcome newAgain = MarksComparison::Run(NewPath(), classes_, enRegle);
        const QString again = MarksComparison::Compare(oldAgain, newAgain);
        EXPECT_TRUE(again.isEmpty()) << "over stored rows, en règle " << enRegle << ": " << qPrintable(again);
        // The averages of all classes at once store the same rows as class by class.
        RestoreResults();
        const Outcome school = MarksComparison::Run(SchoolPath(), classes_, enRegle);
        const QString whole = MarksComparison::Compare(oldAgain, school, false);
        EXPECT_TRUE(whole.isEmpty()) << "all classes at once, en règle " << enRegle << ": " << qPrintable(whole);
        DropSavedResults();
        // The runs did compute something: rows, ranked and unranked averages, failures listed.
        EXPECT_GT(newAgain.dumps.value("sequence marks").size(), 0);
        EXPECT_TRUE(newAgain.log.join('\n').contains("n'ont pas encore été calculées"));
        int classes = 0, nonClasses = 0;
        for (const auto& r : newAgain.dumps.value("sequence averages")) (r.rank > 0 ? classes : nonClasses)++;
        EXPECT_GT(classes, 0);
        EXPECT_GT(nonClasses, 0);
    }
};

TEST_F(SetBasedMarks, SameRowsAsPerStudentOnASmallSchoolAllStudents)
{
    Generate({36, 3, 5, 2, 6}, 7);
    Shape();
    ExpectSameOverBothPaths(false);
}

TEST_F(SetBasedMarks, SameRowsAsPerStudentOnALargerSchoolStudentsInGoodStanding)
{
    Generate({120, 4, 7, 3, 6}, 11);
    Shape();
    ExpectSameOverBothPaths(true);
}

TEST_F(SetBasedMarks, SameRowsAsPerStudentWithOneAssignmentAndOneClass)
{
    Generate({14, 1, 4, 1, 6}, 3);
    Shape();
    ExpectSameOverBothPaths(false);
}

// Subjects given to the classes in the reverse of their code order: the class computations add
// each student's subjects in code order all the same, so class by class and all classes at once
// store the same rows, and the same as student by student (but for the term marks, which the
// per-student computation read in no set order: there, within 1e-9), values on a rounding edge
// included.
TEST_F(SetBasedMarks, SameRowsWhenTheClassSubjectsWereEnteredOutOfOrder)
{
    using namespace MarksComparison;
    Generate({90, 3, 9, 2, 6}, 13);
    Exec("UPDATE classe_matiere SET num = 100000 - num ORDER BY num DESC");
    Shape();
    SaveResults();
    const Outcome oldRun = MarksComparison::Run(OldPath(), classes_, false);
    RestoreResults();
    const Outcome newRun = MarksComparison::Run(NewPath(), classes_, false);
    RestoreResults();
    const Outcome school = MarksComparison::Run(SchoolPath(), classes_, false);
    DropSavedResults();
    const QString whole = MarksComparison::Compare(newRun, school, false);
    EXPECT_TRUE(whole.isEmpty()) << qPrintable(whole);
    ASSERT_EQ(oldRun.steps, newRun.steps);
    int edges = 0;
    for (const QString& step : newRun.steps) {
        const bool termMarks = step.startsWith("term averages Somme(Note_Trim");
        const QString d = MarksDump::Compare(step, oldRun.dumps.value(step), newRun.dumps.value(step), !termMarks);
        EXPECT_TRUE(d.isEmpty()) << qPrintable(d);
        for (const MarksDump::Row& r : newRun.dumps.value(step))
            if (std::fabs(r.value * 100 - std::floor(r.value * 100) - 0.5) < 1e-6) ++edges;
    }
    EXPECT_GT(edges, 0) << "no value on a rounding edge: the case shows nothing";
}

// A sequence mark is stored as it has always been: its quotient written with 15 significant digits
// and read back, to the last bit, on quotients that fill the mantissa and on halves at the 16th
// digit (rounded away from zero), with dispensed marks among them.
TEST_F(SetBasedMarks, SequenceMarksAreTheirFifteenDigitWritingToTheLastBit)
{
    Generate({80, 2, 6, 2, 1}, 5);
    Exec("UPDATE note SET note = IF(id % 11 = 0, -1, ROUND(RAND(17) * 20, 2)), "
         "proportion = IF(id % 11 = 0, 0, ELT(1 + FLOOR(RAND(18) * 5), 33, 67, 1, 32767, 50))");
    // (2 x 1 + 1 x 32767) / 32768 = 1.000030517578125 exactly: a half at the 16th digit.
    Exec("UPDATE note SET note = IF(proportion = 1, 2, 1) WHERE proportion IN (1, 32767)");
    ASSERT_TRUE(CalculNotesSequentiellesClasses("1", classes_));

    TEntityQuery marks;
    TClientDataSet& m = marks.Open({"SELECT C.matiere, N.eleve, N.note, N.proportion FROM note N "
                                    "INNER JOIN proportion_devoirs P ON P.id = N.id_proportion "
                                    "INNER JOIN config_nb_devoir_seq C ON C.id = P.idconfig WHERE C.`sequence` = '1'"});
    QMap<QString, std::pair<double, double>> sums;  // points, weight
    for (m.First(); !m.Eof(); m.Next()) {
        auto& [points, weight] = sums[m.FieldByName("eleve").AsString() + '|' + m.FieldByName("matiere").AsString()];
        const double note = m.FieldByName("note").AsFloat(), proportion = m.FieldByName("proportion").AsFloat();
        if (note >= 0 && proportion > 0) points += note * proportion, weight += proportion;
    }
    TEntityQuery stored;
    TClientDataSet& d = stored.Open({"SELECT eleve, matiere, note, dispense FROM notes_sequentielles WHERE `sequence` = '1'"});
    int rows = 0, halves = 0, rounded = 0;
    for (d.First(); !d.Eof(); d.Next(), ++rows) {
        const QString key = d.FieldByName("eleve").AsString() + '|' + d.FieldByName("matiere").AsString();
        ASSERT_TRUE(sums.contains(key)) << qPrintable(key);
        const auto [points, weight] = sums.value(key);
        const double x = weight > 0 ? points / weight : -1;
        const double expected = weight > 0 ? QString::number(x, 'g', 15).toDouble() : -1;
        const double note = d.FieldByName("note").AsFloat();
        EXPECT_EQ(note, expected) << qPrintable(key) << ": " << QString::number(note, 'g', 17).toStdString() << " against "
                                  << QString::number(expected, 'g', 17).toStdString();
        EXPECT_EQ(d.FieldByName("dispense").AsString(), weight > 0 ? "0" : "1") << qPrintable(key);
        halves += x == 1.000030517578125;
        rounded += expected != x;
    }
    EXPECT_EQ(rows, sums.size());
    EXPECT_GT(halves, 0) << "no half at the 16th digit: the case shows nothing";
    EXPECT_GT(rounded, 0) << "no quotient changed by its writing: the case shows nothing";
}

// The dump comparison itself tells a changed value, flag or rank.
TEST_F(SetBasedMarks, DumpComparisonSeesEveryKindOfDifference)
{
    using MarksDump::Row;
    const MarksDump::Dump base{{"A|1|1", false, 12.004, 1}, {"B|1|1", false, 12.004, 1}, {"C|1|0", false, -1, 0}};
    EXPECT_EQ(MarksDump::Compare("t", base, base), QString());
    auto changed = [&](const std::function<void(MarksDump::Dump&)>& f) {
        MarksDump::Dump d = base;
        f(d);
        return MarksDump::Compare("t", base, d);
    };
    EXPECT_EQ(changed([](auto& d) { d[0].value += 1e-12; }), QString());
    EXPECT_NE(changed([](auto& d) { d[0].value += 1e-8; }), QString());
    // Within 1e-9 but printed differently: 2.125 is printed 2.13, a hair below it 2.12.
    const MarksDump::Dump half{{"A|1|1", false, 2.125, 1}};
    MarksDump::Dump above = half;
    above[0].value -= 1e-12;
    EXPECT_NE(MarksDump::Compare("t", half, above), QString());
    EXPECT_NE(changed([](auto& d) { d[1].rank = 2; }), QString());
    EXPECT_NE(changed([](auto& d) { d[2].key = "C|1|1"; }), QString());
    EXPECT_NE(changed([](auto& d) { d[2].null = true; }), QString());
    EXPECT_NE(changed([](auto& d) { d.removeLast(); }), QString());
}
