// The settings file holds the database password: owner-only, written whole or not at all.

#include "DbTest.h"
#include "System.h"
#include "TALVENFonctionsU.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

// Exercises the writing of config_talven.ini in a temporary folder made afresh by each test. The
// values are read back through QSettings and DecryptText, and the file is also looked at from the
// system's side: its permission bits, its raw bytes and the number of files in the folder.
// Failures are provoked by a size limit set on the process and by a folder path that runs through
// a plain file.
class SettingsFileTest : public QtTest {};

namespace {
QString Read(const QString& path, const char* key)
{
    QSettings ini(path, QSettings::IniFormat);
    return DecryptText(ini.value(QStringLiteral("database/") + QLatin1String(key)).toString(), CIPHER_KEY);
}

Installer::ServerSettings Settings(const QString& password)
{
    Installer::ServerSettings s;
    s.host = QStringLiteral("db.lycee");
    s.port = QStringLiteral("3307");
    s.user = QStringLiteral("duruzi");
    s.password = password;
    return s;
}
} // namespace

TEST_F(SettingsFileTest, WrittenForItsOwnerOnlyAndReadBack)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/config_talven.ini");
    // With a umask of 0 the process masks no permission bit, so the 0600 found below can only come
    // from the writer itself.
    const mode_t old = ::umask(0);  // even with a permissive umask
    Installer::WriteSettingsFile(dir.path(), Settings(QStringLiteral("s3cret'\\")), QStringLiteral("talven"));
    ::umask(old);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(Read(path, "password"), QStringLiteral("s3cret'\\"));
    EXPECT_EQ(Read(path, "name"), QStringLiteral("talven"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);  // no temporary file left
}

// A write that fails part-way raises an error and leaves the former file whole.
TEST_F(SettingsFileTest, AFailedWriteKeepsTheFormerFile)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/config_talven.ini");
    Installer::WriteSettingsFile(dir.path(), Settings(QStringLiteral("ancien")), QStringLiteral("talven"));
    const QByteArray before = [&] {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();

    // Going over RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default. Once it is
    // ignored, the write returns an error instead, and the writer can turn it into an exception.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved {};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    // Only the soft limit is lowered: a process without privileges may raise it again up to the
    // hard limit, so the saved value can be put back.
    rlimit small = saved;
    small.rlim_cur = 40;  // a disk that fills after 40 bytes
    ::setrlimit(RLIMIT_FSIZE, &small);
    EXPECT_THROW(Installer::WriteSettingsFile(dir.path(), Settings(QStringLiteral("nouveau mot de passe")), QStringLiteral("talven")),
                 Exception);
    ::setrlimit(RLIMIT_FSIZE, &saved);

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);

    // A folder that cannot be made is an error too.
    QFile plain(dir.path() + QStringLiteral("/fichier"));
    // No folder can be made below a regular file, so fichier/sous fails whatever the rights of the
    // user.
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    EXPECT_THROW(Installer::WriteSettingsFile(plain.fileName() + QStringLiteral("/sous"), Settings(QStringLiteral("x")),
                                              QStringLiteral("talven")),
                 Exception);
}
