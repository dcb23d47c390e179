#pragma once
// The editor of a grid's number cells, opened and left as a user opens and leaves it, with real
// mouse clicks and keys. However it opens (a double click at the left edge of a cell, over its
// decimals, at its right edge, on a cell not chosen or on the cell chosen, its editor closed; a
// click on the cell chosen, which opens its editor a double-click interval later; such a click and
// a second one once the editor opened, past the interval of a double click; a double click inside
// the editor already open; F2; a key typed on the cell; moving in from the row above), it shows the
// cell's whole value selected, and what is typed replaces it; so it stays at the first click inside
// an editor a click opened, however late. A single click inside an editor open earlier (by F2, or
// clicked once already) places the caret. Escape closes the editor, the cell
// showing what it showed when the editor opened, though each key typed reached the cell; a save then
// stores none of what was typed. A value typed after a double click over the decimals and left, after
// a click on the cell chosen, and after a slow double click, each left with Enter, is stored whole.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>

class QTableWidget;

struct TGrilleChiffree {
    std::string Nom;        // for the test's trace
    QTableWidget* Grille;   // of a form shown and active
    int Colonne;            // a column of numbers
    int Ligne;              // a row of it; the next row takes a number in that column too
    QString Frappe;         // a value both cells take, typed over what they show
    Qt::Key Descente;       // the key that leaves a cell for the one below and opens its editor
    // The form's save, then what is stored for the two cells.
    std::function<QStringList()> Enregistrer;
    QStringList Stockees;   // what the save stores once every typing was abandoned: what was shown
    QStringList Tapees;     // what it stores once Frappe was typed over the first cell and left
    // A value typed over the first cell, left with Enter and saved; what the save then stores.
    struct TReprise {
        QString Frappe;
        QStringList Stockees;
    };
    TReprise ApresClic;       // typed once a click on the cell chosen opened its editor
    TReprise ApresClicLent;   // typed after a double click slow enough for the editor to open between its clicks
    // What the save stores once a value was typed over the first cell and left with Enter.
    std::function<QStringList(const QString& Frappe)> StockeesApres = {};
    // A value the cells refuse, typed key by key (its last key brings the refusal), and the text of
    // the box that tells it.
    QString Refusee = {};
    QString Message = {};
    // Texts a user types key by key, one of whose keys the cells cannot take (a separator, a
    // letter, a second separator), and the text of the box that tells it.
    struct TFrappeRefusee {
        QString Frappe;
        QString Message;
    };
    QList<TFrappeRefusee> FrappesRefusees = {};
    // What is stored for the two cells, read without saving.
    std::function<QStringList()> Lire = {};
};

// Opens, types into and abandons the cells of the grid in every way, then saves; checks each step.
void EssayerOuvertures(const TGrilleChiffree& G);

// EssayerOuvertures, EssayerFrappesApresClic, EssayerRefusDevance, EssayerFlecheSansCellule and
// EssayerClicLentDansEditeurOuvert, one after the other: every way the editor of a cell is opened,
// typed into and left, a refused value among them.
void EssayerToutesLesOuvertures(const TGrilleChiffree& G);

// A click on the first cell, chosen, then a value typed and Enter, as the window system delivers
// them, at 0, 50, 150, 300, 450 and 700 ms after the click (the double-click interval set to 400 ms,
// the keys 40 ms apart): whether the editor opened yet or not, the digits reach the cell, Enter goes
// down to the next row, saves nothing and tells nothing, and the save then stores what was typed.
void EssayerFrappesApresClic(const TGrilleChiffree& G);

// The first cell typed and left with Enter, which opens the next row's editor as the user moves in;
// the user clicks that cell to type into it: its whole value is selected, so that what he types
// replaces it. He types a value the cell refuses and goes on typing (a digit, Enter, 40 ms apart)
// before the real box that tells the refusal could be seen: those keys do not reach the box, which
// stays up until a key typed once it was seen closes it. The box is read once; the cell shows again
// what it showed, its editor open on it, selected, the row unchanged; the save stores nothing of
// the value refused.
void EssayerRefusDevance(const TGrilleChiffree& G);

// The first cell (the last one when the first is not the top row) typed and left with the arrow
// that has no cell to go to (up from the top row, down from the last): the value is written and
// the editor closes, the row unchanged. The cell then clicked, as the user clicks it to type
// another value: its whole value is selected, and what is typed replaces it (an editor left open
// would take the click for a place between its digits, and the value typed would be refused).
void EssayerFlecheSansCellule(const TGrilleChiffree& G);

// Each of FrappesRefusees typed key by key over the next row's cell, once the first cell was typed
// and left with Enter, as the window system delivers keys 40 ms apart, and Enter after it: the key
// the cell cannot take brings the real box that names what was typed and why, and the keys typed on
// before it could be seen (the rest of the text, Enter) go neither into the cell nor to the box,
// which stays up until a key typed once it was seen closes it. The cell shows again what it showed
// before, its editor open on it, selected, the row unchanged; the save stores nothing of the text.
void EssayerFrappesRefusees(const TGrilleChiffree& G);

// A cell's editor opened by a click on the cell chosen, a value typed and abandoned with Escape,
// then Enter on the cell, its editor closed; the value typed and left with Tab, then Enter; Enter on
// the last row's cell, its editor closed: each Enter goes down to the next row (none from the last
// one), and no save runs (no box, no form, nothing stored, the form still open). The save then stores
// the value left with Tab.
void EssayerEntreeSurCelluleFermee(const TGrilleChiffree& G);

// The first cell typed and left with Enter, which opens the next row's editor as the user moves in;
// the user double-clicks that cell too slowly for a double click (the editor already open): the
// whole value stays selected, and what he types replaces it; a click long after places the caret.
void EssayerClicLentDansEditeurOuvert(const TGrilleChiffree& G);
