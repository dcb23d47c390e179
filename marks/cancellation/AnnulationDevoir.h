#pragma once
// Deletes one assignment with its marks, when its subject has at least two in the sequence and no
// sequence mark of it was computed yet; the weights of the assignments left come back to 100.

#include "ChoixDevoirAnnulation.h"

class TFormAnnulationDevoir : public TFormChoixDevoirAnnulation {
    Q_OBJECT
public:
    explicit TFormAnnulationDevoir(QWidget* owner = nullptr);

    // As the main menu opens it: every class and the sequences, the first of each selected, then
    // the subjects (none selected).
    void Preparer();
    static void Ouvrir(QWidget* owner);

    void Button1Click();
};
