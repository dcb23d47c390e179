#include "ReportRender.h"

#include "PdfMerge.h"

#include "Dialogs.h"
#include "Exceptions.h"
#include "ImageBmp.h"

#include <QDir>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QBuffer>
#include <QPrintDialog>
#include <QPrinter>
#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <array>
#include <cmath>
#include <list>
#include <mutex>

#include "SousAsan.h"

// Under AddressSanitizer the C library's limits mean nothing, and are left alone.
#if defined(__GLIBC__) && !defined(DURUZI_SOUS_ASAN)
#define DURUZI_TAS_GLIBC 1
#include <malloc.h>
#endif

namespace {

constexpr double MeasureDpi = 1200.0;
// The resolution a picture prints at, at most: a finer picture is scaled down to it in its box.
constexpr double PictureDpi = 300.0;

// A paint device of a known resolution, for text measures independent of the screen.
const QImage& MeasureDevice()
{
    static const QImage image = [] {
        QImage img(1, 1, QImage::Format_ARGB32);
        const int dpm = qRound(MeasureDpi / 0.0254);
        img.setDotsPerMeterX(dpm);
        img.setDotsPerMeterY(dpm);
        return img;
    }();
    return image;
}

int HAlign(TAlignment a)
{
    switch (a) {
    case taRightJustify: return Qt::AlignRight;
    case taCenter: return Qt::AlignHCenter;
    default: return Qt::AlignLeft;
    }
}

// Fonts set on a painter whose device resolution may differ from the resolution drawn at.
class FontCache {
public:
    FontCache(QPainter& p, double dotsPerMm) : scale_(dotsPerMm * 25.4 / p.device()->logicalDpiY()) {}
    const QFont& Get(const TQRFont& f)
    {
        if (!valid_ || !(f == last_)) {
            font_ = QRQtFont(f);
            font_.setPointSizeF(f.Size * scale_);
            last_ = f;
            valid_ = true;
        }
        return font_;
    }

private:
    double scale_;
    bool valid_ = false;
    TQRFont last_;
    QFont font_;
};

void DrawFrame(QPainter& p, const QRectF& r, const TQRFrame& frame, double dotsPerMm)
{
    if (!frame.Any()) return;
    QPen pen(frame.Color, frame.Width * QRMmPerPixel * dotsPerMm);
    pen.setStyle(frame.Style);
    pen.setCapStyle(frame.Style == Qt::SolidLine ? Qt::SquareCap : Qt::FlatCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    if (frame.DrawTop) p.drawLine(r.topLeft(), r.topRight());
    if (frame.DrawBottom) p.drawLine(r.bottomLeft(), r.bottomRight());
    if (frame.DrawLeft) p.drawLine(r.topLeft(), r.bottomLeft());
    if (frame.DrawRight) p.drawLine(r.topRight(), r.bottomRight());
}

void DrawShape(QPainter& p, const QRectF& r, const TQRPageItem& item, double dotsPerMm)
{
    const double penWidth = item.PenWidth * QRMmPerPixel * dotsPerMm;
    if (penWidth > 0) {
        QPen pen(item.PenColor, penWidth);
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
    } else {
        p.setPen(Qt::NoPen);
    }
    p.setBrush(item.BrushClear ? QBrush(Qt::NoBrush) : QBrush(item.BrushColor));
    switch (item.Shape) {
    case qrsRectangle: {
        const double h = penWidth / 2;
        p.drawRect(r.adjusted(h, h, -h, -h));
        break;
    }
    case qrsHorLine: p.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y())); break;
    case qrsVertLine: p.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom())); break;
    }
}

// Whether the picture's pixels are indexes into a colour table (the BMP files of 1, 4 and 8 bits).
bool EnPalette(const QImage& image)
{
    switch (image.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
    case QImage::Format_Indexed8: return true;
    default: return false;
    }
}

