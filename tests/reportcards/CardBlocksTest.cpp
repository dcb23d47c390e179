// Report-card building blocks: the bilingual captions, the class statistics of a card, and the
// filling of a layout by component name (student, class, summary and discipline blocks).

#include "../marks/MarksFixture.h"

#include "QuickRep.h"
#include "UniteCClasse.h"
#include "UniteCEleve.h"
#include "UniteFonctionReport_bulletin.h"
#include "UniteFunctionsBulletin.h"
#include "UniteLibellesBulletin.h"

#include <QLocale>
#include <cmath>
#include <memory>

namespace {
QString N(double v)
{
    return QLocale().toString(v, 'f', 2).rightJustified(5, '0');
}
} // namespace

// Checks the ordinal endings and the tie mark. `exaequo` is the number of students at the rank, so
// 1 means alone and 2 or more adds "ex"; 45 is the class size after the slash.
TEST(CardCaptions, OrdinalsAndRankTexts)
{
    const struct { int rang, exaequo; const char *fr, *en; } cas[] = {
        {1, 1, "1er/45", "1st/45"},      {2, 2, "2è ex/45", "2nd ex/45"}, {3, 1, "3è/45", "3rd/45"},   {4, 1, "4è/45", "4th/45"},
        {11, 1, "11è/45", "11th/45"},    {12, 1, "12è/45", "12th/45"},    {13, 3, "13è ex/45", "13th ex/45"},
        {21, 1, "21è/45", "21st/45"},    {22, 2, "22è ex/45", "22nd ex/45"}, {23, 1, "23è/45", "23rd/45"},
        {101, 1, "101è/45", "101st/45"}, {111, 1, "111è/45", "111th/45"}, {112, 1, "112è/45", "112th/45"},
        {113, 1, "113è/45", "113th/45"}, {0, 1, "0è/45", ""},
    };
    // In English 11 to 13 and 111 to 113 take "th" although 21, 22, 23 and 101 follow their last
    // digit; in French just rank 1 differs. Rank 0 is empty in English but not in French. The
    // lower-case code yields nothing, so the match on the language depends on letter case.
    for (const auto& c : cas) {
        EXPECT_EQ(GetLibRang("FR", c.rang, c.exaequo, 45), QString::fromUtf8(c.fr)) << c.rang;
        EXPECT_EQ(GetLibRang("EN", c.rang, c.exaequo, 45), QString::fromUtf8(c.en)) << c.rang;
        EXPECT_EQ(GetLibRang("fr", c.rang, c.exaequo, 45), "") << c.rang;
    }
}

