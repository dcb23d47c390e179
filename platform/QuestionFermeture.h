#pragma once
// Closing a window that holds typed, unsaved data: the question asked first has "Non" (keep the
// window and what was typed) as its default button, the one Enter presses. TGardeSaisie asks it
// for the fields and grids it watches; TGardeGrille for a form that tells itself whether what was
// typed in it is saved (a marks grid that knows its saved marks).

#include "Dialogs.h"

#include <functional>

// MessageDlg whose default button is Defaut (one of the buttons).
TModalResult MessageDlgDefaut(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons, TMsgDlgButtons defaut);

// Asks Question (Oui/Non, "Non" the default): true when the user answers "Oui", closing the window
// and losing what was typed in it.
bool ConfirmerFermeture(const QString& Question);

// Asks TGardeSaisie::Question before the form closes by Escape, by its title bar or by close()
// (its "Fermer" button) while Modifiee says that it holds typed data not saved. Belongs to the form.
class TGardeGrille : public QObject {
public:
    TGardeGrille(QDialog* form, std::function<bool()> modifiee);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QDialog* form_;
    std::function<bool()> modifiee_;
};

namespace DialogTest {
// The default button of the last box shown with this text since the last Reset (mrNone when it
// names none, or when no such box was shown).
TModalResult Defaut(const QString& text);
} // namespace DialogTest
