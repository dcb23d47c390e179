#pragma once
// The subject's line and the teacher's line under it, in the subject cell of a report card's
// subject row. The subject stands where the layout puts it, the teacher's line right under it:
// the words of the subject (from its font's ascent to its descent) end where the teacher's begin,
// and the teacher's end above the cell's bottom rule. A row too low for both at their sizes
// prints the teacher's line smaller, down to the readable size, then the subject; a subject whose
// teacher's line is empty prints alone, as the layout designed it.

class TQRCustomLabel;

class TLignesMatiere {
public:
    // Bas: the top of the ink of the cell's bottom rule (millimetres inside the band). The labels'
    // fonts and places as designed are kept for a subject printed alone.
    TLignesMatiere() = default;  // no subject cell: Disposer does nothing
    TLignesMatiere(TQRCustomLabel* Matiere, TQRCustomLabel* Enseignant, double Bas);

    // Before each row, once the teacher's line is written.
    void Disposer() const;

    struct TPlace {
        double Top = 0, Height = 0, Size = 0;
    };
    TPlace MatiereSeule, MatiereDessus, EnseignantDessous;

private:
    TQRCustomLabel* matiere_ = nullptr;
    TQRCustomLabel* enseignant_ = nullptr;
};
