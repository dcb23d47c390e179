#pragma once
// One stored mark of a student for an assignment (a row of table note), as the marks grids keep
// them per student, and the finder of the marks of an assignment.

#include <QMap>
#include <QString>

class TCNote {
public:
    TCNote() = default;
    TCNote(double Note, double Proportion, int IdNote) : Note(Note), Proportion(Proportion), IdNote(IdNote) {}

    double GetNote() const { return Note; }
    double GetProportion() const { return Proportion; }
    int GetIdNote() const { return IdNote; }
    void SetNote(double v) { Note = v; }
    void SetProportion(double v) { Proportion = v; }
    void SetIdNote(int v) { IdNote = v; }

    // The marks of the assignment, by matricule; empty when it has none. Raises "Vous devez passer
    // l'annéée scolaire." when Annee is blank.
    static QMap<QString, TCNote> FindByIdDevoir(int idDevoir, const QString& Annee);

private:
    double Note = 0;
    double Proportion = 0;
    int IdNote = 0;
};
