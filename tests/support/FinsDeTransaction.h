#pragma once
// A transaction ended by the server behind the program's back, as a node of a cluster ends it when
// it aborts it while answering a statement (without an error): a ROLLBACK sent on the client
// library's own link of the connection, after which the link's status word is put back as the
// server's last answer had left it. The program has not been told; its next statement goes to a
// server that holds no transaction for it.

#include <QString>

class TSQLConnection;

// Ends the connection's open transaction on the server so (a failure of the test when it cannot).
void TerminerTransactionDansLeDos(TSQLConnection& Connexion);

// Makes the server forget every statement the connection's link holds prepared, the link not told
// (as a node of a cluster loses one when it aborts the link's transaction): each closed on the
// server by its number, through a statement of the test's own. Returns how many.
int OublierPrepareesDansLeDos(TSQLConnection& Connexion);

// For the life of the object: before each statement of the given connection's transaction that
// starts with Debut, the first Fois of them, the transaction is ended behind its back.
class TFinsDeTransaction {
public:
    TFinsDeTransaction(TSQLConnection* Connexion, const QString& Debut, int Fois);
    ~TFinsDeTransaction();
    TFinsDeTransaction(const TFinsDeTransaction&) = delete;
    TFinsDeTransaction& operator=(const TFinsDeTransaction&) = delete;
    // How many times it was ended.
    int Faites() const { return faites_; }

private:
    int restantes_ = 0;
    int faites_ = 0;
};
