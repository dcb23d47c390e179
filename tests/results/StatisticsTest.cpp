// The marks statistics per subject and per teacher, and the general statistics per class: the
// figures of a sequence, a term and the year against figures worked out by hand from a small
// school (two sections, a class whose students are all dispensed, a student excluded since his
// marks were computed, students not in good standing); the work tables and views gone once the statistics are read; the
// printouts' dashes for a class without marks; the per-teacher term marks rounded as the stored
// marks are; the workbook of the general statistics.

#include "MarksPrintsFixture.h"

#include "DonneesBourses.h"
#include "DonneesResultats.h"
#include "DonneesStatistiques.h"
#include "StatistiquesU.h"
#include "UniteFonctionReport.h"
#include "UnitImpStatistiques.h"
#include "UnitSelectSession.h"
#include "UnitStatParEnseignant.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>
#include <map>
#include <tuple>

namespace {

// The pupils of the small school. SetUp writes these rows to the database and Attendu reads the
// same ones, so a row changed here moves both sides of the per-subject and per-teacher tests; the
// literal figures written out in the tests have to be redone by hand.
struct Eleve {
    const char* mat;
    const char* nom;
    const char* sexe;
    const char* classe;
    bool enRegle;
    bool exclu;
};
// A4 alone is not in good standing and C3 alone is excluded. E1 is the only pupil of 5B, a class
// with neither marks nor teaching, so 5B shows up in the general statistics and nowhere in the
// subject ones.
const Eleve kEleves[] = {
    {"A1", "ABENA", "F", "6A", true, false},  {"A2", "ATANGANA", "M", "6A", true, false}, {"A3", "AKONO", "F", "6A", true, false},
    {"A4", "AMBA", "M", "6A", false, false},  {"B1", "BELLO", "M", "6B", true, false},    {"B2", "BISSO", "F", "6B", true, false},
    {"C1", "CHOUPO", "F", "5A", true, false}, {"C2", "CAMARA", "M", "5A", true, false},   {"C3", "CEKA", "M", "5A", true, true},
    {"D1", "DIKO", "M", "F1A", true, false},  {"E1", "ESSOMBA", "M", "5B", true, false},
};

// Sequence marks of sequences 1 and 2 (-1: dispensed); sequences 3 to 6 repeat them.
struct Marque {
    const char* mat;
    const char* matiere;
    // Anything below zero means dispensed: MarqueDe and SetUp both test the sign, not the value
    // -1.
    double s1, s2;
};
// The rows are picked for their edges: all of 6B is dispensed in MATH, A3 has one MATH mark out of
// two, A1's 12.25 and 12 average to a half at the third decimal, and C3's 20 would be missed at
// once if he were left out.
const Marque kMarques[] = {
    {"A1", "MATH", 12.25, 12}, {"A2", "MATH", 9, 11}, {"A3", "MATH", 15, -1}, {"A4", "MATH", 12.5, 13.5},
    {"B1", "MATH", -1, -1},    {"B2", "MATH", -1, -1}, {"C1", "MATH", 13.5, 14.5}, {"C2", "MATH", 10, 8},
    {"C3", "MATH", 20, 20},    {"D1", "MATH", 14, 6},
    {"A1", "FR", 8, 10},       {"A2", "FR", 12, 12},   {"A3", "FR", -1, -1},   {"A4", "FR", 16, 14},
    {"B1", "FR", 11, 13},      {"B2", "FR", 7, 9},     {"C1", "FR", 10, 10},   {"C2", "FR", 10, 12},
    {"C3", "FR", 5, 5},        {"D1", "FR", 12, 13},
};

const Eleve& EleveDe(const QString& mat)
{
    // The matricule has to exist in kEleves: an unknown one falls through to the first pupil, and
    // the mark would then count for A1 in 6A.
    for (const Eleve& e : kEleves)
        if (mat == QLatin1String(e.mat)) return e;
    return kEleves[0];
}

// The mark of a period by hand: a sequence's as given; a term's the mean of its two, or the one
// not dispensed; the year's the mean of the six not dispensed, to two decimals (halves up).
std::optional<double> MarqueDe(const Marque& m, int type)
{
    // Sequences 3 to 6 repeat the pair, so the mean of the six equals the mean of s1 and s2, and
    // two marks are enough for the year.
    const bool d1 = m.s1 < 0, d2 = m.s2 < 0;
    // A sequence reads s1 alone, so the hand figures hold for sequences 1, 3 and 5; sequence 2
    // would need s2.
    if (type == STAT_SEQUENTIEL) return d1 ? std::nullopt : std::optional<double>(m.s1);
    if (d1 && d2) return std::nullopt;
    const double v = d1 ? m.s2 : d2 ? m.s1 : (m.s1 + m.s2) / 2;
    // Only the year is rounded here. A1 in MATH gives 12.125: as a term it stays 12.125, as a year
    // floor(1212.5 + 0.5) / 100 makes 12.13.
    return type == STAT_ANNUEL ? std::floor(v * 100 + 0.5) / 100 : v;
}

// The statistics of a subject in a class by hand, from the marks of its students (the one excluded
// since included, as the results lists count him).
TLigneStatMatiere Attendu(const QString& matiere, const QString& classe, int type)
{
    // The subject and class codes stay blank in the returned line. AttenduTout fills them in; the
    // per-teacher test does not, and checks the codes apart.
    TLigneStatMatiere l;
    QStringList premiers, derniers;
    std::vector<std::pair<double, QString>> notes;
    for (const Marque& m : kMarques) {
        const Eleve& e = EleveDe(QLatin1String(m.mat));
        if (matiere != QLatin1String(m.matiere) || classe != QLatin1String(e.classe)) continue;
        // Counted before the mark is looked at, so a dispensed pupil is in the headcount but not
        // among the ranked: 6B in MATH has Effectif 2 and ElevesClasse 0.
        ++l.Effectif;
        const auto n = MarqueDe(m, type);
        if (!n) continue;
        ++l.ElevesClasse;
        // Each comparison adds 0 or 1. The bands include their lower bound and exclude the upper
        // one, so a mark falls in one band at most. For 6A in MATH, sequence 1 (12.25, 9, 15,
        // 12.5): 3 passes, 2 from 12 to 13, none from 13 to 14, 1 from 14 up.
        l.NbMoyenne += *n >= 10;
        l.NbTableauHonneur += *n >= 12 && *n < 13;
        l.NbEncouragement += *n >= 13 && *n < 14;
        l.NbFelicitation += *n >= 14;
        notes.emplace_back(*n, QString::fromLatin1(e.nom) + QStringLiteral(" P") + QLatin1String(e.mat));
    }
    // Without a mark, Premier, Dernier and MoyClasse keep no value, which Compare tells apart from
    // a mark of 0.
    if (notes.empty()) return l;
    // Both starting values lie outside the marks of kMarques, so the first mark replaces them.
    double somme = 0, max = -1, min = 99;
    for (const auto& [n, nom] : notes) {
        somme += n;
        max = std::max(max, n);
        min = std::min(min, n);
    }
    // Sorted by name so that ties are listed alphabetically: in 5A, French of sequence 1, C1 and
    // C2 both have 10 and the best reads "CAMARA PC2, CHOUPO PC1".
    std::sort(notes.begin(), notes.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    for (const auto& [n, nom] : notes) {
        // Exact equality is enough, since max and min are copies of values in this same list.
        if (n == max) premiers << nom;
        if (n == min) derniers << nom;
    }
    l.Premier = max;
    l.Dernier = min;
    // The mean is over the marked pupils, not the headcount, and is left unrounded.
    l.MoyClasse = somme / double(notes.size());
    l.NomsPremier = premiers.join(QStringLiteral(", "));
    l.NomsDernier = derniers.join(QStringLiteral(", "));
    return l;
}

// Checks a line read (a) against the hand figures (b). The caller switches off the names or the
// class mean where it does not want them compared.
void Compare(const TLigneStatMatiere& a, const TLigneStatMatiere& b, bool noms, bool moyenne)
{
    const std::string ctx = (b.CodeMatiere + QLatin1Char(' ') + b.Classe).toStdString();
    EXPECT_EQ(a.Effectif, b.Effectif) << ctx;
    EXPECT_EQ(a.ElevesClasse, b.ElevesClasse) << ctx;
    EXPECT_EQ(a.NbMoyenne, b.NbMoyenne) << ctx;
    EXPECT_EQ(a.NbTableauHonneur, b.NbTableauHonneur) << ctx;
    EXPECT_EQ(a.NbEncouragement, b.NbEncouragement) << ctx;
    EXPECT_EQ(a.NbFelicitation, b.NbFelicitation) << ctx;
    // The fatal check leaves this function before the values below are dereferenced, but does not
    // stop the calling test. When both sides have no best mark, the lowest and the mean are not
    // looked at either.
    ASSERT_EQ(a.Premier.has_value(), b.Premier.has_value()) << ctx;
    if (a.Premier) {
        EXPECT_NEAR(*a.Premier, *b.Premier, 1e-9) << ctx;
        EXPECT_NEAR(*a.Dernier, *b.Dernier, 1e-9) << ctx;
        if (moyenne) EXPECT_NEAR(*a.MoyClasse, *b.MoyClasse, 1e-9) << ctx;
    }
    if (noms) {
        EXPECT_EQ(a.NomsPremier, b.NomsPremier) << ctx;
        EXPECT_EQ(a.NomsDernier, b.NomsDernier) << ctx;
    }
}

// Fills the database with the small school before each test, and gives the tests the expected
// rows, the driving of the statistics dialog and the check that no work object remains.
class Statistics : public MarksPrintsTest {
protected:
    void SetUp() override
    {
        MarksPrintsTest::SetUp();
        SchoolRow();
        AddLevel(QStringLiteral("N6"), QStringLiteral("Sixième"), 1);
        AddLevel(QStringLiteral("N5"), QStringLiteral("Cinquième"), 2);
        // Form 1 has the same order (1) as Sixième but belongs to section 2. Lists sorted by order
        // then level name put F1A before 6A; the general statistics sort by section first and put
        // it last.
        AddLevel(QStringLiteral("F1"), QStringLiteral("Form 1"), 1, QString(), 2);
        // The map hands the classes over in key order (5A, 5B, 6A, 6B, F1A), which is neither of
        // the orders the tests expect, so those orders have to come from the queries.
        for (const auto& [c, n] : std::map<QString, QString>{{"6A", "N6"}, {"6B", "N6"}, {"5A", "N5"}, {"5B", "N5"}, {"F1A", "F1"}})
            AddClass(c, n);
        AddSubject(QStringLiteral("MATH"), QStringLiteral("Mathématiques"));
        AddSubject(QStringLiteral("FR"), QStringLiteral("Français"));
        AddTeacher(QStringLiteral("T1"), QStringLiteral("TAMO"), QStringLiteral("Paul"));
        AddTeacher(QStringLiteral("T2"), QStringLiteral("TCHANA"), QStringLiteral("Rose"));
        // The title is needed for the "M. TAMO Paul" expected in the report heading and as class
        // teacher of 6A.
        Exec(QStringLiteral("UPDATE personnel SET civilite = 'M.' WHERE mat = 'T1'"));
        const QStringList seqs{"1", "2", "3", "4", "5", "6"};
        for (const QString& c : {QStringLiteral("6A"), QStringLiteral("6B")}) {
            Teach(c, QStringLiteral("MATH"), QStringLiteral("T1"), seqs);
            Teach(c, QStringLiteral("FR"), QStringLiteral("T2"), seqs);
        }
        // The two teachers trade subjects in 5A, so T1 has one French class and two Mathematics
        // classes. That gives his statistics two subjects, and a filter on the subject alone would
        // not pass.
        Teach(QStringLiteral("5A"), QStringLiteral("MATH"), QStringLiteral("T2"), seqs);
        Teach(QStringLiteral("5A"), QStringLiteral("FR"), QStringLiteral("T1"), seqs);
        Teach(QStringLiteral("F1A"), QStringLiteral("MATH"), QStringLiteral("T2"), seqs);
        Teach(QStringLiteral("F1A"), QStringLiteral("FR"), QStringLiteral("T2"), seqs);
        for (const Eleve& e : kEleves) {
            AddStudent(QLatin1String(e.mat), QLatin1String(e.nom), QStringLiteral("P") + QLatin1String(e.mat), QLatin1String(e.classe),
                       QLatin1String(e.sexe), e.exclu ? QStringLiteral("1") : QStringLiteral("0"));
            if (!e.enRegle) NotEnRegle(QLatin1String(e.mat));
        }
        for (const Marque& m : kMarques)
            for (int s = 1; s <= 6; ++s) {
                // Odd sequences take s1 and even ones s2, so each term holds the same pair and the
                // same averages.
                const double n = s % 2 ? m.s1 : m.s2;
                // The last argument marks the dispensation; the negative number is passed along
                // with it.
                SeqMark(QLatin1String(m.mat), QLatin1String(m.matiere), s, n, n < 0);
            }
    }

    // No term view of this school-year database, and no work table readable on the connection.
    void ExpectNoWorkObject()
    {
        // The backslashes make LIKE read the underscores as themselves; bare, each would match any
        // one character.
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.views WHERE table_schema = '%1' "
                                        "AND table_name LIKE 'notes\\_trimestrielles\\_%'")
                             .arg(YearDb))
                      .toInt(),
                  0);
        // The second name depends on the login at the time of the call, so a test that changes the
        // login must do it before the tables are built, not between building and checking.
        for (const QString& t : {NomTableNotesAnnuellesTout(), NomTableNotesTrimEnseignant(Session().Login)}) {
            bool lisible = true;
            try {
                TEntityQuery q;
                // Opening the query is the whole test: an empty table still opens and is reported
                // as left behind, while a missing one throws.
                q.Open({QStringLiteral("SELECT 1 FROM ") + QuoteIdentifier(t) + QStringLiteral(" LIMIT 1")});
            } catch (const std::exception&) {
                lisible = false;
            }
            EXPECT_FALSE(lisible) << t.toStdString();
        }
    }

    // The expected rows in the order they should be read. The subjects must be passed already
    // sorted by code (FR, then MATH), since they are taken as given; 5B is absent because nothing
    // is taught there.
    static QVector<TLigneStatMatiere> AttenduTout(const QStringList& matieres, int type)
    {
        // Subject code, level order, level name, level code, class code.
        QVector<TLigneStatMatiere> r;
        for (const QString& m : matieres)
            for (const char* c : {"F1A", "6A", "6B", "5A"}) {
                TLigneStatMatiere l = Attendu(m, QLatin1String(c), type);
                l.CodeMatiere = m;
                l.Classe = QLatin1String(c);
                r << l;
            }
        return r;
    }

    // Prints through the real menu entry and dialog, and returns the last captured preview. If the
    // dialog refuses to print, that may be an earlier one, so a refusal has to be checked on the
    // number of pages instead.
    TQRPageModel PrintSubject(int type, const QString& periode, const QString& matiere, const QString& enseignant = QString())
    {
        CapturePreviews();
        // The handler is set up before the menu entry is opened, because it acts on the dialog
        // that call brings up. It holds references to the parameters, so it is only valid during
        // this call.
        DialogTest::OnForm(QStringLiteral("TStatistiques"), [&](QDialog* d) {
            auto* f = static_cast<TStatistiques*>(d);
            if (!enseignant.isEmpty()) Choose(f->ComboBoxEnseignant, enseignant);
            RadioGroupClick(f, type);
            if (!periode.isEmpty()) Choose(f->ComboBoxSession, periode);
            // An empty subject without a teacher unticks the box, which asks for every subject.
            // With a teacher, the box is left as the dialog sets it.
            if (!matiere.isEmpty()) Choose(f->ComboBoxMatiere, matiere);
            else if (enseignant.isEmpty()) f->CheckBoxMatiere->setChecked(false);
            f->BitBtn1->click();
            return int(mrClose);
        });
        Open(QStringLiteral("NotesImprimerStatistiquesParMatiereMenuItem"));
        return Pages.isEmpty() ? TQRPageModel() : Pages.last();
    }
    static void RadioGroupClick(TStatistiques* f, int type)
    {
        // The kind is used as an index, so the buttons must stay in the order of the constants:
        // sequence 0, term 1, year 2.
        QRadioButton* b[] = {f->RadioSequentiel, f->RadioTrimestriel, f->RadioAnnuel};
        b[type]->click();
    }
};

} // namespace

