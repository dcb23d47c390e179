#pragma once
// Message dialogs and modal forms go through this one layer, so that tests can answer and inspect
// them. In normal use the calls show Qt dialogs; in test mode nothing is shown: every message is
// recorded and answered from a script, and an unexpected one is recorded as such (the test
// fixture fails the test on it).
//
// No window waits for the user while a transaction is open: a message, a question, a modal form, a
// file or folder picker or a progress window asked for while the calling thread holds an open
// transaction (TSQLConnection::TransactionOuverteSurCeFil) is not shown. The call raises
// EFenetreEnTransaction instead, in normal use as in test mode: the write that asked for it rolls
// back (its rows, locked meanwhile, held up the other workstations only for the time of its
// statements) and its error message, shown once the transaction has ended, names the window
// refused. In test mode the refusal is also recorded as an unexpected message.

#include "Exceptions.h"

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QProgressDialog;

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

enum TMsgDlgBtn : unsigned {
    mbYes = 1u << 0,
    mbNo = 1u << 1,
    mbOK = 1u << 2,
    mbCancel = 1u << 3,
    mbAbort = 1u << 4,
    mbRetry = 1u << 5,
    mbIgnore = 1u << 6,
    // The same answer for this question and every one like it that follows in the same run.
    mbYesToAll = 1u << 7,  // "Oui pour tous"
    mbNoToAll = 1u << 8,   // "Non pour tous"
};
using TMsgDlgButtons = unsigned;
constexpr TMsgDlgButtons mbYesNo = mbYes | mbNo;
constexpr TMsgDlgButtons mbOKCancel = mbOK | mbCancel;
constexpr TMsgDlgButtons mbYesNoCancel = mbYes | mbNo | mbCancel;

// Modal results, as the forms return them.
enum TModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrClose = 8,
    mrNoToAll = 13,
    mrYesToAll = 14,
};

// A window asked for inside an open transaction, refused (see above).
class EFenetreEnTransaction : public Exception {
public:
    using Exception::Exception;
};
// The start of its message, followed by the text or caption of the window refused.
extern const QString MessageFenetreEnTransaction;

// Shows a message and returns the button pressed. Called from a worker thread, the main thread
// shows it (see RunOnMainThread) and the worker waits for the answer.
TModalResult MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons = mbOK);
// A plain information message with an OK button.
void ShowMessage(const QString& text);

// The window that owns a message, a picker or a progress window shown now, so that it stacks on
// top of the window that asked for it: the running modal form, else the active window, else the
// top-most visible window of the program (one that stays on top first). None when no window shows.
QWidget* FenetreProprietaire();

// A window (a form, a preview) opens over the window that asked for it (demandeur, as
// FenetreProprietaire() gives it): that window becomes its owner, its parent when it has none, so
// that it stacks above it and is never blocked by it. At its first showing it is centred on that
// window, its frame whole inside the available area of that window's screen, made smaller when it
// is larger than that area (a maximised window fills it); every showing raises it and gives it the
// keyboard. A window whose owner closes while it stays open (a preview that does not block the
// form that printed) passes to that owner's own owner. Without demandeur the window is centred
// on its screen. A window placed before the window system has told its frame, or the frame of the
// window it opened over, is placed so again once it is told (or changes), as long as the user has
// not moved or resized it himself.
void OuvrirAuDessus(QWidget* fenetre, QWidget* demandeur);

// The program's main window: given the whole available area of its screen, its frame (title bar
// included) inside it, its least size lowered as need be. At every showing, and again when the
// window system tells its frame later (or changes it) while the user has not moved or resized it,
// it is put back whole inside that area, moved and made smaller only as far as needed: a place the
// program gave it is kept, and it is never at negative coordinates. A maximised window is left to
// the window system.
void PlacerFenetrePrincipale(QWidget* fenetre);

// A window whole on the available area of its screen (the screen less its task bars): one not yet
// on the screen is centred on the window under it (its parent's window, else the screen), made
// smaller when it is larger than that area; one already on the screen, whose size changed, stays
// where it is, moved only as far as needed.
void PlacerSurEcran(QWidget* fenetre);

// Runs a form modally and returns its modal result. The form opens over the window that asked for
// it (OuvrirAuDessus). In test mode the handler registered for the form's class name (or object
// name) drives the form instead and returns the result.
int ShowModal(QDialog* form);

