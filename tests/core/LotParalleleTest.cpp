// The parts of a batch run on the workers of a series: each worker that took items ends its part
// with its Fin, on its own thread, and the batch's end waits for every Fin and raises the first
// that failed.

#include "DbTest.h"
#include "Exceptions.h"
#include "LotParallele.h"

#include <QThread>

#include <map>
#include <mutex>
#include <set>

namespace {
class LotParallele : public DbTest {};
} // namespace

TEST_F(LotParallele, EachWorkerEndsItsPartOnItsOwnThreadAndTheEndRaisesAFailedFin)
{
    TFilsDeLots fils(4);
    for (const bool echec : {false, true}) {
        std::mutex m;
        std::map<QThread*, int> itemsParFil;  // items each worker's steps ran
        std::set<QThread*> fins;              // workers whose Fin ran, after their steps
        bool finAvantEtape = false;
        TLotParallele lot(fils, 40, [&]() -> TLotParallele::TPartie {
            TLotParallele::TPartie p;
            p.Etape = [&](int debut, int fin) {
                const std::lock_guard<std::mutex> verrou(m);
                finAvantEtape = finAvantEtape || fins.count(QThread::currentThread()) > 0;
                itemsParFil[QThread::currentThread()] += fin - debut;
            };
            p.Fin = [&] {
                {
                    const std::lock_guard<std::mutex> verrou(m);
                    fins.insert(QThread::currentThread());
                }
                if (echec) throw Exception(QStringLiteral("Fichier impossible à fermer."));
            };
            return p;
        }, 3);
        for (int i = 0; i < 40; ++i)
            while (!lot.Attendre(i, 50)) {}
        if (echec) {
            try {
                while (!lot.Terminee(50)) {}
                ADD_FAILURE() << "a failed Fin went unnoticed";
            } catch (const Exception& e) {
                EXPECT_EQ(e.Message, QStringLiteral("Fichier impossible à fermer."));
            }
        } else {
            while (!lot.Terminee(50)) {}
        }
        int items = 0;
        std::set<QThread*> travailleurs;
        for (const auto& [fil, n] : itemsParFil) {
            items += n;
            travailleurs.insert(fil);
        }
        EXPECT_EQ(items, 40);
        EXPECT_EQ(fins, travailleurs) << "every worker that took items, and only they, ran its Fin";
        EXPECT_FALSE(finAvantEtape);
        EXPECT_EQ(fins.count(QThread::currentThread()), 0u);
    }
}
