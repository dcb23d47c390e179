#pragma once
// The journal rows of a write that stores several things at once (an import of many files): one
// statement for all of them.

#include "EcritureEnTransaction.h"

#include <QList>

// EcrireLigneJournal for several rows, in one statement, inside the caller's transaction (the rows
// with an empty login left out; nothing sent when none is left). Raises on any error.
void EcrireLignesJournal(const QList<TLigneJournal>& lignes);
