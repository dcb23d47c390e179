// The Golden report-card layouts: a fixture card of each layout, filled as the print dialogs fill
// it, exported to PDF and read back with pdftotext (and through the layout's components where a
// position or a size is the point).

#include "../marks/MarksFixture.h"

#include "BulletinAnnuelGolden.h"
#include "BulletinSequentielGolden.h"
#include "BulletinTrimestrielGolden.h"
#include "Dialogs.h"
#include "IntervalleHorloge.h"
#include "QuickRep.h"
#include "UnitBUlletinTrimestrielWithEval.h"
#include "UnitBulletinAnnuelTroisTrimestre.h"
#include "UniteCClasse.h"
#include "UniteCDevoir.h"
#include "UniteCEleve.h"
#include "UniteFunctionsBulletin.h"
#include "UniteLibellesBulletin.h"

#include <QDate>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <memory>

namespace {

// Formats a figure the way the cards print it: two decimals in the default locale, padded on the
// left with zeros to five characters, so 4 gives "04.00" and 12.5 gives "12.50" where the
// separator is a point. The sign counts as a character: -1 gives "-1.00" with no padding, which is
// why the tests on negative marks look for "-" followed by N(1), that is "-01.00".
QString N(double v)
{
    return QLocale().toString(v, 'f', 2).rightJustified(5, '0');
}

// Runs pdftotext with "-" as output file, so the text comes back on standard output. The -layout
// option keeps cells printed side by side on one text line; LineOf, SubjectOf and GroupLine search
// by line and depend on it.
QString PdfText(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // Waits without a time limit, since the output is complete only once the program has ended. If
    // the program cannot be started, the text is empty and the checks that look for a word fail.
    p.waitForFinished(-1);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The line of the text holding `what`, empty when none.
QString LineOf(const QString& text, const QString& what)
{
    // The first match wins, so a word that also stands higher on the page returns that earlier
    // line.
    for (const QString& l : text.split(QLatin1Char('\n')))
        if (l.contains(what)) return l;
    return QString();
}

// The subject's line and the next one (a subject cell holds the subject, then the teacher).
QString SubjectOf(const QString& text, const QString& lib)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    // The first line holding the name is taken. value(i + 1) gives an empty string when it is the
    // last line of the text, where lines[i + 1] would be out of range.
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].contains(lib)) return lines[i] + QStringLiteral(" | ") + lines.value(i + 1);
    return QString();
}

// The group footer line of a group: its caption, the group number, the figures.
QString GroupLine(const QString& text, const QString& caption, int groupe)
{
    // The caption is escaped because it is plain text, and the white space required after the
    // number keeps group 1 from matching a group 10.
    const QRegularExpression re(QRegularExpression::escape(caption) + QStringLiteral("\\s+%1\\s").arg(groupe));
    // The added space lets the pattern match a line that ends right after the group number.
    for (const QString& l : text.split(QLatin1Char('\n')))
        if (re.match(l + QLatin1Char(' ')).hasMatch()) return l;
    return QString();
}

// One subject line: marks of the periods (note1..note6; -1 with flag "1" = dispensed), the period
// mark and its flag, the rank.
struct Ligne {
    const char* code;
    const char* lib;
    int groupe;
    double coef;
    double note;
    // "0" is a counted line and "1" a dispensed one; the table below also uses an empty flag,
    // which is neither.
    const char* dispense;
    // Six places because the annual card by sequences shows six periods. Cards with fewer periods
    // take the first ones, so notes[0] is the first sequence on one card and the first term on
    // another.
    double notes[6];
    const char* dispenses[6];
    int rang;
    const char* langue;
};

// Group 1: the worked example (12.5 x 3 + 17 x 2 = 71.5 over 5: 14.30); group 2: an English line,
// a dispensed line and a line with an unknown flag (printed, not counted); group 3: only dispensed.
const Ligne kLignes[] = {
    {"MATH", "Mathematiques", 1, 3, 12.5, "0", {11, 14, 10, 12, 13, 15}, {"0", "0", "0", "0", "0", "0"}, 2, "FR"},
    {"PHYS", "Physique", 1, 2, 17, "0", {16, -1, 18, 17, 16, 17}, {"0", "1", "0", "0", "0", "0"}, 1, "FR"},
    {"ANG", "Anglais", 2, 2, 9.99, "0", {9, 11, 10, 9, 10, 11}, {"0", "0", "0", "0", "0", "0"}, 3, "EN"},
    {"HIST", "Histoire", 2, 2, 8, "", {8, 8, 8, 8, 8, 8}, {"0", "0", "0", "0", "0", "0"}, 4, "FR"},
    {"SPORT", "Sport", 2, 1, -1, "1", {-1, -1, -1, -1, -1, -1}, {"1", "1", "1", "1", "1", "1"}, 4, "FR"},
    {"DESS", "Dessin", 3, 1, -1, "1", {8, -1, -1, -1, -1, -1}, {"0", "1", "1", "1", "1", "1"}, 4, "FR"},
};

