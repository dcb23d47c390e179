// The class report-card batch on a generated school: the term cards (Standard layout) of one class
// merged into one PDF file, then of every class of the school (one merged PDF per class), driven
// through the class dialog as the secretary runs it. Beside them, from the same run, the floor:
// the bare report engine rendering the same number of card pages (same layout, 12 subject lines
// held in memory, no statement) on as many worker threads as the batch, which write consecutive
// cards together as the batch's do; and the ratio of each time to its floor. The batch's worker
// threads (one per core) make the cards, each with its own connection, and write each run of
// consecutive cards they take into one file, while the dialog follows them in list order and merges
// the files; they and their connections stay from one class to the next while the dialog is open.
// Like is compared with like: the dialog's first print, whose workers start (threads, connections,
// fonts), against the floor on threads of its own started for it; a class printed once the
// dialog's workers are started, and the whole school, against the floor on threads that have
// their fonts loaded (a few cards rendered untimed beforehand). The school is also set beside the
// floor run class by class (one batch per class, as the dialog prints them): the cost of printing
// class after class that even the bare engine pays, apart from what the dialog adds.
// The whole is run twice in one run: without a logo, then with a school logo of 1,200 pixels (a
// scanned crest, as schools give it; the floor's cards draw the same picture), with the size of
// the first class's merged file each time, and the ratio of the two sizes.
//
//   bench_report_cards_batch [--students N] [--classes N] [--subjects N] [--port P]
//
// With DURUZI_BENCH_KEEP set to a folder, the merged file of the first class is copied there (to
// compare the cards' text between two builds).

#include "SchoolGenerator.h"

#include "BulletinTrimestriel.h"
#include "Dialogs.h"
#include "HorlogeServeur.h"
#include "LotParallele.h"
#include "PdfUtils.h"
#include "QuickRep.h"
#include "ReportRender.h"
#include "UniteCBandeNote.h"
#include "UniteFonctionReport.h"
#include "UnitParametres.h"
#include "selectcls_bulU.h"
#include "RoundTrips.h"
#include "../tests/support/LogoScanne.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QThread>

#include <functional>
#include <vector>

