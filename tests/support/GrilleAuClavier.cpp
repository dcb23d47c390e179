/*
 * Drives Qt windows with mouse, wheel and key events sent to the top-level window, so that Qt
 * itself picks the widget that receives them. Points are given in a widget's coordinates and
 * converted to its window's, and an open editor is looked up among the children of the grid's
 * viewport. For message boxes, a timer that keeps firing inside the box's own event loop reads and
 * closes them, while the dialog layer is switched to real boxes and switched back afterwards.
 */
#include "GrilleAuClavier.h"

#include "Dialogs.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTableWidget>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>

#include <gtest/gtest.h>

void MontrerActive(QWidget* w)
{
    w->show();
    w->activateWindow();
    QApplication::setActiveWindow(w);
    EXPECT_TRUE(QTest::qWaitForWindowActive(w, 120000));  // at once, unless the machine is very busy
}

QLineEdit* EditeurOuvert(QTableWidget* g)
{
    // The view deletes a closed editor later, through a posted event; without this flush the old
    // editor could still be a child of the viewport and be counted beside a new one, giving null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QList<QLineEdit*> l = g->viewport()->findChildren<QLineEdit*>();
    return l.size() == 1 && l.first()->isVisible() ? l.first() : nullptr;
}

QLineEdit* EditeurAttendu(QTableWidget* g)
{
    QLineEdit* e = nullptr;
    QTest::qWaitFor([&] { return (e = EditeurOuvert(g)) != nullptr; }, 60000);
    return e;
}

namespace {
// The point of w, in the coordinates of its window.
QPoint DansLaFenetre(QWidget* w, QPoint point)
{
    return w->mapTo(w->window(), point);
}
} // namespace

void Cliquer(QWidget* w, QPoint point)
{
    QTest::mouseClick(w->window()->windowHandle(), Qt::LeftButton, {}, DansLaFenetre(w, point));
}

void DoubleCliquer(QWidget* w, QPoint point)
{
    QTest::mouseDClick(w->window()->windowHandle(), Qt::LeftButton, {}, DansLaFenetre(w, point));
}

void CliquerApres(QWidget* w, QPoint point, int Apres)
{
    // QTest stamps each mouse event a little after the one before, and moves its clock on by its
    // own double-click interval after a release, so that no two of its clicks make a double click.
    QTest::lastMouseTimestamp += Apres - QTest::mouseDoubleClickInterval - 1;
    // With a QTest interval of 500 and Apres at 600, the shift above is 99: the release before
    // already moved the clock by 500, and the press below brings its own delay of 1.
    QWindow* fenetre = w->window()->windowHandle();
    QTest::mousePress(fenetre, Qt::LeftButton, {}, DansLaFenetre(w, point), 1);
    QTest::mouseRelease(fenetre, Qt::LeftButton, {}, DansLaFenetre(w, point), 1);
}