// The marks are picked around the edges of the bands: 9.99 is still below average, 19.99 and 20
// differ in French but not in English, and 0 has an English text of its own, apart from 4.5. A
// mark of -1 means not classed, and 20.5, above the scale, gives empty texts.
TEST(CardCaptions, AppreciationsAndOtherLanguageFallbacks)
{
    const struct { double note; const char *fr, *frCode, *en, *enCode; } cas[] = {
        {-1, "Non classé", "NC", "Not classified", "NC"}, {0, "Nul", "N", "Very weak", "VW"},
        {4.5, "Nul", "N", "Very poor", "VP"},             {7.5, "Faible", "F", "Poor", "P"},
        {9.99, "Médiocre", "Me", "Below average", "BA"},  {13, "Assez bien", "AB", "Fair", "F"},
        {19.99, "Excellent", "Ex", "Excellent", "Exc"},   {20, "Parfait", "Prf", "Excellent", "Exc"},
        {20.5, "", "", "", ""},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(GetLibAppreciation("FR", c.note), QString::fromUtf8(c.fr)) << c.note;
        EXPECT_EQ(GetCodeAppreciation("FR", c.note), QString::fromUtf8(c.frCode)) << c.note;
        EXPECT_EQ(GetLibAppreciation("EN", c.note), QString::fromUtf8(c.en)) << c.note;
        EXPECT_EQ(GetCodeAppreciation("EN", c.note), QString::fromUtf8(c.enCode)) << c.note;
        EXPECT_EQ(GetLibAppreciation("xx", c.note), QString::fromUtf8(c.fr)) << "another code: French bands";
    }
    // Other codes: empty, English, French or one common text, as fixed per caption.
    EXPECT_EQ(GetLibClasse("fr", "6A"), "");
    EXPECT_EQ(GetTitreBulletinAnnuel("fr"), "Annual Report Card");
    EXPECT_EQ(GetLibVisaChef("fr"), "Visa du chef d'établissement");
    EXPECT_EQ(GetLibNonClasseCourt("fr"), "*NC");
    // The average -1 stands for "none" and prints as *NC, without the "/20" that a real average
    // gets.
    EXPECT_EQ(GetLibMoyenne("FR", false, -1), "Moyenne: *NC");
    EXPECT_EQ(GetLibMoyenne("EN", true, 9.5), "Annual average: " + N(9.5) + "/20");
    // At 10 there is no sanction for work, so just the exclusion part remains, with its leading
    // space. At 6.5 the two parts are joined. The English text carries no exclusion part.
    EXPECT_EQ(GetLibMentionTravail("FR", true, 10), " et exclu pour mauvaise conduite");
    EXPECT_EQ(GetLibMentionTravail("FR", true, 6.5), "Blâme Travail et exclu pour mauvaise conduite");
    EXPECT_EQ(GetLibMentionTravail("EN", true, 6.5), "Warning");
    // The threshold of 12 is inclusive, which the pair 12 and 11.99 pins down.
    EXPECT_EQ(GetLibTableauHonneur("FR", false, 12), "Tableau d'Honneur");
    EXPECT_EQ(GetLibTableauHonneur("FR", false, 11.99), "");
    EXPECT_EQ(GetLibTableauHonneur("EN", true, 18), "");
    // 30/12/1899 is day zero of Delphi dates and counts as no birth date: the date is left out
    // while the words around it stay, hence the two spaces before "at".
    EXPECT_EQ(GetLibNaissance("EN", "30/12/1899", "Douala"), "Born on :  at : Douala");
    // Sequence 7 is the catch-up session, with its own titles, and 8 is beyond the known
    // sequences, so its title is empty.
    EXPECT_EQ(GetTitrePVSequentiel("FR", "7", "6A"), "Procès verbal session de rattrapage, classe de : 6A");
    EXPECT_EQ(GetTitreBulletinSequentiel("EN", 7), "Catch up session report");
    EXPECT_EQ(GetTitreBulletinSequentiel("FR", 8), "");
}

// Gives the tests below a class 6A of four students whose figures can be worked out by hand. D
// alone is not in good standing. In the average tables `classe` is '1' for a ranked average and
// '0' for an unranked one, as for B in sequence 2, whose average is -1.
class CardBlocks : public MarksTest {
protected:
    void SetUp() override
    {
        MarksTest::SetUp();
        Session().Annee = Year;
        Exec("INSERT INTO section(id, code, libelle) VALUES(1, 'FR', 'Francophone')");
        Exec("INSERT INTO niveau(code, nom, ordre, id_section, moyenne_min_admi) VALUES('N6', 'Sixième', 1, 1, 10)");
        AddClass("6A", "3");
        for (const char* m : {"A", "B", "C", "D"}) AddStudent(QString::fromLatin1(m), "6A");
        Exec("UPDATE eleve SET en_regle = '0' WHERE mat = 'D'");
        // Sequence 1: A 15.5, B 15.5, C 9, D 12 (not in good standing).
        Exec("INSERT INTO moyenne_seq(eleve, `sequence`, moyenne, classe) VALUES "
             "('A', '1', 15.5, '1'), ('B', '1', 15.5, '1'), ('C', '1', 9, '1'), ('D', '1', 12, '1'), "
             "('A', '2', 11, '1'), ('B', '2', -1, '0'), ('C', '2', 14, '1'), ('D', '2', 8, '1')");
        // Just A and C have term and year averages. The head count of those cards is therefore 2,
        // and B serves as the student without a term average.
        Exec("INSERT INTO moyenne_trim(eleve, trimestre, moyenne, classe) VALUES ('A', '1', 13.25, '1'), ('C', '1', 11.5, '1')");
        Exec("INSERT INTO moyenne_an(eleve, moyenne, classe) VALUES ('A', 14.5, '1'), ('C', 7, '1')");
        // `heures` is the total and `justifie` the part excused: A has 8 unexcused hours in
        // sequence 1 and 20 - 4 = 16 in sequence 2.
        Exec("INSERT INTO absenceelv(eleve, `sequence`, heures, justifie) VALUES ('A', '1', 8, 0), ('A', '2', 20, 4)");
        Exec("INSERT INTO sanction(eleve, `sequence`, typ, nbjours) VALUES ('A', '1', 'Consigne', 2)");
    }

