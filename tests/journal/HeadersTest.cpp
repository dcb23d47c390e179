// The school header of the printouts, filled on a test report from `configuration` and the
// school-identity parameters, in both languages.

#include "DbTest.h"
#include "QuickRep.h"
#include "RoundTrips.h"
#include "TALVENFonctionsU.h"
#include "UnitParametres.h"

#include <QColor>

#include <thread>

// Checks three header routines by running them on a one-band report and reading back the captions.
// Every label starts with the caption "conçu", so a label that still shows it was left alone by
// the routine. School() stores different values in the parameters and in the configuration row, so
// the text found in a caption also tells which source was read. Tests that need a school call
// School() before the routine, while the others check what is shown when rows are missing.
class HeadersTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        rep = new TQuickRep(nullptr, QStringLiteral("QuickRep1"));
        TQRBand* band = rep->AddBand(rbTitle, QStringLiteral("TitleBand1"), 40);
        // The names must stay exactly as the routines expect: InitReportHeader gets only the
        // report and the year, so it can reach these labels by name alone.
        for (const char* name : {"QRLabelTitre1FR", "QRLabelTitre2FR", "QRLabelTitre3FR", "QRLabelTitre1EN", "QRLabelTitre2EN",
                                 "QRLabelTitre3EN", "QRLabelNomEtablissementFrancais", "QRLabelNomEtablissementAnglais",
                                 "QRLabelDeviseFrancais", "QRLabelDeviseAnglais", "QRLabelBoitePostaleTelephoneVilleFrancais",
                                 "QRLabelBoitePostaleTelephoneVilleAnglais", "QRLabelAnneeScolaireFrancais",
                                 "QRLabelAnneeScolaireAnglais"})
            band->AddLabel(QLatin1String(name), 0, 0, 50, 4, QStringLiteral("conçu"));
        logo = band->AddImage(QStringLiteral("LogoQRImage"), 60, 0, 20, 20);
        // The format matters for the later comparison: QImage equality also looks at the pixel
        // format, so the logo is converted back to RGB32 before it is compared with this image.
        picture = QImage(8, 8, QImage::Format_RGB32);
        picture.fill(QColor(0, 128, 0));
    }
    void TearDown() override
    {
        // The report was built with a null owner, so the fixture deletes it itself.
        delete rep;
        DbTest::TearDown();
    }
    TQRLabel* L(const char* name) const { return rep->Find<TQRLabel>(QLatin1String(name)); }
    // The result of the lookup is dereferenced at once, so the name must be one of those SetUp put
    // on the band.
    QString C(const char* name) const { return L(name)->Caption; }
    void SetParam(const char* key, const QString& value)
    {
        // Text values go in with "CH" and an empty image; the logo in School() is the reverse,
        // "IM" with an empty value and a picture.
        TParametre::Update(Year, QLatin1String(key), value, QStringLiteral("essai"), QStringLiteral("CH"), QImage());
    }
    void Documents(bool logoFollows)
    {
        // The six title labels are not passed, which is why their captions must come out
        // unchanged.
        InitDocumentsHeader(logoFollows, logo, L("QRLabelNomEtablissementFrancais"), L("QRLabelNomEtablissementAnglais"),
                            L("QRLabelDeviseFrancais"), L("QRLabelDeviseAnglais"), L("QRLabelBoitePostaleTelephoneVilleFrancais"),
                            L("QRLabelBoitePostaleTelephoneVilleAnglais"), L("QRLabelAnneeScolaireFrancais"),
                            L("QRLabelAnneeScolaireAnglais"), Year);
    }
    // Each routine's own source: the parameters set first (a parameter written keeps its column of
    // configuration equal, while the table has no row yet), then a row that differs from them.
    void School()
    {
        // No French name is set among these parameters: it exists only in the configuration row
        // below.
        SetParam("TALVEN_SCHOOL_NAME_EN", QStringLiteral("Government High School Akwa"));
        SetParam("TALVEN_SCHOOL_DEVISE_FR", QStringLiteral("Discipline - Travail - Succès"));
        SetParam("TALVEN_SCHOOL_DEVISE_EN", QStringLiteral("Discipline - Work - Success"));
        SetParam("TALVEN_SCHOOL_POBOX", QStringLiteral("4032"));
        SetParam("TALVEN_SCHOOL_PHONE_NUMBER", QStringLiteral("699 00 11 22"));
        SetParam("TALVEN_SCHOOL_CITY", QStringLiteral("Douala"));
        TParametre::Update(Year, QStringLiteral("TALVEN_LOGO_ETABLISSEMENT"), QString(), QStringLiteral("Logo"), QStringLiteral("IM"), picture);
        // Box and telephone differ from the parameters (12 against 4032, 233 42 00 00 against 699
        // 00 11 22), so a caption shows its source. The town is Douala in both and proves nothing
        // about it.
        Exec(QStringLiteral("INSERT INTO configuration (nom_fr, nom_en, devise_fr, devise_en, boite_postale, ville, telephone) VALUES "
                            "('Lycée d''Akwa', 'Akwa High School (conf)', 'Travail (conf)', 'Work (conf)', '12', 'Douala', '233 42 00 00')"));
    }

    TQuickRep* rep = nullptr;
    TQRImage* logo = nullptr;
    QImage picture;
};

