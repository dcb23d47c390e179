#pragma once
// The teaching languages (table langue) as their list and entry dialog read and write them. No
// journal row.

#include <QString>

#include <memory>

class TClientDataSet;

// A language as typed (the dialog trims both texts).
struct TSaisieLangue {
    QString Code, Libelle;
};

// The first refusal of a language (empty when none); avecSon tells whether the failure sound goes
// with it. Edit: the language of that code is being changed.
QString RefusLangue(const TSaisieLangue& s, bool Edit, bool* avecSon = nullptr);
// The writes check inside their transaction, under the guards of the code and label they give
// (VerrouLignes.h), that no other language holds them (naming it); a change, that its language
// still exists. A refusal writes nothing. False (message shown) when rolled back.
bool AjouterLangue(const TSaisieLangue& s);
bool ModifierLangue(const TSaisieLangue& s);
// What the box after a save says: the language and its label.
QString MessageLangueEnregistree(const TSaisieLangue& s, bool Edit);
// Why the language cannot be deleted (sections, classes, subjects of a class or grading scales
// still name it: each named), empty when it can.
QString RefusSuppressionLangue(int Id);
// Deletes the language, checking under its guard that it still exists (named by Libelle when it is
// gone) and that nothing uses it (RefusSuppressionLangue). False (message shown) when refused.
bool SupprimerLangue(int Id, const QString& Libelle = QString());

// Every language (id, code, libelle), by label.
std::unique_ptr<TClientDataSet> LireLangues();