    // A layout carrying part of the contract's names (and not others, which the routines skip).
    std::unique_ptr<TQuickRep> Layout()
    {
        auto rep = std::make_unique<TQuickRep>(nullptr, QStringLiteral("QuickRep1"));
        TQRBand* b = rep->AddBand(rbTitle, QStringLiteral("TitleBand1"), 250);
        // Labels are 2.4 mm high and 2.5 mm apart, so they do not overlap and stay well within the
        // 250 mm band, on the first page where Texte looks.
        int y = 0;
        for (const char* n : {"QRLabelTitre", "QRLabelClasse", "QRLabelEffectif", "QRLabelProfPrinc", "QRLabelMatricule", "QRLabelNomPrenom",
                              "RedoublantQRLabel", "RangQRLabel", "MoyenneQRLabel", "ExplicationMoyeenQRLabel", "MoyenneClasseQRLabel",
                              "MoyennePremierQRLabel", "MoyenneDernierQRLabel", "NombreMoyennesQRLabel", "EcartTypeQRLabel",
                              "TauxReussiteQRLabel", "QRLabelDiscipline", "QRLabelPoints", "TotalPointQRLabel", "TotalCoefQRLabel",
                              "AbsenceNJQRLabel", "AbsenceJQRLabel", "ConsigneQRLabel", "AvertissementQRLabel", "BlameQRLabel",
                              "AbsenceNJ1QRLabel", "AbsenceNJ2QRLabel", "Moyenne1QRLabel", "Moyenne2QRLabel", "FormuleMoyQRLabel",
                              "TitreNote1QRLabel", "DecisionConseilDeClasseQRLabel", "RangAnnuelQRLabel", "MoyenneAnnuelleQRLabel",
                              "ExplicationQRLabel", "AppreciationTravailQRLabel", "SanctionTravailQRLabel", "QRLabelLeResponsable"})
            b->AddLabel(QString::fromLatin1(n), 0, 2.5 * y++, 180, 2.4);
        return rep;
    }

    // Builds the student in memory from `mat` alone; "A" gives NomA PrenomA. The averages and
    // absences are found in the tables under the same `mat`, so it must match a row of SetUp.
    std::unique_ptr<TCEleve> Eleve(const QString& mat)
    {
        auto e = std::make_unique<TCEleve>("ID" + mat, mat, "Nom" + mat, "Prenom" + mat, "0", "1", "M", "Yaoundé", QDate(2012, 3, 1));
        e->SetClasse("6A");
        return e;
    }

    // Reads the prepared page, not the component. The marker for a missing item keeps "nothing
    // printed" apart from a printed empty text.
    static QString Texte(const TQRPageModel& m, const char* nom)
    {
        const TQRPageItem* i = m.Pages.isEmpty() ? nullptr : m.Pages.first().Find(QString::fromLatin1(nom));
        return i ? i->Text : QStringLiteral("<absent>");
    }
};

