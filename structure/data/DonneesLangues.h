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
bool AjouterLangue(const TSaisieLangue& s);
bool ModifierLangue(const TSaisieLangue& s);
// What the box after a save says: the language and its label.
QString MessageLangueEnregistree(const TSaisieLangue& s, bool Edit);
// Why the language cannot be deleted (sections, classes, subjects of a class or grading scales
// still name it), empty when it can.
QString RefusSuppressionLangue(int Id);
bool SupprimerLangue(int Id);

// Every language (id, code, libelle), by label.
std::unique_ptr<TClientDataSet> LireLangues();
