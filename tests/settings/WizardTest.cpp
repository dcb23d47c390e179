// First-run configuration wizard: a fresh installation driven from the start-up to the login, the
// page checks, and finishes that fail halfway.

#include "AccueilU.h"
#include "AssistantConfigU.h"
#include "DbTest.h"
#include "DonneesAssistantConfig.h"
#include "DroitsCatalogue.h"
#include "IntervalleHorloge.h"
#include "LoginState.h"
#include "QuestionFermeture.h"
#include "System.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "QuickRep.h"
#include "UnitParametres.h"
#include "Upassword.h"

#include <QCryptographicHash>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

class WizardTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A fresh installation: no school year in the central database, a bare year database.
        Exec(QStringLiteral("DELETE FROM %1.annee_scolaire").arg(CentralDb));
    }
    void TearDown() override
    {
        Exec(QStringLiteral("DROP TRIGGER IF EXISTS %1.refus_annee").arg(CentralDb));
        DbTest::TearDown();
    }
    // Goes through the five pages with the given administrator; the wizard stays open at the end
    // when the finish failed.
    static void Parcourir(TAssistantConfig& w, const QString& annee, const QString& login = QStringLiteral("admin"),
                          const QString& pass = QStringLiteral("secret"))
    {
        w.BitBtn4Click();  // welcome -> year
        w.AnneeScolaireEdit->setText(annee);
        w.BitBtn4Click();  // year -> school
        w.NomEtablissementEdit->setText(QStringLiteral("  Lycée d'Akwa  "));
        w.DeviseEdit->setText(QStringLiteral("Travail - Discipline"));
        w.BitBtn4Click();  // school -> administrator
        w.NomUtilisateurEdit->setText(QStringLiteral("Administrateur"));
        w.LoginEdit->setText(login);
        w.MotDePasseSMEdit->setText(pass);
        w.ConfirmMotDePasseEdit->setText(pass);
        w.BitBtn4Click();  // administrator -> finish
        w.BitBtn4Click();  // "&Terminer"
    }
    QStringList Droits(const QString& login)
    {
        QStringList out;
        for (const auto& r : Rows(QStringLiteral("SELECT droit FROM droits WHERE utilisateur = '%1' ORDER BY id").arg(login)))
            out << r.value(0).toString();
        return out;
    }
};

