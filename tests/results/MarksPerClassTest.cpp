// The marks sheets of a class: one sequence and the six sequences side by side, the mark cells
// (empty without a mark, "--" dispensed), the counts and the pass rate against figures computed
// here from the seeded marks, the sort keys and their lists, the make-up session, the teacher's
// restriction and the refusals.

#include "MarksPrintsFixture.h"

#include "DonneesNotesClasse.h"
#include "MoyenneImprimee.h"
#include "noteChoixClasseU.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QPushButton>

#include <array>

namespace {

// A seeded student and his marks in MATH, sequences 1 to 7 (none: no mark; dispensed: -1).
struct Eleve {
    // Key the student is stored under; the tests look for it in QRDBTextMat to identify the
    // printed row.
    const char* mat;
    const char* nom;
    const char* pnom;
    const char* sexe;
    // Only E5 is false; SetUp then calls NotEnRegle for him, and the "en règle" runs expect his
    // row and his marks to be gone.
    bool enRegle;
    // Index s holds sequence s + 1, so notes[6] is the make-up session. An unset optional seeds no
    // row at all, which differs from a mark of 0: E5's 0 in sequence 6 is a real mark and counts
    // as evaluated.
    std::array<std::optional<double>, 7> notes;
};
// Compared by exact equality wherever it is tested, so no seeded student can have a real mark of
// -1.
constexpr double D = -1;  // dispensed
// Rows are ascending in both mat and nom. The tests build the expected rows by walking this table
// and compare them in order with the printed ones, so a new row has to keep both orders. The
// hand-written figures and orders in the tests also depend on these five rows. E4's {} leaves all
// seven marks unset.
const Eleve kEleves[] = {
    {"E1", "ABENA", "Alice", "F", true, {12.5, 9, D, std::nullopt, 14, 10, 11}},
    {"E2", "BELLO", "Bruno", "M", true, {10, 10, 8, std::nullopt, 15, std::nullopt, std::nullopt}},
    {"E3", "CHOUA", "Carine", "F", true, {D, 11, 12, std::nullopt, 3, D, std::nullopt}},
    {"E4", "DIKA", "David", "M", true, {}},
    {"E5", "EKANE", "Eric", "M", false, {7.25, 20, std::nullopt, std::nullopt, 9.99, 0, std::nullopt}},
};

// Seeds two classes and prints through the real dialog. Expected cells and counts come from
// kEleves through Cellule and Compter, so they are worked out independently of the printing code.
// Pages, inherited from the fixture, collects one page model per preview shown.
class MarksPerClass : public MarksPrintsTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the rows below are added to what it prepares.
        MarksPrintsTest::SetUp();
        SchoolRow();
        AddLevel(QStringLiteral("N6"), QStringLiteral("Sixième"), 1);
        AddClass(QStringLiteral("6A"), QStringLiteral("N6"), QStringLiteral("FR"), QStringLiteral("Sixième A"));
        AddClass(QStringLiteral("6B"), QStringLiteral("N6"), QStringLiteral("FR"), QStringLiteral("Sixième B"));
        AddSubject(QStringLiteral("MATH"), QStringLiteral("Mathématiques"));
        AddSubject(QStringLiteral("ANG"), QStringLiteral("Anglais"));
        AddTeacher(QStringLiteral("P01"), QStringLiteral("ESSOMBA"), QStringLiteral("Paul"));
        AddTeacher(QStringLiteral("P02"), QStringLiteral("FOUDA"), QStringLiteral("Marie"));
        const QStringList toutes{"1", "2", "3", "4", "5", "6", "7"};
        Teach(QStringLiteral("6A"), QStringLiteral("MATH"), QStringLiteral("P01"), toutes);
        // The empty teacher is deliberate: the make-up test prints this subject to see a blank
        // teacher name.
        Teach(QStringLiteral("6A"), QStringLiteral("ANG"), QString(), {QStringLiteral("1")});
        Teach(QStringLiteral("6B"), QStringLiteral("MATH"), QStringLiteral("P02"), toutes);
        // P01 thus teaches MATH in 6A but only ANG in 6B, while P02 teaches only MATH in 6B. The
        // teacher test relies on this split to tell filtering by class from filtering by subject.
        Teach(QStringLiteral("6B"), QStringLiteral("ANG"), QStringLiteral("P01"), toutes);
        for (const Eleve& e : kEleves) {
            AddStudent(QLatin1String(e.mat), QLatin1String(e.nom), QLatin1String(e.pnom), QStringLiteral("6A"), QLatin1String(e.sexe));
            if (!e.enRegle) NotEnRegle(QLatin1String(e.mat));
            // Inserts a mark only where the optional is set. The last argument flags the dispensed
            // ones, so E3's sequence 1 is stored with the value -1 and the flag true.
            for (int s = 0; s < 7; ++s)
                if (e.notes[size_t(s)]) SeqMark(QLatin1String(e.mat), QStringLiteral("MATH"), s + 1, *e.notes[size_t(s)], *e.notes[size_t(s)] == D);
        }
        // The only seeded student of 6B, without any mark; the tied-marks test expects G1 last
        // when descending and first when ascending.
        AddStudent("G1", "GWET", "Gilles", "6B");
    }

    // Evaluated and at-or-above counts of a sequence, from the seeded table.
    struct Compte {
        // Evaluated students, and those among them whose mark reaches the minimum; moyennes can
        // therefore not exceed evalues.
        int evalues = 0, moyennes = 0;
        // The test on evalues avoids a division by zero: with nobody evaluated the rate is 0. With
        // 2 out of 3 it is 200 / 3, formatted by Num like the printed figure.
        QString taux() const { return Num(evalues ? moyennes * 100.0 / evalues : 0); }
    };
    // For sequence 2 at a minimum of 10 with all students, the marks are 9, 10, 11, none and 20:
    // four evaluated, three reaching the minimum, a rate of 75. The sequence is 1-based and must
    // lie between 1 and 7.
    static Compte Compter(int sequence, double minimum, bool enRegle)
    {
        Compte c;
        for (const Eleve& e : kEleves) {
            const auto& n = e.notes[size_t(sequence - 1)];
            // !n tests whether a mark exists, not whether it is zero, so a 0 is still counted as
            // evaluated. A dispensed student has to be dropped here, otherwise his -1 would
            // enlarge the evaluated count and lower the rate.
            if ((enRegle && !e.enRegle) || !n || *n == D) continue;
            ++c.evalues;
            // Compares the raw double, which is enough for this table because its marks have at
            // most two decimals. Marks that only reach the minimum once rounded need expected
            // figures written by hand, as the PHYS test does.
            if (*n >= minimum) ++c.moyennes;
        }
        return c;
    }
    // Text expected in a mark cell. Presence is tested before the value, because reading an unset
    // optional would be undefined behaviour.
    static QString Cellule(const Eleve& e, int sequence)
    {
        const auto& n = e.notes[size_t(sequence - 1)];
        return !n ? QString() : *n == D ? QStringLiteral("--") : Num(*n);
    }

    // Opens the dialog from its menu item; `choix` sets it up, then "&Valider" is pressed (Yes to the question).
    void Print(const std::function<void(TNoteChoixClasse&)>& choix, bool confirmer = true)
    {
        // The handler has to be registered before Open, since it is what drives the dialog once
        // the menu item has shown it.
        DialogTest::OnForm(QStringLiteral("TNoteChoixClasse"), [&](QDialog* d) {
            auto* f = static_cast<TNoteChoixClasse*>(d);
            choix(*f);
            // The answer is set before the click because the click is what raises the question.
            DialogTest::Answer(confirmer ? mrYes : mrNo);
            f->BitBtn1->click();
            return int(mrClose);
        });
        Open(QStringLiteral("NotesImprimerNotesParClasseMenuItem"));
    }
    // The class goes first: the subject list depends on it and is still empty for a teacher who
    // has not chosen a class. The all-sequences tests don't use this helper, as the sequence box
    // is disabled there.
    static void Choisir(TNoteChoixClasse& f, const QString& classe, const QString& sequence, const QString& matiere)
    {
        Choose(f.ComboBoxClasse, classe);
        Choose(f.ComboBoxSequence, sequence);
        Choose(f.ComboBoxMatiere, matiere);
    }
};

} // namespace

