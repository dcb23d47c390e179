#pragma once
// The marks-entry grid: the marks of one assignment typed for the students of a class, stored in
// one transaction with the weight correction and the recomputation of the subject's sequence
// marks. Opened in entry mode (the students without a mark yet) by the picker, or in modification
// mode (the stored marks) by the consultation; after a first save an entry grid goes on in
// modification mode.
//
// Every change of a mark that existed is written to the mark-change log. A save changes a mark
// only where it still holds the value the grid loaded (another workstation may have saved
// meanwhile): otherwise nothing is saved, the message names the students and the grid reloads,
// keeping what was typed for the others. The writes are EnregistrerNotesDevoir's: two saves of
// one class, subject and sequence run one after the other. The weights a save leaves to share by
// hand are asked before its transaction, never while it holds its locks.
//
// Marks are typed in the mark column as TColonneNotes says. Closing the grid (Escape with no cell
// being typed in, "Fermer", the title bar) while typed marks are not saved asks first.

#include "UniteNote.h"

#include <QDialog>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

class QAction;
class QLabel;
class QPushButton;
class QTableWidget;
class TCDevoir;
class TDevoirsLus;
struct TPartageProportions;
struct TSaisieNotesDevoir;

// The first refusal of a typed mark, empty when the text is a mark (Valeur receives it): a text
// that is not a number ("," and "." alike as the separator), a mark above 20, a negative one other
// than -1 (the dispensation), more than two decimals.
QString RefusNote(const QString& Texte, double& Valeur);
// What a save of the grid says once committed: the number of marks it wrote, and for which class,
// subject, sequence and assignment (Devoir, empty: not told).
QString MessageNotesEnregistrees(int Nombre, const QString& Devoir = QString());
// An assignment as the marks' boxes name it: "classe 6B, Mathématiques, séquence 1, devoir « Devoir 1 »".
QString NomDevoir(const QString& Classe, const QString& LibelleMatiere, const QString& Sequence, const QString& Intitule);

// What a mark cell showed before the value being typed in it, which a refusal of that value gives
// back to the cell: the marks grids never leave in a cell a value the user did not type. A value
// starts when the cell opens for typing, when a key replaces its whole text, and when a key is
// typed into a cell the user emptied (what it gives back is then nothing).
class TAvantSaisieNote {
public:
    // The cell of row Ligne opens for typing, showing Texte; Saisie: the user typed it (unsaved).
    void Ouvrir(int Ligne, const QString& Texte, bool Saisie = false);
    // A key about to change Texte, the text of the cell of row Ligne; Tout when the key replaces
    // all of it.
    void Frappe(int Ligne, const QString& Texte, bool Tout, bool Saisie = false);
    // Whether the cell of row Ligne is the one followed.
    bool Suit(int Ligne) const { return Ligne >= 0 && Ligne == ligne_; }
    // What the cell showed before the value, and whether the user had typed it.
    const QString& Texte() const { return texte_; }
    bool Saisie() const { return saisie_; }
    void Oublier() { ligne_ = -1; }

private:
    int ligne_ = -1;
    QString texte_;
    bool saisie_ = false;
};

// The mark column of a grid, as the three grids in which marks are typed share it (the entry grid,
// the consultation's grid of the stored marks, one student's marks). A mark is typed with "," or "."
// alike; -1 dispenses the student.
// - The editor of a cell opens with the whole mark selected, so that what is typed replaces it,
//   however it opens: a double click anywhere in the cell (its second click, which lands in the
//   editor, picks no part of the mark), F2, a key typed, Enter from the row above, the cell made
//   current. A click in the open editor and the arrows then place the caret as usual.
// - Each key reaches the cell as it is typed: a save started from the keyboard reads what the
//   user sees. A key that has no place in a mark (a letter, a blank, a second separator, a second
//   minus sign) is refused as the text it would give, never left out while the next keys go in.
// - A text that is not a mark, a mark above 20, another negative one or one of more than two
//   decimals is refused in an error box that names it ("« 01,405 » est refusé." before the rule),
//   never changed without a word: the cell and its editor show again what they showed before that
//   value was typed (the mark, -01,00, or nothing when the user had emptied the cell), selected,
//   still open for a new try.
// - Enter, or an arrow, on a mark writes it as the grids show marks (Enter then goes down to the
//   next row's cell, its editor open or closed: it never runs the form's save); on a text that is
//   no mark it is refused so too.
// - Escape closes the editor, the cell showing again what it showed when the editor opened: nothing
//   typed in it since then stays, nor is saved.
// - A cell left emptied shows its mark as loaded again.
class TColonneNotes {
public:
    // The editor of the column calls no more into a grid being destroyed.
    virtual ~TColonneNotes();

    // What the mark cell being typed in showed before the value typed (kept by the cell's editor).
    TAvantSaisieNote AvantSaisie;

