#pragma once
// Fixed lists shared by several subsystems: the operations and domains of the audit journal, and
// the derogation types.

#include <QStringList>

// The journal operations, in the order the filter list shows them. "Déconnexion" and "Arrêt" are
// written by the main window but are not part of this list.
extern const QStringList OperationsJournal;
// The journal domains, in the order the filter list shows them.
extern const QStringList DomainesJournal;
// The seven derogation types.
extern const QStringList TypesDerogation;