// Runs four combinations of minimum and "en règle" filter. The minimum 12.5 equals E1's mark, so
// it checks that the bound is inclusive. With the filter on, E5's 7.25 drops out, leaving two
// evaluated: a rate of 100 at 10 and of 50 at 12.5.
TEST_F(MarksPerClass, OneSequenceSheetShowsTheMarksAndCountsThem)
{
    // Every rendering counts afresh: the preview's pages and a second run are the same.
    TQRPageModel second;
    // Takes the place of CapturePreviews here, because the report must be prepared again while the
    // preview still holds it. Counters that kept their values from one run to the next would show
    // up doubled in second.
    DialogTest::OnForm(QStringLiteral("TQRPreview"), [&](QDialog* d) {
        auto* p = static_cast<TQRPreview*>(d);
        Pages << p->Pages();
        second = p->Report()->Prepare();
        return int(mrOk);
    });
    for (const double minimum : {10.0, 12.5}) {
        for (const bool enRegle : {false, true}) {
            // Pages grows over the four runs, so the check is relative: each Print must add
            // exactly one preview.
            const int avant = int(Pages.size());
            Print([&](TNoteChoixClasse& f) {
                f.CheckBoxUniquementEleveEnRegle->setChecked(enRegle);
                f.JvValidateEditMinNote->setValue(minimum);
                Choisir(f, QStringLiteral("Sixième A"), QStringLiteral("1"), QStringLiteral("Mathématiques"));
            });
            ASSERT_EQ(Pages.size(), avant + 1);
            const TQRPageModel& m = Pages.last();
            QStringList mats, cellules;
            for (const Eleve& e : kEleves)
                if (!enRegle || e.enRegle) {
                    mats << QLatin1String(e.mat);
                    cellules << Cellule(e, 1);
                }
            // Compares order as well as content; no sort key is chosen, so the dialog's starting
            // order has to give the table's order.
            EXPECT_EQ(Texts(m, QStringLiteral("QRDBTextMat")), mats);
            EXPECT_EQ(TextsParLigne(m, QStringLiteral("QRDBTextMat"), QStringLiteral("QRLabelNote")), cellules);
            const Compte c = Compter(1, minimum, enRegle);
            EXPECT_EQ(Text(m, QStringLiteral("QRLabelNbEvalue")), QString::number(c.evalues));
            EXPECT_EQ(Text(m, QStringLiteral("QRLabelNbMoyenne")), QString::number(c.moyennes));
            EXPECT_EQ(Text(m, QStringLiteral("QRLabelTaux")), c.taux());
            EXPECT_EQ(Text(m, QStringLiteral("QRLabelNbMoyenneLibelle")), QStringLiteral("Nombre de note(s) >= ") + Num(minimum) + QStringLiteral(" :"));
            // second is overwritten at each preview, so it belongs to the same run as m.
            EXPECT_EQ(Text(second, QStringLiteral("QRLabelNbEvalue")), QString::number(c.evalues));
            EXPECT_EQ(Text(second, QStringLiteral("QRLabelTaux")), c.taux());
        }
    }
    // The figures of the seeded table itself: 12.5, 10, 7.25 evaluated; 10 counts at 10, 12.5 at 12.5.
    EXPECT_EQ(Compter(1, 10, false).evalues, 3);
    // Fixed figures guard the helper itself: a mistake shared by Compter and the report would
    // otherwise go unseen.
    EXPECT_EQ(Compter(1, 10, false).moyennes, 2);
    EXPECT_EQ(Compter(1, 12.5, false).moyennes, 1);
    // The first run, with minimum 10 and all students, hence two out of three below.
    const TQRPageModel& m = Pages.first();
    EXPECT_EQ(Text(m, QStringLiteral("QRLabelTaux")), Num(200.0 / 3));
    EXPECT_EQ(Text(m, QStringLiteral("QRLabelClasse")), QStringLiteral("6A"));
    EXPECT_EQ(Text(m, QStringLiteral("QRLabelSequence")), QStringLiteral("1"));
    EXPECT_EQ(Text(m, QStringLiteral("QRLabelMatiere")), QStringLiteral("Mathématiques"));
    EXPECT_EQ(Text(m, QStringLiteral("QRLabelEnseignant")), QStringLiteral("ESSOMBA Paul"));
    EXPECT_EQ(Text(m, QStringLiteral("QRLabelNomEtablissementFrancais")), QStringLiteral("Lycée de Nkol"));
    EXPECT_EQ(Text(m, QStringLiteral("QRLabelAnneeScolaireAnglais")), QStringLiteral("Academic year: ") + Year);
    EXPECT_TRUE(DialogTest::Unexpected().empty());
}