    // A character typed into the cell's text, judged on the text the cell will hold: it replaces
    // the Longueur characters from Debut (the selection; 0 at the cursor). Digits; one separator;
    // one minus sign (at the start of an emptied cell too: "-1" dispenses).
    bool FrappeAcceptee(const QString& Texte, int Debut, int Longueur, QChar c) const;
    // The same, typed at the end of the text.
    bool ToucheAcceptee(const QString& texteCellule, QChar c) const;
    // A character the mark cell of row cannot take (FrappeAcceptee false): the refusal told in an
    // error box that names Apres, the text the key would give the cell, then the cell shows again
    // what it showed before the value typed.
    void FrappeRefusee(int row, const QString& Apres);
    // The text of the mark cell of row edited: false when the text was refused, the cell showing
    // again what it showed before the value typed.
    bool CelluleEditee(int row, const QString& texte);
    // Enter or an arrow key in a mark cell: false keeps the selection on the cell (a refusal puts
    // back what the cell showed before the value typed).
    bool QuitterCellule(int row, const QString& texte);
    // The text a refusal gives back to the mark cell of row: what it showed before the value typed.
    QString TexteAvantSaisie(int row) const;
    // The editor of the mark cell of row opened on Texte.
    void CelluleOuverte(int row, const QString& Texte);
    // A key about to change Texte, the text of the cell of row being typed in; Tout when it
    // replaces all of it (TAvantSaisieNote::Frappe).
    void AvantFrappe(int row, const QString& Texte, bool Tout);
    // Escape in the editor of the mark cell of row: the cell shows again what it showed when the
    // editor opened (and counts as typed only if it did then).
    void CelluleAbandonnee(int row);
    // The grid loaded or saved its marks: a cell whose editor is still open starts afresh from
    // what it shows now (Escape, or a refusal, gives that back, never a mark from before).
    void NotesRechargees();

    QTableWidget* GrilleNotes() const { return grille_; }
    int ColonneNote() const { return colonne_; }

protected:
    // Makes Colonne of Grille the mark column, its cells edited by the shared editor.
    void InstallerColonneNotes(QTableWidget* Grille, int Colonne);
    // Whether the user typed the mark of row since the grid loaded or saved it, for a grid that
    // follows it (one student's marks); set as he types, given back by a refusal and by Escape.
    virtual bool NoteTapee(int) const { return false; }
    virtual void MarquerNoteTapee(int, bool) {}

private:
    // After a refusal: the cell shows again what it showed before the value typed.
    void Reprendre(int row);
    QTableWidget* grille_ = nullptr;
    int colonne_ = 0;
    TAvantSaisieNote ouverture_;  // what the cell showed when its editor opened
    QPointer<QObject> delegue_;   // the editor of the column's cells
};

class TFormSaisieNotes : public QDialog, public TColonneNotes {
    Q_OBJECT
public:
    explicit TFormSaisieNotes(QWidget* owner = nullptr);

    // Set by the opener.
    const TCDevoir* D = nullptr;
    QList<const TCDevoir*> TousLesDevoirs;  // every assignment of the class, subject and sequence
    int NombreDeDevoirs = 1;
    QMap<QString, TCNote> AnciennesNotes;   // per matricule, the mark as last loaded
    quint8 Appel = 1;                       // 1 entry of new marks, 2 modification of stored marks
    bool Edit = false;                      // set by the consultation; changes are logged either way
    QString Sequence, Matiere, Classe, LibelleMatiere;
    bool ElevesEnRegleUniquement = false;
    int Nlig = 0;
    int Ncol = 0;
    bool CorrectionProportionEffectuee = true;
    int critere1 = 0, critere2 = 0, sens1 = 0, sens2 = 0;

    QLabel* LabelClasse;
    QLabel* LabelExamen;
    QLabel* LabelMatiere;
    QLabel* LabelDevoir;
    QLabel* LabelDejaSaisies;  // where the marks already stored for the assignment are changed
    QTableWidget* SG1;  // 0 matricule, 1 name, 2 mark
    QPushButton* BitBtnEnregistrer;
    QPushButton* BitBtnFermer;
    QAction* DispenserToutLeMonde;
    QAction* AnnulerDispenseToutLeMonde;

    // Sets the labels and the grid's look from the fields above.
    void Preparer();
    // Says, above the grid, that Nombre students already hold a mark for the assignment and where
    // it is changed (nothing when none).
    void AnnoncerNotesDejaSaisies(int Nombre);
    // Reloads the grid and AnciennesNotes with the lines of the mode (LireGrilleSaisieNotes);
    // returns the rows loaded.
    int InitStringGrid();

    // The cell left, when a mark cell, shows its value as a mark.
    void CelluleSelectionnee(int row, int col);

    void DispenserToutLeMondeClick();
    void AnnulerDispenseToutLeMondeClick();
    // The save; true when committed. The weight correction's question, if any, is asked first
    // (CorrigeProportion); the transaction follows, and writes the answer once it has checked,
    // under its locks, that the marks and the assignments are still as the question showed them.
    bool BitBtnEnregistrerClick();
    // The question of the save S, before its transaction: the correction grid for the students
    // whose weights must be shared by hand (three assignments), but for those whose weights are
    // kept from a refused save (PoidsDonnesAvantRefus). False when it was closed unsaved.
    bool CorrigeProportion(const TSaisieNotesDevoir& S, TPartageProportions& Partage);

    // The weights given for a save refused for students who left the class (moved or deleted
    // elsewhere; the grid reloaded without them): the next save asks only about the students whose
    // marks are no longer those the weights were given for, and stores the others' as given.
    std::shared_ptr<const TPartageProportions> PoidsDonnesAvantRefus;

    // The assignments of the subject as each save reads them first (RelireDevoirs): D, TousLesDevoirs
    // and NombreDeDevoirs then point at these, so that the weights a save stores, asks and repairs are
    // the assignments' own when it saves, not those of the list the opener loaded.
    std::shared_ptr<const TDevoirsLus> DevoirsRelus;
    void RelireDevoirs();

    // The students (matricule, name) of the grid, in grid order.
    QList<QPair<QString, QString>> Eleves() const;
    // Whether a mark typed differs from the one loaded: closing the grid then asks first.
    bool NotesNonEnregistrees() const;
};
