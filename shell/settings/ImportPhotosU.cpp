#include "ImportPhotosU.h"

#include "Database.h"
#include "Dialogs.h"
#include "EcritureEnTransaction.h"
#include "ElevesEnregistres.h"
#include "Exceptions.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "UnitModifValeurParametreImage.h"
#include "UnitParametres.h"
#include "VerrouLignes.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QSet>

namespace {
// Whether the matricule names a student or a staff member of the year, to the letter (a file
// "e1.bmp" is nobody's when the matricule is E1), whose row is then locked until the end of the
// caller's transaction (a photo is stored for a recorded person only, under his own matricule).
bool PersonneDeLAnnee(const QString& matricule)
{
    TTQDataModule* dm = TQDataModule;
    for (const char* table : {"eleve", "personnel"}) {
        // A staff member's photo and his deletion take his guard first (VerrouLignes.h): on one
        // server the later waits, on two nodes of a cluster they collide, and the photo of a member
        // deleted meanwhile is not stored.
        if (QLatin1String(table) == QLatin1String("personnel") && !GarderReference(TReference::Personnel, matricule)) continue;
        TTQDataModule::OpenChain(dm->SQLQueryDonnees3, dm->ClientDataSetDonnees3,
                                 QStringLiteral("SELECT mat FROM %1 WHERE %2")
                                         .arg(QLatin1String(table), MemeMatricule(QStringLiteral("mat"), QStringLiteral(":matricule")))
                                     + (QLatin1String(table) == QLatin1String("eleve") ? ClauseVerrouParent() : QStringLiteral(" FOR UPDATE")),
                                 {{QStringLiteral("matricule"), matricule}});
        const bool trouve = !dm->ClientDataSetDonnees3->IsEmpty();
        dm->ClientDataSetDonnees3->Close();
        if (!trouve) continue;
        // A student's photo and his deletion on two nodes of a cluster collide (VerrouLignes.h).
        if (QLatin1String(table) == QLatin1String("eleve")) GarderParents(TParentGarde::Eleve, {matricule});
        return true;
    }
    return false;
}
} // namespace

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
    for (const QFileInfo& fichier : fichiers) {
        // An oversized file is not imported; the user is told which one, so no photo goes missing
        // without a word.
        if (fichier.size() > TailleMaximaleImage) {
            r.Refus << QStringLiteral("%1 : la taille de l'image dépasse 512 Ko.").arg(fichier.fileName());
            continue;
        }
        ++r.Trouves;
        const QString matricule = CopyUntilChar(fichier.fileName(), QLatin1Char('.')).trimmed();
        // A name with no matricule before its first dot (".bmp") names nobody: skipped, listed.
        if (matricule.isEmpty()) {
            r.SansMatricule << fichier.fileName();
            continue;
        }
        QImage bitmap;
        switch (LireImageBmp(fichier.filePath(), bitmap)) {
        case TLectureBmp::Acceptee: break;
        case TLectureBmp::TropLourde:
            r.Refus << QStringLiteral("%1 : la taille de l'image dépasse 512 Ko.").arg(fichier.fileName());
            continue;
        case TLectureBmp::TropGrande:
            r.Refus << QStringLiteral("%1 : l'image dépasse %2 × %2 pixels.").arg(fichier.fileName()).arg(DimensionMaximaleImage);
            continue;
        case TLectureBmp::Incomplete:
            r.Refus << QStringLiteral("%1 : le fichier de l'image est incomplet ou endommagé.").arg(fichier.fileName());
            continue;
        case TLectureBmp::FormatIncorrect:
            r.Refus << QStringLiteral("%1 : ce fichier n'est pas une image BMP lisible.").arg(fichier.fileName());
            continue;
        }
        const QByteArray photo = TParametre::PictureToBlob(bitmap);
        bool personne = true;
        try {
            int n = 0;
            qint64 lignes = 0;
            ExecuterEnTransaction([&] {
                personne = PersonneDeLAnnee(matricule);
                if (!personne) throw EEcritureAbandonnee(QString());
                TTQDataModule::OpenChain(recherche, trouve, sqlRecherche, {{QStringLiteral("matricule"), matricule}});
                n = trouve->RecordCount();
                trouve->Close();
                const QMap<QString, QVariant> params{{QStringLiteral("matricule"), matricule}, {QStringLiteral("photo"), photo}};
                lignes = TTQDataModule::Exec(n > 0 ? dm->SQLQuery2 : dm->SQLQuery1, n > 0 ? sqlUpdate : sqlInsert, params);
            });
            // The server counts only changed rows: a photo identical to the stored one is stored all the same.
            r.Importes += int(n > 0 ? qMax<qint64>(lignes, n) : lignes);
            r.Journal << fichier.fileName() + (n > 0 ? QStringLiteral(" : photo remplacée") : QStringLiteral(" : photo ajoutée"));
            r.Matricules << matricule;
            r.Fichiers << fichier.fileName();
        } catch (const EEcritureAbandonnee&) {
            // Nobody of the year has that matricule: nothing is stored, the file is named.
            if (!personne) r.SansEleve << fichier.fileName();
        } catch (const std::exception& e) {
            // A refusal (the year, another workstation) is no error of the photo: told as a warning.
            if (EstRefus(e))
                MessageDlg(QStringLiteral("La photo ") + dossier + fichier.fileName() + QStringLiteral(" n'a pas été enregistrée.\r\n")
                               + ExceptionMessage(e),
                           TMsgDlgType::mtWarning, mbOK);
            else
                MessageDlg(QStringLiteral("Erreur lors de l'enregistrement de la photo ") + dossier + fichier.fileName()
                               + QStringLiteral("\r\n") + ExceptionMessage(e),
                           TMsgDlgType::mtError, mbOK);
        }
    }
    return r;
}

