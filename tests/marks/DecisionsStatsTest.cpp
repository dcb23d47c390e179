// Report-card statistics (discipline scale, ranks, class statistics), end-of-year decisions and the
// statistics and scholarship work tables, against figures worked out by hand.

#include "MarksFixture.h"

#include "TALVENFonctionsU.h"
#include "UniteStatistiquesBulletin.h"

#include <cmath>

namespace {
// One row of the decision table: the state to build for student A, the arguments passed to
// CalculDecisionEleve, and the three results expected back. The test runs the rows one after
// another against the same student.
struct Cas {
    const char* nom;
    QStringList sql;  // what the student holds beyond the plain fixture
    // An annual average of -1 stands for a student without one, and is expected to read as having
    // resigned rather than as a very low mark.
    double moyenne;
    // The value "###" names no class, so a promotion reads "classe supérieure". Any other text is
    // appended to the next level's name: "C" gives "Cinquième C." and an empty text gives
    // "Cinquième .", with the space kept.
    const char* serie;
    const char* langue;
    const char* decision;
    // Kept apart from the decision because the two wordings can differ: a refused third year reads
    // "Ne peut tripler" in the decision but "A déjà redoublé" here. It is empty for a plain
    // promotion or repeat.
    const char* motif;
    bool exclusion;
};
} // namespace

// Shared ground for the tests below: two levels in order, two classes, four ordinary students in
// 6A and one excluded. Level N6 carries the limits that every decision is measured against, and
// the two helpers write the discipline records.
class DecisionsStats : public MarksTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first because the statements after it already write to the
        // database.
        MarksTest::SetUp();
        Exec("INSERT INTO section(id, code, libelle) VALUES(1, 'FR', 'Francophone')");
        // Number 1 is what niveau.examen is set to in the exam cases, and the name BEPC is what
        // their decisions are expected to quote.
        Exec("INSERT INTO examens(num, nom) VALUES(1, 'BEPC')");
        // The order column makes N5 the level after N6, which is where the word "Cinquième" in the
        // promotion texts comes from.
        Exec("INSERT INTO niveau(code, nom, ordre, id_section) VALUES('N6', 'Sixième', 1, 1), ('N5', 'Cinquième', 2, 1)");
        AddClass("6A", "3");
        AddClass("6B", "3");
        Exec("UPDATE classe SET id_langue = (SELECT id FROM langue WHERE code = 'EN') WHERE code = '6B'");
        // Must follow the insert of N6: it is an UPDATE, which would change no row and raise
        // nothing if the level were not there yet.
        ResetLevel();
        for (const char* m : {"A", "B", "C", "D"}) AddStudent(QString::fromLatin1(m), "6A");
        // X is the excluded student. His average counts in the class statistics, but he gets no
        // row when the decisions of the level are calculated.
        AddStudent("X", "6A", "1");
        // Birth dates are relative to the current year so that ages stay the same whenever the
        // tests run. At 12 at most, the students are well under the age limit of 18.
        Exec("UPDATE eleve SET dnais = CONCAT(YEAR(NOW()) - 12, '-03-01')");
    }

    // Puts N6 back to known limits, with no exam. An average below 8 excludes, one from 10 admits,
    // and those between repeat. The conduct limits are maxima that may be reached without harm: a
    // year with one blame passes, a year with two does not.
    void ResetLevel()
    {
        Exec("UPDATE niveau SET moyenne_min = 8, moyenne_min_admi = 10, absence_max = 20, consigne_max = 10, "
             "exclusion_temp_max = 2, avertissement_max = 1, blame_max = 1, retard_max = 4, retenue_max = 4, age_max = 18, "
             "examen = NULL, ex_req_pro = '0' WHERE code = 'N6'");
    }

    // The hours given are the total, justified ones included, so 20 hours with 4 justified count
    // as 16 unjustified.
    void Absence(const QString& mat, const QString& seq, int heures, int justifie = 0)
    {
        Exec(QStringLiteral("INSERT INTO absenceelv(eleve, `sequence`, heures, justifie) VALUES('%1', '%2', %3, %4)")
                 .arg(mat, seq)
                 .arg(heures)
                 .arg(justifie));
    }

    // The number goes into nbjours whatever the type, so it is a count of days for a council but a
    // count of detentions or late arrivals for the other types. Several rows of one type in a
    // sequence add up.
    void Sanction(const QString& mat, const QString& seq, const QString& typ, int n)
    {
        Exec(QStringLiteral("INSERT INTO sanction(eleve, `sequence`, typ, nbjours) VALUES('%1', '%2', '%3', %4)").arg(mat, seq, typ).arg(n));
    }
};

