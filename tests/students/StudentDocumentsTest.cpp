// The school certificate (or attestation) and the transfer request of one student.

#include "StudentFixture.h"

#include "TALVENFonctionsU.h"

#include "CertificatDeScolariteU.h"
#include "DemandeTransfert.h"
#include "DemandeTransfertElt.h"
#include "DonneesDocumentsEleve.h"
#include "GlyphesListe.h"
#include "IntervalleHorloge.h"
#include "LoginState.h"
#include "MenuRegistry.h"
#include "QuickRep.h"
#include "ReportPreview.h"
#include "StudentsMenu.h"

#include <QBuffer>
#include <QComboBox>
#include <QImage>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>

#include <functional>

namespace {
// Checks a student's school certificate (or attestation) and transfer request by writing database
// rows, asking the forms to print, and reading the report's texts back by item name. SetUp writes
// the school's configuration and header parameters, and each test adds the averages, decisions or
// years its case needs. A form has to accept the student before its report is prepared, so the
// print or fill call is asserted first. Refusals are read from the dialogs DialogTest records,
// which are reset where an earlier message would be counted too. This lookup reads the first page
// only and gives an empty string for a missing item as well as for an item without text.
QString Texte(const TQRPageModel& m, const char* nom)
{
    const TQRPageItem* i = m.Pages.isEmpty() ? nullptr : m.Pages.first().Find(QLatin1String(nom));
    return i ? i->Text : QString();
}
} // namespace

// The tests lean on students E1 and E2, which come from the base fixture: E1 starts with all the
// certificate needs, while E2 lacks a birthplace and a mother.
class StudentDocumentsTest : public StudentTest {
protected:
    void SetUp() override
    {
        // The base has to run first: the statements below update E1's row and use YearDb, both of
        // which it provides.
        StudentTest::SetUp();
        // The birth date is counted back from today, so E1 is 14 on whatever day the tests run and
        // stays within the configured ages of 5 to 30. A fixed date would drift out of that range
        // in time and make the certificate refuse E1.
        Exec(QStringLiteral("INSERT INTO configuration (nom_fr, nom_en, boite_postale, telephone, ville, prefixe_region, region, "
                            "prefixe_departement, departement, localisation, prefixe_qualite_responsable, qualite_responsable, "
                            "age_min, age_max) VALUES ('Lycée Bilingue', 'Bilingual High School', '12', '222', 'Yaoundé', 'du', "
                            "'Centre', 'du', 'Mfoundi', 'Yaoundé', 'Le', 'Proviseur', 5, 30);"
                            "UPDATE eleve SET dnais = DATE_SUB(CURDATE(), INTERVAL 14 YEAR) WHERE mat = 'E1'"));
        Parametres(YearDb, QStringLiteral("Chef"));
    }
    // The header parameters of a year database, the head's name given.
    void Parametres(const QString& base, const QString& chef)
    {
        // The database name becomes part of the SQL text as an identifier, so it is quoted before
        // it is inserted.
        const QString b = QuoteIdentifier(base);
        // Only existing rows are changed, and ELSE valeur_text keeps the parameters not named here
        // as they were; without it they would become NULL. The location is 'Nkolbisson' where the
        // configuration row says 'Yaoundé', so the certificate's "Fait à Nkolbisson" shows that
        // its place is taken from these parameters.
        Exec(QStringLiteral("UPDATE %1.parametres SET valeur_text = CASE nom "
                            "WHEN 'TALVEN_SCHOOL_REGION_PREFIX' THEN 'du' WHEN 'TALVEN_SCHOOL_REGION_FR' THEN 'Centre' "
                            "WHEN 'TALVEN_SCHOOL_DIVISION_PREFIX' THEN 'du' WHEN 'TALVEN_SCHOOL_POBOX' THEN '12' "
                            "WHEN 'TALVEN_SCHOOL_PHONE_NUMBER' THEN '222' WHEN 'TALVEN_SCHOOL_CITY' THEN 'Yaoundé' "
                            "WHEN 'TALVEN_SCHOOL_LOCATION' THEN 'Nkolbisson' WHEN 'TALVEN_CHIEF_CIVILITY' THEN 'M.' "
                            "WHEN 'TALVEN_CHIEF_NAME' THEN '%2' ELSE valeur_text END")
                 .arg(b, chef));
    }
};