// The pictures as they print, in full colour: the part of a picture its box shows, at most
// PictureDpi in that box (a logo of 1,200 pixels in a square of 21 mm prints at 250). Each is
// scaled once for the whole program, whichever thread draws it: the same picture in the same box
// gives back the same image, which a PDF file holds once, and which is alike, byte for byte, in the
// files of every worker of a batch (the merge keeps one of them). A picture is known by its image
// (the copies of one decoded picture), else by its pixels (the same picture decoded again, by
// another worker or for another class).
class TImagesImprimees {
public:
    QImage Get(const QImage& source, const QRect& part, const QSize& pixels)
    {
        const Cle cle{source.cacheKey(), part, pixels};
        {
            const std::lock_guard<std::mutex> verrou(mutex_);
            if (const QImage* image = Trouver(parImage_, cle)) return *image;
        }
        const Empreinte empreinte{EmpreinteDe(source), part, pixels};
        {
            const std::lock_guard<std::mutex> verrou(mutex_);
            if (const QImage* image = Trouver(parPixels_, empreinte)) {
                const QImage trouvee = *image;
                Garder(parImage_, cle, trouvee);
                return trouvee;
            }
        }
        // Scaled outside the lock; the first one kept is the one every drawing gets.
        const QImage cadre = EnCouleurs(part == source.rect() ? source : source.copy(part));
        const QImage faite = cadre.size() == pixels ? cadre : cadre.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const std::lock_guard<std::mutex> verrou(mutex_);
        if (const QImage* image = Trouver(parPixels_, empreinte)) {
            const QImage trouvee = *image;
            Garder(parImage_, cle, trouvee);
            return trouvee;
        }
        Garder(parPixels_, empreinte, faite);
        Garder(parImage_, cle, faite);
        return faite;
    }

private:
    struct Cle {
        qint64 image;
        QRect part;
        QSize pixels;
        bool operator==(const Cle& o) const { return image == o.image && part == o.part && pixels == o.pixels; }
    };
    struct Empreinte {
        std::array<size_t, 2> pixels;  // two hashes of the picture's bytes, with its size and format
        QRect part;
        QSize taille;
        bool operator==(const Empreinte& o) const { return pixels == o.pixels && part == o.part && taille == o.taille; }
    };
    // The most recent first; a few dozen at most (the logos, the signatures and stamps of a run;
    // a class's photos pass through once each).
    static constexpr size_t Garde = 48;
    template <class K> using Liste = std::list<std::pair<K, QImage>>;

    // A picture in a palette (a BMP file of 1, 4 or 8 bits, run-length encoded or not) in full
    // colour: scaled as it is, it stays in a palette, and a one-bit picture comes out in black and
    // white, dithered, whatever its two colours. A picture with transparent parts prints them over
    // white (the PDF file holds no mask that a reader or a printer could show black).
    static QImage EnCouleurs(const QImage& image)
    {
        if (image.hasAlphaChannel()) return ImageSurFondBlanc(image);
        if (!EnPalette(image)) return image;
        return image.convertToFormat(QImage::Format_RGB32);
    }

