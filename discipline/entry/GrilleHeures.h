#pragma once
// The hours grid of the absence and late-arrival/detention entry: one row per student (matricule,
// name and first name, then two quantity columns), rows 23 pixels high. Only the quantity cells
// are edited: whole numbers of hours from 0 to HeuresMax, typed with the digits. A refused value
// (above HeuresMax, a separator, a letter or a blank typed, a pasted text that is no number, Enter
// on an emptied cell) is told, naming what was typed ("12," for "12,5": a whole number), and the
// cell shows again what it showed before it, open for a new try; a cell emptied then left shows its
// number again (TDelegueNombre): the grid never holds a number the user did not type, and Enter on
// a cell, its editor open or closed, goes down and never runs the form's save. Odd rows are white,
// even rows tinted, the selected quantity cell shows blue text on pink.

#include "DonneesDiscipline.h"

#include <QColor>
#include <QObject>
#include <QStringList>
#include <QVector>

class QTableWidget;

class TGrilleHeures : public QObject {
    Q_OBJECT
public:
    // Sets up the grid: four column titles and widths, the title row's colour.
    TGrilleHeures(QTableWidget* grille, const QStringList& titres, const QList<int>& largeurs, const QColor& couleurTitres);

    // The most hours a cell takes.
    static constexpr int HeuresMax = 9999;

    QTableWidget* Grille() const { return grille_; }

    // Row and column of the quantity cell last selected (-1: none).
    int Nlig = -1;
    int Ncol = -1;

    // Empties the grid (the titles stay).
    void Vider();
    // One row per line, then the first quantity cell of the first row selected.
    void Remplir(const QVector<TLigneHeures>& lignes);
    // The lines as the grid holds them, with what it read for them.
    QVector<TLigneHeures> Lignes() const;
    // After a save: what each row shows is what the grid read.
    void Enregistree();
    // The rows of the students of the lines show them, as read (a save refused: EGrilleHeuresChangee).
    void Reprendre(const QVector<TLigneHeures>& lignes);
    int NombreLignes() const;

    static bool EstColonneHeures(int col) { return col == 2 || col == 3; }
    // Selects a cell (as a click on it).
    void SelectionnerCellule(int row, int col);
    // Sets a quantity cell's text as the user's typing would.
    void SaisirCellule(int row, int col, const QString& texte);

private:
    void CelluleSelectionnee(int row, int col);
    QTableWidget* grille_;
    bool chargement_ = false;
};

// What the box says after a grid was saved: what the grid holds ("Retards et consignes") and its
// past participle agreed with it ("enregistrés"), the class and the sequence, the rows added,
// changed and removed and for how many students; or that nothing changed.
QString MessageGrilleEnregistree(const QString& Quoi, const QString& Enregistres, const QString& Classe, const QString& Sequence,
                                 const TBilanGrilleHeures& Bilan);
