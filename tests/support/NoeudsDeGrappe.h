#pragma once
// The nodes of a replicated cluster (Galera) as a test meets them: a node applies what another one
// committed some time after that one's commit has returned. A test that wrote on one node waits,
// before it reads or works on another one, until that node has applied what it wrote; it never
// waits a guessed time.

#include "Installer.h"

class TSQLConnection;

// The number of the last transaction of the cluster the node has committed, in the cluster's
// order (its status wsrep_last_committed); -1 on a server outside a cluster.
qint64 DerniereTransactionDuNoeud(TSQLConnection& noeud);

// Waits until the node `lecteur` is linked to has committed every transaction that the node of
// `ecrivain` had committed at the call (what the test wrote there, and what that node had applied
// from others), a minute at most (room for a busy machine; on an idle one it takes milliseconds).
// True at once on a server outside a cluster; false when the node never got there.
bool AttendreQueLeNoeudAitApplique(TSQLConnection& lecteur, TSQLConnection& ecrivain);
// The same, the node to wait for named by its settings (a link of its own for the wait).
bool AttendreQueLeNoeudAitApplique(const Installer::ServerSettings& lecteur, TSQLConnection& ecrivain);
// The same, the node that wrote named by its settings.
bool AttendreQueLeNoeudAitApplique(TSQLConnection& lecteur, const Installer::ServerSettings& ecrivain);