TEST_F(Statistics, PerSubjectFiguresOfEachPeriodMatchTheHandFigures)
{
    for (int type : {STAT_SEQUENTIEL, STAT_TRIMESTRIEL}) {
        SCOPED_TRACE(type);
        TParamsStatMatiere p;
        p.Type = type;
        // The same "1" stands for sequence 1 in the first pass and term 1 in the second.
        p.Periode = QStringLiteral("1");
        const QVector<TLigneStatMatiere> lignes = LireStatistiquesParMatiere(p);
        const QVector<TLigneStatMatiere> attendu = AttenduTout({QStringLiteral("FR"), QStringLiteral("MATH")}, type);
        // Fatal, since the loop below indexes both lists with the same counter.
        ASSERT_EQ(lignes.size(), attendu.size());
        for (int i = 0; i < lignes.size(); ++i) {
            EXPECT_EQ(lignes[i].CodeMatiere, attendu[i].CodeMatiere);
            EXPECT_EQ(lignes[i].Classe, attendu[i].Classe);
            // The class mean is compared for the sequence only; the term's best, lowest, names and
            // counts still are.
            Compare(lignes[i], attendu[i], true, type == STAT_SEQUENTIEL);
        }
        ExpectNoWorkObject();
    }
    // The year: one subject; the second sequence of a term counts as much as the first.
    TParamsStatMatiere p;
    p.Type = STAT_ANNUEL;
    p.CodeMatiere = QStringLiteral("MATH");
    const QVector<TLigneStatMatiere> an = LireStatistiquesParMatiere(p);
    const QVector<TLigneStatMatiere> attendu = AttenduTout({QStringLiteral("MATH")}, STAT_ANNUEL);
    ASSERT_EQ(an.size(), attendu.size());
    for (int i = 0; i < an.size(); ++i) Compare(an[i], attendu[i], true, false);
    // Row 1 is 6A, as F1A comes first. The lowest is the mean of the two sequences; sequence 1
    // alone would give 9.
    EXPECT_DOUBLE_EQ(*an[1].Dernier, 10);      // A2: 9 and 11
    EXPECT_EQ(an[1].NomsPremier, "AKONO PA3");  // 15, the other sequence dispensed
    ExpectNoWorkObject();

    // One teacher's classes in the subject: the other classes are left out.
    p = TParamsStatMatiere();
    // Starts again from fresh parameters, so that the yearly kind set above does not carry over.
    p.Periode = QStringLiteral("2");
    p.CodeMatiere = QStringLiteral("MATH");
    p.MatEnseignant = QStringLiteral("T1");
    QStringList classes;
    for (const TLigneStatMatiere& l : LireStatistiquesParMatiere(p)) classes << l.Classe;
    // T2 teaches MATH in 5A and F1A, so those two classes must be gone. 6B stays although nobody
    // there has a mark.
    EXPECT_EQ(classes, (QStringList{"6A", "6B"}));
}

