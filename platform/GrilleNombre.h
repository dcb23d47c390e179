#pragma once
// The cells of a grid in which numbers are typed (hours, weights): one editor for them all, under
// the rule of the house that a refused input leaves the value as it was.
//
// A cell opens for typing with its whole text selected, so that what is typed replaces it, however
// it opens (a click on the cell already current, a double click anywhere in the cell, however slow,
// F2, a key typed, the cell made current): see SelectionEntiereAuDoubleClic. A key or a paste that
// would give the cell a value the rule refuses (above its maximum, below its minimum, negative, too
// many decimals, a separator in a whole number, a text that is no number: a letter, a blank, a
// second separator, a minus sign after a digit) is told, naming the text it would give, and the cell
// shows again what it showed before that value was typed, its editor still open on it with that
// text selected for a new try: no key is left out while the next ones go in. A minus sign typed
// over the value is the start of a negative number, told with the digit that follows it. Enter or
// the up and down arrows on a text that is no number yet (the cell emptied, a lone separator or
// sign) are refused so too; on a number they write it as the grid shows numbers and close the
// editor, then go down (Enter, as in the grids of the marks) or up and down to the next cell, whose
// editor opens when the grid opens one on the cell made current (an arrow with no cell to go to
// closes the editor there). Enter on a cell whose editor is closed goes down too: it never reaches
// the form's default button, whose save runs only from the button itself. Escape closes the editor,
// the cell showing what it showed when the editor opened; a cell left by a click or Tab with no
// number in its editor shows that text again, silently. The cell holds, while its editor is open,
// the number the editor shows, or what it showed when the editor opened: a save started from the
// keyboard reads what the user sees, never a text that is no number.

#include "SaisieNombre.h"

#include <QHash>
#include <QPersistentModelIndex>
#include <QStyledItemDelegate>

#include <functional>

class QAbstractItemView;
class QLineEdit;

// The editor of a cell in which a number is typed opens with the cell's whole value selected, so
// that what is typed replaces it, whatever opened it: the delegate selects the value as it loads
// it, and the editor selects it again when the view gives it its focus (a click on the cell already
// current opens the editor a double-click interval later, and gives it the focus with no more ado).
// The second click of a double click lands in the editor the first click opened: as a line edit
// takes it, it would pick a word there ("50" of "12,50") when it comes as a double click, or put the
// caret where it lands when it comes too late for one (the double click slow enough for the editor
// to open between its clicks), and the keys typed next would change part of the number. A double
// click in the editor selects the whole value instead (there are no words to pick in a number), and
// so does the first press in an editor that a click opened, nothing typed since, however late it
// comes, and the press that follows such a first press within twice the double-click interval (the
// second click of a slow double click on an editor already open); the drag that may follow either
// selects nothing else. Any other click in an open editor (one opened by F2, a key or a double
// click, or clicked once already), the arrows, Home and End place the caret as usual. Belongs to
// the editor.
void SelectionEntiereAuDoubleClic(QLineEdit* Editeur);
// Follows the clicks on the cells of the grid, for its editors to know the click that opened them
// (SelectionEntiereAuDoubleClic). Once per grid, by its delegate as it is made; a grid not followed
// yet is from its first editor on. The follower also takes Enter pressed on the grid itself, its
// cell's editor closed (abandoned with Escape, left by an arrow): it goes down to the next row's
// cell of the same column, as Enter in an open editor does (nothing on the last row), and goes no
// further: left to the view, it would reach the dialog, whose default button would run the save.
// An editor open on the grid while the grid has the keyboard takes the Enter itself.
void SuivreClicsDeGrille(QAbstractItemView* Vue);
// A click on a cell already chosen opens its editor a double-click interval later (the click may be
// the first of a double click, which opens it then), unless a key comes first: a character typed in
// the meantime opens it at once and goes into it, so that what is typed right after the click is
// what the cell holds, however fast it comes; another key (an arrow, Tab, Enter) leaves the cell
// unopened. The delegate of the grid's number cells hands it the events of its cells (editorEvent):
// true when the event is the release of such a click, the follower then opening the editor (the
// view's own delayed opening drops the keys typed while it waits).
bool ClicSurCelluleChoisie(QAbstractItemView* Vue, QEvent* Evenement, const QModelIndex& Index);
// True for the up arrow on the top row and the down arrow on the bottom row of the cell's column:
// no cell to go to. A grid's editor then writes its value and closes, as Enter leaves the last
// row; left open, it would take the next click for a place between its digits.
bool FlecheSansCellule(const QModelIndex& Index, int Touche);

class TDelegueNombre : public QStyledItemDelegate {
public:
    // Regle: the bounds of the cells it edits and their messages (without a name, a message names
    // the column by its title); Formater: the text a number takes in the cell once the editor
    // closes on it (unset: the number as the workstation writes it).
    TDelegueNombre(QAbstractItemView* Vue, const TRegleNombre& Regle, std::function<QString(double)> Formater = {});

    TRegleNombre Regle;
    std::function<QString(double)> Formater;

    // The editor open on a cell of the grid, if any.
    class QLineEdit* Editeur() const;
    // The rule of a cell, its column named.
    TRegleNombre RegleDe(const QModelIndex& index) const;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TEdition {
        QPersistentModelIndex Index;
        QString Ouverture;  // the cell's text when the editor opened
        QString Avant;      // what the cell showed before the value being typed
    };
    // Writes into the cell the editor's number, or the text it had when the editor opened.
    void Ecrire(class QLineEdit* e) const;
    QString Forme(double v) const;
    // Tells the refusal of Texte (trimmed, unless Rogner is false), the cell showing again what it
    // showed before the value refused.
    void Refuser(class QLineEdit* e, TRefusNombre Refus, const QString& Texte, bool Rogner = true);
    QAbstractItemView* vue_;
    mutable QHash<QObject*, TEdition> editions_;
    bool boite_ = false;  // a refusal is being told: the editor keeps its focus as far as the grid knows
};