TEST_F(MarksPerClass, AllSequencesSheetCountsEachSequence)
{
    CapturePreviews();
    Print([](TNoteChoixClasse& f) {
        // click() emits clicked as well as toggled, whereas setChecked() emits only toggled, so
        // this acts as the user would.
        f.CheckBoxUneFichePourToutesLesSequences->click();
        Choose(f.ComboBoxClasse, QStringLiteral("Sixième A"));
        EXPECT_FALSE(f.ComboBoxSequence->isEnabled());
        EXPECT_FALSE(f.ComboBoxCritere1->isEnabled());
        Choose(f.ComboBoxMatiere, QStringLiteral("Mathématiques"));
    });
    ASSERT_EQ(Pages.size(), 1);
    const TQRPageModel& m = Pages.first();
    for (int s = 1; s <= 6; ++s) {
        QStringList cellules;
        for (const Eleve& e : kEleves) cellules << Cellule(e, s);
        EXPECT_EQ(TextsParLigne(m, QStringLiteral("QRDBTextMat"), QStringLiteral("QRLabelNote%1").arg(s)), cellules) << s;
        // The test sets no minimum, so these figures rely on the dialog starting at 10. Sequence 6
        // has marks 10 and 0, one dispensed and two missing: two evaluated, one reaching 10, a
        // rate of 50.
        const Compte c = Compter(s, 10, false);
        EXPECT_EQ(Text(m, QStringLiteral("QRLabelNbEvalue%1").arg(s)), QString::number(c.evalues)) << s;
        EXPECT_EQ(Text(m, QStringLiteral("QRLabelNbMoyenne%1").arg(s)), QString::number(c.moyennes)) << s;
        EXPECT_EQ(Text(m, QStringLiteral("QRLabelTaux%1").arg(s)), c.taux()) << s;
    }
    // Nobody marked in sequence 4: 0, 0 and "00.00"; the make-up session has no column.
    EXPECT_EQ(Text(m, QStringLiteral("QRLabelNbEvalue4")), QStringLiteral("0"));
    // Covers the division by zero in the report's own rate.
    EXPECT_EQ(Text(m, QStringLiteral("QRLabelTaux4")), Num(0));
    // E1 does have a mark in sequence 7, so the missing column is not just due to missing data.
    EXPECT_TRUE(Texts(m, QStringLiteral("QRLabelNote7")).isEmpty());
    EXPECT_EQ(Text(m, QStringLiteral("QRLabelAnnee")), Year);
    EXPECT_EQ(Text(m, QStringLiteral("QRLabelEnseignant")), QStringLiteral("ESSOMBA Paul"));
    EXPECT_EQ(Text(m, QStringLiteral("QRLabelTitre")), QStringLiteral("Relevé annuel des notes par matières"));
    const QString pdf = LastPdf();
    EXPECT_TRUE(pdf.contains(QStringLiteral("SEQ6"))) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(QStringLiteral("ABENA Alice"))) << pdf.toStdString();
}

