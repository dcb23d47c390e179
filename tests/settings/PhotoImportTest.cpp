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
    Exec(QStringLiteral("INSERT INTO eleve(mat, sexe, idclasse) VALUES('A1', 'M', '6A')"));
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
    EXPECT_TRUE(messages[0].contains(QStringLiteral("grand.bmp : la taille de l'image dépasse 512 Ko.")));
    EXPECT_TRUE(messages[0].contains(QStringLiteral("texte.bmp : ce fichier n'est pas une image BMP lisible.")));
    // Every line of the summary says what it counts or what happened, and the file without a
    // person of the year is named: its photo is not stored (a photo row of nobody would stop the
    // registration of a student under that matricule).
    const QString sansPersonne = QStringLiteral("Fichiers non importés, leur nom ne correspondant à aucun élève ni membre du personnel "
                                                "de l'année (importez-les de nouveau après l'inscription) :\r\n- B7.copie.bmp");
    EXPECT_EQ(messages[1], QStringLiteral("Photos BMP trouvées : 4\r\nPhotos importées : 2\r\n\r\nDétail par fichier :\r\n"
                                          "A1.bmp : photo ajoutée\r\nA2.BMP : photo remplacée\r\n\r\n") + sansPersonne);
    EXPECT_EQ(Count(QStringLiteral("photos")), 2);
    EXPECT_EQ(Couleur(QStringLiteral("A1")), QColor(Qt::red));
    EXPECT_EQ(Couleur(QStringLiteral("A2")), QColor(Qt::green));
    EXPECT_EQ(Count(QStringLiteral("photos"), QStringLiteral("matricule = 'B7'")), 0);

    // The same folder again updates every photo.
    WriteBmp(dir.filePath(QStringLiteral("A1.bmp")), Qt::yellow);
    const QStringList encore = Importer(dir.path());
    ASSERT_EQ(encore.size(), 2);
    EXPECT_EQ(encore[1], QStringLiteral("Photos BMP trouvées : 4\r\nPhotos importées : 2\r\n\r\nDétail par fichier :\r\n"
                                        "A1.bmp : photo remplacée\r\nA2.BMP : photo remplacée\r\n\r\n") + sansPersonne);
    EXPECT_EQ(Count(QStringLiteral("photos")), 2);
    EXPECT_EQ(Couleur(QStringLiteral("A1")), QColor(Qt::yellow));
}

// A file is named by a matricule to the letter: "a1.bmp" is nobody's when the student is A1 (the
// photo would be stored under a matricule that is not his), nor "a2.bmp" the staff member A2's.
TEST_F(PhotoImportTest, AFileNamedByAnotherFormOfAMatriculeIsNobodys)
{
    QTemporaryDir dir;
    Exec(QStringLiteral("INSERT INTO personne(mat, nom, typ) VALUES('A1', 'Abena', 'élève'), ('A2', 'Mbarga', 'personnel')"));
    Exec(QStringLiteral("INSERT INTO eleve(mat, sexe, idclasse) VALUES('A1', 'M', '6A')"));
    Exec(QStringLiteral("INSERT INTO personnel(mat) VALUES('A2')"));
    WriteBmp(dir.filePath(QStringLiteral("a1.bmp")), Qt::red);
    WriteBmp(dir.filePath(QStringLiteral("a2.bmp")), Qt::green);
    const QStringList messages = Importer(dir.path());
    ASSERT_EQ(messages.size(), 1) << messages.join('|').toStdString();
    EXPECT_EQ(messages[0], QStringLiteral("Photos BMP trouvées : 2\r\nPhotos importées : 0\r\n\r\n"
                                          "Fichiers non importés, leur nom ne correspondant à aucun élève ni membre du personnel "
                                          "de l'année (importez-les de nouveau après l'inscription) :\r\n- a1.bmp\r\n- a2.bmp"));
    EXPECT_EQ(Count(QStringLiteral("photos")), 0);
}

TEST_F(PhotoImportTest, ADatabaseErrorOnOneFileRollsItBackAndTheOthersGoOn)
{
    QTemporaryDir dir;
    Exec(QStringLiteral("INSERT INTO eleve(mat, sexe, idclasse) VALUES('N0', 'M', '6A'), ('N1', 'M', '6A')"));
    // The server refuses the photo of N0.
    Exec(QStringLiteral("ALTER TABLE photos ADD CONSTRAINT refus_photo_n0 CHECK (matricule <> 'N0')"));
    WriteBmp(dir.filePath(QStringLiteral("N0.bmp")), Qt::red);
    WriteBmp(dir.filePath(QStringLiteral("N1.bmp")), Qt::blue);
    const QStringList messages = Importer(dir.path());
    ASSERT_EQ(messages.size(), 2) << messages.join('|').toStdString();
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Erreur lors de l'enregistrement de la photo ") + dir.path()
                                       + QStringLiteral("/N0.bmp\r\n")));
    // The file rolled back has no line of its own.
    EXPECT_EQ(messages[1], QStringLiteral("Photos BMP trouvées : 2\r\nPhotos importées : 1\r\n\r\n"
                                          "Détail par fichier :\r\nN1.bmp : photo ajoutée"));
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

