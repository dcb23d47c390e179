// The printed lists of discipline, from their menu items to their PDF: the disciplinary summary
// (every class, level totals, school totals), the conduct record of a class, the list of the
// students for the discipline council and the lists of temporary and definitive exclusions. The
// figures printed are compared with figures the test computes from the rows it seeds.

#include "DisciplineFixture.h"

#include "DonneesEtatsDiscipline.h"
#include "LoginState.h"
#include "QuickRep.h"
#include "ReportPreview.h"
#include "TQDataModuleU.h"

#include "BilanDisciplinaireU.h"
#include "ImprimCDU.h"
#include "USelectExclusion.h"
#include "selectperiodeclsU.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <map>
#include <set>

namespace {

// Mirror of an eleve row, from which the expected figures are computed. EnRegle stands for the
// column en_regle, the one Bilan filters on when the dialog's box is ticked.
struct TEleveSeme {
    QString Mat, Classe;
    bool EnRegle;
};
// Justifie is a part of Heures, not an addition to it: 10 hours of which 4 justified count as 6
// unjustified and 4 justified.
struct TAbsenceSemee {
    QString Mat;
    int Sequence, Heures, Justifie;
};
// NbJours holds hours for a Consigne or a Retard and days for a council referral. Bilan and Heures
// add it as it stands for those two kinds, so -1 belongs on kinds whose quantity is not summed,
// such as a definitive exclusion.
struct TSanctionSemee {
    QString Mat, Type;
    int Sequence;
    int NbJours;  // -1: none stored
};

// The classes in the order the summary prints them (level order, then level name, then code),
// with their level names.
const std::vector<std::pair<QString, QString>> kClasses = {
    {"F1A", "Form 1"}, {"6A", "Sixième"}, {"6B", "Sixième"}, {"5A", "Cinquième"}};

// Needs the pdftotext program on the machine. The -layout option keeps the cells of a printed row
// on one text line, which Ligne depends on, and the final dash sends the text to standard output.
// If the program cannot start the result is an empty text, and the searches expected to succeed in
// it fail.
QString PdfText(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    p.waitForFinished(-1);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A line of the text holding these cells in order, separated by blanks only (the blanks inside a
// cell may be dropped: pdftotext reads "4 J" in a narrow centred cell as "4J").
bool Ligne(const QString& texte, const QStringList& cellules)
{
    // Each cell becomes a pattern whose words may touch, and the cells are then joined by at least
    // one blank. "5 J (20 H)" thus matches "5J (20 H)" as well. The words are escaped because the
    // parentheses would otherwise be read as a regex group.
    QStringList motifs;
    for (const QString& c : cellules) {
        QStringList mots;
        for (const QString& m : c.split(QLatin1Char(' '), Qt::SkipEmptyParts)) mots << QRegularExpression::escape(m);
        motifs << mots.join(QStringLiteral("[ \\t]*"));
    }
    // The blank or line end required on both sides stops a cell "1" from matching inside "11".
    // Other cells may stand before or after the sequence, but none between its cells.
    const QRegularExpression re(QStringLiteral("(^|[ \\t])") + motifs.join(QStringLiteral("[ \\t]+")) + QStringLiteral("([ \\t]|$)"));
    for (const QString& ligne : texte.split(QLatin1Char('\n')))
        if (re.match(ligne).hasMatch()) return true;
    return false;
}

// The text holds these words, the blanks aside.
bool Contient(const QString& texte, const QString& mots)
{
    // A plain substring search with no cell bounds, for texts whose spacing is uncertain: "5 J" is
    // also found in "15 J". Use Ligne where the exact cell matters.
    return QString(texte).remove(QLatin1Char(' ')).contains(QString(mots).remove(QLatin1Char(' ')));
}

} // namespace

// Holds the seeded rows twice, in the database for the reports and in memory for the expected
// figures. A test calls Semer, prints through Imprimer, then compares the text or Pages with what
// Bilan, Heures or its own loop derives from memory, so the two copies must stay equal.
class DisciplinePrints : public DisciplineTest {
protected:
    void SetUp() override
    {
        // The base goes first: it registers the discipline forms in the menu and grants the
        // rights, which Imprimer needs to open an item.
        DisciplineTest::SetUp();
        // Students of the fixture, and three more in the classes that have none.
        Exec("INSERT INTO personne (mat, nom, pnom, typ) VALUES ('E6', 'Fouda', 'Marc', 'élève'), ('E7', 'Gaba', 'Rita', 'élève'), "
             "('E8', 'Hall', 'Tom', 'élève');"
             "INSERT INTO eleve (mat, sexe, idclasse, en_regle, exclu) VALUES ('E6', 'M', '5A', '1', '0'), ('E7', 'F', '5A', '0', '0'), "
             "('E8', 'M', 'F1A', '1', '0')");
        // Must follow the student rows in the database, those of the base fixture as well as the
        // three inserted above. A class or en_regle value changed in one place alone makes the
        // expected figures differ from the printed ones.
        Eleves = {{"E1", "6A", true}, {"E2", "6A", false}, {"E3", "6A", true}, {kOdd, "6A", true},
                  {"E5", "6B", true}, {"E6", "5A", true},  {"E7", "5A", false}, {"E8", "F1A", true}};
    }

    // Meant to be called once per test: a second call would replace the lists in memory while
    // adding its rows to those already in the tables, and the expected figures would no longer
    // cover what is stored.
    void Semer(const std::vector<TAbsenceSemee>& absences, const std::vector<TSanctionSemee>& sanctions)
    {
        Absences = absences;
        Sanctions = sanctions;
        for (const TAbsenceSemee& a : absences)
            Exec(QStringLiteral("INSERT INTO absenceelv (eleve, `sequence`, heures, justifie) VALUES (%1, '%2', %3, %4)")
                     .arg(QuotedStr(a.Mat))
                     .arg(a.Sequence)
                     .arg(a.Heures)
                     .arg(a.Justifie));
        // A negative NbJours is stored as NULL. The reason is "Motif " and the kind, ended by a
        // line break, so code comparing it has to trim what it reads back.
        for (const TSanctionSemee& s : sanctions)
            Exec(QStringLiteral("INSERT INTO sanction (eleve, typ, `sequence`, nbjours, motif) VALUES (%1, %2, '%3', %4, %5)")
                     .arg(QuotedStr(s.Mat), QuotedStr(s.Type))
                     .arg(s.Sequence)
                     .arg(s.NbJours < 0 ? QStringLiteral("NULL") : QString::number(s.NbJours))
                     .arg(QuotedStr(QStringLiteral("Motif ") + s.Type + QStringLiteral("\r\n"))));
    }

    // Throws on an unknown matricule, so that a mistyped seed row stops the test instead of being
    // left out of the expected figures.
    const TEleveSeme& Eleve(const QString& mat) const
    {
        for (const TEleveSeme& e : Eleves)
            if (e.Mat == mat) return e;
        throw std::runtime_error("unknown student");
    }
    // An empty set means the whole year, the same convention as TPeriodeDiscipline::Sequences,
    // which returns an empty list for the year.
    static bool Dans(const std::set<int>& sequences, int s) { return sequences.empty() || sequences.count(s) > 0; }

    // The seven figures of each class for the period (no sequence: the year), as the summary must
    // print them.
    std::map<QString, std::vector<int>> Bilan(const std::set<int>& sequences, bool enRegle) const
    {
        // The index of each figure is the order of the printed columns and of the school totals: 0
        // students, 1 unjustified hours, 2 justified hours, 3 detention hours, 4 late hours, 5
        // temporary exclusions, 6 definitive exclusions. A change of order here must be made in
        // the summary test too.
        std::map<QString, std::vector<int>> r;
        // Each class starts with seven zeros, so a class without any row is still expected in
        // print, and the indexed additions below have a cell to write to.
        for (const auto& [classe, niveau] : kClasses) r[classe] = std::vector<int>(7, 0);
        for (const TEleveSeme& e : Eleves)
            if (!enRegle || e.EnRegle) r[e.Classe][0] += 1;
        for (const TAbsenceSemee& a : Absences) {
            const TEleveSeme& e = Eleve(a.Mat);
            // The filter applies to the student, not to the row: with enRegle set, the hours and
            // sanctions of a student not en règle go out together with his place in the head
            // count.
            if (!Dans(sequences, a.Sequence) || (enRegle && !e.EnRegle)) continue;
            r[e.Classe][1] += a.Heures - a.Justifie;
            r[e.Classe][2] += a.Justifie;
        }
        for (const TSanctionSemee& s : Sanctions) {
            const TEleveSeme& e = Eleve(s.Mat);
            if (!Dans(sequences, s.Sequence) || (enRegle && !e.EnRegle)) continue;
            if (s.Type == "Consigne") r[e.Classe][3] += s.NbJours;
            if (s.Type == "Retard") r[e.Classe][4] += s.NbJours;
            // Counts referrals, not days: one of 3 days adds 1, one of 0 days adds nothing. The
            // two exclusion figures are numbers of rows, unlike the hours summed above.
            if (s.Type == "Conseil de discipline" && s.NbJours > 0) r[e.Classe][5] += 1;
            if (s.Type == "Exclusion définitive") r[e.Classe][6] += 1;
        }
        return r;
    }

    // The detention and unjustified absence hours of each student over the period.
    std::map<QString, std::pair<int, int>> Heures(const std::set<int>& sequences) const
    {
        // A student gets an entry as soon as one row of the period concerns him, the missing half
        // staying at 0. The two sums are kept apart because the lists judge detentions and
        // absences separately. In sequence 5, E2 has 20 hours of absence of which 5 justified,
        // which gives {0, 15}.
        std::map<QString, std::pair<int, int>> r;
        for (const TSanctionSemee& s : Sanctions)
            if (s.Type == "Consigne" && Dans(sequences, s.Sequence)) r[s.Mat].first += s.NbJours;
        for (const TAbsenceSemee& a : Absences)
            if (Dans(sequences, a.Sequence)) r[a.Mat].second += a.Heures - a.Justifie;
        return r;
    }

    // Runs a menu item whose dialog `choix` sets up and prints; returns the text of the PDF of the
    // preview, and keeps its pages.
    QString Imprimer(const QString& item, const QString& dialogue, const std::function<void(QDialog*)>& choix)
    {
        // The counter gives each print of a test its own file, so a later PDF cannot be mistaken
        // for an earlier one.
        const QString path = Dir.filePath(QStringLiteral("etat%1.pdf").arg(++n_));
        bool vu = false;
        // Both handlers are set before the menu item is opened, since the preview appears while
        // the dialog's handler is still inside its click on print. The pages and the PDF are taken
        // here, while the preview exists.
        DialogTest::OnForm(QStringLiteral("TQRPreview"), [&, path](QDialog* d) {
            auto* p = static_cast<TQRPreview*>(d);
            Pages = p->Pages();
            p->SaveAsPdf(path);
            vu = true;
            return int(mrOk);
        });
        // Sets the dialog up through choix, which must itself click the print button, then closes
        // it.
        DialogTest::OnForm(dialogue, [&](QDialog* d) {
            choix(d);
            return int(mrClose);
        });
        EXPECT_TRUE(MenuRegistry::Open(item, TMenuContext{})) << item.toStdString();
        EXPECT_TRUE(vu) << "no preview";
        // Without a preview no file was written, so the text is left empty rather than read from a
        // missing PDF.
        return vu ? PdfText(path) : QString();
    }

    std::vector<TEleveSeme> Eleves;
    std::vector<TAbsenceSemee> Absences;
    std::vector<TSanctionSemee> Sanctions;
    // The pages of the latest preview, replaced at each call of Imprimer. They give the position
    // of each item, which the PDF text cannot.
    TQRPageModel Pages;
    QTemporaryDir Dir;

private:
    int n_ = 0;
};

TEST_F(DisciplinePrints, TheSummaryPrintsEveryClassWithItsLevelAndSchoolTotals)
{
    // The rows are spread over sequences 1 to 4 so that the sequence, each of the two terms and
    // the year give different figures. E2 and E7, not en règle, both have hours, which makes the
    // ticked box change more than the head count.
    Semer({{"E1", 1, 10, 4}, {"E2", 1, 6, 0}, {"E3", 2, 8, 2}, {"E5", 1, 3, 3}, {"E6", 2, 40, 20}, {"E7", 1, 5, 1},
           {"E1", 4, 2, 0}},
          {{"E1", "Consigne", 1, 12},
           {"E1", "Retard", 1, 2},
           {"E1", "Consigne", 2, 20},
           {"E2", "Retard", 2, 3},
           {"E3", "Conseil de discipline", 1, 0},
           {"E3", "Conseil de discipline", 2, 3},
           {kOdd, "Exclusion définitive", 3, -1},
           {"E5", "Consigne", 3, 29},
           {"E7", "Consigne", 1, 6},
           {"E8", "Retard", 4, 5},
           {"E8", "Conseil de discipline", 4, 2},
           {"E8", "Avertissement", 4, 1}});

    // type is the index in the dialog: 0 sequence, 1 term, 2 year. Term n covers sequences 2n-1
    // and 2n, so term 2 expects {3, 4}, and the year expects the empty set.
    const struct {
        int type, numero;
        bool enRegle;
        std::set<int> sequences;
        QString titre;
    } cas[] = {
        {0, 1, false, {1}, "Bilan Disciplinaire Séquence 1"},
        {1, 1, false, {1, 2}, "Bilan Disciplinaire Trimestre 1"},
        {1, 1, true, {1, 2}, "Bilan Disciplinaire Trimestre 1"},
        {1, 2, false, {3, 4}, "Bilan Disciplinaire Trimestre 2"},
        {2, 0, false, {}, "Bilan Disciplinaire Annuel"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.titre.toStdString() + (c.enRegle ? " en règle" : ""));
        const QString pdf = Imprimer("DisciplineImprimerBilanDisciplinaireMenuItem", "TBilanDisciplinaire", [&](QDialog* d) {
            auto* f = static_cast<TBilanDisciplinaire*>(d);
            EXPECT_EQ(f->windowTitle(), "Bilan disciplinaire");
            f->SetItemIndex(c.type);
            // The year has no number to choose, and its combo is expected to be hidden, so it is
            // left alone for type 2.
            if (c.type < 2) f->ComboBox2->setCurrentIndex(f->ComboBox2->findText(QString::number(c.numero)));
            EXPECT_EQ(f->ComboBox2->isHidden(), c.type == 2);
            f->CheckBoxEleveEnRegle->setChecked(c.enRegle);
            f->BitBtn1->click();
        });
        const auto bilan = Bilan(c.sequences, c.enRegle);
        // Every class, in level order, with its line number; every level's totals; each level on
        // a page of its own, then the page of the school's totals.
        std::vector<int> total(7, 0);
        std::map<QString, std::vector<int>> niveaux;
        int numero = 0;
        // The line number runs on from one level to the next: F1A is 1, 6A is 2, 6B is 3 and 5A is
        // 4.
        for (const auto& [classe, niveau] : kClasses) {
            QStringList cellules{QString::number(++numero), classe};
            auto& n = niveaux[niveau];
            // A level met for the first time gets seven zeros. For one already there resize
            // changes nothing, so 6B adds to the figures 6A left under Sixième.
            n.resize(7);
            for (int i = 0; i < 7; ++i) {
                cellules << QString::number(bilan.at(classe)[i]);
                n[i] += bilan.at(classe)[i];
                total[i] += bilan.at(classe)[i];
            }
            EXPECT_TRUE(Ligne(pdf, cellules)) << cellules.join(' ').toStdString() << "\n" << pdf.toStdString();
        }
        for (const auto& [niveau, n] : niveaux) {
            QStringList cellules{"Total"};
            for (int v : n) cellules << QString::number(v);
            EXPECT_TRUE(Ligne(pdf, cellules)) << niveau.toStdString() << ": " << cellules.join(' ').toStdString();
            EXPECT_TRUE(pdf.contains("Niveau " + niveau));
        }
        // Four classes in three levels make 3 + 1 = 4 pages. The title is expected once on each of
        // them, hence the same number below.
        EXPECT_EQ(Pages.PageCount(), int(niveaux.size()) + 1);
        EXPECT_TRUE(pdf.contains(c.titre + "/Résumé Général"));
        EXPECT_EQ(pdf.count(c.titre), int(niveaux.size()) + 1);
        const QStringList resume{"Effectif Total : %1", "Total Absences Injustifiées : %1 H", "Total Absences Justifiées : %1 H",
                                 "Total Consigne : %1 H", "Total Retard : %1 H", "Total Exclusions Temporaires : %1",
                                 "Total Exclusions Définitives : %1"};
        // The sentences of resume are in the order of the seven figures, so index i must mean the
        // same thing in both.
        for (int i = 0; i < 7; ++i) EXPECT_TRUE(pdf.contains(resume[i].arg(total[i]))) << resume[i].arg(total[i]).toStdString();
        EXPECT_TRUE(pdf.contains("Imprimé le "));
    }
    // The figures themselves, for the year: every row whatever its sequence; excluded students
    // counted; a council referral of 0 days is no temporary exclusion.
    const auto annee = Bilan({}, false);
    // Written out by hand, to check Bilan itself. Unjustified hours of 6A: E1 gives 10 - 4 = 6 and
    // 2, E2 gives 6, E3 gives 8 - 2 = 6, in all 20. E3's referral of 3 days is the one temporary
    // exclusion, his referral of 0 days being left out.
    EXPECT_EQ(annee.at("6A"), (std::vector<int>{4, 6 + 6 + 6 + 2, 4 + 2, 12 + 20, 2 + 3, 1, 1}));
    // E8's Avertissement adds to no figure; his referral of 2 days counts as 1.
    EXPECT_EQ(annee.at("F1A"), (std::vector<int>{1, 0, 0, 0, 5, 1, 0})) << "a class without absences is printed";
    EXPECT_TRUE(DialogTest::Texts().isEmpty()) << DialogTest::Texts().join('\n').toStdString();
}

TEST_F(DisciplinePrints, TheConductRecordCountsEachKindWithTheDetentionsUnderCsg)
{
    // The quantities differ from the number of rows on purpose: E1's 6 hours of Consigne must
    // print as 1, and E2's two Retenue rows as 2. E3's Consigne of sequence 2 and E5's Retard in
    // 6B must stay out of this record.
    Semer({}, {{"E1", "Consigne", 1, 6},
               {"E1", "Retard", 1, 6},
               {"E2", "Retenue", 1, 1},
               {"E2", "Retenue", 1, 1},
               {"E2", "Avertissement", 1, 1},
               {"E2", "Blâme conduite", 1, 1},
               {"E3", "Conseil de discipline", 1, 0},
               {"E3", "Exclusion temporaire", 1, 3},
               {"E3", "Consigne", 2, 4},
               {"E5", "Retard", 1, 2}});
    const QString pdf = Imprimer("DisciplineImprimerReleveConduiteDisciplinaireMenuItem", "TSelectPeriodeCls", [](QDialog* d) {
        auto* f = static_cast<TSelectPeriodeCls*>(d);
        EXPECT_EQ(f->windowTitle(), "Choisir la classe et la séquence");
        EXPECT_EQ(f->Appel, 1);
        f->ComboBoxClasse->setCurrentIndex(f->ComboBoxClasse->findText("Sixième A"));
        f->ComboBoxSequence->setCurrentIndex(0);
        f->BitBtn1->click();
    });
    EXPECT_TRUE(pdf.contains("Relevé conduite disciplinaire séquence 1"));
    EXPECT_TRUE(pdf.contains("Classe:"));
    EXPECT_TRUE(pdf.contains("Csg : nbr de consigne"));
    EXPECT_EQ(Pages.PaperSize.width(), 297);

    // Every student of the class (excluded and insolvent ones too), by name, each with the number
    // of his rows of each kind in the sequence; a count of 0 is left blank.
    const QStringList types{"Consigne", "Retard", "Retenue", "Exclusion temporaire", "Blâme conduite", "Conseil de discipline"};
    // Paired by index with types: each entry is the end of the name of the report label that
    // prints that kind.
    const QStringList champs{"csg", "rtr", "ret", "exc", "blc", "cd"};
    const QStringList eleves{"E1", "E2", "E3", kOdd};  // Abena, Bella, Cheng, O'Neil
    // An ASSERT, as is the one on the number of students, because the lines after them index into
    // the page and into mats.
    ASSERT_EQ(Pages.PageCount(), 1);
    const TQRPreparedPage& page = Pages.Pages[0];
    const auto mats = page.FindAll("QRDBTextMat");
    ASSERT_EQ(mats.size(), eleves.size());
    for (int i = 0; i < eleves.size(); ++i) {
        EXPECT_EQ(mats[i]->Text, eleves[i]);
        QStringList attendu, imprime;
        for (int t = 0; t < types.size(); ++t) {
            int n = 0;
            // Adds 1 for each matching row, whatever its NbJours.
            for (const TSanctionSemee& s : Sanctions) n += s.Mat == eleves[i] && s.Type == types[t] && s.Sequence == 1;
            attendu << (n == 0 ? QString() : QString::number(n));
            // The cell of that column on the student's line (an empty cell prints nothing).
            QString texte;
            // Items of one column share a name from line to line, so the cell of a student is the
            // one whose top is level with his matricule. When none is found the text stays empty,
            // which is what a count of 0 expects.
            for (const TQRPageItem* c : page.FindAll("QRLabel_" + champs[t]))
                if (qAbs(c->Rect.top() - mats[i]->Rect.top()) < 0.01) texte = c->Text;
            imprime << texte;
        }
        EXPECT_EQ(imprime, attendu) << eleves[i].toStdString();
    }
    // Blank columns vanish between the two 1s, so this shows that the line is in the PDF but not
    // which columns are filled; the loop above has checked that.
    EXPECT_TRUE(Ligne(pdf, {"1", "E1", "Abena Luc", "1", "1"})) << pdf.toStdString();
    EXPECT_TRUE(Ligne(pdf, {"3", "E3", "Cheng Li", "1", "1"})) << pdf.toStdString();
    // A student with no sanction keeps his numbered line.
    EXPECT_TRUE(Ligne(pdf, {"4", kOdd, "O'Neil Ann"})) << pdf.toStdString();

    // No class chosen.
    TSelectPeriodeCls f;
    // The form is used directly, without the menu. The Reset clears what the earlier print
    // recorded, so an empty FormsShown proves that this click opened no preview.
    f.Preparer();
    f.ComboBoxClasse->setCurrentIndex(-1);
    DialogTest::Reset();
    f.BitBtn1->click();
    EXPECT_EQ(DialogTest::Texts(), QStringList{"Aucune classe sélectionnée."});
    EXPECT_TRUE(DialogTest::FormsShown().isEmpty());
}

TEST_F(DisciplinePrints, TheCouncilAndTemporaryExclusionListsFollowTheHours)
{
    // Sequence 5: hours on each side of the thresholds; sequences 1 and 2: a term's hours added.
    Semer({{"E2", 5, 20, 5}, {kOdd, 5, 26, 0}, {"E6", 5, 40, 20}, {"E7", 5, 14, 0}, {"E8", 5, 35, 0}},
          {{"E1", "Consigne", 5, 14},
           {"E3", "Consigne", 5, 19},
           {"E5", "Consigne", 5, 29},
           {"E6", "Consigne", 5, 30},
           {"E8", "Conseil de discipline", 5, 0},
           {"E7", "Conseil de discipline", 5, 4},
           {"E1", "Consigne", 1, 10},
           {"E1", "Consigne", 2, 10},
           {"E2", "Consigne", 1, 16},
           {"E2", "Consigne", 2, 16},
           {"E2", "Conseil de discipline", 2, 2}});

    // The lines each list must hold, computed from the rows: "mat|reason|printed days or hours".
    auto attendus = [this](const std::set<int>& sequences, bool conseil) {
        // Detentions and unjustified absences are each held against the thresholds, never added
        // together. E6 in sequence 5, with 30 hours of detention and 40 - 20 = 20 of absence, is
        // on the council list for the first and on the exclusions list for the second.
        QStringList r;
        for (const auto& [mat, h] : Heures(sequences)) {
            const std::pair<int, QString> parts[] = {{h.first, "Consigne"}, {h.second, "Absentéisme"}};
            for (const auto& [heures, motif] : parts) {
                if (conseil && heures >= 30) r << mat + "|" + motif + "|" + QString::number(heures) + " H";
                if (!conseil && heures >= 15 && heures < 30) {
                    // 15 to 18 hours give 3 days, 19 to 25 give 5 and 26 to 29 give 8.
                    const int jours = heures >= 26 ? 8 : heures >= 19 ? 5 : 3;
                    r << mat + "|" + motif + "|" + QStringLiteral("%1 J (%2 H)").arg(jours).arg(heures);
                }
            }
        }
        // Outside the conseil test: a referral goes on both lists with its own days, whatever
        // hours the student has.
        for (const TSanctionSemee& s : Sanctions)
            if (s.Type == "Conseil de discipline" && Dans(sequences, s.Sequence))
                r << s.Mat + "|Motif Conseil de discipline|" + QString::number(s.NbJours) + " J";
        // Sorted here and in lues, so this comparison is about content and leaves the order of the
        // rows aside.
        r.sort();
        return r;
    };
    // Turns the rows of a list into the same "mat|reason|text" lines as attendus. The reason is
    // trimmed of the line break stored by Semer, and the last part comes from the functions that
    // turn a decision and hours into text.
    auto lues = [](TDataSet* d, bool conseil) {
        QStringList r;
        for (d->First(); !d->Eof(); d->Next()) {
            const QString decision = d->FieldByName("decision").AsString();
            const int heure = d->FieldByName("heure").AsInteger();
            r << d->FieldByName("mat").AsString() + "|" + d->FieldByName("motif").AsString().trimmed() + "|" +
                     (conseil ? TexteDecisionConseil(decision, heure) : TexteJoursExclusion(decision, heure));
        }
        r.sort();
        return r;
    };
    const TPeriodeDiscipline s5{TTypePeriode::Sequence, 5}, t1{TTypePeriode::Trimestre, 1}, annee{TTypePeriode::Annee, 0};
    EXPECT_EQ(lues(OuvrirListeConseil(s5), true), attendus({5}, true));
    EXPECT_EQ(lues(OuvrirExclusionsTemporaires(s5), false), attendus({5}, false));
    // Hours are summed before they are judged. E2's 16 + 16 = 32 hours of Consigne reach the
    // council although each sequence alone would mean 3 days, while E1's 10 + 10 = 20 become 5
    // days although neither sequence alone means any.
    EXPECT_EQ(lues(OuvrirListeConseil(t1), true), attendus({1, 2}, true));
    EXPECT_EQ(lues(OuvrirExclusionsTemporaires(t1), false), attendus({1, 2}, false));
    EXPECT_EQ(lues(OuvrirListeConseil(annee), true), attendus({}, true));
    EXPECT_EQ(lues(OuvrirExclusionsTemporaires(annee), false), attendus({}, false));
    // The cases themselves: 29 hours are 8 days, 30 go to the council; 14 hours are nothing; a
    // referral of 0 days is on both lists; 40 hours of which 20 justified are 20.
    const QStringList temporaires = attendus({5}, false);
    // Fixed lines that check the rules of attendus, which would otherwise be compared with the
    // lists alone.
    for (const QString& l : {"E5|Consigne|8 J (29 H)", "E3|Consigne|5 J (19 H)", "E2|Absentéisme|3 J (15 H)", "E6|Absentéisme|5 J (20 H)",
                             "E8|Motif Conseil de discipline|0 J"})
        EXPECT_TRUE(temporaires.contains(l)) << l.toStdString();
    EXPECT_FALSE(temporaires.join(',').contains("E1|")) << "14 hours";
    EXPECT_TRUE(attendus({5}, true).contains("E6|Consigne|30 H"));
    EXPECT_TRUE(attendus({1, 2}, false).contains("E1|Consigne|5 J (20 H)"));

    // The council list of sequence 5, printed: by class, then name, with each class's count.
    const QString conseil = Imprimer("DisciplineImprimerElevesTradiuitsAuCDMenuItem", "TImprimCD", [](QDialog* d) {
        auto* f = static_cast<TImprimCD*>(d);
        EXPECT_EQ(f->windowTitle(), "Impression de la liste des élèves traduits au CD");
        f->ComboBoxSession->setCurrentIndex(f->ComboBoxSession->findText("5"));
        f->BitBtn1->click();
    });
    EXPECT_TRUE(conseil.contains("RAPPORT SEQUENTIEL DU CONSEIL DE DISCIPLINE : SEQUENCE 5"));
    // Counts lines of the list, not distinct students: E8 is there for 35 hours of absence and for
    // a referral, so F1A prints 2.
    std::map<QString, int> parClasse;
    for (const QString& l : attendus({5}, true)) {
        const QStringList p = l.split('|');
        const TEleveSeme& e = Eleve(p[0]);
        ++parClasse[e.Classe];
        // The blank after the matricule keeps it from being found at the start of a longer one.
        EXPECT_TRUE(conseil.contains(p[0] + " ")) << p[0].toStdString();
        EXPECT_TRUE(Contient(conseil, p[2])) << p[2].toStdString();
    }
    for (const auto& [classe, n] : parClasse)
        EXPECT_TRUE(conseil.contains(QStringLiteral("Classe de %1 : %2 Elève(s)").arg(classe).arg(n))) << classe.toStdString();
    EXPECT_TRUE(Ligne(conseil, {"E6", "Fouda Marc", "Consigne", "30 H"})) << conseil.toStdString();
    EXPECT_TRUE(Ligne(conseil, {"E8", "Hall Tom", "Absentéisme", "35 H"})) << conseil.toStdString();
    EXPECT_TRUE(conseil.contains("Le proviseur"));

    // The temporary exclusions of term 1, printed: the days with the hours, the count and the total.
    const QString exclusions = Imprimer("DisciplineImprimerExclusionsTemporairesMenuItem", "TSelectExclusion", [](QDialog* d) {
        auto* f = static_cast<TSelectExclusion*>(d);
        EXPECT_EQ(f->Appel, 0);
        EXPECT_EQ(f->windowTitle(), "Etat des exclusions temporaires");
        // The type is chosen before the number because the second combo follows it: three entries
        // for the terms, the first being term 1.
        f->ComboBoxTypeSession->setCurrentIndex(1);
        EXPECT_EQ(f->LabelSession->text(), "Trimestre");
        EXPECT_EQ(f->ComboBoxSession->count(), 3);
        f->ComboBoxSession->setCurrentIndex(0);
        f->ButtonImprimer->click();
    });
    // Two lines, E1's 5 days for 20 hours and E2's referral of 2 days, both in 6A. That is why the
    // total and the count of the class are the same number below.
    const QStringList t1Lignes = attendus({1, 2}, false);
    EXPECT_TRUE(exclusions.contains("ETAT DES EXCLUSIONS TEMPORAIRES AU TERME DU TRIMESTRE 1"));
    for (const QString& l : t1Lignes) EXPECT_TRUE(Contient(exclusions, l.section('|', 2))) << l.toStdString();
    EXPECT_TRUE(Ligne(exclusions, {"E1", "Abena Luc", "5 J (20 H)", "Consigne"})) << exclusions.toStdString();
    EXPECT_TRUE(exclusions.contains(QStringLiteral("Total : %1 Elève(s)").arg(t1Lignes.size())));
    EXPECT_TRUE(exclusions.contains(QStringLiteral("Classe de 6A : %1 Elève(s)").arg(t1Lignes.size())));
    EXPECT_TRUE(DialogTest::Texts().isEmpty()) << DialogTest::Texts().join('\n').toStdString();
}

TEST_F(DisciplinePrints, TheDefinitiveExclusionsOfASequenceOrATermButNotOfTheYear)
{
    Semer({}, {{"E1", "Exclusion définitive", 1, -1}, {"E5", "Exclusion définitive", 2, -1}, {"E6", "Exclusion définitive", 3, -1}});
    // The type must be set before the period is looked up, since the entries of the second combo
    // depend on it.
    auto imprimer = [this](int type, const QString& periode) {
        return Imprimer("DisciplineImprimerExclusionsDefinitivesMenuItem", "TSelectExclusion", [&](QDialog* d) {
            auto* f = static_cast<TSelectExclusion*>(d);
            EXPECT_EQ(f->Appel, 1);
            EXPECT_EQ(f->windowTitle(), "Etat des exclusions définitives");
            f->ComboBoxTypeSession->setCurrentIndex(type);
            f->ComboBoxSession->setCurrentIndex(f->ComboBoxSession->findText(periode));
            f->ButtonImprimer->click();
        });
    };
    const QString t1 = imprimer(1, "1");
    EXPECT_TRUE(t1.contains("Etat des exclusions définitives au terme du trimestre 1"));
    EXPECT_TRUE(Ligne(t1, {"1", "E1", "Abena Luc", "Motif Exclusion définitive"})) << t1.toStdString();
    EXPECT_TRUE(Ligne(t1, {"2", "E5", "Ze Paul", "Motif Exclusion définitive"})) << t1.toStdString();
    EXPECT_FALSE(t1.contains("E6"));
    EXPECT_TRUE(t1.contains("Classe de 6A : 1 Elève(s)"));
    EXPECT_TRUE(t1.contains("Classe de 6B : 1 Elève(s)"));
    EXPECT_TRUE(t1.contains("Total : 2 Elève(s)"));
    const QString s3 = imprimer(0, "3");
    EXPECT_TRUE(s3.contains("Etat des exclusions définitives au terme de la séquence 3"));
    EXPECT_TRUE(Ligne(s3, {"1", "E6", "Fouda Marc", "Motif Exclusion définitive"})) << s3.toStdString();
    EXPECT_TRUE(s3.contains("Total : 1 Elève(s)"));

    // The year: refused, nothing printed.
    DialogTest::Reset();
    // Preparer(1) sets the form for definitive exclusions, as the menu item does. The year leaves
    // no period to choose, so its label is hidden and its combo disabled, yet the button still
    // answers, with a message.
    TSelectExclusion f;
    f.Preparer(1);
    f.ComboBoxTypeSession->setCurrentIndex(2);
    EXPECT_TRUE(f.LabelSession->isHidden());
    EXPECT_FALSE(f.ComboBoxSession->isEnabled());
    f.ButtonImprimer->click();
    EXPECT_EQ(DialogTest::Texts(), QStringList{"Cette fonctionnalité sera disponible ultérieurement."});
    EXPECT_TRUE(DialogTest::FormsShown().isEmpty());
}

TEST_F(DisciplinePrints, TheDaysAndDecisionsPrintedForHours)
{
    // With the decision "N" the hours decide the text; with a number, that number is the days and
    // no hours are printed. The case of 31 hours shows that the exclusion text has no upper limit
    // of its own: leaving out 30 hours and more is the work of the list.
    const struct {
        QString decision;
        int heures;
        QString jours, conseil;
    } cas[] = {
        {"N", 15, "3 J (15 H)", "15 H"}, {"N", 18, "3 J (18 H)", "18 H"}, {"N", 19, "5 J (19 H)", "19 H"},
        {"N", 25, "5 J (25 H)", "25 H"}, {"N", 26, "8 J (26 H)", "26 H"}, {"N", 29, "8 J (29 H)", "29 H"},
        {"N", 31, "8 J (31 H)", "31 H"}, {"0", 0, "0 J", "0 J"},          {"3", 0, "3 J", "3 J"},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(TexteJoursExclusion(c.decision, c.heures), c.jours) << c.heures;
        EXPECT_EQ(TexteDecisionConseil(c.decision, c.heures), c.conseil) << c.heures;
    }
    // Term 3 gives 2 x 3 - 1 = 5 and 6. The year gives an empty list, meaning no restriction on
    // the sequence.
    EXPECT_EQ((TPeriodeDiscipline{TTypePeriode::Trimestre, 3}.Sequences()), (QStringList{"5", "6"}));
    EXPECT_EQ((TPeriodeDiscipline{TTypePeriode::Sequence, 4}.Sequences()), QStringList{"4"});
    EXPECT_TRUE((TPeriodeDiscipline{TTypePeriode::Annee, 0}.Sequences()).isEmpty());
}
