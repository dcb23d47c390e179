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
// A mark is typed with "," or "." alike; -1 dispenses the student; a text that is not a mark, a
// mark above 20, another negative one or one of more than two decimals is refused with a message,
// never changed without a word: the cell then shows again what it showed before that value was
// typed (the mark, -01,00, or nothing when the user had emptied it), its editor still open on it,
// so that a save never stores a value the user did not type. Closing the grid (Escape, "Fermer",
// the title bar) while typed marks are not saved asks first.

#include "UniteNote.h"

#include <QDialog>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class QAction;
class QLabel;
class QPushButton;
class QTableWidget;
class TCDevoir;
struct TPartageProportions;
struct TSaisieNotesDevoir;

// The first refusal of a typed mark, empty when the text is a mark (Valeur receives it): a text
// that is not a number ("," and "." alike as the separator), a mark above 20, a negative one other
// than -1 (the dispensation), more than two decimals.
QString RefusNote(const QString& Texte, double& Valeur);
// What a save of the grid says once committed: the number of marks it wrote, and for which class,
// subject, sequence and assignment (Devoir, empty: not told).
QString MessageNotesEnregistrees(int Nombre, const QString& Devoir = QString());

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

class TFormSaisieNotes : public QDialog {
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
    // What the mark cell being typed in showed before the value typed (set by the cell's editor).
    TAvantSaisieNote AvantSaisie;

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

    // Editing rules of the mark column.
    void CelluleSelectionnee(int row, int col);
    // A character typed into the cell's text, judged on the text the cell will hold: it replaces
    // the Longueur characters from Debut (the selection; 0 at the cursor). Digits; one separator;
    // one minus sign, never in a cell left empty.
    bool FrappeAcceptee(const QString& Texte, int Debut, int Longueur, QChar c) const;
    // The same, typed at the end of the text.
    bool ToucheAcceptee(const QString& texteCellule, QChar c) const;
    // False when the text was refused: the cell shows again what it showed before the value typed.
    bool CelluleEditee(int row, const QString& texte);
    // Enter or an arrow key in a mark cell: false keeps the selection on the cell (a refusal puts
    // back what the cell showed before the value typed). Enter then goes down to the next
    // student's mark; the editor of a cell opens with its mark selected.
    bool QuitterCellule(int row, const QString& texte);
    // The text a refusal gives back to the mark cell of row: what it showed before the value typed.
    QString TexteAvantSaisie(int row) const;

    void DispenserToutLeMondeClick();
    void AnnulerDispenseToutLeMondeClick();
    // The save; true when committed. The weight correction's question, if any, is asked first
    // (CorrigeProportion); the transaction follows, and writes the answer once it has checked,
    // under its locks, that the marks and the assignments are still as the question showed them.
    bool BitBtnEnregistrerClick();
    // The question of the save S, before its transaction: the correction grid for the students
    // whose weights must be shared by hand (three assignments). False when it was closed unsaved.
    bool CorrigeProportion(const TSaisieNotesDevoir& S, TPartageProportions& Partage);

    // The students (matricule, name) of the grid, in grid order.
    QList<QPair<QString, QString>> Eleves() const;
    // Whether a mark typed differs from the one loaded: closing the grid then asks first.
    bool NotesNonEnregistrees() const;
};
