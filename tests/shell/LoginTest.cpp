// Login, school-year switch, logout and quit, on a school-year database with users and rights.

#include "AccueilU.h"
#include "DbTest.h"
#include "DroitsCatalogue.h"
#include "IntervalleHorloge.h"
#include "JournalU.h"
#include "LoginState.h"
#include "System.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "Upassword.h"

#include <QApplication>

namespace {
const QString kMessageIncorrect = QStringLiteral("Nom d'utilisateur ou mot de passe incorrect...");
const QString kRemaining = QStringLiteral("\r\nIl vous reste 2 essais...");
const QString kDomaine = QStringLiteral("Administration de la Base de donnees");
} // namespace

class LoginTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        Installer::SeedAdministrator(*Direct, Year, QStringLiteral("admin"), QStringLiteral("secret"),
                                     QStringLiteral("Lycée de Test"));
        Session().Login.clear();
        Session().Name.clear();
        Session().Droits.clear();
        Accueil = new TAccueil();
        Password = new TPassword(Accueil);
        Password->InitData();
        Password->show();
    }
    void TearDown() override
    {
        delete Accueil;  // owns the login form
        Password = nullptr;
        DbTest::TearDown();
    }
    void AddUser(const QString& login, const QString& pass, const QString& etat = QStringLiteral("1"),
                 const QString& teacher = QStringLiteral("0"), const QString& db = QString())
    {
        const QString table = (db.isEmpty() ? YearDb : db) + QStringLiteral(".utilisateur");
        Exec(BindParameters(QStringLiteral("INSERT INTO %1(login, pass, etat, nom, is_enseignant) "
                                           "VALUES(:l, SHA1(CONVERT(:p USING latin1)), :e, :n, :t)")
                                .arg(table),
                            {{QStringLiteral("l"), login},
                             {QStringLiteral("p"), pass},
                             {QStringLiteral("e"), etat},
                             {QStringLiteral("n"), QStringLiteral("Nom de ") + login},
                             {QStringLiteral("t"), teacher}}));
    }
    void Grant(const QString& login, const QStringList& codes, const QString& db = QString())
    {
        for (const QString& c : codes)
            Exec(BindParameters(QStringLiteral("INSERT INTO %1.droits(utilisateur, droit) VALUES(:l, :d)")
                                    .arg(db.isEmpty() ? YearDb : db),
                                {{QStringLiteral("l"), login}, {QStringLiteral("d"), c}}));
    }
    void Login(const QString& login, const QString& pass)
    {
        Password->EditLogin->setText(login);
        Password->Edit2->setText(pass);
        Password->BitBtn1Click();
    }
    // Texts of the journal rows of a year database, in order.
    QStringList Journal(const QString& db = QString())
    {
        QStringList out;
        for (const QVariantList& r : Rows(QStringLiteral("SELECT libelle FROM %1.journal ORDER BY numero")
                                              .arg(db.isEmpty() ? YearDb : db)))
            out << r.value(0).toString();
        return out;
    }
    bool LoggedIn() const { return Accueil->isVisible() && !Password->isVisible(); }
    // Switches the login form to a year as the user does.
    void ChooseYear(const QString& code)
    {
        Password->ComboBoxAnnees->setCurrentIndex(Password->ComboBoxAnnees->findText(code));
        Password->ComboBoxAnneesChange();
    }
};