TEST_F(StudentDocumentsTest, CertificateChecksAreCollectedIntoOneMessage)
{
    // An empty string means that there is nothing to object to, so the certificate can print.
    EXPECT_EQ(RefusCertificat(LireEleveCertificat(QStringLiteral("E1"))), QString());
    // E2: no birthplace, no mother.
    EXPECT_EQ(RefusCertificat(LireEleveCertificat(QStringLiteral("E2"))),
              QStringLiteral("\r\n- Veuillez saisir le lieu de naissance de cet élève\r\n- Veuillez saisir les noms des parents de cet élève"));
    // An age out of the configured range comes first.
    Exec(QStringLiteral("UPDATE eleve SET dnais = DATE_SUB(CURDATE(), INTERVAL 3 YEAR), mere = NULL WHERE mat = 'E1'"));
    // E1 is now 3, below the minimum of 5, and has no mother, while the birthplace is still set
    // and so is not named. Clearing the mother alone is enough for the message about the parents.
    // The age reason has no leading line break but the other reasons have one, which is why E2's
    // text above starts with a break and this one does not.
    EXPECT_EQ(RefusCertificat(LireEleveCertificat(QStringLiteral("E1"))),
              QStringLiteral("- Age invalide - Élève trop jeune\r\n- Veuillez saisir les noms des parents de cet élève"));

    TCertificatDeScolariteF f;
    EXPECT_FALSE(f.PrintCertificatDeScolarite(QStringLiteral("E2")));
    // E2 has two reasons for refusal but gets a single error dialog, as the reasons are joined
    // before anything is shown.
    EXPECT_EQ(DialogTest::Messages().size(), 1u);
    EXPECT_EQ(DialogTest::Messages()[0].type, TMsgDlgType::mtError);

    // A prefix ending in an apostrophe is joined directly, "L'" giving "L'Proviseur"; the others
    // are followed by a space. An empty prefix keeps that space, so the expected text is "
    // Proviseur" with a leading blank.
    const struct {
        const char *prefixe, *attendu;
    } cas[] = {{"L'", "L'Proviseur"}, {"Le", "Le Proviseur"}, {"", " Proviseur"}};
    for (const auto& c : cas) EXPECT_EQ(QualiteSignataire(QLatin1String(c.prefixe), QStringLiteral("Proviseur")), QLatin1String(c.attendu));
}

TEST_F(StudentDocumentsTest, CertificateOfTheActiveYear)
{
    TCertificatDeScolariteF f;
    // The interval opens before the print and is closed once the report is prepared. The date
    // printed at the foot is then compared with the dates this span allows, so that a run passing
    // midnight does not fail.
    TIntervalleHorloge impression(TIntervalleHorloge::Poste);
    ASSERT_TRUE(f.PrintCertificatDeScolarite(QStringLiteral("E1")));
    const TQRPageModel m = f.QuickRepCertificatDeScolarite->Prepare();
    impression.Fermer();
    // The lookups below read only the first page, so a second page would go unnoticed without this
    // check.
    ASSERT_EQ(m.Pages.size(), 1);
    // The session's year is the active one here, which selects the title "CERTIFICAT" and the
    // present tense "Est élève". For an earlier year the next test expects "ATTESTATION" and "A
    // été élève".
    EXPECT_EQ(Texte(m, "TitreQRLabel"), QStringLiteral("CERTIFICAT DE SCOLARITE"));
    EXPECT_EQ(Texte(m, "QRLabel10"), QStringLiteral("Est élève, inscrit(e) dans mon établissement en classe de "));
    EXPECT_EQ(Texte(m, "QRLabelNomEleve"), QStringLiteral("Abena Luc"));
    // The trailing space belongs to the printed text, and the comparison is exact.
    EXPECT_EQ(Texte(m, "QRLabelCivilite"), QStringLiteral("M "));
    EXPECT_EQ(Texte(m, "QRLabelClasseEleve"), QStringLiteral("6A"));
    EXPECT_EQ(Texte(m, "QRLabelMatriculeEleve"), QStringLiteral("E1"));
    EXPECT_EQ(Texte(m, "QRLabelAnneeScolaireFrancais"), Year);
    EXPECT_EQ(Texte(m, "QRLabelNomDeLaMere"), QStringLiteral("Marie"));
    EXPECT_EQ(Texte(m, "QRLabelDelegationRegionale"), QStringLiteral("Délégation Régionale du Centre"));
    EXPECT_EQ(Texte(m, "QRLabelDelegationDepartementale"), QStringLiteral("Délégation Départementale du Mfoundi"));
    EXPECT_EQ(Texte(m, "QRLabelNomEtablissementFrancais"), QStringLiteral("Lycée Bilingue"));
    EXPECT_EQ(Texte(m, "QRLabelBoitePostaleTelephoneVilleFrancais"), QStringLiteral("B.P. 12 Tél. 222 Yaoundé"));
    EXPECT_EQ(Texte(m, "QRLabelNomResponsable"), QStringLiteral("M. Chef"));
    // The head's title stands without its prefix before the school's name, but with it on the
    // signature line: "Proviseur du Lycée Bilingue" against "Le Proviseur".
    EXPECT_EQ(Texte(m, "QRLabelQualiteDuResponsableEtEtablissement"), QStringLiteral("Proviseur du Lycée Bilingue"));
    EXPECT_EQ(Texte(m, "QRLabelQualiteResponsable"), QStringLiteral("Le Proviseur"));
    EXPECT_TRUE(EstLUn(Texte(m, "QRLabelFaitVIlle"),
                       impression.Textes(QStringLiteral("dd/MM/yyyy"), QStringLiteral("Fait à Nkolbisson, le %1"))));

    // End to end: the PDF carries the student and the title.
    const QString pdf = QDir::temp().filePath(QStringLiteral("certificat.pdf"));
    f.QuickRepCertificatDeScolarite->ExportToPDF(pdf);
    QProcess p;
    // The "-" argument makes pdftotext write to its standard output, which is read below without
    // an intermediate text file.
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    // The wait has no time limit, but it returns false when the program cannot be started, so a
    // machine without pdftotext stops the test here.
    ASSERT_TRUE(p.waitForFinished(-1));
    const QString texte = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(texte.contains(QStringLiteral("CERTIFICAT DE SCOLARITE"))) << texte.toStdString();
    EXPECT_TRUE(texte.contains(QStringLiteral("Abena Luc"))) << texte.toStdString();
}

