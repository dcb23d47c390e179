#include "UniteCBandeNote.h"

#include "TALVENFonctionsU.h"

namespace {
const QString kLangue = QStringLiteral("Vous devez indiquer le code de la langue.");

// `X`.`column` for the alias of the scale.
QString Col(const TCBandeNote::TBareme& b, const QString& column)
{
    return QStringLiteral("`%1`.`%2`").arg(b.Alias, column);
}
} // namespace

TCBandeNote::TCBandeNote(int Id, TCLangue* Langue, double Inf, double Sup, bool IncSup)
    : Id(Id), Langue(Langue), Inf(Inf), Sup(Sup), IncSup(IncSup)
{
}

TCBandeNote* TCBandeNote::Find(const TBareme& b, const QString& annee, const QStringList& condition,
                               const QMap<QString, QVariant>& params, bool cleanLeftover)
{
    QStringList select;
    const QStringList columns =
        QStringList{QStringLiteral("id")} + b.Textes + QStringList{QStringLiteral("inf"), QStringLiteral("sup"), QStringLiteral("inc_sup")};
    for (const QString& c : columns) select << Col(b, c);
    TEntityQuery q(QStringLiteral("ProviderDonnee"), cleanLeftover);
    TClientDataSet& d = q.Open(
        QStringList{QStringLiteral("SELECT ") + select.join(QStringLiteral(", ")) + QLatin1Char(','),
                    QStringLiteral("`L`.`id` AS `id_langue`, `L`.`code` AS `code_langue`, `L`.`libelle` AS `libelle_langue`"),
                    QStringLiteral("FROM ") + YearTable(annee, b.Table) + QStringLiteral(" `%1` INNER JOIN ").arg(b.Alias) +
                        YearTable(annee, QStringLiteral("langue")) + QStringLiteral(" `L` ON `L`.`id` = ") + Col(b, QStringLiteral("id_langue"))}
            + condition,
        params);
    if (!PickResultRow(d, TResultRule::Unique, QStringLiteral("Impossible de retourner un élément unique."))) return nullptr;
    auto* langue = new TCLangue(d.FieldByName(QStringLiteral("id_langue")).AsInteger(),
                                d.FieldByName(QStringLiteral("code_langue")).AsString(),
                                d.FieldByName(QStringLiteral("libelle_langue")).AsString());
    TCBandeNote* bande = b.Creer(d);
    bande->Id = d.FieldByName(QStringLiteral("id")).AsInteger();
    bande->Langue.reset(langue);
    bande->Inf = d.FieldByName(QStringLiteral("inf")).AsFloat();
    bande->Sup = d.FieldByName(QStringLiteral("sup")).AsFloat();
    bande->IncSup = d.FieldByName(QStringLiteral("inc_sup")).AsString() == QStringLiteral("1");
    return bande;
}

TCBandeNote* TCBandeNote::FindByCle(const TBareme& b, const QString& Cle, const QString& CodeLangue, const QString& Annee)
{
    CheckNotBlank(Cle, QStringLiteral("Vous devez indiquer le code."));
    CheckNotBlank(CodeLangue, kLangue);
    CheckNotBlank(Annee, MSG_INDIQUER_ANNEE);
    return Find(b, Annee, {QStringLiteral("WHERE %1 = :%2 AND `L`.`code` = :code_langue").arg(Col(b, b.Cle), b.Cle)},
                {{b.Cle, Cle}, {QStringLiteral("code_langue"), CodeLangue}});
}

TCBandeNote* TCBandeNote::FindById(const TBareme& b, int Id, const QString& Annee)
{
    if (Id < 1) throw Exception(QStringLiteral("Vous devez indiquer l'identifiant."));
    CheckNotBlank(Annee, MSG_INDIQUER_ANNEE);
    return Find(b, Annee, {QStringLiteral("WHERE %1 = :id").arg(Col(b, QStringLiteral("id")))}, {{QStringLiteral("id"), Id}});
}

TCBandeNote* TCBandeNote::FindByNote(const TBareme& b, double Note, const QString& CodeLangue, const QString& Annee)
{
    if (Note < 0) throw Exception(QStringLiteral("La note doit être supérieure ou égale à zéro."));
    CheckNotBlank(CodeLangue, kLangue);
    CheckNotBlank(Annee, MSG_INDIQUER_ANNEE);
    const QString inf = Col(b, QStringLiteral("inf")), sup = Col(b, QStringLiteral("sup"));
    return Find(b, Annee,
                {QStringLiteral("WHERE `L`.`code` = :code_langue AND %1 <= :note").arg(inf),
                 QStringLiteral("AND IF(%1 = '1', %2 >= :note, %2 > :note)").arg(Col(b, QStringLiteral("inc_sup")), sup)},
                {{QStringLiteral("code_langue"), CodeLangue}, {QStringLiteral("note"), Note}}, true);
}
