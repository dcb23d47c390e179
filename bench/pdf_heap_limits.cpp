// What the C library's heap limits that the PDF drawing sets for the whole program (every
// block under 32 MB taken from the heap, never mapped apart; a heap given back to the system only
// past 128 MB free at its top) do to the drawing of report cards, and to the other work the same
// program does after a PDF: each piece of work measured in a process with the library's own
// limits and in a process with those limits, each process doing, in order, the drawing of cards
// (the card-drawing floor of the card batches: the term card of the Standard layout fed from
// memory, rendered to one PDF file per card by one worker thread per core; then one document of
// as many pages on one thread), then other work (a class's computation on the server, the pages
// of the cards laid out without a PDF, a large picture scaled as a printout scales a logo, and
// buffers grown block by block as a file or a result is read). The two processes run one after
// the other, twice, and each figure is the best of its two: the CPU time (every thread together),
// the time, and the page faults. A ratio above 1 is what the limits cost. The process without them
// runs with DURUZI_TAS_PAR_DEFAUT, so that its first PDF leaves the library's own limits alone.
//
//   bench_pdf_heap_limits [--students N] [--classes N] [--subjects N] [--port P]

#include "SchoolGenerator.h"

#include "BulletinTrimestriel.h"
#include "LotParallele.h"
#include "QuickRep.h"
#include "ReportRender.h"
#include "UniteFonctionReport.h"
#include "../tests/support/LogoScanne.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <sys/resource.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

namespace {

struct Cout {
    double cpu = 0, secondes = 0;
    long fautes = 0;
};

Cout Mesure(const std::function<void()>& travail)
{
    rusage avant{}, apres{};
    getrusage(RUSAGE_SELF, &avant);
    QElapsedTimer t;
    t.start();
    travail();
    const double secondes = t.nsecsElapsed() / 1e9;
    getrusage(RUSAGE_SELF, &apres);
    const auto s = [](const timeval& v) { return double(v.tv_sec) + v.tv_usec / 1e6; };
    return {s(apres.ru_utime) + s(apres.ru_stime) - s(avant.ru_utime) - s(avant.ru_stime), secondes, apres.ru_minflt - avant.ru_minflt};
}

// The cards of the floor: the term card of the Standard layout, its subject lines held in memory.
std::function<TQRPageModel()> Carte(int matieres, const QImage& logo)
{
    auto data = std::make_shared<TClientDataSet>();
    QVector<QVector<QVariant>> rows;
    for (int m = 0; m < matieres; ++m)
        rows.append({QStringLiteral("Matière %1").arg(m + 1), m % 3 + 1, double(m % 5 + 1), 12.5, QStringLiteral("0"), 11.0, 14.0,
                     QStringLiteral("0"), QStringLiteral("0"), 3, 11.0, 4.0, 17.5, QStringLiteral("Ngono Paul"), QStringLiteral("Monsieur"),
                     QStringLiteral("FR")});
    data->SetData({"lib", "groupe", "coef", "note", "dispense", "note1", "note2", "dispense1", "dispense2", "rang", "moyClasse", "minNote",
                   "maxNote", "enseignant", "civilite", "code_langue"},
                  rows);
    return [data, logo] {
        TFormBulletinTrimestriel f;
        f.Trimestre = QStringLiteral("1");
        if (auto* image = f.QuickRep1->Find<TQRImage>(QStringLiteral("QRImageLogoEtablissement"))) image->Picture = logo;
        f.SetDataSet(data.get());
        return f.QuickRep1->Prepare();
    };
}

// The floor of the card batches: `pages` cards, one PDF file each, rendered by `workers` threads
// that write consecutive cards together.
void Plancher(int pages, int matieres, const QString& dossier, int workers, const QImage& logo)
{
    TLotParallele lot(pages, workers, [&]() -> TLotParallele::TEtape {
        const std::function<TQRPageModel()> carte = Carte(matieres, logo);
        return [carte, dossier](int debut, int fin) {
            QVector<TQRPageModel> modeles;
            QStringList fichiers;
            for (int i = debut; i < fin; ++i) {
                modeles << carte();
                fichiers << QStringLiteral("%1/%2.pdf").arg(dossier).arg(i, 6, 10, QLatin1Char('0'));
            }
            QRWritePdfs(modeles, fichiers);
        };
    }, 8);
    for (int i = 0; i < pages; ++i)
        while (!lot.Attendre(i, 50)) {}
}

void Calcul(const QString& classe)
{
    if (!CalculNotesSequentiellesClasse(QStringLiteral("1"), classe, 0)) throw Exception(QStringLiteral("Notes séquentielles"));
    for (const auto& [type, periode] : std::vector<std::pair<int, int>>{{MOYENNE_SEQUENTIELLE, 1}, {MOYENNE_SEQUENTIELLE, 2}}) {
        QString message;
        TQDataModule->StartTransaction();
        const bool ok = CalculMoyenneAllStudentsInClasse(Session().Annee, type, periode, classe, false, message);
        TQDataModule->CommitTransaction();
        if (!ok) throw Exception(message);
    }
}

// Buffers grown block by block, as a file or a result is read into memory: a byte array to 48 MB
// in blocks of 16 KB, and a result of 200,000 rows of four values.
qint64 Tampons()
{
    qint64 total = 0;
    for (int fois = 0; fois < 4; ++fois) {
        QByteArray a;
        const QByteArray bloc(16 * 1024, 'x');
        while (a.size() < 48 * 1024 * 1024) a.append(bloc);
        total += a.size();
        QVector<QVector<QVariant>> lignes;
        for (int i = 0; i < 200000; ++i) lignes.append({i, QStringLiteral("E%1").arg(i), 12.5, QStringLiteral("6A")});
        total += lignes.size();
    }
    return total;
}

// The child process: the year's school already generated; `limites` sets the heap limits first.
int Enfant(const SchoolGenerator::Options& o, bool limites)
{
#ifdef __GLIBC__
    if (limites) {
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 128 * 1024 * 1024);
    }
#else
    if (limites) return 77;
#endif
    SchoolGenerator::ConnectDataModule(o);