// Checks the scale alone, without the database. Absences and consignes reach the same steps: 6
// gives a warning, 10 a blame, 15 a blame with 3 days of exclusion, and 30 a council in place of
// everything lower.
TEST_F(DecisionsStats, DisciplineScaleOfASequence)
{
    // The rows sit on or beside the steps: 5 gives nothing and 6 a warning, 29 still gives a blame
    // with 8 days and 30 a council alone. In the last two rows a council is already on record, so
    // its own days are taken and the scale adds no second council. With 2 hours and a council of 4
    // days, the result is one council and 4 days.
    const struct { int a, c; bool conseil; int jours; TDiscipline attendu; } cas[] = {
        {5, 0, false, 0, {}},
        {6, 0, false, 0, {0, 0, 0, 0, 1, 0, 0}},
        {0, 6, false, 0, {0, 0, 0, 0, 1, 0, 0}},
        {10, 0, false, 0, {0, 0, 0, 0, 0, 1, 0}},
        {15, 0, false, 0, {0, 0, 0, 3, 0, 1, 0}},
        {0, 19, false, 0, {0, 0, 0, 5, 0, 1, 0}},
        {29, 0, false, 0, {0, 0, 0, 8, 0, 1, 0}},
        {30, 0, false, 0, {0, 0, 0, 0, 0, 0, 1}},
        {30, 0, true, 3, {0, 0, 0, 3, 0, 0, 1}},  // the recorded council is not counted twice
        {2, 0, true, 4, {0, 0, 0, 4, 0, 0, 1}},
    };
    for (const auto& c : cas) {
        // A fresh record for each row, since one carried over would bring the sanctions of the row
        // before.
        TDiscipline d;
        AppliquerEchelleDiscipline(c.a, c.c, c.conseil, c.jours, d);
        // Names the row in a failure message; without it a failed check would not tell which of
        // the ten inputs was at fault.
        SCOPED_TRACE(QStringLiteral("A=%1 C=%2 conseil=%3").arg(c.a).arg(c.c).arg(c.conseil).toStdString());
        // Only the four results of the scale are compared. The counts of absences and consignes
        // are inputs here, and the expected rows leave them at zero.
        EXPECT_EQ(d.Avertissements, c.attendu.Avertissements);
        EXPECT_EQ(d.Blames, c.attendu.Blames);
        EXPECT_EQ(d.JoursExclusion, c.attendu.JoursExclusion);
        EXPECT_EQ(d.ConseilsDiscipline, c.attendu.ConseilsDiscipline);
    }
}

// The scale is applied to each sequence separately and the results are then summed. The records of
// A are spread over the seven sequences so that adding the hours first would give a different
// answer.
TEST_F(DecisionsStats, DisciplineRecordsOfSequenceTermAndYear)
{
    Absence("A", "1", 20, 4);  // 16 unjustified: blame + 3 days
    Absence("A", "2", 18, 2);  // 16: blame + 3 days
    Absence("A", "7", 40, 0);  // make-up: totals only
    Sanction("A", "3", "Consigne", 6);  // warning
    Sanction("A", "4", "Conseil de discipline", 2);
    Absence("A", "4", 31);  // recorded council: no second referral
    Sanction("A", "5", "Retard", 3);
    Sanction("A", "6", "Retenue", 2);
    Sanction("A", "6", "Retenue", 1);

    const TDiscipline s1 = GetDisciplineSequence("A", "1");
    EXPECT_EQ(s1.AbsencesNonJustifiees, 16);
    EXPECT_EQ(s1.AbsencesJustifiees, 4);
    EXPECT_EQ(s1.Blames, 1);
    EXPECT_EQ(s1.JoursExclusion, 3);

    // Sequences 1 and 2 hold 16 unjustified hours each. Taken together, 32 would pass the step of
    // 30 and call for a council; taken one by one, they give two blames and 3 + 3 days.
    const TDiscipline t1 = GetDisciplineTrimestre("A", "1", "2");
    EXPECT_EQ(t1.AbsencesNonJustifiees, 32);
    EXPECT_EQ(t1.Blames, 2);
    EXPECT_EQ(t1.JoursExclusion, 6);

    const TDiscipline an = GetDisciplineAnnuelle("A");
    // All hours count in the yearly total, including the 40 of sequence 7, which makes 103.
    EXPECT_EQ(an.AbsencesNonJustifiees, 16 + 16 + 40 + 31);
    EXPECT_EQ(an.AbsencesJustifiees, 6);
    EXPECT_EQ(an.Consignes, 6);
    // Comes from the 6 consignes of sequence 3, the only sequence of the year that lands on the
    // warning step.
    EXPECT_EQ(an.Avertissements, 1);
    EXPECT_EQ(an.Blames, 2);
    // Three days for each of sequences 1 and 2, plus the 2 days recorded with the council of
    // sequence 4.
    EXPECT_EQ(an.JoursExclusion, 6 + 2);
    EXPECT_EQ(an.ConseilsDiscipline, 1) << "sequence 7 never reaches the scale";
    EXPECT_EQ(an.Retards, 3);
    EXPECT_EQ(an.Retenues, 3);

    // The reading for a whole class must agree with the reading for one student, and a student
    // without records must come out at zero.
    const auto classe = GetDisciplineAnnuelleClasse("6A");
    EXPECT_EQ(classe.value("A").JoursExclusion, an.JoursExclusion);
    EXPECT_EQ(classe.value("B").AbsencesNonJustifiees, 0);
}