// Loads the table into the dataset with one note/dispense pair for each period asked for; 0 gives
// no period field. The fixture has a method of the same name that hides this one, hence the "::"
// in the tests' calls.
void Remplir(TClientDataSet& d, int NbPeriodes, const QVector<Ligne>& lignes = QVector<Ligne>(std::begin(kLignes), std::end(kLignes)))
{
    QStringList champs{"codeMatiere", "lib", "groupe", "coef", "note", "dispense", "rang", "moyClasse", "minNote", "maxNote",
                       "code_langue", "civilite", "enseignant"};
    // The period fields follow the fixed ones, in pairs. The rows below are filled by position, so
    // a field added or moved here must be added or moved at the same place there.
    for (int p = 1; p <= NbPeriodes; ++p) champs << QStringLiteral("note%1").arg(p) << QStringLiteral("dispense%1").arg(p);
    QVector<QVector<QVariant>> rows;
    for (const Ligne& l : lignes) {
        // The class mean, lowest and highest marks (11.25, 4 and 17.5) and the teacher are the
        // same for each subject, so the tests can look for them on whichever line they read.
        QVector<QVariant> r{QString::fromLatin1(l.code), QString::fromLatin1(l.lib), l.groupe, l.coef, l.note,
                            QString::fromLatin1(l.dispense), l.rang, 11.25, 4.0, 17.5, QString::fromLatin1(l.langue),
                            QStringLiteral("Monsieur"), QStringLiteral("Ngono Paul")};
        for (int p = 0; p < NbPeriodes; ++p) r << l.notes[p] << QString::fromLatin1(l.dispenses[p]);
        rows.append(r);
    }
    d.SetData(champs, rows);
}

} // namespace

// Fixture of the Golden cards: a class "6A" of three students with stored averages, the scales,
// the subjects of kLignes, and the student "A" whose card is printed. A test fills the dataset,
// creates a form, fills it with Remplir and reads it back through Pdf.
class GoldenCards : public MarksTest {
protected:
    QTemporaryDir dir;
    std::unique_ptr<TCClasse> classe;
    std::unique_ptr<TCEleve> eleve;
    // The forms receive the address of this dataset, so it belongs to the fixture and outlives the
    // forms created in the test bodies. Refilling it changes what an already filled form will
    // print.
    TClientDataSet donnees;

    void SetUp() override
    {
        MarksTest::SetUp();
        Session().Annee = Year;
        SetParam("REPORT_REPORT_TEMPLATE", "Golden");
        Exec("INSERT INTO section(id, code, libelle) VALUES(1, 'FR', 'Francophone')");
        Exec("INSERT INTO niveau(code, nom, ordre, id_section, moyenne_min_admi) VALUES('N6', 'Sixième', 1, 1, 10)");
        AddClass("6A", "3");
        for (const char* m : {"A", "B", "C"}) AddStudent(QString::fromLatin1(m), "6A");
        // Averages are stored for two sequences, a term and the year, because the cards of the
        // three types take their class statistics from CalcStatBulletin and each type asks for
        // another period.
        Exec("INSERT INTO moyenne_seq(eleve, `sequence`, moyenne, classe) VALUES "
             "('A', '1', 13.5, '1'), ('B', '1', 15, '1'), ('C', '1', 9, '1'), ('A', '2', 12, '1'), ('B', '2', 11, '1'), ('C', '2', 8, '1')");
        Exec("INSERT INTO moyenne_trim(eleve, trimestre, moyenne, classe) VALUES ('A', '1', 12.75, '1'), ('B', '1', 13, '1'), ('C', '1', 8.5, '1')");
        Exec("INSERT INTO moyenne_an(eleve, moyenne, classe) VALUES ('A', 12.5, '1'), ('B', 13, '1'), ('C', 8, '1')");
        // The school year's scales hold French bands only: English lines take the fixed words.
        Exec("DELETE FROM appreciations");
        // One band only, 16 to 20: of the subjects in the table, Physique with 17 falls in it.
        // Mathematiques at 12.5 has no band.
        Exec("INSERT INTO appreciations(code, libelle, id_langue, inf, sup, inc_sup) "
             "SELECT 'TB', 'Très bien', id, 16, 20, '1' FROM langue WHERE code = 'FR'");
        Exec("INSERT INTO cotes(cote, id_langue, inf, sup, inc_sup) SELECT 'A+', id, 16, 20, '1' FROM langue WHERE code = 'FR'");
        // The two grade bands leave marks under 10 without a letter. Mathematiques at 12.5 gets C
        // and Physique at 17 gets A+, while Anglais at 9.99 finds nothing.
        Exec("INSERT INTO cotes(cote, id_langue, inf, sup, inc_sup) SELECT 'C', id, 10, 16, '0' FROM langue WHERE code = 'FR'");
        // The subjects must exist before the competences below, whose INSERT ... SELECT takes its
        // key from classe_matiere and would insert no row without them.
        for (const Ligne& l : kLignes) AddSubject("6A", QString::fromLatin1(l.code), l.coef);
        // Type 0, period 1: this competence belongs to the sequence card and is looked for there.
        // The next one has type 1 and belongs to the term card. Having them on different subjects
        // shows which type a card has read.
        Exec("INSERT INTO competences(id_classe_matiere, typesession, session, lib_competence) "
             "SELECT num, '0', '1', 'Resoudre une equation' FROM classe_matiere WHERE matiere = 'MATH'");
        Exec("INSERT INTO competences(id_classe_matiere, typesession, session, lib_competence) "
             "SELECT num, '1', '1', 'Mesurer une force' FROM classe_matiere WHERE matiere = 'PHYS'");
        classe.reset(TCClasse::FindByCode("6A", Year));
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // class without checking it again.
        ASSERT_TRUE(classe);
        eleve = std::make_unique<TCEleve>("IDA", "A", "NomA", "PrenomA", "0", "1", "M", "Yaoundé", QDate(2012, 3, 1));
        eleve->SetClasse("6A");
    }

