#pragma once
// Merge of PDF files in process (libqpdf).

#include <QString>
#include <QStringList>

#include <memory>

// Merges the PDF files, in the order given, into one file written at output (an existing file is
// replaced only when the merge succeeds). Raises Exception (French message) when a file cannot be
// read, when there is none, when the result cannot be written, or when its page count is not the
// sum of the inputs' page counts.
void MergePdfFiles(const QStringList& inputs, const QString& output);

// The same merge fed file by file: a batch reads each document as soon as it is written, while
// the next ones are still being made, and writes the result at the end. Raises as MergePdfFiles.
class TPdfMerger {
public:
    TPdfMerger();
    ~TPdfMerger();
    TPdfMerger(const TPdfMerger&) = delete;
    TPdfMerger& operator=(const TPdfMerger&) = delete;

    // Reads a file and appends its pages (the file is read whole into memory: it may go at once).
    void Add(const QString& input);
    // Reads a file without appending its pages (see AddPages).
    void Read(const QString& input);
    // The files read, and the pages of the one in position source.
    int Count() const;
    int Pages(int source) const;
    // Appends pages first to first + count - 1 (from 0) of the file read in position source (from 0).
    void AddPages(int source, int first, int count);
    // Writes the pages added, in order, at output (an existing file is replaced only on success).
    void Write(const QString& output);

private:
    struct Private;
    std::unique_ptr<Private> d_;
};

// Cuts a PDF document held in memory into files of consecutive pages: outputs[i] gets the next
// counts[i] pages (their fonts and images with them). Raises Exception (French message) when the
// document cannot be read, the counts do not add up to its pages, or a file cannot be written.
void SplitPdf(const QByteArray& pdf, const QVector<int>& counts, const QStringList& outputs);

// The number of pages of a PDF file; raises Exception when it cannot be read as a PDF.
int PdfPageCount(const QString& path);
