// The main window's frame without a database: amounts in words, the date text, the status-bar
// layout, the banner scrolling, help and the About box.

#include "AProposU.h"
#include "AccueilU.h"
#include "DbTest.h"
#include "DroitsCatalogue.h"
#include "System.h"
#include "IntervalleHorloge.h"
#include "Upassword.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <set>

// Checks the window's text conversions, its handlers and the catalogue of rights by comparing
// results with fixed expected values. The conversions are static functions of TAccueil, so table
// tests call them without a window. The fixture builds a fresh main window for each of its tests,
// which then calls timer and resize handlers directly or triggers menu actions, and reads back
// labels, panels and dialogs. DialogTest and DocumentTest record messages and opened programs, so
// a form handler must be registered, or old records reset, before the action runs. The last tests
// check that the rights tables agree with each other.
TEST(AmountInWords, IntToLettersTable)
{
    // Non-negative results start with a space and negative ones with "Moins", which the space of
    // the first word then follows: "Moins" + " DOUZE". The plural S of CENTS and VINGTS stays at
    // the end of the number and before MILLIARDS, but drops before another numeral or MILLE: 200
    // gives DEUX CENTS, 200000 gives DEUX CENT MILLE. One thousand is plain MILLE, without UN.
    const std::vector<std::pair<qint64, QString>> cases = {
        {0, QStringLiteral(" Zéro")},
        {1, QStringLiteral(" UN")},
        {10, QStringLiteral(" DIX")},
        {16, QStringLiteral(" SEIZE")},
        {17, QStringLiteral(" DIX SEPT")},
        {21, QStringLiteral(" VINGT et UN")},
        {71, QStringLiteral(" SOIXANTE et ONZE")},
        {77, QStringLiteral(" SOIXANTE DIX SEPT")},
        {80, QStringLiteral(" QUATRE-VINGTS")},
        {81, QStringLiteral(" QUATRE-VINGT UN")},
        {91, QStringLiteral(" QUATRE-VINGT ONZE")},
        {99, QStringLiteral(" QUATRE-VINGT DIX NEUF")},
        {100, QStringLiteral(" CENT")},
        {180, QStringLiteral(" CENT QUATRE-VINGTS")},
        {200, QStringLiteral(" DEUX CENTS")},
        {201, QStringLiteral(" DEUX CENT UN")},
        {1000, QStringLiteral(" MILLE")},
        {1001, QStringLiteral(" MILLE UN")},
        {2000, QStringLiteral(" DEUX MILLE")},
        {80000, QStringLiteral(" QUATRE-VINGT MILLE")},
        {200000, QStringLiteral(" DEUX CENT MILLE")},
        {1000000, QStringLiteral(" UN MILLION")},
        {2000000, QStringLiteral(" DEUX MILLIONS")},
        {1001001, QStringLiteral(" UN MILLION MILLE UN")},
        {-12, QStringLiteral("Moins DOUZE")},
        {-1000, QStringLiteral("Moins MILLE")},
        {2147483647, QStringLiteral(" DEUX MILLIARDS CENT QUARANTE SEPT MILLIONS QUATRE CENT QUATRE-VINGT TROIS MILLE SIX CENT QUARANTE SEPT")},
        {-2147483648LL, QStringLiteral("Moins DEUX MILLIARDS CENT QUARANTE SEPT MILLIONS QUATRE CENT QUATRE-VINGT TROIS MILLE SIX CENT QUARANTE HUIT")},
        // Past the 32-bit range.
        {2147483648LL, QStringLiteral(" DEUX MILLIARDS CENT QUARANTE SEPT MILLIONS QUATRE CENT QUATRE-VINGT TROIS MILLE SIX CENT QUARANTE HUIT")},
        {3000000000LL, QStringLiteral(" TROIS MILLIARDS")},
        {1000000000LL, QStringLiteral(" UN MILLIARD")},
        {999000000001LL, QStringLiteral(" NEUF CENT QUATRE-VINGT DIX NEUF MILLIARDS UN")},
        {1000000000000LL, QStringLiteral(" MILLE MILLIARDS")},
        {2500000000000LL, QStringLiteral(" DEUX MILLE CINQ CENTS MILLIARDS")},
    };
    for (const auto& [n, words] : cases) EXPECT_EQ(TAccueil::IntToLetters(n), words) << n;
    // The extremes of the 64-bit range do not overflow.
    EXPECT_TRUE(TAccueil::IntToLetters(std::numeric_limits<qint64>::min()).startsWith(QStringLiteral("Moins NEUF MILLIARDS DEUX CENT VINGT TROIS MILLIONS")));
    // Only the beginning is compared. The count of milliards is itself spelled out in words:
    // 9223372036854775807 holds 9223372036 milliards, hence NEUF MILLIARDS DEUX CENT VINGT TROIS
    // MILLIONS first. The minimum's magnitude is one more than this maximum, so it cannot be
    // negated within qint64.
    EXPECT_TRUE(TAccueil::IntToLetters(std::numeric_limits<qint64>::max()).startsWith(QStringLiteral(" NEUF MILLIARDS DEUX CENT VINGT TROIS MILLIONS")));
}