    // Filled as the print dialogs fill a card: student and class blocks, class, dataset.
    void Remplir(TFormBulletinGolden& f, int Type, int Periode, const QString& Algo)
    {
        // Type is 0 for a sequence, 1 for a term and 2 for the year; the annual cards pass -1 as
        // the period. The same statistics go to both blocks below, so the student block and the
        // class block agree on the class size.
        const TStatBulletin s = CalcStatBulletin("6A", Type, Periode, false, 10);
        InitStudentData(f.QuickRepGolden, eleve.get(), Type, Periode, s.Effectif, Year, "Golden", Algo, "###", false, 10, -1);
        // The last argument is true for one case only: the annual card whose average is built from
        // the terms.
        InitClassData(f.QuickRepGolden, classe.get(), Type, Periode, s.NbMoyennes, s.Effectif, false, 10, s.MoyenneClasse, s.MoyenneMax,
                      s.MoyenneMin, s.EcartType, "Golden", Year, Algo, Type == 2 && Algo == METHODE_MOYENNE_TRIM);
        // The form gets the plain pointer while the fixture keeps ownership, so the class must not
        // be reloaded between this call and the printing.
        f.SelectedClass = classe.get();
        f.AlgoMoyenne = Algo;
        f.SetDataSet(&donnees);
    }

    QString Pdf(TFormBulletinGolden& f, const QString& nom)
    {
        // The name becomes the file name in the temporary directory, so two exports in one test
        // need different names to keep both files.
        const QString path = dir.filePath(nom + ".pdf");
        f.QuickRepGolden->ExportToPDF(path);
        return PdfText(path);
    }

    // To be called before Remplir: it replaces the class object, and a form filled earlier would
    // still point to the freed one.
    void SetClassLanguage(const char* code)
    {
        Exec(QStringLiteral("UPDATE classe SET id_langue = (SELECT id FROM langue WHERE code = '%1') WHERE code = '6A'").arg(code));
        classe.reset(TCClasse::FindByCode("6A", Year));
    }
};

TEST_F(GoldenCards, TermCardPrintsMarksTotalsGroupsAndServerDate)
{
    ::Remplir(donnees, 2);
    TFormBulletinTrimestrielGolden f;
    f.Trimestre = "1";
    // Opened before the printing and closed after it, so that the moment when the card writes its
    // date lies inside the interval. The footer is then compared with the texts of that interval,
    // not with a date read once, which could differ around midnight.
    TIntervalleHorloge impression(TIntervalleHorloge::Serveur);
    Remplir(f, 1, 1, METHODE_MOYENNE_PAR_PERIODE);
    const QString t = Pdf(f, "trim");
    impression.Fermer();

    const QString math = SubjectOf(t, "Mathematiques");
    // In order: the two sequence marks, the term mark, the points (12.5 x 3), the rank, then the
    // class mean, lowest and highest marks.
    for (const QString& v : {N(11), N(14), N(12.5), N(37.5), QString("2"), N(11.25), N(4), N(17.5)})
        EXPECT_TRUE(math.contains(v)) << v.toStdString() << "\n" << math.toStdString();
    EXPECT_TRUE(math.contains("Ngono Paul")) << "teacher in the teacher column";
    // The band of the school year for a French line; the fixed words otherwise.
    EXPECT_TRUE(SubjectOf(t, "Physique").contains(QString::fromUtf8("Très bien")));
    EXPECT_TRUE(SubjectOf(t, "Physique").contains(N(16)) && SubjectOf(t, "Physique").contains("--")) << "dispensed first sequence";
    // 9.99 lies under the pass mark by one hundredth: a mark rounded to 10 before the word is
    // chosen would print another one.
    EXPECT_TRUE(SubjectOf(t, "Anglais").contains("Below average")) << SubjectOf(t, "Anglais").toStdString();
    EXPECT_TRUE(SubjectOf(t, "Histoire").contains(N(16))) << "unknown flag: printed with its points";
    const QString sport = SubjectOf(t, "Sport");
    // Two dashes in each of the two sequence cells, plus the mark, the points and the rank. The
    // sequence card, with no period cell, has three.
    EXPECT_EQ(sport.count("--"), 5) << sport.toStdString();
    EXPECT_TRUE(sport.contains(QString::fromUtf8("Non classé")));

    // Group lines: the counted lines only; a group with none prints 0 and 00.00.
    const QString g1 = GroupLine(t, QString::fromUtf8("Résumé groupe"), 1);
    // The coefficients 3 + 2 = 5, the points 37.5 + 34 = 71.5 in their shortest form, and the
    // average 71.5 / 5 = 14.30 padded to two decimals.
    EXPECT_TRUE(g1.contains(" 5 ") && g1.contains(QLocale().toString(71.5)) && g1.contains("Moyenne: " + N(14.3) + "/20")) << g1.toStdString();
    const QString g2 = GroupLine(t, QString::fromUtf8("Résumé groupe"), 2);
    // Only Anglais counts here: 9.99 x 2 = 19.98 over 2. If Histoire with its unknown flag were
    // counted, the line would show 35.98 over 4, about 9.
    EXPECT_TRUE(g2.contains(QLocale().toString(19.98)) && g2.contains("Moyenne: " + N(9.99) + "/20")) << g2.toStdString();
    EXPECT_TRUE(GroupLine(t, QString::fromUtf8("Résumé groupe"), 3).contains("Moyenne: " + N(0) + "/20"));
    // Card totals handed to the summary routine; the footer with the server's date.
    EXPECT_EQ(f.QuickRepGolden->Find<TQRLabel>("TotalPointQRLabel")->Caption, N(91.48));
    EXPECT_EQ(f.QuickRepGolden->Find<TQRLabel>("TotalCoefQRLabel")->Caption, "7");
    EXPECT_TRUE(t.contains(N(91.48)));
    EXPECT_TRUE(ContientLUn(t, impression.Textes("dd/MM/yyyy", QStringLiteral("Imprimé le %1 à "))));
    EXPECT_TRUE(t.contains("REPUBLIQUE DU CAMEROUN") && t.contains("REPUBLIC OF CAMEROON"));
    // Line height without the competences column; the next test turns the column on and expects
    // 25.
    EXPECT_DOUBLE_EQ(f.QuickRepGolden->Find<TQRBand>("DetailBand1")->HeightPx(), 22);

    // Printing again (from the preview) gives the same totals.
    const QString t2 = Pdf(f, "trim2");
    // The sums must start from zero at each export. Carried over from the first one, the card
    // total would read 182.96.
    EXPECT_EQ(GroupLine(t2, QString::fromUtf8("Résumé groupe"), 1), g1);
    EXPECT_EQ(f.QuickRepGolden->Find<TQRLabel>("TotalPointQRLabel")->Caption, N(91.48));
}