TEST_F(HeadersTest, DocumentsHeaderInBothLanguagesAndTheLogoRule)
{
    School();
    Documents(true);
    // The French name comes from configuration, while the English name, the mottoes and the
    // address line come from the parameters.
    EXPECT_EQ(C("QRLabelNomEtablissementFrancais"), QStringLiteral("Lycée d'Akwa"));
    EXPECT_EQ(C("QRLabelNomEtablissementAnglais"), QStringLiteral("Government High School Akwa"));
    EXPECT_EQ(C("QRLabelDeviseFrancais"), QStringLiteral("Discipline - Travail - Succès"));
    EXPECT_EQ(C("QRLabelDeviseAnglais"), QStringLiteral("Discipline - Work - Success"));
    EXPECT_EQ(C("QRLabelBoitePostaleTelephoneVilleFrancais"), QStringLiteral("B.P. 4032 Tél. 699 00 11 22 Douala"));
    EXPECT_EQ(C("QRLabelBoitePostaleTelephoneVilleAnglais"), QStringLiteral("P.O. Box 4032 Phone 699 00 11 22 Douala"));
    EXPECT_EQ(C("QRLabelAnneeScolaireFrancais"), QStringLiteral("Année scolaire: ") + Year);
    EXPECT_EQ(C("QRLabelAnneeScolaireAnglais"), QStringLiteral("Academic year: ") + Year);
    EXPECT_EQ(C("QRLabelTitre1FR"), QStringLiteral("conçu"));  // national lines are not this routine's
    EXPECT_TRUE(logo->Enabled);
    EXPECT_EQ(logo->Picture.convertToFormat(QImage::Format_RGB32), picture);

    // The logo parameter hides the logo only when the caller asks it to follow the parameter.
    SetParam("REPORT_DISPLAY_LOGO_ON_REPORT", QStringLiteral("0"));
    Documents(true);
    EXPECT_FALSE(logo->Enabled);
    // The parameter is still "0" here and the logo was just disabled, so this also checks that the
    // routine turns the logo on again.
    Documents(false);
    EXPECT_TRUE(logo->Enabled);

    // The page model shows what was filled.
    const TQRPageModel model = rep->Prepare();
    // Stops the test if the count is wrong, since Pages[0] is indexed just after.
    ASSERT_EQ(model.PageCount(), 1);
    ASSERT_TRUE(model.Pages[0].Find(QStringLiteral("QRLabelDeviseAnglais")));
    EXPECT_EQ(model.Pages[0].Find(QStringLiteral("QRLabelDeviseAnglais"))->Text, QStringLiteral("Discipline - Work - Success"));
}

