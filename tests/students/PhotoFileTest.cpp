// The photo pickers of the registration and editing forms refuse a damaged, oversized or unreadable
// BMP file with the shared check's message, and keep the picture they showed.

#include "StudentFormsFixture.h"

#include "FicheEleveU.h"
#include "enregelvU.h"
#include "modifelvU.h"

#include <QPushButton>

class StudentPhotoFiles : public StudentFormsTest {};

TEST_F(StudentPhotoFiles, CutOffOversizedOrUnreadableBmpFilesAreRefusedByBothForms)
{
    const QString coupee = Bmp(QStringLiteral("coupee.bmp"), 64);
    {
        QFile f(coupee);
        ASSERT_TRUE(f.resize(f.size() - 200));  // pixel data cut off
    }
    const QString grande = Dir.filePath(QStringLiteral("grande.BMP"));
    ASSERT_TRUE(QImage(1601, 2, QImage::Format_Mono).save(grande, "BMP"));  // a few hundred bytes, too wide
    const QString texte = Dir.filePath(QStringLiteral("texte.bmp"));
    {
        QFile f(texte);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("pas une image");
    }
    const struct {
        QString path;
        QString refus;  // in the registration form; the editing form names ".bmp"
    } cases[] = {
        {coupee, QStringLiteral("Le fichier de l'image est incomplet ou endommagé.")},
        {grande, QStringLiteral("L'image est trop grande : elle ne doit pas dépasser 1600 × 1600 pixels.")},
        {texte, QStringLiteral("Format de l'image incorrect.\r\nVeuillez entrer une image ayant l'extension .BMP")},
    };

    TEnregElv enreg;
    enreg.Preparer(0, Defaut);
    TModifElv modif;
    modif.PhotoDefaut = Defaut;
    ASSERT_TRUE(modif.Charger(QStringLiteral("E1")));
    modif.AppliquerDroits();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const TPhotoChoisie lue = LirePhotoEleve(c.path, QStringLiteral(".BMP"));
        EXPECT_EQ(lue.Refus, c.refus);
        EXPECT_TRUE(lue.Image.isNull());

        // Registration: a picture loaded before gives way to the default picture.
        DialogTest::Reset();
        DialogTest::AnswerPath(Bmp(QStringLiteral("avant.bmp"), 10, 0, Qt::green));
        enreg.BitBtn1->click();
        ASSERT_TRUE(enreg.PhotoValide);
        DialogTest::AnswerPath(c.path);
        enreg.BitBtn1->click();
        EXPECT_EQ(DialogTest::Texts(), QStringList{c.refus});
        EXPECT_FALSE(enreg.PhotoValide);
        EXPECT_TRUE(enreg.PhotoChargee.isNull());

        // Editing: the picture on show stays and nothing is to be stored.
        DialogTest::Reset();
        DialogTest::AnswerPath(c.path);
        modif.BitBtnLoadPhoto->click();
        EXPECT_EQ(DialogTest::Texts(), QStringList{QString(c.refus).replace(QStringLiteral(".BMP"), QStringLiteral(".bmp"))});
        EXPECT_FALSE(modif.PhotoValide);
        EXPECT_FALSE(modif.PhotoModifiee);
    }
}