TEST_F(CardBlocks, ClassStatisticsApplyTheGoodStandingFilterToEveryFigure)
{
    // The second argument is the kind of period (0 sequence, 1 term, 2 year), the third its
    // number, then the good-standing filter and the pass mark. Averages 15.5, 15.5, 9 and 12 sum
    // to 52 over 4 students, and three of them reach 10.
    const TStatBulletin tous = CalcStatBulletin("6A", 0, 1, false, 10);
    EXPECT_EQ(tous.Effectif, 4);
    EXPECT_EQ(tous.NbMoyennes, 3);
    EXPECT_DOUBLE_EQ(tous.MoyenneMin, 9);
    EXPECT_DOUBLE_EQ(tous.MoyenneMax, 15.5);
    EXPECT_NEAR(tous.MoyenneClasse, 52.0 / 4, 1e-9);

    // The filter removes D, leaving 40 / 3 = 13.33 and two passes. The deviation divides by the
    // number of students, 3, not by 2: about 3.06.
    const TStatBulletin enRegle = CalcStatBulletin("6A", 0, 1, true, 10);
    const double m = (15.5 + 15.5 + 9) / 3;
    EXPECT_EQ(enRegle.Effectif, 3);
    EXPECT_EQ(enRegle.NbMoyennes, 2) << "passes counted over the same rows as the head count";
    EXPECT_NEAR(enRegle.MoyenneClasse, m, 1e-9);
    EXPECT_NEAR(enRegle.EcartType, std::sqrt((2 * std::pow(15.5 - m, 2) + std::pow(9 - m, 2)) / 3), 1e-9);

    // A term without averages gives zeros instead of dividing by a zero head count.
    EXPECT_EQ(CalcStatBulletin("6A", 1, 2, false, 10).Effectif, 0);
    EXPECT_EQ(CalcStatBulletin("6A", 1, 2, false, 10).MoyenneClasse, 0);
    // One evaluation's averages (the view over the marks): B has none counted.
    Exec("INSERT INTO classe_matiere(classe, matiere, coefficient, groupe) VALUES('6A', 'MATH', 2, 1)");
    const QStringList ids = AddSetup("6A", "MATH", "1", {{"EVA1", 100}});
    Mark("A", ids[0], 12);
    Mark("B", ids[0], -1);
    Mark("C", ids[0], 8);
    // B's mark of -1 is left out of the head count as well as the average: A and C give (12 + 8) /
    // 2 = 10, and just A passes.
    const TStatBulletin eval = CalcStatBulletinEvaluation("6A", "EVA1", "1", false, 10);
    EXPECT_EQ(eval.Effectif, 2);
    EXPECT_EQ(eval.NbMoyennes, 1);
    EXPECT_DOUBLE_EQ(eval.MoyenneClasse, 10);
}

