// The program on the screen of a small netbook (1024x600): its main window whole on the screen,
// title bar included, the school names whole; and the windows placed before the desktop had
// framed them (or framed the window they open over) placed again once it has, unless the user
// moved them first.

#include "AccueilU.h"
#include "DbTest.h"
#include "Dialogs.h"
#include "EcranDeTest.h"
#include "FenetrePrincipaleSurEcran.h"
#include "LoginState.h"
#include "Upassword.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <functional>
#include <memory>

namespace {

[[maybe_unused]] const bool kEcranNetbook = EcranDeTest(1024, 600);

class SmallScreen : public QtTest {
protected:
    void SetUp() override
    {
        QtTest::SetUp();
        zone_ = QGuiApplication::primaryScreen()->availableGeometry();
        ASSERT_EQ(zone_, QRect(0, 0, 1024, 600)) << "l'écran du netbook attendu";
    }
    void TearDown() override
    {
        delete Accueil;
        Password = nullptr;
        QtTest::TearDown();
    }

    // The main window as the program starts it, shown before the desktop has framed it.
    void MontrerFenetrePrincipaleSansCadre(const QRect& place = QRect())
    {
        Accueil = new TAccueil();
        Password = new TPassword(Accueil);
        Accueil->setWindowFlags(Accueil->windowFlags() | Qt::FramelessWindowHint);
        if (!place.isNull()) Accueil->setGeometry(place);
        Accueil->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Accueil));
        Ecouler();
        ASSERT_TRUE(Accueil->windowHandle()->frameMargins().isNull()) << "pas encore de cadre attendu";
    }

    // A form opened over the main window, shown before the desktop has framed it (sansCadre) or framed at once.
    std::unique_ptr<QDialog> OuvrirFiche(const QSize& taille, bool sansCadre)
    {
        auto fiche = std::make_unique<QDialog>(nullptr, sansCadre ? Qt::Dialog | Qt::FramelessWindowHint : Qt::Dialog);
        fiche->resize(taille);
        OuvrirAuDessus(fiche.get(), Accueil);
        fiche->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(fiche.get()));
        Ecouler();
        return fiche;
    }

    QRect zone_;
};

TEST_F(SmallScreen, MainWindowWholeOnTheScreen)
{
    VerifierFenetrePrincipaleSurEcran();
}

// Shown before the desktop framed it, the main window filled the screen with its client area; once
// framed, its frame does (title bar on the screen, nothing at negative coordinates).
TEST_F(SmallScreen, MainWindowPlacedAgainOnceFramed)
{
    MontrerFenetrePrincipaleSansCadre();
    EXPECT_EQ(Accueil->frameGeometry(), zone_);
    // The desktop draws the frame around the window where it stands.
    const QMargins cadre = Encadrer(Accueil, QPoint(2, 2));
    ASSERT_FALSE(cadre.isNull()) << "la plateforme n'a pas donné de cadre";
    EXPECT_EQ(Accueil->frameGeometry(), zone_);
    EXPECT_EQ(Accueil->geometry(), zone_ - cadre);
}

// The status bar shows the school year whole, whatever the length of the login: its caption
// shortened, the login left out at last; the date and the time whole too.
TEST_F(SmallScreen, StatusBarShowsTheSchoolYearWhole)
{
    const QString annee = QStringLiteral("2026/2027");
    for (const char* login : {"admin", "administrateur", "administrateur.principal.lycee"}) {
        SCOPED_TRACE(login);
        Session().Login = QString::fromLatin1(login);
        Session().Annee = annee;
        Accueil = new TAccueil();
        Password = new TPassword(Accueil);
        Accueil->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Accueil));
        Ecouler();
        Accueil->Timer3Timer();  // 200 ms after the start
        Accueil->RefreshUserPanel();  // at the login
        const TStatusBar* barre = Accueil->StatusBar1;
        ASSERT_EQ(barre->width(), Accueil->width());
        const QFontMetrics fm(barre->font());
        const QString montre = barre->TexteAffiche(1);
        EXPECT_TRUE(montre.contains(annee)) << montre.toStdString();
        EXPECT_GE(barre->TextRect(1).width(), fm.horizontalAdvance(montre)) << montre.toStdString();
        EXPECT_GE(barre->TextRect(1).left(), barre->PanelRect(1).left());
        EXPECT_LE(barre->TextRect(1).right(), barre->PanelRect(1).right());
        for (int panneau : {2, 3}) {
            EXPECT_EQ(barre->TexteAffiche(panneau), barre->Panels[panneau].Text) << panneau;
            EXPECT_GE(barre->TextRect(panneau).width(), fm.horizontalAdvance(barre->Panels[panneau].Text)) << panneau;
        }
        EXPECT_LE(barre->PanelRect(3).right(), barre->width() - 1);
        // A login that leaves room keeps the whole caption.
        if (QLatin1String(login) == QLatin1String("admin"))
            EXPECT_EQ(montre, QStringLiteral("admin ---- Année académique ") + annee);
        delete Accueil;
        Accueil = nullptr;
        Password = nullptr;
    }
}

