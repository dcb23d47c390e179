// The image converter driven offscreen on folders of real JPEG files.

#include "DbTest.h"

#include "ConvertisseurImagesU.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// Drives the converter form through its buttons and checks the dialogs it shows, the bitmaps it
// writes and what remains in the source folder. The fixture gives each test two fresh temporary
// folders: a test fills Src with Jpeg or raw bytes, runs Convertir, then compares the recorded
// message texts and the files of Dst. Folder answers have to be supplied before the button that
// asks for them is clicked. Both folders are deleted with the fixture, so tests share no files.
class ImageConverter : public QtTest {
protected:
    void SetUp() override
    {
        QtTest::SetUp();
        // A fatal failure here makes GoogleTest skip the test body, so no test runs on a folder
        // that could not be created.
        ASSERT_TRUE(Src.isValid() && Dst.isValid());
    }
    static QString Jpeg(const QTemporaryDir& dir, const QString& name, int w, int h)
    {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(QColor(30, 120, 200));
        const QString path = dir.filePath(name);
        // The format is given explicitly, so the extension in the name plays no part in the
        // encoding. EXPECT is used because ASSERT cannot appear in a function that returns a
        // value.
        EXPECT_TRUE(image.save(path, "JPEG"));
        return path;
    }
    // Every file of a folder with the digest of its content.
    static QStringList Contents(const QTemporaryDir& dir)
    {
        QStringList out;
        // Sorting by name gives two snapshots of an unchanged folder the same order, so they can
        // be compared as plain lists.
        for (const QFileInfo& fi : QDir(dir.path()).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name)) {
            QFile f(fi.filePath());
            QByteArray digest = "dir";
            if (fi.isFile() && f.open(QIODevice::ReadOnly))
                digest = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex().left(8);
            out << fi.fileName() + QLatin1Char('=') + QString::fromLatin1(digest);
        }
        return out;
    }
    // Runs one whole conversion on a new form. Each answer is set just before its click, and the
    // source field must then hold the path exactly as given, trailing slash included.
    void Convertir(const QString& src, const QString& dst)
    {
        TConvertisseurImageForm f;
        DialogTest::AnswerPath(src);
        f.Button1->click();
        DialogTest::AnswerPath(dst);
        f.Button2->click();
        EXPECT_EQ(f.DossierSourceEdit->text(), src);
        f.ConvertirButton->click();
    }
    QTemporaryDir Src, Dst;
};

} // namespace

