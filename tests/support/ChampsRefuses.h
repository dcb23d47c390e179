#pragma once
// A numeric field of a form driven with real keys through the careless inputs that apply to it:
// a value above its maximum, a minus sign where no negative value is allowed, a decimal too many,
// letters pasted, Enter on the field emptied, letters typed. Each refusal must be told in French,
// naming the field and its bounds (letters typed: a beep, no word), the field must show again what
// it showed, its value kept, and Enter on a refused text must not close or save the form.

#include <QString>

#include <string>

class QWidget;

struct TChampRefuse {
    std::string Nom;  // for the test's trace
    QWidget* Form;    // shown; must stay open
    QWidget* Champ;   // a spin box or a line edit of the form, enabled
    QString Libelle;  // the field's name in the messages
    double Bas = 0;
    double Haut = 0;
    int Decimales = 0;
};

// Drives every careless input into the field, over what it shows, and checks each outcome.
void EssayerRefus(const TChampRefuse& c);
