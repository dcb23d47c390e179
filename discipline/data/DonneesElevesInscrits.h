#pragma once
// The enrolled students the student picker lists: those of the year not excluded, narrowed by a
// search on the name or the matricule, a class and, when asked, good standing.

#include <QString>

#include <memory>

class TClientDataSet;

struct TFiltreElevesInscrits {
    QString Recherche;          // empty: no search
    bool ParMatricule = false;  // the search is on the matricule (else on the family name)
    bool ParClasse = false;     // narrowed to Classe
    QString Classe;
    bool EnRegle = false;       // only the students in good standing
    QString Trich;              // "mat", "pnom", else by name
    QString Trisens;
};

// The students (mat, nom, pnom, lnais, dnais) the filter keeps, in the order it gives.
std::unique_ptr<TClientDataSet> LireElevesInscrits(const TFiltreElevesInscrits& Filtre);