TEST_F(Statistics, SubjectReportShowsDashesForAClassWithoutMarksAndLeavesItOutOfTheLevel)
{
    const TQRPageModel m = PrintSubject(STAT_SEQUENTIEL, QStringLiteral("1"), QStringLiteral("Mathématiques"));
    EXPECT_EQ(Texts(m, QStringLiteral("QRDBTextClasse")), (QStringList{"F1A", "6A", "6B", "5A"}));
    // 5A's best is the 20 of C3, excluded since; without him it would be 13.5.
    EXPECT_EQ(Texts(m, QStringLiteral("QRLabelNotePremier")), (QStringList{Num(14), Num(15), "--", Num(20)}));
    EXPECT_EQ(Texts(m, QStringLiteral("QRLabelNoteDernier")), (QStringList{Num(14), Num(9), "--", Num(10)}));
    // In 6A three marks of four reach 10, hence 75. The rate of 6B prints as 0, not as dashes,
    // although its best and lowest are dashes.
    EXPECT_EQ(Texts(m, QStringLiteral("QRLabelTauxReussite")), (QStringList{Num(100), Num(75), Num(0), Num(100)}));
    EXPECT_EQ(Text(m, QStringLiteral("TitreMatiereQRLabel")),
              QStringLiteral("Statistiques en Mathématiques par Classe et par Niveau, Séquence 1"));
    // Sixième: 6B (all dispensed) does not bring its lowest to 00.00.
    EXPECT_EQ(Texts(m, QStringLiteral("QRLabelDernierNiveau")),
              (QStringList{"Dernier (Note. et Noms) : " + Num(14) + " --> DIKO PD1", "Dernier (Note. et Noms) : " + Num(9) + " --> ATANGANA PA2",
                           "Dernier (Note. et Noms) : " + Num(10) + " --> CAMARA PC2"}));
    // Ranked pupils per level: Sixième has the four of 6A and none from 6B, Cinquième the three of
    // 5A.
    EXPECT_EQ(Texts(m, QStringLiteral("QRLabelClassesNiveau")), (QStringList{"1", "4", "3"}));
    // The labels are gathered in this order to line up with the expected list below; adding one
    // means adding its text at the same place.
    const QStringList resume = Texts(m, QStringLiteral("QRLabelResumeMatiere1")) + Texts(m, QStringLiteral("QRLabelResumeMatiere2")) +
                               Texts(m, QStringLiteral("QRLabelResumeMatiere3")) + Texts(m, QStringLiteral("QRLabelResumeMatiere5")) +
                               Texts(m, QStringLiteral("QRLabelResumeMatiere6")) + Texts(m, QStringLiteral("QRLabelResumeMatiere7"));
    // 10 rows (C3, excluded since, with them), 8 ranked, 7 at or above 10; shares over the 10.
    EXPECT_EQ(resume, (QStringList{"Effectif Total : 10", "Elèves Classés : 8 --> Soit " + Num(80) + "%",
                                   "Nombre de Moyenne : 7 --> Soit " + Num(70) + "%",
                                   "Note, Noms et Classe(s) des(du) premier(s) : " + Num(20) + "  --> CEKA PC3  -->5A",
                                   "Note, Noms et Classe(s) des(du) dernier(s) : " + Num(9) + "  --> ATANGANA PA2  -->6A",
                                   "2 Notes (>=12 et <13), 1 Notes (>=13 et <14) et 3 Notes (>=14)"}));
    ExpectNoWorkObject();

    // Every subject of a term, each from a page of its own, from the user's term view, dropped since.
    const TQRPageModel tous = PrintSubject(STAT_TRIMESTRIEL, QStringLiteral("1"), QString());
    EXPECT_EQ(Texts(tous, QStringLiteral("QRLabelMatiere")), (QStringList{"Français", "Mathématiques"}));
    // Two subjects by four classes; 6B in Mathematics still has its row.
    EXPECT_EQ(Texts(tous, QStringLiteral("QRDBTextClasse")).size(), 8);
    ExpectNoWorkObject();
}

