#pragma once
// Cancels the marks entered for one assignment so that they can be entered again: the marks go,
// with the class's sequence marks of the subject and sequence, all its averages and decisions
// (they depend on those marks) and the change log of the marks. The assignment stays.

#include "ChoixDevoirAnnulation.h"

class QPushButton;

class TFormAnnulationSaisie : public TFormChoixDevoirAnnulation {
    Q_OBJECT
public:
    explicit TFormAnnulationSaisie(QWidget* owner = nullptr);

    QPushButton* BitBtnFermer;

    // As the main menu opens it: a teacher's classes (every class for the others), the sequences,
    // nothing selected.
    void Preparer();
    static void Ouvrir(QWidget* owner);

    void Button1Click();
};
