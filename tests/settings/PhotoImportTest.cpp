// Bulk photo import.

#include "ImportPhotosU.h"
#include "SettingsFixture.h"
#include "TQDataModuleU.h"
#include "UnitParametres.h"
#include "UnitModifValeurParametreImage.h"

#include <QDir>
#include <QTemporaryDir>

class PhotoImportTest : public DbTest {
protected:
    QColor Couleur(const QString& matricule)
    {
        const QImage image = TParametre::BlobToPicture(
            Scalar(QStringLiteral("SELECT photo FROM photos WHERE matricule = '%1'").arg(matricule)).toByteArray());
        return image.isNull() ? QColor() : image.pixelColor(0, 0);
    }
    // Runs the menu's import on a folder; returns the messages shown.
    QStringList Importer(const QString& dossier)
    {
        DialogTest::Reset();
        DialogTest::AnswerPath(dossier);
        ScolariteEleveChargerLesPhotosMenuItemClick(nullptr);
        return DialogTest::Texts();
    }
};

TEST_F(PhotoImportTest, ImportsInsertsAndUpdatesAndRefusesBadFiles)
{
    QTemporaryDir dir;
    Exec(QStringLiteral("INSERT INTO photos(matricule, photo) VALUES('A2', NULL)"));
    // A1 is a student of the year, A2 a staff member; nobody has matricule B7.
    Exec(QStringLiteral("INSERT INTO personne(mat, nom, typ) VALUES('A1', 'Abena', 'élève'), ('A2', 'Mbarga', 'personnel')"));
    Exec(QStringLiteral("INSERT INTO eleve(mat, sexe, idclasse) VALUES('a1', 'M', '6A')"));
    Exec(QStringLiteral("INSERT INTO personnel(mat) VALUES('A2')"));
    WriteBmp(dir.filePath(QStringLiteral("A1.bmp")), Qt::red);
    WriteBmp(dir.filePath(QStringLiteral("A2.BMP")), Qt::green, TailleMaximaleImage);  // exactly at the limit
    WriteBmp(dir.filePath(QStringLiteral("B7.copie.bmp")), Qt::blue);
    WriteBmp(dir.filePath(QStringLiteral("grand.bmp")), Qt::black, TailleMaximaleImage + 1);
    WriteText(dir.filePath(QStringLiteral("texte.bmp")), "pas une image");
    WriteBmp(dir.filePath(QStringLiteral("autre.png")), Qt::black);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("dossier.bmp")));

    const QStringList messages = Importer(dir.path());
    // The folder prompt says what the folder must hold.
    ASSERT_EQ(DialogTest::PathCaptions().size(), 1);
    EXPECT_TRUE(DialogTest::PathCaptions()[0].contains(QStringLiteral("BMP")));
    EXPECT_TRUE(DialogTest::PathCaptions()[0].contains(QStringLiteral("matricule")));
    ASSERT_EQ(messages.size(), 2) << messages.join('|').toStdString();
    EXPECT_TRUE(messages[0].contains(QStringLiteral("grand.bmp : la taille de l'image dépasse 602 Ko.")));
    EXPECT_TRUE(messages[0].contains(QStringLiteral("texte.bmp : ce fichier n'est pas une image BMP lisible.")));
    // Every line of the summary says what it counts or what happened, and the file without a
    // person of the year is named.
    EXPECT_EQ(messages[1], QStringLiteral("Photos BMP trouvées : 4\r\nPhotos importées : 3\r\n\r\nDétail par fichier :\r\n"
                                          "A1.bmp : photo ajoutée\r\nA2.BMP : photo remplacée\r\nB7.copie.bmp : photo ajoutée\r\n\r\n"
                                          "Fichiers dont le nom ne correspond à aucun élève ni membre du personnel de l'année "
                                          "(photo conservée pour une inscription ultérieure) :\r\n- B7.copie.bmp"));
    EXPECT_EQ(Count(QStringLiteral("photos")), 3);
    EXPECT_EQ(Couleur(QStringLiteral("A1")), QColor(Qt::red));
    EXPECT_EQ(Couleur(QStringLiteral("A2")), QColor(Qt::green));
    EXPECT_EQ(Couleur(QStringLiteral("B7")), QColor(Qt::blue));

    // The same folder again updates every photo.
    WriteBmp(dir.filePath(QStringLiteral("A1.bmp")), Qt::yellow);
    const QStringList encore = Importer(dir.path());
    ASSERT_EQ(encore.size(), 2);
    EXPECT_TRUE(encore[1].startsWith(QStringLiteral("Photos BMP trouvées : 4\r\nPhotos importées : 3\r\n\r\nDétail par fichier :\r\n"
                                                    "A1.bmp : photo remplacée\r\nA2.BMP : photo remplacée\r\n"
                                                    "B7.copie.bmp : photo remplacée\r\n")))
        << encore[1].toStdString();
    EXPECT_EQ(Count(QStringLiteral("photos")), 3);
    EXPECT_EQ(Couleur(QStringLiteral("A1")), QColor(Qt::yellow));
}

TEST_F(PhotoImportTest, ADatabaseErrorOnOneFileRollsItBackAndTheOthersGoOn)
{
    QTemporaryDir dir;
    const QString longue = QString(40, QLatin1Char('M'));  // longer than a matricule may be
    WriteBmp(dir.filePath(longue + QStringLiteral(".bmp")), Qt::red);
    WriteBmp(dir.filePath(QStringLiteral("N1.bmp")), Qt::blue);
    const QStringList messages = Importer(dir.path());
    ASSERT_EQ(messages.size(), 2) << messages.join('|').toStdString();
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Erreur lors de l'enregistrement de la photo ") + dir.path()
                                       + QStringLiteral("/") + longue + QStringLiteral(".bmp\r\n")));
    // The file rolled back has no line of its own.
    EXPECT_TRUE(messages[1].startsWith(QStringLiteral("Photos BMP trouvées : 2\r\nPhotos importées : 1\r\n\r\n"
                                                      "Détail par fichier :\r\nN1.bmp : photo ajoutée\r\n")))
        << messages[1].toStdString();
    EXPECT_EQ(Count(QStringLiteral("photos")), 1);
    EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());
}

TEST_F(PhotoImportTest, CancelledOrEmptyFolder)
{
    QTemporaryDir dir;
    WriteBmp(dir.filePath(QStringLiteral("A1.png")), Qt::red);
    EXPECT_EQ(Importer(QString()), QStringList{QStringLiteral("Impossible d'ouvrir le répertoire sélectionné.")});
    EXPECT_EQ(Importer(dir.path()), QStringList{QStringLiteral("Aucune photo trouvée : le dossier ne contient aucun fichier BMP.")});
    // Only oversized files: the refusal, then the counts alone.
    WriteBmp(dir.filePath(QStringLiteral("G.bmp")), Qt::red, TailleMaximaleImage + 10);
    const QStringList messages = Importer(dir.path());
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[1], QStringLiteral("Photos BMP trouvées : 0\r\nPhotos importées : 0"));
    EXPECT_EQ(Count(QStringLiteral("photos")), 0);
}