// A mark is counted at or above the minimum when it reaches it as both print: a stored 9.995 or
// 9.99997 prints 10.00 and counts at 10.00; 9.99 and 9.9949 print 09.99 and do not.
TEST_F(MarksPerClass, AMarkIsCountedAtTheMinimumAsItPrints)
{
    // A subject of its own keeps these borderline marks away from the MATH marks seeded by SetUp.
    AddSubject(QStringLiteral("PHYS"), QStringLiteral("Physique"));
    Teach(QStringLiteral("6A"), QStringLiteral("PHYS"), QStringLiteral("P01"), {QStringLiteral("1"), QStringLiteral("2")});
    const QString dix = Num(10), neuf = Num(9.99);
    // Both the cells and the counts are written out by hand, since Compter works on kEleves and
    // compares unrounded values.
    const struct {
        const char* mat;
        std::optional<double> seq1, seq2;
        QString cellule1, cellule2;  // as printed
    } notes[] = {
        {"E1", 9.995, 10, dix, dix},
        {"E2", 9.99997, 9.995, dix, dix},
        {"E3", 9.99, D, neuf, QStringLiteral("--")},
        {"E4", 9.9949, std::nullopt, neuf, QString()},
        {"E5", 10, 9.99, dix, neuf},
    };
    QStringList cellules1, cellules2;
    for (const auto& n : notes) {
        if (n.seq1) SeqMark(QLatin1String(n.mat), QStringLiteral("PHYS"), 1, *n.seq1, *n.seq1 == D);
        if (n.seq2) SeqMark(QLatin1String(n.mat), QStringLiteral("PHYS"), 2, *n.seq2, *n.seq2 == D);
        cellules1 << n.cellule1;
        cellules2 << n.cellule2;
    }
    CapturePreviews();
    // One sequence: five evaluated, three printed 10.00.
    Print([](TNoteChoixClasse& f) { Choisir(f, QStringLiteral("Sixième A"), QStringLiteral("1"), QStringLiteral("Physique")); });
    ASSERT_EQ(Pages.size(), 1);
    EXPECT_EQ(TextsParLigne(Pages.last(), QStringLiteral("QRDBTextMat"), QStringLiteral("QRLabelNote")), cellules1);
    EXPECT_EQ(Text(Pages.last(), QStringLiteral("QRLabelNbEvalue")), QStringLiteral("5"));
    EXPECT_EQ(Text(Pages.last(), QStringLiteral("QRLabelNbMoyenne")), QStringLiteral("3"));
    EXPECT_EQ(Text(Pages.last(), QStringLiteral("QRLabelTaux")), Num(60));
    // All sequences: the same count in sequence 1; in sequence 2 three evaluated, two printed 10.00.
    Print([](TNoteChoixClasse& f) {
        f.CheckBoxUneFichePourToutesLesSequences->click();
        Choose(f.ComboBoxClasse, QStringLiteral("Sixième A"));
        Choose(f.ComboBoxMatiere, QStringLiteral("Physique"));
    });
    ASSERT_EQ(Pages.size(), 2);
    // Bound only after the second Print, because appending to Pages may move its elements.
    const TQRPageModel& m = Pages.last();
    EXPECT_EQ(TextsParLigne(m, QStringLiteral("QRDBTextMat"), QStringLiteral("QRLabelNote1")), cellules1);
    EXPECT_EQ(TextsParLigne(m, QStringLiteral("QRDBTextMat"), QStringLiteral("QRLabelNote2")), cellules2);
    // In sequence 2 the marks are 10, 9.995, dispensed, none and 9.99. Three are evaluated, and
    // the first two print 10.00, so the rate is 200 / 3.
    const struct {
        int sequence;
        const char *evalues, *moyennes;
        double taux;
    } comptes[] = {{1, "5", "3", 60}, {2, "3", "2", 200.0 / 3}};
    for (const auto& c : comptes) {
        EXPECT_EQ(Text(m, QStringLiteral("QRLabelNbEvalue%1").arg(c.sequence)), QLatin1String(c.evalues)) << c.sequence;
        EXPECT_EQ(Text(m, QStringLiteral("QRLabelNbMoyenne%1").arg(c.sequence)), QLatin1String(c.moyennes)) << c.sequence;
        EXPECT_EQ(Text(m, QStringLiteral("QRLabelTaux%1").arg(c.sequence)), Num(c.taux)) << c.sequence;
    }
    EXPECT_TRUE(DialogTest::Unexpected().empty());
}

