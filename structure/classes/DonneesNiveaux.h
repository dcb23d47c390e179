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
// new name must not be that of another level.
QString RefusNiveau(const TSaisieNiveau& s, bool Ajout, const QString& CodeModifie = QString());
// What the level forms say when no section is recorded yet: where sections are made.
QString MessageAucuneSection();
// Inserts the level with that order and its journal row in one transaction; false (message shown)
// on an error, a level of the section already holding that order included.
bool AjouterNiveau(const TSaisieNiveau& s, int Ordre);
// Renames the level Code and moves it to the section chosen; its order stays.
bool ModifierNiveau(const QString& Code, const TSaisieNiveau& s);
// What the box after a save says: the level, its name and section (Section: the section's label),
// and the order a new level received (Ordre 0: a change, whose order stays).
QString MessageNiveauEnregistre(const QString& Code, const QString& Nom, const QString& Section, int Ordre);
// Why the level cannot be deleted, empty when it can: it is not the last level of its section, or
// classes belong to it. AvecSon tells whether the refusal goes with the failure sound.
QString RefusSuppressionNiveau(const QString& Code, bool* AvecSon = nullptr);
// Deletes the level and writes its journal row in one transaction.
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
