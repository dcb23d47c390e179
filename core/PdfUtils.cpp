#include "PdfUtils.h"

#include "Exceptions.h"
#include "PdfMerge.h"
#include "QuickRep.h"
#include "System.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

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

QString GetTempFolder(const QString& folderName)
{
    return TempDirectory() + SafeName(folderName);
}

bool CreateTempFolder(const QString& folderName)
{
    const QString path = GetTempFolder(folderName);
    QDir dir(path);
    if (dir.exists() && !dir.removeRecursively()) return false;
    if (!QDir().mkdir(path)) return false;
    return QFileInfo(path).isDir() && QDir(path).isEmpty();
}

void ExportReportToPDF(const QString& folderName, const QString& fileName, TQuickRep* report)
{
    try {
        if (!report) throw Exception(QStringLiteral("Aucun état à exporter."));
        report->ExportToPDF(GetTempFolder(folderName) + QLatin1Char('/') + SafeName(fileName) + QStringLiteral(".pdf"));
    } catch (const std::exception& e) {
        throw Exception(QStringLiteral("Une erreur est survenue. Opération annulée.\r\n") + ExceptionMessage(e));
    }
}

void MergePDFFiles(const QString& folderName, const QString& outputPath)
{
    const QString folder = GetTempFolder(folderName);
    QStringList names = QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    std::sort(names.begin(), names.end());
    if (names.isEmpty())
        throw Exception(QStringLiteral("Aucun fichier PDF à fusionner dans le dossier « %1 ».").arg(QDir::toNativeSeparators(folder)));
    QStringList paths;
    for (const QString& n : names) paths << folder + QLatin1Char('/') + n;
    try {
        MergePdfFiles(paths, outputPath);
    } catch (const Exception& e) {
        throw Exception(QStringLiteral("La fusion des fichiers PDF a échoué ; les fichiers restent dans « %1 ».\r\n")
                            .arg(QDir::toNativeSeparators(folder)) + e.Message);
    }
}

void DeleteTempFolder(const QString& folderName)
{
    const QString path = GetTempFolder(folderName);
    QDir dir(path);
    if (dir.exists() && !dir.removeRecursively())
        throw Exception(QStringLiteral("Impossible de supprimer le dossier « %1 ».").arg(QDir::toNativeSeparators(path)));
}