// Inside a class memory the records are read for the whole class once and give, student by
// student, what the per-student reads give; a student not named is read as always, and a change
// made meanwhile is not seen until the memory goes.
TEST_F(DecisionsStats, DisciplineClassMemoryAnswersAsThePerStudentReads)
{
    Absence("A", "1", 20, 4);
    Absence("A", "2", 18, 2);
    Absence("B", "2", 7, 0);
    Absence("A", "7", 40, 0);
    Sanction("B", "1", "Consigne", 6);
    Sanction("A", "4", "Conseil de discipline", 2);
    Sanction("B", "5", "Retard", 3);
    // Flattens the four readings of a student, two sequences, a term and the year, into four lines
    // of nine figures. A single comparison then covers every figure, whichever function gave it.
    const auto lire = [](const QString& mat) {
        QStringList r;
        for (const TDiscipline& d : {GetDisciplineSequence(mat, "1"), GetDisciplineSequence(mat, "2"),
                                     GetDisciplineTrimestre(mat, "1", "2"), GetDisciplineAnnuelle(mat)})
            r << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9")
                     .arg(d.AbsencesNonJustifiees).arg(d.AbsencesJustifiees).arg(d.Consignes).arg(d.Avertissements)
                     .arg(d.Blames).arg(d.JoursExclusion).arg(d.ConseilsDiscipline).arg(d.Retards).arg(d.Retenues);
        return r;
    };
    // A and B have records and will be named to the memory; C has none yet and will be left out of
    // it.
    const QStringList eleves{"A", "B", "C"};
    QMap<QString, QStringList> seul;
    // The reference answers must be taken before the memory exists, while each call still reads
    // for itself.
    for (const QString& m : eleves) seul.insert(m, lire(m));
    // Guards the comparisons below: if every student gave the same figures, a memory that mixed
    // them up would still pass.
    EXPECT_NE(seul["A"], seul["C"]);
    {
        // The memory lasts as long as this object, so the inner block decides when it ends. Only A
        // and B are named; C belongs to the class too, but is left to the ordinary reading.
        const TDisciplineClasseMemorisee memoire("6A", {"A", "B"});
        for (const QString& m : eleves) EXPECT_EQ(lire(m), seul[m]) << m.toStdString();
        // Both rows are written while the memory is in place. The one for A touches only the
        // yearly figures, the one for C also changes sequence 1 and the term.
        Absence("A", "3", 10, 0);
        Absence("C", "1", 10, 0);
        EXPECT_EQ(lire("A"), seul["A"]);  // read once
        EXPECT_NE(lire("C"), seul["C"]);  // not named: read as always
    }
    // With the memory gone, the 10 hours added to A in sequence 3 show up in the yearly line.
    EXPECT_NE(lire("A"), seul["A"]);
}

