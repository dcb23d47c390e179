// What the school form records is what every header prints: the English name, the mottos, the
// postal line, the head and the logo typed once show in the main window's banner, on a Standard
// and a Golden report card, the certificate, an ID card and a list printout, in the same session.
// The two places that keep them (configuration and the school parameters) stay equal whoever
// writes them.

#include "../students/StudentFixture.h"

#include "AccueilU.h"
#include "BulletinSequentiel.h"
#include "BulletinSequentielGolden.h"
#include "CertificatDeScolariteU.h"
#include "ColonnesEtablissement.h"
#include "DonneesAssistantConfig.h"
#include "DonneesEtablissement.h"
#include "LoginState.h"
#include "MenuRegistry.h"
#include "ParametresEtablissementU.h"
#include "QuickRep.h"
#include "RoundTrips.h"
#include "RegisterAllForms.h"
#include "ReportPreview.h"
#include "SelectEleve.h"
#include "UnitModifValeurParametreTexte.h"
#include "UnitParametres.h"
#include "UniteCClasse.h"
#include "UniteCEleve.h"
#include "UniteFunctionsBulletin.h"
#include "Upassword.h"
#include "imp_listinsc_cls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <utility>

namespace {

const QString kNomFr = QStringLiteral("Lycée de Nkolbisson");
// 69 characters, as the school of the report typed it.
const QString kNomEn = QStringLiteral("Government Bilingual High School of Nkolbisson, Yaounde VII Division.");
const QString kDeviseFr = QStringLiteral("Discipline - Travail - Succès");
const QString kDeviseEn = QStringLiteral("Discipline - Work - Success");
const QColor kVert(0, 128, 0);

QString Texte(const TQRPageModel& m, const char* nom)
{
    for (const TQRPreparedPage& p : m.Pages)
        if (const TQRPageItem* i = p.Find(QLatin1String(nom))) return i->Text;
    return QStringLiteral("(absent)");
}

// The colour of the first pixel of the picture the page model printed under that name.
QColor Couleur(const TQRPageModel& m, const char* nom)
{
    for (const TQRPreparedPage& p : m.Pages)
        if (const TQRPageItem* i = p.Find(QLatin1String(nom)); i && !i->Image.isNull()) return i->Image.pixelColor(0, 0);
    return QColor();
}

} // namespace

class SchoolHeaders : public StudentTest {
protected:
    QTemporaryDir dossier;

    void SetUp() override
    {
        StudentTest::SetUp();
        DonnerTousLesDroits();
        // The school as the first-run wizard sets it up: its French name alone.
        EcrireConfigurationInitiale(Year, {kNomFr, QString(), QString(), QString(), QString(), QString(), QStringLiteral("proviseur"),
                                           QStringLiteral("secret"), QStringLiteral("Proviseur")});
        // A student of an age the certificate accepts.
        Exec(QStringLiteral("UPDATE eleve SET dnais = DATE_SUB(CURDATE(), INTERVAL 14 YEAR) WHERE mat = 'E1';"
                            "INSERT INTO photos (matricule, photo) VALUES ('E1', NULL)"));
        QImage logo(8, 8, QImage::Format_RGB32);
        logo.fill(kVert);
        ASSERT_TRUE(logo.save(Logo(), "BMP"));
    }
    void TearDown() override
    {
        MenuRegistry::Clear();
        StudentTest::TearDown();
    }
    QString Logo() const { return dossier.filePath(QStringLiteral("logo.bmp")); }

    // What the school of the report types in the school form.
    void Saisir(TParametresEtablissementF& f)
    {
        f.EditNomEtablissementAnglais->setText(kNomEn);
        f.EditDeviseFrancias->setText(kDeviseFr);
        f.EditDeviseAnglais->setText(kDeviseEn);
        f.EditBoitePostale->setText(QStringLiteral("4032"));
        f.EditTelephone->setText(QStringLiteral("222 23 00 00"));
        f.EditVille->setText(QStringLiteral("Yaoundé"));
        f.ComboBoxPrefixeRegion->setCurrentText(QStringLiteral("du"));
        f.EditRegionFr->setText(QStringLiteral("Centre"));
        f.ComboBoxCiviliteResponsableEtablissement->setCurrentText(QStringLiteral("Mme"));
        f.EditResponsableEtablissement->setText(QStringLiteral("Ngono Marie"));
        f.ComboBoxPrefixeQualiteResponsableEtablissement->setCurrentText(QStringLiteral("La"));
        f.ComboBoxQualiteResponsableEtablissement->setCurrentText(QStringLiteral("Directrice"));
        DialogTest::AnswerPath(Logo());
        f.ButtonChargerLogoClick();
    }

