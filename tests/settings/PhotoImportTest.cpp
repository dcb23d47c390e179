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
    WriteBmp(dir.filePath(QStringLiteral("A1.bmp")), Qt::red);
    WriteBmp(dir.filePath(QStringLiteral("A2.BMP")), Qt::green, TailleMaximaleImage);  // exactly at the limit
    WriteBmp(dir.filePath(QStringLiteral("B7.copie.bmp")), Qt::blue);
    WriteBmp(dir.filePath(QStringLiteral("grand.bmp")), Qt::black, TailleMaximaleImage + 1);
    WriteText(dir.filePath(QStringLiteral("texte.bmp")), "pas une image");
    WriteBmp(dir.filePath(QStringLiteral("autre.png")), Qt::black);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("dossier.bmp")));

    const QStringList messages = Importer(dir.path());
    ASSERT_EQ(messages.size(), 3) << messages.join('|').toStdString();
    EXPECT_TRUE(messages[0].contains(QStringLiteral("grand.bmp : la taille de l'image dépasse 602 Ko.")));
    EXPECT_TRUE(messages[0].contains(QStringLiteral("texte.bmp : ce fichier n'est pas une image BMP lisible.")));
    EXPECT_EQ(messages[1], QStringLiteral(" - 0\r\nA2 - 1\r\n - 0"));
    EXPECT_EQ(messages[2], QStringLiteral("Nombre de photos(BMP) trouvés: 4\r\nNombre de photos importés : 3"));
    EXPECT_EQ(Count(QStringLiteral("photos")), 3);
    EXPECT_EQ(Couleur(QStringLiteral("A1")), QColor(Qt::red));
    EXPECT_EQ(Couleur(QStringLiteral("A2")), QColor(Qt::green));
    EXPECT_EQ(Couleur(QStringLiteral("B7")), QColor(Qt::blue));

    // The same folder again updates every photo.
    WriteBmp(dir.filePath(QStringLiteral("A1.bmp")), Qt::yellow);
    const QStringList encore = Importer(dir.path());
    ASSERT_EQ(encore.size(), 3);
    EXPECT_EQ(encore[1], QStringLiteral("A1 - 1\r\nA2 - 1\r\nB7 - 1"));
    EXPECT_EQ(encore[2], QStringLiteral("Nombre de photos(BMP) trouvés: 4\r\nNombre de photos importés : 3"));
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
    ASSERT_EQ(messages.size(), 3) << messages.join('|').toStdString();
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Erreur lors de l'enregistrement de la photo ") + dir.path()
                                       + QStringLiteral("/") + longue + QStringLiteral(".bmp\r\n")));
    EXPECT_EQ(messages[2], QStringLiteral("Nombre de photos(BMP) trouvés: 2\r\nNombre de photos importés : 1"));
    EXPECT_EQ(Count(QStringLiteral("photos")), 1);
    EXPECT_FALSE(TQDataModule->TQSQLConnection->InTransaction());
}

TEST_F(PhotoImportTest, CancelledOrEmptyFolder)
{
    QTemporaryDir dir;
    WriteBmp(dir.filePath(QStringLiteral("A1.png")), Qt::red);
    EXPECT_EQ(Importer(QString()), QStringList{QStringLiteral("Impossible d'ouvrir le repertoire sélectionné.")});
    EXPECT_EQ(Importer(dir.path()), QStringList{QStringLiteral("Aucun fichier trouvé.")});
    // Only oversized files: an empty log, then nothing found.
    WriteBmp(dir.filePath(QStringLiteral("G.bmp")), Qt::red, TailleMaximaleImage + 10);
    const QStringList messages = Importer(dir.path());
    ASSERT_EQ(messages.size(), 3);
    EXPECT_EQ(messages[1], QString());
    EXPECT_EQ(messages[2], QStringLiteral("Nombre de photos(BMP) trouvés: 0\r\nNombre de photos importés : 0"));
    EXPECT_EQ(Count(QStringLiteral("photos")), 0);
}
