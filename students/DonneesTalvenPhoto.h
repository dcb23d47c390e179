#pragma once
// What the photo application of the suite needs to know of the school year: its classes and its
// students, as JSON arrays of text values (read only; nothing is written to the database).

#include <QByteArray>
#include <QString>

// The two arrays, each on one line: "[{...}, {...}]".
struct TDonneesTalvenPhoto {
    QString Classes;
    QString Eleves;
};

// Reads both arrays from the year database of the login.
TDonneesTalvenPhoto LireDonneesTalvenPhoto();

// The pushed document: {"classes":[...], "students":[...]} encoded as UTF-8 without byte-order mark.
QByteArray DocumentTalvenPhoto(const TDonneesTalvenPhoto& donnees);

// What a save wrote: how many classes and students.
struct TFichiersTalvenPhoto {
    int Classes = 0;
    int Eleves = 0;
};

// Writes "classes.json" and "students.json" into the folder (each array one object a line, UTF-8),
// replacing files of those names, both or neither. Raises Exception when a query or a file fails
// (the folder then holds what it held before).
TFichiersTalvenPhoto EnregistrerDonneesTalvenPhoto(const QString& dossier);
