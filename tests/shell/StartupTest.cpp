// Program start: the settings file, the central database, the active year and the year database.

#include "AccueilU.h"
#include "DbTest.h"
#include "LoginState.h"
#include "System.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "Upassword.h"

#include <QTemporaryDir>

// Runs the login form's start-up handler against the test server and checks how it ends. A test
// writes the settings file, or leaves it out, in a temporary folder, alters the central database
// where its case needs it, then calls Start. A good start leaves the session filled, the years
// listed and the login form visible; a failed one leaves a single dialog message and a request to
// terminate. The settings must be written before Start, because SetUp empties the session.
class StartupTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        Exec(QStringLiteral("INSERT INTO configuration(nom_fr) VALUES('Lycée de test')"));  // a configured year
        ASSERT_TRUE(settings.isValid());
        // Points the program at this test's own folder. TearDown removes the variable, so that
        // later tests do not inherit a folder that is gone.
        qputenv("TALVEN_SYSTEM_DIR", settings.path().toLocal8Bit());
        Accueil = new TAccueil();
        Password = new TPassword(Accueil);
        ResetSession();  // the start-up fills the state from the settings file alone
    }
    void TearDown() override
    {
        delete Accueil;  // owns the login form
        // The form was destroyed with Accueil: the global is only cleared, since a second delete
        // would free it twice.
        Password = nullptr;
        qunsetenv("TALVEN_SYSTEM_DIR");
        DbTest::TearDown();
    }
    void WriteSettings(const Installer::ServerSettings& s, const QString& central)
    {
        Installer::WriteSettingsFile(settings.path(), s, central);
    }
    // Runs the start-up; true when it ended the program.
    bool Start()
    {
        // The timer's handler is called directly, so the result does not depend on the event loop.
        // A test that starts several times resets the count of requests before each run.
        Password->Timer1Timer();
        return ApplicationTest::TerminateRequests() > 0;
    }
    QTemporaryDir settings;
};

TEST_F(StartupTest, ShowsTheLoginFormWithTheYears)
{
    // A second year, not active: it must be listed without being the one selected.
    const QString next = AddYear(1, false);
    WriteSettings(Server, CentralDb);
    EXPECT_FALSE(Start());
    EXPECT_TRUE(DialogTest::Messages().empty()) << DialogTest::Texts().join(QLatin1Char('|')).toStdString();
    const TLoginState& s = Session();
    EXPECT_EQ(s.BaseDeDonneesTQ, CentralDb);
    EXPECT_EQ(s.Serveur, Server.host);
    EXPECT_EQ(s.Port, Server.port);
    EXPECT_EQ(s.Utilisateur, Server.user);
    EXPECT_EQ(s.MotDePasse, Server.password);
    EXPECT_EQ(s.Annee, Year);
    EXPECT_TRUE(s.AnneeActive);
    EXPECT_EQ(s.BaseDeDonnees, YearDb);
    ASSERT_EQ(Password->ComboBoxAnnees->count(), 2);
    EXPECT_EQ(Password->ComboBoxAnnees->itemText(0), Year);
    EXPECT_EQ(Password->ComboBoxAnnees->itemText(1), next);
    EXPECT_EQ(Password->ComboBoxAnnees->currentText(), Year);
    EXPECT_TRUE(Password->isVisible());
    // A timer left active would run the start-up again over the open login form.
    EXPECT_FALSE(Password->Timer1->isActive());
    EXPECT_EQ(TQDataModule->TQSQLConnection->Param(QStringLiteral("Database")), YearDb);
}

TEST_F(StartupTest, ListIsAlphabeticalWhateverTheActiveYear)
{
    const QString next = AddYear(1, false);
    // Moves the active flag from Year to next in one statement, so that exactly one year stays
    // active and it is not the first of the list.
    Exec(QStringLiteral("UPDATE %1.annee_scolaire SET active = IF(code = '%2', '1', '0')").arg(CentralDb, next));
    // Gives this year's database the same configuration row that SetUp gives to the database of
    // Year.
    Exec(QStringLiteral("INSERT INTO %1.configuration(nom_fr) VALUES('Lycée de test')").arg(YearDatabaseName(next)));
    WriteSettings(Server, CentralDb);
    EXPECT_FALSE(Start());
    EXPECT_EQ(Password->ComboBoxAnnees->itemText(0), Year);
    EXPECT_EQ(Password->ComboBoxAnnees->currentText(), next);
    EXPECT_EQ(Session().BaseDeDonnees, YearDatabaseName(next));
}

TEST_F(StartupTest, MissingSettingsFileStopsWithAWarning)
{
    EXPECT_TRUE(Start());
    ASSERT_EQ(DialogTest::Messages().size(), 1u);
    EXPECT_EQ(DialogTest::Messages()[0].type, TMsgDlgType::mtWarning);
    EXPECT_TRUE(DialogTest::Messages()[0].text.contains(QStringLiteral("duruzi-install")));
    EXPECT_FALSE(Password->isVisible());
    EXPECT_TRUE(Session().Serveur.isEmpty());  // no connection attempted
}