TEST(AmountInWords, SeparateIntDecTable)
{
    struct Case {
        long double value;
        qint64 intPart, decPart;
    };
    // Decimals are cut to two places, not rounded: 2.999 gives 99 and 2.675 gives 67. Yet values
    // without an exact binary form, such as 2.05, must not lose a hundredth. The sign goes with
    // the integer part alone, so -2.5 gives -2 and a positive 50.
    const std::vector<Case> cases = {
        {0, 0, 0},       {2.5L, 2, 50},     {2.05L, 2, 5},      {2.999L, 2, 99},   {0.1L + 0.2L, 0, 30},
        {-2.5L, -2, 50}, {1234.56L, 1234, 56}, {7, 7, 0},       {3000000000.75L, 3000000000LL, 75},
        {1e16L, 10000000000000000LL, 0},   {2.675L, 2, 67},
    };
    for (const Case& c : cases) {
        // No expected result is -99, so an output that the function leaves unwritten makes the
        // comparison fail.
        qint64 i = -99, d = -99;
        TAccueil::SeparateIntDec(c.value, i, d);
        EXPECT_EQ(i, c.intPart) << double(c.value);
        EXPECT_EQ(d, c.decPart) << double(c.value);
    }
}

TEST(AmountInWords, NumericToLettersTable)
{
    // The amount joins two results that each begin with a space, which explains the double space
    // after "et". Centimes are left out when they are zero, and one centime is singular. For -0.5
    // the integer part is 0 and carries no sign, so "Moins" has to come from the original value.
    const std::vector<std::pair<long double, QString>> cases = {
        {0, QStringLiteral(" Zéro Franc CFA")},
        {1, QStringLiteral(" UN Franc CFA")},
        {80, QStringLiteral(" QUATRE-VINGTS Francs CFA")},
        {200, QStringLiteral(" DEUX CENTS Francs CFA")},
        {1001, QStringLiteral(" MILLE UN Francs CFA")},
        {2000000, QStringLiteral(" DEUX MILLIONS Francs CFA")},
        {2.5L, QStringLiteral(" DEUX Francs CFA et  CINQUANTE Centimes")},
        {1.01L, QStringLiteral(" UN Franc CFA et  UN Centime")},
        {15000.75L, QStringLiteral(" QUINZE MILLE Francs CFA et  SOIXANTE QUINZE Centimes")},
        {-12, QStringLiteral("Moins DOUZE Franc CFA")},
        {-0.5L, QStringLiteral("Moins Zéro Franc CFA et  CINQUANTE Centimes")},
        {3000000000.0L, QStringLiteral(" TROIS MILLIARDS Francs CFA")},
        {2147483648.25L, QStringLiteral(" DEUX MILLIARDS CENT QUARANTE SEPT MILLIONS QUATRE CENT QUATRE-VINGT TROIS MILLE SIX CENT "
                                        "QUARANTE HUIT Francs CFA et  VINGT CINQ Centimes")},
    };
    for (const auto& [v, words] : cases) EXPECT_EQ(TAccueil::NumericToLetters(v), words) << double(v);
}