TEST_F(WizardTest, FreshInstallationLeadsFromTheWizardToTheLogin)
{
    QTemporaryDir settings;
    Installer::WriteSettingsFile(settings.path(), Server, CentralDb);  // a central database not named "talven"
    qputenv("TALVEN_SYSTEM_DIR", settings.path().toLocal8Bit());
    ResetSession();
    Accueil = new TAccueil();
    Password = new TPassword(Accueil);

    QString proposee;
    QStringList pages;
    DialogTest::OnForm(QStringLiteral("TAssistantConfig"), [&](QDialog* d) {
        auto* w = static_cast<TAssistantConfig*>(d);
        proposee = w->AnneeScolaireEdit->text();
        EXPECT_FALSE(w->BitBtn3->isVisibleTo(w));
        pages << w->PageCourante()->objectName();
        w->BitBtn4Click();
        pages << w->PageCourante()->objectName();
        w->AnneeScolaireEdit->setText(Year);
        w->BitBtn4Click();
        pages << w->PageCourante()->objectName();
        EXPECT_TRUE(w->CONFIGURATION_IS_EMPTY);
        EXPECT_TRUE(w->BD_ANNEE_COURANTE_PAS_DANS_ANNEE_SCOLAIRE);
        w->NomEtablissementEdit->setText(QStringLiteral("Lycée d'Akwa"));
        w->DeviseEdit->setText(QStringLiteral("Travail - Discipline"));
        w->AdresseEdit->setText(QStringLiteral("4032"));
        w->TelephoneEdit->setText(QStringLiteral("(+237) 699 00 11 22"));
        w->LocalisationEdit->setText(QStringLiteral("Douala"));
        w->BitBtn4Click();
        pages << w->PageCourante()->objectName();
        w->LoginEdit->setText(QStringLiteral("proviseur"));
        w->MotDePasseSMEdit->setText(QStringLiteral("élève1"));
        w->ConfirmMotDePasseEdit->setText(QStringLiteral("élève1"));
        w->BitBtn4Click();
        pages << w->PageCourante()->objectName();
        EXPECT_EQ(w->BitBtn4->text(), QStringLiteral("&Terminer"));
        // The last page says what the first administrator may do and how to reach the rest.
        auto* droits = w->Panel6->findChild<QLabel*>(QStringLiteral("LabelDroitsAdministrateur"));
        EXPECT_TRUE(droits && droits->text().contains(QStringLiteral("Administration > Utilisateur > Droits"))
                    && droits->text().contains(QStringLiteral("connexion suivante")));
        // A new school year: the installer's command and the manual's chapter that gives its steps.
        EXPECT_TRUE(droits && droits->text().contains(QStringLiteral("duruzi-install --year AAAA/AAAA --admin"))
                    && droits->text().contains(QStringLiteral("« Une nouvelle année scolaire » du manuel")));
        w->show();  // as the start-up shows it: the success message opens over it, on top
        w->BitBtn4Click();
        EXPECT_EQ(DialogTest::Messages().back().owner.data(), w);
        EXPECT_TRUE(DialogTest::Messages().back().onTop);
        return w->OK ? int(mrOk) : int(mrCancel);
    });
    TIntervalleHorloge assistant(TIntervalleHorloge::Serveur);
    Password->Timer1Timer();
    assistant.Fermer();

    EXPECT_EQ(ApplicationTest::TerminateRequests(), 0);
    EXPECT_EQ(pages, QStringList({"Panel1", "Panel5", "Panel4", "Panel2", "Panel6"}));
    // The school year of the server's date.
    EXPECT_TRUE(EstLUn(proposee, assistant.Textes([](const QDateTime& t) { return AnneeScolaireOf(t.date()); })));
    // The success, then what was saved: the active year, the school and the administrator.
    EXPECT_EQ(DialogTest::Texts(), QStringList{QStringLiteral("PARAMÈTRES ENREGISTRÉS AVEC SUCCÈS\r\nAnnée scolaire active : %1 ; "
                                                              "établissement : « Lycée d'Akwa » ; administrateur : « proviseur ».")
                                                   .arg(Year)});

    // One active year dated by the server, in the configured central database.
    const auto annees = Rows(QStringLiteral("SELECT code, active, nom_etablissement, date_debut FROM %1.annee_scolaire").arg(CentralDb));
    ASSERT_EQ(annees.size(), 1);
    EXPECT_EQ(annees[0].mid(0, 3), QVariantList({Year, QStringLiteral("1"), QStringLiteral("Lycée d'Akwa")}));
    EXPECT_TRUE(assistant.Jours().contains(annees[0].value(3).toDate())) << annees[0].value(3).toString().toStdString();
    EXPECT_EQ(Count(QStringLiteral("configuration")), 1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT nom_fr FROM configuration")).toString(), QStringLiteral("Lycée d'Akwa"));
    const auto users = Rows(QStringLiteral("SELECT login, etat, pass FROM utilisateur"));
    ASSERT_EQ(users.size(), 1);
    EXPECT_EQ(users[0].value(0).toString(), QStringLiteral("proviseur"));
    EXPECT_EQ(users[0].value(1).toString(), QStringLiteral("1"));
    EXPECT_EQ(users[0].value(2).toString(),
              QString::fromLatin1(QCryptographicHash::hash(QStringLiteral("élève1").toLatin1(), QCryptographicHash::Sha1).toHex()));
    EXPECT_EQ(Droits(QStringLiteral("proviseur")), DroitsAdministrateurInitial());
    EXPECT_EQ(DroitsAdministrateurInitial().size(), 8);

    // The login form lists the new year, selected, and the new administrator logs in.
    ASSERT_EQ(Password->ComboBoxAnnees->count(), 1);
    EXPECT_EQ(Password->ComboBoxAnnees->currentText(), Year);
    EXPECT_TRUE(Password->isVisible());
    EXPECT_EQ(Session().BaseDeDonnees, YearDb);
    Password->EditLogin->setText(QStringLiteral("proviseur"));
    Password->Edit2->setText(QStringLiteral("élève1"));
    Password->BitBtn1Click();
    EXPECT_EQ(Session().Droits.size(), 8) << DialogTest::Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(Session().CanEditArchive);

    // What the wizard asked for shows on the main screen and in the document headers.
    EXPECT_TRUE(Accueil->Label1->text().startsWith(QStringLiteral("Lycée d'Akwa")));
    EXPECT_TRUE(Accueil->Label2->text().startsWith(QStringLiteral("Travail - Discipline"))) << Accueil->Label2->text().toStdString();
    {
        TQuickRep rep(nullptr, QStringLiteral("QuickRep1"));
        TQRBand* band = rep.AddBand(rbTitle, QStringLiteral("TitleBand1"), 40);
        auto* nom = band->AddLabel(QStringLiteral("Nom"), 0, 0, 50, 4, QString());
        auto* devise = band->AddLabel(QStringLiteral("Devise"), 0, 0, 50, 4, QString());
        auto* bp = band->AddLabel(QStringLiteral("BP"), 0, 0, 50, 4, QString());
        InitDocumentsHeader(false, nullptr, nom, nullptr, devise, nullptr, bp, nullptr, nullptr, nullptr, Year);
        EXPECT_EQ(nom->Caption, QStringLiteral("Lycée d'Akwa"));
        EXPECT_EQ(devise->Caption, QStringLiteral("Travail - Discipline"));
        EXPECT_EQ(bp->Caption, QStringLiteral("B.P. 4032 Tél. (+237) 699 00 11 22 Douala"));
    }
    EXPECT_EQ(TParametre::GetParamValueText(Year, QStringLiteral("TALVEN_SCHOOL_LOCATION"), QString()), QStringLiteral("Douala"));
    // The post-office box and the town land where the settings form and the headers that read the
    // configuration row (the minutes, the lists) find them; the card format is the one the cards
    // print (the year's parameter).
    EXPECT_EQ(Rows(QStringLiteral("SELECT boite_postale, ville, IFNULL(adresse, '-'), IFNULL(localisation, '-'), format_bulletin "
                                  "FROM configuration"))
                  .value(0),
              QVariantList({QStringLiteral("4032"), QStringLiteral("Douala"), QStringLiteral("-"), QStringLiteral("-"),
                            TParametre::GetParamValueText(Year, QStringLiteral("REPORT_REPORT_TEMPLATE"), QString())}));
    {
        TQuickRep rep(nullptr, QStringLiteral("QuickRep1"));
        TQRBand* band = rep.AddBand(rbTitle, QStringLiteral("TitleBand1"), 40);
        auto* bp = band->AddLabel(QStringLiteral("QRLabelBoitePostaleTelephoneVilleFrancais"), 0, 0, 50, 4, QString());
        InitReportHeader(&rep, Year);
        EXPECT_EQ(bp->Caption, QStringLiteral("B.P. 4032 Tél. (+237) 699 00 11 22 Douala"));
    }

    delete Accueil;
    Accueil = nullptr;
    Password = nullptr;
    qunsetenv("TALVEN_SYSTEM_DIR");
}

TEST_F(WizardTest, ClosingOrQuittingTheWizardEndsTheProgram)
{
    QTemporaryDir settings;
    Installer::WriteSettingsFile(settings.path(), Server, CentralDb);
    qputenv("TALVEN_SYSTEM_DIR", settings.path().toLocal8Bit());
    ResetSession();
    TPassword login;
    for (const bool quitter : {false, true}) {
        SCOPED_TRACE(quitter ? "quit" : "close");
        ApplicationTest::Reset();
        DialogTest::Reset();
        login.Quit = false;
        DialogTest::OnForm(QStringLiteral("TAssistantConfig"), [&](QDialog* d) {
            auto* w = static_cast<TAssistantConfig*>(d);
            if (!quitter) return int(mrCancel);
            DialogTest::Answer(mrNo);
            w->BitBtn5Click();
            EXPECT_EQ(ApplicationTest::TerminateRequests(), 0);  // "No" leaves the wizard as it was
            EXPECT_EQ(w->PageCourante(), w->Panel1);
            DialogTest::Answer(mrYes);
            w->BitBtn5Click();
            EXPECT_TRUE(login.Quit);
            return int(mrCancel);
        });
        login.Timer1Timer();
        EXPECT_GT(ApplicationTest::TerminateRequests(), 0);
        EXPECT_FALSE(login.isVisible());
    }
    EXPECT_EQ(Count(QStringLiteral("configuration")), 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM %1.annee_scolaire").arg(CentralDb)).toInt(), 0);
    qunsetenv("TALVEN_SYSTEM_DIR");
}

// Escape in the wizard asks as "&Quitter" does, instead of closing it (and the program) at once.
TEST_F(WizardTest, EscapeAsksBeforeLeavingTheWizard)
{
    TAssistantConfig w;
    w.show();
    DialogTest::Answer(mrNo);
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(ApplicationTest::TerminateRequests(), 0);
    EXPECT_EQ(DialogTest::Texts(), QStringList{"Voulez-vous quitter le logiciel et le paramétrer plus tard ?"});
    // Enter keeps the wizard and what was typed.
    EXPECT_EQ(DialogTest::Defaut("Voulez-vous quitter le logiciel et le paramétrer plus tard ?"), mrNo);
    w.hide();
}

TEST_F(WizardTest, PageChecksKeepThePage)
{
    TAssistantConfig w;
    w.BitBtn4Click();
    // A year whose database does not exist.
    const QString absente = QStringLiteral("%1/%2").arg(FirstYear + 2).arg(FirstYear + 3);
    w.AnneeScolaireEdit->setText(absente);
    w.BitBtn4Click();
    EXPECT_EQ(w.Etape, 1);
    EXPECT_EQ(DialogTest::Texts().last(),
              QStringLiteral("LA BASE DE DONNÉES POUR L'ANNÉE ") + absente + QStringLiteral(" N'EXISTE PAS"));
    // A central database that does not exist.
    Session().BaseDeDonneesTQ = QStringLiteral("talven_absente");
    w.AnneeScolaireEdit->setText(Year);
    w.BitBtn4Click();
    EXPECT_EQ(w.Etape, 1);
    EXPECT_EQ(DialogTest::Texts().last(), QStringLiteral("LA BASE DE DONNÉES N'EXISTE PAS"));
    Session().BaseDeDonneesTQ = CentralDb;
    w.BitBtn4Click();
    ASSERT_EQ(w.Etape, 2);

    // No name, or a name of blanks (it would be saved empty).
    for (const char* nom : {"", "   ", "\t "}) {
        SCOPED_TRACE(nom);
        DialogTest::Reset();
        w.NomEtablissementEdit->setText(QString::fromUtf8(nom));
        w.BitBtn4Click();
        EXPECT_EQ(w.Etape, 2);
        EXPECT_EQ(DialogTest::Texts(), QStringList{QStringLiteral("Veuillez entrer le nom de l'établissement scolaire.")});
    }
    w.NomEtablissementEdit->setText(QStringLiteral("Lycée"));
    w.BitBtn4Click();
    ASSERT_EQ(w.Etape, 3);

    struct Case { const char* login; const char* pass; const char* confirm; int etape; const char* message; };
    const Case cases[] = {
        {"adm", "x", "x", 3, "Veuillez entrer un login d'au moins quatre caractères."},
        // An administrator account needs a password of six characters at least.
        {"admi", "", "", 3, "Le mot de passe doit contenir au moins six (06) caractères."},
        {"admi", "12345", "12345", 3, "Le mot de passe doit contenir au moins six (06) caractères."},
        {"admi", "secret", "secreT", 3, "La confirmation du mot de passe est incorrecte."},
        // A character the stored hash would take for "?".
        {"admi", "secret✓", "secret✓", 3,
         "Le mot de passe contient un caractère non accepté : « ✓ ».\r\nUn mot de passe ne peut contenir que des lettres de "
         "l'alphabet latin, accentuées ou non (é, è, ê, à, ç, ñ, ß, œ…), des chiffres, des espaces et les signes courants du "
         "clavier (. , ; : ! ? ' - _ @ # $ % & * + = / € …)."},
        {"admi", "secret", "secret", 4, nullptr},  // four characters and six pass
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.login);
        DialogTest::Reset();
        w.LoginEdit->setText(QString::fromUtf8(c.login));
        w.MotDePasseSMEdit->setText(QString::fromUtf8(c.pass));
        w.ConfirmMotDePasseEdit->setText(QString::fromUtf8(c.confirm));
        w.BitBtn4Click();
        EXPECT_EQ(w.Etape, c.etape);
        EXPECT_EQ(DialogTest::Texts(), c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList());
    }
    w.BitBtn3Click();
    EXPECT_EQ(w.Etape, 3);
    EXPECT_EQ(w.BitBtn4->text(), QStringLiteral("&Suivant"));
}

TEST_F(WizardTest, AKnownYearWithItsConfigurationJumpsToTheEndAndWritesNothing)
{
    Installer::AddSchoolYear(*Direct, CentralDb, Year, true, QStringLiteral("Lycée"));
    Exec(QStringLiteral("INSERT INTO configuration(nom_fr) VALUES('Lycée')"));
    TAssistantConfig w;
    w.BitBtn4Click();
    w.AnneeScolaireEdit->setText(Year);
    w.BitBtn4Click();
    EXPECT_EQ(w.Etape, 4);
    EXPECT_FALSE(w.Num);
    w.BitBtn3Click();  // back from the finish after the jump: the year page
    EXPECT_EQ(w.Etape, 1);
    w.BitBtn4Click();
    w.BitBtn4Click();
    EXPECT_TRUE(w.OK);
    EXPECT_EQ(Count(QStringLiteral("utilisateur")), 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM %1.annee_scolaire").arg(CentralDb)).toInt(), 1);
    EXPECT_EQ(Session().Annee, Year);
}

TEST_F(WizardTest, AFailureInTheYearDatabaseLeavesNothingWritten)
{
    // The login is taken: the account insert fails after the configuration row.
    Exec(QStringLiteral("INSERT INTO utilisateur(login, pass, etat, nom) VALUES('admin', NULL, '0', 'Ancien')"));
    TAssistantConfig w;
    Parcourir(w, Year);
    EXPECT_FALSE(w.OK);
    EXPECT_EQ(w.Etape, 4);
    ASSERT_FALSE(DialogTest::Texts().isEmpty());
    EXPECT_TRUE(DialogTest::Texts().last().startsWith(QStringLiteral("Une erreur est survenue. \r\n")));
    EXPECT_EQ(Count(QStringLiteral("configuration")), 0);
    EXPECT_EQ(Count(QStringLiteral("droits")), 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT valeur_text FROM parametres WHERE nom = 'TALVEN_SCHOOL_DEVISE_FR'")).toString(),
              QString());  // the school parameters written before the failure are rolled back too
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM %1.annee_scolaire").arg(CentralDb)).toInt(), 0);
    EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());
}

TEST_F(WizardTest, AFailureInTheCentralDatabaseKeepsTheActiveYearAndASecondPressResumes)
{
    const QString ancienne = QStringLiteral("%1/%2").arg(FirstYear - 1).arg(FirstYear);
    Installer::AddSchoolYear(*Direct, CentralDb, ancienne, true);
    Exec(QStringLiteral("CREATE TRIGGER %1.refus_annee BEFORE INSERT ON %1.annee_scolaire FOR EACH ROW "
                        "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'insertion refusée'")
             .arg(CentralDb));
    TAssistantConfig w;
    Parcourir(w, Year);
    EXPECT_FALSE(w.OK);
    EXPECT_TRUE(DialogTest::Texts().last().contains(QStringLiteral("insertion refusée")));
    // The deactivation of the former year was rolled back with the insert.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(code, ':', active, ':', IFNULL(date_fin, '-'))) "
                                    "FROM %1.annee_scolaire").arg(CentralDb)).toString(),
              ancienne + QStringLiteral(":1:-"));
    EXPECT_FALSE(TQDataModule->TQTarquelinSQLConnection->InTransaction());

    Exec(QStringLiteral("DROP TRIGGER %1.refus_annee").arg(CentralDb));
    DialogTest::Reset();
    TIntervalleHorloge fin(TIntervalleHorloge::Serveur);
    w.BitBtn4Click();  // "&Terminer" again
    fin.Fermer();
    EXPECT_TRUE(w.OK);
    // The former year ended on the server's date.
    EXPECT_TRUE(EstLUn(Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(code, ':', active, ':', IFNULL(date_fin, '-')) "
                                             "ORDER BY code) FROM %1.annee_scolaire").arg(CentralDb)).toString(),
                       fin.Textes(QStringLiteral("yyyy-MM-dd"), ancienne + QStringLiteral(":0:%1,") + Year + QStringLiteral(":1:-"))));
    EXPECT_EQ(Count(QStringLiteral("configuration")), 1);
    EXPECT_EQ(Count(QStringLiteral("utilisateur")), 1);
    EXPECT_EQ(Droits(QStringLiteral("admin")).size(), 8);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT nom_fr FROM configuration")).toString(), QStringLiteral("Lycée d'Akwa"));
}

