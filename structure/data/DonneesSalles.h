#pragma once
// The classrooms (table salle) as their list reads and writes them. No journal row.

#include <QString>

#include <memory>

class TClientDataSet;

// The first refusal of a room name (empty when none): required, and not another room's
// (IdModifie: the room being changed, 0 when adding).
QString RefusSalle(const QString& Nom, int IdModifie = 0);
bool AjouterSalle(const QString& Nom, int Capacite);  // the name stored trimmed
bool ModifierSalle(int Id, const QString& Nom, int Capacite);
// Why the room cannot be deleted (a class, then a timetabled lesson uses it), empty when it can.
QString RefusSuppressionSalle(int Id);
bool SupprimerSalle(int Id);

// The rooms (id, nom, capacite) whose name holds the text (empty: every room), by name in the
// direction given (Decroissant: Z to A) then id.
std::unique_ptr<TClientDataSet> LireSalles(const QString& Texte, bool Decroissant);