TEST(MainWindowDate, AfficheDateTable)
{
    // The expected day and month names are fixed French text with capitals and accents, so output
    // in another language fails. The day of the month has no leading zero: 3 March 2025 gives "3
    // Mars".
    const std::vector<std::pair<QDate, QString>> cases = {
        {QDate(2026, 12, 10), QStringLiteral("Jeudi le, 10 Décembre 2026")},
        {QDate(2025, 3, 3), QStringLiteral("Lundi le, 3 Mars 2025")},
        {QDate(2024, 8, 4), QStringLiteral("Dimanche le, 4 Août 2024")},
        {QDate(2025, 2, 1), QStringLiteral("Samedi le, 1 Février 2025")},
    };
    for (const auto& [d, text] : cases) EXPECT_EQ(TAccueil::AfficheDate(d), text);
}

class MainWindowTest : public QtTest {
protected:
    // The base set-up runs first, and Accueil must exist before Password because it is passed to
    // that constructor.
    void SetUp() override
    {
        QtTest::SetUp();
        Accueil = new TAccueil();
        Password = new TPassword(Accueil);
    }
    // Only Accueil is deleted explicitly. Password, which was built on it, is just cleared so that
    // no stale pointer remains when the base class tears down.
    void TearDown() override
    {
        delete Accueil;
        Password = nullptr;
        QtTest::TearDown();
    }
    void SetOuterWidth(int w) { Accueil->setGeometry(0, 0, w, 735); }
};

TEST_F(MainWindowTest, StatusBarLayoutFollowsTheWindowWidth)
{
    struct Case {
        int width, panel0, panel1;
    };
    // The expected widths fit (width - 485) / 2, cut toward zero, for panel 1, with panel 0 100
    // pixels wider. For 990, 505 / 2 gives 252 and then 352; for 300, -185 / 2 gives -92 and then
    // 8. A narrow window therefore yields a negative width, which is not clamped.
    for (const Case& c : {Case{990, 352, 252}, Case{1280, 497, 397}, Case{300, 8, -92}}) {
        SetOuterWidth(c.width);
        // setGeometry sizes the window without its frame. The expected panel widths only hold if
        // the outer width is the same, so the test stops here when a frame adds to it.
        ASSERT_EQ(Accueil->frameGeometry().width(), c.width);
        // The timer is started so that the later check proves the handler stops it: the layout
        // runs once per start, not repeatedly.
        Accueil->Timer3->start();
        Accueil->Timer3Timer();
        EXPECT_FALSE(Accueil->Timer3->isActive());
        EXPECT_EQ(Accueil->StatusBar1->Panels[0].Width, c.panel0) << c.width;
        EXPECT_EQ(Accueil->StatusBar1->Panels[1].Width, c.panel1) << c.width;
        EXPECT_EQ(Accueil->StatusBar1->Panels[2].Width, 265);
        EXPECT_EQ(Accueil->StatusBar1->Panels[3].Width, 50);
    }
}

// The mottos scroll and wrap; the names stand still, whole, centred right of the band.
TEST_F(MainWindowTest, MottosScrollAndWrapNamesStand)
{
    // The width comes before the banner because the names are centred using the window's current
    // width.
    SetOuterWidth(990);
    Accueil->SetBanner(QStringLiteral("Lycée de Test -- Test High School"), QStringLiteral("Travail -- Work"));
    QLabel* names = Accueil->Label1;
    QLabel* mottos = Accueil->Label2;
    EXPECT_EQ(Accueil->StatusBar1->Panels[0].Text, names->text());
    const QRect standing = names->geometry();
    // The band takes the first 130 pixels, leaving 860 of 990, so the centre is 130 + 430 = 560.
    // The tolerance of 1 absorbs integer rounding of the label's centre.
    EXPECT_NEAR(standing.center().x(), 130 + (990 - 130) / 2, 1);

    // The label is placed by hand, so one tick shows the step exactly: 400 becomes 415, a move of
    // 15 pixels.
    mottos->move(400, mottos->y());
    Accueil->Timer1Timer();
    EXPECT_EQ(mottos->x(), 415);
    EXPECT_EQ(names->geometry(), standing);

    mottos->move(990, mottos->y());  // left edge at the window's width: re-enter behind the band
    Accueil->Timer1Timer();
    // The right edge of the mottos lands on the band's edge at 130, so the whole line starts
    // behind the band and slides out on later ticks.
    EXPECT_EQ(mottos->x(), 130 - mottos->width());
    EXPECT_EQ(names->geometry(), standing);
}

