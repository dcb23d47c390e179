#pragma once
// What one thread keeps in memory while a scope of it is open (a batch of report cards reads the
// same settings, scales and clock for every card). Scopes nest: the memory is emptied when the last
// scope of the thread closes. Each thread has its own; a thread with no open scope has none. Each
// user names its own Contenu type, so that two memories never share one.

template <class Contenu>
class TMemoireDuFil {
public:
    static void Ouvrir() { ++Etat().portees; }
    static void Fermer()
    {
        if (--Etat().portees == 0) Etat().contenu = Contenu{};
    }
    // The memory of this thread, null while no scope is open on it.
    static Contenu* Active()
    {
        TEtat& e = Etat();
        return e.portees > 0 ? &e.contenu : nullptr;
    }

private:
    struct TEtat {
        int portees = 0;
        Contenu contenu{};
    };
    static TEtat& Etat()
    {
        static thread_local TEtat e;
        return e;
    }
};
