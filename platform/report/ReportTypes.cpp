#include "ReportTypes.h"

#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>

QString MapFontFamily(const QString& family)
{
    struct Map { const char* from; const char* to; };
    static const Map maps[] = {
        {"Arial", "Liberation Sans"},
        {"Helvetica", "Liberation Sans"},
        {"MS Sans Serif", "Liberation Sans"},
        {"Tahoma", "Liberation Sans"},
        {"Verdana", "Liberation Sans"},
        {"Arial Narrow", "Liberation Sans Narrow"},
        {"Times New Roman", "Liberation Serif"},
        {"Times", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},
        {"Courier", "Liberation Mono"},
        {"Palatino Linotype", "TeX Gyre Pagella"},
        {"Palatino", "TeX Gyre Pagella"},
        {"Book Antiqua", "TeX Gyre Pagella"},
    };
    // Blanks around the name are dropped, also from a name the table does not hold. The whole name
    // must match, so "Arial Narrow" never falls on "Arial".
    const QString name = family.trimmed();
    for (const Map& m : maps)
        if (name.compare(QLatin1String(m.from), Qt::CaseInsensitive) == 0) return QString::fromLatin1(m.to);
    return name;
}

namespace {

// Adds one unit to the last digit of a string of decimal digits; true when it carried out of the
// first one ("99" gives "00").
bool Incrementer(QString& chiffres)
{
    // The carry runs from the right and stops at the first digit that is not 9: "1299" gives
    // "1300".
    for (qsizetype i = chiffres.size() - 1; i >= 0; --i) {
        if (chiffres[i] != u'9') {
            chiffres[i] = QChar(chiffres[i].unicode() + 1);
            return false;
        }
        chiffres[i] = u'0';
    }
    return true;
}

} // namespace

QString DecimalDigits(double value, int decimals)
{
    // The digits and the place of the point are kept apart: 8.075 becomes chiffres "8075" with
    // entiers 1. To two places 3 digits are kept, the next one is 5, so "807" becomes "808" and
    // the result is "8.08".
    const double a = std::fabs(value);
    // The shortest writing that reads back as the value, in scientific form: d.ddde±x.
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific);
    const QString texte = QString::fromLatin1(buf, int(r.ptr - buf));
    const qsizetype e = texte.indexOf(u'e');
    QString chiffres = texte.left(e).remove(u'.');
    int entiers = texte.mid(e + 1).toInt() + 1;  // digits before the decimal point
    // At most 15 significant digits: a value computed from marks of two decimals that lies a
    // rounding error away from a half hundredth is read as that half.
    if (chiffres.size() > 15) {
        const bool haut = chiffres[15] >= u'5';
        chiffres.truncate(15);
        // A carry out of the first digit adds a digit before the point, so entiers follows.
        if (haut && Incrementer(chiffres)) {
            chiffres.prepend(u'1');
            ++entiers;
        }
    }
    // To `decimals` places, a half rounded away from zero.
    const int garder = entiers + decimals;
    if (garder < chiffres.size()) {
        const bool haut = garder >= 0 && chiffres[garder] >= u'5';
        chiffres.truncate(std::max(garder, 0));
        // The first digit lies beyond the place after the last one kept, so the value rounds to
        // zero: 0.0004 to two places has garder -1 and gives "0.00".
        if (garder < 0) {
            chiffres.clear();
            entiers = -decimals;
        }
        if (haut) {
            // With no digit kept, rounding up leaves a single 1 in the last place: 0.005 to two
            // places gives "0.01". A carry lengthens the number: 9.995 gives "10.00".
            if (chiffres.isEmpty() || Incrementer(chiffres)) {
                chiffres.prepend(u'1');
                ++entiers;
            }
        }
    }
    // Laid out as <integer digits>.<decimals>.
    if (entiers <= 0) {
        // A negative entiers counts the zeros between the point and the first digit.
        chiffres.prepend(QString(-entiers, u'0'));
        entiers = 0;
    }
    if (chiffres.size() < entiers + decimals) chiffres.append(QString(entiers + decimals - chiffres.size(), u'0'));
    QString ent = chiffres.left(entiers);
    while (ent.size() > 1 && ent.startsWith(u'0')) ent.remove(0, 1);
    if (ent.isEmpty()) ent = QStringLiteral("0");
    return decimals > 0 ? ent + u'.' + chiffres.mid(entiers, decimals) : ent;
}

QString FormatMask(const QString& mask, double value)
{
    // Infinity and NaN are written without digits or exponent, which DecimalDigits needs, so they
    // stop here.
    if (!std::isfinite(value)) return QString();
    auto isBody = [](QChar c) { return c == u'0' || c == u'#' || c == u'.' || c == u','; };
    // A mask without any digit character becomes the prefix whole, and the rounded integer is
    // written after it.
    int first = 0;
    while (first < mask.size() && !isBody(mask[first])) ++first;
    int last = int(mask.size()) - 1;
    while (last >= first && !isBody(mask[last])) --last;
    const QString prefix = mask.left(first);
    const QString suffix = mask.mid(last + 1);
    const QString body = first <= last ? mask.mid(first, last - first + 1) : QString();

    const int dot = int(body.indexOf(u'.'));
    const QString intMask = dot < 0 ? body : body.left(dot);
    const QString fracMask = dot < 0 ? QString() : body.mid(dot + 1);
    const int minInt = int(intMask.count(u'0'));
    const bool groups = intMask.contains(u',');
    const int fracMin = int(fracMask.count(u'0'));
    const int fracMax = fracMin + int(fracMask.count(u'#'));

    QString digits = DecimalDigits(value, fracMax);
    QString intDigits = digits.section(u'.', 0, 0);
    QString fracDigits = digits.section(u'.', 1, 1);
    while (fracDigits.size() > fracMin && fracDigits.endsWith(u'0')) fracDigits.chop(1);
    // The sign is judged on the rounded digits: -0.001 through "0.00" prints 0.00, without a
    // minus.
    const bool negative = value < 0 && std::any_of(digits.cbegin(), digits.cend(), [](QChar c) {
                              return c >= u'1' && c <= u'9';
                          });
    // Without a '0' in the integer part a lone zero is not written: 0.5 through "#.##" gives the
    // separator and 5.
    if (intDigits == QLatin1String("0") && minInt == 0) intDigits.clear();
    while (intDigits.size() < minInt) intDigits.prepend(u'0');

    const QLocale locale;
    if (groups) {
        const QString sep = locale.groupSeparator();
        // Going from right to left keeps the positions still to come valid.
        for (int i = int(intDigits.size()) - 3; i > 0; i -= 3) intDigits.insert(i, sep);
    }
    QString out = prefix;
    if (negative) out += u'-';
    out += intDigits;
    if (!fracDigits.isEmpty()) out += locale.decimalPoint() + fracDigits;
    return out + suffix;
}

const TQRPageItem* TQRPreparedPage::Find(const QString& name) const
{
    // The pointer leads into Items and holds only as long as that vector is not changed.
    for (const TQRPageItem& item : Items)
        if (item.Name.compare(name, Qt::CaseInsensitive) == 0) return &item;
    return nullptr;
}

QVector<const TQRPageItem*> TQRPreparedPage::FindAll(const QString& name) const
{
    // Same order as Items, back to front, and the same limit on the pointers' life as in Find;
    // empty when no name matches.
    QVector<const TQRPageItem*> out;
    for (const TQRPageItem& item : Items)
        if (item.Name.compare(name, Qt::CaseInsensitive) == 0) out << &item;
    return out;
}
