#pragma once
// The usual column titles a workbook's first row is given by hand, for the imports to refuse a row
// of titles where their data must start.

#include <QString>

// Whether a cell holds a usual column title, in French or in English: case, accents and
// punctuation aside, "(s)" read as "s", "/20" or "sur 20" after it.
bool EstTitreDeColonne(const QString& Cellule);
