// The user manual: the build makes the Markdown of doc/ into the PDF file beside the program, with
// every heading; Aide > Sommaire opens it.

#include "AccueilU.h"
#include "DbTest.h"
#include "System.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

namespace {
QString Simplifie(QString t)
{
    return t.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
}
} // namespace

TEST(UserManual, TheBuiltPdfShowsEveryHeadingOfTheMarkdown)
{
    QFile md(ManualMarkdown());
    ASSERT_TRUE(md.open(QIODevice::ReadOnly));
    QStringList titres;
    for (const QString& ligne : QString::fromUtf8(md.readAll()).split(QLatin1Char('\n')))
        if (ligne.startsWith(QLatin1Char('#'))) titres << ligne.section(QLatin1Char(' '), 1).trimmed();
    ASSERT_GE(titres.size(), 15);  // the title, the road's steps, one section per menu
    for (const char* menu : {"Menu Fichier", "Menu Scolarité", "Menu Notes", "Menu Discipline", "Menu Paramètres",
                             "Menu États & impressions", "Menu Fin d'année", "Menu Administration", "Menu Outils", "Menu Aide"})
        EXPECT_TRUE(titres.contains(QString::fromUtf8(menu))) << menu;

    ASSERT_TRUE(QFile::exists(ManualPdf()));
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {ManualPdf(), QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString texte = Simplifie(QString::fromUtf8(p.readAllStandardOutput()));
    for (const QString& t : titres) EXPECT_TRUE(texte.contains(Simplifie(t))) << t.toStdString();
    // The body too, not the headings alone.
    EXPECT_TRUE(texte.contains(QStringLiteral("Administration > Utilisateur > Droits")));
}

// The chapter the first-run wizard points to for a new school year follows the first term's road.
TEST(UserManual, TheNewSchoolYearChapterFollowsTheFirstTerm)
{
    QFile md(ManualMarkdown());
    ASSERT_TRUE(md.open(QIODevice::ReadOnly));
    const QString texte = QString::fromUtf8(md.readAll());
    QStringList chapitres;
    for (const QString& ligne : texte.split(QLatin1Char('\n')))
        if (ligne.startsWith(QLatin1String("## "))) chapitres << ligne.mid(3).trimmed();
    const qsizetype i = chapitres.indexOf(QStringLiteral("Une nouvelle année scolaire"));
    ASSERT_GE(i, 1) << chapitres.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(chapitres.value(i - 1), QStringLiteral("Le premier trimestre pas à pas"));
    EXPECT_EQ(chapitres.value(i + 1), QStringLiteral("Menu Fichier"));
    const QString chapitre = texte.section(QStringLiteral("## Une nouvelle année scolaire"), 1).section(QStringLiteral("\n## "), 0, 0);
    for (const char* etape : {"duruzi-install", "--year", "--admin", "Scolarité > Élève > Ajouter un ancien élève",
                              "Scolarité > Élève > Transférer une liste d'élèves"})
        EXPECT_TRUE(chapitre.contains(QString::fromUtf8(etape))) << etape;
}

class UserManualMenu : public QtTest {};

TEST_F(UserManualMenu, HelpContentsOpensTheManualBesideTheProgram)
{
    const QString manuel = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Duruzi manual.pdf"));
    ASSERT_TRUE(QFile::exists(manuel)) << manuel.toStdString();
    Accueil = new TAccueil();
    Accueil->MenuItem(QStringLiteral("Aide2"))->trigger();
    EXPECT_TRUE(DialogTest::Texts().isEmpty()) << DialogTest::Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(DocumentTest::Opened(), QStringList{manuel});
    delete Accueil;
    Accueil = nullptr;
}

TEST_F(UserManualMenu, WithoutAProgramForPdfFilesHelpNamesTheManualAndSaysWhy)
{
    const QString manuel = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Duruzi manual.pdf"));
    ASSERT_TRUE(QFile::exists(manuel)) << manuel.toStdString();
    DocumentTest::SansProgramme(true);
    Accueil = new TAccueil();
    Accueil->MenuItem(QStringLiteral("Aide2"))->trigger();
    DocumentTest::Reset();
    ASSERT_EQ(DialogTest::Texts().size(), 1) << DialogTest::Texts().join(QLatin1Char('|')).toStdString();
    const QString texte = DialogTest::Texts().first();
    EXPECT_TRUE(texte.contains(QStringLiteral("aucun programme pour ouvrir les fichiers PDF"))) << texte.toStdString();
    EXPECT_TRUE(texte.endsWith(manuel)) << texte.toStdString();
    EXPECT_TRUE(DocumentTest::Opened().isEmpty());
    delete Accueil;
    Accueil = nullptr;
}
