// Pictures in PDF files: each embedded at the size it prints at (never above 300 dpi in its box,
// never enlarged, only the part its box shows) and in its own colours, whatever kind of BMP file it
// came from, and a picture drawn in several workers' files held once by the file they are merged
// into. Read with poppler's pdfimages, as a user's reader sees them.

#include "LogoScanne.h"
#include "AssemblageBmp.h"
#include "DbTest.h"
#include "ImageBmp.h"
#include "PdfMerge.h"
#include "QuickRep.h"
#include "ReportRender.h"
#include "UnitParametres.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <cmath>
#include <functional>

namespace {

// One image drawn on a page, as pdfimages -list tells it.
struct ImagePdf {
    int page = 0;
    QString type;  // "image", "smask"...
    int largeur = 0, hauteur = 0;
    QString objet;  // "number generation"
    double ppiX = 0, ppiY = 0;
};

QVector<ImagePdf> Images(const QString& chemin)
{
    QProcess p;
    p.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), chemin});
    p.waitForFinished(-1);
    QVector<ImagePdf> images;
    const QStringList lignes = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
    for (const QString& ligne : lignes) {
        const QStringList c = ligne.simplified().split(QLatin1Char(' '));
        // page num type width height color comp bpc enc interp object ID x-ppi y-ppi size ratio
        bool ok = false;
        if (c.size() < 14 || (c[0].toInt(&ok), !ok)) continue;
        images.append({c[0].toInt(), c[2], c[3].toInt(), c[4].toInt(), c[10] + QLatin1Char(' ') + c[11], c[12].toDouble(),
                       c[13].toDouble()});
    }
    return images;
}

// The same picture decoded again from its file, as each worker of a batch reads the logo afresh.
QImage Relue(const QImage& image)
{
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    image.save(&tampon, "BMP");
    QImage relue;
    relue.loadFromData(octets, "BMP");
    return relue;
}

// The pixels a box of `mm` millimetres holds at 300 dpi.
int A300Dpi(double mm)
{
    return int(std::ceil(mm / 25.4 * 300 - 1e-6));
}

// A page of 100 x 100 mm whose title band holds one picture component.
std::unique_ptr<TQuickRep> PageAvecImage(const QImage& image, const QRectF& boiteMm, bool etiree, bool centree = false)
{
    auto rep = std::make_unique<TQuickRep>();
    rep->Page.SetCustomSize(100, 100);
    rep->Page.SetMargins(5, 5, 5, 5);
    TQRBand* bande = rep->AddBand(rbTitle, QStringLiteral("TitleBand1"), 80);
    TQRImage* i = bande->AddImage(QStringLiteral("Image1"), boiteMm.x(), boiteMm.y(), boiteMm.width(), boiteMm.height());
    i->Picture = image;
    i->Stretch = etiree;
    i->Center = centree;
    return rep;
}

// The kinds of BMP file a user may give: a palette of 2, 16 or 256 colours, true colour, and the
// two run-length encodings of a palette.
enum class TBmp { Bits1, Bits4, Bits8, Bits24, Rle8, Rle4 };

