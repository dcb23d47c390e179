#pragma once
// The "include the upper bound" box of the two band editors (appreciations and grades).

class QCheckBox;

namespace RegleBandes {

// Sets the editor's "include the upper bound" box for the band [Inf, Sup]: checked and locked when
// forced, unchecked and locked when excluded, left to the user otherwise.
void AppliquerInclusion(QCheckBox* Case, double Inf, double Sup);

} // namespace RegleBandes
