#pragma once
// Parts of a form that a choice hides, shows again or gives another caption keep their room, as
// controls standing at fixed places did: what lies beside and below them stays where it is, under
// the user's mouse.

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