    // The header of a Standard and of a Golden sequence card of E1, as the print dialogs fill them:
    // the page model, and the English name as the header routine gave it to its label.
    TQRPageModel Carte(bool golden, QString& nomEn)
    {
        Exec(QStringLiteral("UPDATE parametres SET valeur_text = '%1' WHERE nom = 'REPORT_REPORT_TEMPLATE'")
                 .arg(golden ? QStringLiteral("Golden") : QStringLiteral("Standard")));
        const QString modele = golden ? QStringLiteral("Golden") : QStringLiteral("Standard");
        std::unique_ptr<TCClasse> classe(TCClasse::FindByCode(QStringLiteral("6A"), Year));
        EXPECT_TRUE(classe);
        TCEleve eleve(QStringLiteral("IDE1"), QStringLiteral("E1"), QStringLiteral("Abena"), QStringLiteral("Luc"), QStringLiteral("0"),
                      QStringLiteral("1"), QStringLiteral("M"), QStringLiteral("Douala"), QDate(2012, 3, 4));
        eleve.SetClasse(QStringLiteral("6A"));
        TClientDataSet lignes;
        if (golden) {
            lignes.SetData({"codeMatiere", "lib", "groupe", "coef", "note", "dispense", "rang", "moyClasse", "minNote", "maxNote",
                            "code_langue", "civilite", "enseignant"},
                           {{"MATH", "Mathematiques", 1, 3.0, 12.5, "0", 1, 11.0, 4.0, 17.5, "FR", "Monsieur", "Ngono Paul"}});
            TFormBulletinSequentielGolden f;
            f.Sequence = QStringLiteral("1");
            InitStudentData(f.QuickRepGolden, &eleve, 0, 1, 4, Year, modele, QString(), QStringLiteral("###"), false, 10, -1);
            InitClassData(f.QuickRepGolden, classe.get(), 0, 1, 4, 4, false, 10, 11, 15, 8, 2, modele, Year, QString(), false);
            f.SelectedClass = classe.get();
            f.SetDataSet(&lignes);
            const TQRPageModel m = f.QuickRepGolden->Prepare();
            nomEn = f.QuickRepGolden->Find<TQRLabel>(QStringLiteral("QRLabelNomEtablissementAnglais"))->Caption;
            return m;
        }
        lignes.SetData({"lib", "groupe", "coef", "note", "dispense", "note1", "note2", "dispense1", "dispense2", "rang", "moyClasse",
                        "minNote", "maxNote", "enseignant", "civilite", "code_langue"},
                       {{"Mathematiques", 1, 3.0, 12.5, "0", 11.0, 14.0, "0", "0", 1, 11.0, 4.0, 17.5, "Ngono Paul", "Monsieur", "FR"}});
        TFormBulletinSequentiel f;
        f.Sequence = QStringLiteral("1");
        InitStudentData(f.QuickRep1, &eleve, 0, 1, 4, Year, modele, QString(), QStringLiteral("###"), false, 10, -1);
        InitClassData(f.QuickRep1, classe.get(), 0, 1, 4, 4, false, 10, 11, 15, 8, 2, modele, Year, QString(), false);
        f.SetDataSet(&lignes);
        f.SelectedClass = classe.get();
        const TQRPageModel m = f.QuickRep1->Prepare();
        nomEn = f.QuickRep1->Find<TQRLabel>(QStringLiteral("QRLabelNomEtablissementAnglais"))->Caption;
        return m;
    }

