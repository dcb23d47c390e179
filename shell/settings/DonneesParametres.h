#pragma once
// The parameters the parameter list shows and edits (table Parametres, the values of a list
// parameter in parametres_values).

#include <QString>
#include <QStringList>

#include <memory>

class TClientDataSet;

struct TFiltreParametres {
    QString Prefixe;      // key prefix listed besides the school-identity keys (TALVEN_)
    QString TypeParam;    // type code; empty: every type
    QString Description;  // a part of the description; empty: every parameter
    bool Trie = false;    // a column of the list was chosen: Trich and Trisens give the order
    QString Trich;        // description or display_val
    QString Trisens;      // "desc" (exactly) or ascending
};

// The shown parameters (nom, valeur_text, valeur_blob, type_param, description, display_val) the
// filter keeps; without a chosen column, by description, key and type.
std::unique_ptr<TClientDataSet> LireListeParametres(const TFiltreParametres& Filtre);

// The values a list parameter may take, in the order they were recorded.
QStringList ValeursParametre(const QString& Nom);
