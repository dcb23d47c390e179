#pragma once
// Parts of a form that a choice hides, shows again or gives another caption keep their room, as
// controls standing at fixed places did: what lies beside and below them stays where it is, under
// the user's mouse.

#include <QSize>
#include <QStringList>

#include <initializer_list>

class QLabel;
class QWidget;

// The widgets keep their room while hidden, in any layout: in a form layout, whose rows close up
// whatever their widgets ask, each one is set in a box of its own that keeps it. Called once the
// widgets are in their layout (before: only the box and grid layouts are kept).
void GarderPlace(std::initializer_list<QWidget*> widgets);

// The label is as wide as the longest of the captions it may show, so that what stands beside it
// stays in place when its caption changes.
void GarderLargeur(QLabel* label, const QStringList& legendes);

// The larger size a window takes at times (a form showing its entry panel below its list): it is
// placed where it stays whole on the screen at that size too (OuvrirAuDessus, PlacerSurEcran), so
// that it keeps its place when it grows and what stands on it stays under the user's mouse.
void PrevoirTaille(QWidget* fenetre, const QSize& plusGrande);
// The size a window keeps room for on the screen: its own, or the larger one it takes at times.
QSize TailleAGarder(const QWidget* fenetre);

// A form whose entry panel, below its list, is shown and hidden: the panel shown or hidden, the
// form takes the height wanted (Hauteur), or the height its layout asks if more (a large font of
// the desktop asks more). The layout takes the panel in or out before the height is set, so that
// a height asked while it still counted the panel is not kept. Returns the height given.
int MontrerPanneau(QWidget* fenetre, QWidget* panneau, bool visible, int Hauteur);
// The height the form takes with its panel shown (Hauteur or more, as MontrerPanneau gives it).
int HauteurAvecPanneau(const QWidget* fenetre, const QWidget* panneau, int Hauteur);