TEST_F(StudentDocumentsTest, AttestationOfAnEarlierYearTakesTheActiveYearsHeader)
{
    // The login's year is no longer the active one: the next year, with its own school name and
    // head, is (in the central database of the settings, whatever its name).
    const QString suivante = AddYear(1);
    // One statement moves the flag, setting '1' on the next year and '0' on all the others, so
    // that exactly one year is active afterwards.
    Exec(QStringLiteral("UPDATE %1.annee_scolaire SET active = IF(code = '%2', '1', '0')").arg(QuoteIdentifier(CentralDb), suivante));
    // SetUp filled only the current year's tables, so the new year needs its own configuration row
    // and header parameters. Its names differ from the first year's, which lets the checks below
    // tell which database the header was read from.
    Exec(QStringLiteral("INSERT INTO %1.configuration (nom_fr, departement) VALUES ('Lycée Nouveau', 'Lekié')")
             .arg(QuoteIdentifier(YearDatabaseName(suivante))));
    Parametres(YearDatabaseName(suivante), QStringLiteral("Nouveau Chef"));
    // The active year was changed directly in the database, so the session's flag is set by hand
    // to agree with it.
    Session().AnneeActive = false;
    EXPECT_EQ(AnneeEnteteCertificat(), suivante);

    TCertificatDeScolariteF f;
    ASSERT_TRUE(f.PrintCertificatDeScolarite(QStringLiteral("E1")));
    const TQRPageModel m = f.QuickRepCertificatDeScolarite->Prepare();
    EXPECT_EQ(Texte(m, "TitreQRLabel"), QStringLiteral("ATTESTATION DE SCOLARITE"));
    EXPECT_EQ(Texte(m, "QRLabel10"), QStringLiteral("A été élève, inscrit(e) dans mon établissement en classe de "));
    // The document mixes two years: the schooling year remains the student's own, while the
    // school, the delegation and the head are those of the active year.
    EXPECT_EQ(Texte(m, "QRLabelAnneeScolaireFrancais"), Year);
    EXPECT_EQ(Texte(m, "QRLabelNomEtablissementFrancais"), QStringLiteral("Lycée Nouveau"));
    EXPECT_EQ(Texte(m, "QRLabelDelegationDepartementale"), QStringLiteral("Délégation Départementale du Lekié"));
    EXPECT_EQ(Texte(m, "QRLabelNomResponsable"), QStringLiteral("M. Nouveau Chef"));

    // No single active year: refused.
    Exec(QStringLiteral("UPDATE %1.annee_scolaire SET active = '0'").arg(QuoteIdentifier(CentralDb)));
    // The dialogs recorded so far are dropped, so the list compared below holds only this refusal.
    DialogTest::Reset();
    EXPECT_FALSE(f.PrintCertificatDeScolarite(QStringLiteral("E1")));
    EXPECT_EQ(DialogTest::Texts(), QStringList{"Aucune année active n'a été trouvée."});
}

