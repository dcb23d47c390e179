// Times a save of a class's rows of absences (50 students, one statement for all their rows) in
// one transaction, in the same run: the floor (the same save without any lock); the former lock
// (the FOR UPDATE read alone); the lock of the previous version (the FOR UPDATE read and an
// exclusive guard row per student in verrou_ligne); the lock as every write of their rows takes it
// on this server (VerrouillerEleves); and the lock as it is taken on a node of a cluster (the rows
// read in share mode, their guard rows written and deleted again). Prints the times, the ratios to
// the floor and to the former lock, and the statements each sent.
//
//   bench_student_lock [--students N] [--port P]

#include "BenchSupport.h"

#include "ElevesEnregistres.h"
#include "TALVENFonctionsU.h"
#include "VerrouLignes.h"

#include <QCoreApplication>

#include <cstdio>
#include <functional>

namespace {

using BenchSupport::BestOf;
using BenchSupport::Measure;

// The class's students, in the order of their matricules.
QStringList ElevesDeLaClasse(const QString& classe)
{
    TEntityQuery q(QStringLiteral("ProviderDonneeBenchEleves"), true);
    TClientDataSet& d = q.Open({QStringLiteral("SELECT mat FROM eleve WHERE idclasse = :c ORDER BY mat")}, {{QStringLiteral("c"), classe}});
    QStringList mats;
    for (d.First(); !d.Eof(); d.Next()) mats << d.FieldByName(QStringLiteral("mat")).AsString();
    return mats;
}

// The save: one row of hours per student for sequence 1, stored or changed.
void EnregistrerAbsences(const QStringList& mats, int tour)
{
    QMap<QString, QVariant> p{{QStringLiteral("h"), tour % 9 + 1}};
    QStringList lignes;
    for (int i = 0; i < mats.size(); ++i) {
        lignes << QStringLiteral("(:h, 0, :m%1, '1')").arg(i);
        p.insert(QStringLiteral("m%1").arg(i), mats[i]);
    }
    TSQLQuery q(TQDataModule, TQDataModule->TQSQLConnection);
    TTQDataModule::Exec(&q,
                        QStringLiteral("INSERT INTO absenceelv (heures, justifie, eleve, `sequence`) VALUES ") + lignes.join(QLatin1Char(','))
                            + QStringLiteral(" ON DUPLICATE KEY UPDATE heures = VALUES(heures)"),
                        p);
}

// The former lock: the students' rows read FOR UPDATE, nothing written.
void AncienVerrou(const QStringList& mats)
{
    QMap<QString, QVariant> p;
    const QString in = InListe(mats, p, QStringLiteral("m"));
    TEntityQuery q(QStringLiteral("ProviderDonneeBenchAncienVerrou"), true);
    q.Open({QStringLiteral("SELECT mat FROM eleve WHERE mat IN (") + in + QStringLiteral(") FOR UPDATE")}, p);
}

// The lock of the previous version: the FOR UPDATE read, then one exclusive guard row per student.
void VerrouAvecLignes(const QStringList& mats)
{
    AncienVerrou(mats);
    VerrouillerLignes(QStringLiteral("eleve"), mats);
}

// The lock as on a node of a cluster: the rows read in share mode, their guard rows written and
// deleted again.
void VerrouGrappe(const QStringList& mats)
{
    QMap<QString, QVariant> p;
    const QString in = InListe(mats, p, QStringLiteral("m"));
    TEntityQuery q(QStringLiteral("ProviderDonneeBenchVerrouGrappe"), true);
    TClientDataSet& d = q.Open({QStringLiteral("SELECT mat FROM eleve WHERE mat IN (") + in + QStringLiteral(") LOCK IN SHARE MODE")}, p);
    QStringList trouves;
    for (d.First(); !d.Eof(); d.Next()) trouves << d.FieldByName(QStringLiteral("mat")).AsString();
    EcrireGardesSurServeurSeul(true);
    try {
        GarderParents(TParentGarde::Eleve, trouves);
    } catch (...) {
        EcrireGardesSurServeurSeul(false);
        throw;
    }
    EcrireGardesSurServeurSeul(false);
}

// One save in its transaction, the lock given first.
void Sauver(const QStringList& mats, const std::function<void(const QStringList&)>& verrou)
{
    static int tour = 0;
    TQDataModule->StartTransaction();
    try {
        if (verrou) verrou(mats);
        EnregistrerAbsences(mats, ++tour);
        TQDataModule->CommitTransaction();
    } catch (...) {
        TQDataModule->RollbackTransaction();
        throw;
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    SchoolGenerator::Options o = SchoolGenerator::ParseOptions(argc, argv, "bench_student_lock");
    o.size.subjects = 1;
    o.size.assignments = 1;
    return BenchSupport::Run([&] {
        std::printf("%-48s %8s %9s %6s %7s %6s\n", "absences of a class saved in a transaction", "students", "seconds", "ratio",
                    "/former", "stmts");
        for (const SchoolGenerator::Options& taille : BenchSupport::Sizes(o, argc, argv, {500})) {
            const BenchSupport::School ecole(taille);
            const QStringList mats = ElevesDeLaClasse(SchoolGenerator::ClassCode(0));
            if (mats.isEmpty()) throw Exception(QStringLiteral("La classe générée n'a aucun élève."));
            Sauver(mats, VerrouAvecLignes);  // the previous version's guard rows exist from here on, as in a school in use
            Sauver(mats, VerrouGrappe);      // and the guard tables
            const struct {
                const char* what;
                std::function<void(const QStringList&)> verrou;
            } lignes[] = {
                {"floor: the save without any lock", {}},
                {"former lock: FOR UPDATE only", AncienVerrou},
                {"previous lock: FOR UPDATE and verrou_ligne rows", VerrouAvecLignes},
                {"lock: VerrouillerEleves (this server)", VerrouillerEleves},
                {"lock on a cluster node: share mode, guard rows", VerrouGrappe},
            };
            double plancher = 0, ancien = 0;
            for (const auto& l : lignes) {
                const Measure m = BestOf([&] { Sauver(mats, l.verrou); });
                if (!l.verrou) plancher = m.seconds;
                if (l.verrou && ancien == 0) ancien = m.seconds;
                std::printf("%-48s %8d %9.5f %6.2f %7.2f %6lld\n", l.what, int(mats.size()), m.seconds, m.seconds / plancher,
                            ancien > 0 ? m.seconds / ancien : 0.0, (long long)m.count);
                std::fflush(stdout);
            }
        }
    });
}