namespace {
// A run-length-encoded BMP of about 1 KB whose header declares width × height pixels.
QByteArray CompressedBmp(int width, int height)
{
    QByteArray pixels("\x00\x01", 2);  // end of the picture at once
    QByteArray header(54, '\0');
    const int offset = 54 + 256 * 4;
    auto put32 = [&](int at, quint32 v) {
        for (int i = 0; i < 4; ++i) header[at + i] = char((v >> (8 * i)) & 0xff);
    };
    header[0] = 'B';
    header[1] = 'M';
    put32(2, quint32(offset + pixels.size()));
    put32(10, offset);
    put32(14, 40);
    put32(18, quint32(width));
    put32(22, quint32(height));
    header[26] = 1;   // planes
    header[28] = 8;   // bits per pixel
    put32(30, 1);     // RLE8
    put32(34, quint32(pixels.size()));
    return header + QByteArray(256 * 4, '\x7f') + pixels;
}
} // namespace

TEST_F(PhotoImportTest, HugeTruncatedAndNamelessPicturesAreRefusedEverywhere)
{
    QTemporaryDir dir;
    const QString enorme = dir.filePath(QStringLiteral("E1.bmp"));
    const QString coupee = dir.filePath(QStringLiteral("E2.bmp"));
    WriteText(enorme, CompressedBmp(5700, 5700));
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(coupee, "BMP"));
    {
        QFile f(coupee);
        ASSERT_TRUE(f.resize(f.size() / 2));  // pixel data cut off
    }
    WriteBmp(dir.filePath(QStringLiteral(".bmp")), Qt::green);
    WriteBmp(dir.filePath(QStringLiteral("E3.bmp")), Qt::blue);
    Exec(QStringLiteral("INSERT INTO eleve(mat, sexe, idclasse) VALUES('E3', 'M', '6A')"));

    // The shared check: dimensions told before decoding, a cut file refused, a whole one read.
    QImage lue;
    EXPECT_EQ(LireImageBmp(enorme, lue), TLectureBmp::TropGrande);
    EXPECT_EQ(LireImageBmp(coupee, lue), TLectureBmp::Incomplete);
    EXPECT_TRUE(lue.isNull());
    EXPECT_EQ(LireImageBmp(dir.filePath(QStringLiteral("E3.bmp")), lue), TLectureBmp::Acceptee);
    EXPECT_EQ(lue.pixelColor(0, 0), QColor(Qt::blue));
    // The pickers of the parameters and of the school say the same.
    EXPECT_EQ(MessageLectureBmp(TLectureBmp::TropGrande), QStringLiteral("L'image est trop grande : elle ne doit pas dépasser 1600 × 1600 pixels."));
    EXPECT_EQ(MessageLectureBmp(TLectureBmp::TropLourde), QStringLiteral("La taille de l'image ne doit pas dépasser 512 Ko."));
    EXPECT_EQ(TailleMaximaleImage, 524288);

    // The import refuses both, skips the nameless file and lists it, and stores the good one.
    const QStringList messages = Importer(dir.path());
    ASSERT_EQ(messages.size(), 2) << messages.join('|').toStdString();
    EXPECT_TRUE(messages[0].contains(QStringLiteral("E1.bmp : l'image dépasse 1600 × 1600 pixels."))) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(QStringLiteral("E2.bmp : le fichier de l'image est incomplet ou endommagé."))) << messages[0].toStdString();
    EXPECT_TRUE(messages[1].startsWith(QStringLiteral("Photos BMP trouvées : 4\r\nPhotos importées : 1\r\n"))) << messages[1].toStdString();
    EXPECT_TRUE(messages[1].endsWith(QStringLiteral("Fichiers non importés, faute de matricule dans leur nom :\r\n- .bmp")))
        << messages[1].toStdString();
    EXPECT_EQ(Count(QStringLiteral("photos")), 1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM photos WHERE matricule = ''")).toInt(), 0);
    EXPECT_EQ(Couleur(QStringLiteral("E3")), QColor(Qt::blue));
}
