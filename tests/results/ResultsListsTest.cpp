// The results list of a class: the averages of a sequence, a term or the year in the order asked,
// "NC" for a student without an average, the range of averages, the good-standing filter, the
// pass rate against figures computed here from the seeded averages, the titles and the refusals.

#include "MarksPrintsFixture.h"

#include "DonneesResultats.h"
#include "GlyphesListe.h"
#include "PdfMots.h"
#include "ReportRender.h"
#include "ResultatEleveU.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QBuffer>
#include <QDoubleSpinBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace {

// One seeded student with the sequence 1 result. SetUp writes these values to the database, while
// Taux and Ordre compute the expected rate and order from them. An average of -1 stands for no
// average. The strings are read as Latin-1, so keep them to plain ASCII.
struct Moyenne {
    const char* mat;
    const char* nom;
    bool enRegle;
    double seq1;
    bool classe1;  // ranked in sequence 1
};
// The values sit on the edges of the rules: 10 is exactly the pass mark and 9.99 just under it, E5
// has the best average but is not in good standing, and E3 has no average and is not ranked. No
// two averages are equal, which Ordre relies on.
const Moyenne kMoyennes[] = {
    {"E1", "ABENA", true, 12.5, true}, {"E2", "BELLO", true, 10, true},  {"E3", "CHOUA", true, -1, false},
    {"E4", "DIKA", true, 8, true},     {"E5", "EKANE", false, 15, true}, {"E6", "FOTSO", true, 9.99, true},
};

// Seeds a class with known averages, prints its list through the real dialog and compares the
// captured page items with figures worked out from kMoyennes. A test calls CapturePreviews before
// its first Print, since Pages and Pdfs are filled by that handler.
class ResultsLists : public MarksPrintsTest {
protected:
    void SetUp() override
    {
        MarksPrintsTest::SetUp();
        SchoolRow();
        AddLevel(QStringLiteral("N6"), QStringLiteral("Sixième"), 1);
        AddClass(QStringLiteral("6A"), QStringLiteral("N6"), QStringLiteral("FR"), QStringLiteral("Sixième A"));
        AddClass(QStringLiteral("6B"), QStringLiteral("N6"), QStringLiteral("FR"), QStringLiteral("Sixième B"));
        for (const Moyenne& m : kMoyennes) {
            AddStudent(QLatin1String(m.mat), QLatin1String(m.nom), QStringLiteral("X"), QStringLiteral("6A"));
            if (!m.enRegle) NotEnRegle(QLatin1String(m.mat));
            // E3 gets a row holding -1 rather than no row at all. The difference matters: a
            // student with such a row is listed as "NC", while one without a row for the period
            // does not appear in the list.
            SeqAverage(QLatin1String(m.mat), 1, m.seq1, m.classe1);
        }
        // Other periods of the same students: they must not enter sequence 1.
        SeqAverage(QStringLiteral("E1"), 2, 4, true);
        // Period 7 is stored as a sequence but titled as the make-up session. Only E1 has an
        // average there, so that list must hold E1 alone.
        SeqAverage(QStringLiteral("E1"), 7, 11, true);
        TermAverage(QStringLiteral("E1"), 1, 13, true);
        TermAverage(QStringLiteral("E2"), 1, 9, true);
        // E3's only term average is in term 2, so a term 1 list that shows E3 has ignored the
        // term.
        TermAverage(QStringLiteral("E3"), 2, 14, true);
        YearAverage(QStringLiteral("E4"), 10.5, true);
        // A class where nobody is ranked.
        AddStudent("G1", "GWET", "Y", "6B");
        AddStudent("G2", "HAMAN", "Y", "6B");
        SeqAverage(QStringLiteral("G1"), 1, -1, false);
        // G2 has an average but is not ranked, unlike G1 who has none. This separates the two
        // conditions: G2's 6 is still printed, yet counts for nothing in the pass rate.
        SeqAverage(QStringLiteral("G2"), 1, 6, false);
    }

