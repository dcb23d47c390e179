#pragma once
// Guards that a replicated cluster sees. Two workstations on two nodes each get their own row locks
// (SELECT ... FOR UPDATE) at once: the cluster settles their transactions only by the rows they
// write, and by the rows their foreign keys name.
//
// A write that must not outlive a row of another table (the student it saves rows for, the class
// it registers a student into, the level of a class, the exam of a candidacy: its parent) locks
// that row, and on a node of a cluster writes in its own transaction a row of the parent's guard
// table (garde_eleve, garde_classe, garde_niveau, garde_examen) that names the parent by a real
// FOREIGN KEY, then deletes it again. The key's check puts a shared key of the parent into what the
// cluster certifies; the parent's deletion puts an exclusive one there. So a save and the deletion
// of its parent on two nodes collide (the one that commits last fails with error 1213, runs once
// more, ExecuterEnTransaction, and sees the other's outcome), while two saves that depend on one
// parent both commit. On a node of a cluster the parent is locked in share mode: an exclusive lock
// there would make the node abort it whenever it applies another node's guard row of that parent.
//
// On one server the row lock (FOR UPDATE) serialises a save and the deletion by itself: no guard
// row is written there.
//
// Table verrou_ligne keeps the exclusive guard of writers of one row that must collide with each
// other (VerrouillerLignes).

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <exception>

// The kinds of parent rows a save depends on.
enum class TParentGarde { Eleve, Classe, Niveau, Examen };

// True on a node of a replicated cluster (@@wsrep_on), read once per connection.
bool ServeurReplique();

// For the tests and the bench: the guard rows written on one server too (the lock stays FOR
// UPDATE there).
void EcrireGardesSurServeurSeul(bool Oui);

// Inside the caller's transaction, for a save: locks the parent rows of the kind whose keys are
// among Cles (FOR UPDATE on one server, in share mode on a node of a cluster), writes their guard
// rows on a node of a cluster, and returns the keys found, as stored. A key of no row is only left
// out: the caller refuses it in its own words.
QStringList VerrouillerParents(TParentGarde Parent, const QStringList& Cles);
// The same for one key: true when its row exists.
bool VerrouillerParent(TParentGarde Parent, const QVariant& Cle);

// Inside the caller's transaction, once the parent rows are locked: on a node of a cluster, writes
// then deletes a guard row for each key (the keys as stored in the parent table). A parent gone
// meanwhile raises ERefus naming it ("L'élève « X » n'existe plus : …"), never the server's text.
void GarderParents(TParentGarde Parent, const QStringList& Cles);

// Inside the caller's transaction, for a computation that stores rows of many students at once (a
// class, a level, the school, the copy of an assignment's marks): locks in share mode the students
// of table eleve that Condition selects (a condition on E, the students' table, its values bound in
// Params), and on a node of a cluster writes then deletes their guard rows: one statement on one
// server, three on a node of a cluster, whatever their number (INSERT ... SELECT), never one per
// student. A deletion of one of them then waits for the computation on this server (or the
// computation for it, which then no longer finds him), and the two collide on two nodes of a
// cluster; two computations of the same students do not collide by these rows. Annee names the
// year's database of the tables (the connection's own when empty). Returns the number of students
// locked.
int VerrouillerElevesSelectionnes(const QString& Annee, const QString& Condition, const QMap<QString, QVariant>& Params);
// The guard rows alone, for students that the caller's own read has just locked in share mode (the
// same condition): nothing on one server, two statements on a node of a cluster.
void GarderElevesSelectionnes(const QString& Annee, const QString& Condition, const QMap<QString, QVariant>& Params);

// The locking clause of a save's read of its parent rows: " FOR UPDATE" on one server,
// " LOCK IN SHARE MODE" on a node of a cluster (see above).
QString ClauseVerrouParent();

// Writes, inside the caller's transaction, the exclusive guard rows of table Table for the keys
// given (each once, in sorted order, one statement): two writers of them on two nodes collide.
// Nothing for an empty list.
void VerrouillerLignes(const QString& Table, const QStringList& Cles);

// Rows of reference lists that other rows name by their key with no key of the schema behind it
// (a class's subject names a subject, its teacher and its language; a staff member his department,
// grade and function; a section its language; an exam's series a series; the rights of an account
// its login, as the account's closing does).
enum class TReference { Langue, Section, Matiere, Personnel, Departement, Salle, Grade, Fonction, Serie, Examen, Utilisateur };

// Inside the caller's transaction, for a write that makes a row name a reference row, and for the
// deletion of that reference row: writes the reference's exclusive guard row (VerrouillerLignes, its
// table and key), so that the two collide (on one server the later waits for the earlier's end; on
// two nodes of a cluster the one that commits last runs again), then reads whether the row exists.
// Read after the guard, it is what the other write left: the deletion checks "nothing names it"
// after it, and the other write that its reference still exists. True when the row exists.
bool GarderReference(TReference Ref, const QVariant& Cle);
// GarderReference, raising ERefus when the row is gone: "La matière « Nom » n'existe plus : elle a
// été supprimée, sur ce poste ou sur un autre. Rien n'a été enregistré." (Nom: what the user saw of
// it, the key when empty).
void ExigerReference(TReference Ref, const QVariant& Cle, const QString& Nom = QString());
// That refusal's text.
QString ReferenceSupprimee(TReference Ref, const QString& Nom);
// The guard rows alone of several reference rows of one kind (each once, one statement whatever
// their number), for a write that names them all at once (the copy of a class's subjects) and then
// reads by its own join which of them exist.
void GarderReferences(TReference Ref, const QStringList& Cles);

// For a deletion, inside the caller's transaction: locks the row of Table whose column Colonne
// holds Cle (FOR UPDATE); true when that row exists. Deleting it then collides on a cluster with
// every save that wrote a guard row of it. Table and Colonne are the program's own names, never a
// user's text; the key is bound.
bool VerrouillerLigne(const QString& Table, const QString& Colonne, const QVariant& Cle);

// A year database made before a guard table existed lacks it: a write that meets its absence
// (error 1146 naming it) is rolled back, the guard tables created outside any transaction
// (CreerTableVerrous) and the write run again (ExecuterEnTransaction).
bool EstTableVerrousAbsente(const std::exception& e);
void CreerTableVerrous();