TEST_F(GoldenCards, TermCardCompetencesColumnAndOtherLanguages)
{
    // The parameter and the class language are set before the form is created and filled, so that
    // the whole card is built with them.
    SetParam("REPORT_DISPLAY_COMPETENCES_ON_REPORT", "1");
    SetClassLanguage("EN");
    ::Remplir(donnees, 2);
    TFormBulletinTrimestrielGolden f;
    f.Trimestre = "1";
    TIntervalleHorloge impression(TIntervalleHorloge::Serveur);
    Remplir(f, 1, 1, METHODE_MOYENNE_PAR_PERIODE);
    const QString t = Pdf(f, "trim-en");
    impression.Fermer();
    EXPECT_DOUBLE_EQ(f.QuickRepGolden->Find<TQRBand>("DetailBand1")->HeightPx(), 25);
    EXPECT_DOUBLE_EQ(f.QuickRepGolden->Find<TQRLabel>("QRLabelEnseignant")->WidthPx(), 112);
    // The competence stored with type 1 is the one expected on a term card.
    EXPECT_TRUE(SubjectOf(t, "Physique").contains("Mesurer une force")) << t.toStdString();
    EXPECT_TRUE(t.contains("Targeted competences"));
    // The figures are those of the French card; only the words follow the language of the class.
    EXPECT_TRUE(GroupLine(t, "Group summary", 1).contains("Average: " + N(14.3) + "/20"));
    EXPECT_TRUE(ContientLUn(t, impression.Textes("dd/MM/yyyy", "Printed on %1 at ")));
    // A French line of an English class keeps its French words.
    EXPECT_TRUE(SubjectOf(t, "Sport").contains(QString::fromUtf8("Non classé")));
}

TEST_F(GoldenCards, SequenceCardPrintsGradeLettersCompetencesAndTeacher)
{
    ::Remplir(donnees, 0);
    TFormBulletinSequentielGolden f;
    f.Sequence = "1";
    TIntervalleHorloge impression(TIntervalleHorloge::Serveur);
    Remplir(f, 0, 1, QString());
    const QString t = Pdf(f, "seq");
    impression.Fermer();
    const QString math = SubjectOf(t, "Mathematiques");
    // The letter is looked for with a space on both sides, since a bare C could match inside a
    // word. The competence is checked although this test does not set the parameter that the term
    // card test sets.
    for (const QString& v : {N(12.5), N(37.5), N(11.25), QString(" C "), QString("Resoudre une equation")})
        EXPECT_TRUE(math.contains(v)) << v.toStdString() << "\n" << math.toStdString();
    EXPECT_TRUE(SubjectOf(t, "Physique").contains("A+") && SubjectOf(t, "Physique").contains(QString::fromUtf8("Très bien")));
    EXPECT_TRUE(t.contains("M. Ngono Paul")) << "teacher always printed";
    const QString sport = SubjectOf(t, "Sport");
    // The mark, the points and the rank.
    EXPECT_EQ(sport.count("--"), 3) << sport.toStdString();
    EXPECT_TRUE(sport.contains(" NC ") || sport.trimmed().contains("NC")) << sport.toStdString();
    // English line in a French class: French bands, no French band at 9.99, the English fixed word.
    EXPECT_TRUE(SubjectOf(t, "Anglais").contains("Below average"));
    EXPECT_TRUE(GroupLine(t, QString::fromUtf8("Résumé groupe"), 1).contains("Moyenne: " + N(14.3) + "/20"));
    EXPECT_EQ(f.QuickRepGolden->Find<TQRLabel>("TotalPointQRLabel")->Caption, N(91.48));
    EXPECT_TRUE(t.contains(QString::fromUtf8("Nom et Prénom :")));
    EXPECT_TRUE(ContientLUn(t, impression.Textes("dd/MM/yyyy", QStringLiteral("Imprimé le %1"))));
}

