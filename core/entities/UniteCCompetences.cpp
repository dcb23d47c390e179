/*
 * Looks up the single competence entry of a class subject for one period, starting either from the
 * class and subject codes or from the number of the classe_matiere row. Both public methods only
 * assemble the tables and the WHERE line; Find adds the period parameters, runs the query and
 * builds the object. The SQL fragments share the aliases CM and CP, so a change to one must be
 * carried through to the others.
 */
#include "UniteCCompetences.h"

#include "TALVENFonctionsU.h"

namespace {
const QString kNonUnique = QStringLiteral("Impossible de retourner un élément unique.");

// params is taken by value, so the two period keys are added to a copy. The object returned keeps
// typeSession and Session as passed in, not as stored: for "2" with Session "1" the query binds
// NULL, yet GetSession returns "1". The caller owns the object.
TCCompetences* Find(const QStringList& sql, QMap<QString, QVariant> params, const QString& typeSession, const QString& Session)
{
    params.insert(QStringLiteral("typesession"), typeSession);
    // The year's competence (typeSession "2") has no period number.
    params.insert(QStringLiteral("session"), typeSession == QStringLiteral("2") || Session.isEmpty()
                                                 ? QVariant(QMetaType(QMetaType::QString))
                                                 : QVariant(Session));
    TEntityQuery q;
    TClientDataSet& d = q.Open(sql, params);
    if (!PickResultRow(d, TResultRule::Unique, kNonUnique)) return nullptr;
    return new TCCompetences(d.FieldByName(QStringLiteral("id_competence")).AsInteger(),
                             d.FieldByName(QStringLiteral("id_classe_matiere")).AsInteger(), typeSession, Session,
                             d.FieldByName(QStringLiteral("lib_competence")).AsString());
}

const QString kSelect = QStringLiteral(
    "SELECT CP.id AS id_competence, CM.num AS id_classe_matiere, CM.classe, CM.matiere, CP.lib_competence");
// Follows directly after the name of the competences table, hence the leading space. <=> is
// MySQL's null-safe equality: with a NULL parameter it matches rows whose session is NULL, where =
// would match none.
const QString kPeriod = QStringLiteral(" CP ON CP.id_classe_matiere = CM.num AND CP.typesession=:typesession AND CP.`session` <=> :session");
} // namespace

TCCompetences* TCCompetences::FindByClasseAndSubject(const QString& CodeClasse, const QString& CodeMatiere,
                                                     const QString& typeSession, const QString& Session, const QString& Annee)
{
    // The arguments are checked before any table name is built from the year.
    CheckNotBlank(CodeClasse, QStringLiteral("Vous devez indiquer le code de la classe."));
    CheckNotBlank(CodeMatiere, QStringLiteral("Vous devez indiquer le code de la matière."));
    CheckNotBlank(Annee, MSG_INDIQUER_ANNEE);
    return Find({kSelect,
                 QStringLiteral("FROM ") + YearTable(Annee, QStringLiteral("classe_matiere")) + QStringLiteral(" CM INNER JOIN ") +
                     YearTable(Annee, QStringLiteral("classe")) + QStringLiteral(" C ON C.code=CM.classe INNER JOIN ") +
                     YearTable(Annee, QStringLiteral("matiere")) + QStringLiteral(" M ON M.code=CM.matiere"),
                 QStringLiteral("INNER JOIN ") + YearTable(Annee, QStringLiteral("competences")) + kPeriod,
                 QStringLiteral("WHERE `C`.`code` = :codeclasse AND `M`.`code` = :codematiere")},
                {{QStringLiteral("codeclasse"), CodeClasse}, {QStringLiteral("codematiere"), CodeMatiere}}, typeSession, Session);
}

// Skips the class and subject tables, since the number already identifies the classe_matiere row.
TCCompetences* TCCompetences::FindByIdClasseMatierre(int IdClasseMatiere, const QString& typeSession, const QString& Session,
                                                     const QString& Annee)
{
    CheckNotBlank(Annee, MSG_INDIQUER_ANNEE);
    return Find({kSelect,
                 QStringLiteral("FROM ") + YearTable(Annee, QStringLiteral("classe_matiere")) + QStringLiteral(" CM INNER JOIN ") +
                     YearTable(Annee, QStringLiteral("competences")) + kPeriod,
                 QStringLiteral("WHERE CM.num = :id_classe_matiere")},
                {{QStringLiteral("id_classe_matiere"), IdClasseMatiere}}, typeSession, Session);
}
