// The results printouts of a generated school, driven through their dialogs as the secretary runs
// them: the results list of every class (sequence 1), then the results synthesis of the school
// and the marks-entry status summary of each section, each saved to PDF. Beside each, from the
// same run, the floor: the bare report engine rendering the same layouts from the same rows held
// in memory (read beforehand, no database). Also the statements each printout sends.
//
//   bench_results_printouts [--students N] [--classes N] [--subjects N] [--port P]

#include "SchoolGenerator.h"

#include "BPedagogiqueU.h"
#include "Dialogs.h"
#include "DonneesBilanPedagogique.h"
#include "DonneesEtatSaisie.h"
#include "DonneesResultats.h"
#include "Imp_BilanPedagogiqueU.h"
#include "ReportPreview.h"
#include "ReportRender.h"
#include "ResultatEleveU.h"
#include "UniteFonctionReport.h"
#include "UnitImprimeEtatSaisieNotes.h"
#include "UnitParamEtatSaisieNote.h"
#include "list_eleveadmisU.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

using SchoolGenerator::ClassCode;

struct Measure {
    double seconds = 0;
    qint64 statements = 0;
};

Measure Measured(const std::function<void()>& work)
{
    const qint64 before = TSQLConnection::StatementsSent();
    QElapsedTimer t;
    t.start();
    work();
    return {t.nsecsElapsed() / 1e9, TSQLConnection::StatementsSent() - before};
}

QStringList Classes(const SchoolSize& s)
{
    QStringList r;
    for (int k = 0; k < s.classes; ++k) r << ClassCode(k);
    return r;
}