    static std::array<size_t, 2> EmpreinteDe(const QImage& image)
    {
        const size_t forme = qHashMulti(0, image.width(), image.height(), int(image.format()), image.bytesPerLine());
        const QByteArrayView octets(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
        return {qHashBits(octets.data(), size_t(octets.size()), forme), qHashBits(octets.data(), size_t(octets.size()), ~forme)};
    }
    template <class K> static const QImage* Trouver(Liste<K>& liste, const K& cle)
    {
        for (auto it = liste.begin(); it != liste.end(); ++it)
            if (it->first == cle) {
                liste.splice(liste.begin(), liste, it);
                return &liste.front().second;
            }
        return nullptr;
    }
    template <class K> static void Garder(Liste<K>& liste, const K& cle, const QImage& image)
    {
        liste.emplace_front(cle, image);
        while (liste.size() > Garde) liste.pop_back();
    }

    std::mutex mutex_;
    Liste<Cle> parImage_;
    Liste<Empreinte> parPixels_;
};

TImagesImprimees& ImagesImprimees()
{
    static TImagesImprimees images;
    return images;
}

// Draws the part `part` of the picture into `target` (device units, dotsPerMm a millimetre), the
// part scaled down to PictureDpi in that box when it holds more pixels.
void DrawPicture(QPainter& p, const QRectF& target, const QImage& picture, const QRect& part, double dotsPerMm)
{
    if (part.isEmpty() || target.isEmpty()) return;
    const auto pixels = [&](double units, int available) {
        const int voulus = int(std::ceil(units / dotsPerMm / 25.4 * PictureDpi - 1e-6));
        return std::clamp(voulus, 1, available);
    };
    const QSize taille(pixels(target.width(), part.width()), pixels(target.height(), part.height()));
    // A picture in a palette, or with transparent parts, is drawn in colour over white, converted
    // once like a scaled one.
    if (part == picture.rect() && taille == picture.size() && !EnPalette(picture) && !picture.hasAlphaChannel()) {
        p.drawImage(target, picture);
        return;
    }
    p.drawImage(target, ImagesImprimees().Get(picture, part, taille));
}

void DrawImage(QPainter& p, const QRectF& r, const TQRPageItem& item, double dotsPerMm)
{
    const QImage& picture = item.Image;
    if (item.Stretch) {
        DrawPicture(p, r, picture, picture.rect(), dotsPerMm);
        return;
    }
    // At its natural size, clipped to the box: only the part the box shows is drawn.
    const double parPixel = QRMmPerPixel * dotsPerMm;
    QRectF target(r.topLeft(), QSizeF(picture.width(), picture.height()) * parPixel);
    if (item.Center) target.moveCenter(r.center());
    const QRectF visible = target.intersected(r);
    if (visible.isEmpty()) return;
    // The whole pixels the box shows, at least in part.
    const QPointF debut = (visible.topLeft() - target.topLeft()) / parPixel, fin = (visible.bottomRight() - target.topLeft()) / parPixel;
    const QRect part = QRect(QPoint(int(std::floor(debut.x() + 1e-6)), int(std::floor(debut.y() + 1e-6))),
                             QPoint(int(std::ceil(fin.x() - 1e-6)) - 1, int(std::ceil(fin.y() - 1e-6)) - 1))
                           .intersected(picture.rect());
    if (part.isEmpty()) return;
    const QRectF dessin(target.topLeft() + QPointF(part.x(), part.y()) * parPixel, QSizeF(part.width(), part.height()) * parPixel);
    p.save();
    p.setClipRect(r);
    DrawPicture(p, dessin, picture, part, dotsPerMm);
    p.restore();
}

} // namespace