// A BMP file written byte by byte, as a scanner or a paint program writes it: at each place of the
// picture, the index of its colour in the palette (the colour itself in true colour). Rows from
// the bottom up; a run-length encoded row as runs of one index, then its end mark.
QByteArray FichierBmp(TBmp sorte, QSize taille, const QVector<QRgb>& palette, const std::function<int(int, int)>& index)
{
    const int w = taille.width(), h = taille.height();
    const int bits = sorte == TBmp::Bits1 ? 1 : sorte == TBmp::Bits4 || sorte == TBmp::Rle4 ? 4 : sorte == TBmp::Bits24 ? 24 : 8;
    const quint32 compression = sorte == TBmp::Rle8 ? 1 : sorte == TBmp::Rle4 ? 2 : 0;
    QByteArray pixels;
    for (int y = h - 1; y >= 0; --y) {
        if (compression != 0) {
            for (int x = 0; x < w;) {
                const int i = index(x, y);
                int n = 1;
                while (x + n < w && n < 255 && index(x + n, y) == i) ++n;
                pixels += char(n);
                pixels += char(compression == 2 ? (i << 4) | i : i);
                x += n;
            }
            pixels += QByteArray::fromHex("0000");  // end of the row
            continue;
        }
        QByteArray ligne((w * bits + 31) / 32 * 4, '\0');
        for (int x = 0; x < w; ++x) {
            const int i = index(x, y);
            switch (bits) {
            case 1: ligne[x / 8] = char(ligne[x / 8] | (i << (7 - x % 8))); break;
            case 4: ligne[x / 2] = char(ligne[x / 2] | (i << (x % 2 ? 0 : 4))); break;
            case 8: ligne[x] = char(i); break;
            default: {
                const QRgb c = palette[i];
                ligne[3 * x] = char(qBlue(c));
                ligne[3 * x + 1] = char(qGreen(c));
                ligne[3 * x + 2] = char(qRed(c));
            }
            }
        }
        pixels += ligne;
    }
    if (compression != 0) pixels += QByteArray::fromHex("0001");  // end of the picture
    QByteArray table;
    if (bits <= 8)
        for (const QRgb c : palette) {
            const char entree[4] = {char(qBlue(c)), char(qGreen(c)), char(qRed(c)), 0};
            table.append(entree, 4);
        }
    return AssemblerBmp(w, h, bits, compression, table, bits <= 8 ? quint32(palette.size()) : 0, pixels);
}

// The pictures a PDF file embeds, decoded (pdfimages -png), in the order of its pages.
QVector<QImage> ImagesDecodees(const QString& chemin, const QString& dossier)
{
    QDir().mkpath(dossier);
    QProcess p;
    p.start(QStringLiteral("pdfimages"), {QStringLiteral("-png"), chemin, dossier + QStringLiteral("/i")});
    p.waitForFinished(-1);
    QVector<QImage> images;
    for (const QString& f : QDir(dossier).entryList({QStringLiteral("i-*.png")}, QDir::Files, QDir::Name))
        images << QImage(dossier + QLatin1Char('/') + f);
    return images;
}

// Whether two colours are alike to the eye (a JPEG picture moves them a little).
bool Proches(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) <= 24 && std::abs(a.green() - b.green()) <= 24 && std::abs(a.blue() - b.blue()) <= 24;
}

class PrintedPictures : public QtTest {
protected:
    QTemporaryDir dir;
};

} // namespace