// On a common school laptop (1366 x 768) the school's names and mottos each fit in the width
// right of the band: a long line is written smaller, a short one keeps its designed size.
TEST_F(MainWindowTest, BannerLinesFitALaptopScreen)
{
    Accueil->setGeometry(0, 0, 1366, 768);
    // The room for a line is 1366 - 130 = 1236 pixels. SetBanner must fit the text by itself, as
    // no resize handler is called here.
    const int place = Accueil->width() - 130;
    Accueil->SetBanner(QStringLiteral("Lycée Bilingue d'Application de Nkolbisson -- Government Bilingual Practising High School "
                                      "Nkolbisson"),
                       QStringLiteral("Travail - Discipline - Persévérance - Succès -- Work - Discipline - Perseverance - Success"));
    for (QLabel* l : {Accueil->Label1, Accueil->Label2}) {
        SCOPED_TRACE(l->objectName().toStdString());
        EXPECT_LE(l->width(), place);
        // Shrinking has a floor: a line must fit without its font going below 18 pixels.
        EXPECT_GE(l->font().pixelSize(), 18);
    }
    // Strict comparisons prove that both lines really were reduced from their designed 64 and 48
    // pixels, which gives the return to full size below its meaning.
    EXPECT_LT(Accueil->Label1->font().pixelSize(), 64);
    EXPECT_LT(Accueil->Label2->font().pixelSize(), 48);
    // A short line keeps its size; so does a line made smaller once the window grows again.
    Accueil->SetBanner(QStringLiteral("Lycée -- School"), QStringLiteral("Travail -- Work"));
    // The size has to be worked out from the designed one each time. Starting from the last
    // reduced size would leave a short line small.
    EXPECT_EQ(Accueil->Label1->font().pixelSize(), 64);
    EXPECT_EQ(Accueil->Label2->font().pixelSize(), 48);
    // The window made narrower fits the lines again.
    Accueil->SetBanner(QStringLiteral("Lycée Bilingue d'Application de Nkolbisson -- Government Bilingual Practising High School"),
                       QStringLiteral("Travail -- Work"));
    Accueil->setGeometry(0, 0, 1024, 768);
    // The handler is called directly, so the check does not depend on a resize event being
    // delivered. The line must now fit in 1024 - 130 = 894 pixels.
    Accueil->FormResize();
    EXPECT_LE(Accueil->Label1->width(), 1024 - 130);
}

TEST_F(MainWindowTest, DateAndTimePanelsTick)
{
    // The workstation's date and time of the tick.
    TIntervalleHorloge tic(TIntervalleHorloge::Poste);
    Accueil->Timer2Timer();
    const QString date = Accueil->StatusBar1->Panels[2].Text, heure = Accueil->StatusBar1->Panels[3].Text;
    // The interval opens before the tick and closes after it. If a second or midnight passes in
    // between, more than one text is valid, so the panels are compared with a set of texts instead
    // of a single clock reading.
    tic.Fermer();
    EXPECT_TRUE(EstLUn(date, tic.Textes([](const QDateTime& t) { return TAccueil::AfficheDate(t.date()); })));
    EXPECT_TRUE(EstLUn(heure, tic.Textes(QStringLiteral("HH:mm:ss"))));
    // Panels are laid side by side; the last one reaches the right edge.
    SetOuterWidth(990);
    Accueil->Timer3Timer();
    const TStatusBar* bar = Accueil->StatusBar1;
    // QRect::right() is the last pixel inside the rectangle, hence the + 1 for the neighbour's
    // left edge.
    EXPECT_EQ(bar->PanelRect(1).left(), bar->PanelRect(0).right() + 1);
    EXPECT_EQ(bar->PanelRect(3).left(), 352 + 252 + 265);
}