TEST_F(MarksPerClass, SortKeysBuildTheOrderAndTheirLists)
{
    // The mark as printed, then its rank among the marks (ties closer than 1e-9 go to the next key).
    const QString noteDesc = SqlMoyenneImprimee("note") + " DESC, " + SqlRangFenetre("note") + " ASC";
    // The rank is sorted ASC in both clauses; negating the mark inside the window is what reverses
    // the direction.
    const QString noteAsc = SqlMoyenneImprimee("note") + " ASC, " + SqlRangFenetre("-note") + " ASC";
    const struct {
        TCleTriNotes k1, k2, k3;
        QString clause;
    } cases[] = {
        {{CleTriNoms, SensAscendant}, {}, {}, "nom ASC, pnom ASC, mat ASC"},
        {{CleTriNoms, SensDescendant}, {}, {CleTriSexe, SensAscendant}, "nom DESC, pnom DESC, mat ASC"},  // key 3 needs key 2
        {{CleTriSexe, SensAscendant}, {CleTriMoyenne, SensDescendant}, {CleTriNoms, SensAscendant},
         "sexe ASC, " + noteDesc + ", nom ASC, pnom ASC, mat ASC"},
        {{CleTriMoyenne, SensAscendant}, {CleTriSexe, SensDescendant}, {}, noteAsc + ", sexe DESC, mat ASC"},
        {{QStringLiteral("x; DROP TABLE eleve"), SensAscendant}, {}, {}, "mat ASC"},
    };
    // Each expected clause ends with mat, which makes the order total when the chosen keys tie.
    // The last case shows that an unknown key is dropped and its text does not reach the SQL.
    for (const auto& c : cases) EXPECT_EQ(ClauseTriNotes(c.k1, c.k2, c.k3), c.clause) << c.clause.toStdString();

    // The dialog's lists.
    TNoteChoixClasse f;
    f.Preparer();
    EXPECT_EQ(Items(f.ComboBoxCritere1), (QStringList{CleTriNoms, CleTriMoyenne, CleTriSexe}));
    // The second list leaves out the key taken by the first and begins with an empty entry,
    // meaning no second key.
    EXPECT_EQ(Items(f.ComboBoxCritere2), (QStringList{QString(), CleTriMoyenne, CleTriSexe}));
    EXPECT_FALSE(f.ComboBoxCritere3->isEnabled());
    Choose(f.ComboBoxCritere2, CleTriSexe);
    EXPECT_TRUE(f.ComboBoxCritere3->isEnabled());
    // With names and sex taken, only the mark is left for the third key.
    EXPECT_EQ(Items(f.ComboBoxCritere3), (QStringList{QString(), CleTriMoyenne}));
    Choose(f.ComboBoxCritere1, CleTriSexe);
    // Changing the first key clears the second, which in turn disables the third.
    EXPECT_EQ(f.ComboBoxCritere2->currentText(), QString());
    EXPECT_FALSE(f.ComboBoxCritere3->isEnabled());
    // "Elèves en règle uniquement" puts every key back to its first entry.
    f.CheckBoxUniquementEleveEnRegle->click();
    EXPECT_EQ(f.ComboBoxCritere1->currentText(), CleTriNoms);
    EXPECT_EQ(f.ComboBoxCritere2->currentText(), QString());
    // The all-sequences sheet has no "Moyenne" key.
    f.CheckBoxUneFichePourToutesLesSequences->click();
    EXPECT_EQ(Items(f.ComboBoxCritere1), (QStringList{CleTriNoms, CleTriSexe}));
    f.CheckBoxUneFichePourToutesLesSequences->click();
    EXPECT_TRUE(f.ComboBoxCritere1->isEnabled());
    EXPECT_TRUE(f.ComboBoxSequence->isEnabled());

    // Printed orders: by sex (stored values ascending: F before M), by mark.
    CapturePreviews();
    // Prints sequence 1 in MATH with the given keys and returns the mats in printed order.
    const auto ordre = [&](const QString& cle, const QString& sens, const QString& cle2 = QString()) {
        Print([&](TNoteChoixClasse& d) {
            Choisir(d, QStringLiteral("Sixième A"), QStringLiteral("1"), QStringLiteral("Mathématiques"));
            Choose(d.ComboBoxCritere1, cle);
            Choose(d.ComboBoxSens1, sens);
            // Comes after the first key, since changing that one resets this list; an empty cle2
            // leaves the second key unset.
            if (!cle2.isEmpty()) Choose(d.ComboBoxCritere2, cle2);
        });
        return Texts(Pages.last(), QStringLiteral("QRDBTextMat"));
    };
    EXPECT_EQ(ordre(CleTriSexe, SensAscendant, CleTriNoms), (QStringList{"E1", "E3", "E2", "E4", "E5"}));
    // Only the sex is reversed; within each sex the names remain ascending.
    EXPECT_EQ(ordre(CleTriSexe, SensDescendant, CleTriNoms), (QStringList{"E2", "E4", "E5", "E1", "E3"}));
    // Marks descending: the dispensed -1 and the missing marks last.
    EXPECT_EQ(ordre(CleTriMoyenne, SensDescendant), (QStringList{"E1", "E2", "E5", "E3", "E4"}));
    EXPECT_EQ(ordre(CleTriNoms, SensDescendant), (QStringList{"E5", "E4", "E3", "E2", "E1"}));
}

