#include "ImportPhotosU.h"

#include "Database.h"
#include "Dialogs.h"
#include "Exceptions.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "UnitModifValeurParametreImage.h"
#include "UnitParametres.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

TImportPhotosResultat ImporterPhotos(const QString& Dossier)
{
    TImportPhotosResultat r;
    QString dossier = QDir::fromNativeSeparators(Dossier);
    if (!dossier.endsWith(QLatin1Char('/'))) dossier += QLatin1Char('/');
    // Name filters ignore letter case: A1.BMP is imported like A1.bmp. Folders are skipped.
    const QFileInfoList fichiers =
        QDir(dossier).entryInfoList({QStringLiteral("*.bmp")}, QDir::Files | QDir::Hidden, QDir::Name);

    TTQDataModule* dm = TQDataModule;
    TSQLQuery* recherche = dm->SQLQueryDonnees3;
    TClientDataSet* trouve = dm->ClientDataSetDonnees3;
    const QString sqlRecherche = QStringLiteral("SELECT matricule FROM photos WHERE matricule = :matricule");
    const QString sqlInsert = QStringLiteral("INSERT INTO photos(matricule, photo) VALUES(:matricule, :photo)");
    const QString sqlUpdate = QStringLiteral("UPDATE photos SET photo = :photo WHERE matricule = :matricule");
    QImage bitmap;
    for (const QFileInfo& fichier : fichiers) {
        // An oversized file is not imported; the user is told which one, so no photo goes missing
        // without a word.
        if (fichier.size() > TailleMaximaleImage) {
            r.Refus << QStringLiteral("%1 : la taille de l'image dépasse 602 Ko.").arg(fichier.fileName());
            continue;
        }
        ++r.Trouves;
        const QString matricule = CopyUntilChar(fichier.fileName(), QLatin1Char('.'));
        if (!bitmap.load(fichier.filePath(), "BMP")) {
            r.Refus << QStringLiteral("%1 : ce fichier n'est pas une image BMP lisible.").arg(fichier.fileName());
            continue;
        }
        const QByteArray photo = TParametre::PictureToBlob(bitmap);
        try {
            dm->StartTransaction();
            TTQDataModule::OpenChain(recherche, trouve, sqlRecherche, {{QStringLiteral("matricule"), matricule}});
            const int n = trouve->RecordCount();
            r.Journal << (n > 0 ? trouve->FieldByName(QStringLiteral("matricule")).AsString() : QString())
                             + QStringLiteral(" - ") + QString::number(n);
            trouve->Close();
            const QMap<QString, QVariant> params{{QStringLiteral("matricule"), matricule}, {QStringLiteral("photo"), photo}};
            const qint64 lignes = TTQDataModule::Exec(n > 0 ? dm->SQLQuery2 : dm->SQLQuery1, n > 0 ? sqlUpdate : sqlInsert, params);
            // The server counts only changed rows: a photo identical to the stored one is stored all the same.
            r.Importes += int(n > 0 ? qMax<qint64>(lignes, n) : lignes);
            dm->CommitTransaction();
        } catch (const std::exception& e) {
            dm->RollbackTransaction();
            MessageDlg(QStringLiteral("Erreur lors de l'enregistrement de la photo ") + dossier + fichier.fileName()
                           + QStringLiteral("\r\n") + ExceptionMessage(e),
                       TMsgDlgType::mtError, mbOK);
        }
    }
    return r;
}

void ScolariteEleveChargerLesPhotosMenuItemClick(QWidget* owner)
{
    const QString dossier = SelectDirectory(QStringLiteral("Importer à partir du répertoire : "), QString());
    if (dossier.isEmpty()) {
        MessageDlg(QStringLiteral("Impossible d'ouvrir le repertoire sélectionné."), TMsgDlgType::mtWarning, mbOK);
        return;
    }
    QDir dir(dossier);
    if (dir.entryInfoList({QStringLiteral("*.bmp")}, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty()) {
        MessageDlg(QStringLiteral("Aucun fichier trouvé."), TMsgDlgType::mtInformation, mbOK);
        return;
    }
    const TImportPhotosResultat r = ImporterPhotos(dossier);
    if (!r.Refus.isEmpty())
        MessageDlg(QStringLiteral("Les fichiers suivants n'ont pas été importés :\r\n") + r.Refus.join(QStringLiteral("\r\n")),
                   TMsgDlgType::mtWarning, mbOK);
    MessageDlg(r.Journal.join(QStringLiteral("\r\n")), TMsgDlgType::mtInformation, mbOK);
    MessageDlg(QStringLiteral("Nombre de photos(BMP) trouvés: ") + QString::number(r.Trouves) + QStringLiteral("\r\n")
                   + QStringLiteral("Nombre de photos importés : ") + QString::number(r.Importes),
               TMsgDlgType::mtInformation, mbOK);
    Q_UNUSED(owner);
}
