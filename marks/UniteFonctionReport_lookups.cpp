// Shared marks lookups: period and derogation-type lists, minimum payment, head teacher test,
// school-wide average and ranked head count of a class.

#include "UniteFonctionReport.h"
#include "UniteFonctionReport_internal.h"

#include "ApplicationConstants.h"
#include "TQDataModuleU.h"

namespace MarksSql {
namespace {
// Shared body of Exec and InsertSelect. The statement runs the same way for both, and lignesLues
// only picks which count goes back: the ExecSQL result, or the rows its SELECT gave.
qint64 Executer(const QString& statement, const Params& params, bool lignesLues)
{
    TSQLQuery q(nullptr, TQDataModule->TQSQLConnection);
    q.SQL << statement;
    // Keys go in as stored, without the colon that marks them in the SQL text, which is also how
    // TLignesInsert fills its params.
    for (auto it = params.cbegin(); it != params.cend(); ++it) q.Bind(it.key(), it.value());
    const qint64 n = q.ExecSQL();
    // RecordsSelected describes the statement just run, so it must be read after ExecSQL and from
    // the same q.
    return lignesLues ? q.RecordsSelected() : n;
}
} // namespace

qint64 Exec(const QString& statement, const Params& params) { return Executer(statement, params, false); }

qint64 InsertSelect(const QString& statement, const Params& params) { return Executer(statement, params, true); }
} // namespace MarksSql

namespace {
// The average table and period condition of a period code ("S"+n, "T"+n, "AN"); false for another code.
bool PeriodOf(const QString& session, QString& table, QString& condition)
{
    // Only the last character serves as the period number: "S3" gives moyenne_seq and sequence
    // '3', "T2" gives moyenne_trim and trimestre '2'.
    const QString last = session.right(1);
    if (session.startsWith(QLatin1Char('S'))) {
        table = QStringLiteral("moyenne_seq");
        // The condition starts with " AND" and uses the alias M, so callers must name the table M
        // and append the text after an existing WHERE test.
        condition = QStringLiteral(" AND M.`sequence` = ") + QuotedStr(last);
    } else if (session.startsWith(QLatin1Char('T'))) {
        table = QStringLiteral("moyenne_trim");
        condition = QStringLiteral(" AND M.trimestre = ") + QuotedStr(last);
    } else if (session == QLatin1String("AN")) {
        table = QStringLiteral("moyenne_an");
        // The annual table takes no period filter, so the caller's WHERE stays as it is.
        condition.clear();
    } else {
        return false;
    }
    return true;
}
} // namespace

void FillComboboxSessions(QComboBox* Combobox, [[maybe_unused]] quint8 Flag)
{
    Combobox->clear();
    // Each period once: a second "7" would be the same make-up session listed twice.
    for (int i = 1; i <= 7; ++i) Combobox->addItem(QString::number(i));
    Combobox->setCurrentIndex(0);
}

// With AvecToutes the entries shift by one: index 0 is the "all" entry and type i sits at index i
// + 1. Code that turns the current index back into a type must allow for this.
void FillComboboxTypesDerogation(QComboBox* Combobox, int N, bool AvecToutes)
{
    Combobox->clear();
    if (AvecToutes) Combobox->addItem(QStringLiteral("Toutes les dérogations"));
    // Both bounds matter: an N above the size of TypesDerogation stops at the end of the list, and
    // N of 0 or less adds no type.
    for (int i = 0; i < N && i < TypesDerogation.size(); ++i) Combobox->addItem(TypesDerogation.at(i));
    // The list is empty when AvecToutes is false and no type was added, and -1 then means no
    // selection.
    Combobox->setCurrentIndex(Combobox->count() > 0 ? 0 : -1);
}

// The minimum is held by the level, reached through the class's niv. An unknown class and a null
// amount both give 0.
double CalculVersementMin(const QString& CodeClasse)
{
    try {
        TEntityQuery q(QStringLiteral("providerdonneeCalculVersementMin"), true);
        return MarksSql::FirstFloatOrZero(
            q.Open({QStringLiteral("SELECT versement_min FROM niveau N INNER JOIN classe C on C.niv = N.code WHERE C.code = :classe")},
                   {{QStringLiteral("classe"), CodeClasse}}),
            QStringLiteral("versement_min"));
    } catch (const std::exception& e) {
        // No return follows, so Relancer has to leave by throwing.
        Relancer(e, QStringLiteral("Impossible d'effectuer cette opération, une erreur est survenue:\r\n"));
    }
}