TEST_F(MarksPerClass, MakeUpSessionAndTheTeachersOwnClasses)
{
    CapturePreviews();
    Print([](TNoteChoixClasse& f) { Choisir(f, QStringLiteral("Sixième A"), QStringLiteral("7"), QStringLiteral("Mathématiques")); });
    ASSERT_EQ(Pages.size(), 1);
    EXPECT_EQ(Text(Pages.last(), QStringLiteral("QRLabelSequence")), QStringLiteral("RATTRAPAGE"));
    // E1 alone has a mark in the make-up session, so the other four cells are empty.
    EXPECT_EQ(TextsParLigne(Pages.last(), QStringLiteral("QRDBTextMat"), QStringLiteral("QRLabelNote")), (QStringList{Num(11), "", "", "", ""}));
    // A subject without a teacher prints a blank.
    Print([](TNoteChoixClasse& f) { Choisir(f, QStringLiteral("Sixième A"), QStringLiteral("1"), QStringLiteral("Anglais")); });
    EXPECT_EQ(Text(Pages.last(), QStringLiteral("QRLabelEnseignant")), QStringLiteral(" "));
    EXPECT_EQ(Text(Pages.last(), QStringLiteral("QRLabelNbEvalue")), QStringLiteral("0"));

    // A teacher: only the classes he teaches in, and there only his subjects.
    Session().IsEnseignant = true;
    // The login is set before Preparer, which fills the class list for the teacher logged in.
    Session().Login = QStringLiteral("P02");
    TNoteChoixClasse f;
    f.Preparer();
    EXPECT_EQ(Items(f.ComboBoxClasse), QStringList{"Sixième B"});
    // Even with a single class nothing is preselected, and the subject list stays empty until one
    // is chosen.
    EXPECT_EQ(f.ComboBoxClasse->currentIndex(), -1);
    EXPECT_EQ(f.ComboBoxMatiere->count(), 0);
    f.ComboBoxClasse->setCurrentIndex(0);
    // ANG is also taught in 6B, but by P01, so its absence shows that subjects are filtered by
    // teacher.
    EXPECT_EQ(Items(f.ComboBoxMatiere), QStringList{"Mathématiques"});
    Session().Login = QStringLiteral("P01");
    // Calling Preparer again on the same dialog must rebuild the lists for the new login and not
    // add to them.
    f.Preparer();
    EXPECT_EQ(Items(f.ComboBoxClasse), (QStringList{"Sixième A", "Sixième B"}));
    Choose(f.ComboBoxClasse, QStringLiteral("Sixième B"));
    EXPECT_EQ(Items(f.ComboBoxMatiere), QStringList{"Anglais"});
}