TEST_F(LoginTest, RightLoginFillsTheStateAndShowsTheMainWindow)
{
    Exec(QStringLiteral("UPDATE parametres SET valeur_text = 'Test High School' WHERE nom = 'TALVEN_SCHOOL_NAME_EN'"));
    Exec(QStringLiteral("UPDATE parametres SET valeur_text = 'Travail' WHERE nom = 'TALVEN_SCHOOL_DEVISE_FR'"));
    Exec(QStringLiteral("UPDATE parametres SET valeur_text = 'Work' WHERE nom = 'TALVEN_SCHOOL_DEVISE_EN'"));
    Exec(QStringLiteral("UPDATE parametres SET valeur_text = '1' WHERE nom = 'REPORT_ENTER_ONLY_MARK_FOR_REGULAR_STUDENTS'"));
    int shaped = 0;
    Accueil->ShapeMenu = [&] { ++shaped; };

    Login(QStringLiteral("admin"), QStringLiteral("faux"));
    EXPECT_FALSE(LoggedIn());
    ASSERT_EQ(DialogTest::Texts(), QStringList{kMessageIncorrect});
    EXPECT_TRUE(Password->Edit2->text().isEmpty());

    TIntervalleHorloge connexion(TIntervalleHorloge::Poste);
    Login(QStringLiteral("admin"), QStringLiteral("secret"));
    ASSERT_TRUE(LoggedIn());
    EXPECT_EQ(DialogTest::Messages().size(), 1u);
    const TLoginState& s = Session();
    EXPECT_EQ(s.Login, QStringLiteral("admin"));
    EXPECT_EQ(s.Pass, QStringLiteral("secret"));
    EXPECT_EQ(s.Name, QStringLiteral("Administrateur"));
    EXPECT_EQ(s.Droits, DroitsAdministrateurInitial());
    EXPECT_TRUE(s.CanEditArchive);
    EXPECT_FALSE(s.IsEnseignant);
    EXPECT_TRUE(s.SaisirUniquementLesNotesDesElevesEnRegle);
    EXPECT_FALSE(Password->Deconnexion);
    EXPECT_TRUE(Password->PeutFermer);
    EXPECT_EQ(shaped, 1);

    const QString title = QStringLiteral("TALVEN Duruzi 2019 - Lycée de Test");
    EXPECT_EQ(QApplication::applicationName(), title);
    EXPECT_EQ(Accueil->windowTitle(), title);
    EXPECT_EQ(Accueil->Label1->text(), QStringLiteral("Lycée de Test -- Test High School"));
    EXPECT_EQ(Accueil->Label2->text(), QStringLiteral("Travail -- Work"));
    ASSERT_EQ(Accueil->StatusBar1->Panels.size(), 4);
    EXPECT_EQ(Accueil->StatusBar1->Panels[0].Text, Accueil->Label1->text());
    EXPECT_EQ(Accueil->StatusBar1->Panels[1].Text, QStringLiteral("admin ---- Année académique ") + Year);
    // The workstation's date and time, of a moment from the login on.
    const QString date = Accueil->StatusBar1->Panels[2].Text, heure = Accueil->StatusBar1->Panels[3].Text;
    connexion.Fermer();
    EXPECT_TRUE(EstLUn(date, connexion.Textes([](const QDateTime& t) { return TAccueil::AfficheDate(t.date()); })));
    EXPECT_TRUE(EstLUn(heure, connexion.Textes(QStringLiteral("HH:mm:ss"))));

    EXPECT_EQ(Journal(), (QStringList{
                             QStringLiteral("[admin] - Duruzi - Tentative de connexion, Essai 1. Login ou mot de passe incorrect."),
                             QStringLiteral("[admin] - Duruzi - Tentative de connexion, Nombre d'essais: 2. Connexion réussie."),
                         }));
    EXPECT_EQ(Count(QStringLiteral("journal"), QStringLiteral("operation = 'Connexion' AND domaine = '%1' AND utilisateur = 'admin'").arg(kDomaine)), 2);
}