// The second step failed and the program was left: the next run of the wizard finds the school and
// its administrator recorded, goes to the finish page and registers the year alone.
TEST_F(WizardTest, ARunStoppedAfterTheYearDatabaseIsFinishedByTheNextRun)
{
    Exec(QStringLiteral("CREATE TRIGGER %1.refus_annee BEFORE INSERT ON %1.annee_scolaire FOR EACH ROW "
                        "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'insertion refusée'")
             .arg(CentralDb));
    {
        TAssistantConfig first;
        Parcourir(first, Year);
        ASSERT_FALSE(first.OK);
    }
    Exec(QStringLiteral("DROP TRIGGER %1.refus_annee").arg(CentralDb));
    EXPECT_EQ(Count(QStringLiteral("configuration")), 1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM %1.annee_scolaire").arg(CentralDb)).toInt(), 0);

    DialogTest::Reset();
    TAssistantConfig next;
    next.BitBtn4Click();
    next.AnneeScolaireEdit->setText(Year);
    next.BitBtn4Click();
    EXPECT_EQ(next.Etape, 4);  // nothing to type again
    next.BitBtn4Click();
    EXPECT_TRUE(next.OK) << DialogTest::Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Rows(QStringLiteral("SELECT code, active, nom_etablissement FROM %1.annee_scolaire").arg(CentralDb)),
              QList<QVariantList>({{Year, QStringLiteral("1"), QStringLiteral("Lycée d'Akwa")}}));
    EXPECT_EQ(Count(QStringLiteral("configuration")), 1);
    EXPECT_EQ(Count(QStringLiteral("utilisateur")), 1);
    EXPECT_EQ(Droits(QStringLiteral("admin")).size(), 8);
}

