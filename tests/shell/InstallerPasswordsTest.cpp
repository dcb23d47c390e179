// The installer's command line takes its passwords from the standard input or from a private
// file, never needing them among its arguments (which any user of the machine can list); the
// options that take them there remain, with a warning.

#include "DbTest.h"

#include "Installer.h"
#include "TALVENFonctionsU.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Outcome of one installer run. The code stays at -1 when the program could not be started or
// waited for, so such a run can match neither the 0 nor the 1 the tests expect.
struct Resultat {
    int code = -1;
    QString sortie, erreurs;
};

class InstallerPasswords : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A central database of this fixture's own, beside the one DbTest names. It is dropped
        // before the test as well as after, since one left by an interrupted run would falsify the
        // checks for Absente and Terminee.
        Base = CentralDb + QStringLiteral("_cli");
        Installer::DropDatabase(*Direct, Base);
    }
    void TearDown() override
    {
        Installer::DropDatabase(*Direct, Base);
        DbTest::TearDown();
    }

    // Runs duruzi-install on the test server with the arguments after the server's, and the text
    // given on its standard input.
    Resultat Lancer(const QStringList& arguments, const QByteArray& entree = QByteArray())
    {
        QProcess p;
        // The arguments go to the program as a list, with no shell to quote for. The server's
        // password is not among them: each test supplies it by the channel it examines.
        p.start(InstallerProgram(),
                QStringList{QStringLiteral("--host"), Server.host, QStringLiteral("--port"), Server.port, QStringLiteral("--user"),
                            Server.user, QStringLiteral("--central"), Base}
                    + arguments);
        if (!p.waitForStarted(-1)) return {};
        p.write(entree);
        // Ends the input after what was written. With an empty text the installer meets the end of
        // its input at once instead of waiting for a line.
        p.closeWriteChannel();
        if (!p.waitForFinished(-1)) {
            p.kill();
            p.waitForFinished(-1);
            return {};
        }
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    }

    bool BaseTerminee() { return Installer::EtatInstallation(*Direct, Base) == Installer::EtatBase::Terminee; }

    // Writes a password file under a fresh name (mdp1, then mdp2) and returns its path. The
    // permissions come last, so they need not allow the writing itself. The files go with the
    // temporary directory.
    QString Fichier(const QString& contenu, QFile::Permissions permissions)
    {
        const QString chemin = dossier_.filePath(QStringLiteral("mdp%1").arg(++fichiers_));
        QFile f(chemin);
        f.open(QIODevice::WriteOnly);
        f.write(contenu.toUtf8());
        f.close();
        f.setPermissions(permissions);
        return chemin;
    }

    QString Base;

private:
    QTemporaryDir dossier_;
    int fichiers_ = 0;
};

const QString kAvertissement = QStringLiteral("peut être lu par tout utilisateur de cette machine");

} // namespace

TEST_F(InstallerPasswords, ThePasswordComesFromTheStandardInput)
{
    const Resultat r = Lancer({}, Server.password.toUtf8() + "\n");
    EXPECT_EQ(r.code, 0) << r.erreurs.toStdString();
    EXPECT_FALSE(r.erreurs.contains(kAvertissement)) << r.erreurs.toStdString();
    EXPECT_TRUE(BaseTerminee());
}

TEST_F(InstallerPasswords, APasswordFileMustBeItsOwnersAlone)
{
    // Mode 644: the group and the others may read it, which is enough for a refusal although the
    // password inside is right.
    const QString ouvert = Fichier(Server.password + QStringLiteral("\n"),
                                   QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    Resultat r = Lancer({QStringLiteral("--password-file"), ouvert});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.erreurs.contains(QStringLiteral("chmod 600"))) << r.erreurs.toStdString();
    EXPECT_EQ(Installer::EtatInstallation(*Direct, Base), Installer::EtatBase::Absente);

    r = Lancer({QStringLiteral("--password-file"), QStringLiteral("/nonexistent-duruzi/mdp")});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.erreurs.contains(QStringLiteral("introuvable"))) << r.erreurs.toStdString();

    // The line ends in CR LF here: the connection succeeds only if both characters are removed
    // from the password.
    const QString prive = Fichier(Server.password + QStringLiteral("\r\n"), QFile::ReadOwner | QFile::WriteOwner);
    r = Lancer({QStringLiteral("--password-file"), prive});
    EXPECT_EQ(r.code, 0) << r.erreurs.toStdString();
    EXPECT_TRUE(BaseTerminee());
}

TEST_F(InstallerPasswords, TheOptionsOnTheCommandLineStillWorkWithAWarning)
{
    // Nothing is given on the standard input, so the password can only come from the option.
    const Resultat r = Lancer({QStringLiteral("--password"), Server.password});
    EXPECT_EQ(r.code, 0) << r.erreurs.toStdString();
    EXPECT_TRUE(r.erreurs.contains(kAvertissement)) << r.erreurs.toStdString();
    EXPECT_TRUE(BaseTerminee());

    QProcess aide;
    aide.start(InstallerProgram(), {QStringLiteral("--help")});
    ASSERT_TRUE(aide.waitForFinished(-1));
    const QString texte = QString::fromUtf8(aide.readAllStandardOutput());
    // The last text stops before "machine", so the help may break its line there.
    for (const char* attendu : {"--password-file <fichier>", "--admin-password-file <fichier>", "(déconseillé)",
                                "peut être lu par tout utilisateur de cette"})
        EXPECT_TRUE(texte.contains(QString::fromUtf8(attendu))) << attendu << "\n" << texte.toStdString();
}

// With an administrator, his password is the second line of the input; one the stored hash
// cannot tell apart from "?" is refused before anything is written.
TEST_F(InstallerPasswords, TheAdministratorsPasswordIsTheSecondLineAndMustBeLatin)
{
    const QString annee = QStringLiteral("%1/%2").arg(FirstYear + 2).arg(FirstYear + 3);
    const QStringList arguments{QStringLiteral("--year"), annee, QStringLiteral("--admin"), QStringLiteral("chef")};
    Resultat r = Lancer(arguments, Server.password.toUtf8() + "\n" + QStringLiteral("пароль1").toUtf8() + "\n");
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.erreurs.contains(QStringLiteral("caractères non acceptés"))) << r.erreurs.toStdString();
    EXPECT_EQ(Installer::EtatInstallation(*Direct, Base), Installer::EtatBase::Absente);
    EXPECT_EQ(Installer::EtatInstallation(*Direct, YearDatabaseName(annee)), Installer::EtatBase::Absente);

    // The same arguments serve again because the refusal left neither database behind. The
    // accented letter exists in latin1, so this password is accepted.
    r = Lancer(arguments, Server.password.toUtf8() + "\n" + QStringLiteral("Sésame1").toUtf8() + "\n");
    EXPECT_EQ(r.code, 0) << r.erreurs.toStdString();
    // The hash is taken over the latin1 bytes, where é is one byte; over UTF-8, where it is two,
    // it would differ. A missing account yields no 1 either.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT pass = SHA1(CONVERT('Sésame1' USING latin1)) FROM %1.utilisateur WHERE login = 'chef'")
                         .arg(YearDatabaseName(annee)))
                  .toInt(),
              1);
    // TearDown drops only Base, and this database is named after the year alone. The checks above
    // are EXPECTs, which do not leave the test, so a failed one still lets this line run.
    Installer::DropDatabase(*Direct, YearDatabaseName(annee));
}