    // The rate of sequence 1 from the table: ranked at or above 10 among the ranked.
    static QString Taux(bool enRegle)
    {
        // Unranked students leave both the numerator and the denominator. Over the whole class,
        // E1, E2 and E5 pass among five ranked, 3 * 100 / 5 = 60; in good standing only, E5 drops
        // out and E1 and E2 pass among four, giving 50.
        int admis = 0, classes = 0;
        for (const Moyenne& m : kMoyennes) {
            if ((enRegle && !m.enRegle) || !m.classe1) continue;
            ++classes;
            if (m.seq1 >= 10) ++admis;
        }
        // With nobody ranked the rate is 0 instead of a division by zero. Num pads to two digits
        // before the separator, so that 0 reads "00" followed by the separator and two more zeros.
        return QStringLiteral("Pourcentage de Réussite : ") + Num(classes ? admis * 100.0 / classes : 0) + QStringLiteral("%");
    }
    // The matricules of sequence 1 in an order (0 names, 1 increasing, 2 decreasing averages).
    static QStringList Ordre(int ordre, bool enRegle)
    {
        std::vector<Moyenne> v;
        for (const Moyenne& m : kMoyennes)
            if (!enRegle || m.enRegle) v.push_back(m);
        // Averages are compared exactly here, without the name rule that the list applies to
        // near-equal averages. That is enough while kMoyennes has no ties; a tied pair added there
        // would make this order differ from the printed one.
        std::stable_sort(v.begin(), v.end(), [ordre](const Moyenne& a, const Moyenne& b) {
            if (ordre == 0) return QString::fromLatin1(a.nom) < QString::fromLatin1(b.nom);
            return ordre == 1 ? a.seq1 < b.seq1 : a.seq1 > b.seq1;
        });
        QStringList r;
        for (const Moyenne& m : v) r << QLatin1String(m.mat);
        return r;
    }

    // Registers a handler that sets the dialog up through `choix` and clicks its print button,
    // then opens the dialog from its menu item. The handler holds `choix` by reference, so it is
    // valid only until Print returns. Checks on the dialog's state belong inside `choix`, where
    // the form is still open.
    void Print(const std::function<void(TResultatEleve&)>& choix)
    {
        DialogTest::OnForm(QStringLiteral("TResultatEleve"), [&](QDialog* d) {
            auto* f = static_cast<TResultatEleve*>(d);
            choix(*f);
            f->BitBtn1->click();
            return int(mrClose);
        });
        Open(QStringLiteral("NotesImprimerResultatsDesElevesMenuItem"));
    }
    static void Kind(TResultatEleve& f, int kind)
    {
        // click() is used rather than setChecked() because it also emits the clicked signal, as a
        // user's click would. The button ids are the RESULTATS_ constants.
        f.RadioGroup2Items->button(kind)->click();
    }
};

} // namespace