TEST_F(ImageConverter, EveryJpegOfAnyCaseBecomesABmpOfTheSameSizeAndNothingElseChanges)
{
    Jpeg(Src, "a.jpg", 40, 30);
    Jpeg(Src, "PHOTO.JPG", 17, 23);
    // Both occurrences of the extension are replaced: x.jpg.jpg becomes x.bmp.bmp.
    Jpeg(Src, "x.jpg.jpg", 5, 7);
    Jpeg(Src, ".cachee.jpg", 9, 9);
    Jpeg(Src, "autre.jpeg", 4, 4);  // not matched by *.jpg
    QFile(Src.filePath("notes.txt")).open(QIODevice::WriteOnly);
    // A folder whose name matches the pattern must be neither counted nor converted, hence 4
    // images and not 5.
    ASSERT_TRUE(QDir(Src.path()).mkdir("dossier.jpg"));
    const QStringList before = Contents(Src);

    Convertir(Src.path(), Dst.path());
    EXPECT_EQ(DialogTest::Texts(), QStringList{"Nombre d'images (JPG) trouvés: 4\nNombre d'images convertis: 4"});
    EXPECT_EQ(Contents(Src), before);
    QStringList names;
    for (const QString& n : QDir(Dst.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name)) names << n;
    // The name sort is case-sensitive, which puts PHOTO.bmp before a.bmp.
    EXPECT_EQ(names, (QStringList{".cachee.bmp", "PHOTO.bmp", "a.bmp", "x.bmp.bmp"}));
    const struct { const char* name; QSize size; } sizes[] = {
        {"a.bmp", {40, 30}}, {"PHOTO.bmp", {17, 23}}, {"x.bmp.bmp", {5, 7}}, {".cachee.bmp", {9, 9}}};
    for (const auto& s : sizes) {
        QFile f(Dst.filePath(s.name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << s.name;
        // BM is the signature that opens a bitmap file; it proves that the content was converted,
        // not just the name.
        EXPECT_TRUE(f.read(2) == "BM") << s.name;
        EXPECT_EQ(QImage(Dst.filePath(s.name), "BMP").size(), s.size) << s.name;
    }
}

TEST_F(ImageConverter, OneFolderForBothKeepsTheUpperCaseOriginalAndReplacesFormerBitmaps)
{
    const QString original = Jpeg(Src, "PHOTO.JPG", 12, 10);
    Jpeg(Src, "b.jpg", 6, 8);
    // A former b.bmp of six bytes that is no bitmap: the 6 x 8 size read at the end can only come
    // from its replacement.
    QFile old(Src.filePath("b.bmp"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("ancien");
    old.close();
    QFile o(original);
    ASSERT_TRUE(o.open(QIODevice::ReadOnly));
    const QByteArray jpeg = o.readAll();
    o.close();

    // The trailing slash makes the two paths differ as text although they name the same folder.
    Convertir(Src.path() + "/", Src.path());
    EXPECT_EQ(DialogTest::Texts(), QStringList{"Nombre d'images (JPG) trouvés: 2\nNombre d'images convertis: 2"});
    ASSERT_TRUE(o.open(QIODevice::ReadOnly));
    EXPECT_EQ(o.readAll(), jpeg);
    EXPECT_EQ(QImage(Src.filePath("PHOTO.bmp"), "BMP").size(), QSize(12, 10));
    EXPECT_EQ(QImage(Src.filePath("b.bmp"), "BMP").size(), QSize(6, 8));
}

TEST_F(ImageConverter, MissingFoldersAndNoMatchSayTheirWord)
{
    TConvertisseurImageForm f;
    f.ConvertirButton->click();
    f.DossierSourceEdit->setText(Src.path());
    f.ConvertirButton->click();
    f.DossierDestinationEdit->setText(Dst.path());
    f.ConvertirButton->click();  // nothing matches
    // A cancelled folder choice keeps the folder.
    DialogTest::AnswerPath(QString());
    f.Button1->click();
    EXPECT_EQ(f.DossierSourceEdit->text(), Src.path());
    // The texts accumulate over the three clicks on the convert button, in order: source checked
    // first, then destination, then the search. Exactly three entries also shows that the
    // cancelled choice raised no message.
    EXPECT_EQ(DialogTest::Texts(), (QStringList{"Veuillez indiquer le répertoire source.",
                                               "Veuillez indiquer le répertoire de destination.", "Aucun fichier trouvé"}));
    EXPECT_TRUE(QDir(Dst.path()).isEmpty());
}

// A JPEG cut short (which the decoder would fill with grey) or no JPEG at all is refused by name;
// the other pictures are still converted and counted.
TEST_F(ImageConverter, ATruncatedOrDamagedJpegIsRefusedByNameAndTheOthersAreConverted)
{
    Jpeg(Src, "a.jpg", 8, 8);
    // Varied pixels compress poorly, so the picture data far outweighs the headers and a cut at 60
    // percent falls inside it.
    QImage detail(200, 160, QImage::Format_RGB32);
    for (int y = 0; y < detail.height(); ++y)
        for (int x = 0; x < detail.width(); ++x) detail.setPixel(x, y, qRgb(x, y, (x * y) % 256));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && detail.save(&buffer, "JPEG"));
    const struct { const char* name; QByteArray data; } faulty[] = {
        {"b.jpg", jpeg.left(jpeg.size() * 6 / 10)}, {"c.jpg", "pas une image"}};
    for (const auto& f : faulty) {
        QFile file(Src.filePath(f.name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(f.data);
    }
    // Sorts after the two faulty files, so its conversion shows that a refusal does not end the
    // run.
    Jpeg(Src, "d.jpg", 8, 8);

    Convertir(Src.path(), Dst.path());
    // Must be fatal, as the next checks index the first message.
    ASSERT_EQ(DialogTest::Messages().size(), 1u);
    EXPECT_EQ(DialogTest::Messages()[0].type, TMsgDlgType::mtWarning);
    EXPECT_EQ(DialogTest::Texts()[0], QStringLiteral("Nombre d'images (JPG) trouvés: 4\nNombre d'images convertis: 2\n\n"
                                                     "Images non converties :\n"
                                                     "L'image JPEG « %1/b.jpg » est incomplète ou endommagée.\n"
                                                     "L'image JPEG « %1/c.jpg » est incomplète ou endommagée.")
                                          .arg(Src.path()));
    // Neither b.bmp nor c.bmp may exist: a refused picture leaves no output behind.
    EXPECT_EQ(QDir(Dst.path()).entryList(QDir::Files), (QStringList{"a.bmp", "d.bmp"}));
}
