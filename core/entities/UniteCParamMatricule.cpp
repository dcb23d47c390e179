/*
 * Makes matricules that are not yet in personne, following formats kept in generation_matricule. A
 * format joins a prefix, an infix and a suffix, each absent, fixed or generated; in a serial
 * format the generated suffix is a padded number that follows the highest one in the format's
 * scope. FormatOfClass chooses the format, searching from the class up to the whole school.
 * Generate and GenerateSeveral then build candidates, check their length and look them up in
 * personne. They return the text without storing it, and throw when no free one can be found.
 */
#include "UniteCParamMatricule.h"

#include "StringUtils.h"
#include "TALVENFonctionsU.h"
#include "UniteCClasse.h"
#include "UniteCNiveau.h"
#include "VerrouLignes.h"

#include <QSet>

#include <cmath>
#include <initializer_list>
#include <memory>

namespace {
// "#" and "*" are stored in place of a component's text: the first leaves the component out, the
// second has it generated. Any other text is used as it stands.
const QString kAbsent = QStringLiteral("#");
const QString kGenerated = QStringLiteral("*");
// Stands for the whole school where an entity code is expected; FindByLevelCodeEntite then
// searches on the level alone.
const QString kSchool = QStringLiteral("####");
// Candidates tried before the generator gives up on a format.
constexpr int kMaxAttempts = 10000;

// Shared by the finders, which add their own condition. FindFirst reads the columns by name, so
// each name it asks for must be selected here.
const QStringList kColumns = {
    QStringLiteral("SELECT id, prefixe, prefixe_min, prefixe_max, prefixe_char, infixe, infixe_min, infixe_max, infixe_char, "
                   "suffixe, suffixe_min, suffixe_max, suffixe_char, suffixe_serie, level, code_entite FROM generation_matricule")};

// The first format the statement finds; nullptr when there is none. A database error is raised.
TCParamMatricule* FindFirst(QStringList sql, const QMap<QString, QVariant>& params)
{
    TEntityQuery q;
    TClientDataSet& d = q.Open(sql, params);
    if (!PickResultRow(d, TResultRule::First)) return nullptr;
    auto s = [&d](const char* name) { return d.FieldByName(QString::fromLatin1(name)).AsString(); };
    auto i = [&d](const char* name) { return d.FieldByName(QString::fromLatin1(name)).AsInteger(); };
    // The sixteen arguments follow the constructor's order. Many neighbours have the same type, so
    // two swapped ones would still compile.
    return new TCParamMatricule(i("id"), s("prefixe"), i("prefixe_min"), i("prefixe_max"), s("prefixe_char"), s("infixe"),
                                i("infixe_min"), i("infixe_max"), s("infixe_char"), s("suffixe"), i("suffixe_min"),
                                i("suffixe_max"), s("suffixe_char"), s("suffixe_serie"), s("level"), s("code_entite"));
}

// One component of a format.
struct TComponent {
    // Either a marker or the fixed text. The other three fields matter only when this is "*".
    QString Value;
    int Min;
    int Max;
    // "2" stands for digits, "1" for capital letters, and anything else for both together.
    QString Char;

