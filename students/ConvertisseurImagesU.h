#pragma once
// The image converter: every JPEG file of a folder becomes a BMP file of the same base name in
// another folder (the picture format in which photos and images are stored). Files only: no
// table is read or written.

#include <QDialog>

class QLineEdit;
class QPushButton;

// The BMP name of a JPEG file: every ".jpg" becomes ".bmp", whatever its letter case, so that
// "PHOTO.JPG" never gets written back under its own name.
QString NomFichierBmp(const QString& nomJpeg);

class TConvertisseurImageForm : public QDialog {
    Q_OBJECT
public:
    explicit TConvertisseurImageForm(QWidget* owner = nullptr);

    QLineEdit* DossierSourceEdit;
    QLineEdit* DossierDestinationEdit;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* ConvertirButton;
    QPushButton* FermerButton;

    static void Ouvrir(QWidget* owner);

    void Button1Click();
    void Button2Click();
    void ConvertirButtonClick();
};
