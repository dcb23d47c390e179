#pragma once
// Thresholds and ties on averages, judged as the reader sees them.
//
// An average prints with two decimals ("00.00" masks, FormatMask): a threshold (pass mark,
// minimum average, appreciation or statistics band, honour roll, scholarship) is judged on that
// printed value, so that a stored 9.99997 printed "10,00" reaches a pass mark of 10. Two averages
// that differ by less than EcartExAequo (binary noise of the computations) share a rank.
//
// The same rules in C++ and in statement text: the SQL forms below give exactly what the C++
// routines give, so a printout, a count made by the server and a decision made here agree.

#include <QString>

// Averages closer than this are equal for a rank.
inline constexpr double EcartExAequo = 1e-9;

// The value as it prints with two decimals: the shortest decimal writing of the value read to
// 15 significant digits, then rounded to hundredths, a half away from zero (what FormatMask
// prints). NaN stays NaN.
double MoyenneImprimee(double Valeur);
// The printed value in hundredths (1000 for 9.99997).
qint64 CentiemesImprimes(double Valeur);
// True when Valeur, as printed, reaches Seuil as printed.
bool AtteintSeuil(double Valeur, double Seuil);

// True when A ranks before B (higher by at least EcartExAequo); false for a tie.
bool RangeAvant(double A, double B);
// True when A and B share a rank.
bool ExAequo(double A, double B);

// The statement text of an expression's printed value (a DECIMAL with two decimals, NULL for
// NULL), for comparisons made by the server: Expression is column text, never a user's value.
QString SqlMoyenneImprimee(const QString& Expression);
// "A ranks before B" and "A ties with B" in statement text.
QString SqlRangeAvant(const QString& A, const QString& B);
QString SqlExAequo(const QString& A, const QString& B);
// A window rank over Expression, highest first, ties within EcartExAequo sharing a rank and the
// next rank skipping them: 1 + the rows of the window at least EcartExAequo above. Partition is
// the PARTITION BY list, empty for none. The rank of a NULL is to be replaced by the caller.
QString SqlRangFenetre(const QString& Expression, const QString& Partition = QString());
// The ORDER BY keys of a list sorted on Expression as printed (highest first when Decroissant):
// by printed value, then, among equal printed values, by rank counted from the first of that
// order (values closer than EcartExAequo sharing one), so that a row never comes before one that
// ranks ahead of it; rows that tie are left to the keys that follow. Expression is a column.
QString SqlOrdreImprime(const QString& Expression, bool Decroissant);