// Runs the six combinations of order and good-standing filter on sequence 1, the period the dialog
// offers when none is chosen.
TEST_F(ResultsLists, AveragesInTheOrderAskedWithThePassRate)
{
    CapturePreviews();
    for (const bool enRegle : {false, true})
        for (int ordre = 0; ordre < 3; ++ordre) {
            Print([&](TResultatEleve& f) {
                // Choose looks up the class by its label, while the printed title shows its code,
                // 6A. A label that is not found fails the test but only leaves Choose, so the rest
                // of the handler still runs.
                Choose(f.ComboBoxClasse, QStringLiteral("Sixième A"));
                f.RadioGroup1Items->button(ordre)->click();
                f.CheckBoxEleveEnregleUniquement->setChecked(enRegle);
            });
            // This reference points into Pages, and the next Print appends to that vector and may
            // move its contents. Take it again after each print.
            const TQRPageModel& m = Pages.last();
            const QStringList mats = Ordre(ordre, enRegle);
            EXPECT_EQ(Texts(m, QStringLiteral("QRDBTextMat")), mats) << ordre;
            QStringList moyennes;
            // Looks each expected matricule up in the table again, so the averages are compared in
            // printed order and a right average beside the wrong student is caught. Only a
            // negative average turns into "NC".
            for (const QString& mat : mats)
                for (const Moyenne& x : kMoyennes)
                    if (mat == QLatin1String(x.mat)) moyennes << (x.seq1 < 0 ? QStringLiteral("NC") : Num(x.seq1));
            EXPECT_EQ(Texts(m, QStringLiteral("QRLabelMoyenne")), moyennes);
            EXPECT_EQ(Text(m, QStringLiteral("QRLabelReussite")), Taux(enRegle));
        }
    // 3 of 5 ranked students at or above 10; 2 of 4 in good standing.
    EXPECT_EQ(Taux(false), QStringLiteral("Pourcentage de Réussite : ") + Num(60) + QStringLiteral("%"));
    EXPECT_EQ(Taux(true), QStringLiteral("Pourcentage de Réussite : ") + Num(50) + QStringLiteral("%"));
    // Increasing order puts the student without an average first.
    EXPECT_EQ(Ordre(1, false).first(), QStringLiteral("E3"));
    // The first capture is the whole class in order of names, from the first pass of both loops.
    const TQRPageModel& m = Pages.first();
    EXPECT_EQ(Text(m, QStringLiteral("TitreQRLabel")), QStringLiteral("Moyennes des élèves pour la séquence 1 classe de 6A"));
    EXPECT_EQ(Text(m, QStringLiteral("QRLabelNomEtablissementAnglais")), QStringLiteral("Nkol High School"));
    EXPECT_EQ(Text(m, QStringLiteral("QRLabelBoitePostaleTelephoneVilleFrancais")), QStringLiteral("B.P. 123 Tél. 699000000 Yaoundé"));
    // The column heads print for both columns.
    EXPECT_EQ(Texts(m, QStringLiteral("QRLabelColonne4")), QStringList{"Moy"});
    EXPECT_EQ(Texts(m, QStringLiteral("QRLabelColonne8")), QStringList{"Moy"});
    // The last capture is the good-standing list in decreasing order. E3 is in good standing, so
    // "NC" must be found in the PDF text as well as in the page model.
    const QString pdf = LastPdf();
    EXPECT_TRUE(pdf.contains(QStringLiteral("NC"))) << pdf.toStdString();
}

