#pragma once
// The report-card settings are kept, like the school's identity (ColonnesEtablissement.h), in two
// places of a year database: columns of the row of `configuration` (the module settings form shows
// them) and the REPORT_ parameters (the cards, the marks entry and the computations read them). The
// two hold the same values: the module settings form writes both in one transaction, a write of one
// of these parameters (TParametre::UpdateDansTransaction) sets its column too, and every write that
// creates the row of `configuration` fills its mirrored columns from the parameters
// (AlignerConfigurationSurParametres).

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

// One report-card column of `configuration` and the parameter the printouts read for it.
struct TColonneParametreBulletin {
    const char* Colonne;      // column of configuration
    const char* Parametre;    // key of parametres
    const char* Description;  // of the parameter, when the year holds no row of the key yet
    const char* TypeParam;    // B yes/no, E whole number, LOV a value of a list
    bool OuiSaufZero = false; // yes/no read as "yes unless 0" (else "no unless 1")
    const char* Defaut = nullptr;  // what the readers take when the year holds no row of the key
};

// The sequences of a school year: 1 to 6, two in each of its three terms.
constexpr int NombreDeSequencesDeLAnnee = 6;

// The report-card layouts a year may print with (REPORT_REPORT_TEMPLATE, format_bulletin).
const QStringList& FormatsBulletin();

// Why the report-card settings given (column, text as the column holds it) cannot be saved, in
// French: a minimum number of sequences that is not a whole number from 1 to the year's number of
// sequences, a format that is none of the layouts (or none at all). Empty when they can.
QString RefusReglagesBulletin(const QList<QPair<QString, QString>>& ValeursParColonne);
// The minimum number of sequences as the module settings form names it in its refusals (its rule
// is the parameter's, ReglesParametres.h), and the words of the refusal of a format.
extern const QString ChampMinSequence;
QString MessageFormatBulletin();

// Every pair, in the order of the module settings form. The column rappel_moyenne ("0" sequences,
// "1" terms, "2" none) mirrors two parameters, REPORT_DISPLAY_REMEINDER_MARK and
// REPORT_TYPE_OF_MARK_TO_REMIND, and is not in the list.
const QList<TColonneParametreBulletin>& ColonnesBulletin();

// The report-card columns as the printouts read them from the parameters of the year Annee (the
// column's text: "1"/"0", the whole number, the format, rappel_moyenne "0"/"1"/"2"); a column whose
// parameter the year does not hold (or holds with a value the column cannot take) is absent.
QMap<QString, QString> LireParametresBulletin(const QString& Annee);

// Inside the caller's transaction: the parameters of the report-card columns given (column, text
// as the column holds it) take their values, and so do the columns. An empty format is no format:
// its parameter is left as it is.
void EcrireParametresBulletin(const QString& Annee, const QList<QPair<QString, QString>>& ValeursParColonne);

// Inside the caller's transaction: when Nom is a report-card parameter, its column of the row of
// `configuration` of the year database of Annee takes the value the printouts now read.
void EcrireColonneBulletinDuParametre(const QString& Annee, const QString& Nom);

// The statement that sets every mirrored column of the row of `configuration` of the year database
// DatabaseQuotee (a quoted name) from the parameters of that database: the school's identity and
// the report-card settings. A column whose parameter the database does not hold keeps its value.
QString RequeteConfigurationDepuisParametres(const QString& DatabaseQuotee);

// Inside the caller's transaction, on the login's year database: makes sure the table
// `configuration` holds its row, creating it (its mirrored columns from the parameters) when it
// holds none. Two saves that find the table empty at the same moment (the school form and the
// module settings form, on one server or on two nodes of a cluster) both create the row of the same
// key: the second waits for the first, then finds its row, and both land on that one row.
void CreerLigneConfiguration(const QString& Annee);

// The settings the login keeps for its session (the marks entry's "students in good standing only")
// read again from the parameters of the year Annee, when it is the login's year. The login reads
// them so; a write of one of them (Nom, or any when empty) calls it once committed, so that the
// change acts at once on this workstation.
void RelireReglagesDeSession(const QString& Annee, const QString& Nom = QString());

// Inside the caller's transaction: runs it on the year database of Annee. Every write that creates
// the row of `configuration` calls it, so that the new row says what the parameters say.
void AlignerConfigurationSurParametres(const QString& Annee);
