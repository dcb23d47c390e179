#pragma once
// The line of a student that the scholarship and best-students lists share: the column heads
// "N°", "Matricule", "Nom(s) et Prénom(s)", "Sexe", "Né(e) Le", "Classe" and the mark column, the
// framed cells of the detail band, and the filling of the cells from the current row.

#include "EnteteListe.h"

class TDataSet;

// Width of the lists between the margins (A4 portrait, 10 mm margins), mm.
constexpr double kLargeurListeBoursiers = 190;

// The column heads; the last one reads Note ("Moyenne" or "Note").
QVector<TColonneListe> ColonnesBoursiers();

struct TLigneBoursier {
    QVector<TQRLabel*> Cellules;  // N°, matricule, names, sex, birth date, class, mark

    // Adds the framed cells to the detail band (the column edges as the heads gave them).
    void Ajouter(TQRBand* Detail, const QVector<double>& Bords);
    // Fills the cells from the current row: Numero in the first cell, the mark (field ChampNote)
    // as "00.00". Returns the row's sex ("F" for a girl).
    QString Remplir(TDataSet& Ligne, int Numero, const QString& ChampNote) const;
};
