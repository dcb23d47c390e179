#pragma once
// The sections of the school (table section), each taught in one language, as their list and entry
// dialog read and write them. No journal row.

#include <QString>

#include <memory>

class TClientDataSet;

// A section as typed (the dialog trims both texts); IdLangue 0: no language chosen.
struct TSaisieSection {
    QString Code, Libelle;
    int IdLangue = 0;
    QString LibelleLangue;
};

// The first refusal of a section (empty when none); avecSon tells whether the failure sound goes
// with it. Edit: the section of that code is being changed.
QString RefusSection(const TSaisieSection& s, bool Edit, bool* avecSon = nullptr);
// The writes check inside their transaction, under the guards of the code and label they give and
// of the language they name (VerrouLignes.h), that the language still exists and that no other
// section holds the code or the label (naming it); a change, that its section still exists. A
// refusal writes nothing. False (message shown) when rolled back.
bool AjouterSection(const TSaisieSection& s);
bool ModifierSection(const TSaisieSection& s);
// What the box after a save says: the section, its label and its language.
QString MessageSectionEnregistree(const TSaisieSection& s, bool Edit);
// Why the section cannot be deleted (levels belong to it: named), empty when it can.
QString RefusSuppressionSection(int Id);
// Deletes the section, checking under its guard that it still exists (named by Code when it is
// gone) and that nothing uses it (RefusSuppressionSection). False (message shown) when refused.
bool SupprimerSection(int Id, const QString& Code = QString());

// Every section with its language (id, code, libelle, id_langue, libelle_langue), by code.
std::unique_ptr<TClientDataSet> LireSections();