// Ordered by average, two averages closer than 1e-9 are equal and their students follow by name,
// in both directions; averages that print alike but differ more keep their order.
TEST_F(ResultsLists, TiedAveragesFollowByNameInBothOrders)
{
    AddClass(QStringLiteral("6C"), QStringLiteral("N6"), QStringLiteral("FR"), QStringLiteral("Sixième C"));
    // Each near-equal pair traps one direction. Z1 is a hair below A1, so an exact comparison
    // would put Z1 first when increasing; B1 is a hair below Y1, so it would put Y1 first when
    // decreasing. C1 and X1 trap the opposite mistake: comparing rounded averages would tie them
    // at 12.00 and put C1 first when increasing.
    const struct {
        const char *mat, *nom;
        double moyenne;
        bool classe;
    } eleves[] = {
        {"A1", "ATEBA", 12.0225, true},  {"Z1", "ZOA", 12.022499999999997, true},   // equal by hand, 12.02
        {"B1", "BIYA", 14.022499999999997, true}, {"Y1", "YEBGA", 14.0225, true},   // equal by hand, 14.02
        {"C1", "COLLINS", 12.004, true}, {"X1", "XENA", 12.001, true},              // both 12.00, not equal
        {"N1", "NANA", -1, false},
    };
    for (const auto& e : eleves) {
        AddStudent(QLatin1String(e.mat), QLatin1String(e.nom), QStringLiteral("X"), QStringLiteral("6C"));
        // Every digit of the average, as a computation leaves it.
        Exec(QStringLiteral("INSERT INTO moyenne_seq(eleve, `sequence`, moyenne, classe) VALUES('%1', '1', %2, '%3')")
                 .arg(QLatin1String(e.mat), QString::number(e.moyenne, 'g', 17))
                 .arg(e.classe ? 1 : 0));
    }
    // The two averages of each pair are stored apart, by less than 1e-9.
    ASSERT_EQ(Scalar(QStringLiteral("SELECT COUNT(DISTINCT moyenne) FROM moyenne_seq WHERE eleve IN ('A1', 'Z1', 'B1', 'Y1')")).toInt(), 4);
    // The expected lists are written by hand rather than taken from Ordre, which knows nothing of
    // the name rule for near-equal averages.
    const struct {
        int ordre;
        QStringList mats, moyennes;
    } cas[] = {
        {ORDRE_CROISSANT,
         {"N1", "X1", "C1", "A1", "Z1", "B1", "Y1"},
         {"NC", Num(12), Num(12), Num(12.02), Num(12.02), Num(14.02), Num(14.02)}},
        {ORDRE_DECROISSANT,
         {"B1", "Y1", "A1", "Z1", "C1", "X1", "N1"},
         {Num(14.02), Num(14.02), Num(12.02), Num(12.02), Num(12), Num(12), "NC"}},
        {ORDRE_ALPHABETIQUE,
         {"A1", "B1", "C1", "N1", "X1", "Y1", "Z1"},
         {Num(12.02), Num(14.02), Num(12), "NC", Num(12), Num(14.02), Num(12.02)}},
    };
    CapturePreviews();
    for (const auto& c : cas) {
        Print([&](TResultatEleve& f) {
            Choose(f.ComboBoxClasse, QStringLiteral("Sixième C"));
            f.RadioGroup1Items->button(c.ordre)->click();
        });
        const TQRPageModel& m = Pages.last();
        EXPECT_EQ(Texts(m, QStringLiteral("QRDBTextMat")), c.mats) << c.ordre;
        EXPECT_EQ(Texts(m, QStringLiteral("QRLabelMoyenne")), c.moyennes) << c.ordre;
        EXPECT_EQ(Texts(m, QStringLiteral("QRLabelNumero")), (QStringList{"1", "2", "3", "4", "5", "6", "7"})) << c.ordre;
        // All six ranked students are above 10. N1 is not ranked and stays out of the count,
        // otherwise the rate would be 6 of 7.
        EXPECT_EQ(Text(m, QStringLiteral("QRLabelReussite")), QStringLiteral("Pourcentage de Réussite : ") + Num(100) + QStringLiteral("%"));
    }
    // The range keeps the same order.
    Print([](TResultatEleve& f) {
        Choose(f.ComboBoxClasse, QStringLiteral("Sixième C"));
        f.RadioGroup1Items->button(ORDRE_CROISSANT)->click();
        f.CriterImpressionCheckBox->click();
        f.MoyeneMinJvValidateEdit->setValue(12.02);
        f.MoyenneMaxJvValidateEdit->setValue(20);
    });
    // C1 at 12.004 and X1 at 12.001 fall under the lower bound of 12.02, N1 is not ranked, and A1
    // still comes before Z1 by name although Z1's average is the smaller.
    EXPECT_EQ(Texts(Pages.last(), QStringLiteral("QRDBTextMat")), (QStringList{"A1", "Z1", "B1", "Y1"}));
}

