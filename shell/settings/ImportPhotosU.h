#pragma once
// The import of a folder of student photos: each BMP file is the photo of the student whose
// matricule is the file name before its first dot; it is inserted into table `photos` of the
// school-year database, or replaces the one stored there.

#include <QString>
#include <QStringList>

class QWidget;

struct TImportPhotosResultat {
    int Trouves = 0;      // files within the size limit that the run attempted
    int Importes = 0;     // rows inserted or updated
    QStringList Journal;  // per attempted file: the matricule found in `photos` (or empty), " - ", rows found
    QStringList Refus;    // messages of the files refused
};

// Imports the BMP files of a folder (with or without its trailing separator). A file over the size
// limit or that is not a readable BMP picture is refused and the others go on; a database error on
// one file rolls that file back and the others go on (the error is shown at once).
TImportPhotosResultat ImporterPhotos(const QString& Dossier);

// The menu's import: asks for the folder, imports it, shows the refusals, the log and the counts.
void ScolariteEleveChargerLesPhotosMenuItemClick(QWidget* owner);
