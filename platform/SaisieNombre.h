#pragma once
// Numbers typed by a user. "," and "." are taken alike as the decimal separator wherever a number
// is typed, whatever the workstation's own: a number typed at one desk reads the same at every
// other. Numbers are still shown with the workstation's separator.

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QString>
#include <QValidator>

#include <functional>

class QKeyEvent;

// Digits with "," or "." as the decimal separator (one at most, digits on one side of it at
// least), a leading minus sign, blanks at both ends. True, with the number in Valeur, for such a
// text; false for any other (a thousands group, an exponent, a second separator, a letter).
bool LireNombreSaisi(const QString& Texte, double& Valeur);
// The decimal separators a typed number takes, as the messages name them: the workstation's first
// (", ou ." on a French workstation).
QString SeparateursDecimaux();
// True for the decimal separators a typed number takes.
bool EstSeparateurDecimal(QChar c);
// True when the number has at most two decimals, so that "00.00" shows it as it was typed.
bool AuPlusDeuxDecimales(double Valeur);

// Why a number typed in a field or a grid cell is refused, or not.
enum class TRefusNombre {
    Aucun,        // a number within the bounds
    EnCours,      // a text on its way to one: nothing, a lone sign or separator, or a number below the
                  // minimum that more digits may still bring within the bounds; refused at its end
    Caractere,    // a key that has no place there (a letter, a blank, a second separator): a field or a
                  // grid's cell tells it as the text it would give (PasUnNombre, Decimales)
    PasUnNombre,  // a text that is no number (typed, pasted, or left so)
    Negatif,      // a negative number where none is allowed
    Decimales,    // more decimals than allowed (any for a whole number)
    Haut,         // above the maximum
    Bas,          // below the minimum, where no more digit brings it within the bounds
};

// The bounds of a number typed in a field or a grid cell, and how its refusals are told.
struct TRegleNombre {
    double Bas = 0;
    double Haut = 0;
    int Decimales = 0;
    // The field or the column, as the form names it in the messages. Empty: a field's caption (a
    // label whose buddy it is, or its row's label in a form layout), a cell's column title.
    QString Nom;
    // Tells a refusal in the form's own words (Texte: what was refused, trimmed). Unset, or for
    // the refusals it leaves to the platform (DireRefusNombre), the platform's message, a warning.
    std::function<void(TRefusNombre Refus, const QString& Texte)> Dire;
};

// Judges a typed text by the rule; Valeur receives the number when it is within the bounds.
TRefusNombre JugerNombre(const QString& Texte, const TRegleNombre& Regle, double& Valeur);
// The platform's message of a refusal, naming the text refused, the field and the rule.
QString MessageRefusNombre(TRefusNombre Refus, const QString& Texte, const TRegleNombre& Regle);
// Tells a refusal: by the rule's Dire when it has one, else the platform's message (a warning).
// A character refused is told as a text that is no number (PasUnNombre).
void DireRefusNombre(TRefusNombre Refus, const QString& Texte, const TRegleNombre& Regle);
// The platform's telling of a refusal, for a rule's Dire that keeps its own words for some only.
void DireRefusNombreParDefaut(TRefusNombre Refus, const QString& Texte, const TRegleNombre& Regle);
// A bound as the messages write it: the workstation's separator, no trailing zero.
QString TexteBorne(double Valeur);
// A refusal told in a form's own words (Message), after the text refused as the cell or the field
// would hold it: "« 01,405 » est refusé. Une note s'écrit avec deux décimales au plus.", so that a
// user who placed the caret inside a value, or typed on, sees what his keys made of it. The
// message alone when the text is empty.
QString NommerRefus(const QString& Texte, const QString& Message);

// A key pressed in the line of a number, as the guards of fields and cells read it.
struct TFrappeNombre {
    // The key starts a value: it replaces or empties the whole text, or is typed into an emptied
    // line. What a refusal gives back is then the line's text before the key.
    bool Commence = false;
    // A key or a paste that puts text in the line (a shortcut, a control key or a deletion does not).
    bool Insere = false;
    bool Colle = false;
    QString Insertion;  // what it puts in
    QString Apres;      // the line's text it would give
};
TFrappeNombre LireFrappeNombre(const QLineEdit& Ligne, const QKeyEvent& Touche);
// The judgement of a key that puts text in: a blank typed has no place in a number (Caractere),
// though the judge reads past blanks around one; else the judgement of the text it would give.
TRefusNombre JugerFrappeNombre(const TFrappeNombre& Frappe, const TRegleNombre& Regle);

