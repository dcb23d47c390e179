#pragma once
// The module's own settings: the one row of table configuration (report-card format, what the
// cards show, the minimum number of sequences, the reminder of the average).

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

// The settings as texts by column (min_sequence, format_bulletin, rappel_moyenne,
// type_rappel_moyenne and the yes/no columns): what the cards print, read from the report-card
// parameters of the year (ColonnesBulletin.h) where it holds them, else from the settings row;
// the row's own columns absent when the table holds no row. The minimum number of sequences is the
// parameter's text as it stands, even when its rule refuses it (the form then asks for another).
QMap<QString, QString> LireConfiguration();

// Writes the columns given (column, value), in that order, to the settings row, creating it when
// the table has none (from the parameters), and the parameters they mirror, in one transaction
// with its journal row. Reports an error as every save does and returns false.
bool EnregistrerConfiguration(const QList<QPair<QString, QString>>& Colonnes);