// Each kind of picture box: the embedded image is what the box prints, at 300 dpi at most.
TEST_F(PrintedPictures, APictureIsEmbeddedAtTheSizeItPrintsAt)
{
    struct Cas {
        const char* nom;
        QSize image;
        QRectF boite;  // mm
        bool etiree, centree;
        QSize attendue;  // the pixels embedded
    };
    const Cas cas[] = {
        // A 1,200-pixel logo in the cards' 21.2 mm square: 251 pixels (300 dpi), not 1,200.
        {"large logo stretched in its square", {1200, 1200}, {10, 10, 21.2, 21.2}, true, false, {A300Dpi(21.2), A300Dpi(21.2)}},
        // Stretched out of proportion: each side at 300 dpi of its own length.
        {"wide box", {1200, 900}, {0, 0, 60, 15}, true, false, {A300Dpi(60), A300Dpi(15)}},
        // A small picture in a large box is never enlarged.
        {"small picture in a large box", {100, 80}, {0, 0, 50, 50}, true, false, {100, 80}},
        // Finer on one side only: that side alone scaled down.
        {"tall picture in a wide box", {200, 1000}, {0, 0, 60, 20}, true, false, {200, A300Dpi(20)}},
        // At its natural size (96 dpi) clipped to its box: only the part the box shows, 28 mm =
        // 105.8 pixels of the picture at 96 dpi, whole pixels of it.
        {"natural size clipped", {1200, 1200}, {5, 5, 28, 28}, false, false, {106, 106}},
        // Centred and clipped: the middle part.
        {"natural size centred", {1200, 600}, {5, 5, 28, 28}, false, true, {106, 106}},
        // At its natural size and inside its box: as it is.
        {"natural size whole", {60, 40}, {5, 5, 28, 28}, false, false, {60, 40}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const QString chemin = dir.filePath(QString::fromLatin1(c.nom) + QStringLiteral(".pdf"));
        const QImage image = LogoScanne(c.image.width()).scaled(c.image, Qt::IgnoreAspectRatio);
        const auto rep = PageAvecImage(image, c.boite, c.etiree, c.centree);
        rep->ExportToPDF(chemin);
        const QVector<ImagePdf> images = Images(chemin);
        ASSERT_EQ(images.size(), 1);
        EXPECT_EQ(QSize(images[0].largeur, images[0].hauteur), c.attendue);
        // What the reader shows: the picture in its box (or in the part of the picture the box
        // shows), at 300 dpi or less.
        EXPECT_LE(images[0].ppiX, 302);
        EXPECT_LE(images[0].ppiY, 302);
        if (c.etiree && c.attendue != c.image) EXPECT_GE(std::max(images[0].ppiX, images[0].ppiY), 290);
    }
}

// The part a clipped picture shows is the part embedded: the page renders the same colours at the
// same places as the picture would at full size.
TEST_F(PrintedPictures, AClippedPictureShowsTheSamePartOfItself)
{
    // Four quarters of four colours, 400 pixels each (105.8 mm at 96 dpi); centred in a box of
    // 80 mm, the picture shows a square of its middle, a part of each quarter.
    QImage image(800, 800, QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(0, 0, 400, 400, Qt::red);
    p.fillRect(400, 0, 400, 400, Qt::green);
    p.fillRect(0, 400, 400, 400, Qt::blue);
    p.fillRect(400, 400, 400, 400, Qt::yellow);
    p.end();
    const auto rep = PageAvecImage(image, {0, 0, 80, 80}, false, true);
    const TQRPageModel modele = rep->Prepare();
    QImage page(1000, 1000, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter peintre(&page);
    QRRenderPage(peintre, modele.Pages[0], 10);  // 10 pixels a millimetre
    peintre.end();
    // The box spans 5 to 85 mm on both axes, its middle at 45 mm.
    EXPECT_EQ(page.pixelColor(250, 250), QColor(Qt::red));
    EXPECT_EQ(page.pixelColor(650, 250), QColor(Qt::green));
    EXPECT_EQ(page.pixelColor(250, 650), QColor(Qt::blue));
    EXPECT_EQ(page.pixelColor(650, 650), QColor(Qt::yellow));
    EXPECT_EQ(page.pixelColor(60, 60), QColor(Qt::red));
    EXPECT_EQ(page.pixelColor(840, 840), QColor(Qt::yellow));
    EXPECT_EQ(page.pixelColor(870, 870), QColor(Qt::white));
    EXPECT_EQ(page.pixelColor(30, 30), QColor(Qt::white));
}

// Three workers draw the same logo, each decoded on its own, on every card they make, beside each
// card's own photo: the merged file holds the logo once and every photo once.
TEST_F(PrintedPictures, ThePictureOfEveryWorkersFileIsOneObjectOfTheMergedFile)
{
    const QImage logo = LogoScanne(1200);
    QStringList fichiers;
    int cartes = 0;
    for (int fil = 0; fil < 3; ++fil) {
        const QString chemin = dir.filePath(QStringLiteral("fil-%1.pdf").arg(fil));
        TQRPdfRun fichier(chemin);
        const QImage sienne = Relue(logo);
        for (int k = 0; k < 2; ++k, ++cartes) {
            auto rep = PageAvecImage(sienne, {10, 10, 21.2, 21.2}, true);
            QImage photo(300, 360, QImage::Format_RGB32);
            photo.fill(QColor(40 + 20 * cartes, 30, 200 - 15 * cartes));
            TQRImage* i = rep->Bands()[0]->AddImage(QStringLiteral("Photo"), 50, 10, 25, 30);
            i->Picture = photo;
            i->Stretch = true;
            fichier.Add(rep->Prepare());
        }
        ASSERT_TRUE(fichier.Close());
        fichiers << chemin;
    }
    // Each worker's file holds its own copy.
    QSet<QString> parFichier;
    for (const QString& f : fichiers) parFichier << f + QLatin1Char('#') + Images(f).value(0).objet;
    EXPECT_EQ(parFichier.size(), 3);

    const QString fusion = dir.filePath(QStringLiteral("fusion.pdf"));
    MergePdfFiles(fichiers, fusion);
    const QVector<ImagePdf> images = Images(fusion);
    ASSERT_EQ(images.size(), 2 * cartes);
    QSet<QString> logos, photos;
    for (const ImagePdf& i : images) {
        if (i.largeur == A300Dpi(21.2)) logos << i.objet;
        else photos << i.objet;
    }
    EXPECT_EQ(logos.size(), 1);
    EXPECT_EQ(photos.size(), cartes);
    // The pages render as the workers' files do.
    for (int page = 1; page <= cartes; ++page) {
        const auto rendu = [&](const QString& f, int n, const QString& sortie) {
            QProcess p;
            p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-f"), QString::number(n),
                                                 QStringLiteral("-l"), QString::number(n), QStringLiteral("-singlefile"),
                                                 QStringLiteral("-png"), f, sortie});
            p.waitForFinished(-1);
            return QImage(sortie + QStringLiteral(".png"));
        };
        const QImage fusionnee = rendu(fusion, page, dir.filePath(QStringLiteral("f%1").arg(page)));
        const QImage dOrigine = rendu(fichiers[(page - 1) / 2], (page - 1) % 2 + 1, dir.filePath(QStringLiteral("o%1").arg(page)));
        ASSERT_FALSE(fusionnee.isNull());
        EXPECT_EQ(fusionnee, dOrigine) << "page " << page;
    }
}

// A logo of each kind of BMP file a user may give, larger than its box or not, read as the school
// form reads it and printed: the picture the PDF file embeds shows its colours at their places (a
// one-bit logo in blue and yellow, not in black and white).
TEST_F(PrintedPictures, APictureOfEveryKindOfBmpFilePrintsInItsColours)
{
    const QColor bleu(20, 50, 160), jaune(250, 210, 0), rouge(200, 30, 40);
    const QVector<QRgb> palette{jaune.rgb(), bleu.rgb(), rouge.rgb()};
    struct Cas {
        const char* nom;
        TBmp sorte;
        int cote;  // pixels, each kind as large as the 512 Ko of a file allow
        int couleurs;
    };
    const Cas cas[] = {
        {"one bit, two colours", TBmp::Bits1, 1200, 2},
        {"one bit, smaller than its box", TBmp::Bits1, 200, 2},
        {"four bits", TBmp::Bits4, 1000, 16},
        {"eight bits", TBmp::Bits8, 700, 256},
        {"true colour", TBmp::Bits24, 400, 3},
        {"run-length encoded, eight bits", TBmp::Rle8, 1200, 256},
        {"run-length encoded, four bits", TBmp::Rle4, 1200, 16},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // Quarters: blue at the top left and the bottom right, yellow at the top right, and at the
        // bottom left the third colour (yellow in two colours).
        QVector<QRgb> couleurs = palette.mid(0, std::min<int>(c.couleurs, 3));
        while (couleurs.size() < c.couleurs) couleurs << qRgb(couleurs.size(), 128, 128);
        const int cote = c.cote;
        const auto index = [&](int x, int y) {
            const bool gauche = x < cote / 2, haut = y < cote / 2;
            if (gauche == haut) return 1;
            return !haut && c.couleurs > 2 ? 2 : 0;
        };
        const QByteArray octets = FichierBmp(c.sorte, {cote, cote}, couleurs, index);
        ASSERT_LE(octets.size(), TailleMaximaleFichierImage);
        const QString fichier = dir.filePath(QString::fromLatin1(c.nom) + QStringLiteral(".bmp"));
        QFile f(fichier);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(octets);
        f.close();
        QImage logo;
        ASSERT_EQ(int(LireImageBmp(fichier, logo)), int(TLectureBmp::Acceptee));
        ASSERT_EQ(logo.size(), QSize(cote, cote));
        ASSERT_EQ(logo.pixelColor(cote - 1, 0), jaune) << "the file read as it was written";
        ASSERT_EQ(logo.pixelColor(0, cote - 1), c.couleurs > 2 ? rouge : jaune);

        // The A4 cards' square of 29.1 mm: 344 pixels at 300 dpi.
        const auto rep = PageAvecImage(logo, {10, 10, 29.1, 29.1}, true);
        const QString pdf = dir.filePath(QString::fromLatin1(c.nom) + QStringLiteral(".pdf"));
        rep->ExportToPDF(pdf);
        const QVector<QImage> images = ImagesDecodees(pdf, dir.filePath(QString::fromLatin1(c.nom)));
        ASSERT_EQ(images.size(), 1);
        const QImage& i = images[0];
        EXPECT_EQ(i.width(), std::min(cote, A300Dpi(29.1)));
        const int q = i.width() / 4;
        const struct {
            QPoint ou;
            QColor attendue;
        } places[] = {{{q, q}, bleu}, {{3 * q, q}, jaune}, {{q, 3 * q}, c.couleurs > 2 ? rouge : jaune}, {{3 * q, 3 * q}, bleu}};
        for (const auto& p : places)
            EXPECT_TRUE(Proches(i.pixelColor(p.ou), p.attendue))
                << "at " << p.ou.x() << ", " << p.ou.y() << ": " << i.pixelColor(p.ou).name().toStdString() << " instead of "
                << p.attendue.name().toStdString();

        // The preview draws the same picture: the box spans 15 to 44.1 mm on both axes (margins
        // of 5 mm), its quarters' middles at 22.3 and 36.8 mm; 10 pixels a millimetre.
        QImage apercu(1000, 1000, QImage::Format_RGB32);
        apercu.fill(Qt::white);
        QPainter peintre(&apercu);
        QRRenderPage(peintre, rep->Prepare().Pages[0], 10);
        peintre.end();
        const struct {
            QPoint ou;
            QColor attendue;
        } ecran[] = {{{223, 223}, bleu}, {{368, 223}, jaune}, {{223, 368}, c.couleurs > 2 ? rouge : jaune}, {{368, 368}, bleu}};
        for (const auto& p : ecran)
            EXPECT_TRUE(Proches(apercu.pixelColor(p.ou), p.attendue))
                << "preview at " << p.ou.x() << ", " << p.ou.y() << ": " << apercu.pixelColor(p.ou).name().toStdString();
    }
}

// A picture of 64 x 64 pixels in the kinds of BMP file that leave part of it to the background:
// transparent (32 bits with an alpha mask, as a paint program writes it, or with the alpha in the
// fourth byte of each pixel under the 40-byte header) or left unset by run-length data (a move
// right and down, an early end of line, an early end of the picture). Read as the school form
// reads a logo, then printed as it was read and as it was stored (a logo, a signature, a photo),
// and, for a transparent file, from its bytes stored as they are: the background prints white
// and the rest in its colours, in the PDF file and in the preview.
TEST_F(PrintedPictures, TransparentOrSkippedPixelsPrintWhite)
{
    const QColor bleu(20, 50, 160), rouge(200, 30, 40), blanc(Qt::white);
    // Red at half transparency over white.
    const QColor rose(255 - (255 - 200) * 128 / 255, 255 - (255 - 30) * 128 / 255, 255 - (255 - 40) * 128 / 255);
    // 32 bits, rows from the bottom up: the left half transparent (black, as a paint program
    // leaves it), the right half blue at the top, red at half transparency at the bottom.
    const auto pixels32 = [&] {
        QByteArray pixels;
        for (int y = 63; y >= 0; --y)
            for (int x = 0; x < 64; ++x) {
                const QColor c = x < 32 ? QColor(0, 0, 0, 0) : y < 32 ? bleu : QColor(rouge.red(), rouge.green(), rouge.blue(), 128);
                const char p[4] = {char(c.blue()), char(c.green()), char(c.red()), char(c.alpha())};
                pixels.append(p, 4);
            }
        return pixels;
    }();
    // Run-length data, rows from the bottom up, yellow (index 0) nowhere: the 32 bottom rows blue
    // on their left half, each ended there; the 16 next ones moved past their left half, then red;
    // then a move of 8 rows up, and the end of the picture before its last 8 rows.
    const auto rle = [](bool quatre) {
        const auto valeur = [&](int i) { return char(quatre ? (i << 4) | i : i); };
        QByteArray d;
        for (int r = 0; r < 32; ++r) d += QByteArray(1, char(32)) + valeur(1) + QByteArray::fromHex("0000");
        for (int r = 32; r < 48; ++r) d += QByteArray::fromHex("00022000") + QByteArray(1, char(32)) + valeur(2) + QByteArray::fromHex("0000");
        d += QByteArray::fromHex("00020508") + QByteArray::fromHex("0001");
        return d;
    };
    QByteArray table;
    for (const QColor c : {QColor(250, 210, 0), bleu, rouge}) {
        const char entree[4] = {char(c.blue()), char(c.green()), char(c.red()), 0};
        table.append(entree, 4);
    }
    struct Place {
        QPoint ou;
        QColor attendue;
    };
    const QVector<Place> transparentes{{{16, 16}, blanc}, {{16, 48}, blanc}, {{48, 16}, bleu}, {{48, 48}, rose}};
    const QVector<Place> sautees{{{16, 48}, bleu}, {{48, 48}, blanc}, {{16, 24}, blanc},
                                 {{48, 24}, rouge}, {{16, 8}, blanc}, {{48, 8}, blanc}};
    struct Cas {
        const char* nom;
        QByteArray octets;
        QVector<Place> places;
        bool transparent;
    };
    const Cas cas[] = {
        {"32 bits with an alpha mask", AssemblerBmpAlpha(64, 64, pixels32), transparentes, true},
        {"32 bits, alpha in the fourth byte", AssemblerBmp(64, 64, 32, 0, QByteArray(), 0, pixels32), transparentes, true},
        {"run-length encoded, eight bits", AssemblerBmp(64, 64, 8, 1, table, 3, rle(false)), sautees, false},
        {"run-length encoded, four bits", AssemblerBmp(64, 64, 4, 2, table, 3, rle(true)), sautees, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const QString fichier = dir.filePath(QString::fromLatin1(c.nom) + QStringLiteral(".bmp"));
        QFile f(fichier);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.octets);
        f.close();
        QImage lue;
        ASSERT_EQ(int(LireImageBmp(fichier, lue)), int(TLectureBmp::Acceptee));
        ASSERT_EQ(lue.size(), QSize(64, 64));
        QVector<std::pair<const char*, QImage>> chemins{{"as read", lue},
                                                        {"as stored", TParametre::BlobToPicture(TParametre::PictureToBlob(lue))}};
        if (c.transparent) chemins.append({"its bytes stored as they are", TParametre::BlobToPicture(c.octets)});
        for (const auto& [chemin, image] : chemins) {
            SCOPED_TRACE(chemin);
            ASSERT_FALSE(image.isNull());
            const auto rep = PageAvecImage(image, {10, 10, 29.1, 29.1}, true);
            const QString nom = QStringLiteral("%1 %2").arg(QString::fromLatin1(c.nom), QString::fromLatin1(chemin));
            const QString pdf = dir.filePath(nom + QStringLiteral(".pdf"));
            rep->ExportToPDF(pdf);
            // One picture, no mask beside it: what the file holds is what any reader prints.
            const QVector<ImagePdf> liste = Images(pdf);
            EXPECT_EQ(liste.size(), 1);
            for (const ImagePdf& l : liste) EXPECT_EQ(l.type, QStringLiteral("image"));
            const QVector<QImage> images = ImagesDecodees(pdf, dir.filePath(nom));
            ASSERT_FALSE(images.isEmpty());
            const QImage& i = images[0];
            ASSERT_EQ(i.size(), QSize(64, 64));
            QImage apercu(1000, 1000, QImage::Format_RGB32);
            apercu.fill(Qt::green);
            QPainter peintre(&apercu);
            QRRenderPage(peintre, rep->Prepare().Pages[0], 10);
            peintre.end();
            for (const Place& p : c.places) {
                EXPECT_TRUE(Proches(i.pixelColor(p.ou), p.attendue))
                    << "at " << p.ou.x() << ", " << p.ou.y() << ": " << i.pixelColor(p.ou).name().toStdString() << " instead of "
                    << p.attendue.name().toStdString();
                // The box spans 15 to 44.1 mm on both axes; 10 pixels a millimetre, over a green page.
                const QPoint ecran(int((15 + (p.ou.x() + 0.5) * 29.1 / 64) * 10), int((15 + (p.ou.y() + 0.5) * 29.1 / 64) * 10));
                EXPECT_TRUE(Proches(apercu.pixelColor(ecran), p.attendue))
                    << "preview at " << ecran.x() << ", " << ecran.y() << ": " << apercu.pixelColor(ecran).name().toStdString();
            }
        }
    }
}