// A form opened over the main window before the desktop framed it (or the main window) is placed
// again once it has: whole on the screen, centred on the main window where the desktop put it; a
// form the user moved meanwhile stays where he put it.
TEST_F(SmallScreen, FormPlacedAgainOnceFramed)
{
    struct Cas {
        const char* nom;
        QSize taille;          // of the form
        bool sansCadre;        // the form shown before the desktop framed it
        QPoint deplaceeEn;     // where the user moves it before the frames come (none: not moved)
        QPoint accueilDeplace; // where the desktop moves the main window as it frames it
    };
    const Cas cas[] = {
        {"fiche plus grande que l'écran", QSize(1500, 900), true, QPoint(), QPoint(2, 2)},
        {"fenêtre principale mise ailleurs par le bureau", QSize(300, 200), false, QPoint(), QPoint(220, 110)},
        {"les deux encadrées après, la fenêtre principale ailleurs", QSize(300, 200), true, QPoint(), QPoint(220, 110)},
        {"fiche déplacée par l'utilisateur", QSize(300, 200), true, QPoint(5, 7), QPoint(220, 110)},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        MontrerFenetrePrincipaleSansCadre(QRect(30, 40, 600, 350));
        std::unique_ptr<QDialog> fiche = OuvrirFiche(c.taille, c.sansCadre);
        ASSERT_EQ(fiche->windowHandle()->frameMargins().isNull(), c.sansCadre);
        if (!c.deplaceeEn.isNull()) {
            fiche->windowHandle()->setPosition(c.deplaceeEn);
            Ecouler();
            ASSERT_EQ(fiche->frameGeometry().topLeft(), c.deplaceeEn);
        }
        ASSERT_FALSE(Encadrer(Accueil, c.accueilDeplace).isNull()) << "la plateforme n'a pas donné de cadre";
        if (c.sansCadre) ASSERT_FALSE(Encadrer(fiche.get(), QPoint(2, 2)).isNull());

        const QRect f = fiche->frameGeometry();
        EXPECT_TRUE(zone_.contains(f)) << "cadre " << ::testing::PrintToString(f) << " hors de l'écran";
        if (!c.deplaceeEn.isNull()) {
            EXPECT_EQ(f.topLeft(), c.deplaceeEn) << "la fiche n'est plus où l'utilisateur l'a mise";
        } else if (c.taille.width() < zone_.width()) {
            const QPoint ecart = f.center() - Accueil->frameGeometry().center();
            EXPECT_TRUE(std::abs(ecart.x()) <= 1 && std::abs(ecart.y()) <= 1)
                << "fiche en " << ::testing::PrintToString(f) << ", fenêtre principale en "
                << ::testing::PrintToString(Accueil->frameGeometry());
        }
        fiche.reset();
        delete Accueil;
        Password = nullptr;
    }
}

// A form the program made taller (its entry panel shown) before the desktop framed it is placed
// again, once framed, where it opened: where the same form framed at once stands, not centred
// again at its new height.
TEST_F(SmallScreen, FormGrownBeforeItsFrameCameKeepsThePlaceItOpenedAt)
{
    QPoint places[2];
    for (int grandie = 0; grandie < 2; ++grandie) {
        SCOPED_TRACE(grandie ? "agrandie avant son cadre" : "telle qu'ouverte");
        MontrerFenetrePrincipaleSansCadre(QRect(30, 40, 600, 350));
        ASSERT_FALSE(Encadrer(Accueil, QPoint(2, 2)).isNull()) << "la plateforme n'a pas donné de cadre";
        std::unique_ptr<QDialog> fiche = OuvrirFiche(QSize(300, 200), true);
        if (grandie) {
            // What a form does when it shows its entry panel.
            fiche->resize(300, 300);
            PlacerSurEcran(fiche.get());
            Ecouler();
        }
        ASSERT_FALSE(Encadrer(fiche.get(), QPoint(2, 2)).isNull());
        places[grandie] = fiche->frameGeometry().topLeft();
        EXPECT_TRUE(zone_.contains(fiche->frameGeometry())) << ::testing::PrintToString(fiche->frameGeometry());
        EXPECT_EQ(fiche->size(), grandie ? QSize(300, 300) : QSize(300, 200));
        fiche.reset();
        delete Accueil;
        Accueil = nullptr;
        Password = nullptr;
    }
    EXPECT_EQ(places[1], places[0]);
}

} // namespace