TEST_F(ResultsLists, TheRangeKeepsRankedStudentsWithinItsBoundsOnly)
{
    CapturePreviews();
    // Prints sequence 1 of 6A between two bounds and returns the matricules listed. The click
    // toggles the box, so it relies on the dialog opening with the box unchecked; the check on the
    // lower bound's field confirms that the range is on.
    const auto liste = [&](double min, double max) {
        Print([&](TResultatEleve& f) {
            Choose(f.ComboBoxClasse, QStringLiteral("Sixième A"));
            f.CriterImpressionCheckBox->click();
            EXPECT_TRUE(f.MoyeneMinJvValidateEdit->isEnabled());
            f.MoyeneMinJvValidateEdit->setValue(min);
            f.MoyenneMaxJvValidateEdit->setValue(max);
        });
        return Texts(Pages.last(), QStringLiteral("QRDBTextMat"));
    };
    // Both bounds are inclusive: 10 to 10 keeps E2, whose average is exactly 10, and drops E6 at
    // 9.99.
    EXPECT_EQ(liste(10, 10), QStringList{"E2"});
    // The student without an average never shows, whatever the bounds.
    EXPECT_EQ(liste(0, 20), (QStringList{"E1", "E2", "E4", "E5", "E6"}));
    // E6 at 9.99 and E1 at 12.5 sit exactly on the bounds and are kept, while E4 at 8 and E5 at 15
    // fall outside. The list follows the names, as no order was chosen.
    EXPECT_EQ(liste(9.99, 12.5), (QStringList{"E1", "E2", "E6"}));
    // The rate does not follow the range.
    EXPECT_EQ(Text(Pages.last(), QStringLiteral("QRLabelReussite")), Taux(false));
    // A bound above 20 reads as 20.
    TResultatEleve f;
    f.Preparer();
    EXPECT_FALSE(f.MoyeneMinJvValidateEdit->isEnabled());
    // Setting the value from code works even while the field is disabled, and the spin box brings
    // 35 back to its maximum.
    f.MoyenneMaxJvValidateEdit->setValue(35);
    EXPECT_EQ(f.MoyenneMaxJvValidateEdit->value(), 20);
}

// Checks the titles directly first, then prints the term, year and make-up lists to see that each
// reads its own averages and that the dialog adapts its period list to the kind chosen.
TEST_F(ResultsLists, TermYearAndMakeUpSession)
{
    // Type is left at its default here, so period 7 has to be read as a sequence for the make-up
    // title to come out.
    TParamsResultats p;
    p.CodeClasse = QStringLiteral("6A");
    p.Periode = QStringLiteral("7");
    EXPECT_EQ(TitreResultats(p), QStringLiteral("Moyennes des élèves pour la session de rattrapage 7 classe de 6A"));
    p.Type = RESULTATS_TRIMESTRIELS;
    p.Periode = QStringLiteral("1");
    EXPECT_EQ(TitreResultats(p), QStringLiteral("Moyennes des élèves pour le trimestre 1 classe de 6A"));
    p.Type = RESULTATS_ANNUELS;
    // Periode still holds "1" from the term case; the annual title must not mention it.
    EXPECT_EQ(TitreResultats(p), QStringLiteral("Moyennes annuelles des élèves classe de 6A"));

    CapturePreviews();
    Print([](TResultatEleve& f) {
        Choose(f.ComboBoxClasse, QStringLiteral("Sixième A"));
        Kind(f, RESULTATS_TRIMESTRIELS);
        EXPECT_EQ(f.Label2->text(), QStringLiteral("Trimestre :"));
        EXPECT_EQ(Items(f.ComboBox2), (QStringList{"1", "2", "3"}));
        EXPECT_FALSE(f.ComboBox2->isEditable());
    });
    // Term 1 holds E1 at 13 and E2 at 9, hence one pass in two. The other students have no row for
    // that term and are left out rather than shown as "NC".
    EXPECT_EQ(Texts(Pages.last(), QStringLiteral("QRDBTextMat")), (QStringList{"E1", "E2"}));
    EXPECT_EQ(Text(Pages.last(), QStringLiteral("QRLabelReussite")), QStringLiteral("Pourcentage de Réussite : ") + Num(50) + QStringLiteral("%"));
    Print([](TResultatEleve& f) {
        Choose(f.ComboBoxClasse, QStringLiteral("Sixième A"));
        Kind(f, RESULTATS_ANNUELS);
        // isVisibleTo asks whether the list would show if the form did, so a false result means it
        // was itself hidden, not merely that the form is off screen.
        EXPECT_FALSE(f.ComboBox2->isVisibleTo(&f));
    });
    EXPECT_EQ(Texts(Pages.last(), QStringLiteral("QRDBTextMat")), QStringList{"E4"});
    EXPECT_EQ(Text(Pages.last(), QStringLiteral("TitreQRLabel")), QStringLiteral("Moyennes annuelles des élèves classe de 6A"));
    Print([](TResultatEleve& f) {
        Choose(f.ComboBoxClasse, QStringLiteral("Sixième A"));
        // Goes to the annual kind, which hides the period list, and back again, to check that the
        // sequences are offered once more and that 7 can be chosen.
        Kind(f, RESULTATS_ANNUELS);
        Kind(f, RESULTATS_SEQUENTIELS);
        Choose(f.ComboBox2, QStringLiteral("7"));
    });
    EXPECT_EQ(Texts(Pages.last(), QStringLiteral("QRDBTextMat")), QStringList{"E1"});
    EXPECT_EQ(Text(Pages.last(), QStringLiteral("TitreQRLabel")),
              QStringLiteral("Moyennes des élèves pour la session de rattrapage 7 classe de 6A"));
}