TEST_F(CardBlocks, FillsSequenceTermAndYearCardsByName)
{
    // The head teacher's name comes from one table and the title from another, joined by `mat`.
    // They are in place before the class is loaded below.
    Exec("INSERT INTO personne(mat, nom, pnom) VALUES('P1', 'Ngono', 'Paul')");
    Exec("INSERT INTO personnel(mat, civilite) VALUES('P1', 'Monsieur')");
    Exec("UPDATE classe SET prof_titulaire = 'P1' WHERE code = '6A'");
    const std::unique_ptr<TCClasse> classe(TCClasse::FindByCode("6A", Year));
    ASSERT_TRUE(classe);
    const auto eleve = Eleve("A");

    // Sequence 1.
    {
        // Each block starts from a fresh layout so that no caption of the previous card can
        // satisfy a check. The statistics come first because the student block needs the head
        // count for its rank, and Prepare comes last, once the labels are filled.
        auto rep = Layout();
        const TStatBulletin s = CalcStatBulletin("6A", 0, 1, false, 10);
        InitStudentData(rep.get(), eleve.get(), 0, 1, s.Effectif, Year, "Standard", "", "###", false, 10, -1);
        InitClassData(rep.get(), classe.get(), 0, 1, s.NbMoyennes, s.Effectif, false, 10, s.MoyenneClasse, s.MoyenneMax, s.MoyenneMin,
                      s.EcartType, "Standard", Year, "", false);
        InitSummaryBand(rep.get(), 0, 1, "Standard", Year, "", 123.5, 25, classe.get());
        const TQRPageModel m = rep->Prepare();
        EXPECT_EQ(Texte(m, "QRLabelTitre"), "BULLETIN SÉQUENTIEL N° 1");
        EXPECT_EQ(Texte(m, "QRLabelClasse"), "Classe : 6A");
        EXPECT_EQ(Texte(m, "QRLabelEffectif"), "Effectif : 4");
        EXPECT_TRUE(Texte(m, "QRLabelProfPrinc").startsWith("Prof. principal : ")) << Texte(m, "QRLabelProfPrinc").toStdString();
        EXPECT_TRUE(Texte(m, "QRLabelProfPrinc").endsWith(" Ngono Paul"));
        EXPECT_EQ(Texte(m, "QRLabelNomPrenom"), "Noms & prénom : NomA PrenomA");
        // A and B share 15.5, hence the tie mark, and the rank is out of the four students.
        EXPECT_EQ(Texte(m, "RangQRLabel"), "Rang: 1er ex/4");
        EXPECT_EQ(Texte(m, "MoyenneQRLabel"), "Moyenne: " + N(15.5) + "/20");
        EXPECT_EQ(Texte(m, "MoyenneClasseQRLabel"), N(13));
        // Three passes out of four students.
        EXPECT_EQ(Texte(m, "TauxReussiteQRLabel"), N(75) + "%");
        EXPECT_EQ(Texte(m, "AbsenceNJQRLabel"), "8");
        EXPECT_EQ(Texte(m, "AbsenceJQRLabel"), "0");
        EXPECT_EQ(Texte(m, "ConsigneQRLabel"), "2");
        EXPECT_EQ(Texte(m, "AvertissementQRLabel"), "Oui");
        // Reads the caption from the component, so the check for an empty text does not depend on
        // the page holding an item for it.
        EXPECT_EQ(qobject_cast<TQRLabel*>(FindReportComponent(rep.get(), "BlameQRLabel"))->Caption, "");
        EXPECT_EQ(Texte(m, "QRLabelDiscipline"), "Discipline");
        EXPECT_EQ(Texte(m, "TotalPointQRLabel"), N(123.5));
        EXPECT_EQ(Texte(m, "TotalCoefQRLabel"), "25");
        EXPECT_EQ(Texte(m, "AppreciationTravailQRLabel"), "Bien");
        EXPECT_EQ(Texte(m, "SanctionTravailQRLabel"), "Tableau d'Honneur, Félicitations");
        EXPECT_EQ(Texte(m, "QRLabelLeResponsable"), "Le Proviseur");
    }
    // Term 1 (method by period): sequence 2 of A is ranked, of B not.
    {
        auto rep = Layout();
        const TStatBulletin s = CalcStatBulletin("6A", 1, 1, false, 10);
        InitStudentData(rep.get(), eleve.get(), 1, 1, s.Effectif, Year, "Standard", METHODE_MOYENNE_PAR_PERIODE, "###", false, 10, -1);
        InitClassData(rep.get(), classe.get(), 1, 1, s.NbMoyennes, s.Effectif, false, 10, s.MoyenneClasse, s.MoyenneMax, s.MoyenneMin,
                      s.EcartType, "Standard", Year, METHODE_MOYENNE_PAR_PERIODE, false);
        const TQRPageModel m = rep->Prepare();
        EXPECT_EQ(Texte(m, "QRLabelTitre"), "BULLETIN TRIMESTRIEL N° 1");
        // The term table holds 13.25 for A and 11.5 for C, so A is first of two.
        EXPECT_EQ(Texte(m, "RangQRLabel"), "Rang: 1er/2");
        EXPECT_EQ(Texte(m, "AbsenceNJ1QRLabel"), "8");
        EXPECT_EQ(Texte(m, "AbsenceNJ2QRLabel"), "16");
        EXPECT_EQ(Texte(m, "AbsenceNJQRLabel"), "24");
        // On a term card these labels hold a count of sequences, not "Oui": the 8 hours of
        // sequence 1 bring one warning and the 16 of sequence 2 one blame.
        EXPECT_EQ(Texte(m, "AvertissementQRLabel"), "1");
        EXPECT_EQ(Texte(m, "BlameQRLabel"), "1");
        EXPECT_EQ(Texte(m, "Moyenne1QRLabel"), N(15.5));
        EXPECT_EQ(Texte(m, "Moyenne2QRLabel"), N(11));
        EXPECT_EQ(Texte(m, "FormuleMoyQRLabel"), "Moyenne = Somme(Moy. SEQ)/2");
        EXPECT_EQ(Texte(m, "TitreNote1QRLabel"), "SEQ1");
    }
    {
        const auto b = Eleve("B");
        auto rep = Layout();
        InitStudentData(rep.get(), b.get(), 1, 1, 2, Year, "Standard", METHODE_MOYENNE_PAR_PERIODE, "###", false, 10, -1);
        // B has no term average: the message of the missing average, then the rest is left.
        EXPECT_EQ(DialogTest::Texts().size(), 2);
    }
    // The year.
    {
        // Clears the messages that B's card left, so that the check for no message below concerns
        // the year card alone.
        DialogTest::Reset();
        auto rep = Layout();
        // The year has no period number, so -1 is passed. A with 14.5 and C with 7 make a class of
        // two.
        const TStatBulletin s = CalcStatBulletin("6A", 2, -1, false, 10);
        InitStudentData(rep.get(), eleve.get(), 2, -1, s.Effectif, Year, "Standard", METHODE_MOYENNE_PAR_PERIODE, "###", false, 10, -1);
        const TQRPageModel m = rep->Prepare();
        EXPECT_TRUE(DialogTest::Texts().isEmpty()) << DialogTest::Texts().join('\n').toStdString();
        EXPECT_EQ(Texte(m, "RangAnnuelQRLabel"), "Rang annuel: 1er/2");
        EXPECT_EQ(Texte(m, "MoyenneAnnuelleQRLabel"), "Moyenne annuelle: " + N(14.5) + "/20");
        EXPECT_EQ(Texte(m, "DecisionConseilDeClasseQRLabel"), "Promu(e) en classe supérieure");
        // A lacks sequences 3 to 6: every period unranked, the note, then the formula over the ranked ones.
        EXPECT_EQ(Texte(m, "Moyenne1QRLabel"), "*NC");
        EXPECT_EQ(Texte(m, "ExplicationQRLabel"), "*NC = Non classé - Moy. Annuelle = SOMME(Moy. SEQ)/0");
        EXPECT_EQ(Texte(m, "AbsenceNJQRLabel"), "24");
    }
}