TEST_F(MarksPerClass, RefusesWithoutClassOrSubject)
{
    CapturePreviews();
    // Nothing is chosen, so both the class and the subject are missing; the class is the one
    // reported.
    Print([](TNoteChoixClasse&) {});
    EXPECT_EQ(DialogTest::Texts().last(), QStringLiteral("Aucune classe sélectionnée."));
    Print([](TNoteChoixClasse& f) { Choose(f.ComboBoxClasse, QStringLiteral("Sixième A")); });
    EXPECT_EQ(DialogTest::Texts().last(), QStringLiteral("Aucune matière sélectionnée."));
    // "No" to the question: nothing more.
    const size_t avant = DialogTest::Messages().size();
    Print([](TNoteChoixClasse& f) { Choisir(f, QStringLiteral("Sixième A"), QStringLiteral("1"), QStringLiteral("Mathématiques")); }, false);
    // Exactly one more message, the question itself: after "No" there is neither an error nor a
    // preview.
    EXPECT_EQ(DialogTest::Messages().size(), avant + 1);
    EXPECT_TRUE(Pages.isEmpty());
    EXPECT_TRUE(DialogTest::Messages().back().text.startsWith(QStringLiteral("Ceci vous permet d'imprimer les notes")));
}

// Sorted by mark, two marks closer than 1e-9 are equal and their students follow the next key (by
// name here), in both directions; marks that print alike but differ more keep their order.
TEST_F(MarksPerClass, TiedMarksFollowTheNextKeyInBothDirections)
{
    // T1 and T2 differ by about 3e-15, far less than 1e-9, whereas T5 and T6 differ by 0.003 and
    // must stay ordered by mark although both print 12.00.
    const struct {
        const char *mat, *nom;
        double note;
    } eleves[] = {
        {"T1", "ZOA", 12.0225}, {"T2", "ATEBA", 12.022499999999997},  // equal, 12.02
        {"T3", "BIYA", 14.0225}, {"T4", "YEBGA", 14.022499999999997},  // equal, 14.02
        {"T5", "COLLINS", 12.004}, {"T6", "XENA", 12.001},             // both 12.00, not equal
    };
    for (const auto& e : eleves) {
        AddStudent(QLatin1String(e.mat), QLatin1String(e.nom), QStringLiteral("X"), QStringLiteral("6B"));
        // Seventeen significant digits are enough for a double to survive the trip through text;
        // with fewer, 12.022499999999997 could be written as 12.0225 and the near-tie would
        // vanish.
        Exec(QStringLiteral("INSERT INTO notes_sequentielles(eleve, matiere, `sequence`, note, dispense, valide) "
                            "VALUES('%1', 'MATH', '1', %2, '0', '1')")
                 .arg(QLatin1String(e.mat), QString::number(e.note, 'g', 17)));
    }
    // Makes sure the near-equal marks are really stored as different values; otherwise the test
    // would pass without exercising the tolerance.
    ASSERT_EQ(Scalar("SELECT COUNT(DISTINCT note) FROM notes_sequentielles WHERE eleve IN ('T1', 'T2', 'T3', 'T4')").toInt(), 4);
    CapturePreviews();
    // Inside each tied pair the name decides the same way in both directions: ATEBA (T2) before
    // ZOA (T1), BIYA (T3) before YEBGA (T4). T5 and T6 swap with the direction because they are
    // not tied.
    const struct {
        QString sens;
        QStringList mats;
    } cas[] = {
        {SensDescendant, {"T3", "T4", "T2", "T1", "T5", "T6", "G1"}},
        {SensAscendant, {"G1", "T6", "T5", "T2", "T1", "T3", "T4"}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.sens.toStdString());
        Print([&](TNoteChoixClasse& d) {
            Choisir(d, QStringLiteral("Sixième B"), QStringLiteral("1"), QStringLiteral("Mathématiques"));
            Choose(d.ComboBoxCritere1, CleTriMoyenne);
            Choose(d.ComboBoxSens1, c.sens);
            Choose(d.ComboBoxCritere2, CleTriNoms);
        });
        EXPECT_EQ(Texts(Pages.last(), QStringLiteral("QRDBTextMat")), c.mats);
    }
}
