#pragma once
// The classrooms (table salle) as their list reads and writes them. No journal row.

#include <QString>

#include <memory>

class TClientDataSet;

// The first refusal of a room name (empty when none): required, and not another room's
// (IdModifie: the room being changed, 0 when adding).
QString RefusSalle(const QString& Nom, int IdModifie = 0);
// The writes check inside their transaction, under the guards of the name they give and of the
// room they change or delete (VerrouLignes.h): no other room holds the name (named), the room
// changed (named by AncienNom, the name the list showed) still exists, nothing uses the room
// deleted (named by Nom when it is gone). A refusal writes nothing. False (message shown) when
// rolled back or refused.
bool AjouterSalle(const QString& Nom, int Capacite);  // the name stored trimmed
bool ModifierSalle(int Id, const QString& Nom, int Capacite, const QString& AncienNom = QString());
// Why the room cannot be deleted (classes, then timetabled lessons use it: named, counted), empty
// when it can.
QString RefusSuppressionSalle(int Id);
bool SupprimerSalle(int Id, const QString& Nom = QString());

// The rooms (id, nom, capacite) whose name holds the text (empty: every room), by name in the
// direction given (Decroissant: Z to A) then id.
std::unique_ptr<TClientDataSet> LireSalles(const QString& Texte, bool Decroissant);
