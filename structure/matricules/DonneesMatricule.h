#pragma once
// The matricule formats of the school (table generation_matricule): at most one per scope (the
// school, a section, a level or a class), checked before it is stored so that every format saved
// can make matricules.

#include <QString>

class TCParamMatricule;

// The longest matricule a student can hold (personne.mat).
constexpr int LongueurMaximaleMatricule = 30;

// Why the format cannot be saved, empty when it can: a generated component whose least length is
// above its greatest, or whose greatest length is below 1, makes no matricule; nor does a format
// whose matricules can be longer than a matricule may be.
QString RefusFormatMatricule(const TCParamMatricule& Format);

// Stores the format for its scope (Level, CodeEntite): the row of that scope is changed in place,
// or a new row is added, read under the scope's guard row (two saves of one scope wait for each
// other). A class, level or section of the scope deleted meanwhile is refused (ERefus naming it),
// checked under its lock, and so is a format RefusFormatMatricule refuses. Raises on an error
// (nothing is written then).
void EnregistrerFormatMatricule(const TCParamMatricule& Format);
