#pragma once
// Numbers typed by a user. "," and "." are taken alike as the decimal separator wherever a number
// is typed, whatever the workstation's own: a number typed at one desk reads the same at every
// other. Numbers are still shown with the workstation's separator.

#include <QDoubleSpinBox>
#include <QString>
#include <QValidator>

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

// The validator of a field in which a number is typed: within Bas and Haut, at most Decimales
// decimals, either separator. A text on its way to such a number ("", "-", "12,") is intermediate.
class TValidateurNombre : public QValidator {
public:
    TValidateurNombre(double Bas, double Haut, int Decimales, QObject* parent = nullptr);
    State validate(QString& input, int& pos) const override;

private:
    double bas_, haut_;
    int decimales_;
};

// A spin box of reals that takes either separator as typed (the workstation's is shown).
class TChampReel : public QDoubleSpinBox {
public:
    explicit TChampReel(QWidget* parent = nullptr);
    QValidator::State validate(QString& input, int& pos) const override;
    double valueFromText(const QString& text) const override;

private:
    QString Local(QString text) const;
};