TEST_F(Statistics, PerTeacherFiguresAndTheTermMarksRoundedAsStored)
{
    // 12.25 and 12.00 give 12.125: stored 12.13, as a mark written from the program would be.
    Session().Login = QStringLiteral("prof.stat");
    // Called directly here, so that the stored marks can be read before they are averaged; the
    // test then has to drop the table itself.
    CreateTableNotesTrimEnseignant(1, QStringLiteral("T1"));
    {
        TEntityQuery q;  // a temporary table: read on the connection that built it
        TClientDataSet& d = q.Open({QStringLiteral("SELECT note FROM %1 WHERE eleve = 'A1' AND matiere = 'MATH'")
                                        .arg(QuoteIdentifier(NomTableNotesTrimEnseignant(Session().Login)))});
        ASSERT_EQ(d.RecordCount(), 1);
        EXPECT_DOUBLE_EQ(d.FieldByName(QStringLiteral("note")).AsFloat(), 12.13);
    }
    // Dropped once the query above has gone out of scope, and before the loop, whose check would
    // otherwise find this table.
    DropTableDeTravail(NomTableNotesTrimEnseignant(Session().Login));

    for (int type : {STAT_SEQUENTIEL, STAT_TRIMESTRIEL}) {
        SCOPED_TRACE(type);
        const QVector<TLigneStatMatiere> lignes = LireStatistiquesParEnseignant(type, QStringLiteral("1"), QStringLiteral("T1"));
        // T1's rows: French in 5A, then Mathematics in 6A and 6B. Fatal, as the loop indexes three
        // rows.
        ASSERT_EQ(lignes.size(), 3);
        const char* const attendu[][2] = {{"FR", "5A"}, {"MATH", "6A"}, {"MATH", "6B"}};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(lignes[i].CodeMatiere, QLatin1String(attendu[i][0]));
            EXPECT_EQ(lignes[i].Classe, QLatin1String(attendu[i][1]));
            TLigneStatMatiere a = Attendu(QLatin1String(attendu[i][0]), QLatin1String(attendu[i][1]), type);
            // The hand mean of 6A would use 12.125 and give 12.53125; with the stored mark it is
            // 50.13 / 4 = 12.5325. The other two rows need no change, since their term marks have
            // no third decimal.
            if (type == STAT_TRIMESTRIEL && i == 1) a.MoyClasse = (12.13 + 10 + 15 + 13) / 4;  // the stored 12.13
            // The names of the best and lowest are not compared for a teacher, but the class mean
            // is, for the term too.
            Compare(lignes[i], a, false, true);
        }
        ExpectNoWorkObject();
    }

    // The printout: a class of all dispensed students, then the summary.
    const TQRPageModel m = PrintSubject(STAT_TRIMESTRIEL, QStringLiteral("1"), QString(), QStringLiteral("TAMO Paul"));
    ASSERT_GE(m.PageCount(), 1);
    EXPECT_EQ(Text(m, QStringLiteral("TitreMatiereQRLabel")),
              QStringLiteral("Statistiques de M. TAMO Paul, par matière, par Classe et par Niveau, Trimestre 1"));
    // French in 5A: 10, 11 and C3's 5.
    EXPECT_EQ(Texts(m, QStringLiteral("QRLabelEvalues")), (QStringList{"3(" + Num(100) + "%)", "4(" + Num(100) + "%)", Num(0)}));
    // In 5A only C3's 5 is under 10, one of three. In 6A the lowest term mark is A2's 10, which is
    // not under it.
    EXPECT_EQ(Texts(m, QStringLiteral("QRLabelSousMoyenne")), (QStringList{"1(" + Num(100.0 / 3) + "%)", "0(" + Num(0) + "%)"}));  // empty for 6B
    EXPECT_EQ(Texts(m, QStringLiteral("QRLabelMoyClasse")), (QStringList{Num(26.0 / 3), Num(12.5325), Num(0)}));
    // Seven marked out of a headcount of nine: 3 in 5A, 4 in 6A and the 2 dispensed of 6B.
    EXPECT_EQ(Text(m, QStringLiteral("QRLabelEvaluesResume")), "7(" + Num(700.0 / 9) + "%)");
    // Each class weighs by its number of marks; averaging the two class means instead would give
    // about 10.60.
    EXPECT_EQ(Text(m, QStringLiteral("QRLabelMoyClasseResume")), Num(76.13 / 7));  // (26 + 12.5325 x 4) / 7 = 10.8757
    EXPECT_EQ(Text(m, QStringLiteral("QRLabelMaxResume")), Num(15));
    // The lowest is again C3's 5, so the summary counts the excluded pupil as the rows do.
    EXPECT_EQ(Text(m, QStringLiteral("QRLabelMinResume")), Num(5));

    // The year per teacher is not offered.
    const int avant = Pages.size();
    // The returned page is ignored, as it would be the previous printout. The refusal shows in the
    // unchanged number of pages and in the message.
    PrintSubject(STAT_ANNUEL, QString(), QString(), QStringLiteral("TAMO Paul"));
    EXPECT_EQ(Pages.size(), avant);
    EXPECT_TRUE(DialogTest::Texts().contains(QStringLiteral("Non implémentée")));
    ExpectNoWorkObject();
}

