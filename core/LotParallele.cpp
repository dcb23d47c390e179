#include "LotParallele.h"

#include "Exceptions.h"
#include "TQDataModuleU.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <chrono>

namespace {
// The batches' own pool: its threads outlive a batch (the next batch finds their fonts and glyphs
// already loaded), and the program's shared pool keeps its own limits.
Q_GLOBAL_STATIC(QThreadPool, PoolLots)
// A step's factory as one of a part without Fin.
TLotParallele::TFabriquePartie SansFin(TLotParallele::TFabrique fabrique)
{
    return [fabrique = std::move(fabrique)] { return TLotParallele::TPartie{fabrique(), {}}; };
}
} // namespace

TLotParallele::TLotParallele(int Total, int Threads, TFabrique Fabrique, int PaquetMax)
    : total_(std::max(0, Total)), fabrique_(SansFin(std::move(Fabrique))), paquetMax_(std::max(1, PaquetMax)),
      faits_(size_t(std::max(0, Total)), 0),
      erreurs_(size_t(std::max(0, Total)))
{
    if (!TQDataModule) throw Exception(QStringLiteral("Aucune connexion à la base de données."));
    // Everything the caller set up so far reaches the workers through this lock, which each takes
    // as it starts (the pool's own hand-over is not one the race checkers can see).
    std::unique_lock<std::mutex> verrou(mutex_);
    // The workers connect as this thread does.
    const TSQLConnection* annee = TQDataModule->TQSQLConnection;
    parametres_ = annee->Params;
    parametresCentraux_ = TQDataModule->TQTarquelinSQLConnection->Params;
    delaiConnexion_ = annee->ConnectTimeoutSeconds;
    delaiLecture_ = annee->ReadTimeoutSeconds;
    delaiEcriture_ = annee->WriteTimeoutSeconds;
    workers_ = total_ > 0 ? std::clamp(Threads, 1, total_) : 0;
    actifs_ = workers_;
    verrou.unlock();
    QThreadPool* pool = PoolLots();
    // Room for every worker (a worker the pool cannot start at once would only start once another
    // has taken every item); idle threads go after a while.
    if (pool->maxThreadCount() < workers_) pool->setMaxThreadCount(workers_);
    pool->setExpiryTimeout(120000);
    for (int t = 0; t < workers_; ++t) pool->start([this] { Travailler(); });
}

TLotParallele::TLotParallele(TFilsDeLots& Fils, int Total, TFabrique Fabrique, int PaquetMax)
    : TLotParallele(Fils, Total, SansFin(std::move(Fabrique)), PaquetMax)
{
}

TLotParallele::TLotParallele(TFilsDeLots& Fils, int Total, TFabriquePartie Fabrique, int PaquetMax)
    : total_(std::max(0, Total)), fabrique_(std::move(Fabrique)), paquetMax_(std::max(1, PaquetMax)),
      faits_(size_t(std::max(0, Total)), 0),
      erreurs_(size_t(std::max(0, Total))),
      fils_(&Fils)
{
    {
        const std::lock_guard<std::mutex> verrou(mutex_);
        // Items are shared out as among this many workers; every worker of the series takes part.
        workers_ = total_ > 0 ? std::min(Fils.Threads(), total_) : 0;
        actifs_ = total_ > 0 ? Fils.Threads() : 0;
    }
    if (total_ > 0) Fils.Confier(this);
}

TLotParallele::~TLotParallele()
{
    Arreter();
    if (fils_) fils_->Retirer(this);
}

void TLotParallele::Travailler()
{
    {
        const std::lock_guard<std::mutex> verrou(mutex_);  // see the constructor
    }
    try {
        // The worker's own data module, for as long as it runs.
        TTQDataModule module;
        module.TQSQLConnection->Params = parametres_;
        module.TQTarquelinSQLConnection->Params = parametresCentraux_;
        for (TSQLConnection* c : {module.TQSQLConnection, module.TQTarquelinSQLConnection}) {
            c->ConnectTimeoutSeconds = delaiConnexion_;
            c->ReadTimeoutSeconds = delaiLecture_;
            c->WriteTimeoutSeconds = delaiEcriture_;
        }
        TQDataModule = &module;
        Participer();
        TQDataModule = nullptr;
    } catch (...) {
        // No data module for this worker: the others take the items (the batch fails when none can).
        TQDataModule = nullptr;
    }
    Terminer();
}

