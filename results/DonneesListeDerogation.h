#pragma once
// The derogations list's statement: the derogations of one type granted to the students, narrowed
// by class and by the student's name or matricule.

#include <QString>

#include <memory>

class TClientDataSet;

struct TFiltreListeDerogation {
    QString Type;
    QString CodeClasse;         // empty: every class
    bool ParMatricule = false;  // search on the matricule, else on the name
    QString Recherche;          // the beginning of the name or matricule; a matricule of more than
                                // 5 characters is looked for whole. Empty: every row.
    QString Trisens;            // direction of the order on the names: "DESC" (exactly) or ascending
};

// The rows (num, classe, eleve, type, session ("Séquence n" or "Annuelle"), date, motif, noms,
// valeur) the filter keeps.
std::unique_ptr<TClientDataSet> LireListeDerogation(const TFiltreListeDerogation& Filtre);