// Tied students share a rank and the next rank skips: A and B are both 1, C is 3. A student
// without a ranked average still gets a rank, after the others, but is flagged as not classed.
TEST_F(DecisionsStats, RanksShareTiesAndClassStatisticsMatchByHand)
{
    // Sequence 1: A 15.5, B 15.5, C 12, D not ranked (-1); X (excluded) 8 counts in the class figures.
    Exec("INSERT INTO moyenne_seq(eleve, `sequence`, moyenne, classe) VALUES "
         "('A', '1', 15.5, '1'), ('B', '1', 15.5, '1'), ('C', '1', 12, '1'), ('D', '1', -1, '0'), ('X', '1', 8, '1')");
    const struct { const char* mat; int rang; int exaequo; double moyenne; bool classee; } rangs[] = {
        {"A", 1, 2, 15.5, true}, {"B", 1, 2, 15.5, true}, {"C", 3, 1, 12, true}, {"X", 4, 1, 8, true}, {"D", 5, 1, -1, false}};
    for (const auto& r : rangs) {
        // The second argument is the kind of period, 0 for a sequence and 1 for a term, and the
        // third its number.
        const TMoyenneRang m = GetMoyenneRang(Year, 0, 1, r.mat, "6A");
        EXPECT_EQ(m.Rang, r.rang) << r.mat;
        // The count includes the student himself, so 1 means no tie.
        EXPECT_EQ(m.NbExAequo, r.exaequo) << r.mat;
        EXPECT_EQ(m.Classee, r.classee) << r.mat;
        // The variant for classed averages gives back -1 when the student is not ranked, instead
        // of an error.
        EXPECT_EQ(GetMoyenneRangClassee(Year, 0, 1, r.mat, "6A").Moyenne, r.classee ? r.moyenne : -1) << r.mat;
    }

    // The sum is 51, so the average is 12.75. D's -1 is left out of both the sum and the divisor;
    // counting it would pull the class down to 10.
    const double moyenne = (15.5 + 15.5 + 12 + 8) / 4;
    double variance = 0;
    // The squared differences add up to 38.25. Divided by the 4 students, not by 3, they give a
    // variance of 9.5625 and a deviation of about 3.09.
    for (double v : {15.5, 15.5, 12.0, 8.0}) variance += (v - moyenne) * (v - moyenne);
    const TStatSession s = GetStatSession(Year, "6A", 0, 1);
    EXPECT_EQ(s.Effectif, 4);
    EXPECT_EQ(s.NbMoyennesSup10, 3);
    EXPECT_DOUBLE_EQ(s.Min, 8);
    EXPECT_DOUBLE_EQ(s.Max, 15.5);
    EXPECT_NEAR(s.MoyenneClasse, moyenne, 1e-9);
    EXPECT_NEAR(s.EcartType, std::sqrt(variance / 4), 1e-9);
    EXPECT_NEAR(GetMoyenneDeLaClasse(Year, "6A", 0, 1), moyenne, 1e-9);

    // Nobody ranked for term 1, and a class whose only average belongs to an excluded student.
    const TStatSession vide = GetStatSession(Year, "6A", 1, 1);
    // An empty period gives a head count of 0, but -1 for the figures that cannot be worked out. A
    // caller must test for it before showing or averaging them.
    EXPECT_EQ(vide.Effectif, 0);
    EXPECT_EQ(vide.MoyenneClasse, -1);
    EXPECT_EQ(vide.NbMoyennesSup10, -1);
    AddStudent("Y", "6B", "1");
    Exec("INSERT INTO moyenne_seq(eleve, `sequence`, moyenne, classe) VALUES ('Y', '1', 11, '1')");
    // The row of Y exists, yet the class counts as not calculated, since its only average is that
    // of an excluded student. In 6A, X's average counts because others stand beside it.
    EXPECT_TRUE(MoyennesNonCalculees("6B", "S1"));
    EXPECT_EQ(GetMoyenneDeLaClasse(Year, "6B", 0, 1), -1);
    // An empty period or class is reported through the returned values alone. Only the calls
    // below, for a student with no average, open a box.
    EXPECT_TRUE(DialogTest::Texts().isEmpty());

    // A student without an average for the period: the message, then a failure.
    DialogTest::Answer(mrOk);
    EXPECT_THROW(GetMoyenneRang(Year, 0, 2, "A", "6A"), Exception);
    EXPECT_EQ(DialogTest::Texts(), QStringList{"Les moyennes dans la classe 6A ne sont pas calculées pour la session Sequence 2"});
    // The same box for the ranked average; its error is the short text.
    for (const int type : {0, 1}) {
        DialogTest::Reset();
        DialogTest::Answer(mrOk);
        try {
            GetMoyenneRangClassee(Year, type, 2, "A", "6A");
            ADD_FAILURE() << "missing average accepted";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message, "Les moyennes dans la classe 6A ne sont pas calculées");
        }
        EXPECT_EQ(DialogTest::Texts(), QStringList{QStringLiteral("Les moyennes dans la classe 6A ne sont pas calculées pour la session %1 2")
                                                       .arg(type == 0 ? "Sequence" : "Trimestre")});
    }
}

