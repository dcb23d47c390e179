/*
 * Edits a picture held in picture_, shown in ImageParam, with PhotoValide telling whether it is to
 * be stored. Loading and removing change these three and leave Parametre alone; PrendreValeur
 * hands the picture over at the save, so closing the dialog drops the changes.
 */
#include "UnitModifValeurParametreImage.h"

#include "Dialogs.h"
#include "QuestionFermeture.h"
#include "TalvenUtils.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

TFormModifValeurParametreImage::TFormModifValeurParametreImage(QWidget* owner) : TFormModifValeurParametre(owner)
{
    setObjectName(QStringLiteral("FormModifValeurParametreImage"));
    ImageParam = new QLabel(this);
    ImageParam->setObjectName(QStringLiteral("ImageParam"));
    ImageParam->setFixedSize(160, 160);
    ImageParam->setFrameShape(QFrame::Box);
    // The picture is stretched to the fixed 160 × 160 square whatever its proportions; picture_
    // keeps the real size, and that is what gets stored.
    ImageParam->setScaledContents(true);
    BitBtn4 = new QPushButton(QStringLiteral("&Charger la photo"), this);
    BitBtn4->setObjectName(QStringLiteral("BitBtn4"));
    BitBtn3 = new QPushButton(QStringLiteral("&Supprimer la photo"), this);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    auto* h = new QHBoxLayout;
    h->addWidget(new QLabel(QStringLiteral("Image:"), this));
    h->addWidget(ImageParam);
    auto* b = new QVBoxLayout;
    b->addWidget(BitBtn4);
    b->addWidget(BitBtn3);
    b->addStretch(1);
    h->addLayout(b);
    Contenu->addLayout(h);
    connect(BitBtn4, &QPushButton::clicked, this, &TFormModifValeurParametreImage::BitBtn4Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TFormModifValeurParametreImage::BitBtn3Click);
}

void TFormModifValeurParametreImage::SetPicture(const QImage& picture)
{
    picture_ = picture;
    ImageParam->setPixmap(picture.isNull() ? QPixmap() : QPixmap::fromImage(picture));
}

void TFormModifValeurParametreImage::AfficherValeur()
{
    SetPicture(Parametre->GetValeurBlob());
    PhotoValide = !picture_.isNull();
}

void TFormModifValeurParametreImage::BitBtn4Click()
{
    const QString path = SelectOpenFile(QStringLiteral("Charger une image"), QString(), FiltreImagesBmp);
    // Without a path the current picture and its flag stay as they were.
    if (path.isEmpty()) return;
    // Cleared before the checks, so a refused file leaves no valid picture: the one shown before
    // it is dropped as well.
    PhotoValide = false;
    const QFileInfo file(path);
    QImage image;
    // The suffix is what follows the last dot, in any letter case: "logo.v2.bmp" gives ".BMP" and
    // is read, while "logo" gives "." and is refused unread.
    const bool bmp = QLatin1Char('.') + file.suffix().toUpper() == QLatin1String(".BMP");
    // A file that is not a readable BMP picture is refused like a wrong extension.
    const TLectureBmp lecture = bmp ? LireImageBmp(path, image) : TLectureBmp::FormatIncorrect;
    if (lecture != TLectureBmp::Acceptee) {
        SetPicture(QImage());
        PlayFailureSound();
        MessageDlg(MessageLectureBmp(lecture), TMsgDlgType::mtWarning, mbOK);
        return;
    }
    SetPicture(image);
    PhotoValide = true;
}

void TFormModifValeurParametreImage::BitBtn3Click()
{
    // Any answer other than mrOk keeps the picture.
    if (MessageDlgDefaut(QStringLiteral("Confirmez-vous la suppression de la photo?"), TMsgDlgType::mtConfirmation, mbOKCancel,
                         mbCancel)
        != mrOk)
        return;
    SetPicture(QImage());
    PhotoValide = false;
    PlayFailureSound();
}

bool TFormModifValeurParametreImage::PrendreValeur()
{
    // Asked when no valid picture is at hand, be it removed, refused or absent from the start.
    // Agreeing stores a null image, which is how an empty picture is saved.
    if (!PhotoValide
        && MessageDlgDefaut(QStringLiteral("Aucune photo sélectionnée, voulez-vous quand même enregistrer?"),
                            TMsgDlgType::mtConfirmation, mbOKCancel, mbCancel)
               != mrOk)
        return false;
    Parametre->SetValeurBlob(PhotoValide ? picture_ : QImage());
    return true;
}

QString TFormModifValeurParametreImage::ValeurEnregistree() const
{
    // Read back from Parametre, so the size told is that of the image handed over for the save.
    const QImage image = Parametre->GetValeurBlob();
    if (image.isNull()) return QStringLiteral("aucune image");
    return QStringLiteral("une image de %1 × %2 pixels").arg(image.width()).arg(image.height());
}