TEST_F(MainWindowTest, MissingManualGivesTheWarning)
{
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    // The manual is looked for from the current directory, so moving to an empty temporary one
    // guarantees that it is missing.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    Accueil->Aide2Click();
    // The directory is restored before the assertions, because a failed ASSERT returns at once and
    // would leave later tests in a deleted directory.
    QDir::setCurrent(previous);
    ASSERT_EQ(DialogTest::Messages().size(), 1u);
    EXPECT_EQ(DialogTest::Messages()[0].type, TMsgDlgType::mtWarning);
    EXPECT_EQ(DialogTest::Messages()[0].text, QStringLiteral("Le fichier d'aide  \"Duruzi manual.pdf\" est introuvable."));
}

// Outils > Calculatrice starts the first calculator found on the PATH; without one it says so,
// naming the programs it looked for.
TEST_F(MainWindowTest, CalculatorStartsTheOneInstalledOrSaysNoneIs)
{
    const QByteArray path = qgetenv("PATH");
    const struct {
        const char* installe;  // the program the PATH holds, none when empty
        QStringList messages;
    } cas[] = {
        {"", {QStringLiteral("Aucune calculatrice n'est installée sur ce poste. Programmes cherchés : gnome-calculator, kcalc, "
                             "galculator, mate-calc, qalculate-gtk, xcalc.\r\nInstallez l'un d'eux pour utiliser Outils > Calculatrice.")}},
        {"galculator", {}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.installe);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        QString attendu;
        if (*c.installe) {
            attendu = dir.filePath(QLatin1String(c.installe));
            QFile programme(attendu);
            ASSERT_TRUE(programme.open(QIODevice::WriteOnly));
            programme.write("#!/bin/sh\n");
            programme.close();
            // A search of the PATH accepts only executable files, so without the execute bit the
            // program would not be found.
            programme.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        // The PATH is replaced, not extended, so a calculator installed on the test machine cannot
        // change the outcome. It is put back right after the action, before any check.
        qputenv("PATH", QFile::encodeName(dir.path()));
        // Both cases run in one test, so the records of the first must be cleared or they would
        // count against the second.
        DialogTest::Reset();
        DocumentTest::Reset();
        Accueil->Calculatrice1->trigger();
        qputenv("PATH", path);
        EXPECT_EQ(DialogTest::Texts(), c.messages);
        for (const auto& m : DialogTest::Messages()) EXPECT_EQ(m.type, TMsgDlgType::mtWarning);
        // A successful start is recorded with the program's full path in the temporary directory;
        // when nothing is installed, attendu stays empty and nothing may have been opened.
        EXPECT_EQ(DocumentTest::Opened(), attendu.isEmpty() ? QStringList{} : QStringList{attendu});
    }
}

TEST_F(MainWindowTest, AboutBoxShowsTheModuleLogoNameVersionAndLibraries)
{
    QImage logo(229, 115, QImage::Format_RGB32);
    logo.fill(Qt::darkGreen);
    Accueil->ImageLogoModule->SetPicture(logo);
    // The checks on the box sit inside the callback. Without this flag the test would pass even if
    // the box never appeared.
    bool shown = false;
    // The callback takes the place of the modal loop and its return value serves as the dialog's
    // result. It must be registered before the action is triggered.
    DialogTest::OnForm(QStringLiteral("TAPropos"), [&](QDialog* d) {
        auto* box = qobject_cast<TAPropos*>(d);
        EXPECT_EQ(box->windowTitle(), QStringLiteral("À propos de TALVEN Duruzi"));
        EXPECT_EQ(box->LabelNom->text(), QStringLiteral("TALVEN Duruzi"));
        EXPECT_EQ(box->LabelVersion->text(), QStringLiteral("Version 2019.0.15"));
        // The libraries the program is built on, each with its version and licence.
        const QString bibliotheques = box->LabelBibliotheques->text();
        for (const char* attendu : {"Qt 6.", "(licence LGPL 3)", "OpenSSL 3.", "QPDF ", "libxlsxwriter ", "libzip ", "xlrd ",
                                    "ZXing-C++ ", "libjpeg-turbo ", "MariaDB Connector/C"})
            EXPECT_TRUE(bibliotheques.contains(QString::fromUtf8(attendu))) << attendu << "\n" << bibliotheques.toStdString();
        // One licence for each of the nine libraries listed above; a library added to the box
        // without updating this test changes the count.
        EXPECT_EQ(bibliotheques.count(QStringLiteral("(licence ")), 9);
        EXPECT_LE(box->LabelBibliotheques->heightForWidth(box->LabelBibliotheques->width()),
                  box->LabelBibliotheques->height());  // every line shows
        EXPECT_EQ(box->Image1->Picture(), logo);
        EXPECT_EQ(box->BitBtn1->text(), QStringLiteral("&Fermer"));
        // The dialog is not shown by this callback, so FormShow is called by hand. The two labels
        // are then expected to start where the picture ends.
        box->FormShow();
        EXPECT_EQ(box->LabelVersion->x(), box->Image1->x() + box->Image1->width());
        EXPECT_EQ(box->LabelNom->x(), box->Image1->x() + box->Image1->width());
        shown = true;
        return int(mrOk);
    });
    Accueil->Apropos2->trigger();
    EXPECT_TRUE(shown);
}

// Run by the real modal loop and closed by "&Fermer", the box frees itself exactly once.
TEST_F(MainWindowTest, AboutBoxClosedFromItsModalLoopIsFreedOnce)
{
    // QPointer turns null when its object is destroyed, so it can be tested after the box is gone,
    // unlike a plain pointer.
    QPointer<TAPropos> seen;
    DialogTest::OnForm(QStringLiteral("TAPropos"), [&](QDialog* d) {
        seen = qobject_cast<TAPropos*>(d);
        // The click is queued before exec() and runs only once the modal loop is turning. Clicking
        // directly would act before there was a loop to leave.
        QTimer::singleShot(0, d, [&seen] { seen->BitBtn1->click(); });
        return d->exec();
    });
    Accueil->Apropos2Click();
    // A deletion requested with deleteLater waits for an event loop, and none runs in the test
    // body, so the pending deletions are delivered here before the checks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(seen.isNull());
    EXPECT_TRUE(Accueil->findChildren<TAPropos*>().isEmpty());
}

TEST_F(MainWindowTest, FrameMenuItemsAndComponentsAreNamed)
{
    // findChild searches by object name among the window's descendants, so renaming one of these
    // objects, or creating it without the window as ancestor, breaks the lookup.
    for (const char* name : {"FichierDeconnexionMenuItem", "FichierQuitterMenuItem", "Calculatrice1",
                             "Configurationdelimpression1", "Aide2", "Apropos2"})
        EXPECT_NE(Accueil->findChild<QAction*>(QLatin1String(name)), nullptr) << name;
    for (const char* name : {"Label1", "Label2", "Image1", "Shape1", "Image2", "Photo", "ImageLogo", "LabelNomLogiciel",
                             "ImageLogoModule", "DefaultStudentPictureImage", "StatusBar1", "BitBtn6", "BitBtn9"})
        EXPECT_NE(Accueil->findChild<QWidget*>(QLatin1String(name)), nullptr) << name;
    EXPECT_EQ(Accueil->BitBtn6->text(), QStringLiteral("Déconnexion"));
    EXPECT_EQ(Accueil->BitBtn9->text(), QStringLiteral("Quitter"));
    // isVisibleTo tells whether the button would appear if the window were shown. isVisible would
    // be false for any child of a hidden window and prove nothing.
    EXPECT_FALSE(Accueil->BitBtnEleves->isVisibleTo(Accueil));
    EXPECT_EQ(Accueil->LabelNomLogiciel->text(), QStringLiteral("TALVEN REPORT"));
}

TEST(RightCodes, CatalogueHoldsEveryBoxAndCode)
{
    const auto& boxes = DroitsCatalogue();
    // There is one more box than there are codes because NOTE_IMPRESSION has two boxes, checked
    // below.
    EXPECT_EQ(boxes.size(), 91);
    EXPECT_EQ(DroitsCodes().size(), 90);
    std::set<QString> names;
    for (const TDroitBox& b : boxes) {
        // insert().second is false for a name already in the set, so box names must be unique,
        // whereas codes may repeat.
        EXPECT_TRUE(names.insert(b.Box).second) << b.Box.toStdString();
        EXPECT_EQ(b.Code, b.Code.toUpper());
    }
    const auto impression = DroitBoxes(Droit::NOTE_IMPRESSION);
    // The size is asserted first because the following lines index both entries; their order is
    // part of the check too.
    ASSERT_EQ(impression.size(), 2);
    EXPECT_EQ(impression[0].Caption, QStringLiteral("Gestion des dépenses"));
    EXPECT_EQ(impression[1].Caption, QStringLiteral("Impression"));
    EXPECT_EQ(impression[1].SubTab, QStringLiteral("Notes"));
    // Codes keep their historical spelling; a different letter case is another code.
    for (const char* code : {"IMPRESSION_CERIFICAT_SCOLARITE", "DEVOIR_ANNULLATION", "PARAMETRES_REPPORT",
                             "ADMINISTRATION_UTILISATEUR_MODIFICATION_PRIVILLEGES", "SAISIS_FICHE_CANDIDATS_EXAMEN"})
        EXPECT_TRUE(IsDroitConnu(QLatin1String(code))) << code;
    EXPECT_FALSE(IsDroitConnu(QStringLiteral("IMPRESSION_CERTIFICAT_SCOLARITE")));
    EXPECT_FALSE(IsDroitConnu(QStringLiteral("note_saisie")));
    // Every code named by a link or granted to the first administrator has a box.
    for (const TDroitRequis& r : DroitsRequis()) {
        EXPECT_TRUE(IsDroitConnu(r.Code));
        for (const QString& c : r.Requis) EXPECT_TRUE(IsDroitConnu(c)) << c.toStdString();
    }
    for (const QString& code : DroitsCodes())
        for (const QString& d : DroitsDependantsDe(code)) EXPECT_TRUE(IsDroitConnu(d)) << d.toStdString();
    for (const QString& c : DroitsAdministrateurInitial()) EXPECT_TRUE(IsDroitConnu(c));
}

TEST(RightCodes, LinksOfTheRightsEditor)
{
    // Lists are compared in order. The two relations are not exact inverses: modifying the
    // archives requires consulting them, yet clearing consultation, at the end of this test, does
    // not clear modification. Deriving one table from the other would break this.
    EXPECT_EQ(DroitsRequisPar(Droit::MODIFIER_LES_ARCHIVES),
              (QStringList{Droit::CONSULTER_LES_ARCHIVES, Droit::IMPRIMER_LES_ARCHIVES}));
    EXPECT_EQ(DroitsRequisPar(Droit::ELEVE_MODIFICATION_NOM), (QStringList{Droit::ELEVE_CONSULTATION, Droit::ELEVE_MODIFICATION}));
    EXPECT_TRUE(DroitsRequisPar(Droit::NOTE_IMPRESSION).isEmpty());
    // Clearing "Consultation" of the students clears "Modification" but not "Suppression" nor "Transfert".
    const QStringList eleve = DroitsDependantsDe(Droit::ELEVE_CONSULTATION);
    // The count, the first entry and the two exclusions together fix which rights fall with
    // consultation, without listing all nine.
    EXPECT_EQ(eleve.size(), 9);
    EXPECT_EQ(eleve.first(), Droit::ELEVE_MODIFICATION);
    EXPECT_FALSE(eleve.contains(Droit::ELEVE_SUPPRESSION));
    EXPECT_FALSE(eleve.contains(Droit::ELEVE_TRANSFERT));
    // Clearing "Consulter les Archives" leaves "Modifier les Archives".
    EXPECT_EQ(DroitsDependantsDe(Droit::CONSULTER_LES_ARCHIVES), QStringList{Droit::IMPRIMER_LES_ARCHIVES});
}
