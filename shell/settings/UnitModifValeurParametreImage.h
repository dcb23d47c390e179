#pragma once
// Value editor of a picture parameter (type IM): a BMP file of at most 616,448 bytes.

#include "ImageBmp.h"

#include "UnitModifValeurParametre.h"

#include <QImage>

class QLabel;

class TFormModifValeurParametreImage : public TFormModifValeurParametre {
    Q_OBJECT
public:
    explicit TFormModifValeurParametreImage(QWidget* owner = nullptr);

    QLabel* ImageParam;      // "Image:"
    QPushButton* BitBtn4;    // "&Charger la photo"
    QPushButton* BitBtn3;    // "&Supprimer la photo"
    bool PhotoValide = false;

    QImage Picture() const { return picture_; }
    void SetPicture(const QImage& picture);

    void BitBtn4Click();
    void BitBtn3Click();

protected:
    bool PrendreValeur() override;
    void AfficherValeur() override;
    QString ValeurEnregistree() const override;

private:
    QImage picture_;
};

// Largest picture file accepted, in bytes (512 Ko, as everywhere).
constexpr qint64 TailleMaximaleImage = TailleMaximaleFichierImage;