TEST_F(GoldenCards, AnnualCardsPrintThreeDashesAndTheWorkstationDate)
{
    struct Cas {
        bool parTrimestre;
        int periodes;
        const char* titre;
    };
    // Two layouts share one set of checks: by six sequences and by three terms. The title is the
    // heading of the last period column, which shows that the right number of columns is printed.
    for (const Cas c : {Cas{false, 6, "SEQ6"}, Cas{true, 3, "Trim. 3"}}) {
        SCOPED_TRACE(c.titre);
        ::Remplir(donnees, c.periodes);
        std::unique_ptr<TFormBulletinAnnuelGoldenBase> f;
        if (c.parTrimestre) {
            auto* l = new TFormBulletinAnnuelTroisTrimestre;
            // The layout by terms also has a global pointer that designates the form being
            // printed. It is set before the form is filled; f is what owns the form.
            FormBulletinAnnuelTroisTrimestre = l;
            f.reset(l);
        } else {
            auto* l = new TFormBulletinAnnuelGolden;
            f.reset(l);
        }
        Remplir(*f, 2, -1, c.parTrimestre ? METHODE_MOYENNE_TRIM : METHODE_MOYENNE_PAR_PERIODE);
        // The annual cards print the workstation's date, so the interval is taken on that clock
        // and not on the server's as for the other cards.
        TIntervalleHorloge impression(TIntervalleHorloge::Poste);
        const QString t = Pdf(*f, c.titre);
        impression.Fermer();
        EXPECT_TRUE(t.contains(c.titre));
        const QString math = SubjectOf(t, "Mathematiques");
        // The first three period marks exist in both cases, so the same values serve for six
        // sequences and for three terms; the annual mark and its points follow.
        for (const QString& v : {N(11), N(14), N(10), N(12.5), N(37.5)}) EXPECT_TRUE(math.contains(v)) << v.toStdString();
        const QString sport = SubjectOf(t, "Sport");
        // The period cells plus the mark, the points and the rank: 9 by sequences, 6 by terms.
        // QString::count also counts overlapping matches, so a search for two dashes would count
        // each cell twice.
        EXPECT_EQ(sport.count("---"), c.periodes + 3) << sport.toStdString();
        EXPECT_TRUE(sport.contains(QString::fromUtf8("Non classé")));
        EXPECT_TRUE(SubjectOf(t, "Physique").contains("---")) << "dispensed second period of a counted subject";
        const QString g1 = GroupLine(t, QString::fromUtf8("Résumé groupe"), 1);
        // This layout writes its group line differently from the term card: the coefficient as
        // "05.0", the points with two decimals, and a space before the colon.
        EXPECT_TRUE(g1.contains(QLocale().toString(5.0, 'f', 1).rightJustified(4, '0')) && g1.contains(N(71.5)) &&
                    g1.contains("Moyenne : " + N(14.3) + "/20"))
            << g1.toStdString();
        EXPECT_TRUE(GroupLine(t, QString::fromUtf8("Résumé groupe"), 3).contains("Moyenne : " + N(0) + "/20"));
        // The workstation's date, in French.
        EXPECT_TRUE(ContientLUn(t, impression.Textes("dd/MM/yyyy", QStringLiteral("Imprimé le : %1 à "))));
        // From 2019/2020 on the summary routine writes the period captions.
        EXPECT_TRUE(f->SummaryBandPrint);
        // The text compared is the caption of the design. Finding it still there would mean that
        // the summary routine had not replaced it.
        EXPECT_NE(f->QuickRepGolden->Find<TQRLabel>("LibMoy1QRLabel")->Caption, c.parTrimestre ? "Trimestre 1" : QString::fromUtf8("Séquence 1 :"));
    }
}

TEST_F(GoldenCards, AnnualCardsOfEarlierYearsKeepTheirOwnCaptions)
{
    // Negative and dispensed marks only: no scale of the earlier year is looked up.
    const QVector<Ligne> lignes = {
        {"MATH", "Mathematiques", 1, 3, -1, "0", {-1, -1, -1, -1, -1, -1}, {"0", "0", "0", "0", "0", "0"}, 1, "FR"},
        {"SPORT", "Sport", 1, 1, -1, "1", {-1, -1, -1, -1, -1, -1}, {"1", "1", "1", "1", "1", "1"}, 2, "FR"},
    };
    // The words expected in each class language; the marks are the same in both passes.
    const struct { const char *langue, *moyenne, *decision, *absences, *periode; } cas[] = {
        {"FR", "Moyenne/20", "Décision du conseil de classe", "Abs. non J. (h)", "Séquence 1 :"},
        {"EN", "Average/20", "Decision of the class council", "Not J. abs. (h)", "Sequence 1 :"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.langue);
        SetClassLanguage(c.langue);
        ::Remplir(donnees, 6, lignes);
        TFormBulletinAnnuelGolden f;
        Remplir(f, 2, -1, METHODE_MOYENNE_PAR_PERIODE);
        // Set after the filling: the student and class blocks still come from the fixture's year,
        // whose data exists, and only the form's own year is an earlier one.
        f.Annee = "2018/2019";
        const QString t = Pdf(f, QString::fromLatin1(c.langue));
        EXPECT_FALSE(f.SummaryBandPrint) << "the summary routine is not called";
        EXPECT_TRUE(t.contains(c.moyenne)) << t.toStdString();
        EXPECT_TRUE(t.contains(QString::fromUtf8(c.decision)));
        EXPECT_TRUE(t.contains(c.absences));
        EXPECT_TRUE(t.contains(QString::fromUtf8(c.periode))) << "the period captions of the design, in the card's language";
        // A left position of -800 puts the label outside the page.
        EXPECT_DOUBLE_EQ(f.QuickRepGolden->FindComponent("MessageQRLabel")->LeftPx(), -800);
        // Expected in the English pass too, because the subject line itself is French.
        EXPECT_TRUE(SubjectOf(t, "Mathematiques").contains(QString::fromUtf8("Non classé"))) << "negative mark: the fixed word";
    }
}

TEST_F(GoldenCards, AnnualCardByTermsIsCreatedAtStartUpAndReplacedByThePrintedOne)
{
    QObject owner;
    CreerFormBulletinAnnuelTroisTrimestre(&owner);
    TFormBulletinAnnuelTroisTrimestre* demarrage = FormBulletinAnnuelTroisTrimestre;
    ASSERT_NE(demarrage, nullptr);
    // The second call must find the existing instance and keep it, not create another.
    CreerFormBulletinAnnuelTroisTrimestre(&owner);
    EXPECT_EQ(FormBulletinAnnuelTroisTrimestre, demarrage) << "one start-up instance";
    {
        ::Remplir(donnees, 3);
        TFormBulletinAnnuelTroisTrimestre imprime;
        // The global now designates a local object. The inner block ends that object's life before
        // the last check, which therefore tests what its destruction does to the global.
        FormBulletinAnnuelTroisTrimestre = &imprime;
        Remplir(imprime, 2, -1, METHODE_MOYENNE_TRIM);
        imprime.QuickRepGolden->Prepare();
        // The caption changes on the form being printed, while the start-up form keeps the text of
        // its design: the two share no component.
        EXPECT_EQ(imprime.QuickRepGolden->Find<TQRLabel>("LibMoy1QRLabel")->Caption, "Trim. 1 : ");
        EXPECT_EQ(demarrage->QuickRepGolden->Find<TQRLabel>("LibMoy1QRLabel")->Caption, "Trimestre 1");
    }
    EXPECT_EQ(FormBulletinAnnuelTroisTrimestre, demarrage) << "freeing the printed card leaves the start-up instance designated";
}

