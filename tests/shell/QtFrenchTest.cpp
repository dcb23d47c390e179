// Qt's own texts in French: the standard dialogs the program opens and the installer's help.

#include "DbTest.h"
#include "System.h"

#include <QCoreApplication>
#include <QProcess>

#include <gtest/gtest.h>

// Checks the French wording of Qt's own strings in two places: translations looked up inside the
// test process once the catalogues are installed on the application object, and the help text
// printed by the installer, run as a separate process.
TEST(QtFrench, StandardDialogsSpeakFrench)
{
    ASSERT_TRUE(InstallQtFrenchTranslations(*QCoreApplication::instance()));
    struct Case { const char* context; const char* english; const char* french; };
    const Case cases[] = {
        {"QFileDialog", "Look in:", "Voir dans :"},         // folder chooser of the photo import
        {"QFileDialog", "Directory:", "Dossier :"},
        {"QPlatformTheme", "Cancel", "Annuler"},            // buttons of every standard dialog
        {"QPrintDialog", "Print", "Imprimer"},              // print set-up
        {"QCommandLineParser", "Usage: %1", "Utilisation : %1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QCoreApplication::translate(c.context, c.english), QString::fromUtf8(c.french)) << c.context << " / " << c.english;
}

TEST(QtFrench, InstallerHelpIsFrench)
{
    QProcess p;
    p.start(InstallerProgram(), {QStringLiteral("--help")});
    // -1 waits without a time limit, so the exit code and the output are read from a process that
    // has ended. A program that could not start gives false here as well.
    ASSERT_TRUE(p.waitForFinished(-1));
    EXPECT_EQ(p.exitCode(), 0);
    const QString aide = QString::fromUtf8(p.readAllStandardOutput());
    for (const char* attendu : {"Utilisation :", "Options :", "-h, --help", "Affiche cette aide.", "--settings-dir <dossier>",
                                "Installe les bases de données de TALVEN Duruzi."})
        EXPECT_TRUE(aide.contains(QString::fromUtf8(attendu))) << attendu << "\n" << aide.toStdString();
    // One English word left anywhere in the help fails the test, even when the French text is
    // there too.
    for (const char* anglais : {"Displays", "Usage:", "<dir>", "<name>"})
        EXPECT_FALSE(aide.contains(QString::fromUtf8(anglais))) << anglais;
}
