/*
 * Gathers the PDFs of one batch in a private folder and joins them into one file. Export or
 * Reserve adds a path to the print order, ReadAhead may load finished documents early, and Merge
 * loads the rest, lays out the pages, writes the result and removes the folder. A document has the
 * same position in files_ and in the merger, so entries already read must not move.
 */
#include "PdfUtils.h"

#include "Exceptions.h"
#include "PdfMerge.h"
#include "QuickRep.h"
#include "System.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>

bool DossierInscriptible(const QString& dossier)
{
    const QFileInfo info(dossier);
    return info.exists() && info.isDir() && info.isWritable();
}

namespace {

// A name usable as one file or folder name: forbidden characters replaced, never "." or "..".
QString SafeName(const QString& name)
{
    QString out = name;
    for (QChar& c : out)
        if (c.unicode() < 32 || QStringLiteral("/\\:*?\"<>|").contains(c)) c = u'_';
    if (out.isEmpty() || out == QLatin1String(".") || out == QLatin1String("..")) out = QStringLiteral("_");
    return out;
}

} // namespace

TPdfBatch::TPdfBatch(const QString& name)
{
    QTemporaryDir dir(TempDirectory() + SafeName(name) + QStringLiteral("-XXXXXX"));  // created with mode 0700
    if (!dir.isValid())
        throw Exception(QStringLiteral("Impossible de créer le dossier de travail des fichiers PDF dans « %1 ».\r\n%2")
                            .arg(QDir::toNativeSeparators(TempDirectory()), dir.errorString()));
    // The QTemporaryDir is local and would delete the folder at the end of this constructor; from
    // here the batch owns it.
    dir.setAutoRemove(false);
    folder_ = dir.path();
    QFile::setPermissions(folder_, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TPdfBatch::~TPdfBatch()
{
    merger_.reset();  // the documents read ahead, held in memory, go with it
    if (!keep_ && !folder_.isEmpty()) QDir(folder_).removeRecursively();
}

QString TPdfBatch::Export(const QString& fileName, TQuickRep* report)
{
    try {
        if (!report) throw Exception(QStringLiteral("Aucun état à exporter."));
        const QString path = Reserve(fileName);
        try {
            report->ExportToPDF(path);
        } catch (...) {
            // Reserve has just put this path last. Its own refusal of a duplicate is thrown
            // outside this inner try, so it never removes an earlier document.
            files_.removeLast();  // a document that failed takes no place in the print order
            throw;
        }
        return path;
    } catch (const std::exception& e) {
        Relancer(e, QStringLiteral("Une erreur est survenue. Opération annulée.\r\n"));
    }
}

QString TPdfBatch::Reserve(const QString& fileName)
{
    const QString path = folder_ + QLatin1Char('/') + SafeName(fileName) + QStringLiteral(".pdf");
    // Compares the cleaned path, so "A/B" and "A:B", both "A_B", count as the same document.
    if (files_.contains(path)) throw Exception(QStringLiteral("Le document « %1 » est déjà dans le lot.").arg(fileName));
    files_ << path;
    return path;
}

void TPdfBatch::Read(int count)
{
    if (!merger_) merger_ = std::make_unique<TPdfMerger>();
    // Resumes after the documents already read: with 5 files and 2 read, Read(4) takes positions 2
    // and 3.
    for (int i = merger_->Count(); i < std::min(count, int(files_.size())); ++i) merger_->Read(files_[i]);
}

void TPdfBatch::ReadAhead(int count)
{
    if (!mergeError_.isEmpty()) return;
    try {
        Read(count);
    } catch (const Exception& e) {
        // Kept rather than thrown, so the batch can go on producing; Merge raises it, and further
        // reading ahead is skipped.
        mergeError_ = e.Message;
    }
}

void TPdfBatch::Merge(const QString& outputPath)
{
    Merge(outputPath, {});
}

void TPdfBatch::Merge(const QString& outputPath, const QVector<TPdfPages>& order)
{
    if (files_.isEmpty())
        throw Exception(QStringLiteral("Aucun fichier PDF à fusionner dans le dossier « %1 ».").arg(QDir::toNativeSeparators(folder_)));
    try {
        if (!mergeError_.isEmpty()) throw Exception(mergeError_);
        Read(int(files_.size()));
        if (order.isEmpty()) {
            // Without an order, each document goes in whole, in the order of files_.
            for (int i = 0; i < merger_->Count(); ++i) merger_->AddPages(i, 0, merger_->Pages(i));
        } else {
            for (const TPdfPages& p : order) merger_->AddPages(p.Document, p.First, p.Count);
        }
        merger_->Write(outputPath);
        merger_.reset();
    } catch (const Exception& e) {
        merger_.reset();
        // Set before the throw so that the destructor leaves the folder the message names.
        keep_ = true;
        throw Exception(QStringLiteral("La fusion des fichiers PDF a échoué ; les fichiers restent dans « %1 ».\r\n")
                            .arg(QDir::toNativeSeparators(folder_)) + e.Message);
    }
    // The merged file is already written at this point, so an error here concerns only the folder,
    // which the destructor tries to remove again.
    if (!QDir(folder_).removeRecursively())
        throw Exception(QStringLiteral("Impossible de supprimer le dossier « %1 ».").arg(QDir::toNativeSeparators(folder_)));
    files_.clear();
}
