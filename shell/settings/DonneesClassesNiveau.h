#pragma once
// The classes of one level of one section as the class-settings list shows them: code, title,
// level, level order, minimum coefficient, head teacher and head count.

#include <QString>

#include <memory>

class TClientDataSet;

struct TFiltreClassesNiveau {
    QString CodeNiveau;
    int IdSection = 0;
    bool ParCode = false;  // search on the code, else on the title
    QString Recherche;     // a part of the code or title; empty: every class
    QString Trich;         // code, lib, niv or effectif; anything else sorts on the level's name
    QString Trisens;       // "DESC" (exactly) or ascending
};

// The rows (code, lib, niv, ordre, min_coefficient, prof_titulaire, effectif) the filter keeps,
// sorted on its column then on the code.
std::unique_ptr<TClientDataSet> LireClassesNiveau(const TFiltreClassesNiveau& Filtre);
