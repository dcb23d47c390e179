/*
 * Finds one row of a year's cotes table with its language, by cote and language, by id, or by the
 * mark its bounds contain. The finders differ only in their checks and their WHERE clause; Find
 * does the reading and turns the row into objects. A search without a match gives nullptr, while
 * several matches raise. Whoever calls a finder owns the object it returns.
 */
#include "UniteCCote.h"

#include "TALVENFonctionsU.h"

namespace {
const QString kAnnee = QStringLiteral("Vous devez indiquer l'année scolaire.");
const QString kLangue = QStringLiteral("Vous devez indiquer le code de la langue.");

// Every condition relies on the aliases C and L set here, and follows the FROM line, so it has to
// open with WHERE. Its text goes into the statement unchanged, which is why the finders pass their
// values by name in params.
TCCote* Find(const QString& annee, const QStringList& condition, const QMap<QString, QVariant>& params,
             bool cleanLeftover = false)
{
    TEntityQuery q(QStringLiteral("ProviderDonnee"), cleanLeftover);
    TClientDataSet& d = q.Open(
        QStringList{QStringLiteral("SELECT `C`.`id`, `C`.`cote`, `C`.`inf`, `C`.`sup`, `C`.`inc_sup`,"),
                    QStringLiteral("`L`.`id` AS `id_langue`, `L`.`code` AS `code_langue`, `L`.`libelle` AS `libelle_langue`"),
                    QStringLiteral("FROM ") + YearTable(annee, QStringLiteral("cotes")) + QStringLiteral(" `C` INNER JOIN ") +
                        YearTable(annee, QStringLiteral("langue")) + QStringLiteral(" `L` ON `L`.`id` = `C`.`id_langue`")}
            + condition,
        params);
    if (!PickResultRow(d, TResultRule::Unique, QStringLiteral("Impossible de retourner un élément unique."))) return nullptr;
    // Belongs to the TCCote built next, whose unique_ptr frees it; it must not be deleted or
    // shared with another object.
    auto* langue = new TCLangue(d.FieldByName(QStringLiteral("id_langue")).AsInteger(),
                                d.FieldByName(QStringLiteral("code_langue")).AsString(),
                                d.FieldByName(QStringLiteral("libelle_langue")).AsString());
    return new TCCote(d.FieldByName(QStringLiteral("id")).AsInteger(), d.FieldByName(QStringLiteral("cote")).AsString(), langue,
                      d.FieldByName(QStringLiteral("inf")).AsFloat(), d.FieldByName(QStringLiteral("sup")).AsFloat(),
                      d.FieldByName(QStringLiteral("inc_sup")).AsString() == QStringLiteral("1"));
}
} // namespace

TCCote::TCCote(const QString& cote, TCLangue* Langue, double Inf, double Sup, bool IncSup)
    : TCCote(0, cote, Langue, Inf, Sup, IncSup)
{
}
// Takes ownership of Langue and stores the bounds as given, without checking that Inf is below
// Sup.
TCCote::TCCote(int Id, const QString& cote, TCLangue* Langue, double Inf, double Sup, bool IncSup)
    : Id(Id), cote(cote), Langue(Langue), Inf(Inf), Sup(Sup), IncSup(IncSup)
{
}

TCCote* TCCote::FindByCoteAndLangue(const QString& cote, const QString& CodeLangue, const QString& Annee)
{
    CheckNotBlank(cote, QStringLiteral("Vous devez indiquer le code."));
    CheckNotBlank(CodeLangue, kLangue);
    CheckNotBlank(Annee, kAnnee);
    return Find(Annee, {QStringLiteral("WHERE `C`.`cote` = :cote AND `L`.`code` = :code_langue")},
                {{QStringLiteral("cote"), cote}, {QStringLiteral("code_langue"), CodeLangue}});
}

TCCote* TCCote::FindById(int Id, const QString& Annee)
{
    if (Id < 1) throw Exception(QStringLiteral("Vous devez indiquer l'identifiant."));
    CheckNotBlank(Annee, kAnnee);
    return Find(Annee, {QStringLiteral("WHERE `C`.`id` = :id")}, {{QStringLiteral("id"), Id}});
}

// Zero is accepted and no upper limit is checked: a mark beyond the last band simply matches
// nothing.
TCCote* TCCote::GetCCote(double Note, const QString& CodeLangue, const QString& Annee)
{
    if (Note < 0) throw Exception(QStringLiteral("La note doit être supérieure ou égale à zéro."));
    CheckNotBlank(CodeLangue, kLangue);
    CheckNotBlank(Annee, kAnnee);
    // The lower bound is always included, the upper one only when inc_sup is '1'. For a band from
    // 16 to 20, a mark of 20 matches with '1' because 20 >= 20, but not otherwise because 20 > 20
    // is false.
    return Find(Annee,
                {QStringLiteral("WHERE `L`.`code` = :code_langue AND `C`.`inf` <= :note"),
                 QStringLiteral("AND IF(`C`.`inc_sup` = '1', `C`.`sup` >= :note, `C`.`sup` > :note)")},
                {{QStringLiteral("code_langue"), CodeLangue}, {QStringLiteral("note"), Note}}, true);
}