TEST_F(ResultsLists, AClassWithNobodyRankedPrintsAZeroRateAndNC)
{
    CapturePreviews();
    Print([](TResultatEleve& f) { Choose(f.ComboBoxClasse, QStringLiteral("Sixième B")); });
    const TQRPageModel& m = Pages.last();
    EXPECT_EQ(Text(m, QStringLiteral("QRLabelReussite")), QStringLiteral("Pourcentage de Réussite : ") + Num(0) + QStringLiteral("%"));
    // G1 shows "NC" because of the negative average; G2 is just as unranked but keeps the printed
    // 6.
    EXPECT_EQ(Texts(m, QStringLiteral("QRLabelMoyenne")), (QStringList{"NC", Num(6)}));
    // Without a class: the warning, no list.
    Exec(QStringLiteral("DELETE FROM eleve"));
    Exec(QStringLiteral("DELETE FROM classe"));
    const int avant = int(Pages.size());
    // Nothing is chosen on purpose: with no class left, Choose would fail on the empty list. The
    // print button is still clicked, which is what brings up the warning.
    Print([](TResultatEleve&) {});
    EXPECT_EQ(DialogTest::Texts().last(), QStringLiteral("Aucune classe sélectionnée."));
    EXPECT_EQ(Pages.size(), avant);
}

TEST_F(ResultsLists, ALongNameIsPrintedWholeInsideItsCell)
{
    // 30 + 1 + 35 = 66 characters.
    const QString nom = QStringLiteral("NGUEMA MBARGA ATANGANA ESSOMBA");
    const QString pnom = QStringLiteral("Marie-Claire Éléonore Aïcha Nkoulou");
    const QString complet = nom + QLatin1Char(' ') + pnom;
    // size() counts UTF-16 units, so this holds only while the accented letters are typed as
    // single precomposed characters.
    ASSERT_EQ(complet.size(), 66);
    AddStudent(QStringLiteral("E7"), nom, pnom, QStringLiteral("6A"));
    SeqAverage(QStringLiteral("E7"), 1, 11, true);
    CapturePreviews();
    Print([](TResultatEleve& f) { Choose(f.ComboBoxClasse, QStringLiteral("Sixième A")); });
    ASSERT_FALSE(Pages.isEmpty());
    const TQRPreparedPage& page = Pages.last().Pages.first();
    const TQRPageItem* item = nullptr;
    // Matching on the complete text already proves that the name was not shortened; if it was, no
    // item is found and the assertion prints the names that were.
    for (const TQRPageItem* i : page.FindAll(QStringLiteral("QRLabelNom")))
        if (i->Text == complet) item = i;
    ASSERT_TRUE(item) << Texts(Pages.last(), QStringLiteral("QRLabelNom")).join('|').toStdString();
    EXPECT_TRUE(QRTextFitsItem(*item)) << item->Font.Size << (item->WordWrap ? " wrapped" : "");
    EXPECT_GE(item->Font.Size, QRMinReadableSize);
    // The cell of the name: its frame on the same line holds the text's box, and the line keeps
    // the height of the others.
    const TQRPageItem* cadre = nullptr;
    // Looks for the frame that holds only the top left corner of the name's box. Requiring the
    // whole box here would turn an overflow into a missing frame; this way the next check reports
    // it with both bottom edges.
    for (const TQRPageItem* c : page.FindAll(QStringLiteral("QRShapeCadre3")))
        if (c->Rect.top() <= item->Rect.top() && c->Rect.bottom() >= item->Rect.top() && c->Rect.left() <= item->Rect.left() &&
            c->Rect.right() >= item->Rect.left())
            cadre = c;
    ASSERT_TRUE(cadre);
    EXPECT_TRUE(cadre->Rect.contains(item->Rect)) << item->Rect.bottom() << " " << cadre->Rect.bottom();
    const TQRPageItem* autre = page.Find(QStringLiteral("QRShapeCadre3"));
    EXPECT_NEAR(cadre->Rect.height(), autre->Rect.height(), 1e-6);
    // The PDF prints every word of the name inside that box.
    const auto mots = MotsPdf(Pdfs.last());
    ASSERT_FALSE(mots.isEmpty());
    // Word boxes are kept per page, so index 0 goes with the first page, the one the item was
    // taken from. The function returns the offending words, and an empty list means there are
    // none.
    EXPECT_EQ(MotsHorsDeLaBoite(*item, mots[0]), QStringList());
}

