#pragma once
// The import of a folder of student photos: each BMP file is the photo of the student whose
// matricule is the file name before its first dot; it is inserted into table `photos` of the
// school-year database, or replaces the one stored there. A file whose matricule names no student
// and no staff member of the year is not imported (a photo row of nobody would be taken by, and
// stop, the registration of a student under that matricule).

#include <QString>
#include <QStringList>

class QWidget;

struct TImportPhotosResultat {
    int Trouves = 0;      // files within the size limit that the run attempted
    int Importes = 0;     // rows inserted or updated
    QStringList Journal;  // per file stored: its name, and whether its photo was added or replaced
    QStringList Refus;    // messages of the files refused
    QStringList Matricules;  // the matricules whose photo was stored, in file order
    QStringList Fichiers;    // their file names
    QStringList SansEleve;   // the files not imported: their matricule names no student and no staff member of the year
    QStringList SansMatricule;  // files skipped because their name holds no matricule (".bmp")
};

// Imports the BMP files of a folder (with or without its trailing separator). A file over the size
// limit, past the dimension limit, cut off or that is not a readable BMP picture is refused and the
// others go on; a file whose name holds no matricule is skipped and listed in the summary; a database error on
// one file rolls that file back and the others go on (the error is shown at once).
TImportPhotosResultat ImporterPhotos(const QString& Dossier);

// The summary shown after an import: the counts, one line per file stored, and the files not
// imported because their matricule names no student or staff member of the year.
QString ResumeImportPhotos(const TImportPhotosResultat& r);

// The menu's import: asks for the folder, imports it, shows the refusals, then the summary.
void ScolariteEleveChargerLesPhotosMenuItemClick(QWidget* owner);
