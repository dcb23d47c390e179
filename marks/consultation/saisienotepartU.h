#pragma once
// The marks of one student for one evaluation title of a sequence, one row per subject of his class
// that has the title. The user types the marks he wants to store or correct; the save writes only
// those (see DonneesNotesEleve), repairs the weights and recomputes the student's sequence marks.
//
// Typing is handled by the grid itself (no cell editor): a refused character beeps, a refused
// value is said by a message, then the cell shows again what it showed before that value was
// typed (the mark, -01,00, or nothing when the user had emptied it) and stays selected for a new
// try: a save never stores a value the user did not type. Closing the grid while typed marks are
// not saved asks first. A save refused because the student changed class meanwhile closes the grid.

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

class TSaisieNotePart : public QDialog {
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

    void CelluleSelectionnee(int row, int col);
    // A key pressed in the grid; true when the grid handled it (the key goes no further).
    bool Touche(int key, const QString& texte);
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

private:
    void TexteModifie(int row, const QString& texte);
    bool QuitterCellule(int row);
    // After a refusal: the cell shows again what it showed before the value typed.
    void Reprendre(int row);
    void Recharger(const QList<int>& conflits);
    QList<bool> modifiees_;
    bool frais_ = true;  // the next character typed replaces the cell's text
    TAvantSaisieNote avant_;
};
