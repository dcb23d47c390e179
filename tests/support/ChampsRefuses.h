#pragma once
// A numeric field of a form driven with real keys through the careless inputs that apply to it:
// a value above its maximum, a minus sign where no negative value is allowed, a decimal too many,
// letters pasted, Enter on the field emptied, a letter typed. Each refusal must be told in French,
// naming the field and its bounds, the field must show again what it showed, its value kept, and
// Enter on a refused text must not close or save the form. Then texts one of whose keys the field
// cannot take (a letter, a separator in a whole number, a second separator), typed key by key at a
// user's pace into the real box.

#include <QList>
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

// A text typed key by key into a field, one of whose keys the field cannot take, and the text of
// the box that tells it.
struct TFrappeRefuseeAuChamp {
    QString Frappe;
    QString Message;
};

// Each text typed over the field's whole value, selected, as the window system delivers keys 40 ms
// apart, and Enter after it when Entree: the key the field cannot take brings the real box that
// names what was typed and why, and the keys typed on before it could be seen (the rest of the
// text, Enter) go neither into the field nor to the box, which stays up until a key typed once it
// was seen closes it. The field shows again what it showed, selected, its value kept, the form
// still open. The form is shown and active, the field enabled.
void EssayerFrappesRefuseesAuChamp(QWidget* Champ, const QList<TFrappeRefuseeAuChamp>& Frappes, bool Entree);