// Each row starts from the same clean state, adds its own SQL and compares the decision, its
// reason and the exclusion flag. EstPromu is then checked against the same row, so the two
// functions cannot drift apart.
TEST_F(DecisionsStats, DecisionTableInFrenchAndEnglish)
{
    // Combined with the parameter below, an average of 9 excludes A instead of letting him repeat
    // again. At an average of 0 the reason becomes poor work, since that is under the minimum of
    // 8.
    const QString redoublant = "UPDATE eleve SET redoublant = '1' WHERE mat = 'A'";
    const QString pasDeTriplement = "REPLACE INTO parametres(nom, valeur_text, type_param) VALUES('REPORT_AUTORISER_TRIPLEMENT', '0', 'B')";
    const QString examen = "UPDATE niveau SET examen = 1, ex_req_pro = '1' WHERE code = 'N6'";
    // At 24 or 25 he is over the limit of 18. Age excludes only a student who would otherwise
    // repeat: with 11 he is still promoted.
    const QString vieux = "UPDATE eleve SET dnais = CONCAT(YEAR(NOW()) - 25, '-03-01') WHERE mat = 'A'";
    // 25 hours pass the yearly limit of 20 and exclude for conduct whatever the average. The text
    // mentions the promotion as well at 12, but not at exactly 10.
    const QString absences = "INSERT INTO absenceelv(eleve, `sequence`, heures, justifie) VALUES('A', '1', 25, 0)";
    // The default session is 7, the one under which the exemptions from exclusion take effect; the
    // same exemption under session 3 changes nothing. The value matters for the admission average:
    // 9 lowers the bar from 10 to 9, while -1 leaves it alone.
    const auto derogation = [](const char* type, const char* session = "7", const char* valeur = "0") {
        return QStringLiteral("INSERT INTO derogation(eleve, type, session, valeur) VALUES('A', '%1', '%2', '%3')")
            .arg(QString::fromUtf8(type), QString::fromLatin1(session), QString::fromLatin1(valeur));
    };
    // The conduct rows each pass a single limit while staying within the others. For instance, 15
    // hours are under the 20 allowed and give one blame, also allowed, but bring 3 days of
    // exclusion against a maximum of 2. With 6 and 7 hours in two sequences, two warnings are one
    // too many. "seuil atteint" shows that 3 hours against a limit of 3 do not exclude, and
    // "seuils vides" that an empty limit is not applied.
    const Cas cas[] = {
        {"redouble", {}, 9.5, "###", "FR", "Redouble", "", false},
        {"promu", {}, 10, "###", "FR", "Promu(e) en classe supérieure", "", false},
        {"promu nomme", {}, 10, "C", "FR", "Promu(e) en classe de Cinquième C.", "", false},
        {"serie vide", {}, 10, "", "FR", "Promu(e) en classe de Cinquième .", "", false},
        {"mauvais travail", {}, 7, "###", "FR", "Exclu(e) pour : Mauvais travail", "Mauvais travail", true},
        {"conduite promu", {absences}, 12, "C", "FR", "Promu(e) en classe de Cinquième C, mais Exclu(e) pour : Mauvaise conduite",
         "Mauvaise conduite", true},
        {"conduite superieure", {absences}, 12, "###", "FR", "Promu(e) en classe supérieure mais Exclu(e) pour : Mauvaise conduite",
         "Mauvaise conduite", true},
        {"conduite a 10", {absences}, 10, "###", "FR", "Exclu(e) pour : Mauvaise conduite", "Mauvaise conduite", true},
        {"demissionnaire", {}, -1, "###", "FR", "Démissionnaire", "Démissionnaire", false},
        {"demissionnaire conduite", {absences}, -1, "###", "FR", "Exclu(e) pour : Mauvaise conduite, Démissionnaire",
         "Mauvaise conduite, Démissionnaire", true},
        {"examen", {examen}, 15, "###", "FR", "Redouble en cas d'échec à l'examen BEPC", "", false},
        {"examen exclu", {examen}, 7, "###", "FR", "Exclu(e) pour : Mauvais travail en cas d'échec à l'examen BEPC", "Mauvais travail", true},
        {"triple", {redoublant, pasDeTriplement}, 9, "###", "FR", "Exclu(e) pour : Ne peut tripler", "A déjà redoublé", true},
        {"triple a zero", {redoublant, pasDeTriplement}, 0, "###", "FR", "Exclu(e) pour : Mauvais travail", "Mauvais travail", true},
        {"triple permis", {redoublant}, 9, "###", "FR", "Redouble", "", false},
        {"triple derogation", {redoublant, pasDeTriplement, derogation("Redoublement")}, 9, "###", "FR", "Redouble", "", false},
        {"age", {vieux}, 9, "###", "FR", "Exclu(e) pour : Âge avancé", "Âge avancé", true},
        {"age admis", {vieux}, 11, "###", "FR", "Promu(e) en classe supérieure", "", false},
        {"age derogation", {vieux, derogation("Âge")}, 9, "###", "FR", "Redouble", "", false},
        {"discipline derogation", {absences, derogation("Discipline")}, 12, "###", "FR", "Promu(e) en classe supérieure", "", false},
        {"travail derogation", {derogation("Travail")}, 7, "###", "FR", "Redouble", "", false},
        {"derogation sequence 3 sans effet", {derogation("Travail", "3")}, 7, "###", "FR", "Exclu(e) pour : Mauvais travail",
         "Mauvais travail", true},
        {"moyenne d'admission", {derogation("Moyenne minimale pour être admis", "1", "9")}, 9, "###", "FR",
         "Promu(e) en classe supérieure", "", false},
        {"moyenne d'admission -1", {derogation("Moyenne minimale pour être admis", "1", "-1")}, 9, "###", "FR", "Redouble", "", false},
        {"seuil atteint", {"INSERT INTO absenceelv(eleve, `sequence`, heures, justifie) VALUES('A', '1', 3, 0)",
                           "UPDATE niveau SET absence_max = 3"}, 12, "###", "FR", "Promu(e) en classe supérieure", "", false},
        {"seuils vides", {"UPDATE niveau SET absence_max = NULL, blame_max = NULL, exclusion_temp_max = NULL, moyenne_min = NULL, "
                          "moyenne_min_admi = NULL, age_max = NULL", absences, vieux},
         3, "###", "FR", "Redouble", "", false},
        {"consignes", {"INSERT INTO sanction(eleve, `sequence`, typ, nbjours) VALUES('A', '1', 'Consigne', 11)",
                       "UPDATE niveau SET blame_max = 5"}, 12, "###", "FR",
         "Promu(e) en classe supérieure mais Exclu(e) pour : Mauvaise conduite", "Mauvaise conduite", true},
        {"jours d'exclusion", {"INSERT INTO absenceelv(eleve, `sequence`, heures, justifie) VALUES('A', '1', 15, 0)"}, 12, "###", "FR",
         "Promu(e) en classe supérieure mais Exclu(e) pour : Mauvaise conduite", "Mauvaise conduite", true},
        {"avertissements", {"INSERT INTO absenceelv(eleve, `sequence`, heures, justifie) VALUES('A', '1', 6, 0), ('A', '2', 7, 0)"}, 12,
         "###", "FR", "Promu(e) en classe supérieure mais Exclu(e) pour : Mauvaise conduite", "Mauvaise conduite", true},
        {"blames", {"INSERT INTO sanction(eleve, `sequence`, typ, nbjours) VALUES('A', '1', 'Consigne', 10), ('A', '2', 'Consigne', 10)",
                    "UPDATE niveau SET consigne_max = 50"}, 12, "###", "FR",
         "Promu(e) en classe supérieure mais Exclu(e) pour : Mauvaise conduite", "Mauvaise conduite", true},
        {"retards", {"INSERT INTO sanction(eleve, `sequence`, typ, nbjours) VALUES('A', '1', 'Retard', 5)"}, 12, "###", "FR",
         "Promu(e) en classe supérieure mais Exclu(e) pour : Mauvaise conduite", "Mauvaise conduite", true},
        {"retenues", {"INSERT INTO sanction(eleve, `sequence`, typ, nbjours) VALUES('A', '2', 'Retenue', 5)"}, 12, "###", "FR",
         "Promu(e) en classe supérieure mais Exclu(e) pour : Mauvaise conduite", "Mauvaise conduite", true},
        {"exclusion definitive", {"INSERT INTO sanction(eleve, `sequence`, typ, nbjours) VALUES('A', '2', 'Exclusion définitive', 0)"},
         12, "###", "FR", "Promu(e) en classe supérieure mais Exclu(e) pour : Mauvaise conduite", "Mauvaise conduite", true},
        // English.
        {"en repeat", {}, 9.5, "###", "EN", "To repeat", "", false},
        {"en promoted", {}, 10, "C", "EN", "Promoted to Cinquième C.", "", false},
        {"en upper", {}, 10, "###", "EN", "Promoted to upper class", "", false},
        {"en work", {}, 7, "###", "EN", "Excluded for : Poor performance", "Poor performance", true},
        {"en conduct", {absences}, 12, "###", "EN", "Promoted to upper class but Excluded for : Poor conduct", "Poor conduct", true},
        {"en conduct named", {absences}, 12, "C", "EN", "Promoted to Cinquième C, but Excluded for : Poor conduct", "Poor conduct", true},
        {"en abandoned", {}, -1, "###", "EN", "Has abandoned", "Has abandoned", false},
        {"en exam", {examen}, 15, "###", "EN", "To repeat in case of failure at the BEPC", "", false},
        {"en exam excluded", {examen}, 7, "###", "EN", "Excluded for : Poor performance in case of failure at the BEPC exam",
         "Poor performance", true},
        {"en triple", {redoublant, pasDeTriplement}, 9, "###", "EN", "Excluded for : Cannot triple", "Has already repeated", true},
        {"en age", {vieux}, 9, "###", "EN", "Excluded for : Advanced age", "Advanced age", true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // Everything an earlier row may have written is removed first, so the order of the rows
        // does not matter.
        Exec("DELETE FROM absenceelv");
        Exec("DELETE FROM sanction");
        Exec("DELETE FROM derogation");
        // Without this parameter a third year is allowed, which is what the row "triple permis"
        // relies on.
        Exec("DELETE FROM parametres WHERE nom = 'REPORT_AUTORISER_TRIPLEMENT'");
        Exec("UPDATE eleve SET redoublant = '0', dnais = CONCAT(YEAR(NOW()) - 12, '-03-01')");
        ResetLevel();
        // Runs after the reset because several rows change the limits of the level themselves; the
        // other way round, their changes would be lost.
        for (const QString& s : c.sql) Exec(s);
        // Starts at the opposite of the expected value, so the check passes only if the function
        // really sets the flag.
        bool exclusion = !c.exclusion;
        QString motif, decision;
        CalculDecisionEleve("6A", c.langue, "A", QString::fromUtf8(c.serie), c.moyenne, exclusion, motif, decision);
        EXPECT_EQ(decision, QString::fromUtf8(c.decision));
        EXPECT_EQ(motif, QString::fromUtf8(c.motif));
        EXPECT_EQ(exclusion, c.exclusion);
        // Whether a promotion is expected is read from the text, but a text such as "Promu(e) …
        // mais Exclu(e)" contains the word too. The exclusion flag therefore has to be ruled out
        // below.
        const bool promu = QString::fromUtf8(c.decision).contains("Promu") || QString::fromUtf8(c.decision).contains("Promoted");
        EXPECT_EQ(EstPromu("6A", c.langue, "A", c.moyenne), promu && !c.exclusion && c.moyenne >= 0);
    }
    // A level with its exam required: repeating whatever the average.
    Exec("UPDATE eleve SET dnais = CONCAT(YEAR(NOW()) - 12, '-03-01')");
    // The loop leaves N6 as its last row needed it, so the exam is switched on again here. Until
    // the exam is passed, even an average of 18 means repeating.
    Exec("UPDATE niveau SET examen = 1, ex_req_pro = '1' WHERE code = 'N6'");
    EXPECT_TRUE(DoitRedoubler("6A", "FR", "A", 18));
    EXPECT_FALSE(EstPromu("6A", "FR", "A", 18));

    bool exclusion = false;
    QString motif, decision;
    try {
        CalculDecisionEleve("ZZ", "FR", "A", "###", 12, exclusion, motif, decision);
        ADD_FAILURE() << "unknown class accepted";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "Aucune classe avec ce code n'existe : \r\nZZ");
    }
    // A failed reading of the class's context: the decision reads "Erreur" and the error carries the
    // prefix of a cancelled operation.
    Exec("RENAME TABLE examens TO examens_hors_service");
    // A leftover text from an earlier call: the check after the failure shows that it is replaced
    // and cannot be mistaken for a real decision.
    decision = QStringLiteral("ancienne");
    try {
        // The exam table is out of reach under its other name, so the reading fails although the
        // class and the student are fine.
        CalculDecisionEleve("6A", "FR", "A", "###", 12, exclusion, motif, decision);
        ADD_FAILURE() << "read error not raised";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message.startsWith("Une erreur est survenue. Opération annulée")) << e.Message.toStdString();
        EXPECT_TRUE(e.Message.contains("examens")) << e.Message.toStdString();
    }
    EXPECT_EQ(decision, "Erreur");
    // Reached even when one of the checks above fails, since EXPECT carries on, so the table gets
    // its name back.
    Exec("RENAME TABLE examens_hors_service TO examens");
    // Neither a sequence nor a number of days is given: a definitive exclusion counts without
    // them. A has no sanction left from the loop, hence the opposite answer below.
    Exec("INSERT INTO sanction(eleve, typ) VALUES('B', 'Exclusion définitive')");
    EXPECT_TRUE(EstExcluDefinitivement("B"));
    EXPECT_FALSE(EstExcluDefinitivement("A"));
}