    bool Absent() const { return Value == kAbsent; }
    bool Generated() const { return Value == kGenerated; }
    // PatternClass has to keep the same cases, otherwise the pattern would not describe what Draw
    // produces.
    QString CharSet() const
    {
        if (Char == QLatin1String("2")) return QStringLiteral("0123456789");
        if (Char == QLatin1String("1")) return QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
        return QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    }
    // The brace is left open for FormatPattern to add the bounds: digits with Min 2 and Max 3
    // become [[:digit:]]{2,3}.
    QString PatternClass() const
    {
        if (Char == QLatin1String("2")) return QStringLiteral("[[:digit:]]{");
        if (Char == QLatin1String("1")) return QStringLiteral("[[:alpha:]]{");
        return QStringLiteral("[[:alnum:]]{");
    }
    QString Draw() const
    {
        if (Absent()) return QString();
        return Generated() ? RandomString(CharSet(), Min, Max) : Value;
    }
    // The number of texts a generated component can draw (1 for a fixed or absent one).
    double Choices() const
    {
        if (!Generated()) return 1;
        // A negative bound is no usable length for the sum below, so the count is that of a single
        // character.
        if (Min < 0 || Max < 0) return CharSet().size();
        double n = 0;
        // Adds up the texts of each length: digits with Min 1 and Max 2 give 10 + 100 = 110. A Max
        // below Min is read as Min, and the sum stops growing once it reaches 1e12, far beyond
        // what kMaxAttempts could try.
        for (int len = Min; len <= std::max(Min, Max) && n < 1e12; ++len) n += std::pow(double(CharSet().size()), len);
        return n;
    }
};

// A fixed text as a pattern: ASCII punctuation is escaped so that it stands for itself.
QString EscapePattern(const QString& text)
{
    QString out;
    for (QChar c : text) {
        // Letters and digits are left alone because a backslash before them can have a meaning of
        // its own in a regular expression. "A.1" becomes "A\.1".
        if (c.unicode() < 128 && !c.isLetterOrNumber() && !c.isSpace()) out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

// A text used as the start of a LIKE pattern: its own "%", "_" and "\" stand for themselves.
QString EscapeLike(const QString& text)
{
    QString out;
    for (QChar c : text) {
        // Without the backslash an underscore in the head would match any character; "AB_" becomes
        // "AB\_".
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\')) out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

// Used for the error message only. Any level other than "1", "2" or "3" gives the school wording,
// whereas SerialStatement throws on an unknown one.
QString ScopeText(const TCParamMatricule& p)
{
    const QString level = p.GetLevel();
    if (level == QLatin1String("1")) return QStringLiteral("de la section « %1 »").arg(p.GetCodeEntite());
    if (level == QLatin1String("2")) return QStringLiteral("du niveau « %1 »").arg(p.GetCodeEntite());
    if (level == QLatin1String("3")) return QStringLiteral("de la classe « %1 »").arg(p.GetCodeEntite());
    return QStringLiteral("de l'établissement");
}

// The statement that finds the highest matricule of the format's scope matching the pattern.
QStringList SerialStatement(const TCParamMatricule& p)
{
    // The LIKE keeps to the head just drawn. The order is that of text, which agrees with the
    // order of the numbers while they have the same width: "010" comes after "009", so DESC with
    // LIMIT 1 finds the highest.
    const QString tail = QStringLiteral(" AND P.mat REGEXP :pattern AND P.mat like :prefixe_infixe ORDER by P.mat DESC LIMIT 1");
    const QString joinClasse = QStringLiteral(
        "SELECT P.mat FROM Personne P INNER JOIN eleve E on E.mat = P.mat INNER JOIN Classe C ON E.idClasse = C.code");
    const QString level = p.GetLevel();
    // The whole school is searched in personne alone, so a person without a row in eleve counts
    // too.
    if (level == QLatin1String("0"))
        return {QStringLiteral("SELECT P.mat FROM personne P WHERE P.mat REGEXP :pattern AND P.mat like :prefixe_infixe "
                               "ORDER by P.mat DESC LIMIT 1")};
    // The joins shrink with the scope: a section is reached through class and level, a level
    // through the class, and a class directly from the pupil's row.
    if (level == QLatin1String("1"))
        return {joinClasse, QStringLiteral("INNER JOIN Niveau N ON N.code = C.niv INNER JOIN Section S on S.id = N.id_section"),
                QStringLiteral("WHERE S.code = :code_entite") + tail};
    if (level == QLatin1String("2"))
        return {joinClasse, QStringLiteral("INNER JOIN Niveau N ON N.code = C.niv"), QStringLiteral("WHERE N.code = :code_entite") + tail};
    if (level == QLatin1String("3"))
        return {QStringLiteral("SELECT P.mat FROM Personne P INNER JOIN Eleve E on E.mat = P.mat "),
                QStringLiteral("WHERE E.idClasse = :code_entite") + tail};
    // Stops a serial format before any number is taken from the wrong scope.
    throw Exception(QStringLiteral("Portée de format de matricule inconnue : « %1 ».").arg(level));
}

// The whole decimal number that the text is, or -1 when it is not one.
qint64 WholeNumber(const QString& text)
{
    // Eighteen digits fit a qint64, whose largest value has nineteen, so neither the conversion
    // nor a later + 1 can overflow. Signs and spaces also give -1.
    if (text.isEmpty() || text.size() > 18) return -1;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return -1;
    return text.toLongLong();
}
// The pattern a matricule of the format matches, and the bounds of its length.
struct TFormatPattern {
    QString Pattern;
    int MinTotal = 0;
    int MaxTotal = 0;
};
// Takes the components in the order in which they are joined, so pattern and bounds describe the
// whole text. A fixed "AB", no infix and three generated digits give AB[[:digit:]]{3,3} with both
// totals at 5.
TFormatPattern FormatPattern(std::initializer_list<const TComponent*> components)
{
    TFormatPattern f;
    for (const TComponent* c : components) {
        if (c->Absent()) continue;
        if (c->Generated()) {
            f.Pattern += c->PatternClass() + QString::number(c->Min) + QLatin1Char(',') + QString::number(c->Max) + QLatin1Char('}');
            f.MinTotal += c->Min;
            f.MaxTotal += c->Max;
        } else {
            f.Pattern += EscapePattern(c->Value);
            f.MinTotal += c->Value.size();
            f.MaxTotal += c->Value.size();
        }
    }
    return f;
}

} // namespace

TCParamMatricule::TCParamMatricule(int Id, const QString& Prefixe, int PrefixeMin, int PrefixeMax, const QString& PrefixeChar,
                                   const QString& Infixe, int InfixeMin, int InfixeMax, const QString& InfixeChar,
                                   const QString& Suffixe, int SuffixeMin, int SuffixeMax, const QString& SuffixeChar,
                                   const QString& SuffixeSerie, const QString& Level, const QString& CodeEntite)
    : Id(Id), Prefixe(Prefixe), PrefixeMin(PrefixeMin), PrefixeMax(PrefixeMax), PrefixeChar(PrefixeChar), Infixe(Infixe),
      InfixeMin(InfixeMin), InfixeMax(InfixeMax), InfixeChar(InfixeChar), Suffixe(Suffixe), SuffixeMin(SuffixeMin),
      SuffixeMax(SuffixeMax), SuffixeChar(SuffixeChar), SuffixeSerie(SuffixeSerie), Level(Level), CodeEntite(CodeEntite)
{
}

// For a format that does not come from a row: Id is 0. FormatOfClass builds its default this way.
TCParamMatricule::TCParamMatricule(const QString& Prefixe, int PrefixeMin, int PrefixeMax, const QString& PrefixeChar,
                                   const QString& Infixe, int InfixeMin, int InfixeMax, const QString& InfixeChar,
                                   const QString& Suffixe, int SuffixeMin, int SuffixeMax, const QString& SuffixeChar,
                                   const QString& SuffixeSerie, const QString& Level, const QString& CodeEntite)
    : TCParamMatricule(0, Prefixe, PrefixeMin, PrefixeMax, PrefixeChar, Infixe, InfixeMin, InfixeMax, InfixeChar, Suffixe,
                       SuffixeMin, SuffixeMax, SuffixeChar, SuffixeSerie, Level, CodeEntite)
{
}

TCParamMatricule::TCParamMatricule(const QString& Prefixe, int PrefixeMin, int PrefixeMax, const QString& PrefixeChar,
                                   const QString& Infixe, int InfixeMin, int InfixeMax, const QString& InfixeChar,
                                   const QString& Suffixe, int SuffixeMin, int SuffixeMax, const QString& SuffixeChar,
                                   const QString& SuffixeSerie, const QString& Level)
    : TCParamMatricule(0, Prefixe, PrefixeMin, PrefixeMax, PrefixeChar, Infixe, InfixeMin, InfixeMax, InfixeChar, Suffixe,
                       SuffixeMin, SuffixeMax, SuffixeChar, SuffixeSerie, Level, QString())
{
}

// The level is not part of the condition, so a code used at two levels gives whichever row comes
// first; FindByLevelCodeEntite tells them apart.
TCParamMatricule* TCParamMatricule::FindByCodeEntite(const QString& CodeEntite)
{
    return FindFirst(QStringList(kColumns) << QStringLiteral("WHERE code_entite = :code_entite"),
                     {{QStringLiteral("code_entite"), CodeEntite}});
}

TCParamMatricule* TCParamMatricule::FindByLevelCodeEntite(const QString& Level, const QString& CodeEntite)
{
    QStringList sql = QStringList(kColumns) << QStringLiteral("WHERE level = :level");
    if (CodeEntite != kSchool) sql << QStringLiteral("AND code_entite = :code_entite");
    return FindFirst(sql, {{QStringLiteral("level"), Level}, {QStringLiteral("code_entite"), CodeEntite}});
}

// With Sample the first candidate of valid length is returned without a look in personne, so it
// shows the format but may be in use. A serial format still reads its highest number in that case.
QString TCParamMatricule::Generate(const TCParamMatricule* Param, bool Sample)
{
    if (!Param) throw Exception(QStringLiteral("Vous devez indiquer le format de matricule."));
    const TCParamMatricule& p = *Param;
    const TComponent prefixe{p.Prefixe, p.PrefixeMin, p.PrefixeMax, p.PrefixeChar};
    const TComponent infixe{p.Infixe, p.InfixeMin, p.InfixeMax, p.InfixeChar};
    const TComponent suffixe{p.Suffixe, p.SuffixeMin, p.SuffixeMax, p.SuffixeChar};
    const bool serial = p.IsSerial();

    const TFormatPattern format = FormatPattern({&prefixe, &infixe, &suffixe});
    const QString& pattern = format.Pattern;
    const int minTotal = format.MinTotal, maxTotal = format.MaxTotal;

    std::unique_ptr<TEntityQuery> unique;
    // A sample makes no lookup in personne, so unique stays null for it. The serial query below
    // has another provider name, which keeps the two apart while both are alive.
    if (!Sample) unique = std::make_unique<TEntityQuery>(QStringLiteral("ProviderDonnee"));
    std::unique_ptr<TEntityQuery> serie;
    QStringList serialSql;
    if (serial) {
        serialSql = SerialStatement(p);
        serie = std::make_unique<TEntityQuery>(QStringLiteral("ProviderDonneeSerie"));
    }
    const int width = p.SuffixeMax;
    // Returns the number after the highest one behind this head, padded to width. With head "24A",
    // last matricule "24A007" and width 3, the text after the head is "007" and the result "008".
    // Numbering starts at 1 when there is no row or when that text is not a whole number.
    auto serialNumber = [&](const QString& head) {
        TClientDataSet& d = serie->Open(serialSql, {{QStringLiteral("pattern"), pattern},
                                                    {QStringLiteral("prefixe_infixe"), EscapeLike(head) + QLatin1Char('%')},
                                                    {QStringLiteral("code_entite"), p.CodeEntite}});
        qint64 next = 1;
        if (!d.IsEmpty()) {
            d.First();
            const qint64 last = WholeNumber(CopyFromTo(d.FieldByName(QStringLiteral("mat")).AsString(), head.size() + 1, INT_MAX));
            if (last >= 0) next = last + 1;
        }
        return PadLeft(QString::number(next), QLatin1Char('0'), width);
    };
    const QString noFree =
        QStringLiteral("Impossible de générer un matricule libre : le format %1 n'en produit plus.").arg(ScopeText(p));

    // Distinct candidates a random format can make; once all are tried, none is free.
    const double space = serial ? 0 : prefixe.Choices() * infixe.Choices() * suffixe.Choices();
    QSet<QString> tried;
    QString candidate;
    for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
        // A serial candidate that was refused is followed by the next number, without a new draw
        // or a new search for the highest: "24A008" becomes "24A009".
        if (!candidate.isEmpty() && serial) {
            const int n = std::max(width, 0);
            const qint64 number = WholeNumber(candidate.right(n));
            // Only a tail made of digits can be counted up. With width 0 the tail is empty, which
            // WholeNumber also answers with -1.
            if (number < 0) throw Exception(noFree);
            candidate = candidate.left(candidate.size() - n) + PadLeft(QString::number(number + 1), QLatin1Char('0'), width);
        } else {
            candidate = prefixe.Draw() + infixe.Draw();
            if (suffixe.Generated() && serial)
                candidate += serialNumber(candidate);
            else
                candidate += suffixe.Draw();
        }
        // A serial number that outgrows its width never comes back within the bounds.
        if (serial && candidate.size() > maxTotal) throw Exception(noFree);
        const bool inBounds = minTotal <= candidate.size() && candidate.size() <= maxTotal;
        if (inBounds && Sample) return candidate;
        // unique is null for a sample, but a sample within bounds has already returned and one
        // outside them stops at the first operand.
        if (inBounds && unique->Open({QStringLiteral("SELECT mat FROM personne"), QStringLiteral("WHERE mat = :matricule")},
                                     {{QStringLiteral("matricule"), candidate}})
                            .IsEmpty())
            return candidate;
        if (!serial) {
            // Kept in upper case so that candidates differing only in case count once.
            tried.insert(candidate.toUpper());
            // A fixed prefix, no infix and a suffix of one digit make 1 * 1 * 10 = 10 texts: after
            // the tenth distinct refusal the loop ends instead of running on to kMaxAttempts.
            if (tried.size() >= space) break;
        }
    }
    throw Exception(noFree);
}

// The narrowest scope wins: class "3", then level "2", section "1" and school "0". Each wider step
// is looked up only when the one before has no format, so a class with its own format needs no
// level or section.
std::unique_ptr<TCParamMatricule> TCParamMatricule::FormatOfClass(const QString& CodeClasse, const QString& Annee)
{
    if (TCParamMatricule* p = FindByLevelCodeEntite(QStringLiteral("3"), CodeClasse)) return std::unique_ptr<TCParamMatricule>(p);
    const QString codeNiveau = TCClasse::FindCodeNiveau(CodeClasse, Annee);
    if (codeNiveau.isEmpty()) throw Exception(QStringLiteral("Impossible de trouver la classe « %1 » et son niveau.").arg(CodeClasse));
    if (TCParamMatricule* p = FindByLevelCodeEntite(QStringLiteral("2"), codeNiveau)) return std::unique_ptr<TCParamMatricule>(p);
    std::unique_ptr<TCNiveau> niveau(TCNiveau::FindByCode(codeNiveau, Annee));
    // The section code is needed for the next step; a missing level or section is an error and
    // does not fall through to the school's format.
    if (!niveau || !niveau->GetSection())
        throw Exception(QStringLiteral("Impossible de trouver le niveau « %1 » et sa section.").arg(codeNiveau));
    if (TCParamMatricule* p = FindByLevelCodeEntite(QStringLiteral("1"), niveau->GetSection()->GetCode()))
        return std::unique_ptr<TCParamMatricule>(p);
    if (TCParamMatricule* p = FindByLevelCodeEntite(QStringLiteral("0"), kSchool)) return std::unique_ptr<TCParamMatricule>(p);
    // The default when no scope has a format: characters 8 and 9 of the year as fixed text, one
    // letter, then three digits. For a year written "2023/2024" the prefix is "24" and a result
    // could be "24K305".
    return std::make_unique<TCParamMatricule>(CopyFromTo(Annee, 8, 9), 2, 2, QStringLiteral("2"), kGenerated, 1, 1,
                                              QStringLiteral("1"), kGenerated, 3, 3, QStringLiteral("2"), QStringLiteral("0"),
                                              QStringLiteral("0"), kSchool);
}

void TCParamMatricule::GarderPortee(const TCParamMatricule& Param)
{
    // The level is part of the key so that entities of different levels with the same code stay
    // apart: a class "6A" gives "3:6A".
    VerrouillerLignes(QStringLiteral("generation_matricule"), {Param.GetLevel() + QLatin1Char(':') + Param.GetCodeEntite()});
}

QString TCParamMatricule::Generate(const QString& CodeClasse, const QString& Annee, bool Sample)
{
    const std::unique_ptr<TCParamMatricule> p = FormatOfClass(CodeClasse, Annee);
    // The other overload only borrows the format, which p releases on return or on an exception.
    return Generate(p.get(), Sample);
}

QStringList TCParamMatricule::GenerateSeveral(const QString& CodeClasse, const QString& Annee, int Count)
{
    // Tested before FormatOfClass, so a request for nothing runs no query and cannot fail on an
    // unknown class.
    if (Count <= 0) return {};
    const std::unique_ptr<TCParamMatricule> p = FormatOfClass(CodeClasse, Annee);
    return GenerateSeveral(p.get(), Count);
}

// Works in rounds: draw as many candidates as are still missing, check them all with one
// statement, keep the free ones and start again. For a positive Count the result is a list of
// exactly Count different matricules, or an exception; it is never a shorter list.
QStringList TCParamMatricule::GenerateSeveral(const TCParamMatricule* Param, int Count)
{
    // The null test comes first, so a missing format is an error even when Count is 0.
    if (!Param) throw Exception(QStringLiteral("Vous devez indiquer le format de matricule."));
    if (Count <= 0) return {};
    const TCParamMatricule& p = *Param;
    const TComponent prefixe{p.Prefixe, p.PrefixeMin, p.PrefixeMax, p.PrefixeChar};
    const TComponent infixe{p.Infixe, p.InfixeMin, p.InfixeMax, p.InfixeChar};
    const TComponent suffixe{p.Suffixe, p.SuffixeMin, p.SuffixeMax, p.SuffixeChar};
    // Serial candidates are built below as head plus number, so this path also requires a
    // generated suffix; with a fixed or absent one the components are simply drawn.
    const bool serial = p.IsSerial() && suffixe.Generated();
    const TFormatPattern format = FormatPattern({&prefixe, &infixe, &suffixe});
    const QString& pattern = format.Pattern;
    const int minTotal = format.MinTotal, maxTotal = format.MaxTotal;
    const QString noFree =
        QStringLiteral("Impossible de générer un matricule libre : le format %1 n'en produit plus.").arg(ScopeText(p));

    TEntityQuery lecture(QStringLiteral("ProviderDonnee"));
    // The candidates already held in personne (upper case), in one statement.
    auto held = [&](const QStringList& candidates) {
        QMap<QString, QVariant> params;
        const QString in = InListe(candidates, params, QStringLiteral("m"));
        TClientDataSet& d = lecture.Open({QStringLiteral("SELECT mat FROM personne WHERE mat IN (") + in + QLatin1Char(')')}, params);
        QSet<QString> out;
        // The database may match a row whose case differs from the candidate's. Upper case here
        // and in the test on taken still pairs the two.
        for (d.First(); !d.Eof(); d.Next()) out.insert(d.FieldByName(QStringLiteral("mat")).AsString().toUpper());
        return out;
    };

    QStringList out;
    QSet<QString> tried;  // upper case
    const double space = serial ? 0 : prefixe.Choices() * infixe.Choices() * suffixe.Choices();
    // Serial formats: the head (prefix and infix) is drawn once and the numbers follow the highest
    // one of the scope.
    QString head;
    qint64 next = 1;
    const int width = std::max(p.SuffixeMax, 0);
    if (serial) {
        head = prefixe.Draw() + infixe.Draw();
        // Needed once only: the first number comes from this query and the later ones from
        // counting next up.
        TEntityQuery serie(QStringLiteral("ProviderDonneeSerie"));
        TClientDataSet& d = serie.Open(SerialStatement(p), {{QStringLiteral("pattern"), pattern},
                                                          {QStringLiteral("prefixe_infixe"), EscapeLike(head) + QLatin1Char('%')},
                                                          {QStringLiteral("code_entite"), p.CodeEntite}});
        if (!d.IsEmpty()) {
            d.First();
            const qint64 last = WholeNumber(CopyFromTo(d.FieldByName(QStringLiteral("mat")).AsString(), head.size() + 1, INT_MAX));
            // With head "24A", highest "24A007" and width 3, a Count of 3 tries "24A008", "24A009"
            // and "24A010". If the text after the head is not a whole number, next stays at 1 and
            // numbers already in use are weeded out by held.
            if (last >= 0) next = last + 1;
        }
    }
    int drawn = 0;
    // The allowance grows with the request: a Count of 50 allows 10000 + 100 = 10100 draws.
    // Repeats and candidates of the wrong length count too, so a format that cannot meet its
    // bounds also comes to an end.
    const int maxDrawn = kMaxAttempts + 2 * Count;
    while (out.size() < Count) {
        QStringList batch;
        // Only the shortfall is drawn: if 3 of 50 prove taken, the next batch holds 3.
        while (batch.size() < Count - out.size()) {
            if (++drawn > maxDrawn) throw Exception(noFree);
            QString candidate;
            if (serial) {
                candidate = head + PadLeft(QString::number(next++), QLatin1Char('0'), width);
                if (candidate.size() > maxTotal) throw Exception(noFree);
            } else {
                candidate = prefixe.Draw() + infixe.Draw() + suffixe.Draw();
            }
            if (candidate.size() < minTotal || candidate.size() > maxTotal) continue;
            if (tried.contains(candidate.toUpper())) {
                // Once every possible text has been tried, further draws can only repeat, so this
                // ends the search without using up maxDrawn.
                if (!serial && tried.size() >= space) throw Exception(noFree);
                continue;
            }
            // Recorded before the database is asked, so a candidate found taken is not put in a
            // later batch.
            tried.insert(candidate.toUpper());
            batch << candidate;
        }
        const QSet<QString> taken = held(batch);
        for (const QString& c : batch)
            if (!taken.contains(c.toUpper())) out << c;
        // The size is tested as well, so a format whose last free candidates just complete the
        // list still succeeds.
        if (!serial && out.size() < Count && tried.size() >= space) throw Exception(noFree);
    }
    return out;
}