// ---------------------------------------------------------------------------------------------
// Term card with evaluation marks

class GoldenEvalCard : public GoldenCards {
protected:
    // The evaluation titles of the two sequences, in column order. The card receives the addresses
    // of these lists, so they live in the fixture and must be loaded before Carte is called.
    QStringList liste1, liste2;

    // Evaluations: sequence 1 "Devoir 1" (+ "Devoir 2" when asked), sequence 2 "Compo A" and more.
    void Evaluations(const QStringList& seq1, const QStringList& seq2)
    {
        std::vector<std::pair<QString, double>> d1, d2;
        // Equal shares that add up to 100: three evaluations get 33.33 each. With an empty list
        // the loop does not run and nothing is divided.
        for (const QString& s : seq1) d1.push_back({s, 100.0 / seq1.size()});
        for (const QString& s : seq2) d2.push_back({s, 100.0 / seq2.size()});
        ids1 = AddSetup("6A", "MATH", "1", d1);
        ids2 = AddSetup("6A", "MATH", "2", d2);
        // Physique gets the same first-sequence titles as Mathematiques. The lists are read for
        // the whole class, so a title shared by two subjects must still give one column.
        AddSetup("6A", "PHYS", "1", d1);
        liste1.clear();
        liste2.clear();
        TCDevoir::LoadLisDevoirByCLasseSequence(&liste1, Year, "6A", "1");
        TCDevoir::LoadLisDevoirByCLasseSequence(&liste2, Year, "6A", "2");
    }
    // The keys of the evaluations of Mathematiques, in the order of the titles given; the tests
    // use them to enter marks.
    QStringList ids1, ids2;

    // The evaluation titles as printed on the page, in column order.
    static QStringList Titres(TFormBUlletinTrimestrielWithEval& f)
    {
        const TQRPageModel m = f.QuickRepGolden->Prepare();
        QStringList r;
        for (int c = 1; c <= 4; ++c) {
            const TQRPageItem* i = m.Pages.first().Find(QStringLiteral("TitreNote%1QRLabel").arg(c));
            // A hidden column is not removed but moved to 3000 pixels. The page is at most 881
            // wide, so a limit of 1000 separates the printed titles from the hidden ones.
            if (i && MmToPx(i->Rect.x()) < 1000 && !i->Text.isEmpty()) r << i->Text;
        }
        return r;
    }

    std::unique_ptr<TFormBUlletinTrimestrielWithEval> Carte()
    {
        ::Remplir(donnees, 0);
        auto f = std::make_unique<TFormBUlletinTrimestrielWithEval>();
        f->Trimestre = "1";
        f->Sequence1 = "1";
        f->Sequence2 = "2";
        f->Matricule = "A";
        f->ListeEvaluations1 = &liste1;
        f->ListeEvaluations2 = &liste2;
        Remplir(*f, 1, 1, QString());
        // Called last, with the evaluations of both sequences together, since they share the four
        // columns. Above four this is where the message to the user appears, before any printing.
        f->HideAndAdjustReport(int(liste1.size() + liste2.size()));
        return f;
    }
};

TEST_F(GoldenEvalCard, TitlesColumnsWithTheEvaluationsAndPrintsEachMark)
{
    Evaluations({"Devoir 1"}, {"Compo A", "Compo B"});
    Mark("A", ids1[0], 13);
    Mark("A", ids2[0], -1);  // dispensed
    // Compo B: no mark for A.
    TIntervalleHorloge impression(TIntervalleHorloge::Serveur);
    auto f = Carte();
    const QString t = Pdf(*f, "eval3");
    impression.Fermer();
    EXPECT_EQ(Titres(*f), (QStringList{"Devoir 1", "Compo A", "Compo B"})) << "the fourth column is hidden";
    // The titles stand side by side, so they come out on one line of text.
    EXPECT_TRUE(LineOf(t, "Devoir 1").contains("Compo")) << t.toStdString();
    const QString math = SubjectOf(t, "Mathematiques");
    EXPECT_TRUE(math.contains(N(13))) << math.toStdString();
    EXPECT_TRUE(math.contains(" -- ")) << "a dispensed evaluation";
    EXPECT_TRUE(math.contains(N(12.5)) && math.contains(N(37.5)));
    // Three evaluations: column 4 hidden, the following columns 40 pixels to the left, the page as much narrower.
    EXPECT_DOUBLE_EQ(f->QuickRepGolden->FindComponent("NoteSequence4QRLabel")->LeftPx(), 3000);
    EXPECT_NEAR(f->QuickRepGolden->FindComponent("QRShape2")->LeftPx(), 281 - 40, 1e-6);
    EXPECT_NEAR(f->QuickRepGolden->FindComponent("MoyenneGroupQRLabel")->LeftPx(), 640 - 40, 1e-6);
    EXPECT_NEAR(MmToPx(f->QuickRepGolden->Page.Width), 881 - 40, 0.5);
    // Dispensed subject: "--" in mark, points and rank, evaluation marks still shown.
    const QString sport = SubjectOf(t, "Sport");
    EXPECT_EQ(sport.count("--"), 3) << sport.toStdString();
    EXPECT_TRUE(GroupLine(t, QString::fromUtf8("Résumé groupe"), 1).contains(N(71.5)));
    EXPECT_TRUE(ContientLUn(t, impression.Textes("dd/MM/yyyy", QStringLiteral("Imprimé le %1"))));
    // Three evaluations fit in the four columns, so the user gets no message.
    EXPECT_TRUE(DialogTest::Texts().isEmpty()) << DialogTest::Texts().join('\n').toStdString();
    // The page fits the card: 6 lines + 2, the bands, five group lines, and the margins.
    const double attendu = 8 * 22 + 310 + 230 + 15 + 5 * 15;
    EXPECT_NEAR(MmToPx(f->QuickRepGolden->Page.Length - 10), attendu, 0.5);
}

