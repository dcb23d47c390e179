#include "MoyenneImprimee.h"

#include "ReportTypes.h"

#include <cmath>

double MoyenneImprimee(double Valeur)
{
    if (!std::isfinite(Valeur)) return Valeur;
    const double v = DecimalDigits(Valeur, 2).toDouble();
    return Valeur < 0 ? -v : v;
}

qint64 CentiemesImprimes(double Valeur)
{
    return std::llround(MoyenneImprimee(Valeur) * 100.0);
}

bool AtteintSeuil(double Valeur, double Seuil)
{
    return CentiemesImprimes(Valeur) >= CentiemesImprimes(Seuil);
}

bool RangeAvant(double A, double B)
{
    return A >= B + EcartExAequo;
}

bool ExAequo(double A, double B)
{
    return std::fabs(A - B) < EcartExAequo;
}

namespace {
// EcartExAequo in statement text (a function: statement texts may be built at start-up).
QString Ecart() { return QStringLiteral("1e-9"); }
}

QString SqlMoyenneImprimee(const QString& Expression)
{
    // CAST of a DOUBLE to DECIMAL keeps its shortest decimal writing; it is then read to 15
    // significant digits (a position that depends on the magnitude) and rounded, half up as a
    // DECIMAL rounds, to hundredths. The floor keeps LOG10 away from 0.
    const QString x = QLatin1Char('(') + Expression + QLatin1Char(')');
    return QStringLiteral("ROUND(ROUND(CAST(") + x + QStringLiteral(" AS DECIMAL(65,30)), 14 - FLOOR(LOG10(GREATEST(ABS(") + x +
           QStringLiteral("), 1e-20)))), 2)");
}

QString SqlRangeAvant(const QString& A, const QString& B)
{
    return QLatin1Char('(') + A + QStringLiteral(") >= (") + B + QStringLiteral(") + ") + Ecart();
}

QString SqlExAequo(const QString& A, const QString& B)
{
    return QStringLiteral("ABS((") + A + QStringLiteral(") - (") + B + QStringLiteral(")) < ") + Ecart();
}

QString SqlRangFenetre(const QString& Expression, const QString& Partition)
{
    return QStringLiteral("1 + COUNT(*) OVER (") +
           (Partition.isEmpty() ? QString() : QStringLiteral("PARTITION BY ") + Partition + QLatin1Char(' ')) +
           QStringLiteral("ORDER BY ") + Expression + QStringLiteral(" DESC RANGE BETWEEN UNBOUNDED PRECEDING AND ") + Ecart() +
           QStringLiteral(" PRECEDING)");
}

QString SqlOrdreImprime(const QString& Expression, bool Decroissant)
{
    // In increasing order the rank counts from the lowest value: the window ranks the opposites
    // (Expression is a column).
    return SqlMoyenneImprimee(Expression) + (Decroissant ? QStringLiteral(" DESC, ") : QStringLiteral(" ASC, ")) +
           SqlRangFenetre(Decroissant ? Expression : QLatin1Char('-') + Expression) + QStringLiteral(" ASC");
}