TEST_F(StartupTest, EachFailureStopsWithItsMessage)
{
    struct Case {
        const char* name;
        std::function<void()> prepare;
        // Only the beginning is compared, because the connection text ends with a blank line after
        // which details may follow.
        QString expectedStart;
    };
    const QString connection = QStringLiteral("Impossible de se connecter au serveur de base de données.\r\n"
                                              "Paramètres de connexion incorrectes.\r\n\r\n");
    const QString inconsistent = QStringLiteral("Il y'a des incohérences au niveau de la base de données.");
    const std::vector<Case> cases = {
        {"wrong password", [&] { auto s = Server; s.password = QStringLiteral("faux"); WriteSettings(s, CentralDb); }, connection},
        {"missing central", [&] { WriteSettings(Server, QStringLiteral("talven_absente")); }, connection},
        {"no active year", [&] {
             WriteSettings(Server, CentralDb);
             Exec(QStringLiteral("UPDATE %1.annee_scolaire SET active = '0'").arg(CentralDb));
         }, inconsistent},
        {"two active years", [&] {
             WriteSettings(Server, CentralDb);
             // Year is still active, so this one makes two.
             AddYear(1, true);
         }, inconsistent},
        {"missing year database", [&] {
             WriteSettings(Server, CentralDb);
             // Registers a year in the central database without giving it a year database: with a
             // FirstYear of 2025 it is 2027/2028. Year is then made inactive, so that the only
             // active year leads to a missing database.
             Installer::AddSchoolYear(*Direct, CentralDb, QStringLiteral("%1/%2").arg(FirstYear + 2).arg(FirstYear + 3), true);
             Exec(QStringLiteral("UPDATE %1.annee_scolaire SET active = '0' WHERE code = '%2'").arg(CentralDb, Year));
         }, connection},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogTest::Reset();
        ApplicationTest::Reset();
        // The cases share one server and each may alter the years, so every round starts again
        // from Year alone, active. The database that the case with two active years creates is
        // dropped too, or a later AddYear could find it there.
        Exec(QStringLiteral("DELETE FROM %1.annee_scolaire").arg(CentralDb));
        Installer::AddSchoolYear(*Direct, CentralDb, Year, true);
        Exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(YearDatabaseName(QStringLiteral("%1/%2").arg(FirstYear + 1).arg(FirstYear + 2))));
        // Selects the year database again for the unqualified statements on this connection,
        // whichever database the steps before left current.
        Exec(QStringLiteral("USE %1").arg(YearDb));
        c.prepare();
        EXPECT_TRUE(Start());
        ASSERT_EQ(DialogTest::Messages().size(), 1u);
        EXPECT_EQ(DialogTest::Messages()[0].type, TMsgDlgType::mtError);
        EXPECT_TRUE(DialogTest::Messages()[0].text.startsWith(c.expectedStart)) << DialogTest::Messages()[0].text.toStdString();
        EXPECT_FALSE(Password->isVisible());
    }
}

TEST_F(StartupTest, ServerDownGivesTheConnectionMessage)
{
    // A closed port on this machine: refused at once. A silent host is cut by the connect timeout.
    auto s = Server;
    // A port that is not the server's own: 1, or 2 if the server itself listens on 1.
    s.port = QString::number(Server.port.toInt() == 1 ? 2 : 1);
    WriteSettings(s, CentralDb);
    EXPECT_TRUE(Start());
    ASSERT_EQ(DialogTest::Messages().size(), 1u);
    EXPECT_TRUE(DialogTest::Messages()[0].text.startsWith(QStringLiteral("Impossible de se connecter")));
    EXPECT_EQ(TQDataModule->TQTarquelinSQLConnection->ConnectTimeoutSeconds, 5);
}

TEST_F(StartupTest, UnreadableSettingsFileStopsCleanly)
{
    QFile f(settings.path() + QStringLiteral("/config_talven.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file exists and opens, so the failure has to come from its content: values with
    // characters outside the base64 alphabet, then a line that has no key.
    f.write("[database]\nname=###\nserver=pas du base64 !\n\x01\x02");
    f.close();
    EXPECT_TRUE(Start());
    ASSERT_EQ(DialogTest::Messages().size(), 1u);
    // Told as a damaged file, with the way to write it again; no connection is tried.
    EXPECT_TRUE(DialogTest::Messages()[0].text.startsWith(QStringLiteral("Le fichier de paramètres de connexion \"")))
        << DialogTest::Messages()[0].text.toStdString();
    EXPECT_TRUE(DialogTest::Messages()[0].text.contains(QStringLiteral("est endommagé ou incomplet")));
    EXPECT_TRUE(DialogTest::Messages()[0].text.contains(QStringLiteral("(duruzi-install)")));
}