TEST_F(GoldenEvalCard, NarrowsByFortyPixelsPerMissingEvaluation)
{
    // The shift is 40 x (4 - n): with no evaluation the page goes from 881 to 721 pixels.
    const struct { int n; double decalage; } cas[] = {{0, 160}, {1, 120}, {2, 80}, {3, 40}, {4, 0}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.n);
        TFormBUlletinTrimestrielWithEval f;
        f.HideAndAdjustReport(c.n);
        f.HideAndAdjustReport(c.n);  // a second call moves nothing further
        EXPECT_NEAR(MmToPx(f.QuickRepGolden->Page.Width), 881 - c.decalage, 0.5);
        // The heading stands past the teacher column's right line (541 + 215), which its cell overlaps.
        EXPECT_NEAR(f.QuickRepGolden->FindComponent("QRLabelAppreciationTitle")->LeftPx(), 756 + 2 - c.decalage, 1e-6);
        EXPECT_NEAR(f.QuickRepGolden->FindComponent("PointsGroupQRLabel")->LeftPx(), 350 - c.decalage, 1e-6);
        for (int col = 1; col <= 4; ++col) {
            // Columns fill from the left, so those numbered above the count are hidden, and title
            // and mark cell move together.
            const bool cache = col > c.n;
            EXPECT_EQ(f.QuickRepGolden->FindComponent(QStringLiteral("TitreNote%1QRLabel").arg(col))->LeftPx() == 3000, cache) << col;
            EXPECT_EQ(f.QuickRepGolden->FindComponent(QStringLiteral("NoteSequence%1QRLabel").arg(col))->LeftPx() == 3000, cache) << col;
        }
    }
    EXPECT_TRUE(DialogTest::Texts().isEmpty());
}

TEST_F(GoldenEvalCard, MoreThanFourEvaluationsPrintsTheFirstFourAndSaysSo)
{
    // The columns follow the first sequence, then the second: its three evaluations and Compo A
    // take the four places, and Compo B and Compo C are left out.
    Evaluations({"Devoir 1", "Devoir 2", "Devoir 3"}, {"Compo A", "Compo B", "Compo C"});
    Mark("A", ids1[0], 11);
    Mark("A", ids2[0], 15);
    Mark("A", ids2[2], 19);  // sixth evaluation: left out
    auto f = Carte();
    // Checked before the export: the message comes from preparing the card, and there is exactly
    // one.
    ASSERT_EQ(DialogTest::Texts().size(), 1u);
    EXPECT_TRUE(DialogTest::Texts()[0].contains(QString::fromUtf8("6 évaluations"))) << DialogTest::Texts()[0].toStdString();
    EXPECT_TRUE(DialogTest::Texts()[0].contains(QString::fromUtf8("quatre premières")));
    const QString t = Pdf(*f, "eval6");
    EXPECT_EQ(Titres(*f), (QStringList{"Devoir 1", "Devoir 2", "Devoir 3", "Compo A"})) << "titles beyond the fourth are not printed";
    EXPECT_TRUE(LineOf(t, "Devoir 1").contains("Devoir 3")) << t.toStdString();
    const QString math = SubjectOf(t, "Mathematiques");
    EXPECT_TRUE(math.contains(N(11)) && math.contains(N(15))) << math.toStdString();
    EXPECT_FALSE(math.contains(N(19)));
    // All four columns are in use, so the page keeps its full width.
    EXPECT_NEAR(MmToPx(f->QuickRepGolden->Page.Width), 881, 0.5);
}

TEST_F(GoldenEvalCard, TwoMarksForOneEvaluationLeaveTheCellEmpty)
{
    // Two assignments of one title in one set-up (a database from before the title key): two marks
    // for one evaluation.
    Exec("ALTER TABLE proportion_devoirs DROP INDEX uq_proportion_devoirs_titre");
    Evaluations({"Devoir 1", "Devoir 1"}, {"Compo A", "Compo A"});
    // The title appears once in the list although it stands for two assignments, so both marks
    // compete for one cell.
    ASSERT_EQ(liste1, QStringList{"Devoir 1"});
    Mark("A", ids1[0], 13);
    Mark("A", ids1[1], 14);  // first sequence
    Mark("A", ids2[0], 7);
    Mark("A", ids2[1], 8);   // second sequence
    auto f = Carte();
    const QString t = Pdf(*f, "eval2");
    const QString math = SubjectOf(t, "Mathematiques");
    // Neither of the two marks may be printed, not even the first: choosing one would show a
    // figure that is not the result of the evaluation.
    EXPECT_FALSE(math.contains(N(13)) || math.contains(N(14)) || math.contains(N(7)) || math.contains(N(8))) << math.toStdString();
    // Only the first sequence's cell is reported, once per run.
    EXPECT_EQ(DialogTest::Texts(), QStringList{"Plus de deux notes"});
}

