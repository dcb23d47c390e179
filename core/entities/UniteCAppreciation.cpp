/*
 * Ties the appreciation scale to the finders of the shared band class: it supplies the table, key
 * and text columns and a function that makes an empty band, and hands them over with the search
 * values. Checks, queries and the choice of the row happen in the base class, which then completes
 * the band it returns.
 */
#include "UniteCAppreciation.h"

#include "Database.h"

namespace {
const TCBandeNote::TBareme& Bareme()
{
    static const TCBandeNote::TBareme b{QStringLiteral("appreciations"), QStringLiteral("A"), QStringLiteral("code"),
                                        {QStringLiteral("code"), QStringLiteral("libelle")}, [](TDataSet& d) -> TCBandeNote* {
                                            // Only the two texts come from the row here; the null
                                            // language and zero bounds are placeholders that
                                            // Construire overwrites before a finder returns the
                                            // band.
                                            return new TCAppreciation(d.FieldByName(QStringLiteral("code")).AsString(),
                                                                      d.FieldByName(QStringLiteral("libelle")).AsString(),
                                                                      nullptr, 0, 0, false);
                                        }};
    return b;
}
} // namespace

TCAppreciation::TCAppreciation(const QString& Code, const QString& Libelle, TCLangue* Langue, double Inf, double Sup,
                               bool IncSup)
    : TCAppreciation(0, Code, Libelle, Langue, Inf, Sup, IncSup)
{
}
TCAppreciation::TCAppreciation(int Id, const QString& Code, const QString& Libelle, TCLangue* Langue, double Inf, double Sup,
                               bool IncSup)
    : TCBandeNote(Id, Langue, Inf, Sup, IncSup), Code(Code), Libelle(Libelle)
{
}

TCAppreciation* TCAppreciation::FindByCodeAndLangue(const QString& Code, const QString& CodeLangue, const QString& Annee)
{
    // The downcast holds because this scale's Creer makes nothing but TCAppreciation; a null
    // result stays null.
    return static_cast<TCAppreciation*>(FindByCle(Bareme(), Code, CodeLangue, Annee));
}

TCAppreciation* TCAppreciation::FindById(int Id, const QString& Annee)
{
    return static_cast<TCAppreciation*>(TCBandeNote::FindById(Bareme(), Id, Annee));
}

TCAppreciation* TCAppreciation::GetAppreciation(double Note, const QString& CodeLangue, const QString& Annee)
{
    return static_cast<TCAppreciation*>(FindByNote(Bareme(), Note, CodeLangue, Annee));
}
