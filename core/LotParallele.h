#pragma once
// The steps of a batch whose items are independent (the report cards of a class), run by worker
// threads while the calling thread, the main one, waits for them in list order and keeps its
// windows alive. Each worker has its own data module, connected like the caller's, and its own
// memories of the parameters, the grading scales and the server's clock, so that the routines it
// runs read the database as they do on the main thread. A worker never touches a window: a message
// it shows goes through the main thread (MessageDlg), which the waits below let through.

#include "HorlogeServeur.h"
#include "UniteCBandeNote.h"
#include "UnitParametres.h"

#include <QString>
#include <QStringList>

class QThread;

#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

// The memories a batch keeps on its thread while it lives: each setting, each grading scale and the
// server's clock read once (a print dialog on the main thread, each worker of a TLotParallele).
struct TMemoiresLot {
    const TParametre::TCache Parametres;
    const TCBandeNote::TCache Baremes;
    const THorlogeServeur Horloge;
};

class TLotParallele;

// The workers of a series of batches, for a window that runs batch after batch (a print dialog, class
// after class): threads of their own, each with its data module connected like the caller's, which
// they keep from one batch to the next, so that a batch finds its workers started and connected.
// They start at once (connecting while the caller gets the batch ready) and end, closing their
// connections, when the object goes. One batch at a time.
class TFilsDeLots {
public:
    // Must be built on the thread whose data module the workers copy the connections of.
    explicit TFilsDeLots(int Threads);
    ~TFilsDeLots();
    TFilsDeLots(const TFilsDeLots&) = delete;
    TFilsDeLots& operator=(const TFilsDeLots&) = delete;

    int Threads() const { return int(fils_.size()); }
    // Whether they connect as the calling thread's data module does now.
    bool ConnectesCommeIci() const;

private:
    friend class TLotParallele;
    void Vivre();
    // Gives the batch to every worker (each takes part once); the batch goes before another comes.
    void Confier(TLotParallele* lot);
    void Retirer(TLotParallele* lot);

    QStringList parametres_, parametresCentraux_;
    int delaiConnexion_ = 5, delaiLecture_ = 60, delaiEcriture_ = 60;
    std::mutex mutex_;
    std::condition_variable appel_;
    TLotParallele* lot_ = nullptr;  // under mutex_
    quint64 generation_ = 0;        // under mutex_: one more for each batch given
    bool fin_ = false;              // under mutex_
    std::vector<QThread*> fils_;
};

class TLotParallele {
public:
    // One worker's step: runs items Debut to Fin - 1 of the batch (consecutive items taken
    // together, see PaquetMax) on the worker's thread.
    using TEtape = std::function<void(int Debut, int Fin)>;
    // Called once on each worker, its data module in place, before its first item: makes that
    // worker's step (what it needs of its own, such as entities read once, it captures).
    using TFabrique = std::function<TEtape()>;
    // A worker's part that ends with work of its own: Fin runs on the worker once it has no more
    // items (it closes what the worker's steps wrote, and runs even after an item failed); Terminee
    // waits for it and raises its error.
    struct TPartie {
        TEtape Etape;
        std::function<void()> Fin;
    };
    using TFabriquePartie = std::function<TPartie()>;

    // Starts Threads workers (at least 1, at most Total) on items 0..Total-1, taken in order. A
    // worker takes up to PaquetMax consecutive items at once while many remain (a share of what
    // remains, so that the last items are spread over the workers one by one).
    // Must be built on the thread whose data module the workers copy the connections of. The
    // workers run on a pool of threads of the batches' own, which outlive a batch: the next batch
    // finds their fonts and glyphs already loaded.
    TLotParallele(int Total, int Threads, TFabrique Fabrique, int PaquetMax = 1);
    // The same batch on the workers of a series (all of them, at most Total taking items), which
    // keep their connections once it is over.
    TLotParallele(TFilsDeLots& Fils, int Total, TFabrique Fabrique, int PaquetMax = 1);
    // The same, each worker's part ending with its Fin.
    TLotParallele(TFilsDeLots& Fils, int Total, TFabriquePartie Fabrique, int PaquetMax = 1);
    // Stops the batch (see Arreter).
    ~TLotParallele();
    TLotParallele(const TLotParallele&) = delete;
    TLotParallele& operator=(const TLotParallele&) = delete;

    // Waits at most DelaiMs for item i, letting the main thread's queued work through (messages
    // of the workers); true once item i is done. Raises the error of item i, as it was raised.
    bool Attendre(int i, int DelaiMs);
    // Waits at most DelaiMs for every worker's part to be over, its Fin included, letting queued
    // work through; true once they are. Returns false as soon as one more part is over than at the
    // previous call. Raises the error of the first Fin that failed, once every part is over.
    bool Terminee(int DelaiMs);
    // No item starts any more; waits for those under way, letting queued work through.
    void Arreter();

    // The number of workers started.
    int Workers() const { return workers_; }

private:
    friend class TFilsDeLots;
    void Travailler();
    // A worker's part of the batch, its data module in place.
    void Participer();
    // The worker's part is over: nothing of the batch is touched after.
    void Terminer();
    // The next items to run, [debut, fin); empty once every item is taken or the batch stops.
    std::pair<int, int> Prendre();

    int total_;
    TFabriquePartie fabrique_;
    QStringList parametres_, parametresCentraux_;
    int delaiConnexion_ = 5, delaiLecture_ = 60, delaiEcriture_ = 60;

    int paquetMax_ = 1;
    int suivant_ = 0;  // under mutex_
    std::atomic<bool> arret_{false};
    std::mutex mutex_;
    std::condition_variable fait_;
    std::vector<char> faits_;               // under mutex_
    std::vector<std::exception_ptr> erreurs_;  // under mutex_
    std::exception_ptr erreurFin_;             // under mutex_: the first Fin that failed
    int actifs_ = 0;                         // under mutex_: workers not yet ended
    int terminees_ = 0;                      // under mutex_: parts over
    int termineesVues_ = 0;                  // the caller's: parts over at its previous Terminee
    int workers_ = 0;
    TFilsDeLots* fils_ = nullptr;  // the series' workers, when the batch runs on them
};