void TournerMolette(QWidget* w, QPoint point, int Crans)
{
    QWindow* fenetre = w->window()->windowHandle();
    if (!fenetre || Crans == 0) return;
    const QPoint dansLaFenetre = DansLaFenetre(w, point);
    for (int i = 0; i < qAbs(Crans); ++i) {
        QWheelEvent molette(QPointF(dansLaFenetre), QPointF(w->mapToGlobal(point)), QPoint(), QPoint(0, Crans > 0 ? 120 : -120),
                            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        // As the window system delivers it (sendEvent would make it the program's own): the
        // application gives the keyboard by the wheel, and hands it on to the parents, only for such
        // an event.
        QSpontaneKeyEvent::setSpontaneous(&molette);
        QCoreApplication::instance()->notify(fenetre, &molette);
    }
}

QList<QPoint> PointsDeCellule(QTableWidget* g, int row, int col)
{
    const QRect r = g->visualRect(g->model()->index(row, col));
    const QString texte = g->item(row, col) ? g->item(row, col)->text() : QString();
    // An editor shows its text from its left edge, after its frame and margins (a few pixels).
    const int fin = r.left() + 4 + QFontMetrics(g->font()).horizontalAdvance(texte.left(qMax(0, int(texte.size()) - 1)));
    const int y = r.center().y();
    // For "12.50" the middle point lies past the width of "12.5", over the last digit; the bounds
    // keep it in the cell when the text is wider than the column.
    return {QPoint(r.left() + 3, y), QPoint(qBound(r.left() + 3, fin, r.right() - 2), y), QPoint(r.right() - 1, y)};
}

QLineEdit* OuvrirEditeur(QTableWidget* g, int row, int col)
{
    if (g->currentRow() != row || g->currentColumn() != col) g->setCurrentCell(row, col);
    QLineEdit* e = EditeurOuvert(g);
    if (!e) {
        g->editItem(g->item(row, col));
        e = EditeurOuvert(g);
    }
    if (e) e->setFocus();
    return e;
}

void FrapperA(QWindow* Fenetre, Qt::Key Touche, const QString& Texte, quint64 Moment)
{
    if (!Fenetre) return;
    QKeyEvent presse(QEvent::KeyPress, Touche, Qt::NoModifier, Texte);
    presse.setTimestamp(Moment);
    QCoreApplication::sendEvent(Fenetre, &presse);
    QKeyEvent relache(QEvent::KeyRelease, Touche, Qt::NoModifier, Texte);
    relache.setTimestamp(Moment + 1);
    QCoreApplication::sendEvent(Fenetre, &relache);
}

// A box opened by a key runs its event loop inside the FrapperA call of the last loop, and the
// timer's handler takes over there. Both advance the same index: with five keys and a box opened
// by the third (index 2), suivante is already 3, the handler types indexes 3 and 4 at T0 + 120 and
// T0 + 160, and the loop then finds nothing left.
TFrappesSousBoite FrapperSousBoite(QWindow* Fenetre, const QList<QPair<Qt::Key, QString>>& Touches, quint64 T0,
                                   const std::string& Comment)
{
    TFrappesSousBoite r;
    int suivante = 0;
    // Becomes null when the box is destroyed, so a later box made at the same address still counts
    // as new.
    QPointer<QMessageBox> vue;
    bool avancees = false;
    int fermetures = 0;
    QTimer lecteur;
    QObject::connect(&lecteur, &QTimer::timeout, [&] {
        auto* b = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!b || !b->isVisible()) return;
        if (b != vue) {
            vue = b;
            r.Lues << b->text();
            avancees = false;
            fermetures = 0;
        }
        QWindow* w = b->windowHandle();
        if (!avancees) {
            avancees = true;
            for (; suivante < Touches.size(); ++suivante)
                FrapperA(w, Touches[suivante].first, Touches[suivante].second, T0 + 40 * quint64(suivante));
            r.OuverteApresFrappes = QApplication::activeModalWidget() == b && b->isVisible();
            return;
        }
        // At 5 ms a tick this gives up after about two seconds; rejecting the box lets the blocked
        // FrapperA call return instead of hanging the test.
        if (++fermetures > 400) {
            ADD_FAILURE() << Comment << ": the box never took a key typed once it was seen";
            b->reject();
            return;
        }
        FrapperA(w, Qt::Key_Return, QStringLiteral("\r"), T0 + 60'000);
    });
    lecteur.start(5);
    DialogTest::Enable(false);
    while (suivante < Touches.size()) {
        const int k = suivante++;
        FrapperA(Fenetre, Touches[k].first, Touches[k].second, T0 + 40 * quint64(k));
    }
    DialogTest::Enable(true);
    lecteur.stop();
    return r;
}

TBoitesLues::TBoitesLues()
{
    QObject::connect(&minuterie_, &QTimer::timeout, this, [this] {
        auto* b = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!b) return;
        Textes << b->text();
        // Added together with the text, so both lists share their indexes; a box without a parent
        // gives an empty string.
        Fenetres << (b->parentWidget() ? QString::fromLatin1(b->parentWidget()->window()->metaObject()->className()) : QString());
        QTest::keyClick(b, Qt::Key_Return);
    });
    minuterie_.start(20);
    DialogTest::Enable(false);
}

TBoitesLues::~TBoitesLues()
{
    Finir();
}

void TBoitesLues::Finir()
{
    // The destructor calls this again after an explicit call; without the flag it would repeat
    // Enable(true), even while a later object still needs real boxes.
    if (finie_) return;
    finie_ = true;
    DialogTest::Enable(true);
    minuterie_.stop();
}
