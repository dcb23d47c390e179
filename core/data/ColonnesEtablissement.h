#pragma once
// The school's identity is kept in two places of a year database: the row of table
// `configuration` (the school form shows it, the list printouts read it) and the school
// parameters (the main window's banner, the report cards, the certificate and the ID cards read
// them). The two always hold the same values: every write of one of them writes the other in the
// same transaction (TParametre::UpdateDansTransaction for a parameter, EcrireParametresEtablissement
// for the writers of `configuration`).

#include <QImage>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

// One column of `configuration` and the parameter that holds the same value.
struct TColonneEtablissement {
    const char* Colonne;      // column of configuration
    const char* Parametre;    // key of parametres
    const char* Description;  // of the parameter, when the year holds no row of the key yet
    bool Image = false;       // a picture (BMP data in the column, type IM parameter)
};

// Every pair, in the order of the school form.
const QList<TColonneEtablissement>& ColonnesEtablissement();
// The pair of a column or of a parameter (case-insensitive), nullptr when the name has none.
const TColonneEtablissement* ColonneEtablissement(const QString& Colonne);
const TColonneEtablissement* ParametreEtablissement(const QString& Parametre);

// Inside the caller's transaction, in the year database of Annee: the parameter of each column
// given is set to its value (a text; for a picture column a QImage, a null picture emptying it, or
// the BMP data of TParametre::PictureToBlob, empty data emptying it), and so is the column, with
// the same data: each picture is encoded once, the parameters are written by one statement and
// the columns by another. A column without a parameter is skipped. The parameters read afterwards
// in this session are the new ones.
void EcrireParametresEtablissement(const QString& Annee, const QList<QPair<QString, QVariant>>& ValeursParColonne);

// The parameters alone of EcrireParametresEtablissement, in one statement, for a caller that writes
// the row of configuration itself with the same values (pictures given as their BMP data, so that
// both places hold the same bytes): a key the year holds keeps its description (the one of the
// pair when it has none) and takes the type its readers expect (IM for a picture, CH for a text);
// a key it lacks is added.
void EcrireParametresDesColonnes(const QString& Annee, const QList<QPair<QString, QVariant>>& ValeursParColonne);

// Inside the caller's transaction: the column of configuration that mirrors the parameter Nom (none:
// nothing) takes the value written to the parameter, in the row of the year database of Annee
// (none: nothing, the school form creates it and then writes both).
void EcrireColonneDuParametre(const QString& Annee, const QString& Nom, const QString& ValeurText, const QImage& ValeurBlob);