TEST_F(StudentDocumentsTest, TransferRequestShowsTermAveragesOrRefuses)
{
    // E1 has a row for each term and sequence, with -1 standing for a student who is not ranked.
    // E2 has the first term only, which is what the refusal at the end of the test rests on.
    Exec(QStringLiteral("INSERT INTO moyenne_trim (eleve, trimestre, moyenne) VALUES ('E1', '1', 12.5), ('E1', '2', 9), ('E1', '3', -1),"
                        " ('E2', '1', 10);"
                        "INSERT INTO moyenne_seq (eleve, `sequence`, moyenne) VALUES ('E1', '1', 11), ('E1', '2', 12), ('E1', '3', 13),"
                        " ('E1', '4', 14), ('E1', '5', 15), ('E1', '6', -1);"
                        "INSERT INTO moyenne_an (eleve, moyenne) VALUES ('E1', 10.75);"
                        "INSERT INTO decision (mat, decision) VALUES ('E1', 'Promu(e)')"));
    // Before 2019/2020 the six sequences.
    const TMoyennesDemande seq = LireMoyennesDemande(QStringLiteral("E1"), QStringLiteral("2018/2019"));
    EXPECT_FALSE(seq.Trimestres);
    // The set counts as complete although the sixth value is -1: a row with -1 is an average that
    // was computed, not a missing one.
    ASSERT_TRUE(seq.Completes);
    EXPECT_EQ(seq.Moyennes, (QList<double>{11, 12, 13, 14, 15, -1}));
    EXPECT_TRUE(AnneeParTrimestres(QStringLiteral("2019/2020")));
    // The whole part is padded to two digits and the decimal mark is a comma, so 9 becomes
    // "09,00/20".
    EXPECT_EQ(TexteMoyenneDemande(9), QStringLiteral("09,00/20"));

    TDemandeTransfertEltForm d;
    d.Preparer();
    d.NomEleve = QStringLiteral("Abena");
    d.PrenomEleve = QStringLiteral("Luc");
    d.Matricule = QStringLiteral("E1");
    d.ClasseEleve = QStringLiteral("6A");
    d.dateNaissance = QStringLiteral("04/03/2012");
    d.LieuNaissance = QStringLiteral("Douala");
    // findText returns -1 for a text that is not in the list, which would leave no level chosen.
    // The object line checked below, ending in "Cinquième", would then differ.
    d.ComboBoxNiveau->setCurrentIndex(d.ComboBoxNiveau->findText(QStringLiteral("Cinquième")));
    d.EditQualiteResponsableEtablisementSOllicite->setText(QStringLiteral("Le Proviseur du Lycée de Mbalmayo"));
    d.MemoMotif->setPlainText(QStringLiteral("Affectation des parents"));
    // This reads the averages and fills the labels of the report held by Demande. It has to
    // succeed before Prepare, otherwise the checks below would read a report that was not filled
    // for E1.
    ASSERT_TRUE(d.RemplirDemande());
    const TQRPageModel m = d.Demande->QuickRepDemandeDeTransfert->Prepare();
    ASSERT_EQ(m.Pages.size(), 1);
    EXPECT_EQ(Texte(m, "QRLabelObjet"), QStringLiteral("Demande de transfert en classe de Cinquième"));
    EXPECT_EQ(Texte(m, "QRLabelNomEleve"), QStringLiteral("Abena Luc - E1"));
    EXPECT_EQ(Texte(m, "QRLabelQualiteDuResponsableEtEtablissement"), QStringLiteral("Le Proviseur du Lycée de Mbalmayo"));
    EXPECT_EQ(Texte(m, "QRLabelAnneeScolaire"), Year);
    EXPECT_EQ(Texte(m, "QRLabelLabelMoyenne1"), QStringLiteral("Moyenne Trimestre 1 :"));
    EXPECT_EQ(Texte(m, "QRLabelMoyenneSequence1"), QStringLiteral("12,50/20"));
    // The third term was stored as -1 and prints as words instead of a mark.
    EXPECT_EQ(Texte(m, "QRLabelMoyenneSequence3"), QStringLiteral("Non Classé(e)"));
    // The report has six places for averages, but a year counted by terms uses three. Places 4 to
    // 6 must therefore be blank in label and value, and the fourth value, index 3 in the array,
    // must also lose its frame.
    EXPECT_EQ(Texte(m, "QRLabelLabelMoyenne4"), QString());
    EXPECT_EQ(Texte(m, "QRLabelMoyenneSequence6"), QString());
    EXPECT_FALSE(d.Demande->QRLabelMoyenneSequence[3]->Frame.DrawTop);
    EXPECT_EQ(Texte(m, "QRLabelMoyenneAnnuelle"), QStringLiteral("10,75/20"));
    EXPECT_EQ(Texte(m, "QRLabelDecisionConseil"), QStringLiteral("Promu(e)"));
    EXPECT_EQ(Texte(m, "QRLabelMotif"), QStringLiteral("Affectation des parents"));
    EXPECT_EQ(Texte(m, "QRLabelDelegationRegionale"), QStringLiteral("DELEGATION REGIONALE du Centre"));
    EXPECT_EQ(Texte(m, "QRLabelDelegationDepartementaleAnglais"), QStringLiteral("DIVISIONAL DELEGATION Mfoundi"));
    EXPECT_EQ(Texte(m, "QRLabelBoitePostaleTelephoneVilleAnglais"), QStringLiteral("PO Box 12 Phone 222 Yaoundé"));
    EXPECT_EQ(Texte(m, "QRLabelNomResponsable"), QStringLiteral("Le Proviseur du Lycée Bilingue"));
    // Only the start is compared, because the day of the run follows it.
    EXPECT_TRUE(Texte(m, "QRLabelLocalite").startsWith(QStringLiteral("Fait à Yaoundé, Le ")));

    // E2 misses two terms: refused, naming them, nothing to preview.
    d.Matricule = QStringLiteral("E2");
    d.NomEleve = QStringLiteral("Bella");
    d.PrenomEleve = QStringLiteral("Ines");
    // The form still holds the level, addressee and motive entered for E1. Only the identity has
    // changed, so the refusal comes from E2's averages and not from an empty field.
    EXPECT_FALSE(d.RemplirDemande());
    EXPECT_EQ(DialogTest::Texts(), QStringList{"Toutes les moyennes trimestrielles ne sont pas calculées pour l'élève E2 - Bella Ines : "
                                               "il manque celles des trimestres 2 et 3. Calculez-les dans Notes > Calculer > "
                                               "Moyennes par classe avant de demander son transfert."});
}