bool EstProfTitulaire(const QString& Matricule, const QString& CodeClasse, const QString& Annee)
{
    TEntityQuery q(QStringLiteral("providerdonneeEstProfTitulaire"), true);
    TClientDataSet& d = q.Open({QStringLiteral("SELECT C.prof_titulaire FROM Classe C"), QStringLiteral("WHERE C.code = :classe")},
                               {{QStringLiteral("classe"), CodeClasse}});
    if (d.IsEmpty()) return false;
    d.First();
    const TField f = d.FieldByName(QStringLiteral("prof_titulaire"));
    // The null test comes first, so a class with no head teacher gives false even for an empty
    // Matricule.
    return !f.IsNull() && f.AsString() == Matricule;
}

double GetMoyenneGeneraleEtablissement(const QString& Session, bool EnRegle)
{
    QString table, condition;
    // An unknown period code gives 0, the same result as a period without averages.
    if (!PeriodOf(Session, table, condition)) return 0;
    // Each student's row weighs the same, whatever the class size. Negative averages are left out:
    // 10, 14 and -1 give 12.
    QStringList sql{QStringLiteral("SELECT AVG(M.moyenne) AS moyenne_gen FROM ") + table +
                        QStringLiteral(" M INNER JOIN eleve E ON E.mat = M.eleve"),
                    QStringLiteral("WHERE M.moyenne >= 0") + condition + QStringLiteral(" AND E.exclu = '0'")};
    if (EnRegle) sql << QStringLiteral("AND E.en_regle = '1' ");
    TEntityQuery q(QStringLiteral("providerdonneeGetMoyenneGeneraleEtablissement"), true);
    TClientDataSet& d = q.Open(sql);
    if (d.IsEmpty()) return 0;
    d.First();
    const TField f = d.FieldByName(QStringLiteral("moyenne_gen"));
    // AVG without GROUP BY returns one row even when nothing matches, with a null value, so this
    // test is what turns "no averages" into 0.
    return f.IsNull() ? 0 : f.AsFloat();
}

int GetEffectifMoyennesClasse(const QString& CodeClasse, const QString& Session, int& Garcons, int& Filles, bool EnRegle)
{
    QString table, condition;
    // Thrown before Garcons and Filles are written, so they keep the caller's values.
    if (!PeriodOf(Session, table, condition)) throw Exception(QStringLiteral("Erreur lors du calcul du nombre de moyennes."));
    // A student whose sexe is neither M nor F, or is null, counts in the total only. With 16 M, 13
    // F and 1 null the result is 30, 16 and 13, so the total should not be rebuilt from the two
    // parts.
    QStringList sql{QStringLiteral("SELECT COUNT(*) AS effectif_classe, SUM(IF(E.sexe = :sexeg, 1, 0)) AS effectif_classe_garcon,"),
                    QStringLiteral("SUM(IF(E.sexe = :sexef, 1, 0)) AS effectif_classe_fille"),
                    QStringLiteral("FROM ") + table + QStringLiteral(" M INNER JOIN eleve E ON E.mat = M.eleve"),
                    QStringLiteral("WHERE M.moyenne >= 0 AND E.idclasse = :code_classe") + condition +
                        QStringLiteral(" AND E.exclu = '0'")};
    if (EnRegle) sql << QStringLiteral("AND E.en_regle = '1' ");
    // Grouping makes a class without matching averages return no row, which the IsEmpty test below
    // relies on; without it, one row with null sums would come back.
    sql << QStringLiteral("GROUP BY E.idclasse");
    TEntityQuery q(QStringLiteral("providerdonneeGetEffectifMoyennesClasse"), true);
    TClientDataSet& d = q.Open(sql, {{QStringLiteral("sexeg"), QStringLiteral("M")},
                                     {QStringLiteral("sexef"), QStringLiteral("F")},
                                     {QStringLiteral("code_classe"), CodeClasse}});
    // Set before the empty exit so that a class without averages reports 0 for all three counts.
    Garcons = 0;
    Filles = 0;
    if (d.IsEmpty()) return 0;
    d.First();
    Garcons = d.FieldByName(QStringLiteral("effectif_classe_garcon")).AsInteger();
    Filles = d.FieldByName(QStringLiteral("effectif_classe_fille")).AsInteger();
    return d.FieldByName(QStringLiteral("effectif_classe")).AsInteger();
}
