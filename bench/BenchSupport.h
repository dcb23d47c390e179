#pragma once
// What the benches over a generated school share besides the school itself: the sizes a bench runs
// at, the school of one size created on the bench's server with the data module connected to it
// (both gone at the end of the size), the timing of a piece of work (the best of a few runs, with
// what the fastest run sent to the server and the rows it read back), a statement on the data
// module's connection, and the run of the whole bench (an error's message printed, exit code 1).

#include "RoundTrips.h"
#include "SchoolGenerator.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QVariantMap>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace BenchSupport {

// The machine is shared: each figure is the best of at least Runs runs, more for a short one (until
// the runs add up to half a second, at most MaxRuns).
constexpr int Runs = 3;
constexpr int MaxRuns = 25;

struct Measure {
    double seconds = 0;
    qint64 count = 0;  // what the counter counted during the run (statements sent, unless said)
    qint64 rows = 0;   // the rows of results the run read back from the server
};

using Counter = qint64 (*)();
inline qint64 StatementsSent() { return TSQLConnection::StatementsSent(); }

inline Measure Measured(const std::function<void()>& work, Counter counter = StatementsSent)
{
    const qint64 before = counter(), rows = RowsReceived();
    QElapsedTimer t;
    t.start();
    work();
    return {t.nsecsElapsed() / 1e9, counter() - before, RowsReceived() - rows};
}

// The fastest of the runs (Runs at least, see above), with its count.
inline Measure BestOf(const std::function<void()>& work, Counter counter = StatementsSent)
{
    Measure best = Measured(work, counter);
    double spent = best.seconds;
    for (int i = 1; i < MaxRuns && (i < Runs || spent < 0.5); ++i) {
        const Measure m = Measured(work, counter);
        spent += m.seconds;
        if (m.seconds < best.seconds) best = m;
    }
    return best;
}

// A statement on the data module's connection.
inline void Exec(const QString& sql)
{
    TSQLQuery q(nullptr, TQDataModule->TQSQLConnection);
    q.SQL << sql;
    q.ExecSQL();
}

// The rows a read on the data module's connection gives, its values bound by name.
inline QList<QVariantList> Lignes(const QString& sql, const QVariantMap& valeurs = {})
{
    TSQLQuery q(nullptr, TQDataModule->TQSQLConnection);
    q.SQL << sql;
    for (auto it = valeurs.cbegin(); it != valeurs.cend(); ++it) q.Bind(it.key(), it.value());
    q.Open();
    QList<QVariantList> l;
    for (const QVector<QVariant>& r : q.Rows()) l << QVariantList(r.begin(), r.end());
    return l;
}

// The evaluation set-up of the subject for the class in sequence 1.
inline QString SetUpSequence1(const QString& classe, const QString& matiere)
{
    return Lignes(QStringLiteral("SELECT id FROM config_nb_devoir_seq WHERE classe = :classe AND matiere = :matiere AND `sequence` = '1'"),
                  {{QStringLiteral("classe"), classe}, {QStringLiteral("matiere"), matiere}})
        .first()
        .first()
        .toString();
}

// The sizes the bench runs at: the one of --students (with the classes of --classes), else each
// number of students given, at 50 students a class.
inline QList<SchoolGenerator::Options> Sizes(const SchoolGenerator::Options& o, int argc, char** argv, const QList<int>& students)
{
    for (int i = 1; i < argc; ++i)
        if (QByteArray(argv[i]) == "--students") return {o};
    QList<SchoolGenerator::Options> sizes;
    for (const int n : students) {
        SchoolGenerator::Options s = o;
        s.size.students = n;
        s.size.classes = std::max(1, n / 50);
        sizes << s;
    }
    return sizes;
}

// The generated school of one size: created afresh on the server of the options, the data module
// connected to it; the data module and the year database go with it.
class School {
public:
    explicit School(const SchoolGenerator::Options& o) : server(nullptr, QStringLiteral("Bench")), annee_(o.year)
    {
        depuis_.start();
        SchoolGenerator::CreateSchool(o, server);
    }
    ~School()
    {
        delete TQDataModule;
        TQDataModule = nullptr;
        try {
            Installer::DropDatabase(server, YearDatabaseName(annee_));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", qPrintable(ExceptionMessage(e)));
        }
    }
    School(const School&) = delete;
    School& operator=(const School&) = delete;

    // Seconds since the generation began.
    double Seconds() const { return depuis_.elapsed() / 1000.0; }

    TSQLConnection server;

private:
    QString annee_;
    QElapsedTimer depuis_;
};

// Runs the bench; an error stops it with its message and exit code 1.
inline int Run(const std::function<void()>& bench)
{
    try {
        bench();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", qPrintable(ExceptionMessage(e)));
        return 1;
    }
    return 0;
}

} // namespace BenchSupport
