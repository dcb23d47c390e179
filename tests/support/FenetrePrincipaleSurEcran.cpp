/*
 * Starts the main window in five ways with two school names each, ten windows in turn, and checks
 * each one against the available area of the primary screen. A round builds the window through the
 * program's globals, shows it, drains the events, then checks the frame, the fixed controls and
 * the names while the banner is advanced by hand. Encadrer() stands apart: it gives a frame to a
 * window already shown.
 */
#include "FenetrePrincipaleSurEcran.h"

#include "AccueilU.h"
#include "DbTest.h"
#include "Upassword.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <functional>

namespace {

// A widget of the main window that the user must reach: whole inside the window and the screen.
void VerifierAtteignable(const QWidget* w, const QRect& zone)
{
    // The widget is placed both on the screen and in its window, because either test alone can
    // pass wrongly: a window partly off the screen may hold the widget whole, and a point on the
    // screen may lie outside the window.
    const QRect global(w->mapToGlobal(QPoint(0, 0)), w->size());
    const QRect dansFenetre(w->mapTo(w->window(), QPoint(0, 0)), w->size());
    EXPECT_TRUE(zone.contains(global) && w->window()->rect().contains(dansFenetre))
        << w->objectName().toStdString() << " en " << ::testing::PrintToString(global) << " hors de l'écran ou de la fenêtre";
}

// The school names wholly shown: right of the band, inside the window and the screen, their text
// laid out by the label inside it, at a readable size.
void VerifierNoms(const TAccueil* a, const QRect& zone, const QString& moment)
{
    SCOPED_TRACE(moment.toStdString());
    const QLabel* l = a->Label1;
    ASSERT_TRUE(l->isVisible());
    const QRect place(QPoint(a->Shape1->width(), 0), a->centralWidget()->size());
    EXPECT_TRUE(place.contains(l->geometry())) << "noms en " << ::testing::PrintToString(l->geometry()) << ", hors de "
                                               << ::testing::PrintToString(place) << " (à droite de la bande)";
    VerifierAtteignable(l, zone);
    // The room the text needs: wrapped, the narrowest width it can be broken into and its height
    // at the label's present width; on one line, the advance of the whole text.
    const QSize texte = l->wordWrap() ? QSize(l->minimumSizeHint().width(), l->heightForWidth(l->width()))
                                      : QSize(QFontMetrics(l->font()).horizontalAdvance(l->text()), l->sizeHint().height());
    EXPECT_TRUE(texte.width() <= l->width() && texte.height() <= l->height())
        << "texte de " << texte.width() << "x" << texte.height() << " coupé dans " << l->width() << "x" << l->height();
    // pixelSize() is -1 for a font sized in points, so the font must also have been set in pixels.
    EXPECT_GE(l->font().pixelSize(), 18);
}

struct Demarrage {
    const char* nom;
    std::function<void(TAccueil*, const QRect& zone)> montrer;
    bool remplit;        // its frame fills the available area
    bool placeDonnee;    // keeps the place given
};

} // namespace

// The number of rounds is fixed, so events that keep posting others cannot hold the test here for
// ever.
void Ecouler()
{
    // Each round runs what the previous ones queued (posted events, then the window system's).
    for (int i = 0; i < 8; ++i) QCoreApplication::processEvents();
}

void VerifierFenetrePrincipaleSurEcran()
{
    const QRect zone = QGuiApplication::primaryScreen()->availableGeometry();
    // The place given is 60 pixels narrower and 50 lower than the area. setGeometry() places the
    // client area without its frame, and these margins leave room for the frame around it.
    const QRect donnee = zone.adjusted(20, 30, -40, -20);
    const Demarrage demarrages[] = {
        {"comme le programme", [](TAccueil* a, const QRect&) { a->show(); }, true, false},
        {"taille minimale plus grande que l'écran",
         [](TAccueil* a, const QRect& z) {
             // Larger than the area by 200 by 150, so the window can fit only if the program
             // lowers this minimum itself.
             a->setMinimumSize(z.size() + QSize(200, 150));
             a->show();
         },
         true, false},
        {"place donnée en partie hors de l'écran",
         [](TAccueil* a, const QRect& z) {
             // Overflows on all four sides: 40 pixels on the left, 30 at the top, 60 on the right
             // and 50 at the bottom.
             a->setGeometry(QRect(z.topLeft() - QPoint(40, 30), z.size() + QSize(100, 80)));
             a->show();
         },
         true, false},
        {"place donnée sur l'écran",
         [donnee](TAccueil* a, const QRect&) {
             a->setGeometry(donnee);
             a->show();
         },
         false, true},
        {"agrandie", [](TAccueil* a, const QRect&) { a->showMaximized(); }, false, false},
    };
    const QString noms[] = {
        QStringLiteral("Lycée Bilingue d'Application de Nkolbisson -- Government Bilingual Practising High School Nkolbisson"),
        QStringLiteral("Collège d'Enseignement Secondaire Bilingue Saint-Joseph de Mbalmayo et de sa Région -- Government "
                       "Bilingual Secondary College Saint Joseph of Mbalmayo and its Region"),
    };
    for (const Demarrage& d : demarrages) {
        for (const QString& n : noms) {
            SCOPED_TRACE(std::string(d.nom) + ", " + n.left(30).toStdString());
            Accueil = new TAccueil();
            Password = new TPassword(Accueil);
            Accueil->SetBanner(n, QStringLiteral("Travail - Discipline - Succès -- Work - Discipline - Success"));
            d.montrer(Accueil, zone);
            // The checks in this loop are EXPECT, not ASSERT: a failure must not leave the
            // function before the window is deleted, or it would stay open during the next round.
            EXPECT_TRUE(QTest::qWaitForWindowExposed(Accueil));
            Ecouler();
            const QRect cadre = Accueil->frameGeometry();
            EXPECT_TRUE(zone.contains(cadre)) << "cadre " << ::testing::PrintToString(cadre) << " hors de "
                                              << ::testing::PrintToString(zone);
            if (d.remplit) EXPECT_EQ(cadre, zone);
            // Compared with geometry(), the client area, since that is what setGeometry()
            // received; the filling above is judged on the frame, title bar included.
            if (d.placeDonnee) EXPECT_EQ(Accueil->geometry(), donnee);
            for (const QWidget* w : std::initializer_list<const QWidget*>{Accueil->MainMenu1, Accueil->StatusBar1,
                                                                         Accueil->BitBtn6, Accueil->BitBtn9})
                VerifierAtteignable(w, zone);
            // The banner runs: the names stay whole all along.
            for (int tic = 0; tic <= 120; tic += 15) {
                // Nine checks, at 0, 15, 30 and so on up to 120 tics. Calling the timer's slot
                // directly spares waiting for the real timer.
                VerifierNoms(Accueil, zone, QStringLiteral("après %1 tics du bandeau").arg(tic));
                for (int i = 0; i < 15; ++i) Accueil->Timer1Timer();
            }
            delete Accueil;
            Password = nullptr;
        }
    }
}

QMargins Encadrer(QWidget* fenetre, const QPoint& deplacement)
{
    // A widget has no window handle until its native window is created; null margins are returned
    // then.
    QWindow* w = fenetre->windowHandle();
    if (!w) return {};
    // The flag is removed on the QWindow because QWidget::setWindowFlags() would hide the widget,
    // and the test needs it to stay shown while its frame arrives.
    w->setFlags(w->flags() & ~Qt::FramelessWindowHint);
    // The desktop's own placing of the framed window (the offscreen platform draws the frame then).
    w->setGeometry(fenetre->geometry().translated(deplacement));
    Ecouler();
    return w->frameMargins();
}
