// duruzi-install cut short at each of its steps, then run again with the same arguments: it ends
// with a usable install, or refuses clearly where a database left unfinished holds data.

#include "DbTest.h"
#include "TALVENFonctionsU.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// Holds one set of install options and the means to run the installer with a cut at a chosen step,
// wipe its results and check them. The options stay the same between a cut run and its repeat
// unless a test changes them.
class InstallerFaults : public DbTest {
protected:
    void SetUp() override
    {
        // Comes first: the server, the database names and the Direct connection used below belong
        // to the base fixture.
        DbTest::SetUp();
        ASSERT_TRUE(settings_.isValid());
        o_.server = Server;
        // A name of its own, so that wiping the install never drops the central database of the
        // fixture.
        o_.central = CentralDb + QStringLiteral("_inst");
        // The year after the fixture's first one: with FirstYear at 2030 this would be 2031/2032.
        o_.year = QStringLiteral("%1/%2").arg(FirstYear + 1).arg(FirstYear + 2);  // one of the test's own years
        o_.admin = QStringLiteral("chef");
        o_.adminPassword = QStringLiteral("secret");
        o_.school = QStringLiteral("Lycée d'Akwa");
        o_.settingsDir = settings_.path();
        yearDb_ = YearDatabaseName(o_.year);
        // The fixture's own year database serves as the reference, so the expected number of
        // tables follows the schema instead of being written here.
        tables_ = Scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = '%1'").arg(YearDb)).toInt();
        // Clears what an earlier run that was interrupted may have left under the same names.
        Efface();
    }
    void TearDown() override
    {
        // The hook is shared by the whole process, so it must not outlive the test, even one that
        // ended by an exception before Installer() could reset it.
        Installer::ApresEtape = nullptr;
        // Direct is tested because TearDown also runs after a SetUp that failed, possibly before
        // the connection was made.
        if (Direct) Installer::DropDatabase(*Direct, o_.central);
        DbTest::TearDown();
    }

    // Back to the state before any install: neither database nor settings file. Without it, a run
    // would take up what the previous one left.
    void Efface()
    {
        Installer::DropDatabase(*Direct, o_.central);
        Installer::DropDatabase(*Direct, yearDb_);
        QFile::remove(settings_.filePath(QStringLiteral("config_talven.ini")));
    }

    // Runs the install; when `coupure` is set, the install stops right after that step.
    int Installer(const QString& coupure = QString())
    {
        // Throwing from the hook makes Install fail at that exact point. With the default empty
        // coupure no named step matches, and the install runs to its end.
        Installer::ApresEtape = [coupure](const QString& etape) {
            if (etape == coupure) throw Exception(QStringLiteral("arrêt brutal après « %1 »").arg(etape));
        };
        // Emptied at each run, so out_ and err_ tell only about the latest one.
        out_.clear();
        err_.clear();
        QTextStream out(&out_), err(&err_);
        // Before "::" the compiler looks only for namespaces and types, so this reaches the
        // Installer namespace although the method bears the same name.
        const int rc = Installer::Install(o_, out, err);
        Installer::ApresEtape = nullptr;
        return rc;
    }

    // A usable install: every table, the administrator able to log in, the year active, the settings
    // file, both databases marked complete.
    void AttendInstallationUtilisable(const std::string& cas)
    {
        SCOPED_TRACE(cas);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = '%1'").arg(yearDb_)).toInt(),
                  tables_);
        // The conversion fixes the bytes that are hashed to latin1, whatever character set the
        // connection uses.
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM %1.utilisateur WHERE login = 'chef' AND etat = '1' "
                                        "AND pass = SHA1(CONVERT('secret' USING latin1))").arg(QuoteIdentifier(yearDb_))).toInt(), 1);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM %1.configuration").arg(QuoteIdentifier(yearDb_))).toInt(), 1);
        // Exact counts here and for the languages: a repeated run that skipped rows or added them
        // twice would both be caught.
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM %1.droits WHERE utilisateur = 'chef'").arg(QuoteIdentifier(yearDb_))).toInt(), 8);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM %1.langue").arg(QuoteIdentifier(yearDb_))).toInt(), 2);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT active FROM %1.annee_scolaire WHERE code = '%2'").arg(QuoteIdentifier(o_.central), o_.year)).toString(),
                  QStringLiteral("1"));
        EXPECT_TRUE(QFile::exists(settings_.filePath(QStringLiteral("config_talven.ini"))));
        EXPECT_EQ(Installer::EtatInstallation(*Direct, yearDb_), Installer::EtatBase::Terminee);
        EXPECT_EQ(Installer::EtatInstallation(*Direct, o_.central), Installer::EtatBase::Terminee);
    }

    Installer::InstallOptions o_;
    QString yearDb_;
    int tables_ = 0;
    QTemporaryDir settings_;
    QString out_, err_;
};

} // namespace