// The year's average and the council's decision print each as it stands: an average computed
// before the decisions prints, and a decision without an average says that the average is not.
TEST_F(StudentDocumentsTest, TheTransferRequestPrintsTheYearAverageAndTheDecisionEachAsItStands)
{
    // All three terms are present in every case below, so the request is never refused and only
    // the year's outcome varies.
    Exec(QStringLiteral("INSERT INTO moyenne_trim (eleve, trimestre, moyenne) VALUES ('E1', '1', 12), ('E1', '2', 9), ('E1', '3', 9.18);"
                        "INSERT INTO moyenne_seq (eleve, `sequence`, moyenne) VALUES ('E1', '1', 11), ('E1', '2', 12), ('E1', '3', 13),"
                        " ('E1', '4', 8), ('E1', '5', 9), ('E1', '6', 7.36)"));
    // The cases build on one another and their order matters. The first adds the average 10.06,
    // the second adds a decision beside it, the third removes the average and leaves the decision,
    // and the fourth removes the decision too. Moving one would change the rows that the next one
    // starts from.
    const struct {
        const char* nom;
        const char* lignes;  // the rows of the student's year outcome
        QString moyenne, decision;
    } cas[] = {
        {"average computed, no decision", "INSERT INTO moyenne_an (eleve, moyenne) VALUES ('E1', 10.06)", QStringLiteral("10,06/20"),
         QStringLiteral("Aucune décision")},
        {"both", "INSERT INTO decision (mat, decision) VALUES ('E1', 'Admis(e)')", QStringLiteral("10,06/20"), QStringLiteral("Admis(e)")},
        {"decision without average", "DELETE FROM moyenne_an WHERE eleve = 'E1'", QStringLiteral("Non calculée"),
         QStringLiteral("Admis(e)")},
        {"neither", "DELETE FROM decision WHERE mat = 'E1'", QStringLiteral("Non calculée"), QStringLiteral("Aucune décision")},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        Exec(QString::fromUtf8(c.lignes));
        // A new form for each case keeps a text printed in the previous one from passing for the
        // current result.
        TDemandeTransfertEltForm d;
        d.Preparer();
        d.NomEleve = QStringLiteral("Abena");
        d.PrenomEleve = QStringLiteral("Luc");
        d.Matricule = QStringLiteral("E1");
        d.ClasseEleve = QStringLiteral("6A");
        d.ComboBoxNiveau->setCurrentIndex(d.ComboBoxNiveau->findText(QStringLiteral("Cinquième")));
        d.EditQualiteResponsableEtablisementSOllicite->setText(QStringLiteral("Le Proviseur du Lycée de Mbalmayo"));
        d.MemoMotif->setPlainText(QStringLiteral("Affectation des parents"));
        ASSERT_TRUE(d.RemplirDemande());
        const TQRPageModel m = d.Demande->QuickRepDemandeDeTransfert->Prepare();
        EXPECT_EQ(Texte(m, "QRLabelMoyenneAnnuelle"), c.moyenne);
        EXPECT_EQ(Texte(m, "QRLabelDecisionConseil"), c.decision);
    }
    // None of the four cases showed a dialog: a missing year average or decision is printed as
    // such and does not stop the request, unlike a missing term.
    EXPECT_TRUE(DialogTest::Texts().isEmpty()) << DialogTest::Texts().join('\n').toStdString();
}