    // The cards of E1 as the ID-card picker prints them.
    TQRPageModel CarteIdentite()
    {
        TSelectEleveForm f;
        f.PhotoParDefaut = QImage(8, 8, QImage::Format_RGB32);
        f.PhotoParDefaut.fill(Qt::blue);
        f.LogoAccueil = QImage(5, 5, QImage::Format_RGB32);
        f.LogoAccueil.fill(Qt::yellow);
        f.Preparer();
        f.ComboBoxNiveau->setCurrentIndex(f.ComboBoxNiveau->findText(QStringLiteral("Sixième")));
        f.EditMatricule->setText(QStringLiteral("E1"));
        f.RefreshCheckListBoxAvailable();
        f.CheckBoxSelectAllAvailable->click();
        f.ButtonDown->click();
        EXPECT_EQ(f.CheckListBoxSelected->count(), 1);
        TQRPageModel m;
        DialogTest::OnForm(QStringLiteral("TQRPreview"), [&](QDialog* d) {
            m = static_cast<TQRPreview*>(d)->Pages();
            return int(mrOk);
        });
        f.ButtonTransferer->click();
        return m;
    }

    // Every header of the program, against what the form recorded.
    void ToutImprimeLaSaisie(TAccueil& accueil)
    {
        // The banner of the main window.
        EXPECT_EQ(accueil.Label1->text(), kNomFr + QStringLiteral(" -- ") + kNomEn);
        EXPECT_EQ(accueil.Label2->text(), kDeviseFr + QStringLiteral(" -- ") + kDeviseEn);
        EXPECT_EQ(accueil.ImageLogo->Picture().pixelColor(0, 0), kVert);

        // The report cards.
        for (const bool golden : {false, true}) {
            SCOPED_TRACE(golden ? "Golden" : "Standard");
            QString nomEn;
            const TQRPageModel m = Carte(golden, nomEn);
            EXPECT_EQ(Texte(m, "QRLabelNomEtablissementFrancais"), kNomFr);
            EXPECT_EQ(nomEn, kNomEn);
            // The Golden card prints it whole; the Standard card's cell is narrower than 69
            // characters at its smallest size and prints it shortened.
            if (golden) EXPECT_EQ(Texte(m, "QRLabelNomEtablissementAnglais"), kNomEn);
            else EXPECT_TRUE(kNomEn.startsWith(Texte(m, "QRLabelNomEtablissementAnglais").chopped(1))) << Texte(m, "QRLabelNomEtablissementAnglais").toStdString();
            EXPECT_EQ(Texte(m, "QRLabelDeviseFrancais"), kDeviseFr);
            EXPECT_EQ(Texte(m, "QRLabelDeviseAnglais"), kDeviseEn);
            EXPECT_EQ(Texte(m, "QRLabelBoitePostaleTelephoneVilleFrancais"), QStringLiteral("B.P. 4032 Tél. 222 23 00 00 Yaoundé"));
            EXPECT_EQ(Texte(m, "QRLabelBoitePostaleTelephoneVilleAnglais"), QStringLiteral("P.O. Box 4032 Phone 222 23 00 00 Yaoundé"));
            EXPECT_EQ(Couleur(m, "QRImageLogoEtablissement"), kVert);
        }

        // The certificate.
        {
            TCertificatDeScolariteF f;
            ASSERT_TRUE(f.PrintCertificatDeScolarite(QStringLiteral("E1")));
            const TQRPageModel m = f.QuickRepCertificatDeScolarite->Prepare();
            EXPECT_EQ(Texte(m, "QRLabelNomEtablissementFrancais"), kNomFr);
            EXPECT_EQ(Texte(m, "QRLabelBoitePostaleTelephoneVilleFrancais"), QStringLiteral("B.P. 4032 Tél. 222 23 00 00 Yaoundé"));
            EXPECT_EQ(Texte(m, "QRLabelDelegationRegionale"), QStringLiteral("Délégation Régionale du Centre"));
            EXPECT_EQ(Texte(m, "QRLabelNomResponsable"), QStringLiteral("Mme Ngono Marie"));
            EXPECT_EQ(Texte(m, "QRLabelQualiteResponsable"), QStringLiteral("La Directrice"));
            EXPECT_EQ(Couleur(m, "QRImageLogoEtablissement"), kVert);
        }

        // An ID card.
        {
            const TQRPageModel m = CarteIdentite();
            EXPECT_EQ(Texte(m, "QRLabelSchoolName"), kNomFr);
            EXPECT_EQ(Texte(m, "QRLabelSchoolNameEn"), kNomEn);
            EXPECT_EQ(Texte(m, "QRLabelNomResponsable"), QStringLiteral("Mme Ngono Marie"));
            EXPECT_EQ(Texte(m, "QRLabelLeResponsable"), QStringLiteral("La Directrice"));
            EXPECT_EQ(Couleur(m, "QRImageLogo"), kVert);  // the school's logo, not the main window's
        }

        // A list printout.
        {
            Timp_listinsc_classe l;
            auto lignes = std::make_unique<TClientDataSet>();
            lignes->SetData({"mat", "nom", "pnom", "sexe"}, {{"E1", "Abena", "Luc", "M"}});
            l.SetDataSet(std::move(lignes));
            const TQRPageModel m = l.QuickRep1->Prepare();
            EXPECT_EQ(Texte(m, "QRLabelNomEtablissementFrancais"), kNomFr);
            EXPECT_EQ(Texte(m, "QRLabelNomEtablissementAnglais"), kNomEn);
            EXPECT_EQ(Texte(m, "QRLabelDeviseFrancais"), kDeviseFr);
            EXPECT_EQ(Texte(m, "QRLabelDeviseAnglais"), kDeviseEn);
            EXPECT_EQ(Texte(m, "QRLabelBoitePostaleTelephoneVilleAnglais"), QStringLiteral("PO Box 4032 Phone 222 23 00 00 Yaoundé"));
            EXPECT_EQ(Couleur(m, "LogoQRImage"), kVert);
        }
    }
};

