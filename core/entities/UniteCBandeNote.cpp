#include "UniteCBandeNote.h"

#include "TALVENFonctionsU.h"

#include <QLocale>
#include <cmath>

namespace {
const QString kAnnee = QStringLiteral("Vous devez indiquer l'année scolaire.");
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
    CheckNotBlank(Annee, kAnnee);
    return Find(b, Annee, {QStringLiteral("WHERE %1 = :%2 AND `L`.`code` = :code_langue").arg(Col(b, b.Cle), b.Cle)},
                {{b.Cle, Cle}, {QStringLiteral("code_langue"), CodeLangue}});
}

TCBandeNote* TCBandeNote::FindById(const TBareme& b, int Id, const QString& Annee)
{
    if (Id < 1) throw Exception(QStringLiteral("Vous devez indiquer l'identifiant."));
    CheckNotBlank(Annee, kAnnee);
    return Find(b, Annee, {QStringLiteral("WHERE %1 = :id").arg(Col(b, QStringLiteral("id")))}, {{QStringLiteral("id"), Id}});
}

TCBandeNote* TCBandeNote::FindByNote(const TBareme& b, double Note, const QString& CodeLangue, const QString& Annee)
{
    if (Note < 0) throw Exception(QStringLiteral("La note doit être supérieure ou égale à zéro."));
    CheckNotBlank(CodeLangue, kLangue);
    CheckNotBlank(Annee, kAnnee);
    const QString inf = Col(b, QStringLiteral("inf")), sup = Col(b, QStringLiteral("sup"));
    return Find(b, Annee,
                {QStringLiteral("WHERE `L`.`code` = :code_langue AND %1 <= :note").arg(inf),
                 QStringLiteral("AND IF(%1 = '1', %2 >= :note, %2 > :note)").arg(Col(b, QStringLiteral("inc_sup")), sup)},
                {{QStringLiteral("code_langue"), CodeLangue}, {QStringLiteral("note"), Note}}, true);
}

bool TCBandeNote::MemeBorne(double a, double b)
{
    return std::fabs(a - b) < 0.005;
}

TCBandeNote::TSommet TCBandeNote::SommetBareme(const QString& Table, int IdLangue)
{
    TEntityQuery q(QStringLiteral("ProviderDonneeSommetBareme"), true);
    TClientDataSet& d = q.Open({QStringLiteral("SELECT sup, inc_sup FROM `%1`").arg(Table),
                                QStringLiteral("WHERE id_langue = :id_langue"),
                                QStringLiteral("ORDER BY sup DESC, inf DESC LIMIT 1 FOR UPDATE")},
                               {{QStringLiteral("id_langue"), IdLangue}});
    TSommet s;
    if (d.IsEmpty()) return s;
    d.First();
    s.BorneInferieure = d.FieldByName(QStringLiteral("sup")).AsFloat();
    s.Complet = MemeBorne(s.BorneInferieure, 20) && d.FieldByName(QStringLiteral("inc_sup")).AsString() == QStringLiteral("1");
    return s;
}

QString TCBandeNote::ControleNouvelleBande(const QString& Table, int IdLangue, double Inf, double Sup)
{
    if (!(Inf >= 0 && Inf <= 20)) return QStringLiteral("Vous devez indiquer une valeur correcte pour la borne inférieure.");
    if (!(Sup >= 0 && Sup <= 20)) return QStringLiteral("Vous devez indiquer une valeur correcte pour la borne supérieure.");
    const TSommet s = SommetBareme(Table, IdLangue);
    if (s.Complet)
        return QStringLiteral("Le barème de cette langue va déjà jusqu'à 20 inclus : aucune bande ne peut y être ajoutée.");
    if (!MemeBorne(Inf, s.BorneInferieure))
        return QStringLiteral("La borne inférieure d'une nouvelle bande doit être la borne supérieure de la dernière bande de "
                              "cette langue (%1).")
            .arg(QLocale().toString(s.BorneInferieure, 'f', 2));
    if (Inf > Sup || (MemeBorne(Inf, Sup) && !MemeBorne(Sup, 20)))
        return QStringLiteral("La borne inférieure doit être plus petite que la borne supérieure.");
    return QString();
}

QString TCBandeNote::ControleSuppression(const QString& Table, int Id)
{
    TEntityQuery q(QStringLiteral("ProviderDonneeControleSuppressionBande"), true);
    TClientDataSet& d =
        q.Open({QStringLiteral("SELECT B.id, (SELECT COUNT(*) FROM `%1` H WHERE H.id_langue = B.id_langue AND H.id <> B.id").arg(Table),
                QStringLiteral("AND (H.inf > B.inf OR (H.inf = B.inf AND H.sup > B.sup))) AS au_dessus"),
                QStringLiteral("FROM `%1` B WHERE B.id = :id").arg(Table)},
               {{QStringLiteral("id"), Id}});
    if (d.IsEmpty()) return QStringLiteral("Cette bande n'existe plus : la liste a été modifiée entre-temps.");
    d.First();
    if (d.FieldByName(QStringLiteral("au_dessus")).AsInteger() > 0)
        return QStringLiteral("Vous devez commencer à supprimer depuis la borne supérieure.");
    return QString();
}