// Inside a batch's memory the header of each card takes the school's name read once for the batch,
// not once a card; a worker given what the print read does not read it; a write of the school's
// identity has it read again.
TEST_F(HeadersTest, ABatchReadsTheSchoolNameOnceForAllItsCards)
{
    School();
    // Never used by name afterwards: the static calls below rely on it being alive, so it must
    // stay in scope until the end of the test.
    const TParametre::TCache memoire;
    TParametre::TCache::Precharger(Year);
    Documents(true);  // the first card reads what it needs
    // Counted after the first card, so that the reads that card needed are left out of the
    // difference.
    const qint64 avant = StatementsRun();
    for (int carte = 0; carte < 3; ++carte) {
        // Without this reset the check would pass on the text left by the previous card.
        L("QRLabelNomEtablissementFrancais")->Caption = QStringLiteral("conçu");
        Documents(true);
        EXPECT_EQ(C("QRLabelNomEtablissementFrancais"), QStringLiteral("Lycée d'Akwa")) << carte;
    }
    EXPECT_EQ(StatementsRun() - avant, 0);

    // Taken before the thread starts and handed to it by reference; the join comes before the
    // results are read.
    const TParametre::TCache::TLus lus = TParametre::TCache::Lus();
    std::optional<QString> nom;
    // Starts at -1 so that the check for 0 can only pass if the thread stored its count.
    qint64 instructions = -1;
    std::thread fil([&] {
        // The worker opens a memory of its own, then fills it from the values taken over, before
        // asking for the name.
        const TParametre::TCache sien;
        TParametre::TCache::Reprendre(lus);
        const qint64 debut = StatementsRun();
        nom = TParametre::NomEtablissementFr();
        instructions = StatementsRun() - debut;
    });
    fil.join();
    EXPECT_EQ(nom, std::optional<QString>(QStringLiteral("Lycée d'Akwa")));
    EXPECT_EQ(instructions, 0);

    // This direct SQL does not go through TParametre, so the remembered name has to be dropped by
    // the next call.
    Exec(QStringLiteral("UPDATE configuration SET nom_fr = 'Lycée bilingue d''Akwa'"));
    // The key given is the English name, yet the French name held in configuration must be read
    // again too.
    TParametre::OublierLus(Year, {QStringLiteral("TALVEN_SCHOOL_NAME_EN")});
    Documents(true);
    EXPECT_EQ(C("QRLabelNomEtablissementFrancais"), QStringLiteral("Lycée bilingue d'Akwa"));
}

TEST_F(HeadersTest, EmptySchoolGivesBarePrefixesAndMissingLabelsAreSkipped)
{
    // No configuration row: the French name keeps its design caption; nothing set gives bare prefixes.
    Exec(QStringLiteral("DELETE FROM parametres WHERE nom LIKE 'TALVEN_SCHOOL_%'"));
    // The null arguments stand for labels the report lacks. The French year label exists but is
    // not passed, so it must keep "conçu".
    InitDocumentsHeader(true, nullptr, L("QRLabelNomEtablissementFrancais"), nullptr, L("QRLabelDeviseFrancais"), nullptr,
                        L("QRLabelBoitePostaleTelephoneVilleFrancais"), L("QRLabelBoitePostaleTelephoneVilleAnglais"), nullptr,
                        nullptr, Year);
    EXPECT_EQ(C("QRLabelNomEtablissementFrancais"), QStringLiteral("conçu"));
    EXPECT_EQ(C("QRLabelDeviseFrancais"), QString());
    // Box, telephone and town are empty but their separators remain: "B.P. " then " Tél. " then "
    // " gives two spaces after each prefix.
    EXPECT_EQ(C("QRLabelBoitePostaleTelephoneVilleFrancais"), QStringLiteral("B.P.  Tél.  "));
    EXPECT_EQ(C("QRLabelBoitePostaleTelephoneVilleAnglais"), QStringLiteral("P.O. Box  Phone  "));
    EXPECT_EQ(C("QRLabelAnneeScolaireFrancais"), QStringLiteral("conçu"));
}