// The request is refused as the student is chosen in the picker, naming the averages missing,
// before the level, the addressee and the motive are typed; the print checks them again.
TEST_F(StudentDocumentsTest, TheTransferRequestIsRefusedAsTheStudentIsChosenNamingTheAveragesMissing)
{
    // The registry outlives a single test, so it is emptied before the forms are registered and
    // again at the end. Opening the picker's action below needs the rights, the registered forms
    // and the link to its menu item to be in place.
    MenuRegistry::Clear();
    DonnerTousLesDroits();
    RegisterStudentsForms();
    MenuRegistry::Rattacher(QStringLiteral("TListInsc.Appel9"), QStringLiteral("ScolariteImprimerDemandedeTransfertMenuItem"));
    // E2 lacks two terms and E1 only the second, which covers both wordings: "celles des
    // trimestres 2 et 3" and "celle du trimestre 2".
    Exec(QStringLiteral("INSERT INTO moyenne_trim (eleve, trimestre, moyenne) VALUES ('E2', '1', 10), ('E1', '1', 12), ('E1', '3', 11)"));
    const struct {
        const char* matricule;
        const char* nom;
        const char* prenom;
        QString refus;
    } cas[] = {
        {"E2", "Bella", "Ines", QStringLiteral("Toutes les moyennes trimestrielles ne sont pas calculées pour l'élève E2 - Bella Ines : il "
                                               "manque celles des trimestres 2 et 3. Calculez-les dans Notes > Calculer > Moyennes par "
                                               "classe avant de demander son transfert.")},
        {"E1", "Abena", "Luc", QStringLiteral("Toutes les moyennes trimestrielles ne sont pas calculées pour l'élève E1 - Abena Luc : il "
                                              "manque celle du trimestre 2. Calculez-les dans Notes > Calculer > Moyennes par classe "
                                              "avant de demander son transfert.")},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.matricule);
        DialogTest::Reset();
        TMenuContext context;
        context.Params.insert(QStringLiteral("Matricule"), QString::fromLatin1(c.matricule));
        context.Params.insert(QStringLiteral("Nom"), QString::fromLatin1(c.nom));
        context.Params.insert(QStringLiteral("Prenom"), QString::fromLatin1(c.prenom));
        context.Params.insert(QStringLiteral("CodeClasse"), QStringLiteral("6A"));
        bool ouvert = false;
        // The handler writes to this pass's own flag, so it is registered anew in each pass.
        // Returning mrCancel closes the dialog at once should it open.
        DialogTest::OnForm(QStringLiteral("DemandeTransfertEltForm"), [&](QDialog*) {
            ouvert = true;
            return int(mrCancel);
        });
        // Open returns true even though the request is refused, so its result does not tell
        // whether the dialog appeared. The flag checked next does.
        ASSERT_TRUE(MenuRegistry::Open(QStringLiteral("TListInsc.Appel9"), context));
        EXPECT_FALSE(ouvert) << "the dialog opened for a request that cannot print";
        ASSERT_EQ(DialogTest::Texts(), QStringList{c.refus});
        EXPECT_EQ(DialogTest::Messages().front().type, TMsgDlgType::mtError);
    }
    // Once computed, the dialog opens.
    Exec(QStringLiteral("INSERT INTO moyenne_trim (eleve, trimestre, moyenne) VALUES ('E1', '2', 9)"));
    DialogTest::Reset();
    bool ouvert = false;
    DialogTest::OnForm(QStringLiteral("DemandeTransfertEltForm"), [&](QDialog*) {
        ouvert = true;
        return int(mrCancel);
    });
    // Only the matricule is passed this time: the names serve the refusal's text, and the dialog
    // opens without them.
    TMenuContext context;
    context.Params.insert(QStringLiteral("Matricule"), QStringLiteral("E1"));
    ASSERT_TRUE(MenuRegistry::Open(QStringLiteral("TListInsc.Appel9"), context));
    EXPECT_TRUE(ouvert);
    EXPECT_TRUE(DialogTest::Texts().isEmpty()) << DialogTest::Texts().join('\n').toStdString();
    MenuRegistry::Clear();
}

