#include "SaisieNombre.h"

#include <QLocale>

#include <cmath>

bool LireNombreSaisi(const QString& Texte, double& Valeur)
{
    Valeur = 0;
    const QString t = Texte.trimmed();
    int i = 0;
    if (i < t.size() && t[i] == QLatin1Char('-')) ++i;
    QString c = t.left(i);
    int chiffres = 0, separateurs = 0;
    for (; i < t.size(); ++i) {
        const QChar x = t[i];
        if (x >= QLatin1Char('0') && x <= QLatin1Char('9')) {
            ++chiffres;
            c += x;
        } else if (EstSeparateurDecimal(x)) {
            if (++separateurs > 1) return false;
            if (chiffres == 0) c += QLatin1Char('0');
            c += QLatin1Char('.');
        } else {
            return false;
        }
    }
    if (chiffres == 0) return false;
    if (c.endsWith(QLatin1Char('.'))) c += QLatin1Char('0');
    bool ok = false;
    const double v = QLocale::c().toDouble(c, &ok);
    if (!ok || !std::isfinite(v)) return false;
    Valeur = v;
    return true;
}

QString SeparateursDecimaux()
{
    const QString local = QLocale().decimalPoint();
    return local + QStringLiteral(" ou ") + (local == QLatin1String(".") ? QStringLiteral(",") : QStringLiteral("."));
}

bool EstSeparateurDecimal(QChar c)
{
    return c == QLatin1Char(',') || c == QLatin1Char('.');
}

bool AuPlusDeuxDecimales(double Valeur)
{
    const double centiemes = Valeur * 100.0;
    return std::fabs(centiemes - std::round(centiemes)) < 1e-6;
}

TValidateurNombre::TValidateurNombre(double Bas, double Haut, int Decimales, QObject* parent)
    : QValidator(parent), bas_(Bas), haut_(Haut), decimales_(Decimales)
{
}

QValidator::State TValidateurNombre::validate(QString& input, int&) const
{
    const QString t = input.trimmed();
    QString sansSigne = t;
    if (sansSigne.startsWith(QLatin1Char('-'))) {
        if (bas_ >= 0) return Invalid;
        sansSigne.remove(0, 1);
    }
    if (sansSigne.isEmpty() || (sansSigne.size() == 1 && EstSeparateurDecimal(sansSigne[0]))) return Intermediate;
    double v = 0;
    if (!LireNombreSaisi(t, v)) return Invalid;
    int sep = -1;
    for (int i = 0; i < sansSigne.size(); ++i)
        if (EstSeparateurDecimal(sansSigne[i])) sep = i;
    if (sep >= 0 && sansSigne.size() - sep - 1 > decimales_) return Invalid;
    if (v > haut_) return Invalid;
    if (v < bas_) return Intermediate;
    return Acceptable;
}

TChampReel::TChampReel(QWidget* parent) : QDoubleSpinBox(parent) {}

QString TChampReel::Local(QString text) const
{
    const QString local = locale().decimalPoint();
    for (QChar& c : text)
        if (EstSeparateurDecimal(c)) c = local.at(0);
    return text;
}

QValidator::State TChampReel::validate(QString& input, int& pos) const
{
    QString t = Local(input);
    const QValidator::State s = QDoubleSpinBox::validate(t, pos);
    if (s != QValidator::Invalid) input = t;
    return s;
}

double TChampReel::valueFromText(const QString& text) const
{
    return QDoubleSpinBox::valueFromText(Local(text));
}
