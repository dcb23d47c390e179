#pragma once
// The lists of the class and level pickers.

#include "Database.h"

#include <memory>

// Search criteria of the class picker.
enum TCritereClasse : int { CRITERE_CODE = 0, CRITERE_LIBELLE = 1, CRITERE_NIVEAU = 2 };

// The classes (ordre, code, lib, niv, serie, examen, ex_req_pro): by code or label starting with
// the text typed (every class for an empty text), or of one level; ordered by level order, then by
// Trich ("code" or "lib") in the direction Trisens ("asc" or "desc"), then by code.
std::unique_ptr<TClientDataSet> LireClassesSelection(TCritereClasse Critere, const QString& Texte, const QString& CodeNiveau,
                                                     const QString& Trich, const QString& Trisens);

// The levels that have at least one class (ordre, code, nom and the number of classes as classe),
// by order then code.
std::unique_ptr<TClientDataSet> LireNiveauxSelection();
