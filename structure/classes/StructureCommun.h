#pragma once
// What the level, class and class-subject editors share: the duplicate rule of codes and names,
// small reads on the school-year connection and the filling of a list grid from its rows.

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

class QTableWidget;
class TClientDataSet;
class TDataSet;

// Two codes or names are the same when, every space removed from both, they are equal without
// regard to the case of the letters A to Z.
bool MemeCodeOuNom(const QString& a, const QString& b);

// The first column of the first row of a read on the school-year connection (inside the open
// transaction when there is one); a null value when there is no row.
QVariant LireValeur(const QString& statement, const QMap<QString, QVariant>& params = {});
// True when the read (as LireValeur) returns a row.
bool ExisteLigne(const QString& statement, const QMap<QString, QVariant>& params = {});
// The rows of a read, each as its column values.
QList<QVariantList> LireLignes(const QString& statement, const QMap<QString, QVariant>& params = {});
// The rows of a read as a dataset of their own (fields named as the read names its columns), on
// its first row; the caller owns it.
std::unique_ptr<TClientDataSet> LireDonnees(const QString& statement, const QMap<QString, QVariant>& params = {});

// What an entry repeats of a row already stored.
enum class TDoublon { Aucun, Code, Nom };
// Scans the rows (key, name[, code]; without a code, the key is it) the statement reads, in the order the server returns them, for
// one the entry repeats (MemeCodeOuNom): a row whose key `Exclue` accepts (none: no row) is left out;
// within a row the code is tested first, when AvecCode, then the name. Stops at the first found.
TDoublon ChercherDoublon(const QString& statement, const std::function<bool(const QVariant& cle)>& Exclue,
                         const QString& Nom, const QString& Code = {}, bool AvecCode = false);

// The duplicate rule of the level and class editors, over the rows (code, name) the statement reads:
// on an addition, a row of the same name or the same code gives RefusAjout; on a change of the row
// CodeModifie, another row of the same name gives RefusModification; either followed by the row that
// holds the name or code: " : « code » (name).". Empty when none.
QString DoublonCodeOuNom(const QString& statement, const QString& Code, const QString& Nom, bool Ajout,
                         const QString& CodeModifie, const QString& RefusAjout, const QString& RefusModification);

// Shows the rows of the dataset in the grid, one column per field, and puts the dataset back on
// its first row; the first row is selected when there is one.
void AfficherLignesGrille(QTableWidget* grille, TDataSet* data, const QStringList& champs);
// The row of the grid that is selected, -1 when none (the grid's current row).
int LigneChoisie(const QTableWidget* grille);