// Asks before a form that holds typed, unsaved data closes by Escape or by its title bar. The entry
// fields (line and text edits, number and date fields, editable lists) are compared with what
// they held when the form was shown, when the guard was set, or when last marked saved; a form
// that stays open after a save, or that fills its fields for a change, marks them saved. The guard
// belongs to the form.
class TGardeSaisie : public QObject {
public:
    // Champs: the fields watched; none means every entry field of the form that is not read-only.
    // A field named here is watched even when read-only (a choice made through a picker shows in
    // it), a drop-down list by the entry it shows, and a grid or list (an item view) by its rows
    // and every cell's text.
    explicit TGardeSaisie(QDialog* form, const QList<QWidget*>& champs = {});
    // The fields as they are now count as saved.
    void Enregistre();
    bool Modifiee() const;
    // Whether the guard watches this widget.
    bool Surveille(const QWidget* champ) const;
    // The question asked before closing.
    static const QString Question;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QStringList Valeurs() const;
    QList<QWidget*> Champs() const;
    bool FermetureAccordee() const;
    QDialog* form_;
    QList<QPointer<QWidget>> champs_;
    QStringList enregistrees_;
};

// A folder chosen by the user, empty when cancelled (tests answer with a scripted folder).
QString SelectDirectory(const QString& caption, const QString& startFolder);
// A file chosen by the user for opening or saving, empty when cancelled.
QString SelectOpenFile(const QString& caption, const QString& startFolder, const QString& filter);
QString SelectSaveFile(const QString& caption, const QString& startFolder, const QString& filter);

// The progress window of a long task: shown at once, moved on step by step, closed when destroyed.
// Without Annulable it has no cancel button: the task runs to its end (or its error); with it the
// window offers "Annuler" and the task asks Annulee() between two steps.
class TProgression {
public:
    TProgression(const QString& titre, int total, bool annulable = false);
    ~TProgression();
    TProgression(const TProgression&) = delete;
    TProgression& operator=(const TProgression&) = delete;
    // faites steps of total are done; texte (when given) says what is under way.
    void Etape(int faites, int total, const QString& texte = QString());
    // True once the user pressed "Annuler" (test mode: once the scripted step count is reached).
    bool Annulee() const;

private:
    std::unique_ptr<QProgressDialog> dialog_;
    int index_ = -1;  // the record of the test mode
    int cancelAfter_ = -1;
    bool annulable_ = false;
};

namespace DialogTest {

struct Message {
    QString text;
    TMsgDlgType type;
    TMsgDlgButtons buttons;
    TModalResult answer;
    bool expected;  // false when no scripted answer fitted a message that needed one
    // The box as it was built: its owner window, whether it stays on top, and its modality.
    QPointer<QWidget> owner = nullptr;
    bool onTop = false;
    Qt::WindowModality modality = Qt::NonModal;
};

// Turns the test mode on (every call recorded, nothing shown) or off; Reset clears the records,
// the scripted answers and the form handlers.
void Enable(bool on);
bool Enabled();
void Reset();

// Scripted answers, used in order. A message with only an OK button needs no answer.
void Answer(TModalResult result);
// The same, once `whileUp` has run while the box is up (another workstation acting while the user
// reads the question, say).
void AnswerAfter(TModalResult result, std::function<void()> whileUp);
// Scripted answers of the file and folder pickers, used in order; empty means cancelled.
void AnswerPath(const QString& path);

// The messages shown since the last Reset, in order.
const std::vector<Message>& Messages();
QStringList Texts();
// Messages that came without a scripted answer while they needed one, then the windows refused
// inside a transaction (their text after "[fenêtre refusée pendant une transaction] ").
std::vector<Message> Unexpected();
// The texts (or captions, or form class names) of the windows refused inside a transaction since
// the last Reset, from any thread.
QStringList RefusEnTransaction();

// Drives a modal form of the given class name (as metaObject()->className() gives it) or object
// name: the handler sets widgets, clicks, and returns the modal result.
using FormHandler = std::function<int(QDialog*)>;
void OnForm(const QString& classOrObjectName, FormHandler handler);
// Class names of forms shown modally since the last Reset, in order.
QStringList FormsShown();

// The captions of the file and folder pickers opened since the last Reset, in order.
QStringList PathCaptions();

// The progress windows opened since the last Reset: title, last total, the steps given (done
// counts and texts), and whether the window was closed.
struct Progress {
    QString title;
    int total = 0;
    std::vector<int> done;
    QStringList texts;
    bool closed = false;
    bool cancelled = false;  // the task saw the cancellation
};
const std::vector<Progress>& Progressions();
// The next cancellable progress window is cancelled once `steps` steps were given (-1: never).
void CancelProgressAfter(int steps);

} // namespace DialogTest