void TLotParallele::Participer()
{
    TPartie partie;
    std::exception_ptr erreurDepart;
    // The batch's memories on this worker, for as long as the batch runs.
    const TMemoiresLot memoires;
    bool premier = true;
    for (;;) {
        const auto [debut, fin] = Prendre();
        if (debut >= fin) break;
        if (premier) {
            // The step is made once the worker has items to run.
            premier = false;
            try {
                partie = fabrique_();
            } catch (...) {
                erreurDepart = std::current_exception();
            }
        }
        std::exception_ptr erreur = erreurDepart;
        if (!erreur) {
            try {
                partie.Etape(debut, fin);
            } catch (...) {
                erreur = std::current_exception();
            }
        }
        // A failed item ends the batch: the items after it are of no use.
        if (erreur) arret_.store(true);
        const std::lock_guard<std::mutex> verrou(mutex_);
        for (int i = debut; i < fin; ++i) {
            faits_[size_t(i)] = 1;
            erreurs_[size_t(i)] = erreur;
        }
        fait_.notify_all();
    }
    if (partie.Fin) {
        try {
            partie.Fin();
        } catch (...) {
            const std::lock_guard<std::mutex> verrou(mutex_);
            if (!erreurFin_) erreurFin_ = std::current_exception();
        }
    }
    partie = TPartie();  // what the step holds goes while the data module is there
}

void TLotParallele::Terminer()
{
    // Nothing of the batch is touched after this: once actifs_ reaches 0 the batch may go.
    const std::lock_guard<std::mutex> verrou(mutex_);
    --actifs_;
    ++terminees_;
    fait_.notify_all();
}

std::pair<int, int> TLotParallele::Prendre()
{
    const std::lock_guard<std::mutex> verrou(mutex_);
    if (arret_.load() || suivant_ >= total_) return {0, 0};
    const int n = std::clamp((total_ - suivant_) / std::max(1, workers_), 1, paquetMax_);
    const int debut = suivant_;
    suivant_ += n;
    return {debut, suivant_};
}

bool TLotParallele::Attendre(int i, int DelaiMs)
{
    if (i < 0 || i >= total_) throw Exception(QStringLiteral("Élément %1 hors du lot.").arg(i));
    const auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(0, DelaiMs));
    for (;;) {
        {
            std::unique_lock<std::mutex> verrou(mutex_);
            if (faits_[size_t(i)]) {
                if (erreurs_[size_t(i)]) std::rethrow_exception(erreurs_[size_t(i)]);
                return true;
            }
            if (actifs_ == 0) throw Exception(QStringLiteral("Le traitement a été interrompu."));
            // Short waits: a worker may be waiting for the main thread to show its message.
            fait_.wait_for(verrou, std::chrono::milliseconds(5));
            if (faits_[size_t(i)]) continue;
        }
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (std::chrono::steady_clock::now() >= fin) return false;
    }
}

bool TLotParallele::Terminee(int DelaiMs)
{
    const auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(0, DelaiMs));
    for (;;) {
        {
            std::unique_lock<std::mutex> verrou(mutex_);
            const auto fini = [&] { return actifs_ == 0 || terminees_ != termineesVues_; };
            if (!fini()) fait_.wait_for(verrou, std::chrono::milliseconds(5), fini);
            // A failed Fin is raised once every part is over: the others may still be closing
            // what they wrote.
            if (actifs_ == 0) {
                if (erreurFin_) std::rethrow_exception(erreurFin_);
                return true;
            }
            if (terminees_ != termineesVues_) {
                termineesVues_ = terminees_;
                return false;
            }
        }
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (std::chrono::steady_clock::now() >= fin) return false;
    }
}