// The road of the report: a school set up by the wizard, its English name, mottos, postal line, head
// and logo typed in Paramètres > Paramètres globaux de l'établissement, saved; the banner shows them
// at once and every printout of the same session prints them.
TEST_F(SchoolHeaders, WhatTheSchoolFormSavesIsWhatEveryHeaderPrints)
{
    MenuRegistry::Clear();
    RegisterAllForms();
    TAccueil accueil;
    AfficherEtablissement(&accueil, Year);
    EXPECT_EQ(accueil.Label1->text(), kNomFr + QStringLiteral(" -- "));

    QStringList messages;
    DialogTest::OnForm(QStringLiteral("ParametresEtablissementF"), [&](QDialog* d) {
        auto* f = static_cast<TParametresEtablissementF*>(d);
        EXPECT_EQ(f->EditNomEtablissementFrancais->text(), kNomFr);
        Saisir(*f);
        f->ButtonEnregistrerClick();
        messages = DialogTest::Texts();
        return f->result();
    });
    accueil.OuvrirMenu(QStringLiteral("ParametresGlobauxMenuItem"));
    // The wizard's school is accepted as it stands: only what was typed is told.
    ASSERT_EQ(messages, QStringList{QStringLiteral("Les paramètres de l'établissement sont enregistrés pour l'année scolaire %1 : nom en "
                                                   "anglais « %2 », ville « Yaoundé », responsable : Mme Ngono Marie (Directrice).")
                                        .arg(Year, kNomEn)});
    DialogTest::Reset();
    ToutImprimeLaSaisie(accueil);

    // After a new login the banner reads the same.
    TAccueil autre;
    AfficherEtablissement(&autre, Year);
    EXPECT_EQ(autre.Label1->text(), accueil.Label1->text());
    EXPECT_EQ(autre.Label2->text(), accueil.Label2->text());
}