// Every modal preview is saved as a PDF file of the folder (the pages it shows).
int pdfs = 0;
void SavePreviews(const QString& folder)
{
    DialogTest::OnForm(QStringLiteral("TQRPreview"), [folder](QDialog* d) {
        QRWritePdf(static_cast<TQRPreview*>(d)->Pages(), QStringLiteral("%1/%2.pdf").arg(folder).arg(++pdfs, 4, 10, QLatin1Char('0')));
        return int(mrOk);
    });
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const SchoolGenerator::Options o = SchoolGenerator::ParseOptions(argc, argv, "bench_results_printouts");
    try {
        TSQLConnection server(nullptr, QStringLiteral("Bench"));
        QElapsedTimer t;
        t.start();
        SchoolGenerator::CreateSchool(o, server);
        const double gen = t.nsecsElapsed() / 1e9;
        t.restart();
        const QStringList classes = Classes(o.size);
        if (!CalculNotesSequentiellesClasses(QStringLiteral("1"), classes)) throw Exception(QStringLiteral("Notes séquentielles"));
        QString message;
        TQDataModule->StartTransaction();
        const bool ok = CalculMoyenneAllStudentsInClasses(Session().Annee, MOYENNE_SEQUENTIELLE, 1, classes, false, message);
        TQDataModule->CommitTransaction();
        if (!ok) throw Exception(QStringLiteral("Moyennes : ") + message.left(300));
        TSQLQuery analyze(nullptr, TQDataModule->TQSQLConnection);
        analyze.SQL << QStringLiteral("ANALYZE TABLE notes_sequentielles, moyenne_seq, eleve, personne, note, proportion_devoirs, config_nb_devoir_seq");
        analyze.Open();
        // The generated sections carry no language; the section lists show only sections that do.
        TSQLQuery langues(nullptr, TQDataModule->TQSQLConnection);
        langues.SQL << QStringLiteral("UPDATE section S SET S.id_langue = (SELECT L.id FROM langue L WHERE L.code = S.code)");
        langues.ExecSQL();
        const double prep = t.nsecsElapsed() / 1e9;
        std::printf("School: %d students in %d classes, %d subjects (generated in %.1f s, sequence 1 computed in %.1f s).\n\n",
                    o.size.students, o.size.classes, o.size.subjects, gen, prep);

        DialogTest::Enable(true);
        QTemporaryDir out;
        SavePreviews(out.path());

        // The results list of every class, through the dialog.
        TResultatEleve resultats;
        resultats.Preparer();
        const Measure listes = Measured([&] {
            for (int k = 0; k < resultats.ComboBoxClasse->count(); ++k) {
                resultats.ComboBoxClasse->setCurrentIndex(k);
                resultats.BitBtn1Click();
            }
        });
        const int fichiersListes = pdfs;
        // The synthesis of the school.
        TBilanPedagogique bilan;
        bilan.Preparer();
        const Measure synthese = Measured([&] { bilan.BitBtn1Click(); });
        // The entry status summary of each section (its previews do not block: closed here).
        TFormParamEtatSaisieNote etat;
        etat.Preparer(true);
        const Measure saisie = Measured([&] {
            for (int s = 0; s < etat.ComboBoxSection->count(); ++s) {
                etat.ComboBoxSection->setCurrentIndex(s);
                etat.BitBtn1Click();
            }
        });
        int apercusSaisie = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<TQRPreview*>(w)) {
                QRWritePdf(p->Pages(), QStringLiteral("%1/etat%2.pdf").arg(out.path()).arg(++apercusSaisie));
                delete p;
            }
        const int messages = int(DialogTest::Messages().size());

        // Floors: the same layouts and rows, read beforehand, rendered from memory to PDF files.
        QTemporaryDir floorDir;
        std::vector<std::unique_ptr<TClientDataSet>> lignes;
        QStringList titres;
        for (const QString& c : classes) {
            TParamsResultats p;
            p.CodeClasse = c;
            p.Periode = QStringLiteral("1");
            lignes.push_back(LireResultats(p));
            titres << TitreResultats(p);
        }
        const Measure floorListes = Measured([&] {
            for (size_t i = 0; i < lignes.size(); ++i) {
                Tlist_eleveadmis f;
                f.TitreQRLabel->Caption = titres[int(i)];
                f.QRLabelReussite->Caption = LibelleReussiteResultats(50);
                auto copie = std::make_unique<TClientDataSet>();
                copie->SetData(lignes[i]->FieldNames(), lignes[i]->Rows());
                f.SetDataSet(std::move(copie));
                QRWritePdf(f.QuickRep1->Prepare(), QStringLiteral("%1/l%2.pdf").arg(floorDir.path()).arg(i));
            }
        });
        const QVector<TClasseBilan> lignesBilan = LireBilanPedagogique(BILAN_SEQUENTIEL, QStringLiteral("1"));
        const Measure floorSynthese = Measured([&] {
            TImp_BilanPedagogique f;
            f.SetClasses(lignesBilan);
            QRWritePdf(f.QuickRep1->Prepare(), floorDir.filePath(QStringLiteral("bilan.pdf")));
        });
        std::vector<std::unique_ptr<TClientDataSet>> lignesEtat;
        for (int id : {1, 2}) {
            TParamsEtatSaisie p;
            p.Resume = true;
            p.IdSection = id;
            lignesEtat.push_back(LireEtatSaisie(p));
        }
        const Measure floorSaisie = Measured([&] {
            for (size_t i = 0; i < lignesEtat.size(); ++i) {
                TFormImprimeEtatSaisieNotes f;
                f.SetColonnes(QStringLiteral("code_niveau"), QStringLiteral("Niveau"), QStringLiteral("code_classe"), QStringLiteral("Classe"));
                auto copie = std::make_unique<TClientDataSet>();
                copie->SetData(lignesEtat[i]->FieldNames(), lignesEtat[i]->Rows());
                f.SetDataSet(std::move(copie));
                QRWritePdf(f.QuickRep1->Prepare(), QStringLiteral("%1/e%2.pdf").arg(floorDir.path()).arg(i));
            }
        });

        std::printf("%-48s %8s %12s %11s %16s\n", "printout", "PDFs", "time", "statements", "floor (memory)");
        std::printf("%-48s %8d %10.3f s %11lld %14.3f s\n", "results list of every class (sequence 1)", fichiersListes, listes.seconds,
                    static_cast<long long>(listes.statements), floorListes.seconds);
        std::printf("%-48s %8d %10.3f s %11lld %14.3f s\n", "results synthesis of the school", pdfs - fichiersListes, synthese.seconds,
                    static_cast<long long>(synthese.statements), floorSynthese.seconds);
        std::printf("%-48s %8d %10.3f s %11lld %14.3f s\n", "marks-entry status summary of each section", apercusSaisie, saisie.seconds,
                    static_cast<long long>(saisie.statements), floorSaisie.seconds);
        std::printf("\nStatements per class for the results lists: %.1f. Messages shown: %d.\n",
                    double(listes.statements) / std::max(1, o.size.classes), messages);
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
