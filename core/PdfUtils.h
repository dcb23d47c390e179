#pragma once
// Work folder of the PDF batches (a class's report cards, transcripts, certificates): one PDF per
// document is exported into a work folder under the temporary folder, the folder's files are
// merged into the file the user asked for, then the folder is removed.
//
// A batch calls CreateTempFolder, which empties a folder left over by an interrupted batch (its
// old files would slip into the next merge); ExportReportToPDF per document, with file names that
// sort in print order ("%.6d" running number first); MergePDFFiles, which takes the folder's PDF
// files in file-name order, merges them in process and checks the result's page count; and
// DeleteTempFolder only after the merge succeeded: a failed merge raises an error and keeps the
// exported files.

#include <QString>

class TQuickRep;

// The work folder's path: the temporary folder followed by the folder name, in which characters
// that a file name may not hold ("/", "\", ":", "*", "?", quotes, "<", ">", "|") become "_".
QString GetTempFolder(const QString& folderName);
// Creates the work folder, empty; false when it cannot be created or emptied.
bool CreateTempFolder(const QString& folderName);
// Runs the report into "<work folder>/<fileName>.pdf"; any failure raises an error whose message
// starts with "Une erreur est survenue. Opération annulée.".
void ExportReportToPDF(const QString& folderName, const QString& fileName, TQuickRep* report);
// Merges every PDF file of the work folder, in file-name order, into outputPath; raises an error
// when the folder holds no PDF, a file cannot be read, the result cannot be written or its page
// count is not the sum of the files' page counts. The work folder is left as it is.
void MergePDFFiles(const QString& folderName, const QString& outputPath);
// Deletes the work folder and its content when it exists; raises an error when it cannot.
void DeleteTempFolder(const QString& folderName);
