// Excel exports: a dataset, and the end-of-year decision list.

#include "TALVENFonctionsU.h"
#include "UniteCDecisionEleve.h"

#include "Dialogs.h"
#include "Workbook.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The folder chosen by the user, and in it the path of the new workbook; raises the refusals.
QString ChooseExportPath(const QString& NomFichier)
{
    const QString folder = SelectDirectory(QStringLiteral("Exporter vers le répertoire"), QString());
    if (folder.isEmpty()) throw Exception(QStringLiteral("Impossible d'ouvrir le répertoire"));
    // The name stays in the chosen folder: a separator in it (from a class code) is not a path.
    QString name = NomFichier;
    for (QChar& ch : name)
        if (ch == QLatin1Char('/') || ch == QLatin1Char('\\') || ch.unicode() < 0x20) ch = QLatin1Char('_');
    const QString path = QDir::toNativeSeparators(QDir(folder).filePath(name + QStringLiteral(".xlsx")));
    if (QFileInfo::exists(path))
        throw Exception(QStringLiteral("Le fichier destination :") + path + QStringLiteral("Existe déjà."));
    return path;
}

// The box after an export: the file written, then the workbook's title (when it has one) and how
// many rows it holds.
void DireExport(const QString& path, const QString& Titre, int Lignes, const QString& Unite)
{
    const QString nombre = QStringLiteral("%1 %2").arg(QString::number(Lignes), Unite);
    const QString contenu = Titre.trimmed().isEmpty() ? nombre + QLatin1Char('.') : QStringLiteral("%1 (%2).").arg(Titre.trimmed(), nombre);
    MessageDlg(QStringLiteral("Vos données ont été exportées vers le fichier Excel ayant pour nom \r\n") + path + QStringLiteral("\r\n") + contenu,
               TMsgDlgType::mtInformation, mbOK);
}


// The value a field puts in its cell: its own type, a blob as its text.
QVariant CellValue(const TField& field)
{
    if (field.IsNull()) return QVariant();
    const QVariant v = field.Value();
    return v.typeId() == QMetaType::QByteArray ? QVariant(field.AsString()) : v;
}

} // namespace

void ExportDataSetToExcel(TDataSet* DataSet, const QString& NomFichier, const QString& Titre,
                          const QString& ChampsExclus, bool SansEntete)
{
    if (!DataSet) throw Exception(QStringLiteral("Une erreur est survenue :\r\naucune donnée à exporter."));
    const QString path = ChooseExportPath(NomFichier);

    const QStringList excluded = ChampsExclus.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    const QStringList names = DataSet->FieldNames();
    QList<int> columns;
    for (int i = 0; i < names.size(); ++i)
        if (!excluded.contains(names[i], Qt::CaseInsensitive)) columns << i;

    TWorkbook book;
    TWorksheet& sheet = book.AddWorksheet(NomFichier);
    int row = 0;
    if (!SansEntete) {
        sheet.Format(TCellRange(1, 1), {.FontName = QStringLiteral("Arial"), .FontSize = 12, .Bold = true,
                                        .HorizontalAlignment = THorizontalAlignment::Center});
        sheet.SetValue(1, 1, Titre);
        row = 4;
        for (int k = 0; k < columns.size(); ++k) sheet.SetValue(row, k + 1, names[columns[k]]);
    }
    sheet.Format(TCellRange::Parse(QStringLiteral("A1:C200")), {.NumberFormat = QStringLiteral("@")});

    DataSet->First();
    int lignes = 0;
    while (!DataSet->Eof()) {
        ++row;
        ++lignes;
        for (int k = 0; k < columns.size(); ++k) sheet.SetValue(row, k + 1, CellValue(DataSet->Fields(columns[k])));
        DataSet->Next();
    }

    // A folder that does not take the file is refused naming it and why, alone; any other failure
    // reaches the user once, under the program's own "Une erreur est survenue".
    book.SaveAs(path, false);
    DireExport(path, Titre, lignes, QStringLiteral("ligne(s)"));
}

void ExportDecisionElevesToExcel(const QList<TDecisionEleve*>& Liste, const QString& Titre, const QString& NomFichier)
{
    if (Liste.isEmpty()) throw Exception(QStringLiteral("Il n'y a aucun élève à exporter."));
    const QString path = ChooseExportPath(NomFichier);

    TWorkbook book;
    TWorksheet& sheet = book.AddWorksheet(NomFichier);
    sheet.Format(TCellRange::Parse(QStringLiteral("A1:T8000")), {.NumberFormat = QStringLiteral("@")});
    sheet.SetValue(1, 1, Titre);
    const QStringList headings{QStringLiteral("Matricule"), QStringLiteral("Nom(s)"), QStringLiteral("Prénom(s)"),
                               QStringLiteral("Sexe"), QStringLiteral("Né(e) Le"), QStringLiteral("Moyenne"),
                               QStringLiteral("Motif")};
    for (int c = 0; c < headings.size(); ++c) sheet.SetValue(3, c + 1, headings[c]);

    int row = 4;
    for (const TDecisionEleve* d : Liste) {
        if (!d) continue;
        const QVariantList values{d->Matricule, d->Nom, d->Prenom, d->Sexe, d->DateNaissance, d->Moyenne, d->Motif};
        for (int c = 0; c < values.size(); ++c) sheet.SetValue(row, c + 1, values[c]);
        ++row;
    }
    book.SaveAs(path, false);
    DireExport(path, Titre, row - 4, QStringLiteral("élève(s)"));
}
