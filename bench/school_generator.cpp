// Generates a school of a chosen size into a fresh school-year database of a running server.

#include "SchoolGenerator.h"

#include <QCoreApplication>
#include <QElapsedTimer>

// Creates the school through one server connection, then prints its database name, sizes and the
// time taken, returning 0; a std::exception on the way goes to stderr and returns 1.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const SchoolGenerator::Options o = SchoolGenerator::ParseOptions(argc, argv, "bench_school_generator");
    try {
        QElapsedTimer t;
        t.start();
        TSQLConnection server(nullptr, QStringLiteral("Generator"));
        SchoolGenerator::CreateSchool(o, server);
        // elapsed() gives whole milliseconds, so dividing by 1000.0 rather than 1000 keeps the
        // fraction: 2340 prints as 2.34 s.
        std::printf("%s: %d students, %d classes, %d subjects, %d assignments per subject and sequence, %.2f s\n",
                    qPrintable(YearDatabaseName(o.year)), o.size.students, o.size.classes, o.size.subjects,
                    o.size.assignments, t.elapsed() / 1000.0);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", qPrintable(ExceptionMessage(e)));
        return 1;
    }
    return 0;
}
