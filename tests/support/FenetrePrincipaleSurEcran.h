#pragma once
// The program's main window on the screen of the test program (EcranDeTest.h).

#include <QMargins>
#include <QPoint>

class QWidget;

// The events the window system and the program have queued, and those they queue in turn, all run.
void Ecouler();

// The main window started in each way the program may start it: as the program does, with a least
// size larger than the screen, from a place given partly off the screen, from a place given on the
// screen, maximised; with a school name of one line and one too long for it. Each time its frame
// (title bar included) lies inside the available area of the screen, filling it when the program
// started it (keeping a place given on the screen), and what it shows can be reached: the school
// names whole, not cut on the left nor under the band, while the banner runs; the menu bar, the
// status bar and the buttons. Failures are reported to the running test.
void VerifierFenetrePrincipaleSurEcran();

// A window shown before the window system has framed it (shown with Qt::FramelessWindowHint) is
// framed now, as the desktop does: its frame is drawn around it and its client area moved by
// deplacement (its frame's size to keep the frame where the window stood, more when the desktop
// puts it elsewhere). Returns the frame it got (none if the platform gave none).
QMargins Encadrer(QWidget* fenetre, const QPoint& deplacement);
