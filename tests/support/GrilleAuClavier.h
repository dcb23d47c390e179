#pragma once
// A form driven as a user drives it: shown and active, a grid's cell opened in its editor, and the
// real message boxes that some keys bring read and closed as a user closes them.

#include <QList>
#include <QObject>
#include <QPoint>
#include <QStringList>
#include <QTimer>

#include <string>

class QLineEdit;
class QTableWidget;
class QWidget;
class QWindow;

// Shows the window and waits until it is the active one (a failure of the test when it is not).
void MontrerActive(QWidget* w);

// The editor open on a cell of the grid, if there is one and only one, shown.
QLineEdit* EditeurOuvert(QTableWidget* g);
// The editor of a cell of the grid once it opened (a double click on the cell chosen may open it
// after the double-click interval); null when none opened for a long while.
QLineEdit* EditeurAttendu(QTableWidget* g);

// A click, and a double click, of the left button at a point of a shown widget (its own
// coordinates), delivered as the window system delivers them: to the window, each press going to
// the widget under the pointer at that moment (the second click of a double click to the editor
// the first one opened). QTest's clicks on a widget go to that widget alone, and its double click
// is one lone double-click event, which no user makes.
void Cliquer(QWidget* w, QPoint point);
void DoubleCliquer(QWidget* w, QPoint point);
// A click as Cliquer makes it, its press stamped Apres milliseconds after the release of the click
// made before (the events' own time, not the wall clock's): past the double-click interval it is a
// click of its own, though it comes at once.
void CliquerApres(QWidget* w, QPoint point, int Apres);
// Notches of the mouse wheel (up when positive, down when negative) at a point of a shown widget
// (its own coordinates), no button held, delivered as the window system delivers them: to the
// window, which gives each to the widget under the pointer, and on to what holds it when unused.
void TournerMolette(QWidget* w, QPoint point, int Crans);
// Points of the viewport inside the cell (row, col) of the grid: at its left edge, over the last
// characters of its text as an editor shows it (the decimals of a number), at its right edge.
QList<QPoint> PointsDeCellule(QTableWidget* g, int row, int col);
// The editor of a cell, opened as the user opens it: the cell made current (or a double click when
// it already was), the editor given the focus. Null when none opened.
QLineEdit* OuvrirEditeur(QTableWidget* g, int row, int col);

// A key pressed and released at a moment of the window system's clock (the events' stamp, in
// milliseconds), delivered as the window system delivers it: to the window, which gives it to its
// focus widget, or drops it while a modal window blocks it. Text: what the key types, if anything.
void FrapperA(QWindow* Fenetre, Qt::Key Touche, const QString& Texte, quint64 Moment);

// The keys typed into the window key by key, 40 ms a key on the window system's clock from T0,
// the dialog layer showing real boxes meanwhile. Once a box is up, the keys not typed yet reach it,
// typed on before it could be seen; a key typed a minute later closes it. Lues: the texts of the
// boxes seen; OuverteApresFrappes: whether the last box was still open once those keys reached it.
// Comment names the case in a failure.
struct TFrappesSousBoite {
    QStringList Lues;
    bool OuverteApresFrappes = false;
};
TFrappesSousBoite FrapperSousBoite(QWindow* Fenetre, const QList<QPair<Qt::Key, QString>>& Touches, quint64 T0,
                                   const std::string& Comment);

// From its making to Finir (or its end), the dialog layer shows real boxes; each message box that
// becomes the modal window is read (its text, and the class of the window it opened over) and
// closed with Return.
class TBoitesLues : public QObject {
public:
    TBoitesLues();
    ~TBoitesLues() override;
    void Finir();
    QStringList Textes;
    QStringList Fenetres;

private:
    QTimer minuterie_;
    bool finie_ = false;
};