// Layouts may lack any of the names the filling routines use, so an unknown name must pass without
// a message.
TEST_F(CardBlocks, MissingNamesAreSkippedAndHiddenComponentsPrintNothing)
{
    auto rep = Layout();
    SetLabelCaption(rep.get(), "PasDansCeModele", "x");
    SetLabelCaption(rep.get(), "qrlabeltitre", "Titre");  // any letter case
    EXPECT_TRUE(DialogTest::Texts().isEmpty());
    HideClassProfile(rep.get());
    HideReportLabel(FindReportComponent(rep.get(), "QRLabelClasse"));
    // The caption is set after hiding on purpose: a later filling routine must not bring a hidden
    // label back.
    SetLabelCaption(rep.get(), "QRLabelClasse", "encore");
    const TQRPageModel m = rep->Prepare();
    EXPECT_EQ(Texte(m, "QRLabelTitre"), "Titre");
    EXPECT_EQ(Texte(m, "QRLabelClasse"), "<absent>") << "a hidden label prints nothing";

    QImage photo(10, 10, QImage::Format_RGB32);
    photo.fill(Qt::red);
    SetPhotoEleveParDefaut(photo);
    rep->FindBand("TitleBand1")->AddImage("PhotoQRImage", 0, 0, 10, 10);
    // Without a picture the last argument decides: true puts in the default photo, false clears
    // the image. The red photo from the first call is still there at the second, so a null picture
    // shows that it was really removed.
    SetImagePicture(rep.get(), "PhotoQRImage", nullptr, true);
    EXPECT_EQ(qobject_cast<TQRImage*>(FindReportComponent(rep.get(), "PhotoQRImage"))->Picture.pixelColor(1, 1), QColor(Qt::red));
    SetImagePicture(rep.get(), "PhotoQRImage", nullptr, false);
    EXPECT_TRUE(qobject_cast<TQRImage*>(FindReportComponent(rep.get(), "PhotoQRImage"))->Picture.isNull());
}

