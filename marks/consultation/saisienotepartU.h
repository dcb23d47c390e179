#pragma once
// The marks of one student for one evaluation title of a sequence, one row per subject of his class
// that has the title. The user types the marks he wants to store or correct; the save writes only
// those (see DonneesNotesEleve), repairs the weights and recomputes the student's sequence marks.
//
// Marks are typed in the mark column as in the entry grid (TColonneNotes): the editor of a cell
// opens with the whole mark selected, a refused value is told in an error box and the cell, its
// editor still open, shows again what it showed before that value for a new try, Escape gives the
// cell back what it showed when its editor opened: a save never stores a value the user did not
// type. A key typed while no mark cell is chosen is refused with a beep. Closing the grid (Escape
// with no cell being typed in, "Fermer") while typed marks are not saved asks first. A save
// refused because the student changed class meanwhile closes the grid.

#include "DonneesNotesEleve.h"
#include "SaisieNotes.h"

#include <QDialog>
#include <QList>
#include <QMap>
#include <QString>

class QLabel;
class QPushButton;
class QTableWidget;

// A mark as the grid loaded it (or last saved it).
class TNote {
public:
    TNote() = default;
    TNote(double Note, int IdNote) : Note(Note), IdNote(IdNote) {}
    double GetNote() const { return Note; }
    int GetIdNote() const { return IdNote; }
    void SetNote(double v) { Note = v; }
    void SetIdNote(int v) { IdNote = v; }

private:
    double Note = 0;
    int IdNote = 0;
};

// One row of the grid: its assignment, the assignment's weight and the row's state (0 no mark
// stored, 1 a mark was stored when the grid opened, 2 the mark was inserted by a save of the grid).
struct TLigneProportion {
    int IdDevoir = 0;
    double Poids = 0;
    int Etat = 0;
    QString Matiere;
};

class TSaisieNotePart : public QDialog, public TColonneNotes {
    Q_OBJECT
public:
    explicit TSaisieNotePart(QWidget* owner = nullptr);

    // Set by the picker.
    QString Mat;     // matricule
    QString Seq;     // sequence
    QString Classe;  // class code
    QString Eleve;   // matricule + " -- " + names
    QString Titre;   // evaluation title

    QMap<int, TNote> AnciennesNotes;         // by assignment: the mark as loaded, then as saved
    QList<TLigneProportion> ListProportion;  // by grid row
    int Nlig = -1;
    int Ncol = -1;

    QLabel* LabelEleve;
    QTableWidget* StringGridDonnee;  // 0 "Matière", 1 "Note/20"
    QPushButton* BitBtnEnregistrer;
    QPushButton* BitBtnFermer;

    // Fills the grid from the student's lines (the label and caption too).
    void Charger(const QList<TLigneNoteEleve>& Lignes);

    // The mark cell left shows its value as a mark, or its mark as loaded when emptied.
    void CelluleSelectionnee(int row, int col);
    // The save; true when committed.
    bool BitBtnEnregistrerClick();

    // Whether the user typed in the row since the last load or save.
    bool LigneModifiee(int row) const { return modifiees_.value(row); }
    // Whether a save would write something the user typed.
    bool NotesNonEnregistrees() const;
    // Set when a save found the student in another class: the grid was closed.
    bool HorsClasse = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool NoteTapee(int row) const override { return modifiees_.value(row); }
    void MarquerNoteTapee(int row, bool Tapee) override;

private:
    void Recharger(const QList<int>& conflits);
    QList<bool> modifiees_;
};
