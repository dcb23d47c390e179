#include "GrilleAuClavier.h"

#include "Dialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTableWidget>
#include <QTest>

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
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QList<QLineEdit*> l = g->viewport()->findChildren<QLineEdit*>();
    return l.size() == 1 && l.first()->isVisible() ? l.first() : nullptr;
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

TBoitesLues::TBoitesLues()
{
    QObject::connect(&minuterie_, &QTimer::timeout, this, [this] {
        auto* b = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!b) return;
        Textes << b->text();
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
    if (finie_) return;
    finie_ = true;
    DialogTest::Enable(true);
    minuterie_.stop();
}
