#pragma once
// Work folder of the PDF batches (a class's report cards, transcripts, certificates): one PDF per
// document is exported into the batch's own folder, the documents are merged in print order into
// the file the user asked for, then the folder is removed.
//
// Each batch gets a folder of its own, made afresh under the temporary folder with a unique name
// and readable by its owner only, so that no other batch, user or left-over file can slip into
// it. The merge takes the list of the documents the batch exported, in the order they were
// exported, and checks the result's page count; the folder is removed after a merge that
// succeeded. A merge that fails raises an error and keeps the exported files (its message names
// the folder); a batch given up before its merge removes its folder.

#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

class TPdfMerger;
class TQuickRep;

// Pages of one document of a batch, for a merge whose print order is not the documents' order:
// the document's position in Files(), its first page (from 0) and the number of pages.
struct TPdfPages {
    int Document = 0;
    int First = 0;
    int Count = 0;
};

// A folder chosen for a merged file: it exists, is a folder and may be written into.
bool DossierInscriptible(const QString& dossier);

class TPdfBatch {
public:
    // Creates the batch's folder: the temporary folder, the name (characters a file name may not
    // hold become "_"), "-" and a unique suffix; mode 0700. Raises an error when it cannot.
    explicit TPdfBatch(const QString& name);
    ~TPdfBatch();
    TPdfBatch(const TPdfBatch&) = delete;
    TPdfBatch& operator=(const TPdfBatch&) = delete;

    QString Folder() const { return folder_; }
    // The documents exported so far, in print order.
    QStringList Files() const { return files_; }

    // Runs the report into "<folder>/<fileName>.pdf" and appends it to the print order; any failure
    // raises an error whose message starts with "Une erreur est survenue. Opération annulée.".
    QString Export(const QString& fileName, TQuickRep* report);
    // Appends "<folder>/<fileName>.pdf" to the print order for a caller that writes the file itself
    // (pages laid out beforehand and written by a worker thread); returns the path. The file must
    // exist by the time of the merge.
    QString Reserve(const QString& fileName);
    // The first `count` documents of the print order are complete: the merge reads them now, on
    // this thread, while the batch makes the next ones. A document it cannot read fails the
    // merge, as it would have there.
    void ReadAhead(int count);
    // Merges the exported documents, in print order, into outputPath; raises an error when there is
    // none, a file cannot be read, the result cannot be written or its page count is not the sum of
    // the documents' page counts. After a merge that succeeded the folder is removed.
    void Merge(const QString& outputPath);
    // The same, with the pages in the order given (documents of several parts each, written by
    // workers that took their parts as they came).
    void Merge(const QString& outputPath, const QVector<TPdfPages>& order);

private:
    // Reads the first `count` documents of the print order not read yet into the merge.
    void Read(int count);

    QString folder_;
    QStringList files_;
    bool keep_ = false;
    std::unique_ptr<TPdfMerger> merger_;  // the documents read ahead
    QString mergeError_;                  // why reading ahead stopped
};