// The old decisions are removed class by class, and only where new ones can be made. 6A is
// replaced as a whole, while 6B, which has no average at all, keeps its row and is reported.
TEST_F(DecisionsStats, LevelDecisionsReplaceEachClassAndReportClassesWithoutAverages)
{
    AddStudent("E", "6B");
    // A is promoted, B falls under 8 and C's -1 reads as a resignation. D has no row, and X is
    // excluded, so his 15 must not bring a decision.
    Exec("INSERT INTO moyenne_an(eleve, moyenne, classe) VALUES ('A', 12, '1'), ('B', 7, '1'), ('C', -1, '0'), ('X', 15, '1')");
    // The row of D shows that old decisions go even for a student who gets no new one. The row of
    // E must survive, as his class is not recalculated.
    Exec("INSERT INTO decision(mat, decision, motif, moyenne) VALUES ('A', 'ancienne', '', 1), ('D', 'ancienne', '', 1), ('E', 'garde', '', 2)");
    const TBilanDecisionsNiveau bilan = CalculDecisionsNiveau("N6", Year);
    // The routine reports; the form that called it shows the one message.
    EXPECT_TRUE(DialogTest::Texts().isEmpty());
    EXPECT_EQ(bilan.Classes, QStringList{"6A"});
    // Counts the rows written for A, B and C.
    EXPECT_EQ(bilan.Decisions, 3);
    EXPECT_EQ(bilan.SansDecision, QStringList{"6B"});
    EXPECT_EQ(Rows("SELECT mat, decision, motif, moyenne FROM decision ORDER BY mat"),
              (QList<QVariantList>{{"A", "Promu(e) en classe supérieure", "", 12.0},
                                   {"B", "Exclu(e) pour : Mauvais travail", "Mauvais travail", 7.0},
                                   {"C", "Démissionnaire", "Démissionnaire", -1.0},
                                   {"E", "garde", "", 2.0}}));
    // The routine must close its own transaction, or later writes on this connection would be
    // caught up in it.
    EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());
}