TEST_F(CardBlocks, TermReminderAndExplanation)
{
    TQuickRep rep(nullptr, "QuickRep1");
    TQRBand* b = rep.AddBand(rbTitle, "TitleBand1", 20);
    TQRLabel* l[4];
    for (int i = 0; i < 4; ++i) l[i] = b->AddLabel(QStringLiteral("RappelMoy%1QRLabel").arg(i + 1), 0, i * 3, 80, 3);
    // Starts as true so that the check after the first call proves the routine resets it.
    bool nc = true;
    // Term 1 has no earlier sequence to recall, so the first label stays empty.
    RappelMoyenneBulletinTrimestriel(Year, "A", "6A", "FR", 1, l[0], l[1], l[2], l[3], nc);
    EXPECT_TRUE(l[0]->Caption.isEmpty());
    EXPECT_FALSE(nc);
    Exec("INSERT INTO moyenne_seq(eleve, `sequence`, moyenne, classe) VALUES ('A', '3', 10, '1')");
    // The card of term 2 recalls sequences 1 and 2. B ties with A in the first and is unranked in
    // the second, which raises `nc`. The third label stays empty although the class now has an
    // average in sequence 3.
    RappelMoyenneBulletinTrimestriel(Year, "B", "6A", "EN", 2, l[0], l[1], l[2], l[3], nc);
    EXPECT_EQ(l[0]->Caption, "SEQ1: " + N(15.5) + "/20 -- 1st ex/4");
    EXPECT_EQ(l[1]->Caption, "SEQ2: *NC");
    EXPECT_TRUE(nc);
    EXPECT_TRUE(l[2]->Caption.isEmpty());

    // The two sequences of term 1 get weights of 40 and 60 percent, set up on different subjects.
    // The explanation lists the evaluations of both sequences in turn, with weights as fractions,
    // and divides by 2.
    AddSetup("6A", "MATH", "1", {{"Devoir", 40}, {"Examen", 60}});
    AddSetup("6A", "FRAN", "2", {{"Devoir", 40}, {"Examen", 60}});
    QString explication;
    GetExplicationNoteTrimestrielle(1, "6A", explication);
    // The weights are written with the locale's decimal sign, so the expected text is built the
    // same way.
    const QString p4 = QLocale().toString(0.4, 'g', 15), p6 = QLocale().toString(0.6, 'g', 15);
    EXPECT_EQ(explication, "(Devoir*" + p4 + "+Examen*" + p6 + "+Devoir*" + p4 + "+Examen*" + p6 + ")/2");
    // Term 3 has no evaluations: the brackets stay empty, and the text left from term 1 is
    // replaced, not extended.
    GetExplicationNoteTrimestrielle(3, "6A", explication);
    EXPECT_EQ(explication, "()/2");
    // The total comes before the number passed in the arguments, the reverse of the printed order.
    SetLabelSubjectsPassed(l[3], 9, 7);
    EXPECT_EQ(l[3]->Caption, "Number of subjects passed : 7/9");
}