// The other side: the year is registered but its database was never configured (the first step
// failed, or the year was registered first). The start-up opens the wizard, which records the
// school and the administrator and leaves the registered year as it is; then the login works.
TEST_F(WizardTest, AYearRegisteredWithoutItsConfigurationReopensTheWizardAtStartUp)
{
    Installer::AddSchoolYear(*Direct, CentralDb, Year, true, QStringLiteral("Lycée"));
    // First run: the account insert fails (the login is taken) and nothing of the step stays.
    Exec(QStringLiteral("INSERT INTO utilisateur(login, pass, etat, nom) VALUES('admin', NULL, '0', 'Ancien')"));
    {
        TAssistantConfig first;
        Parcourir(first, Year);
        ASSERT_FALSE(first.OK);
    }
    EXPECT_EQ(Count(QStringLiteral("configuration")), 0);
    Exec(QStringLiteral("DELETE FROM utilisateur"));

    QTemporaryDir settings;
    Installer::WriteSettingsFile(settings.path(), Server, CentralDb);
    qputenv("TALVEN_SYSTEM_DIR", settings.path().toLocal8Bit());
    ResetSession();
    Accueil = new TAccueil();
    Password = new TPassword(Accueil);
    int ouvertures = 0;
    DialogTest::Reset();
    DialogTest::OnForm(QStringLiteral("TAssistantConfig"), [&](QDialog* d) {
        ++ouvertures;
        auto* w = static_cast<TAssistantConfig*>(d);
        EXPECT_EQ(w->AnneeScolaireEdit->text(), Year);
        Parcourir(*w, Year, QStringLiteral("proviseur"), QStringLiteral("secret"));
        return w->OK ? int(mrOk) : int(mrCancel);
    });
    Password->Timer1Timer();
    EXPECT_EQ(ouvertures, 1);
    EXPECT_EQ(ApplicationTest::TerminateRequests(), 0);
    EXPECT_EQ(Count(QStringLiteral("configuration")), 1);
    EXPECT_EQ(Droits(QStringLiteral("proviseur")).size(), 8);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM %1.annee_scolaire").arg(CentralDb)).toInt(), 1);
    EXPECT_TRUE(Password->isVisible());
    Password->EditLogin->setText(QStringLiteral("proviseur"));
    Password->Edit2->setText(QStringLiteral("secret"));
    Password->BitBtn1Click();
    EXPECT_EQ(Session().Login, QStringLiteral("proviseur"));

    delete Accueil;
    Accueil = nullptr;
    Password = nullptr;
    qunsetenv("TALVEN_SYSTEM_DIR");
}

// The school and its administrator are recorded only with a school name: a name of blanks is
// refused before anything is written.
TEST_F(WizardTest, TheSchoolIsRecordedOnlyWithItsName)
{
    TConfigurationInitiale c{QStringLiteral("   "), QStringLiteral("Travail"), QStringLiteral("Douala"), QString(), QString(),
                             QString(), QStringLiteral("admin"), QStringLiteral("secret"), QStringLiteral("Administrateur")};
    try {
        EcrireConfigurationInitiale(Year, c);
        ADD_FAILURE() << "no refusal";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, QStringLiteral("Veuillez entrer le nom de l'établissement scolaire."));
    }
    EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());
    EXPECT_EQ(Count(QStringLiteral("configuration")), 0);
    EXPECT_EQ(Count(QStringLiteral("utilisateur")), 0);
    EXPECT_EQ(Count(QStringLiteral("droits")), 0);
    EXPECT_EQ(TParametre::GetParamValueText(Year, QStringLiteral("TALVEN_SCHOOL_CITY"), QString()), QString());
}
