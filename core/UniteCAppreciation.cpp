/*
 * Looks up one band of a school year's appreciation scale, by code and language, by id, or by the
 * mark it contains. Each finder checks its arguments, then hands a WHERE clause and its named
 * values to Find, which adds them to a common SELECT and builds the band with its language from
 * the single row. The result is a new object that nothing here keeps, so the caller has to delete
 * it.
 */
#include "UniteCAppreciation.h"

#include "TALVENFonctionsU.h"

namespace {
const QString kAnnee = QStringLiteral("Vous devez indiquer l'année scolaire.");
const QString kLangue = QStringLiteral("Vous devez indiquer le code de la langue.");

// The condition is appended as it stands after the FROM line, so it must start with WHERE and use
// the aliases A and L; values go through params. The inner join drops a band whose id_langue
// matches no language row, which then counts as not found.
TCAppreciation* Find(const QString& annee, const QStringList& condition, const QMap<QString, QVariant>& params,
                     bool cleanLeftover = false)
{
    TEntityQuery q(QStringLiteral("ProviderDonnee"), cleanLeftover);
    TClientDataSet& d = q.Open(
        QStringList{QStringLiteral("SELECT `A`.`id`, `A`.`code`, `A`.`libelle`, `A`.`inf`, `A`.`sup`, `A`.`inc_sup`,"),
                    QStringLiteral("`L`.`id` AS `id_langue`, `L`.`code` AS `code_langue`, `L`.`libelle` AS `libelle_langue`"),
                    QStringLiteral("FROM ") + YearTable(annee, QStringLiteral("appreciations")) + QStringLiteral(" `A` INNER JOIN ") +
                        YearTable(annee, QStringLiteral("langue")) + QStringLiteral(" `L` ON `L`.`id` = `A`.`id_langue`")}
            + condition,
        params);
    if (!PickResultRow(d, TResultRule::Unique, QStringLiteral("Impossible de retourner un élément unique."))) return nullptr;
    auto* langue = new TCLangue(d.FieldByName(QStringLiteral("id_langue")).AsInteger(),
                                d.FieldByName(QStringLiteral("code_langue")).AsString(),
                                d.FieldByName(QStringLiteral("libelle_langue")).AsString());
    // The band takes over the language just created and deletes it with itself. Only the text "1"
    // in inc_sup includes the upper bound, the same test as in the SQL of GetAppreciation; the two
    // must stay in step.
    return new TCAppreciation(d.FieldByName(QStringLiteral("id")).AsInteger(), d.FieldByName(QStringLiteral("code")).AsString(),
                              d.FieldByName(QStringLiteral("libelle")).AsString(), langue,
                              d.FieldByName(QStringLiteral("inf")).AsFloat(), d.FieldByName(QStringLiteral("sup")).AsFloat(),
                              d.FieldByName(QStringLiteral("inc_sup")).AsString() == QStringLiteral("1"));
}
} // namespace

// Leaves the id at 0, a value FindById refuses.
TCAppreciation::TCAppreciation(const QString& Code, const QString& Libelle, TCLangue* Langue, double Inf, double Sup,
                               bool IncSup)
    : TCAppreciation(0, Code, Libelle, Langue, Inf, Sup, IncSup)
{
}
TCAppreciation::TCAppreciation(int Id, const QString& Code, const QString& Libelle, TCLangue* Langue, double Inf, double Sup,
                               bool IncSup)
    : Id(Id), Code(Code), Libelle(Libelle), Langue(Langue), Inf(Inf), Sup(Sup), IncSup(IncSup)
{
}

TCAppreciation* TCAppreciation::FindByCodeAndLangue(const QString& Code, const QString& CodeLangue, const QString& Annee)
{
    CheckNotBlank(Code, QStringLiteral("Vous devez indiquer le code."));
    CheckNotBlank(CodeLangue, kLangue);
    CheckNotBlank(Annee, kAnnee);
    return Find(Annee, {QStringLiteral("WHERE `A`.`code` = :code AND `L`.`code` = :code_langue")},
                {{QStringLiteral("code"), Code}, {QStringLiteral("code_langue"), CodeLangue}});
}

TCAppreciation* TCAppreciation::FindById(int Id, const QString& Annee)
{
    if (Id < 1) throw Exception(QStringLiteral("Vous devez indiquer l'identifiant."));
    CheckNotBlank(Annee, kAnnee);
    return Find(Annee, {QStringLiteral("WHERE `A`.`id` = :id")}, {{QStringLiteral("id"), Id}});
}

TCAppreciation* TCAppreciation::GetAppreciation(double Note, const QString& CodeLangue, const QString& Annee)
{
    if (Note < 0) throw Exception(QStringLiteral("La note doit être supérieure ou égale à zéro."));
    CheckNotBlank(CodeLangue, kLangue);
    CheckNotBlank(Annee, kAnnee);
    // With bands 10 to 12 and 12 to 14, both with inc_sup at 0, a mark of 12 fails 12 > 12 in the
    // first and matches only the second. Were inc_sup "1" on the first, both would match and Find
    // would raise. A mark in a gap or above the last band gives nullptr.
    return Find(Annee,
                {QStringLiteral("WHERE `L`.`code` = :code_langue AND `A`.`inf` <= :note"),
                 QStringLiteral("AND IF(`A`.`inc_sup` = '1', `A`.`sup` >= :note, `A`.`sup` > :note)")},
                {{QStringLiteral("code_langue"), CodeLangue}, {QStringLiteral("note"), Note}}, true);
}