TEST_F(Statistics, PerTeacherSummaryFiguresStandUnderTheirOwnHeadings)
{
    // The report is built directly and given one made-up row, so what is tested is the layout, not
    // the reading of marks.
    TFormStatParEnseignant f;
    TLigneStatMatiere l;
    l.Matiere = QStringLiteral("Mathématiques");
    l.Classe = QStringLiteral("6A");
    l.Effectif = 4;
    l.ElevesClasse = 3;
    l.NbMoyenne = 2;
    l.Premier = 15;
    l.Dernier = 9;
    l.MoyClasse = 12;
    f.SetLignes({l});
    const TQRPageModel m = f.QuickRep1->Prepare();
    // One page is needed, since the items and headings below are all looked up on the first.
    ASSERT_EQ(m.PageCount(), 1);
    const TQRPreparedPage& page = m.Pages.first();
    // The heading whose column holds the middle of an item.
    auto titre = [&page](const TQRPageItem* item) {
        // Goes by the middle of the item, strictly inside the heading's edges, so an item narrower
        // or wider than its column still matches. A heading not found is skipped, and an item
        // under none gives "?", which fails the comparison with its name shown.
        for (int i = 1; i <= 13; ++i)
            if (const TQRPageItem* t = page.Find(QStringLiteral("QRLabelColonne%1").arg(i));
                t && item->Rect.center().x() > t->Rect.left() && item->Rect.center().x() < t->Rect.right())
                return t->Text;
        return QStringLiteral("?");
    };
    const char* const attendus[][2] = {{"QRDBTextEffectifResume", "Effectif"},    {"QRLabelEvaluesResume", "Evalué(s)"},
                                       {"QRLabelSousMoyenneResume", "<10"},      {"QRLabelMoyenneResume", ">=10"},
                                       {"QRLabelTableauHonneurResume", ">=12 et <13"}, {"QRLabelEncouragementResume", ">=13 et <14"},
                                       {"QRLabelFelicitationResume", ">=14"},    {"QRLabelMaxResume", "Max"},
                                       {"QRLabelMinResume", "Min"},              {"QRLabelMoyClasseResume", "M.Cls"}};
    for (const auto& [nom, tete] : attendus) {
        const TQRPageItem* item = page.Find(QLatin1String(nom));
        // Fatal, because the lambda dereferences the item.
        ASSERT_NE(item, nullptr) << nom;
        EXPECT_EQ(titre(item), QString::fromUtf8(tete)) << nom;
    }
    EXPECT_EQ(Text(m, QStringLiteral("QRDBTextEffectifResume")), "4");
    // With a single row the summary mean must be that row's own mean.
    EXPECT_EQ(Text(m, QStringLiteral("QRLabelMoyClasseResume")), Num(12));
    // "Résumé" covers "#", "Matière" and "Classe", and ends where "Effectif" begins.
    const TQRPageItem* resume = page.Find(QStringLiteral("QRLabelResume"));
    ASSERT_NE(resume, nullptr);
    // The label spans three columns, so its middle falls under the second one.
    EXPECT_EQ(titre(resume), QStringLiteral("Matière"));
    // The small margin absorbs floating-point differences between two edges that meet.
    EXPECT_LE(resume->Rect.right(), page.Find(QStringLiteral("QRLabelColonne4"))->Rect.left() + 1e-6);
}