QFont QRQtFont(const TQRFont& font)
{
    QFont f(MapFontFamily(font.Name));
    f.setPointSizeF(font.Size > 0 ? font.Size : 8);
    f.setBold(font.Bold);
    f.setItalic(font.Italic);
    f.setUnderline(font.Underline);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

QSizeF QRMeasureText(const TQRFont& font, const QString& text, double widthMm, bool wordWrap)
{
    const QFontMetricsF fm(QRQtFont(font), &MeasureDevice());
    const double perMm = MeasureDpi / 25.4;
    QSizeF px;
    if (wordWrap) {
        px = fm.boundingRect(QRectF(0, 0, std::max(widthMm, 0.1) * perMm, 1e7), Qt::AlignLeft | Qt::TextWordWrap, text)
                 .size();
    } else {
        px = QSizeF(fm.horizontalAdvance(text), fm.height());
    }
    return px / perMm;
}

namespace {

// A small allowance for rounding: a text measured this much wider or taller than its box still
// fits it.
constexpr double FitToleranceMm = 0.05;

bool Fits(const TQRFont& font, const QString& text, const QSizeF& box, bool wrap)
{
    const QSizeF s = QRMeasureText(font, text, box.width(), wrap);
    if (s.width() > box.width() + FitToleranceMm) return false;
    // One line keeps its own height (the layouts give a line's box about its font's height).
    return !wrap || s.height() <= box.height() + FitToleranceMm;
}

} // namespace

namespace {

// The box of a text made smaller, slightly narrowed so that a printer's rounding of the glyphs
// keeps the text in.
constexpr double FitNarrowing = 0.99;

// The smallest size a text is made to fit in.
double FitFloor(const TQRFont& font, double minSize)
{
    return std::min(font.Size, std::max(minSize, QRMinReadableSize));
}

} // namespace

TQRFittedText QRFitText(const TQRFont& font, const QString& text, const QSizeF& boxMm, bool wordWrap, double minSize)
{
    TQRFittedText r{font.Size, wordWrap, text};
    if (text.isEmpty() || Fits(font, text, boxMm, wordWrap)) return r;
    const QSizeF box(boxMm.width() * FitNarrowing, boxMm.height());
    const double floor = FitFloor(font, minSize);
    TQRFont f = font;
    // Quarter points from the font's size down to the smallest size itself: the first size at which
    // the text holds on one line or, when the box is tall enough, on several.
    for (double size = font.Size; size > floor - 0.25 + 1e-9; size -= 0.25) {
        size = std::max(size, floor);
        f.Size = size;
        if (!wordWrap && Fits(f, text, box, false)) return {size, false, text};
        const bool deuxLignes = QRMeasureText(f, QStringLiteral("X"), 0, false).height() * 2 <= box.height() + FitToleranceMm;
        if ((wordWrap || deuxLignes) && Fits(f, text, box, true)) return {size, true, text};
    }
    // Too long even at the smallest size: one line, cut where the box ends.
    f.Size = floor;
    const QFontMetricsF fm(QRQtFont(f), &MeasureDevice());
    const double perMm = MeasureDpi / 25.4;
    return {floor, false, fm.elidedText(text, Qt::ElideRight, box.width() * perMm), false};
}

double QRMinFitWidth(const TQRFont& font, const QString& text, double minSize)
{
    if (text.isEmpty()) return 0;
    TQRFont f = font;
    f.Size = FitFloor(font, minSize);
    return QRMeasureText(f, text, 0, false).width() / FitNarrowing + FitToleranceMm;
}

QString QRShortFormKeepingEnd(const TQRFont& font, const QString& debut, const QString& fin, double widthMm, double minSize)
{
    const auto tient = [&](const QString& texte) { return QRMinFitWidth(font, texte, minSize) <= widthMm; };
    if (tient(debut + fin)) return debut + fin;
    for (qsizetype n = debut.size() - 1; n > 0; --n) {
        const QString court = debut.left(n).trimmed();
        if (court.isEmpty()) break;
        const QString texte = court + QChar(0x2026) + fin;
        if (tient(texte)) return texte;
    }
    return fin.trimmed();
}

bool QRTextFitsItem(const TQRPageItem& item)
{
    if (item.Kind != TQRPageItem::ikText || item.Text.isEmpty()) return true;
    const double largeur = item.Rect.width() - 2 * item.TextMargin;
    const QSizeF s = QRMeasureText(item.Font, item.Text, largeur, item.WordWrap);
    if (s.width() > largeur + FitToleranceMm) return false;
    // One line keeps its own height, as the fitting does.
    return !item.WordWrap || s.height() <= item.Rect.height() + FitToleranceMm;
}

void QRRenderPage(QPainter& painter, const TQRPreparedPage& page, double deviceDotsPerMm)
{
    // Every device draws the page in the units its texts were measured and fitted in, scaled to
    // its own resolution: a text takes the same width and the same lines on the screen, at any
    // zoom, as in the PDF file and on paper. Laid out at the screen's resolution, the glyphs'
    // advances are rounded to whole pixels and a text that fits its box on paper runs past it.
    const double dotsPerMm = MeasureDpi / 25.4;
    painter.save();
    painter.scale(deviceDotsPerMm / dotsPerMm, deviceDotsPerMm / dotsPerMm);
    FontCache fonts(painter, dotsPerMm);
    for (const TQRPageItem& item : page.Items) {
        const QRectF r(item.Rect.x() * dotsPerMm, item.Rect.y() * dotsPerMm, item.Rect.width() * dotsPerMm,
                       item.Rect.height() * dotsPerMm);
        switch (item.Kind) {
        case TQRPageItem::ikText:
            if (item.Background.isValid()) painter.fillRect(r, item.Background);
            if (!item.Text.isEmpty()) {
                painter.setFont(fonts.Get(item.Font));
                painter.setPen(item.Font.Color);
                const int flags = HAlign(item.Alignment) | Qt::AlignTop | (item.WordWrap ? Qt::TextWordWrap : 0);
                const double marge = item.TextMargin * dotsPerMm;
                painter.drawText(r.adjusted(marge, 0, -marge, 0), flags, item.Text);
            }
            break;
        case TQRPageItem::ikImage: DrawImage(painter, r, item, dotsPerMm); break;
        case TQRPageItem::ikShape: DrawShape(painter, r, item, dotsPerMm); break;
        }
        DrawFrame(painter, r, item.Frame, dotsPerMm);
    }
    painter.restore();
}

void QRSetPaper(QPagedPaintDevice& device, const QSizeF& paperMm)
{
    QSizeF size = paperMm;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    if (size.width() > size.height()) {
        size.transpose();
        orientation = QPageLayout::Landscape;
    }
    const QPageSize pageSize(size, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    device.setPageLayout(QPageLayout(pageSize, orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
}

namespace {

// Qt's PDF engine compresses each page through two buffers of 10 MB, taken and given back page
// after page. With the C library's own limits the heap of the drawing thread is handed back to
// the system as soon as they are freed, and the next page takes it again, page fault after page
// fault (zeroed by the system each time): kept in the heap, they cost nothing more. Once for the
// program, before its first document. The limits reach the whole program: bench/pdf_heap_limits
// measures the drawing and the work that follows it in one process with and without them (with
// DURUZI_TAS_PAR_DEFAUT set, the library's own limits are left as they are).
void GarderLesTamponsPdf()
{
#ifdef DURUZI_TAS_GLIBC
    static const bool regle = [] {
        if (qEnvironmentVariableIsSet("DURUZI_TAS_PAR_DEFAUT")) return false;
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);  // a buffer of the engine from the heap, never mapped apart
        mallopt(M_TRIM_THRESHOLD, 128 * 1024 * 1024);  // and a heap kept while less than this is free at its top
        return true;
    }();
    (void)regle;
#endif
}

// A PDF document drawn on a device model after model, its fonts embedded once, when it ends.
class TDessinPdf {
public:
    explicit TDessinPdf(QIODevice& device) : writer_(&device)
    {
        GarderLesTamponsPdf();
        writer_.setResolution(1200);
        writer_.setCreator(QStringLiteral("Duruzi"));
    }

    // Draws the model's pages after those drawn so far (a model without pages takes one blank
    // page, as the document's own file holds); the pages it took, -1 when the painter cannot start.
    int Ajouter(const TQRPageModel& model)
    {
        if (!painter_.isActive()) {
            writer_.setTitle(model.Title);
            QRSetPaper(writer_, model.PaperSize);
            papier_ = model.PaperSize;
            if (!painter_.begin(&writer_)) return -1;
        } else if (model.PaperSize != papier_) {
            QRSetPaper(writer_, model.PaperSize);  // from the next page on
            papier_ = model.PaperSize;
        }
        const double dotsPerMm = writer_.resolution() / 25.4;
        const int n = std::max(1, model.PageCount());
        for (int i = 0; i < n; ++i) {
            if (pages_ > 0) writer_.newPage();
            ++pages_;
            if (i < model.PageCount()) QRRenderPage(painter_, model.Pages[i], dotsPerMm);
        }
        return n;
    }

    int Pages() const { return pages_; }

    // Ends the document (writes its fonts); false when nothing could be drawn.
    bool Finir() { return painter_.isActive() ? painter_.end() : false; }

private:
    QPdfWriter writer_;
    QPainter painter_;
    QSizeF papier_;
    int pages_ = 0;
};

// Draws the models, one after the other, into a PDF document on device; false when the painter
// cannot start on it.
bool DessinerPdf(QIODevice& device, const QVector<const TQRPageModel*>& models)
{
    TDessinPdf dessin(device);
    for (const TQRPageModel* model : models)
        if (dessin.Ajouter(*model) < 0) return false;
    return dessin.Finir();
}

} // namespace

void QRWritePdf(const TQRPageModel& model, const QString& path)
{
    const QString cannotWrite = QStringLiteral("Impossible d'écrire le fichier « %1 ».").arg(QDir::toNativeSeparators(path));
    QSaveFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::WriteOnly)) throw Exception(cannotWrite);
    if (!DessinerPdf(file, {&model})) throw Exception(cannotWrite);
    if (!file.commit()) throw Exception(cannotWrite);
}

void QRWritePdfs(const QVector<TQRPageModel>& models, const QStringList& paths)
{
    if (models.size() != paths.size()) throw Exception(QStringLiteral("Un fichier par document est attendu."));
    bool vide = false;
    for (const TQRPageModel& m : models) vide = vide || m.PageCount() == 0;
    // One document alone, or a document without pages (its file holds one blank page), is written
    // as it is.
    if (models.size() < 2 || vide) {
        for (int i = 0; i < models.size(); ++i) QRWritePdf(models[i], paths[i]);
        return;
    }
    QByteArray pdf;
    {
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QVector<const TQRPageModel*> tous;
        for (const TQRPageModel& m : models) tous << &m;
        if (!DessinerPdf(buffer, tous))
            throw Exception(QStringLiteral("Impossible d'écrire le fichier « %1 ».").arg(QDir::toNativeSeparators(paths.front())));
    }
    QVector<int> pages;
    for (const TQRPageModel& m : models) pages << m.PageCount();
    SplitPdf(pdf, pages, paths);
}

struct TQRPdfRun::Private {
    QString path;
    QFile file;
    std::unique_ptr<TDessinPdf> dessin;
    bool fermee = false;

    QString CannotWrite() const
    {
        return QStringLiteral("Impossible d'écrire le fichier « %1 ».").arg(QDir::toNativeSeparators(path));
    }
    // The file goes, whatever was written of it.
    void Abandonner()
    {
        dessin.reset();
        if (file.isOpen()) file.close();
        if (!path.isEmpty()) QFile::remove(path);
        fermee = true;
    }
};

TQRPdfRun::TQRPdfRun(const QString& path) : d_(std::make_unique<Private>())
{
    d_->path = path;
    d_->file.setFileName(path);
}

TQRPdfRun::~TQRPdfRun()
{
    if (!d_->fermee) d_->Abandonner();
}

int TQRPdfRun::Pages() const
{
    return d_->dessin ? d_->dessin->Pages() : 0;
}

int TQRPdfRun::Add(const TQRPageModel& model)
{
    if (d_->fermee) throw Exception(d_->CannotWrite());
    if (!d_->dessin) {
        if (d_->path.isEmpty() || !d_->file.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw Exception(d_->CannotWrite());
        d_->dessin = std::make_unique<TDessinPdf>(d_->file);
    }
    const int n = d_->dessin->Ajouter(model);
    if (n < 0 || d_->file.error() != QFileDevice::NoError) {
        d_->Abandonner();
        throw Exception(d_->CannotWrite());
    }
    return n;
}

bool TQRPdfRun::Close()
{
    if (d_->fermee) throw Exception(d_->CannotWrite());
    if (!d_->dessin) {
        d_->fermee = true;  // nothing drawn: no file
        return false;
    }
    const bool dessine = d_->dessin->Finir();
    d_->dessin.reset();
    d_->file.close();
    if (!dessine || d_->file.error() != QFileDevice::NoError) {
        d_->Abandonner();
        throw Exception(d_->CannotWrite());
    }
    d_->fermee = true;
    return true;
}

void QRPrintPages(const TQRPageModel& model, QPrinter& printer, int firstPage, int lastPage)
{
    printer.setFullPage(true);
    QRSetPaper(printer, model.PaperSize);
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        firstPage = printer.fromPage();
        lastPage = printer.toPage();
    }
    const int from = std::max(1, firstPage);
    const int to = lastPage > 0 ? std::min(lastPage, model.PageCount()) : model.PageCount();
    if (from > to) return;
    QPainter painter;
    if (!painter.begin(&printer))
        throw Exception(QStringLiteral("Impossible de démarrer l'impression sur « %1 ».").arg(printer.printerName()));
    const double dotsPerMm = printer.resolution() / 25.4;
    for (int i = from; i <= to; ++i) {
        if (i > from) printer.newPage();
        QRRenderPage(painter, model.Pages[i - 1], dotsPerMm);
    }
    painter.end();
}

bool QRChoosePrinter(QPrinter& printer, const QSizeF& paperMm)
{
    printer.setFullPage(true);
    QRSetPaper(printer, paperMm);
    QPrintDialog dialog(&printer);
    dialog.setWindowTitle(QStringLiteral("Imprimer"));
    return ShowModal(&dialog) == mrOk;
}
