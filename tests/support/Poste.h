#pragma once
// Another workstation of the program: a thread with a data module (a connection) of its own,
// connected as the test's, running one piece of work (a save, a deletion) while the test's own
// data module does another. Its messages and sounds go through the main thread, as any worker's:
// the waits below let the main thread handle them.

#include <QString>

#include <atomic>
#include <functional>
#include <thread>

class TSQLConnection;

class TPoste {
public:
    explicit TPoste(std::function<void()> travail);
    ~TPoste();
    TPoste(const TPoste&) = delete;
    TPoste& operator=(const TPoste&) = delete;

    // The server's id of the workstation's connection, once it is connected (0 before).
    int Connexion() const { return connexion_.load(); }
    bool Fini() const { return fini_.load(); }
    // Waits for the end of the work; its error, empty when it succeeded.
    QString Attendre();

private:
    QStringList params_, central_;
    std::thread fil_;
    std::atomic<int> connexion_{0};
    std::atomic<bool> fini_{false};
    QString erreur_;
};

// Waits until the condition holds, a minute at most (room for a busy machine); on the main thread
// its events are handled meanwhile. Returns the condition.
bool AttendreQue(const std::function<bool()>& condition);

// Waits until the server, read through `lecteur`, shows the workstation's connection waiting for a
// row lock, or until the workstation is done. True when the wait was seen.
bool AttendreSonAttenteDeVerrou(TSQLConnection* lecteur, const TPoste& poste);