namespace {

using SchoolGenerator::ClassCode;

double Seconds(const std::function<void()>& work)
{
    QElapsedTimer t;
    t.start();
    work();
    return t.nsecsElapsed() / 1e9;
}

void Exec(const QString& sql, const QMap<QString, QVariant>& params = {})
{
    TSQLQuery q(nullptr, TQDataModule->TQSQLConnection);
    q.SQL << sql;
    for (auto it = params.begin(); it != params.end(); ++it) q.Bind(it.key(), it.value());
    q.ExecSQL();
}

void SetParam(const QString& nom, const QString& valeur)
{
    Exec(QStringLiteral("REPLACE INTO parametres(nom, valeur_text, type_param) VALUES(:n, :v, 'LOV')"),
         {{QStringLiteral("n"), nom}, {QStringLiteral("v"), valeur}});
}

void Averages(int type, int periode, const QString& classe)
{
    QString message;
    TQDataModule->StartTransaction();
    const bool ok = CalculMoyenneAllStudentsInClasse(Session().Annee, type, periode, classe, false, message);
    TQDataModule->CommitTransaction();
    if (!ok) throw Exception(QStringLiteral("Moyennes de %1 : %2").arg(classe, message.left(300)));
}

// The term cards of one class into `folder` through the class dialog; the number of pages merged.
int ClassBatch(TSelectcls_Bul& form, const QString& classe, const QString& folder)
{
    DialogTest::Reset();
    form.Edit1->setText(classe);
    for (int r = 0; r < form.dbgrid1->rowCount(); ++r)
        if (form.dbgrid1->item(r, 0)->text() == classe) form.dbgrid1->setCurrentCell(r, 0);
    DialogTest::AnswerPath(folder);
    form.Dbgrid1DblClick();
    if (form.FichierFusionne.isEmpty())
        throw Exception(QStringLiteral("Classe %1 : %2").arg(classe, DialogTest::Texts().join(QStringLiteral(" | "))));
    return DialogTest::Progressions().empty() ? 0 : DialogTest::Progressions()[0].total;
}

// The floor: the same layout fed from memory, rendered to `pages` PDF files by `workers` threads
// of the batches' own, consecutive cards written together as the batch's workers write them (the
// settings, the grading scale and the server's clock read once per worker, as the batch reads them).
void Floor(int pages, int subjects, const QString& folder, int workers, const QImage& logo)
{
    TLotParallele lot(pages, workers, [&]() -> TLotParallele::TEtape {
        auto data = std::make_shared<TClientDataSet>();
        QVector<QVector<QVariant>> rows;
        for (int m = 0; m < subjects; ++m)
            rows.append({QStringLiteral("Matière %1").arg(m + 1), m % 3 + 1, double(m % 5 + 1), 12.5, QStringLiteral("0"), 11.0, 14.0,
                         QStringLiteral("0"), QStringLiteral("0"), 3, 11.0, 4.0, 17.5, QStringLiteral("Ngono Paul"),
                         QStringLiteral("Monsieur"), QStringLiteral("FR")});
        data->SetData({"lib", "groupe", "coef", "note", "dispense", "note1", "note2", "dispense1", "dispense2", "rang", "moyClasse",
                       "minNote", "maxNote", "enseignant", "civilite", "code_langue"},
                      rows);
        return [data, folder, logo](int debut, int fin) {
            QVector<TQRPageModel> models;
            QStringList files;
            for (int i = debut; i < fin; ++i) {
                TFormBulletinTrimestriel f;
                f.Trimestre = QStringLiteral("1");
                if (auto* image = f.QuickRep1->Find<TQRImage>(QStringLiteral("QRImageLogoEtablissement"))) image->Picture = logo;
                f.SetDataSet(data.get());
                models << f.QuickRep1->Prepare();
                files << QStringLiteral("%1/%2.pdf").arg(folder).arg(i, 6, 10, QLatin1Char('0'));
            }
            QRWritePdfs(models, files);
        };
    }, 8);
    for (int i = 0; i < pages; ++i)
        while (!lot.Attendre(i, 50)) {}
}

// A school's crest scanned at 1,200 pixels: rings, a shaded shield, thin lines, a motto (stored, as
// the school form stores it, as a BMP file of 256 colours).
QImage Crest()
{
    constexpr int cote = 1200;
    QImage image = LogoScanne(cote);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QFont f(QStringLiteral("Liberation Serif"));
    f.setPixelSize(70);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, cote * 0.75, cote, 100), Qt::AlignCenter, QStringLiteral("DISCIPLINE - TRAVAIL"));
    p.end();
    return image.convertToFormat(QImage::Format_Indexed8);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const SchoolGenerator::Options o = SchoolGenerator::ParseOptions(argc, argv, "bench_report_cards_batch");
    try {
        TSQLConnection server(nullptr, QStringLiteral("Bench"));
        const double gen = Seconds([&] { SchoolGenerator::CreateSchool(o, server); });
        const double prep = Seconds([&] {
            for (int k = 0; k < o.size.classes; ++k) {
                const QString c = ClassCode(k);
                for (const char* s : {"1", "2"})
                    if (!CalculNotesSequentiellesClasse(QString::fromLatin1(s), c, 1))
                        throw Exception(QStringLiteral("Notes séquentielles de ") + c);
                Averages(MOYENNE_SEQUENTIELLE, 1, c);
                Averages(MOYENNE_SEQUENTIELLE, 2, c);
                Averages(MOYENNE_TRIMESTRIELLE, 1, c);
            }
        });
        SetParam(QStringLiteral("REPORT_REPORT_TEMPLATE"), QStringLiteral("Standard"));
        TSQLQuery analyze(nullptr, TQDataModule->TQSQLConnection);
        analyze.SQL << QStringLiteral("ANALYZE TABLE notes_sequentielles, moyenne_seq, moyenne_trim, eleve, classe_matiere, personne");
        analyze.Open();

        std::printf("School: %d students in %d classes, %d subjects (generated in %.1f s, term 1 computed in %.1f s). "
                    "%d cores; the batch renders on %d worker threads.\n\n",
                    o.size.students, o.size.classes, o.size.subjects, gen, prep, QThread::idealThreadCount(),
                    QThread::idealThreadCount());

        DialogTest::Enable(true);
        QTemporaryDir out;
        TSelectcls_Bul form;
        form.Preparer();
        form.SetTypeSession(1);
        form.DestinationPDF->setChecked(true);
        const int workers = std::max(1, QThread::idealThreadCount());
        const QString garder = qEnvironmentVariable("DURUZI_BENCH_KEEP");
        qint64 tailleSansLogo = 0;

        for (const bool avecLogo : {false, true}) {
            const QImage logo = avecLogo ? Crest() : QImage();
            if (avecLogo) {
                TParametre::Update(o.year, QStringLiteral("TALVEN_LOGO_ETABLISSEMENT"), QString(), QStringLiteral("Logo"),
                                   QStringLiteral("IM"), logo);
                std::printf("\nWith a logo of %dx%d pixels (%lld bytes as stored):\n", logo.width(), logo.height(),
                            (long long)TParametre::PictureToBlob(logo).size());
            } else {
                std::printf("Without a logo:\n");
            }
            // The floor's cards draw the picture the batch decodes from the settings.
            const QImage logoLu = avecLogo ? TParametre::BlobToPicture(TParametre::PictureToBlob(logo)) : QImage();

            int pagesClass = 0, pagesSchool = 0;
            std::vector<int> pagesParClasse;
            const qint64 tripsBefore = RoundTrips();
            const double cls = Seconds([&] { pagesClass = ClassBatch(form, ClassCode(0), out.path()); });
            const qint64 tripsClass = RoundTrips() - tripsBefore;
            const qint64 taille = QFileInfo(form.FichierFusionne).size();
            if (!garder.isEmpty()) {
                const QString copie = garder + (avecLogo ? QStringLiteral("/classe0-logo.pdf") : QStringLiteral("/classe0.pdf"));
                QFile::remove(copie);
                QFile::copy(form.FichierFusionne, copie);
            }
            const qint64 tripsSchoolBefore = RoundTrips();
            const double school = Seconds([&] {
                for (int k = 0; k < o.size.classes; ++k) {
                    pagesParClasse.push_back(ClassBatch(form, ClassCode(k), out.path()));
                    pagesSchool += pagesParClasse.back();
                }
            });
            const qint64 tripsSchool = RoundTrips() - tripsSchoolBefore;
            qint64 tailleEcole = 0;
            const QStringList fusionnes = QDir(out.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files);
            for (const QString& f : fusionnes) tailleEcole += QFileInfo(QDir(out.path()).filePath(f)).size();
            // The first class again, the dialog's workers started.
            int pagesReady = 0;
            const qint64 tripsReadyBefore = RoundTrips();
            const double ready = Seconds([&] { pagesReady = ClassBatch(form, ClassCode(0), out.path()); });
            const qint64 tripsReady = RoundTrips() - tripsReadyBefore;

            QTemporaryDir floorDir;
            // The floor's first batch starts its threads, as the dialog's first print starts its workers.
            const double floorFirst = Seconds([&] { Floor(pagesClass, o.size.subjects, floorDir.path(), workers, logoLu); });
            // Then its threads render a few cards, untimed, so that they have their fonts loaded, as the
            // dialog's workers have after its first print.
            Floor(4 * workers, o.size.subjects, floorDir.path(), workers, logoLu);
            const double floorClass = Seconds([&] { Floor(pagesReady, o.size.subjects, floorDir.path(), workers, logoLu); });
            const double floorSchool = Seconds([&] { Floor(pagesSchool, o.size.subjects, floorDir.path(), workers, logoLu); });
            const double floorByClass = Seconds([&] {
                for (const int pages : pagesParClasse) Floor(pages, o.size.subjects, floorDir.path(), workers, logoLu);
            });

            std::printf("%-50s %6s %10s %18s %7s %12s\n", "term cards, Standard layout", "cards", "time",
                        qPrintable(QStringLiteral("floor (%1 workers)").arg(workers)), "ratio", "round trips");
            if (!avecLogo)
                std::printf("%-50s %6d %8.3f s %16.3f s %6.2fx %12lld\n", "one class, the dialog's first print (workers start)",
                            pagesClass, cls, floorFirst, cls / floorFirst, (long long)tripsClass);
            else
                std::printf("%-50s %6d %8.3f s %16.3f s %6.2fx %12lld\n", "one class, the first print with the logo", pagesClass,
                            cls, floorFirst, cls / floorFirst, (long long)tripsClass);
            std::printf("%-50s %6d %8.3f s %16.3f s %6.2fx %12lld\n", "one class, the dialog's workers started", pagesReady, ready,
                        floorClass, ready / floorClass, (long long)tripsReady);
            std::printf("%-50s %6d %8.3f s %16.3f s %6.2fx %12lld   (%d merged files)\n", "whole school, one merged PDF per class",
                        pagesSchool, school, floorSchool, school / floorSchool, (long long)tripsSchool, int(fusionnes.size()));
            std::printf("%-50s %6d %8.3f s %16.3f s %6.2fx   (the floor itself class by class: %.2fx its run as one batch)\n",
                        "whole school, against the floor class by class", pagesSchool, school, floorByClass, school / floorByClass,
                        floorByClass / floorSchool);
            if (!avecLogo) {
                tailleSansLogo = taille;
                std::printf("%-50s %10.3f MB; the school's merged files %.1f MB\n", "the first class's merged file", taille / 1e6,
                            tailleEcole / 1e6);
            } else {
                std::printf("%-50s %10.3f MB (%.2fx the file without the logo); the school's merged files %.1f MB\n",
                            "the first class's merged file", taille / 1e6, double(taille) / double(std::max<qint64>(1, tailleSansLogo)),
                            tailleEcole / 1e6);
            }
        }
        DialogTest::Enable(false);
        delete TQDataModule;
        TQDataModule = nullptr;
        Installer::DropDatabase(server, YearDatabaseName(o.year));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", qPrintable(ExceptionMessage(e)));
        return 1;
    }
    return 0;
}