void TLotParallele::Arreter()
{
    arret_.store(true);
    for (;;) {
        {
            std::unique_lock<std::mutex> verrou(mutex_);
            if (actifs_ == 0) break;
            fait_.wait_for(verrou, std::chrono::milliseconds(5));
            if (actifs_ == 0) break;
        }
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

TFilsDeLots::TFilsDeLots(int Threads)
{
    if (!TQDataModule) throw Exception(QStringLiteral("Aucune connexion à la base de données."));
    const TSQLConnection* annee = TQDataModule->TQSQLConnection;
    {
        // What the workers copy reaches them through this lock, which each takes as it starts.
        const std::lock_guard<std::mutex> verrou(mutex_);
        parametres_ = annee->Params;
        parametresCentraux_ = TQDataModule->TQTarquelinSQLConnection->Params;
        delaiConnexion_ = annee->ConnectTimeoutSeconds;
        delaiLecture_ = annee->ReadTimeoutSeconds;
        delaiEcriture_ = annee->WriteTimeoutSeconds;
    }
    for (int t = 0; t < std::max(1, Threads); ++t) {
        QThread* fil = QThread::create([this] { Vivre(); });
        fils_.push_back(fil);
        fil->start();
    }
}

TFilsDeLots::~TFilsDeLots()
{
    {
        const std::lock_guard<std::mutex> verrou(mutex_);
        fin_ = true;
    }
    appel_.notify_all();
    for (QThread* fil : fils_) {
        fil->wait();
        delete fil;
    }
}

bool TFilsDeLots::ConnectesCommeIci() const
{
    return TQDataModule && TQDataModule->TQSQLConnection->Params == parametres_ &&
           TQDataModule->TQTarquelinSQLConnection->Params == parametresCentraux_;
}

void TFilsDeLots::Vivre()
{
    std::unique_lock<std::mutex> verrou(mutex_);
    std::unique_ptr<TTQDataModule> module;
    try {
        // The worker's own data module, connected at once, for as long as the series lives.
        module = std::make_unique<TTQDataModule>();
        module->TQSQLConnection->Params = parametres_;
        module->TQTarquelinSQLConnection->Params = parametresCentraux_;
        for (TSQLConnection* c : {module->TQSQLConnection, module->TQTarquelinSQLConnection}) {
            c->ConnectTimeoutSeconds = delaiConnexion_;
            c->ReadTimeoutSeconds = delaiLecture_;
            c->WriteTimeoutSeconds = delaiEcriture_;
        }
    } catch (...) {
        // No data module for this worker: it takes no item; the others do (a batch fails when none can).
        module.reset();
    }
    if (module) {
        // Connected now, while the caller gets the first batch ready; a connection that fails here
        // is tried again by the batch's first statement, which tells why.
        verrou.unlock();
        try {
            module->TQSQLConnection->Open();
        } catch (...) {
        }
        verrou.lock();
    }
    TQDataModule = module.get();
    quint64 vue = 0;
    for (;;) {
        appel_.wait(verrou, [&] { return fin_ || (lot_ && generation_ != vue); });
        if (fin_) break;
        vue = generation_;
        TLotParallele* lot = lot_;
        verrou.unlock();
        {
            const std::lock_guard<std::mutex> verrouLot(lot->mutex_);  // what the caller set up reaches this worker
        }
        if (module) {
            try {
                lot->Participer();
            } catch (...) {
            }
        }
        lot->Terminer();
        verrou.lock();
    }
    verrou.unlock();
    TQDataModule = nullptr;
    module.reset();  // its connections close on this thread
}

void TFilsDeLots::Confier(TLotParallele* lot)
{
    {
        const std::lock_guard<std::mutex> verrou(mutex_);
        lot_ = lot;
        ++generation_;
    }
    appel_.notify_all();
}

void TFilsDeLots::Retirer(TLotParallele* lot)
{
    const std::lock_guard<std::mutex> verrou(mutex_);
    if (lot_ == lot) lot_ = nullptr;
}
