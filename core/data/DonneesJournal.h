#pragma once
// What the journal browser reads: the rows of `journal` chosen by its filters, in the order of its
// sort, for its grid and for its printout.

#include <QDate>
#include <QString>
#include <QTime>

#include <optional>

class QObject;
class TClientDataSet;
class TDataSetProvider;

namespace DonneesJournal {

// The rows asked for. An absent user, operation or domain takes every one; the others compare
// without regard to case (the values are given in lower case).
struct TFiltre {
    std::optional<QString> Utilisateur;  // a login
    std::optional<QString> Operation;
    std::optional<QString> Domaine;
    QDate Debut, Fin;                     // the period, both days included
    bool ParHeure = false;                // the time range below is applied
    QTime HeureDebut, HeureFin;
    QString Contenant;                    // found anywhere in the text; "%" and "_" stay wildcards
    // The sort: a grid field and "ASC" or "DESC"; anything else gives the newest rows first.
    QString Trich, Trisens;
};

// Builds the browser's own read chain, owned by `owner`: the query SQLQuery1, the provider
// DataSetProvider1 (returned in `provider`) and the dataset ClientDataSet1 (returned).
TClientDataSet* CreerLecture(QObject* owner, TDataSetProvider*& provider);

// Reads the rows (numero, poste, utilisateur, date, heure, date_heure, operation, domaine, libelle)
// into a dataset made by CreerLecture, on the school-year connection. Raises on a database error.
void Lire(TClientDataSet* data, const TFiltre& filtre);

// The same rows in the data module's first shared chain, for a printout; returns its dataset.
TClientDataSet* LireImpression(const TFiltre& filtre);

} // namespace DonneesJournal
