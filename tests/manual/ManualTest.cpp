// The user manual: the build makes the Markdown of doc/ into the PDF file beside the program, with
// every heading; Aide > Sommaire opens it.

#include "AccueilU.h"
#include "DbTest.h"
#include "DroitsCatalogue.h"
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
    ASSERT_TRUE(p.waitForFinished(-1));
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

namespace {
QString LireTexte(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? Simplifie(QString::fromUtf8(f.readAll())) : QString();
}
} // namespace

// The manual and the README say as the program does: a new year opens with the Golden format; the
// rights step names the tab of "Paramètres globaux" and of the certificate's right as the rights
// editor has them; the logo is a BMP of 512 KB at most; the entry grid's save stores a mark for every
// student, 0 for a cell left as it opened.
TEST(UserManual, TheNewYearFormatTheRightsTheLogoAndTheEntrySaveAreSaidAsTheProgramDoesThem)
{
    const QString manuel = LireTexte(ManualMarkdown());
    const QString readme = LireTexte(SourceDir() + QStringLiteral("/README.md"));
    ASSERT_FALSE(manuel.isEmpty());
    ASSERT_FALSE(readme.isEmpty());

    // The rights editor's own captions and tab.
    QString onglet;
    QStringList legendes;
    for (const char* code : {"PARAM_GLOBAUX", "IMPRESSION_CERIFICAT_SCOLARITE"}) {
        const QVector<TDroitBox> boites = DroitBoxes(QString::fromLatin1(code));
        ASSERT_EQ(boites.size(), 1) << code;
        legendes << boites[0].Caption;
        if (onglet.isEmpty()) onglet = boites[0].Tab;
        EXPECT_EQ(boites[0].Tab, onglet) << code;
    }
    ASSERT_EQ(onglet, QStringLiteral("Autres privilèges"));

    const struct {
        const char* nom;
        const QString& texte;
        QStringList dit, taits;
    } docs[] = {
        {"manual", manuel,
         {QStringLiteral("le format de bulletin Golden"), QStringLiteral("l'onglet « ") + onglet + QStringLiteral(" »"),
          QStringLiteral("« ") + legendes[0] + QStringLiteral(" »"), QStringLiteral("« ") + legendes[1] + QStringLiteral(" »"),
          QStringLiteral("Le logo, comme la signature, est une image BMP (fichier .bmp) de 512 Ko au plus"),
          QStringLiteral("ou 0 pour une case laissée telle qu'elle s'est ouverte"), QStringLiteral("Golden pour une nouvelle année")},
         {QStringLiteral("format de bulletin Standard"), QStringLiteral("ne garde jamais une note qui n'a pas été tapée"),
          QStringLiteral("ne garde jamais une valeur qui n'a pas été tapée")}},
        {"README", readme,
         {QStringLiteral("the Golden report-card format"), QStringLiteral("the \"") + onglet + QStringLiteral("\" tab"),
          QStringLiteral("\"") + legendes[0] + QStringLiteral("\""), QStringLiteral("\"") + legendes[1] + QStringLiteral("\""),
          QStringLiteral("is a BMP picture (a `.bmp` file) of at most 512 KB"), QStringLiteral("0 for a cell left as it opened"),
          QStringLiteral("Golden for a new year")},
         {QStringLiteral("the Standard report-card format"), QStringLiteral("a save never stores a mark nobody typed")}},
    };
    for (const auto& d : docs) {
        SCOPED_TRACE(d.nom);
        for (const QString& t : d.dit) EXPECT_TRUE(d.texte.contains(t)) << t.toStdString();
        for (const QString& t : d.taits) EXPECT_FALSE(d.texte.contains(t)) << t.toStdString();
    }
}

// The manual says which changes of marks the mark-change log keeps, as the saves write it: a
// stored mark changed in a grid or by an import that updates marks, never a first mark, a weight,
// the consultation's dispensation or the whole-class one (the marks tests hold the saves to it:
// MarksEntryTest, ConsultationTest, OneStudentMarksTest, MarksImportTest).
TEST(UserManual, TheMarkChangeLogIsSaidToKeepOnlyTheChangesItKeeps)
{
    QFile md(ManualMarkdown());
    ASSERT_TRUE(md.open(QIODevice::ReadOnly));
    const QString texte = QString::fromUtf8(md.readAll());
    // The paragraph of the marks entry that tells the log, whitespace made plain, by sentence.
    QString paragraphe;
    for (const QString& p : texte.split(QStringLiteral("\n\n")))
        if (p.contains(QStringLiteral("Le suivi des modifications (Notes > Suivi des modifications)"))) paragraphe = Simplifie(p);
    ASSERT_FALSE(paragraphe.isEmpty());
    const QStringList phrases = paragraphe.split(QRegularExpression(QStringLiteral("\\.\\s+")));
    const auto phrase = [&](const QString& debut) {
        for (const QString& p : phrases)
            if (p.contains(debut)) return p;
        return QString();
    };
    const QString gardees = phrase(QStringLiteral("garde chaque note déjà enregistrée"));
    const QString absentes = phrase(QStringLiteral("n'y figure pas"));
    const QString toutLeMonde = phrase(QStringLiteral("n'y écrit rien"));
    ASSERT_FALSE(gardees.isEmpty()) << paragraphe.toStdString();
    const struct {
        const char* quoi;
        const QString* phrase;  // the sentence that must name it
    } cas[] = {
        {"dans la grille de saisie après son enregistrement", &gardees},
        {"dans la grille de Modifier (Notes > Consulter)", &gardees},
        {"dans Notes > Modifier les notes d'un élève particulier", &gardees},
        {"par un import Excel qui met à jour les notes existantes", &gardees},
        {"Une première note", &absentes},
        {"une proportion corrigée", &absentes},
        {"la dispense du bouton Dispenser de Notes > Consulter", &absentes},
        {"« Dispenser tout le monde » de la liste de Notes > Consulter", &toutLeMonde},
    };
    for (const auto& c : cas) EXPECT_TRUE(c.phrase->contains(QString::fromUtf8(c.quoi))) << c.quoi << "\n" << paragraphe.toStdString();
    // The whole-class dispensation is left to the journal.
    EXPECT_TRUE(toutLeMonde.contains(QStringLiteral("le journal en garde une ligne"))) << toutLeMonde.toStdString();
    // The menu's line no longer says that every changed mark is kept.
    const QString menu = Simplifie(texte.section(QStringLiteral("- **Suivi des modifications** :"), 1).section(QStringLiteral("\n- "), 0, 0));
    EXPECT_FALSE(menu.contains(QStringLiteral("chaque note changée"))) << menu.toStdString();
    EXPECT_TRUE(menu.contains(QStringLiteral("« Dispenser tout le monde » n'y figure pas"))) << menu.toStdString();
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
