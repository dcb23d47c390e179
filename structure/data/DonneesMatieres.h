#pragma once
// The school's subjects (table matiere): the checks of a subject typed, its writes, each with its
// journal row, and the list the subjects' form shows.

#include <QString>

#include <memory>

class TClientDataSet;

// A subject as typed in the edit panel.
struct TSaisieMatiere {
    QString Code, Libelle;
};

// The first refusal of a subject typed (empty when none). Adding: the code and the label must be
// free; changing the subject of code CodeModifie: its new label must not be another subject's.
QString RefusMatiere(const TSaisieMatiere& s, bool Ajout, const QString& CodeModifie = QString());
// The writes, each with its journal row; false (message shown) when rolled back. Each checks its
// rules again inside its transaction, under the guards of the code and label it gives and of the
// subject it changes or deletes (VerrouLignes.h): no other subject holds the code or the label
// (named), the subject changed still exists, nothing teaches the subject deleted. A refusal
// writes nothing, its journal row neither.
bool AjouterMatiere(const TSaisieMatiere& s);
bool ModifierMatiere(const QString& Code, const QString& Libelle);
// Why the subject cannot be deleted (taught in classes: named), empty when it can.
QString RefusSuppressionMatiere(const QString& Code);
bool SupprimerMatiere(const QString& Code);

// The subjects (code, lib) whose code (ParCode) or label begins with the text (empty: every
// subject), by code when Trich is "code", else by label, in the direction of Trisens ("desc" or not).
std::unique_ptr<TClientDataSet> LireMatieres(const QString& Texte, bool ParCode, const QString& Trich, const QString& Trisens);
