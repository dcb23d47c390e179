/*
 * Finds grade-letter bands by letter, by id or by mark. The searches themselves are those of
 * TCBandeNote; this class supplies the description of its table and the function that creates a
 * TCCote from a row.
 */
#include "UniteCCote.h"

#include "Database.h"

namespace {
// Built once, on the first call, then shared. The creating function must return a TCCote, because
// the static_cast in each finder relies on it.
const TCBandeNote::TBareme& Bareme()
{
    static const TCBandeNote::TBareme b{QStringLiteral("cotes"), QStringLiteral("C"), QStringLiteral("cote"),
                                        {QStringLiteral("cote")}, [](TDataSet& d) -> TCBandeNote* {
                                            return new TCCote(d.FieldByName(QStringLiteral("cote")).AsString(), nullptr, 0, 0,
                                                              false);
                                        }};
    return b;
}
} // namespace

TCCote::TCCote(const QString& cote, TCLangue* Langue, double Inf, double Sup, bool IncSup)
    : TCCote(0, cote, Langue, Inf, Sup, IncSup)
{
}
TCCote::TCCote(int Id, const QString& cote, TCLangue* Langue, double Inf, double Sup, bool IncSup)
    : TCBandeNote(Id, Langue, Inf, Sup, IncSup), cote(cote)
{
}

TCCote* TCCote::FindByCoteAndLangue(const QString& cote, const QString& CodeLangue, const QString& Annee)
{
    return static_cast<TCCote*>(FindByCle(Bareme(), cote, CodeLangue, Annee));
}

TCCote* TCCote::FindById(int Id, const QString& Annee)
{
    // The base name is spelled out because the FindById of this class hides the inherited one.
    return static_cast<TCCote*>(TCBandeNote::FindById(Bareme(), Id, Annee));
}

TCCote* TCCote::GetCCote(double Note, const QString& CodeLangue, const QString& Annee)
{
    return static_cast<TCCote*>(FindByNote(Bareme(), Note, CodeLangue, Annee));
}
