#pragma once
// What the keys and the mouse wheel do in the fields of the program's forms, for every form at once
// (installed with the application object):
//  - Return or Enter typed in a field of a form (a line, a spin box, a date, a list to choose from, a
//    box to tick, a choice among several) stays in that field: it never runs the form's default
//    button, so that it neither saves the form, nor prints, nor leaves a page of a form of several
//    steps. The field's own answer to it stays (a line's search, a spin box taking what was typed,
//    a grid's cell going down). A button that has the keyboard runs on Return as ever.
//  - The wheel changes a spin box or a list only once the user has chosen it (it has the keyboard:
//    a click or a Tab); over one that has not, the wheel scrolls what holds it, as over a label.
// A dialog whose fields validate it by Return (the login box) says so (ValiderParEntree); the window
// system's and Qt's own dialogs (a file or a printer to choose, a message box) keep their Return.

class QApplication;
class QDialog;
class QWidget;

// Installs the guard on the application (once; the application owns it).
void InstallerGardeFormulaires(QApplication* Application);

// Return in a field of this dialog runs its default button, as the window system's dialogs do.
void ValiderParEntree(QDialog* Dialogue);

// Whether the widget is a field of a form in the sense above (or the line of one).
bool EstChampDeFormulaire(const QWidget* Widget);
