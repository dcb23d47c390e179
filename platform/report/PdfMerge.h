#pragma once
// Merge of PDF files in process (libqpdf).

#include <QString>
#include <QStringList>

// Merges the PDF files, in the order given, into one file written at output (an existing file is
// replaced only when the merge succeeds). Raises Exception (French message) when a file cannot be
// read, when there is none, when the result cannot be written, or when its page count is not the
// sum of the inputs' page counts.
void MergePdfFiles(const QStringList& inputs, const QString& output);

// The number of pages of a PDF file; raises Exception when it cannot be read as a PDF.
int PdfPageCount(const QString& path);