TEST_F(Statistics, AStudentExcludedSinceHisAveragesCountsAsTheResultsListCountsHim)
{
    // C3 (5A) was excluded once his marks and averages were computed: the results list of his
    // class still lists him, and so do the statistics and the scholarship lists.
    for (const auto& [mat, moyenne] : std::vector<std::pair<QString, double>>{{"C1", 12}, {"C2", 9}, {"C3", 18}}) {
        // C3 gets the highest average of the three, so if he were dropped another pupil would come
        // first and the checks below would show it.
        SeqAverage(mat, 1, moyenne, true);
        YearAverage(mat, moyenne, true);
    }
    TParamsResultats r;
    r.Periode = QStringLiteral("1");
    r.CodeClasse = QStringLiteral("5A");
    QStringList liste;
    {
        const std::unique_ptr<TClientDataSet> d = LireResultats(r);
        for (d->First(); !d->Eof(); d->Next()) liste << d->FieldByName(QStringLiteral("mat")).AsString();
    }
    // The premise of the test: the statistics are compared with the size of this list, which
    // proves nothing about C3 unless he is in it.
    ASSERT_TRUE(liste.contains(QStringLiteral("C3")));

    TParamsStatMatiere p;
    p.Periode = QStringLiteral("1");
    p.CodeMatiere = QStringLiteral("MATH");
    // If the row is missing, a blank line comes back and the headcount comparison fails, rather
    // than the lambda reading past the end.
    const auto ligne5A = [](const QVector<TLigneStatMatiere>& lignes) {
        for (const TLigneStatMatiere& l : lignes)
            if (l.Classe == QLatin1String("5A") && l.CodeMatiere == QLatin1String("MATH")) return l;
        return TLigneStatMatiere();
    };
    const TLigneStatMatiere parMatiere = ligne5A(LireStatistiquesParMatiere(p));
    EXPECT_EQ(parMatiere.Effectif, liste.size());
    EXPECT_EQ(parMatiere.NomsPremier, QStringLiteral("CEKA PC3"));  // his 20
    // T2 is the one who teaches Mathematics in 5A; T1 would have no such row.
    EXPECT_EQ(ligne5A(LireStatistiquesParEnseignant(STAT_SEQUENTIEL, QStringLiteral("1"), QStringLiteral("T2"))).Effectif, liste.size());

    // His year average, the best of the school, and his marks of the six sequences.
    const auto matricules = [](const std::unique_ptr<TClientDataSet>& d) {
        QStringList m;
        for (d->First(); !d->Eof(); d->Next()) m << d->FieldByName(QStringLiteral("mat")).AsString();
        return m;
    };
    EXPECT_EQ(matricules(LirePremiers(1)), QStringList{"C3"});
    EXPECT_TRUE(matricules(LireBoursiersMoyenneGenerale(10)).contains(QStringLiteral("C3")));
    // His 20 is above every other Mathematics mark, the next being A3's 15.
    EXPECT_EQ(matricules(LireBoursiersParMatiere(QStringLiteral("MATH"), 1)), QStringList{"C3"});
}

namespace {
// The general statistics of a class by hand: effectif (F, M), evaluated (M, F), pass (F, M), best, lowest, mean.
struct Generale {
    const char* classe;
    // Filled by position in the tables below. The headcounts and passes give girls first, the
    // evaluated give boys first, so a new row must follow this order exactly.
    int eff, effF, effM, ev, evM, evF, moy, moyF, moyM;
    double prem, dern, gen;
};
} // namespace

