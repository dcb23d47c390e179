#pragma once
// What the printed lists share: the school block (in French at the left and in English at the
// right, the logo between them; the mark sheets print it too, narrower), the list header (the school
// block, the title centred under it), the page footer (a rule, then the product caption, print date
// and time, page number), the shaded column heads, the question asked before a list is printed from
// the menu and the run of its statement on the data module's first read chain.

#include "Database.h"
#include "QuickRep.h"

#include <QString>
#include <QVector>

// The caption of the footer of the printed lists.
extern const QString LIBELLE_PRODUIT_LISTES;

// The school block at the top of a printout: the national lines, the school's name, motto, postal
// line and school year in French at the left and in English at the right, the logo between them.
struct TBlocEcole {
    TQRImage* LogoQRImage = nullptr;
    TQRLabel* QRLabelNomEtablissementFrancais = nullptr;
    TQRLabel* QRLabelNomEtablissementAnglais = nullptr;
    TQRLabel* QRLabelDeviseFrancais = nullptr;
    TQRLabel* QRLabelDeviseAnglais = nullptr;
    TQRLabel* QRLabelBoitePostaleTelephoneVilleFrancais = nullptr;
    TQRLabel* QRLabelBoitePostaleTelephoneVilleAnglais = nullptr;
    TQRLabel* QRLabelAnneeScolaireFrancais = nullptr;
    TQRLabel* QRLabelAnneeScolaireAnglais = nullptr;

    // The school lines and the logo for the school year: the logo always shown, or, with
    // LogoSuitParametre, hidden when REPORT_DISPLAY_LOGO_ON_REPORT is "0".
    void Remplir(const QString& AnneeScolaire, bool LogoSuitParametre = false) const;
};

// The sizes of a school block (mm): the width of each language block, the side of the logo.
struct TFormatBlocEcole {
    double Bloc = 80;
    double Logo = 28;
};

// Adds the school block at the top of a band as wide as the printable page: seven centred lines
// of 4 mm in each language block, the logo centred between them.
TBlocEcole AjouterBlocEcole(TQRBand* band, double largeur, TFormatBlocEcole format = {});

// The list header: the school block, then the title under it.
struct TEnteteListe : TBlocEcole {
    TQRLabel* QRLabelTitre = nullptr;  // centred, bold, underlined
    double Bas = 0;                    // top of what follows the title, mm inside the band
};

// A list report on A4 paper, named QuickRep1: equal margins (mm), Arial of the given size.
TQuickRep* NouveauRapportListe(QObject* owner, TQROrientation orientation, double marge, int taillePolice,
                               const QString& titre);

// Adds the list header at the top of a band as wide as the printable page.
TEnteteListe AjouterEnteteListe(TQRBand* band, double largeur, const QString& titre);

// Adds the page footer band (a rule across its top, then the product caption, the print date and
// time and the page number); returns its product-caption label (empty caption).
TQRLabel* AjouterPiedListe(TQuickRep* rep, double largeur);

struct TColonneListe {
    const char* Titre;
    double LargeurPx;  // at 96 dpi
};
// Adds the shaded, framed column heads side by side from the left edge at the given top; returns
// the left edges of the columns in mm (plus the right edge of the last one).
QVector<double> AjouterTitresColonnes(TQRBand* band, double haut, double hauteur, const QVector<TColonneListe>& colonnes);
// Adds the title band of a list whose column heads print once, under its header: sets the header
// and returns the edges of the columns (as AjouterTitresColonnes).
QVector<double> AjouterBandeTitreListe(TQuickRep* rep, TEnteteListe& entete, double largeur, const QString& titre,
                                       const QVector<TColonneListe>& colonnes);

// Adds the frame of every cell of a line (a rectangle per column, from the edges that
// AjouterTitresColonnes returned), so that the texts of the line can sit inside with a margin.
void AjouterCadresLigne(TQRBand* band, const QVector<double>& bords, double hauteur);
// The left edge and width of the text of a column, inside its frame.
double GaucheTexte(const QVector<double>& bords, int colonne);
double LargeurTexte(const QVector<double>& bords, int colonne);

// Adds the frames of a line (as AjouterCadresLigne) and in them one text per column, named as
// given, aligned as given (left when no alignment is given for the column); returns the texts.
QVector<TQRLabel*> AjouterCellulesLigne(TQRBand* band, const QVector<double>& bords, double hauteur,
                                        const QStringList& noms, const QVector<TAlignment>& alignements = {});
// Makes a line of framed cells as high as its tallest wrapped text (never lower than hauteurMin):
// the band, every frame and every text follow.
void AjusterHauteurLigne(TQRBand* band, double hauteurMin);
// For the handler of a line of framed cells whose texts stand 0.5 mm under its top, 1 mm less high
// than it: the line is `hauteur` high, or `hauteurDeuxLignes` when one of its texts for the current
// row cannot be held whole on one line of its cell even at the smallest size (two telephone
// numbers), so that it prints on two lines; the band, every frame and every text follow.
void HauteurLigneSelonTextes(TQRBand* band, double hauteur, double hauteurDeuxLignes);

// "Confirmez-vous l'opération?" (Yes, No); true for Yes.
bool ConfirmerImpressionListe();
// Puts the statement into the first read chain of the data module and opens its rows.
TDataSet* OuvrirDonneesListe(const QString& statement);