TEST_F(InstallerFaults, CutAtAnyStepThenRunAgainGivesAUsableInstall)
{
    // Each text must equal the step name that the installer passes to the hook. A misspelt one
    // would never throw: the run would return 0 and fail the check for 1 below.
    const QStringList coupures{
        QStringLiteral("central/10_annee_scolaire.sql #1"),
        QStringLiteral("base centrale"),
        QStringLiteral("year/10_tables.sql #1"),
        QStringLiteral("year/10_tables.sql #20"),
        QStringLiteral("year/10_tables.sql #37"),
        QStringLiteral("year/50_seed_langue.sql #1"),
        QStringLiteral("base de l'année"),
        QStringLiteral("administrateur"),
        QStringLiteral("année active"),
        QStringLiteral("fichier de paramètres"),
        QStringLiteral("marque de la base de l'année"),
    };
    for (const QString& coupure : coupures) {
        const std::string cas = coupure.toStdString();
        Efface();
        EXPECT_EQ(Installer(coupure), 1) << cas << " : the cut was not reached";
        // Holds even for the last cut, which falls after the year database got its mark: the
        // central database is marked later than all the steps listed.
        EXPECT_NE(Installer::EtatInstallation(*Direct, o_.central), Installer::EtatBase::Terminee) << cas;
        EXPECT_EQ(Installer(), 0) << cas << " : " << err_.toStdString();
        AttendInstallationUtilisable(cas);
    }

    // A finished install run again: left as it is.
    EXPECT_EQ(Installer(), 0) << err_.toStdString();
    // The databases are those of the last cut, completed by its second run. The message must come
    // from this run, since out_ was emptied at its start.
    EXPECT_TRUE(out_.contains(QStringLiteral("déjà présente"))) << out_.toStdString();
    AttendInstallationUtilisable("second run over a finished install");
}

TEST_F(InstallerFaults, UnfinishedDatabaseHoldingDataIsRefusedAndLeftAlone)
{
    // The year database: cut before its mark, then someone used it.
    EXPECT_EQ(Installer(QStringLiteral("fichier de paramètres")), 1);
    // One user more than the administrator the installer created, which makes the unfinished
    // database one that holds data.
    Exec(QStringLiteral("INSERT INTO %1.utilisateur (login, pass, etat, nom) VALUES ('paul', SHA1('p'), '1', 'Paul')")
             .arg(QuoteIdentifier(yearDb_)));
    EXPECT_EQ(Installer(), 1);
    EXPECT_TRUE(err_.contains(yearDb_) && err_.contains(QStringLiteral("contient des données"))) << err_.toStdString();
    // The administrator and paul: the refused run removed neither of them.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM %1.utilisateur").arg(QuoteIdentifier(yearDb_))).toInt(), 2);
    EXPECT_EQ(Installer::EtatInstallation(*Direct, yearDb_), Installer::EtatBase::Inachevee);
    EXPECT_EQ(Installer::EtatInstallation(*Direct, o_.central), Installer::EtatBase::Inachevee);

    // The central database: unfinished and holding another school year.
    Efface();
    // Built through the installer's own functions but without its final steps, so the database
    // carries no completion mark. The year recorded is the fixture's, not the one about to be
    // installed.
    Installer::CreateCentralDatabase(*Direct, o_.central);
    Installer::AddSchoolYear(*Direct, o_.central, Year, false);
    // Selects the fixture's year database again, whatever default database the calls above left on
    // the connection.
    Direct->Execute(QStringLiteral("USE %1").arg(QuoteIdentifier(YearDb)));
    EXPECT_EQ(Installer(), 1);
    EXPECT_TRUE(err_.contains(o_.central) && err_.contains(QStringLiteral("contient des données"))) << err_.toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT code FROM %1.annee_scolaire").arg(QuoteIdentifier(o_.central))).toString(), Year);
    EXPECT_EQ(Installer::EtatInstallation(*Direct, yearDb_), Installer::EtatBase::Absente) << "refused before any change";
}

// The next school year installed with its administrator becomes the active year and the former one
// is closed, so that the program still finds exactly one active year; a failure while recording it
// leaves the former year active.
TEST_F(InstallerFaults, TheNextYearBecomesTheOnlyActiveOne)
{
    // Fatal, because everything below starts from a first year that is installed and active.
    ASSERT_EQ(Installer(), 0) << err_.toStdString();
    const QString premiere = o_.year;
    // Only the options change; yearDb_ still names the database of the first year.
    o_.year = QStringLiteral("%1/%2").arg(FirstYear + 2).arg(FirstYear + 3);
    // One line per year, in order of code, such as "2031/2032 1 ouverte": the code, the active
    // flag, then whether date_fin is still null. It reads the table anew at each call.
    const auto annees = [&] {
        QStringList out;
        for (const QVariantList& r : Rows(QStringLiteral("SELECT code, active, date_fin IS NULL FROM %1.annee_scolaire ORDER BY code")
                                              .arg(QuoteIdentifier(o_.central))))
            out << QStringLiteral("%1 %2 %3").arg(r[0].toString(), r[1].toString(), r[2].toInt() ? QStringLiteral("ouverte")
                                                                                                  : QStringLiteral("close"));
        return out;
    };

    // The trigger carries the database name as well because MySQL requires it to be in the same
    // database as its table.
    Exec(QStringLiteral("CREATE TRIGGER %1.refus_annee BEFORE INSERT ON %1.annee_scolaire FOR EACH ROW "
                        "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'insertion refusée'")
             .arg(QuoteIdentifier(o_.central)));
    EXPECT_EQ(Installer(), 1);
    EXPECT_TRUE(err_.contains(QStringLiteral("insertion refusée"))) << err_.toStdString();
    // A single row, still active and without an end date: the new year was not recorded and the
    // former one was not closed.
    EXPECT_EQ(annees(), QStringList{premiere + QStringLiteral(" 1 ouverte")});

    Exec(QStringLiteral("DROP TRIGGER %1.refus_annee").arg(QuoteIdentifier(o_.central)));
    EXPECT_EQ(Installer(), 0) << err_.toStdString();
    // The second run finishes the change: the former year is inactive and has an end date. The
    // extra parentheses keep the comma between the braces from splitting the macro's arguments.
    EXPECT_EQ(annees(), (QStringList{premiere + QStringLiteral(" 0 close"), o_.year + QStringLiteral(" 1 ouverte")}));
}