// Each document saved from its preview's "Enregistrer en PDF" says what it is and for whom, then how
// many pages, in which file and folder.
TEST_F(StudentDocumentsTest, ADocumentSavedAsPdfSaysWhatAndForWhom)
{
    Exec(QStringLiteral("INSERT INTO moyenne_trim (eleve, trimestre, moyenne) VALUES ('E1', '1', 12.5), ('E1', '2', 9), ('E1', '3', 11)"));
    TCertificatDeScolariteF certificat;
    TDemandeTransfertEltForm demande;
    demande.Preparer();
    demande.NomEleve = QStringLiteral("Abena");
    demande.PrenomEleve = QStringLiteral("Luc");
    demande.Matricule = QStringLiteral("E1");
    demande.ClasseEleve = QStringLiteral("6A");
    // The level is chosen because the saved document's message quotes it. The addressee and the
    // motive stay empty, which does not prevent the request from being filled.
    demande.ComboBoxNiveau->setCurrentIndex(demande.ComboBoxNiveau->findText(QStringLiteral("Cinquième")));
    const struct {
        const char* document;
        // Each document is prepared inside its own pass, after the dialogs are reset. A refusal
        // gives a null pointer, which stops the test before a preview is built on it.
        std::function<TQuickRep*()> preparer;
        QString quoi;
    } cas[] = {
        {"certificat",
         [&]() -> TQuickRep* {
             return certificat.PrintCertificatDeScolarite(QStringLiteral("E1")) ? certificat.QuickRepCertificatDeScolarite : nullptr;
         },
         QStringLiteral("Certificat de scolarité de l'élève E1 - Abena Luc, classe de 6A, année %1.").arg(Year)},
        {"demande de transfert",
         [&]() -> TQuickRep* { return demande.RemplirDemande() ? demande.Demande->QuickRepDemandeDeTransfert : nullptr; },
         QStringLiteral("Demande de transfert en classe de Cinquième de l'élève E1 - Abena Luc (classe 6A), année %1.").arg(Year)},
    };
    QTemporaryDir dir;
    for (const auto& c : cas) {
        SCOPED_TRACE(c.document);
        DialogTest::Reset();
        TQuickRep* rep = c.preparer();
        ASSERT_NE(rep, nullptr);
        TQRPreview apercu(rep, rep->Prepare());
        const QString fichier = dir.filePath(QString::fromLatin1(c.document).replace(QLatin1Char(' '), QLatin1Char('_')) + QStringLiteral(".pdf"));
        // The path is supplied beforehand as the answer to the file dialog that SaveAsPdf opens,
        // so no one has to choose a file.
        DialogTest::AnswerPath(fichier);
        ASSERT_TRUE(apercu.SaveAsPdf());
        const QFileInfo info(fichier);
        // The arg call applies only to the second literal, since it binds before the +. The
        // description in quoi already has its year filled in and is added unchanged.
        EXPECT_EQ(DialogTest::Texts(), QStringList{c.quoi + QStringLiteral("\r\n1 page(s) enregistrée(s) dans le fichier « %1 » du dossier « %2 ».")
                                                                .arg(info.fileName(), QDir::toNativeSeparators(info.absolutePath()))});
    }
}

TEST_F(StudentDocumentsTest, ThePickerOpensBothDocuments)
{
    MenuRegistry::Clear();
    DonnerTousLesDroits();
    RegisterStudentsForms();
    // The picker's actions open under the rights of their menu items, as the discipline menu attaches them.
    MenuRegistry::Rattacher(QStringLiteral("TListInsc.Appel5"), QStringLiteral("ScolariteImprimerCertificatScolaritMenuItem"));
    MenuRegistry::Rattacher(QStringLiteral("TListInsc.Appel9"), QStringLiteral("ScolariteImprimerDemandedeTransfertMenuItem"));
    TMenuContext context;
    context.Params.insert(QStringLiteral("Matricule"), QStringLiteral("E1"));
    context.Params.insert(QStringLiteral("Nom"), QStringLiteral("Abena"));
    context.Params.insert(QStringLiteral("Prenom"), QStringLiteral("Luc"));
    context.Params.insert(QStringLiteral("CodeClasse"), QStringLiteral("6A"));
    // The request opens for a student whose averages it prints are computed.
    Exec(QStringLiteral("INSERT INTO moyenne_trim (eleve, trimestre, moyenne) VALUES ('E1', '1', 12.5), ('E1', '2', 9), ('E1', '3', 11)"));
    QString classe;
    // The cast holds because the handler is registered for this form's name alone. The class is
    // read while the dialog is open, to show that the picker's CodeClasse reached the form.
    DialogTest::OnForm(QStringLiteral("DemandeTransfertEltForm"), [&](QDialog* form) {
        classe = static_cast<TDemandeTransfertEltForm*>(form)->ClasseEleve;
        return int(mrCancel);
    });
    DialogTest::OnForm(QStringLiteral("TQRPreview"), [&](QDialog*) { return int(mrOk); });
    ASSERT_TRUE(MenuRegistry::Open(QStringLiteral("TListInsc.Appel9"), context));
    EXPECT_EQ(classe, QStringLiteral("6A"));
    ASSERT_TRUE(MenuRegistry::Open(QStringLiteral("TListInsc.Appel5"), context));
    // The cancelled request shows no preview, so the only one listed is the certificate's, which
    // opens without a dialog before it. The list uses names with a leading T, whereas the
    // request's handler is registered without it.
    EXPECT_EQ(DialogTest::FormsShown(), (QStringList{"TDemandeTransfertEltForm", "TQRPreview"}));
    EXPECT_TRUE(DialogTest::Texts().isEmpty()) << DialogTest::Texts().join('\n').toStdString();
    MenuRegistry::Clear();
}