TEST_F(Statistics, GeneralStatisticsPerClassBySexAndStanding)
{
    // Averages of sequence 1: A3 none (-1), B1 no row, C3 excluded, E1 (5B) nothing at all.
    const std::pair<const char*, double> moyennes[] = {{"A1", 14}, {"A2", 9.5}, {"A3", -1}, {"A4", 10}, {"B2", 11},
                                                        {"C1", 12}, {"C2", 8},   {"C3", 15}, {"D1", 10.5}};
    for (const auto& [mat, m] : moyennes) {
        // The same averages go to sequence 1, term 2 and the year, so one table of expected
        // figures serves all three. A negative average is stored with its flag off and must not
        // count as evaluated.
        SeqAverage(QLatin1String(mat), 1, m, m >= 0);
        TermAverage(QLatin1String(mat), 2, m, m >= 0);
        YearAverage(QLatin1String(mat), m, m >= 0);
    }
    // If the sequence were not filtered, this 3 would become the lowest of 6A in sequence 1.
    SeqAverage(QStringLiteral("A1"), 2, 3, true);  // another sequence
    Exec(QStringLiteral("UPDATE classe SET prof_titulaire = 'T1' WHERE code = '6A'"));

    // C3 is out of these figures: 5A has 2 pupils and a best of 12, not his 15, unlike the
    // per-subject statistics, which count him. A class with nobody evaluated has 0 for best,
    // lowest and mean.
    const Generale tous[] = {
        {"6A", 4, 2, 2, 3, 2, 1, 2, 1, 1, 14, 9.5, (14 + 9.5 + 10) / 3.0}, {"6B", 2, 1, 1, 1, 0, 1, 1, 1, 0, 11, 11, 11},
        {"5A", 2, 1, 1, 2, 1, 1, 1, 1, 0, 12, 8, 10},                        {"5B", 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {"F1A", 1, 0, 1, 1, 1, 0, 1, 0, 1, 10.5, 10.5, 10.5}};
    // Without A4, 6A loses a boy, his average of 10 and one pass: (14 + 9.5) / 2 = 11.75.
    const Generale enRegle6A = {"6A", 3, 2, 1, 2, 1, 1, 1, 1, 0, 14, 9.5, 11.75};
    auto verifier = [](const TLigneStatGenerale& l, const Generale& g) {
        SCOPED_TRACE(g.classe);
        EXPECT_EQ(l.CodeClasse, QLatin1String(g.classe));
        // The values read are put in the order of Generale's fields, so both lists must be changed
        // together.
        EXPECT_EQ(QList<int>({l.Effectif, l.EffectifFille, l.EffectifGarcon, l.NbClasses, l.NbClassesGarcon, l.NbClassesFille, l.NbMoy,
                              l.NbMoyFille, l.NbMoyGarcon}),
                  QList<int>({g.eff, g.effF, g.effM, g.ev, g.evM, g.evF, g.moy, g.moyF, g.moyM}));
        EXPECT_NEAR(l.MoyPrem, g.prem, 1e-9);
        EXPECT_NEAR(l.MoyDern, g.dern, 1e-9);
        EXPECT_NEAR(l.MoyGen, g.gen, 1e-9);
    };
    for (const auto& [type, periode] : std::vector<std::pair<int, QString>>{{STAT_SEQUENTIEL, "1"}, {STAT_TRIMESTRIEL, "2"}, {STAT_ANNUEL, ""}}) {
        SCOPED_TRACE(type);
        // Here -1 asks for all sections and the last argument, when true, keeps only the pupils in
        // good standing.
        const QVector<TLigneStatGenerale> l = LireStatistiquesGenerales(type, periode, -1, false);
        ASSERT_EQ(l.size(), 5);
        for (int i = 0; i < 5; ++i) verifier(l[i], tous[i]);
        verifier(LireStatistiquesGenerales(type, periode, -1, true)[0], enRegle6A);
    }
    EXPECT_EQ(LireStatistiquesGenerales(STAT_SEQUENTIEL, "1", -1, false)[0].Titulaire, "M. TAMO Paul");
    // Only A1 has an average in sequence 2.
    EXPECT_EQ(LireStatistiquesGenerales(STAT_SEQUENTIEL, "2", -1, false)[0].NbClasses, 1);
    // Term 1 has no average at all, yet the classes are still listed, with nobody evaluated.
    EXPECT_EQ(LireStatistiquesGenerales(STAT_TRIMESTRIEL, "1", -1, false)[0].NbClasses, 0);
    const QVector<TLigneStatGenerale> anglophone = LireStatistiquesGenerales(STAT_SEQUENTIEL, "1", 2, false);
    ASSERT_EQ(anglophone.size(), 1);
    EXPECT_EQ(anglophone[0].CodeClasse, "F1A");
    // The rows read are those of the views statistiques_sequentielles, statistiques_trimestrielles
    // and statistiques_annuelles, class by class, for every period and both standings.
    const std::tuple<int, QString, QString> vues[] = {
        {STAT_SEQUENTIEL, "1", "statistiques_sequentielles WHERE `sequence` = '1'"},
        {STAT_SEQUENTIEL, "2", "statistiques_sequentielles WHERE `sequence` = '2'"},
        {STAT_TRIMESTRIEL, "2", "statistiques_trimestrielles WHERE trimestre = '2'"},
        {STAT_ANNUEL, "", "statistiques_annuelles WHERE 1 = 1"}};
    for (const auto& [type, periode, vue] : vues)
        for (const bool enRegle : {false, true}) {
            SCOPED_TRACE((vue + (enRegle ? " en_regle" : "")).toStdString());
            // The suffix picks the columns of the views. The averages follow another naming,
            // without a suffix when all pupils count, so their column names are spelled out
            // separately below.
            const QString s = enRegle ? QStringLiteral("en_regle") : QStringLiteral("all");
            // The columns are read by position below (0 the class, 1 to 9 the counts, 10 to 12 the
            // averages). A class without averages has NULL in the view and 0 in the lines read,
            // hence the IFNULL; the sort must match the order of the lines for the row-by-row
            // comparison.
            const QList<QVariantList> attendu = Rows(
                QStringLiteral("SELECT code_classe, effectif_%1, effectif_garcon_%1, effectif_fille_%1, nb_eleve_classe_%1, "
                               "nb_garcon_classe_%1, nb_fille_classe_%1, nb_moy_%1, nb_moy_garcon_%1, nb_moy_fille_%1, ")
                    .arg(s) +
                (enRegle ? QStringLiteral("IFNULL(max_moy_en_regle, 0), IFNULL(min_moy_en_regle, 0), IFNULL(moy_gen_en_regle, 0)")
                         : QStringLiteral("IFNULL(max_moy, 0), IFNULL(min_moy, 0), IFNULL(moy_gen, 0)")) +
                QStringLiteral(" FROM ") + vue + QStringLiteral(" ORDER BY id_section, ordre_niveau, code_classe"));
            const QVector<TLigneStatGenerale> lues = LireStatistiquesGenerales(type, periode, -1, enRegle);
            ASSERT_EQ(lues.size(), attendu.size());
            for (int i = 0; i < lues.size(); ++i) {
                const TLigneStatGenerale& l = lues[i];
                const QVariantList& v = attendu[i];
                EXPECT_EQ(l.CodeClasse, v[0].toString());
                EXPECT_EQ(QList<int>({l.Effectif, l.EffectifGarcon, l.EffectifFille, l.NbClasses, l.NbClassesGarcon, l.NbClassesFille,
                                      l.NbMoy, l.NbMoyGarcon, l.NbMoyFille}),
                          QList<int>({v[1].toInt(), v[2].toInt(), v[3].toInt(), v[4].toInt(), v[5].toInt(), v[6].toInt(), v[7].toInt(),
                                      v[8].toInt(), v[9].toInt()}));
                EXPECT_NEAR(l.MoyPrem, v[10].toDouble(), 1e-9);
                EXPECT_NEAR(l.MoyDern, v[11].toDouble(), 1e-9);
                EXPECT_NEAR(l.MoyGen, v[12].toDouble(), 1e-9);
            }
        }
    // A period the views do not hold has no row.
    EXPECT_TRUE(LireStatistiquesGenerales(STAT_SEQUENTIEL, "7", -1, false).isEmpty());
    EXPECT_TRUE(LireStatistiquesGenerales(STAT_TRIMESTRIEL, "4", -1, false).isEmpty());
    // The pass mark follows the admission parameter.
    Exec(QStringLiteral("UPDATE parametres SET valeur_text = '12' WHERE nom = 'REPORT_MOYENNE_MINIMALE_POUR_ETRE_ADMIS'"));
    // At 12, only A1's 14 still passes in 6A, and D1's 10.5 no longer does in F1A. The parameter
    // stays at 12 for the printout below.
    EXPECT_EQ(LireStatistiquesGenerales(STAT_SEQUENTIEL, "1", -1, false)[0].NbMoy, 1);
    EXPECT_EQ(LireStatistiquesGenerales(STAT_SEQUENTIEL, "1", -1, false)[4].NbMoy, 0);

    // The printout and its workbook: 5B prints dashes and stays out of the lowest of the totals.
    const QString dossier = ExportFolder();
    CapturePreviews();
    DialogTest::OnForm(QStringLiteral("TFormSelectSession"), [&](QDialog* d) {
        auto* f = static_cast<TFormSelectSession*>(d);
        // This first click must be refused: its message is checked once the dialog has closed, and
        // only one preview may exist then.
        f->BitBtnValider->click();  // no period kind yet
        // The list's entries have to be in the order of the constants, since the constant serves
        // as the index.
        f->ComboBoxTypeSession->setCurrentIndex(STAT_SEQUENTIEL);
        f->TitreEdit->setText(QStringLiteral("Statistiques de la séquence No 1"));
        f->CheckBox1->setChecked(true);
        f->BitBtnValider->click();
        return int(mrClose);
    });
    Open(QStringLiteral("MenuItemStatistiques"));
    EXPECT_TRUE(DialogTest::Texts().contains(QStringLiteral("Vous devez choisir une session.")));
    ASSERT_EQ(Pages.size(), 1);
    const TQRPageModel& m = Pages.last();
    EXPECT_EQ(Texts(m, QStringLiteral("QRLabelMoyDern")), (QStringList{Num(9.5), Num(11), Num(8), "--", Num(10.5)}));
    EXPECT_EQ(Texts(m, QStringLiteral("QRLabelEvalues")), (QStringList{"3 (2M, 1F)", "1 (0M, 1F)", "2 (1M, 1F)", "0 (0M, 0F)", "1 (1M, 0F)"}));
    EXPECT_EQ(Text(m, QStringLiteral("QRLabelTitulaire")), "M. TAMO Paul");
    // The lowest is C2's 8; the 0 that 5B carries for want of averages must not win.
    EXPECT_EQ(Text(m, QStringLiteral("QRLabelMoyDernTotal")), Num(8));
    EXPECT_EQ(Text(m, QStringLiteral("QRLabelMoyPremTotal")), Num(14));
    EXPECT_EQ(Text(m, QStringLiteral("QRLabelEvaluesTotal")), "7 (4M, 3F)");
    // A1's 14 and C1's 12, which is exactly the pass mark and so counts.
    EXPECT_EQ(Text(m, QStringLiteral("QRLabelNbMoyTotal")), "2");
    // Two passes over the seven evaluated, not over the ten pupils.
    EXPECT_EQ(Text(m, QStringLiteral("QRLabelTauxTotal")), Num(200.0 / 7) + "%");
    // The mean of the pupils, 75 / 7 = 10.71; averaging the four class means would give 10.67.
    EXPECT_EQ(Text(m, QStringLiteral("QRLabelMoyGenTotal")), Num((14 + 9.5 + 10 + 11 + 12 + 8 + 10.5) / 7));
    EXPECT_EQ(Text(m, QStringLiteral("QRLabelColonne6")), "Moyenne >= 12");
    EXPECT_EQ(Text(m, QStringLiteral("QRLabelColonne8")), "Moy >= 12 -- Garçons");

    // The slash of the school year cannot stay in a file name. The replacement works on a copy, so
    // Year keeps its own.
    const QString fichier = QStringLiteral("Statistique_Generale_") + QString(Year).replace('/', '_');
    ASSERT_EQ(Files(dossier), QStringList{fichier + ".xlsx"});
    const QJsonObject classeur = DumpWorkbook(QDir(dossier).filePath(fichier + ".xlsx"));
    const QJsonObject feuille = SheetOf(classeur);
    // Excel limits a sheet name to 31 characters, so the title is the file name cut to that
    // length.
    EXPECT_EQ(feuille.value(QStringLiteral("title")).toString(), fichier.left(31));
    EXPECT_EQ(ValueOf(feuille, "A1").toString(), "Statistiques de la séquence No 1");
    EXPECT_EQ(ValueOf(feuille, "A4").toString(), "code_classe");
    EXPECT_EQ(ValueOf(feuille, "C4").toString(), "effectif_garcon");
    // The headings are in row 4 and the classes start in row 5, in the order of the printout, with
    // 5B kept.
    EXPECT_EQ(ColumnA(feuille, 5), (QStringList{"6A", "6B", "5A", "5B", "F1A"}));
    EXPECT_EQ(ValueOf(feuille, "B5").toDouble(), 4);
}
