#pragma once
// Ordered dumps of the marks result tables (sequence marks and the three averages) and their
// comparison: rows, keys and flags exactly, values within 1e-9 and equal once rounded to the two
// printed decimals, ranks (ties included) exactly. Shared by the comparison test and the bench.

#include "TALVENFonctionsU.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <cmath>

namespace MarksDump {

struct Row {
    QString key;    // the key columns and flags, joined
    bool null = false;
    double value = 0;
    int rank = 0;   // rank among the ranked students of the class and period (0: not ranked)
};
using Dump = QVector<Row>;

// The result tables, each with the statement of its ordered dump.
inline const QStringList& Tables()
{
    static const QStringList t{QStringLiteral("notes_sequentielles"), QStringLiteral("moyenne_seq"), QStringLiteral("moyenne_trim"),
                               QStringLiteral("moyenne_an")};
    return t;
}

inline QString DumpStatement(const QString& table)
{
    if (table == QLatin1String("notes_sequentielles"))
        return QStringLiteral("SELECT CONCAT_WS('|', eleve, matiere, `sequence`, dispense, valide) AS k, note AS v, 0 AS r "
                              "FROM notes_sequentielles ORDER BY eleve, matiere, `sequence`");
    const QString periode = table == QLatin1String("moyenne_seq")    ? QStringLiteral("M.`sequence`")
                            : table == QLatin1String("moyenne_trim") ? QStringLiteral("M.trimestre")
                                                                     : QStringLiteral("''");
    return QStringLiteral("SELECT CONCAT_WS('|', M.eleve, %1, M.classe) AS k, M.moyenne AS v, "
                          "IF(M.classe = '1', RANK() OVER (PARTITION BY E.idclasse, %1, M.classe ORDER BY M.moyenne DESC), 0) AS r "
                          "FROM %2 M LEFT JOIN eleve E ON E.mat = M.eleve ORDER BY M.eleve, %1")
        .arg(periode, table);
}

inline Dump Read(const QString& table)
{
    TEntityQuery q;
    TClientDataSet& d = q.Open({DumpStatement(table)});
    Dump out;
    for (d.First(); !d.Eof(); d.Next()) {
        Row r;
        r.key = d.FieldByName(QStringLiteral("k")).AsString();
        const TField v = d.FieldByName(QStringLiteral("v"));
        r.null = v.IsNull();
        r.value = r.null ? 0 : v.AsFloat();
        r.rank = d.FieldByName(QStringLiteral("r")).AsInteger();
        out << r;
    }
    return out;
}

// The first difference between two dumps of one table, empty when they agree. Rounded: the two
// printed decimals must agree too (and ranks, which follow them for ties).
inline QString Compare(const QString& table, const Dump& a, const Dump& b, bool rounded = true)
{
    if (a.size() != b.size()) return QStringLiteral("%1: %2 rows against %3").arg(table).arg(a.size()).arg(b.size());
    for (int i = 0; i < a.size(); ++i) {
        const Row& x = a[i];
        const Row& y = b[i];
        const QString where = QStringLiteral("%1, row %2 (%3)").arg(table).arg(i + 1).arg(x.key);
        if (x.key != y.key) return where + QStringLiteral(": key or flags ") + y.key;
        if (x.null != y.null) return where + QStringLiteral(": NULL on one side only");
        if (std::fabs(x.value - y.value) > 1e-9)
            return where + QStringLiteral(": %1 against %2").arg(x.value, 0, 'g', 17).arg(y.value, 0, 'g', 17);
        if (rounded && QString::number(x.value, 'f', 2) != QString::number(y.value, 'f', 2))
            return where + QStringLiteral(": rounded %1 against %2").arg(x.value, 0, 'f', 2).arg(y.value, 0, 'f', 2);
        if (rounded && x.rank != y.rank) return where + QStringLiteral(": rank %1 against %2").arg(x.rank).arg(y.rank);
    }
    return {};
}

} // namespace MarksDump