// The school's names and delegations, too long for a header line at their size, are printed
// smaller inside their lines (cut with "…" when even 6 points cannot hold them), every glyph clear
// of the logo: on the certificate and on the transfer request.
TEST_F(StudentDocumentsTest, LongSchoolNamesStayInsideTheirHeaderLinesClearOfTheLogo)
{
    // The logo is drawn in memory and encoded as PNG, then written as a hexadecimal literal, so
    // the binary bytes pass through the SQL text intact and no image file is needed.
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray png;
    QBuffer tampon(&png);
    tampon.open(QIODevice::WriteOnly);
    image.save(&tampon, "PNG");
    Exec(QStringLiteral("UPDATE configuration SET nom_fr = 'Lycée Bilingue Gouvernemental de Mvog-Betsi, Département de la Mefou-et-Afamba', "
                        "nom_en = 'Government Bilingual High School of Mvog-Betsi, Mefou-Afamba Division', "
                        "departement = 'Mefou-et-Afamba, arrondissement de Mfou, Nkolafamba et Awaé', logo = X'%1'")
             .arg(QString::fromLatin1(png.toHex())));
    Exec(QStringLiteral("INSERT INTO moyenne_trim (eleve, trimestre, moyenne) VALUES ('E1', '1', 12.5), ('E1', '2', 9), ('E1', '3', 11)"));
    QTemporaryDir dossier;
    const QStringList lignesCertificat{"QRLabel1", "QRLabel2", "QRLabelDelegationRegionale", "QRLabel3", "QRLabelDelegationDepartementale",
                                       "QRLabel4", "QRLabelNomEtablissementFrancais", "QRLabelBoitePostaleTelephoneVilleFrancais",
                                       "QRLabel5", "QRLabel6", "QRLabel7"};
    QStringList lignesDemande;
    for (int i = 1; i <= 10; ++i) lignesDemande << QStringLiteral("QRLabelEntete%1").arg(i);
    for (const char* n : {"QRLabelDelegationRegionale", "QRLabelDelegationDepartementale", "QRLabelNomEtablissementFrancais",
                          "QRLabelBoitePostaleTelephoneVilleFrancais", "QRLabelDelegationRegionaleAnglais",
                          "QRLabelDelegationDepartementaleAnglais", "QRLabelNomEtablissementAnglais",
                          "QRLabelBoitePostaleTelephoneVilleAnglais"})
        lignesDemande << QLatin1String(n);

    // An ASSERT that fails in this lambda leaves only the lambda, not the test, so the other
    // document is still checked. The layout check receives both the prepared page and the words
    // found in the exported PDF.
    const auto verifier = [&](TQuickRep* rep, const QStringList& lignes, const QString& logo) {
        const TQRPageModel m = rep->Prepare();
        ASSERT_FALSE(m.Pages.isEmpty());
        const QString pdf = dossier.filePath(rep->objectName() + QStringLiteral(".pdf"));
        rep->ExportToPDF(pdf);
        const auto mots = MotsPdf(pdf);
        ASSERT_FALSE(mots.isEmpty());
        // The check returns its faults as a list, and comparing it with an empty one prints them
        // when it fails.
        EXPECT_EQ(FautesBlocEcoleListe(m.Pages.first(), mots.first(), lignes, logo), QStringList());
        // The name's text is the whole name or its start marked as cut.
        const TQRPageItem* nom = m.Pages.first().Find(QStringLiteral("QRLabelNomEtablissementFrancais"));
        ASSERT_TRUE(nom);
        const QString complet = QStringLiteral("Lycée Bilingue Gouvernemental de Mvog-Betsi, Département de la Mefou-et-Afamba");
        // The ellipsis is a single character, so removing one from the end leaves the part of the
        // name that was kept, which must be the start of the full name.
        EXPECT_TRUE(nom->Text == complet || (nom->Text.endsWith(QStringLiteral("…")) && complet.startsWith(nom->Text.chopped(1))))
            << nom->Text.toStdString();
    };
    {
        SCOPED_TRACE("certificate");
        TCertificatDeScolariteF f;
        // The certificate form is handed the logo as an image, and this is done before printing,
        // as the report is filled by that call.
        f.LogoModule = image;
        ASSERT_TRUE(f.PrintCertificatDeScolarite(QStringLiteral("E1")));
        verifier(f.QuickRepCertificatDeScolarite, lignesCertificat, QStringLiteral("QRImageLogoEtablissement"));
    }
    {
        SCOPED_TRACE("transfer request");
        TDemandeTransfertEltForm d;
        d.Preparer();
        d.NomEleve = QStringLiteral("Abena");
        d.PrenomEleve = QStringLiteral("Luc");
        d.Matricule = QStringLiteral("E1");
        d.ClasseEleve = QStringLiteral("6A");
        d.ComboBoxNiveau->setCurrentIndex(d.ComboBoxNiveau->findText(QStringLiteral("Cinquième")));
        d.EditQualiteResponsableEtablisementSOllicite->setText(QStringLiteral("Le Proviseur du Lycée de Mbalmayo"));
        d.MemoMotif->setPlainText(QStringLiteral("Affectation des parents"));
        ASSERT_TRUE(d.RemplirDemande()) << DialogTest::Texts().join('|').toStdString();
        verifier(d.Demande->QuickRepDemandeDeTransfert, lignesDemande, QStringLiteral("QRImageLogoEtablissement"));
    }
}
