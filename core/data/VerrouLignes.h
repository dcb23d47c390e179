#pragma once
// Guards that a replicated cluster sees. Two workstations on two nodes each get their own row locks
// (SELECT ... FOR UPDATE) at once: the cluster settles their transactions only by the rows they
// write. So a write that must not outlive a row of another table (the student it saves rows for,
// the class it registers a student into, the exam of a candidacy...) and the deletion of that row
// both write one row of table verrou_ligne, named by the guarded table and key, in their own
// transaction: of two such transactions on two nodes the one that commits last fails (error 1213),
// runs once more (ExecuterEnTransaction) and then sees the other's outcome. On one server the row
// lock serialises them as the FOR UPDATE read does.

#include <QString>
#include <QStringList>
#include <QVariant>

#include <exception>

// Writes, inside the caller's transaction, the guard rows of table Table for the keys given (each
// once, in sorted order, one statement). Nothing for an empty list.
void VerrouillerLignes(const QString& Table, const QStringList& Cles);

// Inside the caller's transaction: locks the row of Table whose column Colonne holds Cle (FOR
// UPDATE) and writes its guard row; true when that row exists. Table and Colonne are the program's
// own names, never a user's text; the key is bound.
bool VerrouillerLigne(const QString& Table, const QString& Colonne, const QVariant& Cle);

// A year database made before table verrou_ligne existed lacks it: a write that meets its absence
// (error 1146 naming it) is rolled back, the table created outside any transaction
// (CreerTableVerrous) and the write run again (ExecuterEnTransaction).
bool EstTableVerrousAbsente(const std::exception& e);
void CreerTableVerrous();