// The school form's data routine writes both places in one write with its journal row; the
// parameter list writing one of those keys writes its column too; a session reading the parameters
// from memory reads the new values.
TEST_F(SchoolHeaders, EveryWriteKeepsConfigurationAndTheParametersEqual)
{
    // Both places, column by column, as text (a picture as its size).
    auto ecarts = [this] {
        QStringList out;
        for (const TColonneEtablissement& c : ColonnesEtablissement()) {
            const QString colonne = QLatin1String(c.Colonne), cle = QLatin1String(c.Parametre);
            const QString valeur = c.Image ? QStringLiteral("LENGTH(%1)") : QStringLiteral("%1");
            const QVariant conf = Scalar(QStringLiteral("SELECT %1 FROM configuration").arg(valeur.arg(colonne)));
            const QVariant param = Scalar(QStringLiteral("SELECT %1 FROM parametres WHERE nom = '%2'")
                                              .arg(valeur.arg(c.Image ? QStringLiteral("valeur_blob") : QStringLiteral("valeur_text")), cle));
            if (conf.toString() != param.toString())
                out << QStringLiteral("%1=%2 / %3=%4").arg(colonne, conf.toString(), cle, param.toString());
        }
        return out;
    };
    TParametre::TCache memoire;  // as a batch of cards reads them
    TParametre::TCache::Precharger(Year);
    EXPECT_EQ(TParametre::GetParamValueText(Year, QStringLiteral("TALVEN_SCHOOL_NAME_EN"), QString()), QString());

    TIdentiteEnregistree lue = LireIdentite();
    TIdentiteEtablissement s = lue.Identite;
    s.NomEn = QStringLiteral("  ") + kNomEn + QStringLiteral(" ");
    s.DeviseFr = kDeviseFr;
    s.DeviseEn = kDeviseEn;
    s.Ville = QStringLiteral("Yaoundé");
    s.QualiteResponsable = QStringLiteral("Principal");
    s.AgeMin = 8;
    s.AgeMax = 30;
    s.Session = Year;
    s.Logo = QImage(Logo());
    const int journal = Count(QStringLiteral("journal"));
    ASSERT_TRUE(EnregistrerIdentite(s));
    EXPECT_EQ(ecarts(), QStringList());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT nom_en FROM configuration")).toString(), kNomEn);
    EXPECT_EQ(TParametre::GetParamValueText(Year, QStringLiteral("TALVEN_SCHOOL_NAME_EN"), QString()), kNomEn);
    EXPECT_EQ(TParametre::GetParamValueText(Year, QStringLiteral("TALVEN_CHIEF_QUALITY"), QString()), QStringLiteral("Principal"));
    EXPECT_EQ(TParametre::GetParamValueBlob(Year, QStringLiteral("TALVEN_LOGO_ETABLISSEMENT")).pixelColor(0, 0), kVert);
    EXPECT_EQ(Count(QStringLiteral("journal")), journal + 1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT libelle FROM journal ORDER BY numero DESC LIMIT 1")).toString(),
              QStringLiteral("Modification des paramètres de l'établissement (année scolaire %1)").arg(Year));

    // The parameter list: a text and the logo.
    TParametre::Update(Year, QStringLiteral("TALVEN_SCHOOL_DEVISE_EN"), QStringLiteral("Work first"), QStringLiteral("Devise"),
                       QStringLiteral("CH"), QImage());
    QImage rouge(4, 4, QImage::Format_RGB32);
    rouge.fill(Qt::red);
    TParametre::Update(Year, QStringLiteral("TALVEN_LOGO_ETABLISSEMENT"), QString(), QStringLiteral("Logo"), QStringLiteral("IM"), rouge);
    EXPECT_EQ(ecarts(), QStringList());
    EXPECT_EQ(LireIdentite().Identite.DeviseEn, QStringLiteral("Work first"));
    EXPECT_EQ(LireIdentite().Identite.Logo.pixelColor(0, 0), QColor(Qt::red));
    // Emptied from the list, the logo column is emptied too.
    TParametre::Update(Year, QStringLiteral("TALVEN_LOGO_ETABLISSEMENT"), QString(), QStringLiteral("Logo"), QStringLiteral("IM"), QImage());
    EXPECT_TRUE(Scalar(QStringLiteral("SELECT logo FROM configuration")).isNull());

    // A value longer than its column is refused by the list's editor, with its limit; nothing is stored.
    {
        TFormModifValeurParametreTexte f;
        f.SetParametre(TParametre::GetByNom(Year, QStringLiteral("TALVEN_SCHOOL_NAME_EN")));
        f.EditValeurParametre->setText(QString(101, QLatin1Char('x')));
        DialogTest::Reset();
        f.BitBtn1Click();
        EXPECT_EQ(DialogTest::Texts(), QStringList{QStringLiteral("La valeur du paramètre TALVEN_SCHOOL_NAME_EN ne peut dépasser 100 "
                                                                  "caractères ; 101 ont été saisis. Raccourcissez le texte : rien n'a "
                                                                  "été enregistré.")});
        EXPECT_EQ(Scalar(QStringLiteral("SELECT nom_en FROM configuration")).toString(), kNomEn);
        EXPECT_EQ(ecarts(), QStringList());
    }

    // A write that fails leaves both places as they were.
    Exec(QStringLiteral("CREATE TRIGGER refus_configuration BEFORE UPDATE ON configuration FOR EACH ROW "
                        "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refus'"));
    EXPECT_THROW(TParametre::Update(Year, QStringLiteral("TALVEN_SCHOOL_NAME_EN"), QStringLiteral("Autre"), QStringLiteral("Nom"),
                                    QStringLiteral("CH"), QImage()),
                 std::exception);
    s.NomEn = QStringLiteral("Encore autre");
    DialogTest::Reset();
    EXPECT_FALSE(EnregistrerIdentite(s));
    Exec(QStringLiteral("DROP TRIGGER refus_configuration"));
    EXPECT_EQ(TParametre::GetParamValueText(Year, QStringLiteral("TALVEN_SCHOOL_NAME_EN"), QString()), kNomEn);
    EXPECT_EQ(ecarts(), QStringList());
}