// The validator of a field in which a number is typed: within Bas and Haut, at most Decimales
// decimals, either separator. A text on its way to such a number ("", "-", "12,", "1" when the
// minimum is 10) is intermediate; any other is invalid.
class TValidateurNombre : public QValidator {
public:
    TValidateurNombre(double Bas, double Haut, int Decimales, QObject* parent = nullptr);
    State validate(QString& input, int& pos) const override;
    TRegleNombre Regle;
};

// A refused input leaves the value as it was. The guard of a field in which a number is typed (a
// line edit, or a spin box, whose own minimum, maximum and decimals it then follows): a key or a
// paste that would give the field a value the rule refuses (above the maximum, below the minimum,
// negative, too many decimals, a text that is no number, typed or pasted) is told, and the field
// shows again what it showed before that value was typed, selected for a new try. A key that has no
// place in the number (a separator in a whole number, a letter, a blank, a second separator) is
// refused so too, the box naming the text it would give, never left out while the next keys go in. Enter on a text that is no number yet (nothing, a lone sign, a
// number below the minimum) is refused so too, and goes no further (no default button runs). A
// value starts when the program sets the field's text, when the field takes the focus, when a key
// replaces its whole text, and when a key is typed into a field the user emptied. A spin box left
// by the user (Tab, a click elsewhere) holding no number of its bounds (emptied, a lone sign, a
// number below its minimum) is told so too, naming the field and its bounds, and shows again its
// former value, which it keeps. Belongs to the field.
class TGardeNombre : public QObject {
public:
    TGardeNombre(QWidget* Champ, const TRegleNombre& Regle);
    // The guard of a field, if it has one.
    static TGardeNombre* De(const QWidget* Champ);
    // The rule, with a spin box's own bounds, and the field's caption for a name when it has none.
    TRegleNombre Regle() const;
    void SetRegle(const TRegleNombre& Regle) { regle_ = Regle; }
    // The field shows again what it showed before the value typed, selected (a save that refused it).
    void Reprendre();
    // Judges what the field holds (a save): Aucun with Valeur, or the refusal told (EnCours as
    // PasUnNombre) and the field given back what it showed before; false then.
    bool Valider(double& Valeur);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* Ligne() const;
    // The field left by the focus, for the reason given.
    void Quitter(Qt::FocusReason Raison);
    // Rogner: the text named without its blanks at both ends (a typed key names it as typed).
    void Refuser(TRefusNombre Refus, const QString& Texte, bool Rogner = true);
    QWidget* champ_;
    TRegleNombre regle_;
    QString avant_;
};

// A spin box of whole numbers under the platform's guard (TGardeNombre).
class TChampEntier : public QSpinBox {
public:
    explicit TChampEntier(QWidget* parent = nullptr, const QString& Nom = QString());
};

// A spin box of reals that takes either separator as typed (the workstation's is shown), under the
// platform's guard (TGardeNombre).
class TChampReel : public QDoubleSpinBox {
public:
    explicit TChampReel(QWidget* parent = nullptr, const QString& Nom = QString());
    QValidator::State validate(QString& input, int& pos) const override;
    double valueFromText(const QString& text) const override;

private:
    QString Local(QString text) const;
};

// A line edit in which a number is typed, within the bounds of its rule (which a form may change
// as it runs: a maximum read from the database), under the platform's guard. It may be empty, or
// hold a text on its way to a number: the form's save judges it (Valider).
class TChampNombre : public QLineEdit {
public:
    TChampNombre(QWidget* parent, double Bas, double Haut, int Decimales, const QString& Nom = QString());
    TRegleNombre Regle() const;
    void SetRegle(const TRegleNombre& Regle);
    void SetMaximum(double Haut);
    // The number the field holds: Aucun with Valeur, else the reason it holds none.
    TRefusNombre Juger(double& Valeur) const;
    // As TGardeNombre::Valider.
    bool Valider(double& Valeur);
    // As TGardeNombre::Reprendre.
    void Reprendre();

private:
    TValidateurNombre* validateur_;
    TGardeNombre* garde_;
};