TEST_F(GoldenCards, NegativeCountedMarkPrintsWithItsSignAndTheFallbackWord)
{
    // The flag is "0", so the mark of -1 counts: -1 x 3 gives -3 points over a coefficient of 3.
    // The group average is then negative and prints as "*NC".
    const QVector<Ligne> lignes = {
        {"MATH", "Mathematiques", 1, 3, -1, "0", {-1, 14, 0, 0, 0, 0}, {"0", "0", "0", "0", "0", "0"}, 2, "FR"},
    };
    ::Remplir(donnees, 2, lignes);
    TFormBulletinTrimestrielGolden f;
    f.Trimestre = "1";
    Remplir(f, 1, 1, METHODE_MOYENNE_PAR_PERIODE);
    const QString t = Pdf(f, "negatif");
    const QString math = SubjectOf(t, "Mathematiques");
    // The card pads the digits and puts the sign in front, "-01.00" and "-03.00".
    EXPECT_TRUE(math.contains("-" + N(1)) && math.contains("-" + N(3))) << math.toStdString();
    EXPECT_TRUE(math.contains(QString::fromUtf8("Non classé")));
    const QString g1 = GroupLine(t, QString::fromUtf8("Résumé groupe"), 1);
    // The group's points print as every total does: "00.00".
    EXPECT_TRUE(g1.contains(" 3 ") && g1.contains("-" + N(3)) && g1.contains("Moyenne: *NC")) << g1.toStdString();
}

// The coefficient of a subject prints as every figure of the card does: its shortest decimal form
// with the decimal separator of the workstation, on each Golden layout and in each workstation
// language (the marks beside it use the same separator).
TEST_F(GoldenEvalCard, TheCoefficientTakesTheDecimalSeparatorOfTheOtherFigures)
{
    Evaluations({"Devoir 1"}, {"Compo A"});
    QVector<Ligne> lignes(std::begin(kLignes), std::end(kLignes));
    // One coefficient above 1 and one below, to see the leading zero as well. The subjects of the
    // class keep 3 and 2, so a card that took the coefficient from there and not from the dataset
    // would fail.
    lignes[0].coef = 1.5;
    lignes[2].coef = 0.25;
    enum Modele { Sequence, Trimestre, Annuelle, AnnuelleParTrimestre, AvecEvaluations };
    // The component holding the coefficient and the one holding the mark, which have different
    // names from one layout to another.
    const struct {
        Modele modele;
        const char *coefficient, *note;
    } cas[] = {
        {Sequence, "CoefficientQRLabel", "NoteQRLabel"},
        {Trimestre, "QRDBTextCoefficient", "NoteTrimQRLabel"},
        {Annuelle, "QRDBTextCoefficient", "NoteAnnuelleQRLabel"},
        {AnnuelleParTrimestre, "QRDBTextCoefficient", "NoteAnnuelleQRLabel"},
        {AvecEvaluations, "QRDBTextCoefficient", "NoteTrimQRLabel"},
    };
    const QLocale poste;
    for (const QLocale& langue : {QLocale(QLocale::French, QLocale::France), QLocale(QLocale::English, QLocale::UnitedStates)}) {
        // Changed before the form is created: the card's figures are expected to follow the
        // default locale of the program.
        QLocale::setDefault(langue);
        const QString point = langue.decimalPoint();
        for (const auto& c : cas) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(int(c.modele)).arg(langue.name()).toStdString());
            std::unique_ptr<TFormBulletinGolden> f;
            switch (c.modele) {
            case Sequence: {
                ::Remplir(donnees, 0, lignes);
                auto* l = new TFormBulletinSequentielGolden;
                l->Sequence = "1";
                f.reset(l);
                Remplir(*f, 0, 1, QString());
                break;
            }
            case Trimestre: {
                ::Remplir(donnees, 2, lignes);
                auto* l = new TFormBulletinTrimestrielGolden;
                l->Trimestre = "1";
                f.reset(l);
                Remplir(*f, 1, 1, METHODE_MOYENNE_PAR_PERIODE);
                break;
            }
            case Annuelle:
                ::Remplir(donnees, 6, lignes);
                f.reset(new TFormBulletinAnnuelGolden);
                Remplir(*f, 2, -1, METHODE_MOYENNE_PAR_PERIODE);
                break;
            case AnnuelleParTrimestre: {
                ::Remplir(donnees, 3, lignes);
                auto* l = new TFormBulletinAnnuelTroisTrimestre;
                FormBulletinAnnuelTroisTrimestre = l;
                f.reset(l);
                Remplir(*f, 2, -1, METHODE_MOYENNE_TRIM);
                break;
            }
            case AvecEvaluations: {
                // Carte fills the dataset with the unchanged table, so the changed coefficients
                // are loaded after it. The form keeps the address of the dataset and prints the
                // new rows.
                auto carte = Carte();
                ::Remplir(donnees, 0, lignes);
                f = std::move(carte);
                break;
            }
            }
            const TQRPageModel m = f->QuickRepGolden->Prepare();
            QStringList coefficients;
            for (const TQRPreparedPage& p : m.Pages)
                for (const TQRPageItem* i : p.FindAll(QString::fromLatin1(c.coefficient))) coefficients << i->Text;
            // One text for each subject, in the order of the table and across the pages. The
            // dispensed subjects and the one with the unknown flag print their coefficient too,
            // and whole numbers have no decimals: "2", not "2.00".
            EXPECT_EQ(coefficients, (QStringList{"1" + point + "5", "2", "0" + point + "25", "2", "1", "1"}));
            const TQRPageItem* note = m.Pages.first().Find(QString::fromLatin1(c.note));
            ASSERT_TRUE(note);
            // The first mark found is that of Mathematiques, 12.5, shown with two decimals: same
            // separator as the coefficient, other format.
            EXPECT_EQ(note->Text, "12" + point + "50");
        }
    }
    QLocale::setDefault(poste);
}