// The school block of the list header, in both languages, with the logo: every line is printed whole
// inside its box when it can be (smaller, down to 6 points; the school's name on two lines, the
// lines under it moved down), else cut with "…"; no glyph under the logo, no line over another.
TEST_F(ResultsLists, TheSchoolBlockPrintsEachLineInsideItsBoxBesideTheLogo)
{
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray png;
    // The buffer writes straight into `png`, so the image must be saved before the bytes are
    // turned into a hexadecimal SQL literal for the logo column.
    QBuffer tampon(&png);
    tampon.open(QIODevice::WriteOnly);
    image.save(&tampon, "PNG");
    Exec(QStringLiteral("UPDATE configuration SET logo = X'%1'").arg(QString::fromLatin1(png.toHex())));
    struct Cas {
        const char* nomFr;
        const char* nomEn;
        const char* deviseFr;
        const char* deviseEn;
        bool nomFrSurDeuxLignes, nomEnSurDeuxLignes;  // one line cannot hold it even at 6 points
        bool devisesCoupees;                           // even on two lines
    };
    // The second case has a French name that needs two lines and an English one that still fits on
    // one, so the two languages are seen to be laid out separately. The third keeps short names,
    // so only its mottos are too long.
    const Cas cas[] = {
        {"Lycée de Nkol", "Nkol High School", "Travail", "Work", false, false, false},
        {"Lycée Bilingue Gouvernemental de Mvog-Betsi, Département de la Mefou-et-Afamba",
         "Government Bilingual High School of Mvog-Betsi, Mefou-Afamba Division",
         "Discipline - Travail - Réussite - Excellence - Solidarité",
         "Discipline - Work - Success - Excellence - Solidarity - Patriotism", true, false, false},
        {"Lycée de Nkol", "Nkol High School",
         "Discipline, Travail, Réussite, Excellence, Solidarité, Patriotisme, Honnêteté, Persévérance, Courage",
         "Discipline, Work, Success, Excellence, Solidarity, Patriotism, Honesty, Perseverance, Courage", false, false,
         true},
    };
    const QStringList lignes{"QRLabelTitre1FR", "QRLabelTitre2FR", "QRLabelTitre3FR", "QRLabelNomEtablissementFrancais",
                             "QRLabelDeviseFrancais", "QRLabelBoitePostaleTelephoneVilleFrancais", "QRLabelAnneeScolaireFrancais",
                             "QRLabelTitre1EN", "QRLabelTitre2EN", "QRLabelTitre3EN", "QRLabelNomEtablissementAnglais",
                             "QRLabelDeviseAnglais", "QRLabelBoitePostaleTelephoneVilleAnglais", "QRLabelAnneeScolaireAnglais"};
    CapturePreviews();
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nomEn);
        // The texts go between single quotes in the SQL, so a new case must not contain an
        // apostrophe. They hold accents and are decoded as UTF-8, unlike the names in kMoyennes.
        Exec(QStringLiteral("UPDATE configuration SET nom_fr = '%1', nom_en = '%2', devise_fr = '%3', devise_en = '%4'")
                 .arg(QString::fromUtf8(c.nomFr), QString::fromUtf8(c.nomEn), QString::fromUtf8(c.deviseFr), QString::fromUtf8(c.deviseEn)));
        const int avant = Pages.size();
        Print([](TResultatEleve& f) { Choose(f.ComboBoxClasse, QStringLiteral("Sixième A")); });
        // Stops here if no preview was captured; otherwise Pages.last() would be the previous
        // case's page and the checks below would run on the wrong texts.
        ASSERT_EQ(Pages.size(), avant + 1);
        const TQRPreparedPage& page = Pages.last().Pages.first();
        const auto mots = MotsPdf(Pdfs.last());
        ASSERT_FALSE(mots.isEmpty());
        EXPECT_EQ(FautesBlocEcoleListe(page, mots[0], lignes, QStringLiteral("LogoQRImage")), QStringList());
        // The names whole, on two lines when one cannot hold them; the mottos whole, or marked as cut.
        struct Nom {
            const char* ligne;
            const char* texte;
            bool deuxLignes;
        };
        for (const Nom& n : {Nom{"QRLabelNomEtablissementFrancais", c.nomFr, c.nomFrSurDeuxLignes},
                             Nom{"QRLabelNomEtablissementAnglais", c.nomEn, c.nomEnSurDeuxLignes}}) {
            const TQRPageItem* i = page.Find(QLatin1String(n.ligne));
            ASSERT_TRUE(i) << n.ligne;
            EXPECT_EQ(i->Text, QString::fromUtf8(n.texte)) << n.ligne;
            // Wrapping must be on exactly when one line is not enough, so a short name that wraps
            // needlessly fails too.
            EXPECT_EQ(i->WordWrap, n.deuxLignes) << n.ligne;
            EXPECT_GE(i->Font.Size, QRMinReadableSize) << n.ligne;
        }
        for (const auto& [nom, texte] : {std::pair{"QRLabelDeviseFrancais", c.deviseFr}, std::pair{"QRLabelDeviseAnglais", c.deviseEn}}) {
            const TQRPageItem* i = page.Find(QLatin1String(nom));
            ASSERT_TRUE(i) << nom;
            if (c.devisesCoupees) {
                EXPECT_TRUE(i->Text.endsWith(QStringLiteral("…"))) << nom << ": " << i->Text.toStdString();
                // Without its final "…" the printed motto must be the beginning of the original,
                // so a cut may drop the end but not alter or skip anything before it.
                EXPECT_TRUE(QString::fromUtf8(texte).startsWith(i->Text.chopped(1))) << nom << ": " << i->Text.toStdString();
            } else {
                EXPECT_EQ(i->Text, QString::fromUtf8(texte)) << nom;
            }
        }
        // The block still ends above the list's title, 31 mm under the top of the band (the logo's).
        const TQRPageItem* annee = page.Find(QStringLiteral("QRLabelAnneeScolaireAnglais"));
        const TQRPageItem* logo = page.Find(QStringLiteral("LogoQRImage"));
        ASSERT_TRUE(annee && logo);
        // Measured from the logo's top rather than from the page, so the page margins do not
        // matter; the 1e-6 absorbs rounding in the coordinates.
        EXPECT_LE(annee->Rect.bottom(), logo->Rect.top() + 31 + 1e-6);
    }
}
