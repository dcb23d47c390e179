#pragma once
// What the printed lists of discipline share: the figures through the report engine's mask, the
// choice of a period in their dialogs, and the layout of the lists grouped by class (the council
// list and the exclusion lists): the list header and its title, then for each class its framed
// column titles, one framed line per student whose height follows its longest text, and the
// number of lines of the class; a summary and the page footer.

#include "DonneesEtatsDiscipline.h"
#include "EnteteListe.h"

#include <QString>
#include <QVector>

#include <functional>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QWidget;

class QComboBox;
class QLabel;

// A whole figure as printed (through the report engine's mask); EntierOuVide leaves 0 blank.
QString Entier(double valeur);
QString EntierOuVide(double valeur);

// The kinds of period the dialogs offer, in order: "Séquentiel", "Trimestriel", "Annuel".
extern const QStringList TypesPeriode;
// Refills the list of periods for the kind (index of TypesPeriode): the sequences "1" to "6" or the
// terms "1" to "3", the first selected; the label says which ("Séquence", "Trimestre"). For the
// year the list is emptied; the caller hides or disables what the year does not use.
void RemplirPeriodes(int type, QLabel* libelle, QComboBox* periodes);
// The session row of a printout's dialog: "Session", the kind of period, its label and the list of
// periods, created under their form names (ComboBoxTypeSession, LabelSession, ComboBoxSession).
QHBoxLayout* RangeeSession(QWidget* parent, QComboBox*& type, QLabel*& libelle, QComboBox*& periodes);
// The periods of the kind chosen in that row; the year has none, its label hidden and list disabled.
void ChangerTypeSession(const QComboBox* type, QLabel* libelle, QComboBox* periodes);
// The period chosen in the dialog; false when a sequence or a term is asked for and none is chosen.
bool PeriodeChoisie(int type, const QComboBox* periodes, TPeriodeDiscipline& periode);

// A list grouped by class.
struct TEtatParClasse {
    TQuickRep* QuickRep1 = nullptr;
    TEnteteListe Entete;
    TQRLabel* QRLabelProduit = nullptr;  // footer caption
    TQRGroup* QRGroup1 = nullptr;
    TQRBand* DetailBand1 = nullptr;
    QVector<TQRLabel*> Cellules;         // one per column after the running number
    TQRLabel* QRLabelClasse = nullptr;   // group footer: "Classe de " + class, its number of lines
    TQRBand* SummaryBand1 = nullptr;
    int LignesClasse = 0;                // lines of the class being printed
    int Lignes = 0;                      // lines printed so far

    // Fills the cells of the current row (the report's dataset stands on it).
    std::function<void(TDataSet*)> RemplirLigne;
};

// Builds it on A4 portrait paper: `colonnes` starts with the running-number column; the group
// breaks on `champClasse`.
void ConstruireEtatParClasse(TEtatParClasse& etat, QObject* owner, const QString& titre, const QString& champClasse,
                             const QVector<TColonneListe>& colonnes);
// Gives it its rows, its school header for the year and its footer caption.
void PreparerEtatParClasse(TEtatParClasse& etat, TDataSet* donnees);
