#pragma once
// Runs every class computation of the marks (sequence marks of the six sequences, sequence, term and
// annual averages under each method) along one path, the per-student one of MarksOldPath.h or the
// program's, and keeps the ordered dump of the result table after each step with what each call
// returned. The comparison test and the bench compare two such runs.

#include "MarksDump.h"
#include "MarksOldPath.h"

#include <QMap>
#include <functional>

namespace MarksComparison {

struct Path {
    std::function<bool(const QString& sequence, const QString& classe, int* eleves)> sequenceMarks;
    std::function<bool(int type, int periode, const QString& classe, bool enRegle, QString& message, int* eleves)> averages;
    // When set, all the classes at once in place of class by class.
    std::function<bool(int type, int periode, const QStringList& classes, bool enRegle, QString& message, int* eleves)> together;
    std::function<bool(const QString& sequence, const QStringList& classes, int* eleves)> sequenceTogether;
};

inline Path OldPath()
{
    return {[](const QString& s, const QString& c, int* n) { return MarksOldPath::CalculNotesSequentiellesClasse(s, c, 0, {}, n); },
            [](int type, int periode, const QString& c, bool enRegle, QString& message, int* n) {
                return MarksOldPath::CalculMoyenneAllStudentsInClasse(Session().Annee, type, periode, c, enRegle, message, {}, n);
            }};
}

inline Path NewPath()
{
    return {[](const QString& s, const QString& c, int* n) { return CalculNotesSequentiellesClasse(s, c, 0, {}, n); },
            [](int type, int periode, const QString& c, bool enRegle, QString& message, int* n) {
                return CalculMoyenneAllStudentsInClasse(Session().Annee, type, periode, c, enRegle, message, {}, n);
            }};
}

// The program's computations, all the classes in one call.
inline Path SchoolPath()
{
    Path p = NewPath();
    p.sequenceTogether = [](const QString& s, const QStringList& c, int* n) { return CalculNotesSequentiellesClasses(s, c, {}, n); };
    p.together = [](int type, int periode, const QStringList& c, bool enRegle, QString& message, int* n) {
        return CalculMoyenneAllStudentsInClasses(Session().Annee, type, periode, c, enRegle, message, {}, n);
    };
    return p;
}

inline void SetParam(const QString& nom, const QString& valeur)
{
    MarksSql::Exec(QStringLiteral("REPLACE INTO parametres(nom, valeur_text, type_param) VALUES(:nom, :valeur, 'LOV')"),
                   {{QStringLiteral("nom"), nom}, {QStringLiteral("valeur"), valeur}});
}

struct Outcome {
    QStringList steps;                    // in order
    QMap<QString, MarksDump::Dump> dumps; // per step: the dump of its table
    QStringList log;                      // per call: class, result, students, message
};

// The averages of every class for a period, each class in one transaction committed whatever the
// computation reported (so that the rows it stored are compared too).
inline void AveragesOfSchool(const Path& p, int type, int periode, const QStringList& classes, bool enRegle, QStringList& log)
{
    if (p.together) {
        QString message;
        int n = -1;
        TQDataModule->StartTransaction();
        const bool ok = p.together(type, periode, classes, enRegle, message, &n);
        TQDataModule->CommitTransaction();
        log << QStringLiteral("all %1/%2: %3, %4 students, %5").arg(type).arg(periode).arg(ok).arg(n).arg(message);
        return;
    }
    for (const QString& c : classes) {
        QString message;
        int n = -1;
        TQDataModule->StartTransaction();
        const bool ok = p.averages(type, periode, c, enRegle, message, &n);
        TQDataModule->CommitTransaction();
        log << QStringLiteral("%1 %2/%3: %4, %5 students, %6").arg(c).arg(type).arg(periode).arg(ok).arg(n).arg(message);
    }
}

inline Outcome Run(const Path& p, const QStringList& classes, bool enRegle)
{
    Outcome o;
    auto dump = [&](const QString& step, const QString& table) {
        o.steps << step;
        o.dumps.insert(step, MarksDump::Read(table));
    };
    for (int s = 1; s <= 6; ++s) {
        if (p.sequenceTogether) {
            int n = -1;
            const bool ok = p.sequenceTogether(QString::number(s), classes, &n);
            o.log << QStringLiteral("all sequence %1: %2, %3 students").arg(s).arg(ok).arg(n);
            continue;
        }
        for (const QString& c : classes) {
            int n = -1;
            const bool ok = p.sequenceMarks(QString::number(s), c, &n);
            o.log << QStringLiteral("%1 sequence %2: %3, %4 students").arg(c).arg(s).arg(ok).arg(n);
        }
    }
    dump(QStringLiteral("sequence marks"), QStringLiteral("notes_sequentielles"));
    for (int s = 1; s <= 6; ++s) AveragesOfSchool(p, MOYENNE_SEQUENTIELLE, s, classes, enRegle, o.log);
    dump(QStringLiteral("sequence averages"), QStringLiteral("moyenne_seq"));
    // A third term-mark method the year lists, the weighted mean of the assignment marks.
    MarksSql::Exec(QStringLiteral("INSERT INTO parametres_values (nom_parametre, valeur) SELECT 'REPORT_TERM_MARK_COMPUTE_METHOD', "
                                  "'MOY_POND' FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM parametres_values "
                                  "WHERE nom_parametre = 'REPORT_TERM_MARK_COMPUTE_METHOD' AND valeur = 'MOY_POND')"));
    const std::vector<std::pair<QString, QString>> termMethods{{METHODE_NOTE_TRIM_COEF, METHODE_NOTE_TRIM_SEQUENCES},
                                                               {METHODE_NOTE_TRIM_COEF, METHODE_NOTE_TRIM_EVALUATIONS},
                                                               {METHODE_NOTE_TRIM_COEF, QStringLiteral("MOY_POND")},
                                                               {METHODE_MOYENNE_PAR_PERIODE, METHODE_NOTE_TRIM_SEQUENCES}};
    for (const auto& [average, mark] : termMethods) {
        SetParam(QStringLiteral("REPORT_TERM_AVERAGE_COMPUTE_METHOD"), average);
        SetParam(QStringLiteral("REPORT_TERM_MARK_COMPUTE_METHOD"), mark);
        for (int t = 1; t <= 3; ++t) AveragesOfSchool(p, MOYENNE_TRIMESTRIELLE, t, classes, enRegle, o.log);
        dump(QStringLiteral("term averages ") + average + QLatin1Char(' ') + mark, QStringLiteral("moyenne_trim"));
    }
    for (const QString& m : {METHODE_MOYENNE_PAR_PERIODE, METHODE_MOYENNE_TRIM, METHODE_NOTE_ANN_COEF}) {
        SetParam(QStringLiteral("REPORT_ANNUAL_AVERAGE_COMPUTE_METHOD"), m);
        AveragesOfSchool(p, MOYENNE_ANNUELLE, -1, classes, enRegle, o.log);
        dump(QStringLiteral("annual averages ") + m, QStringLiteral("moyenne_an"));
    }
    return o;
}

// The first difference between two runs, empty when they agree (calls: what each returned, when asked).
inline QString Compare(const Outcome& a, const Outcome& b, bool calls = true)
{
    if (a.steps != b.steps) return QStringLiteral("different steps");
    for (const QString& step : a.steps) {
        const QString d = MarksDump::Compare(step, a.dumps.value(step), b.dumps.value(step));
        if (!d.isEmpty()) return d;
    }
    if (!calls) return {};
    for (int i = 0; i < std::min(a.log.size(), b.log.size()); ++i)
        if (a.log[i] != b.log[i]) return QStringLiteral("call %1: «%2» against «%3»").arg(i + 1).arg(a.log[i], b.log[i]);
    if (a.log.size() != b.log.size()) return QStringLiteral("different number of calls");
    return {};
}

// The rows of the result tables, kept and put back so that two paths start from the same state.
inline void SaveResults()
{
    for (const QString& t : MarksDump::Tables()) {
        MarksSql::Exec(QStringLiteral("DROP TABLE IF EXISTS bak_") + t);
        MarksSql::Exec(QStringLiteral("CREATE TABLE bak_%1 AS SELECT * FROM %1").arg(t));
    }
}
inline void RestoreResults()
{
    for (const QString& t : MarksDump::Tables()) {
        MarksSql::Exec(QStringLiteral("DELETE FROM ") + t);
        MarksSql::Exec(QStringLiteral("INSERT INTO %1 SELECT * FROM bak_%1").arg(t));
    }
}
inline void DropSavedResults()
{
    for (const QString& t : MarksDump::Tables()) MarksSql::Exec(QStringLiteral("DROP TABLE IF EXISTS bak_") + t);
}

} // namespace MarksComparison