// Builds each work table on the program's connection, reads it there, then checks that another
// connection cannot see it and that dropping it removes it.
TEST_F(DecisionsStats, WorkTablesHoldTheRowsWorkedOutByHandAndStayPrivate)
{
    Exec("INSERT INTO moyenne_an(eleve, moyenne, classe) VALUES ('A', 14, '1'), ('B', 16, '1'), ('C', 11.5, '1'), ('D', -1, '0')");
    // B is the best but definitively excluded: the scholarship and best-students lists skip him.
    Exec("INSERT INTO sanction(eleve, typ) VALUES('B', 'Exclusion définitive')");
    // Annual marks in MATH: A 13 (six sequences), C 15, D misses sequence 6 (no annual mark).
    AddSubject("6A", "MATH", 4);
    for (const char* m : {"A", "C", "D"})
        for (int s = 1; s <= 6; ++s) {
            // A missing sequence gives no annual mark at all, rather than an average over the five
            // that are there. D must therefore be absent from both tables of annual marks.
            if (QString::fromLatin1(m) == "D" && s == 6) continue;
            // The same mark in every sequence makes the annual mark equal to it, however the
            // sequences are weighted.
            const double note = QString::fromLatin1(m) == "A" ? 13 : 15;
            Exec(QStringLiteral("INSERT INTO notes_sequentielles(eleve, matiere, `sequence`, note, dispense, valide) "
                                "VALUES('%1', 'MATH', '%2', %3, '0', '1')").arg(QString::fromLatin1(m)).arg(s).arg(note));
        }

    // Rows of a work table, read through the program's own connection (the one that built it).
    const auto lire = [](const QString& sql) {
        TEntityQuery q(QStringLiteral("ProviderTest"), true);
        TClientDataSet& d = q.Open({sql});
        QStringList lignes;
        for (d.First(); !d.Eof(); d.Next()) {
            QStringList v;
            for (int i = 0; i < d.FieldCount(); ++i) v << d.Fields(i).AsString();
            lignes << v.join('|');
        }
        return lignes;
    };

    // ASSERT stops the test here if the table was not built, since every reading after it would
    // fail for that reason alone. With a minimum of 12, C's 11.5 is too low and B is excluded,
    // which leaves A.
    ASSERT_TRUE(CreateTableBourseGenerale(12));
    EXPECT_EQ(lire("SELECT MAT, MOYENNE, CLASSE, NIVEAU FROM " + QuoteIdentifier(NomTableBourseGenerale())),
              QStringList{"A|14|6A|N6"});
    // Asks for the best two. B's 16 would come first, but he is skipped and his place goes to C
    // instead of staying empty.
    ASSERT_TRUE(CreateTableLesPremiers(2));
    EXPECT_EQ(lire("SELECT MAT, MOYENNE FROM " + QuoteIdentifier(NomTableLesPremiers())),
              (QStringList{"A|14", "C|11.5"}));
    ASSERT_TRUE(CreateTableBourseParMatiere("MATH", 1));
    // Only one student is asked for, and C's 15 beats A's 13.
    EXPECT_EQ(lire("SELECT MAT, NOTE FROM " + QuoteIdentifier(NomTableBourseParMatiere())), QStringList{"C|15"});
    EXPECT_EQ(lire("SELECT eleve, note FROM " + QuoteIdentifier(NomTableNotesAn()) + " ORDER BY eleve"),
              (QStringList{"A|13", "C|15"}));
    CreateTableNotesAnnuellesTout("MATH");
    EXPECT_EQ(lire("SELECT eleve, note, dispense, valide FROM notes_annuelles_tout ORDER BY eleve"),
              (QStringList{"A|13|0|1", "C|15|0|1"}));
    // Above every average: built, empty.
    ASSERT_TRUE(CreateTableBourseGenerale(19));
    EXPECT_TRUE(lire("SELECT MAT FROM " + QuoteIdentifier(NomTableBourseGenerale())).isEmpty());

    // Another connection (another workstation) sees none of them.
    for (const QString& t : {NomTableBourseGenerale(), NomTableLesPremiers(), NomTableBourseParMatiere(), NomTableNotesAn(),
                             QStringLiteral("notes_annuelles_tout")})
        EXPECT_ANY_THROW(Scalar("SELECT COUNT(*) FROM " + QuoteIdentifier(t))) << t.toStdString();
    // A row here would be an ordinary table left in the database of the year, shared by every
    // workstation.
    EXPECT_EQ(Count("information_schema.tables", "table_schema = '" + YearDb + "' AND table_name LIKE '%bourse%'"), 0);

    for (const QString& t : {NomTableBourseGenerale(), NomTableLesPremiers(), NomTableBourseParMatiere(), NomTableNotesAn(),
                             QStringLiteral("notes_annuelles_tout")})
        DropTableDeTravail(t);
    // Read on the connection that could see the table a moment ago, so the failure comes from the
    // drop and not from the table being private.
    EXPECT_ANY_THROW(lire("SELECT * FROM notes_annuelles_tout"));
    EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());
}