QString ResumeImportPhotos(const TImportPhotosResultat& r)
{
    QStringList lignes{QStringLiteral("Photos BMP trouvées : ") + QString::number(r.Trouves),
                       QStringLiteral("Photos importées : ") + QString::number(r.Importes)};
    if (!r.Journal.isEmpty()) lignes << QString() << QStringLiteral("Détail par fichier :") << r.Journal;
    if (!r.SansEleve.isEmpty()) {
        lignes << QString()
               << QStringLiteral("Fichiers non importés, leur nom ne correspondant à aucun élève ni membre du personnel de "
                                 "l'année (importez-les de nouveau après l'inscription) :");
        for (const QString& m : r.SansEleve) lignes << QStringLiteral("- ") + m;
    }
    if (!r.SansMatricule.isEmpty()) {
        lignes << QString() << QStringLiteral("Fichiers non importés, faute de matricule dans leur nom :");
        for (const QString& m : r.SansMatricule) lignes << QStringLiteral("- ") + m;
    }
    return lignes.join(QStringLiteral("\r\n"));
}

void ScolariteEleveChargerLesPhotosMenuItemClick(QWidget* owner)
{
    const QString dossier =
        SelectDirectory(QStringLiteral("Dossier des photos : images BMP nommées par le matricule de l'élève (ex. 12A0345.bmp)"),
                        QString());
    if (dossier.isEmpty()) {
        MessageDlg(QStringLiteral("Impossible d'ouvrir le répertoire sélectionné."), TMsgDlgType::mtWarning, mbOK);
        return;
    }
    QDir dir(dossier);
    if (dir.entryInfoList({QStringLiteral("*.bmp")}, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty()) {
        MessageDlg(QStringLiteral("Aucune photo trouvée : le dossier ne contient aucun fichier BMP."), TMsgDlgType::mtInformation,
                   mbOK);
        return;
    }
    const TImportPhotosResultat r = ImporterPhotos(dossier);
    if (!r.Refus.isEmpty())
        MessageDlg(QStringLiteral("Les fichiers suivants n'ont pas été importés :\r\n") + r.Refus.join(QStringLiteral("\r\n")),
                   TMsgDlgType::mtWarning, mbOK);
    MessageDlg(ResumeImportPhotos(r), TMsgDlgType::mtInformation, mbOK);
    Q_UNUSED(owner);
}
