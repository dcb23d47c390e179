#include "LignesMatiere.h"

#include "QuickRep.h"
#include "ReportRender.h"

#include <algorithm>
#include <cmath>

namespace {

// The height of a line of that font at that size: its ascent and descent, as a PDF reader boxes
// its words.
double HauteurLigne(TQRFont font, double size)
{
    font.Size = size;
    return QRMeasureText(font, QStringLiteral("X"), 0, false).height();
}

// A size in quarter points, rounded down.
double QuartDePointInferieur(double size)
{
    return std::floor(size * 4 + 1e-6) / 4;
}

} // namespace

TLignesMatiere::TLignesMatiere(TQRCustomLabel* Matiere, TQRCustomLabel* Enseignant, double Bas)
    : matiere_(Matiere), enseignant_(Enseignant)
{
    const double haut = Matiere->Top;
    MatiereSeule = {Matiere->Top, Matiere->Height, Matiere->Font.Size};
    // A hundredth of a millimetre spared for the rounding of the font's measures in a PDF file.
    const double place = Bas - haut - 0.01;
    double dessus = Matiere->Font.Size, dessous = Enseignant->Font.Size;
    const double lisible = QRMinReadableSize;
    // The teacher's line made smaller first, down to the readable size, then the subject, by
    // quarter points.
    const auto tiennent = [&] { return HauteurLigne(Matiere->Font, dessus) + HauteurLigne(Enseignant->Font, dessous) <= place; };
    while (dessous > lisible && !tiennent()) dessous = std::max(lisible, QuartDePointInferieur(dessous - 0.25));
    while (dessus > lisible && !tiennent()) dessus = std::max(lisible, QuartDePointInferieur(dessus - 0.25));
    const double h = HauteurLigne(Matiere->Font, dessus);
    MatiereDessus = {haut, h, dessus};
    EnseignantDessous = {haut + h, std::max(Bas - haut - h, HauteurLigne(Enseignant->Font, dessous)), dessous};
}

void TLignesMatiere::Disposer() const
{
    if (!matiere_ || !enseignant_) return;
    const bool seule = enseignant_->PrintedText().isEmpty();
    const TPlace& m = seule ? MatiereSeule : MatiereDessus;
    matiere_->Top = m.Top;
    matiere_->Height = m.Height;
    matiere_->Font.Size = m.Size;
    enseignant_->Top = EnseignantDessous.Top;
    enseignant_->Height = EnseignantDessous.Height;
    enseignant_->Font.Size = EnseignantDessous.Size;
}
