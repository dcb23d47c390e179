#pragma once
// The module's own settings: the one row of table configuration (report-card format, what the
// cards show, the minimum number of sequences, the reminder of the average).

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

// The settings row as texts by column (min_sequence, format_bulletin, rappel_moyenne,
// type_rappel_moyenne and the yes/no columns); empty when the table holds no row.
QMap<QString, QString> LireConfiguration();

// Writes the columns given (column, value), in that order, to the settings row, creating it when
// the table has none, in one transaction with no journal row. Reports an error as every save does
// and returns false.
bool EnregistrerConfiguration(const QList<QPair<QString, QString>>& Colonnes);