    const int workers = std::max(1, QThread::idealThreadCount());
    const int cartes = 8 * workers;
    const QImage logo = LogoScanne(1200).convertToFormat(QImage::Format_Indexed8);
    QTemporaryDir dossier;
    Plancher(2 * workers, o.size.subjects, dossier.path(), workers, logo);  // fonts loaded, threads' heaps made
    std::map<QString, Cout> couts;
    couts["floor"] = Mesure([&] { Plancher(cartes, o.size.subjects, dossier.path(), workers, logo); });
    const std::function<TQRPageModel()> carte = Carte(o.size.subjects, logo);
    TQRPageModel document = carte();
    for (int i = 1; i < cartes; ++i) document.Pages += carte().Pages;
    couts["document"] = Mesure([&] { QRWritePdf(document, dossier.filePath(QStringLiteral("document.pdf"))); });
    couts["computation"] = Mesure([&] { Calcul(SchoolGenerator::ClassCode(0)); });
    couts["layout"] = Mesure([&] {
        for (int i = 0; i < cartes; ++i) carte();
    });
    qint64 garde = 0;  // what the work made, kept so that none of it is left out
    couts["picture"] = Mesure([&] {
        for (int i = 0; i < 20; ++i)
            garde += logo.convertToFormat(QImage::Format_ARGB32).scaled(900, 900, Qt::KeepAspectRatio, Qt::SmoothTransformation).width();
    });
    couts["buffers"] = Mesure([&] { garde += Tampons(); });
    for (const auto& [nom, c] : couts) std::printf("%s %.6f %.6f %ld\n", qPrintable(nom), c.cpu, c.secondes, c.fautes);
    std::printf("cards %d workers %d kept %lld\n", cartes, workers, (long long)garde);
    delete TQDataModule;
    TQDataModule = nullptr;
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList arguments;
    QString enfant;
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "--child" && i + 1 < argc) enfant = QString::fromLatin1(argv[++i]);
        else arguments << QString::fromLocal8Bit(argv[i]);
    }
    QVector<QByteArray> utf8;
    std::vector<char*> args{argv[0]};
    for (const QString& a : arguments) utf8 << a.toLocal8Bit();
    for (QByteArray& a : utf8) args.push_back(a.data());
    SchoolGenerator::Options o = SchoolGenerator::ParseOptions(int(args.size()), args.data(), "bench_pdf_heap_limits");
    bool donnee = false;
    for (const QString& a : arguments) donnee = donnee || a == QLatin1String("--students");
    if (!donnee) {
        o.size.classes = 2;
        o.size.students = 100;
    }
    try {
        if (!enfant.isEmpty()) return Enfant(o, enfant == QLatin1String("limits"));

        TSQLConnection server(nullptr, QStringLiteral("Bench"));
        SchoolGenerator::CreateSchool(o, server);
        for (int k = 0; k < o.size.classes; ++k)
            for (const char* s : {"1", "2"})
                if (!CalculNotesSequentiellesClasse(QString::fromLatin1(s), SchoolGenerator::ClassCode(k), 1))
                    throw Exception(QStringLiteral("Notes séquentielles"));
        delete TQDataModule;
        TQDataModule = nullptr;

        // name -> best of the runs, for the library's limits (0) and the PDF drawing's (1)
        std::map<QString, Cout> meilleurs[2];
        QString entete;
        const QStringList base = arguments + QStringList{QStringLiteral("--port"), o.server.port, QStringLiteral("--year"), o.year};
        for (int tour = 0; tour < 2; ++tour) {
            for (const int limites : {0, 1}) {
                QProcess p;
                p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
                QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
                if (limites) env.remove(QStringLiteral("DURUZI_TAS_PAR_DEFAUT"));
                else env.insert(QStringLiteral("DURUZI_TAS_PAR_DEFAUT"), QStringLiteral("1"));
                p.setProcessEnvironment(env);
                p.start(QString::fromLocal8Bit(argv[0]),
                        base + QStringList{QStringLiteral("--child"), limites ? QStringLiteral("limits") : QStringLiteral("default")});
                // A child waited for as long as it takes (a busy machine draws slowly).
                if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
                    throw Exception(QStringLiteral("the child process failed (%1)").arg(p.exitCode()));
                for (const QByteArray& ligne : p.readAllStandardOutput().split('\n')) {
                    const QList<QByteArray> m = ligne.split(' ');
                    if (m.size() == 4 && m[0] != "cards") {
                        const Cout c{m[1].toDouble(), m[2].toDouble(), m[3].toLong()};
                        auto [it, nouveau] = meilleurs[limites].insert({QString::fromLatin1(m[0]), c});
                        if (!nouveau) {
                            it->second.cpu = std::min(it->second.cpu, c.cpu);
                            it->second.secondes = std::min(it->second.secondes, c.secondes);
                            it->second.fautes = std::min(it->second.fautes, c.fautes);
                        }
                    } else if (m.size() > 1 && m[0] == "cards") {
                        entete = QString::fromLatin1(ligne);
                    }
                }
            }
        }
        const std::vector<std::pair<QString, const char*>> quoi{
            {"floor", "card-drawing floor: a PDF file a card, worker threads"},
            {"document", "one PDF document of as many cards, one thread"},
            {"computation", "after the PDFs: a class's computation"},
            {"layout", "after the PDFs: the cards laid out, no PDF"},
            {"picture", "after the PDFs: a 1,200-pixel logo scaled, 20 times"},
            {"buffers", "after the PDFs: buffers grown block by block"},
        };
        std::printf("%s (%s); each figure the best of two processes\n", qPrintable(entete), "the school's subjects on each card");
        std::printf("%-54s %10s %10s %7s %10s %10s %7s %10s %10s %7s\n", "", "CPU lib", "CPU lim.", "ratio", "time lib", "time lim.",
                    "ratio", "faults lib", "faults lim", "ratio");
        for (const auto& [nom, texte] : quoi) {
            const Cout a = meilleurs[0][nom], b = meilleurs[1][nom];
            std::printf("%-54s %8.3f s %8.3f s %6.2fx %8.3f s %8.3f s %6.2fx %10ld %10ld %6.2fx\n", texte, a.cpu, b.cpu, b.cpu / a.cpu,
                        a.secondes, b.secondes, b.secondes / a.secondes, a.fautes, b.fautes, double(b.fautes) / std::max(1L, a.fautes));
        }
        TSQLConnection nettoyage(nullptr, QStringLiteral("Bench"));
        Installer::ConfigureServerConnection(nettoyage, o.server);
        Installer::DropDatabase(nettoyage, YearDatabaseName(o.year));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", qPrintable(ExceptionMessage(e)));
        return 1;
    }
    return 0;
}
