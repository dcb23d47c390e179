#pragma once
// What the level, class and class-subject editors share: the duplicate rule of codes and names,
// small reads on the school-year connection and the filling of a list grid from its rows.

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

class QTableWidget;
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

// Scans the rows (code, name) the statement reads for one the entry repeats: on an addition, a row
// of the same name or the same code gives RefusAjout; on a change of the row CodeModifie, another
// row of the same name gives RefusModification. Empty when none.
QString DoublonCodeOuNom(const QString& statement, const QString& Code, const QString& Nom, bool Ajout,
                         const QString& CodeModifie, const QString& RefusAjout, const QString& RefusModification);

// Shows the rows of the dataset in the grid, one column per field, and puts the dataset back on
// its first row; the first row is selected when there is one.
void AfficherLignesGrille(QTableWidget* grille, TDataSet* data, const QStringList& champs);
// The row of the grid that is selected, -1 when none (the grid's current row).
int LigneChoisie(const QTableWidget* grille);