// The wizard writes its fields in both places; the school form takes the wizard's school as it
// stands and refuses only what cannot be right.
TEST_F(SchoolHeaders, TheFormAcceptsTheWizardsSchool)
{
    Exec(QStringLiteral("DELETE FROM configuration; DELETE FROM utilisateur; DELETE FROM droits"));
    EcrireConfigurationInitiale(Year, {kNomFr, kDeviseFr, QStringLiteral("Yaoundé"), QStringLiteral("222"), QString(),
                                       QStringLiteral("4032"), QStringLiteral("proviseur"), QStringLiteral("secret"),
                                       QStringLiteral("Proviseur")});
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('|', devise_fr, ville, telephone, boite_postale) FROM configuration")).toString(),
              QStringLiteral("%1|Yaoundé|222|4032").arg(kDeviseFr));
    for (const auto& [cle, valeur] : {std::pair{"TALVEN_SCHOOL_DEVISE_FR", kDeviseFr}, {"TALVEN_SCHOOL_CITY", QStringLiteral("Yaoundé")},
                                      {"TALVEN_SCHOOL_PHONE_NUMBER", QStringLiteral("222")}, {"TALVEN_SCHOOL_POBOX", QStringLiteral("4032")},
                                      {"TALVEN_SCHOOL_LOCATION", QStringLiteral("Yaoundé")}})
        EXPECT_EQ(TParametre::GetParamValueText(Year, QLatin1String(cle), QString()), valeur) << cle;

    TParametresEtablissementF f;
    f.Charger();
    EXPECT_EQ(f.EditDeviseFrancias->text(), kDeviseFr);
    const TIdentiteEtablissement wizard = f.Saisie();
    const QString ages = QStringLiteral("Âge minimal et/ou maximal incorrect. L'âge doit être supérieur à 0 et l'âge maximal doit être "
                                        "strictement supérieur à l'âge minimal.");
    struct Cas {
        const char* nom;
        std::function<void(TIdentiteEtablissement&)> changer;
        QString refus;
    };
    const Cas cas[] = {
        {"as the wizard left it", [](TIdentiteEtablissement&) {}, QString()},
        {"no text at all",
         [](TIdentiteEtablissement& s) {
             s.NomEn = s.DeviseFr = s.DeviseEn = s.Localisation = s.Telephone = s.Adresse = s.Ville = QStringLiteral("  ");
         },
         QString()},
        {"equal ages", [](TIdentiteEtablissement& s) { s.AgeMax = s.AgeMin; }, ages},
        {"no session", [](TIdentiteEtablissement& s) { s.Session.clear(); },
         QStringLiteral("La session est obligatoire.\r\nSession incorrecte. Entrer une valeur au format AAAA/AAAA.")},
    };
    for (const Cas& c : cas) {
        TIdentiteEtablissement s = wizard;
        c.changer(s);
        EXPECT_EQ(RefusIdentite(s), c.refus) << c.nom;
    }
    DialogTest::Reset();
    f.ButtonEnregistrerClick();
    EXPECT_EQ(f.result(), int(QDialog::Accepted)) << DialogTest::Texts().join(QLatin1Char('|')).toStdString();
}

