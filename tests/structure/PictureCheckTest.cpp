// The pickers of the school's logo and signatures and of staff photos refuse pictures too large in
// pixels or cut off, with the shared check's message.

#include "DbTest.h"
#include "ParametresEtablissementU.h"
#include "StaffListes.h"

#include <QFile>
#include <QTemporaryDir>

TEST(PictureCheckTest, PickersRefuseCutOffAndOversizedPictures)
{
    QTemporaryDir dir;
    const QString coupee = dir.filePath(QStringLiteral("coupee.bmp"));
    const QString grande = dir.filePath(QStringLiteral("grande.BMP"));
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(coupee, "BMP"));
    {
        QFile f(coupee);
        ASSERT_TRUE(f.resize(f.size() - 200));
    }
    ASSERT_TRUE(QImage(1601, 2, QImage::Format_Mono).save(grande, "BMP"));  // a few hundred bytes, too wide

    QImage lue;
    EXPECT_EQ(ChargerImageBmp(coupee, lue), QStringLiteral("Le fichier de l'image est incomplet ou endommagé."));
    EXPECT_EQ(ChargerImageBmp(grande, lue), QStringLiteral("L'image est trop grande : elle ne doit pas dépasser 1600 × 1600 pixels."));
    EXPECT_TRUE(lue.isNull());
    QString raison;
    EXPECT_EQ(LirePhoto(coupee, lue, &raison), TChoixPhoto::Endommagee);
    EXPECT_EQ(raison, QStringLiteral("Le fichier de l'image est incomplet ou endommagé."));
    EXPECT_EQ(LirePhoto(grande, lue, &raison), TChoixPhoto::Endommagee);
    EXPECT_TRUE(lue.isNull());
    EXPECT_EQ(TailleMaximalePhoto, TailleMaximaleImageBmp);
}
