#pragma once
// The French message of a statement the server ended (KILL QUERY from its console, or its longest
// time for a statement past): the server's own words are English.

#include <QString>

extern const QString MessageOperationInterrompue;