// Five refused attempts: the plain message at 1, 2 and 4, the warning at 3, the end of the program
// at 5 without a message; one journal row per attempt.
TEST_F(LoginTest, FifthFailureEndsTheProgram)
{
    AddUser(QStringLiteral("suspendu"), QStringLiteral("bon"), QStringLiteral("0"));
    // A teacher's account whose staff record was deleted (by a version that left it open).
    AddUser(QStringLiteral("P0009"), QStringLiteral("bon"), QStringLiteral("1"), QStringLiteral("1"));
    struct Case {
        const char* name;
        QString login, pass, message, reason;
        bool passwordCleared;
    };
    const std::vector<Case> cases = {
        {"wrong password", QStringLiteral("admin"), QStringLiteral("mauvais"), kMessageIncorrect,
         QStringLiteral("Login ou mot de passe incorrect."), true},
        {"unknown login", QStringLiteral("inconnu"), QStringLiteral("secret"), kMessageIncorrect,
         QStringLiteral("Login ou mot de passe incorrect."), true},
        {"disabled account", QStringLiteral("suspendu"), QStringLiteral("bon"),
         QStringLiteral("Votre compte n'est pas opérationnel..."), QStringLiteral("Compte désactivé."), false},
        {"teacher no longer on the staff", QStringLiteral("P0009"), QStringLiteral("bon"),
         QStringLiteral("Votre compte d'enseignant ne correspond plus à aucun membre du personnel : il n'est pas opérationnel. "
                        "Adressez-vous à l'administrateur."),
         QStringLiteral("Compte d'enseignant sans membre du personnel."), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Exec(QStringLiteral("DELETE FROM journal"));
        DialogTest::Reset();
        ApplicationTest::Reset();
        Password->hide();
        Password->show();  // showing the form restarts the count
        QStringList expectedJournal;
        for (int attempt = 1; attempt <= 5; ++attempt) {
            Login(c.login, c.pass);
            expectedJournal << QStringLiteral("[%1] - Duruzi - Tentative de connexion, Essai %2. %3")
                                   .arg(c.login)
                                   .arg(attempt)
                                   .arg(c.reason);
            EXPECT_EQ(Password->Edit2->text().isEmpty(), c.passwordCleared && attempt < 5) << attempt;
            EXPECT_EQ(ApplicationTest::TerminateRequests(), attempt == 5 ? 1 : 0) << attempt;
        }
        EXPECT_EQ(DialogTest::Texts(), (QStringList{c.message, c.message, c.message + kRemaining, c.message}));
        for (const auto& m : DialogTest::Messages()) {
            EXPECT_EQ(m.type, TMsgDlgType::mtError);
            // Over the frameless login form that stays on top, never hidden under it.
            EXPECT_EQ(m.owner.data(), Password);
            EXPECT_TRUE(m.onTop);
        }
        EXPECT_EQ(Journal(), expectedJournal);
        EXPECT_FALSE(Accueil->isVisible());
    }
}

// A past school year: refused without CONSULTER_LES_ARCHIVES (the refusal is journalled as such,
// never as a success); with it the login works, and the year may be written only with
// MODIFIER_LES_ARCHIVES.
TEST_F(LoginTest, PastYearNeedsTheArchiveRights)
{
    const QString past = AddYear(1, false);
    const QString pastDb = YearDatabaseName(past);
    Installer::SeedAdministrator(*Direct, past, QStringLiteral("admin"), QStringLiteral("secret"), QStringLiteral("Lycée ancien"));
    Password->InitData();
    ChooseYear(past);
    EXPECT_TRUE(DialogTest::Messages().empty());
    EXPECT_EQ(Session().Annee, past);
    EXPECT_FALSE(Session().AnneeActive);
    EXPECT_EQ(Session().BaseDeDonnees, pastDb);
    EXPECT_EQ(TQDataModule->TQSQLConnection->Param(QStringLiteral("Database")), pastDb);

    Login(QStringLiteral("admin"), QStringLiteral("secret"));
    EXPECT_FALSE(LoggedIn());
    EXPECT_EQ(DialogTest::Texts(), QStringList{QStringLiteral("Vous n'êtes pas autorisé à vous connecter pour l'année scolaire ") + past});
    EXPECT_TRUE(Password->Edit2->text().isEmpty());
    EXPECT_TRUE(Session().Login.isEmpty());
    EXPECT_TRUE(Session().Droits.isEmpty());
    EXPECT_EQ(Journal(pastDb), QStringList{QStringLiteral(
                                   "[admin] - Duruzi - Tentative de connexion, Nombre d'essais: 1. Connexion refusée (année archivée).")});
    EXPECT_EQ(Count(pastDb + QStringLiteral(".journal"), QStringLiteral("libelle LIKE '%Connexion réussie%'")), 0);
    EXPECT_EQ(Count(QStringLiteral("journal")), 0);  // nothing went to the active year

    struct Case {
        const char* name;
        QStringList rights;
        bool canEdit;
    };
    const std::vector<Case> cases = {
        {"consult only", {Droit::CONSULTER_LES_ARCHIVES}, false},
        {"consult and modify", {Droit::CONSULTER_LES_ARCHIVES, Droit::MODIFIER_LES_ARCHIVES}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogTest::Reset();
        Exec(QStringLiteral("DELETE FROM %1.droits WHERE droit LIKE '%%ARCHIVES'").arg(pastDb));
        Grant(QStringLiteral("admin"), c.rights, pastDb);
        Accueil->hide();
        Password->hide();
        Password->show();
        Login(QStringLiteral("admin"), QStringLiteral("secret"));
        ASSERT_TRUE(LoggedIn());
        EXPECT_TRUE(DialogTest::Messages().empty());
        EXPECT_EQ(Session().CanEditArchive, c.canEdit);
        EXPECT_EQ(Session().Annee, past);
        EXPECT_EQ(Accueil->StatusBar1->Panels[1].Text, QStringLiteral("admin ---- Année académique ") + past);
    }
}

// A right code differing only by letter case grants nothing.
TEST_F(LoginTest, RightsAreComparedExactly)
{
    const QString past = AddYear(1, false);
    Installer::SeedAdministrator(*Direct, past, QStringLiteral("admin"), QStringLiteral("secret"), QStringLiteral("Lycée ancien"));
    Grant(QStringLiteral("admin"), {QStringLiteral("consulter_les_archives")}, YearDatabaseName(past));
    Password->InitData();
    ChooseYear(past);
    Login(QStringLiteral("admin"), QStringLiteral("secret"));
    EXPECT_FALSE(LoggedIn());
    EXPECT_EQ(DialogTest::Messages().size(), 1u);
}

// A failed switch keeps the login on the previous year, whose database the connection reaches.
TEST_F(LoginTest, FailedYearSwitchRestoresThePreviousYear)
{
    const QString missing = QStringLiteral("%1/%2").arg(FirstYear + 2).arg(FirstYear + 3);
    Installer::AddSchoolYear(*Direct, CentralDb, missing, false);  // no database on the server
    const QString next = AddYear(1, false);
    Installer::SeedAdministrator(*Direct, next, QStringLiteral("admin"), QStringLiteral("secret"), QStringLiteral("Lycée"));
    Grant(QStringLiteral("admin"), {Droit::CONSULTER_LES_ARCHIVES}, YearDatabaseName(next));
    Password->InitData();

    ChooseYear(missing);
    EXPECT_EQ(DialogTest::Texts(), QStringList{QStringLiteral("Impossible de se connecter au serveur de base de données.\r\n"
                                                              "Veuillez vérifier les paramètres de connexion.")});
    EXPECT_EQ(ApplicationTest::TerminateRequests(), 0);
    EXPECT_EQ(Session().Annee, Year);
    EXPECT_TRUE(Session().AnneeActive);
    EXPECT_EQ(Session().BaseDeDonnees, YearDb);
    EXPECT_EQ(Password->ComboBoxAnnees->currentText(), Year);
    EXPECT_EQ(TQDataModule->TQSQLConnection->Param(QStringLiteral("Database")), YearDb);

    // The user may choose another year: the login then works on that year's database.
    DialogTest::Reset();
    ChooseYear(next);
    EXPECT_TRUE(DialogTest::Messages().empty());
    Login(QStringLiteral("admin"), QStringLiteral("secret"));
    ASSERT_TRUE(LoggedIn());
    EXPECT_EQ(Journal(YearDatabaseName(next)).size(), 1);
    EXPECT_TRUE(Journal().isEmpty());
}

// Logins and passwords that try to change the statement never log in; the texts reach the server
// unchanged as values (the journal keeps them letter for letter).
TEST_F(LoginTest, HostileInputsNeverLogIn)
{
    AddUser(QStringLiteral("o'br\\ien"), QStringLiteral("p'a\\ss"));
    const QString hashBefore = Scalar(QStringLiteral("SELECT GROUP_CONCAT(login, pass ORDER BY login) FROM utilisateur")).toString();
    const std::vector<std::pair<QString, QString>> inputs = {
        {QStringLiteral("admin' -- "), QStringLiteral("x")},
        {QStringLiteral("admin'#"), QStringLiteral("x")},
        {QStringLiteral("x\\' OR 1=1 -- "), QStringLiteral("x")},
        {QStringLiteral("' OR '1'='1"), QStringLiteral("' OR '1'='1")},
        {QStringLiteral("admin"), QStringLiteral("') OR ('1'='1")},
        {QStringLiteral("admin"), QStringLiteral("x' OR 1=1 -- ")},
        {QStringLiteral("admin\\"), QStringLiteral("secret")},
        {QStringLiteral("admin/*"), QStringLiteral("*/secret")},
        {QStringLiteral("\"admin\""), QStringLiteral("secret")},
        {QStringLiteral("'; DELETE FROM utilisateur; --"), QStringLiteral("x")},
        {QStringLiteral("x' UNION SELECT 1,2,'1',4 -- "), QStringLiteral("x")},
        {QStringLiteral("o'br\\ien"), QStringLiteral("p'a\\s")},
        {QStringLiteral("o'br\\\\ien"), QStringLiteral("p'a\\ss")},
    };
    QStringList expectedJournal;
    int inShowing = 0;
    for (const auto& [login, pass] : inputs) {
        SCOPED_TRACE(login.toStdString() + " / " + pass.toStdString());
        if (inShowing == 4) {  // stay below the fifth failure
            Password->hide();
            Password->show();
            inShowing = 0;
        }
        Login(login, pass);
        ++inShowing;
        ASSERT_EQ(Password->EditLogin->text(), login);  // within the field's 30 characters
        EXPECT_FALSE(LoggedIn());
        EXPECT_TRUE(Session().Droits.isEmpty());
        expectedJournal << QStringLiteral("[%1] - Duruzi - Tentative de connexion, Essai %2. Login ou mot de passe incorrect.")
                               .arg(login)
                               .arg(inShowing);
    }
    EXPECT_EQ(ApplicationTest::TerminateRequests(), 0);
    for (const QString& t : DialogTest::Texts()) EXPECT_TRUE(t.startsWith(kMessageIncorrect)) << t.toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(login, pass ORDER BY login) FROM utilisateur")).toString(), hashBefore);
    EXPECT_EQ(Journal(), expectedJournal);

    // The account whose login and password hold a quote and a backslash logs in with them as typed.
    DialogTest::Reset();
    Login(QStringLiteral("o'br\\ien"), QStringLiteral("p'a\\ss"));
    EXPECT_TRUE(LoggedIn());
    EXPECT_EQ(Session().Name, QStringLiteral("Nom de o'br\\ien"));
}

// The same hostile logins on a server whose own mode takes backslashes literally: the program's
// sessions set their mode and bind the values, so nothing logs in and no table is touched.
TEST_F(LoginTest, HostileInputsNeverLogInWhateverTheServerMode)
{
    const QStringList modes{QString(), QStringLiteral("NO_BACKSLASH_ESCAPES"),
                            QStringLiteral("ANSI_QUOTES,NO_BACKSLASH_ESCAPES,PIPES_AS_CONCAT")};
    const std::vector<std::pair<QString, QString>> inputs = {
        {QStringLiteral("' OR 1=1 -- "), QStringLiteral("x")},
        {QStringLiteral("'; DROP TABLE utilisateur; -- "), QStringLiteral("x")},
        {QStringLiteral("x\\' OR 1=1 -- "), QStringLiteral("x")},
        {QStringLiteral("admin"), QStringLiteral("\\' OR 1=1 -- ")},
        {QStringLiteral("adm\0in"), QStringLiteral("sec\nret\x1a")},
    };
    for (const QString& mode : modes) {
        SCOPED_TRACE(mode.toStdString());
        GlobalSqlMode global(*Direct, mode);
        TQDataModule->TQSQLConnection->Close();  // the next session starts in the server's mode
        TQDataModule->TQTarquelinSQLConnection->Close();
        for (const auto& [login, pass] : inputs) {
            SCOPED_TRACE(login.toStdString());
            Password->hide();
            Password->show();
            Login(login, pass);
            EXPECT_FALSE(LoggedIn());
            EXPECT_TRUE(Session().Login.isEmpty());
            EXPECT_TRUE(Session().Droits.isEmpty());
        }
        EXPECT_EQ(Count(QStringLiteral("utilisateur")), 1);
        EXPECT_EQ(Count(QStringLiteral("droits")), 8);
    }
    EXPECT_EQ(Journal().size(), qsizetype(modes.size() * inputs.size()));
}

// The login typed differs from the account's in case and trailing blanks: the session keeps the
// account's own login, journal rows name it, and a logout forgets every field of the user.
TEST_F(LoginTest, SessionKeepsTheAccountsOwnLoginAndLogoutForgetsTheUser)
{
    Login(QStringLiteral("ADMIN  "), QStringLiteral("secret"));
    ASSERT_TRUE(LoggedIn());
    EXPECT_EQ(Session().Login, QStringLiteral("admin"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(DISTINCT utilisateur) FROM journal")).toString(),
              QStringLiteral("admin"));
    EXPECT_TRUE(Session().CanEditArchive);
    EXPECT_FALSE(Session().Droits.isEmpty());

    DialogTest::Answer(mrYes);
    Accueil->FichierDeconnexionMenuItemClick();
    EXPECT_TRUE(Session().Login.isEmpty());
    EXPECT_TRUE(Session().Pass.isEmpty());
    EXPECT_TRUE(Session().Name.isEmpty());
    EXPECT_TRUE(Session().Droits.isEmpty());
    EXPECT_FALSE(Session().CanEditArchive);
    EXPECT_EQ(Session().Annee, Year);  // the next login is on the same year

    // A wrong password changes nothing of the session: no login, no write right.
    Login(QStringLiteral("admin"), QStringLiteral("wrong"));
    EXPECT_TRUE(Session().Login.isEmpty());
    EXPECT_FALSE(Session().CanEditArchive);
}

TEST_F(LoginTest, AccentedPasswordMatchesTheStoredHash)
{
    AddUser(QStringLiteral("élodie"), QStringLiteral("Été-à-Noël"));
    Login(QStringLiteral("élodie"), QStringLiteral("Été-à-Noël"));
    EXPECT_TRUE(LoggedIn());
}

TEST_F(LoginTest, TeacherWithPasswordEqualToLoginMustChooseOne)
{
    AddUser(QStringLiteral("P0001"), QStringLiteral("P0001"), QStringLiteral("1"), QStringLiteral("1"));
    AddUser(QStringLiteral("P0002"), QStringLiteral("autre"), QStringLiteral("1"), QStringLiteral("1"));
    AddUser(QStringLiteral("secret1"), QStringLiteral("secret1"), QStringLiteral("1"), QStringLiteral("0"));
    // A teacher's login is his staff matricule.
    Exec(QStringLiteral("INSERT INTO personnel(mat) VALUES('P0001'), ('P0002')"));
    struct Case {
        QString login, pass;
        bool forced;
        bool teacher;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("P0001"), QStringLiteral("P0001"), true, true},
        {QStringLiteral("P0002"), QStringLiteral("autre"), false, true},
        {QStringLiteral("secret1"), QStringLiteral("secret1"), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.login.toStdString());
        QStringList calls;
        Password->InitialiserMotDePasse = [&](TPassword* owner, const QString& login, const QString& caption) {
            EXPECT_EQ(owner, Password);
            EXPECT_FALSE(Accueil->isVisible());  // before the main window shows
            calls << login << caption;
        };
        Accueil->hide();
        Password->show();
        Login(c.login, c.pass);
        ASSERT_TRUE(LoggedIn());
        EXPECT_EQ(Session().IsEnseignant, c.teacher);
        if (c.forced)
            EXPECT_EQ(calls, (QStringList{c.login, QStringLiteral("Initialisation du mot de passe")}));
        else
            EXPECT_TRUE(calls.isEmpty());
    }
}

TEST_F(LoginTest, LogoutReturnsToTheLoginForm)
{
    Login(QStringLiteral("admin"), QStringLiteral("secret"));
    ASSERT_TRUE(LoggedIn());
    const int rows = int(Journal().size());

    DialogTest::Answer(mrNo);
    Accueil->FichierDeconnexionMenuItemClick();
    EXPECT_TRUE(LoggedIn());
    EXPECT_EQ(Journal().size(), rows);

    DialogTest::Answer(mrYes);
    Accueil->BitBtn6->click();
    EXPECT_EQ(DialogTest::Texts().last(), QStringLiteral("Êtes-vous sûr de vouloir vous déconnecter?"));
    EXPECT_FALSE(Accueil->isVisible());
    EXPECT_TRUE(Password->isVisible());
    EXPECT_TRUE(Password->Deconnexion);
    EXPECT_TRUE(Password->Edit2->text().isEmpty());
    EXPECT_EQ(Journal().last(), QStringLiteral("[admin] - Duruzi - Déconnexion"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT operation FROM journal ORDER BY numero DESC LIMIT 1")).toString(),
              QStringLiteral("Déconnexion"));

    // Closing the hidden main window after a logout asks nothing and writes no stop row.
    DialogTest::Reset();
    Accueil->close();
    EXPECT_TRUE(DialogTest::Messages().empty());
    EXPECT_EQ(ApplicationTest::TerminateRequests(), 0);

    // The next login counts from 1 again and sets the same title.
    Login(QStringLiteral("admin"), QStringLiteral("secret"));
    ASSERT_TRUE(LoggedIn());
    EXPECT_EQ(Journal().last(), QStringLiteral("[admin] - Duruzi - Tentative de connexion, Nombre d'essais: 1. Connexion réussie."));
    EXPECT_EQ(Accueil->windowTitle(), QStringLiteral("TALVEN Duruzi 2019 - Lycée de Test"));
}

// After a logout the login form reads the school years again: a year opened meanwhile from
// another machine is listed, and the active one is chosen as at start, the school-year database
// following it; a year recorded without becoming active is listed beside the one kept.
TEST_F(LoginTest, LogoutReadsTheYearsAgainAndChoosesTheActiveOne)
{
    auto items = [] {
        QStringList out;
        for (int i = 0; i < Password->ComboBoxAnnees->count(); ++i) out << Password->ComboBoxAnnees->itemText(i);
        return out;
    };
    auto logout = [] {
        DialogTest::Answer(mrYes);
        Accueil->FichierDeconnexionMenuItemClick();
    };
    ASSERT_EQ(items(), QStringList{Year});

    // A year recorded but not made active: listed, the year of the last login stays chosen.
    Login(QStringLiteral("admin"), QStringLiteral("secret"));
    ASSERT_TRUE(LoggedIn());
    const QString past = QStringLiteral("%1/%2").arg(FirstYear - 1).arg(FirstYear);
    Installer::AddSchoolYear(*Direct, CentralDb, past, false);
    logout();
    EXPECT_EQ(items(), (QStringList{past, Year}));
    EXPECT_EQ(Password->ComboBoxAnnees->currentText(), Year);
    EXPECT_EQ(Session().Annee, Year);
    EXPECT_TRUE(Session().AnneeActive);

    // The next year opened as the installer does: its database, its administrator, then its row
    // made the active one (the former year closed).
    Login(QStringLiteral("admin"), QStringLiteral("secret"));
    ASSERT_TRUE(LoggedIn());
    const QString next = QStringLiteral("%1/%2").arg(FirstYear + 1).arg(FirstYear + 2);
    const QString nextDb = YearDatabaseName(next);
    Installer::CreateYearDatabase(*Direct, next);
    Installer::SeedAdministrator(*Direct, next, QStringLiteral("proviseur"), QStringLiteral("nouveau"), QStringLiteral("Lycée"));
    Installer::ActivateSchoolYear(*Direct, CentralDb, next);
    Direct->Execute(QStringLiteral("USE %1").arg(QuoteIdentifier(YearDb)));
    DialogTest::Reset();
    logout();
    EXPECT_EQ(DialogTest::Texts(), QStringList{QStringLiteral("Êtes-vous sûr de vouloir vous déconnecter?")});
    EXPECT_EQ(items(), (QStringList{past, Year, next}));
    EXPECT_EQ(Password->ComboBoxAnnees->currentText(), next);
    EXPECT_EQ(Session().Annee, next);
    EXPECT_TRUE(Session().AnneeActive);
    EXPECT_EQ(Session().BaseDeDonnees, nextDb);
    EXPECT_EQ(TQDataModule->TQSQLConnection->Param(QStringLiteral("Database")), nextDb);

    // The login opens the new year with its own account.
    Login(QStringLiteral("proviseur"), QStringLiteral("nouveau"));
    ASSERT_TRUE(LoggedIn());
    EXPECT_EQ(Journal(nextDb).last(), QStringLiteral("[proviseur] - Duruzi - Tentative de connexion, Nombre d'essais: 1. Connexion réussie."));

    // The former year, chosen by hand, is now a past year: the archive right is asked for.
    logout();
    ChooseYear(Year);
    EXPECT_EQ(Session().Annee, Year);
    EXPECT_FALSE(Session().AnneeActive);
    DialogTest::Reset();
    Login(QStringLiteral("admin"), QStringLiteral("secret"));
    EXPECT_FALSE(LoggedIn());
    EXPECT_EQ(DialogTest::Texts(), QStringList{QStringLiteral("Vous n'êtes pas autorisé à vous connecter pour l'année scolaire ") + Year});

    // A central database that cannot be read: the message, and the list as it was.
    ChooseYear(next);
    Login(QStringLiteral("proviseur"), QStringLiteral("nouveau"));
    ASSERT_TRUE(LoggedIn());
    Exec(QStringLiteral("RENAME TABLE %1.annee_scolaire TO %1.annee_scolaire_cachee").arg(CentralDb));
    DialogTest::Reset();
    logout();
    ASSERT_EQ(DialogTest::Texts().size(), 2);
    EXPECT_TRUE(DialogTest::Texts()[1].startsWith(QStringLiteral("Impossible de relire les années scolaires de la base centrale")))
        << DialogTest::Texts()[1].toStdString();
    EXPECT_EQ(items(), (QStringList{past, Year, next}));
    EXPECT_EQ(Password->ComboBoxAnnees->currentText(), next);
    EXPECT_EQ(Session().Annee, next);
    Exec(QStringLiteral("RENAME TABLE %1.annee_scolaire_cachee TO %1.annee_scolaire").arg(CentralDb));
}

TEST_F(LoginTest, QuitAsksThenJournalsTheStop)
{
    Login(QStringLiteral("admin"), QStringLiteral("secret"));
    ASSERT_TRUE(LoggedIn());
    const QString question = QStringLiteral("Êtes-vous sûr de vouloir fermer TALVEN Duruzi ?");
    const QString stop = QStringLiteral("[admin] - Duruzi - Arrêt de l'application");

    DialogTest::Answer(mrNo);
    Accueil->FichierQuitterMenuItemClick();
    EXPECT_EQ(DialogTest::Texts(), QStringList{question});
    EXPECT_EQ(DialogTest::Messages().back().owner.data(), Accueil);  // over the main window that asks
    EXPECT_EQ(ApplicationTest::TerminateRequests(), 0);
    EXPECT_FALSE(Journal().contains(stop));

    // The window's close button asks the same question; No keeps it open.
    DialogTest::Answer(mrNo);
    EXPECT_FALSE(Accueil->close());
    EXPECT_TRUE(Accueil->isVisible());
    EXPECT_EQ(ApplicationTest::TerminateRequests(), 0);

    DialogTest::Answer(mrYes);
    Accueil->BitBtn9->click();
    EXPECT_EQ(ApplicationTest::TerminateRequests(), 1);
    EXPECT_EQ(Journal().last(), stop);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT operation FROM journal ORDER BY numero DESC LIMIT 1")).toString(), QStringLiteral("Arrêt"));
    EXPECT_EQ(Journal().count(stop), 1);
}

TEST_F(LoginTest, CancelEmptiesTheFieldsAndQuitAsks)
{
    Password->EditLogin->setText(QStringLiteral("admin"));
    Password->Edit2->setText(QStringLiteral("secret"));
    Password->BitBtn2->click();
    EXPECT_TRUE(Password->EditLogin->text().isEmpty());
    EXPECT_TRUE(Password->Edit2->text().isEmpty());

    DialogTest::Answer(mrNo);
    Password->BitBtn3->click();
    EXPECT_EQ(ApplicationTest::TerminateRequests(), 0);
    DialogTest::Answer(mrYes);
    Password->BitBtn3->click();
    EXPECT_EQ(ApplicationTest::TerminateRequests(), 1);
    EXPECT_EQ(DialogTest::Texts(), QStringList(2, QStringLiteral("Êtes-vous sûr de vouloir fermer le logiciel ?")));
    EXPECT_TRUE(Journal().isEmpty());
}