// A year whose two places were written apart before they were kept equal: the form shows what the
// printouts print where the parameter holds a value, the column's value where it holds none; its
// next save makes both equal.
TEST_F(SchoolHeaders, AYearWhosePlacesDifferShowsWhatThePrintoutsPrint)
{
    Exec(QStringLiteral("UPDATE configuration SET nom_en = 'Typed in the form', devise_en = 'Motto of the form', "
                        "qualite_responsable = 'Principal'"));
    Exec(QStringLiteral("UPDATE parametres SET valeur_text = 'Typed in the list' WHERE nom = 'TALVEN_SCHOOL_NAME_EN'"));
    TParametresEtablissementF f;
    f.Charger();
    EXPECT_EQ(f.EditNomEtablissementAnglais->text(), QStringLiteral("Typed in the list"));
    EXPECT_EQ(f.EditDeviseAnglais->text(), QStringLiteral("Motto of the form"));
    EXPECT_EQ(f.ComboBoxQualiteResponsableEtablissement->currentText(), QStringLiteral("Proviseur"));  // the parameter the cards print
    f.ButtonEnregistrerClick();
    ASSERT_EQ(f.result(), int(QDialog::Accepted));
    EXPECT_EQ(TParametre::GetParamValueText(Year, QStringLiteral("TALVEN_SCHOOL_NAME_EN"), QString()), QStringLiteral("Typed in the list"));
    EXPECT_EQ(TParametre::GetParamValueText(Year, QStringLiteral("TALVEN_SCHOOL_DEVISE_EN"), QString()), QStringLiteral("Motto of the form"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('|', nom_en, devise_en, qualite_responsable) FROM configuration")).toString(),
              QStringLiteral("Typed in the list|Motto of the form|Proviseur"));
}

// The form opens on the row of configuration and the parameters of its pairs alone, and its save
// writes each place once, whatever the year holds (a key missing, a description empty, a picture
// key typed as a text): both places then hold what was typed, a picture as the same bytes, those
// of one encoding of what its box showed.
TEST_F(SchoolHeaders, TheFormOpensAndSavesInAFewStatements)
{
    Exec(QStringLiteral("UPDATE parametres SET description = 'Nom anglais' WHERE nom = 'TALVEN_SCHOOL_NAME_EN'"));
    Exec(QStringLiteral("DELETE FROM parametres WHERE nom = 'TALVEN_CHIEF_NAME'"));
    Exec(QStringLiteral("UPDATE parametres SET description = '' WHERE nom = 'TALVEN_SCHOOL_CITY'"));
    Exec(QStringLiteral("UPDATE parametres SET description = 'Sceau', type_param = 'CH' WHERE nom = 'TALVEN_SIGNATURE_RESPONSABLE'"));
    const int journal = Count(QStringLiteral("journal"));
    TParametresEtablissementF f;  // the columns' limits are read with the first form of the run

    // Statements and rows from here to the end of the piece of work, every connection of the process
    // together (a link opened meanwhile not counted).
    qint64 statements = 0, lignes = 0;
    const auto mesurer = [&](const std::function<void()>& travail) {
        statements = StatementsRun();
        lignes = RowsReceived();
        travail();
        statements = StatementsRun() - statements;
        lignes = RowsReceived() - lignes;
    };
    mesurer([&] { f.Charger(); });
    EXPECT_LE(statements, 2);
    EXPECT_LE(lignes, 1 + ColonnesEtablissement().size());
    EXPECT_EQ(f.EditNomEtablissementFrancais->text(), kNomFr);

    Saisir(f);
    QImage signature(300, 80, QImage::Format_RGB32);
    signature.fill(Qt::blue);
    f.SetSignature(signature);
    const TIdentiteEtablissement saisie = f.Saisie();
    DialogTest::Reset();
    mesurer([&] { f.ButtonEnregistrerClick(); });
    ASSERT_EQ(f.result(), int(QDialog::Accepted)) << DialogTest::Texts().join(QLatin1Char('|')).toStdString();
    // A transaction, the row locked and written, the parameters written, the journal row, the commit.
    EXPECT_LE(statements, 8);
    EXPECT_EQ(Count(QStringLiteral("journal")), journal + 1);

    const QMap<QString, QVariant> attendues{
        {QStringLiteral("nom_en"), kNomEn},
        {QStringLiteral("devise_fr"), kDeviseFr},
        {QStringLiteral("devise_en"), kDeviseEn},
        {QStringLiteral("boite_postale"), saisie.BoitePostale},
        {QStringLiteral("telephone"), saisie.Telephone},
        {QStringLiteral("ville"), saisie.Ville},
        {QStringLiteral("prefixe_region"), saisie.PrefixeRegion},
        {QStringLiteral("region"), saisie.Region},
        {QStringLiteral("prefixe_departement"), saisie.PrefixeDepartement},
        {QStringLiteral("civilite_responsable"), saisie.CiviliteResponsable},
        {QStringLiteral("nom_responsable"), saisie.NomResponsable},
        {QStringLiteral("prefixe_qualite_responsable"), saisie.PrefixeQualiteResponsable},
        {QStringLiteral("qualite_responsable"), saisie.QualiteResponsable},
        {QStringLiteral("logo"), TParametre::PictureToBlob(f.Logo())},
        {QStringLiteral("signature_responsable"), TParametre::PictureToBlob(signature)},
    };
    ASSERT_EQ(attendues.size(), ColonnesEtablissement().size());
    for (const TColonneEtablissement& c : ColonnesEtablissement()) {
        SCOPED_TRACE(c.Colonne);
        const QVariant attendue = attendues.value(QLatin1String(c.Colonne));
        const QVariant colonne = Scalar(QStringLiteral("SELECT `%1` FROM configuration").arg(QLatin1String(c.Colonne)));
        const QVariant parametre = Scalar(QStringLiteral("SELECT %1 FROM parametres WHERE nom = '%2'")
                                              .arg(c.Image ? QStringLiteral("valeur_blob") : QStringLiteral("valeur_text"),
                                                   QLatin1String(c.Parametre)));
        if (c.Image) {
            ASSERT_FALSE(attendue.toByteArray().isEmpty());
            EXPECT_TRUE(colonne.toByteArray() == attendue.toByteArray());
            EXPECT_TRUE(parametre.toByteArray() == attendue.toByteArray());
        } else {
            EXPECT_EQ(colonne.toString(), attendue.toString());
            EXPECT_EQ(parametre.toString(), attendue.toString());
        }
    }
    // A key the year held keeps its description, one without a description or missing takes the
    // pair's; each takes the type its readers expect.
    const QList<std::pair<const char*, QString>> descriptions{
        {"TALVEN_SCHOOL_NAME_EN", QStringLiteral("Nom anglais|CH")},
        {"TALVEN_CHIEF_NAME", QStringLiteral("Nom du chef d'établissement|CH")},
        {"TALVEN_SCHOOL_CITY", QStringLiteral("Ville de l'établissement|CH")},
        {"TALVEN_SIGNATURE_RESPONSABLE", QStringLiteral("Sceau|IM")},
    };
    for (const auto& [cle, attendue] : descriptions)
        EXPECT_EQ(Scalar(QStringLiteral("SELECT CONCAT_WS('|', description, type_param) FROM parametres WHERE nom = '%1'")
                             .arg(QLatin1String(cle)))
                      .toString(),
                  attendue)
            << cle;

    // Opened again, the form shows what was saved.
    TParametresEtablissementF g;
    mesurer([&] { g.Charger(); });
    EXPECT_LE(statements, 2);
    EXPECT_EQ(g.EditNomEtablissementAnglais->text(), kNomEn);
    EXPECT_EQ(g.EditResponsableEtablissement->text(), saisie.NomResponsable);
    EXPECT_TRUE(TParametre::PictureToBlob(g.Signature()) == TParametre::PictureToBlob(signature));
    EXPECT_EQ(g.Logo().pixelColor(0, 0), kVert);
}
