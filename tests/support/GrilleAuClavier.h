#pragma once
// A form driven as a user drives it: shown and active, a grid's cell opened in its editor, and the
// real message boxes that some keys bring read and closed as a user closes them.

#include <QObject>
#include <QStringList>
#include <QTimer>

class QLineEdit;
class QTableWidget;
class QWidget;

// Shows the window and waits until it is the active one (a failure of the test when it is not).
void MontrerActive(QWidget* w);

// The editor open on a cell of the grid, if there is one and only one, shown.
QLineEdit* EditeurOuvert(QTableWidget* g);
// The editor of a cell, opened as the user opens it: the cell made current (or a double click when
// it already was), the editor given the focus. Null when none opened.
QLineEdit* OuvrirEditeur(QTableWidget* g, int row, int col);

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