TEST_F(HeadersTest, GoldenHeaderWordsTheYearInTheClassLanguage)
{
    School();
    struct Case { const char* langue; QString expected; };
    // The language is compared with its case: "EN" gives the English wording, while "en" falls to
    // the French one.
    const Case cases[] = {{"EN", QStringLiteral("Academic year: ") + Year},
                          {"FR", QStringLiteral("Année scolaire: ") + Year},
                          {"en", QStringLiteral("Année scolaire: ") + Year}};
    for (const Case& c : cases) {
        // This routine takes a single year label, worded by the language passed last.
        InitBulletinGoldenHeader(true, logo, L("QRLabelNomEtablissementFrancais"), L("QRLabelNomEtablissementAnglais"),
                                 L("QRLabelDeviseFrancais"), L("QRLabelDeviseAnglais"), L("QRLabelBoitePostaleTelephoneVilleFrancais"),
                                 L("QRLabelBoitePostaleTelephoneVilleAnglais"), L("QRLabelAnneeScolaireFrancais"), Year,
                                 QLatin1String(c.langue));
        EXPECT_EQ(C("QRLabelAnneeScolaireFrancais"), c.expected) << c.langue;
        EXPECT_EQ(C("QRLabelNomEtablissementAnglais"), QStringLiteral("Government High School Akwa"));
        EXPECT_EQ(C("QRLabelBoitePostaleTelephoneVilleAnglais"), QStringLiteral("P.O. Box 4032 Phone 699 00 11 22 Douala"));
    }
}

TEST_F(HeadersTest, ReportHeaderFindsItsLabelsByName)
{
    // Title parameters with their defaults when a row is missing.
    Exec(QStringLiteral("DELETE FROM parametres WHERE nom = 'TALVEN_HEADER_TILTE_2_EN'"));
    SetParam("TALVEN_HEADER_TILTE_1_FR", QStringLiteral("RÉPUBLIQUE DU CAMEROUN"));
    // No configuration row: blank lines, the year lines, no logo.
    logo->Picture = picture;
    InitReportHeader(rep, Year);
    EXPECT_EQ(C("QRLabelTitre1FR"), QStringLiteral("RÉPUBLIQUE DU CAMEROUN"));
    // Its parameter row was deleted above, so this text is the routine's default.
    EXPECT_EQ(C("QRLabelTitre2EN"), QStringLiteral("Peace-Work-Fatherland"));
    EXPECT_EQ(C("QRLabelTitre3EN"), QStringLiteral("MINISTRY OF SECONDARY EDUCATION"));
    // Unlike InitDocumentsHeader, which keeps the design caption when there is no configuration
    // row, this routine empties the name.
    EXPECT_EQ(C("QRLabelNomEtablissementFrancais"), QString());
    EXPECT_EQ(C("QRLabelBoitePostaleTelephoneVilleAnglais"), QString());
    EXPECT_EQ(C("QRLabelAnneeScolaireAnglais"), QStringLiteral("Academic year: ") + Year);
    // A picture was assigned before the call, so a null one here shows that the routine cleared
    // it.
    EXPECT_TRUE(logo->Picture.isNull());

    // With the school: everything from `configuration`, "PO Box" in English.
    School();
    InitReportHeader(rep, Year);
    // School() also set an English name parameter; the "(conf)" text shows that this routine takes
    // the configuration row instead.
    EXPECT_EQ(C("QRLabelNomEtablissementAnglais"), QStringLiteral("Akwa High School (conf)"));
    EXPECT_EQ(C("QRLabelDeviseFrancais"), QStringLiteral("Travail (conf)"));
    EXPECT_EQ(C("QRLabelBoitePostaleTelephoneVilleFrancais"), QStringLiteral("B.P. 12 Tél. 233 42 00 00 Douala"));
    EXPECT_EQ(C("QRLabelBoitePostaleTelephoneVilleAnglais"), QStringLiteral("PO Box 12 Phone 233 42 00 00 Douala"));

    // A report without some of the labels is filled for those it has.
    TQuickRep partial(nullptr, QStringLiteral("QuickRep2"));
    // The name is written in lower case, so the label is filled only if the lookup ignores case.
    TQRLabel* only = partial.AddBand(rbTitle, QStringLiteral("B"), 10)->AddLabel(QStringLiteral("qrlabeldevisefrancais"), 0, 0, 10, 4);
    EXPECT_NO_THROW(InitReportHeader(&partial, Year));
    EXPECT_EQ(only->Caption, QStringLiteral("Travail (conf)"));
    EXPECT_TRUE(DialogTest::Messages().empty());
}
