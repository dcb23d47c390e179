/*
 * Looks up languages in the langue table of a year and fills combo boxes with them. The three
 * finders check their arguments first and raise an exception on a bad one, then pass a statement
 * and a row rule to Find. A null result therefore means that the rule accepted no row, not that an
 * argument was missing.
 */
#include "UniteCLangue.h"

#include "TALVENFonctionsU.h"

namespace {
QString Select(const QString& annee)
{
    return QStringLiteral("SELECT `L`.`id`, `L`.`code`, `L`.`libelle` FROM ") + YearTable(annee, QStringLiteral("langue")) +
           QStringLiteral(" `L`");
}

TCLangue* Build(TDataSet& d)
{
    return new TCLangue(d.FieldByName(QStringLiteral("id")).AsInteger(), d.FieldByName(QStringLiteral("code")).AsString(),
                        d.FieldByName(QStringLiteral("libelle")).AsString());
}

// The object is built while q is still open and keeps no link to it; the caller owns it.
TCLangue* Find(const QStringList& sql, const QMap<QString, QVariant>& params, TResultRule rule)
{
    TEntityQuery q;
    TClientDataSet& d = q.Open(sql, params);
    return PickResultRow(d, rule) ? Build(d) : nullptr;
}
} // namespace

TCLangue::TCLangue(const QString& Code, const QString& Libelle) : Code(Code), Libelle(Libelle) {}
TCLangue::TCLangue(int Id, const QString& Code, const QString& Libelle) : Id(Id), Code(Code), Libelle(Libelle) {}
TCLangue::TCLangue(const TCLangue* Langue) : Id(Langue->Id), Code(Langue->Code), Libelle(Langue->Libelle) {}

TCLangue* TCLangue::FindByCode(const QString& Code, const QString& Annee)
{
    CheckNotBlank(Code, QStringLiteral("Vous devez passer le code en paramètre."));
    CheckNotBlank(Annee, MSG_PASSER_ANNEE);
    // The column is put in upper case, so the value must be as well: a plain "fr" would not equal
    // the 'FR' that UPPER returns.
    return Find({Select(Annee), QStringLiteral("WHERE UPPER(`L`.`code`) = :code")}, {{QStringLiteral("code"), UpperAZ(Code)}},
                TResultRule::Unique);
}

TCLangue* TCLangue::FindByLibelle(const QString& Libelle, const QString& Annee)
{
    CheckNotBlank(Libelle, QStringLiteral("Vous devez indiquer le libellé."));
    CheckNotBlank(Annee, MSG_INDIQUER_ANNEE);
    return Find({Select(Annee), QStringLiteral("WHERE UPPER(`L`.`libelle`) = :libelle")},
                {{QStringLiteral("libelle"), UpperAZ(Libelle)}}, TResultRule::Unique);
}

TCLangue* TCLangue::FindById(const QString& Annee, int Id)
{
    // Identifiers start at 1: 0 or a negative number raises an exception instead of giving null.
    // The year comes first in this finder, unlike in the two others.
    if (Id < 1) throw Exception(QStringLiteral("Vous devez passer l'identifiant en paramètre."));
    CheckNotBlank(Annee, MSG_PASSER_ANNEE);
    return Find({Select(Annee) + QStringLiteral(" WHERE `L`.`id` = :id")}, {{QStringLiteral("id"), Id}}, TResultRule::Last);
}

void TCLangue::LoadComboboxLangue(QComboBox* Combobox, const QString& Annee)
{
    CheckLoadArgs(Combobox, Annee);
    // The old items and their objects go before the query runs, so a pointer taken from the list
    // earlier must not be used after this call.
    FreeComboboxLangue(Combobox);
    TEntityQuery q;
    TClientDataSet& d = q.Open({Select(Annee) + QStringLiteral(" ORDER BY `L`.`Libelle` ASC")});
    AddRowObjects(Combobox, d, Build, &TCLangue::GetLibelle, false);
}

void TCLangue::FreeComboboxLangue(QComboBox* Combobox)
{
    FreeComboboxObjects(Combobox);
}
