#pragma once
// The appreciation bands of each teaching language (table appreciations) as their list and dialog
// read and write them. The scale of a language stays contiguous from 0 to 20 (RegleBandes). No
// journal row.

#include <QString>

#include <memory>

class TClientDataSet;

// A band as typed in the dialog (texts trimmed); IdLangue 0: no language chosen.
struct TSaisieAppreciation {
    int IdLangue = 0;
    QString Code, Libelle;
    double Inf = 0, Sup = 0;
    bool IncSup = false;
    QString LibelleLangue;  // as the dialog shows it, for a refusal that names the language
};

// The first refusal of a band (empty when none). Edit: only the code and the label of an existing
// band change, so the language and the bounds are not checked again.
QString RefusAppreciation(const TSaisieAppreciation& s, bool Edit);
// The writes take the guard of the language's scale first (RegleBandes::GarderBareme) and check
// the rules on what the scale then holds; a refusal names what changed and writes nothing.
// Adds the band on top of its language's scale (inc_sup as the bounds allow it); refused when the
// band no longer follows the top band, or the language is gone.
bool AjouterAppreciation(const TSaisieAppreciation& s);
// Refused when the band is gone (named by AncienCode, the code it had).
bool ModifierAppreciation(int Id, const QString& Code, const QString& Libelle, const QString& AncienCode = QString());
// What the box after a save says: the band's code and label, its language (Langue: its label) and
// its marks; for a change (AncienCode: the code it had), the code and the label written.
QString MessageAppreciationEnregistree(const TSaisieAppreciation& s, const QString& Langue, const QString& AncienCode = QString(),
                                       bool Edit = false);
// Why the band cannot be deleted (only the top band of a language can be), empty when it can.
QString RefusSuppressionAppreciation(int Id);
// Deletes the band, refused when it is gone (named by Code) or no longer the top band of its
// language (naming the band above); the error is shown. True when deleted.
bool SupprimerAppreciation(int Id, const QString& Code = QString());
// "L'appréciation « TB » n'existe plus : elle a été supprimée, sur ce poste ou sur un autre."
QString AppreciationSupprimee(const QString& Code);

// What the list shows of the bands: the language (0: any), the start of the code and of the label
// (upper case, empty: any).
struct TFiltreAppreciations {
    int IdLangue = 0;
    QString Code, Libelle;
};
// The bands the filter keeps (id, code, libelle, inf, sup, inc_sup "Oui"/"Non", id_langue,
// code_langue, libelle_langue), by language code then lower bound.
std::unique_ptr<TClientDataSet> LireAppreciations(const TFiltreAppreciations& Filtre);
