#pragma once
// The levels of study (table niveau): each belongs to a section and holds an order number in the
// chain of levels of that section (1, 2, 3 ...). What the level list and the quick level dialog
// read and write.

#include <QString>
#include <QVariant>

#include <memory>

class TClientDataSet;

struct TSaisieNiveau {
    QString Code;
    QString Nom;
    int IdSection = 0;  // 0: no section chosen
};

// The level of the section with the highest order (its name and order); false when the section
// has none.
bool DernierNiveauDeSection(int IdSection, QString& Nom, int& Ordre);
// The order the next level added to the section receives: the highest order of the section + 1.
int OrdreSuivantDansSection(int IdSection);

// The first reason to refuse the entry, empty when none. Adding: code, name and section needed,
// neither the code nor the name of any level of the school; modifying the level CodeModifie: its
// new name must not be that of another level. A refusal of a name or code names the level that
// holds it (code and name).
QString RefusNiveau(const TSaisieNiveau& s, bool Ajout, const QString& CodeModifie = QString());
// What the level forms say when no section is recorded yet: where sections are made.
QString MessageAucuneSection();
// Inserts the level with that order and its journal row in one transaction; false (message shown)
// on an error. The entry's own rules are checked again inside the write; under the guards of its
// section, name and code it refuses, naming what changed, a section deleted, a level of that name
// or code, and an order that is no longer the one after the section's last (a level added or
// deleted there since the order was read).
bool AjouterNiveau(const TSaisieNiveau& s, int Ordre);
// Renames the level Code and moves it to the section chosen; its order stays. Refused when the
// level was deleted meanwhile, when another level has the name, or the section is gone.
bool ModifierNiveau(const QString& Code, const TSaisieNiveau& s);
// A year database made before the schema held level names unique (uq_niveau_nom, on the name with
// its spaces removed and its letters in upper case) gets that key, outside any transaction, after
// a level is written (AjouterNiveau, ModifierNiveau); not while levels share a name (they stay as they are, and the level
// writes refuse any new one), nor in a year the login may not write. Never raises.
void AssurerNomsNiveauxUniques();
// What the box after a save says: the level, its name and section (Section: the section's label),
// and the order a new level received (Ordre 0: a change, whose order stays).
QString MessageNiveauEnregistre(const QString& Code, const QString& Nom, const QString& Section, int Ordre);
// Inside the caller's transaction: the guard of the section's chain of levels, which the level
// writes of that section take (a section's deletion takes it too, so that a level added meanwhile
// is seen).
void VerrouillerSectionNiveaux(int IdSection);
// Why the level cannot be deleted, empty when it can: it is not the last level of its section (a
// level of no section is in no chain), or classes belong to it. AvecSon tells whether the refusal
// goes with the failure sound.
QString RefusSuppressionNiveau(const QString& Code, bool* AvecSon = nullptr);
// Deletes the level and writes its journal row in one transaction, after the same checks made
// again under the guard of its section and the lock of its row: a level deleted already, moved,
// with a level above it or with classes is refused, naming what it found.
bool SupprimerNiveau(const QString& Code);

// What the level list shows: the start of the code and of the name (empty: any), and its sort.
struct TFiltreNiveaux {
    QString Code, Nom;
    QString Tri;   // empty: by order; "code" or "nom"
    QString Sens;  // "desc", else ascending
};
// The levels the filter keeps with their section (code, nom, ordre, id_section, libelle_section).
std::unique_ptr<TClientDataSet> LireNiveaux(const TFiltreNiveaux& Filtre);
// The order of the level (0 when it does not exist).
int OrdreNiveau(const QString& Code);
// The name of the level of the section holding that order; null when none.
QVariant NomNiveauDeRang(int IdSection, int Ordre);
