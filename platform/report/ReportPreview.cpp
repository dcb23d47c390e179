/*
 * Shows a report's prepared pages one at a time in a dialog. Page moves, zoom changes and new runs
 * all update the page, zoom or model first and then end in Refresh, which draws the current page
 * afresh into an image and puts it in the scroll area. Printing and saving run the report again
 * while it still exists and hand the resulting pages to Show, so the window follows the latest
 * output. Once the report is gone, the stored pages serve instead.
 */
#include "ReportPreview.h"

#include "Dialogs.h"
#include "Exceptions.h"
#include "QuickRep.h"
#include "ReportRender.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Logical dots per millimetre, so that zoom 1 is life size as far as the screen's declared
// resolution is right; at 96 dpi this gives 96 / 25.4, about 3.78.
double ScreenDotsPerMm(const QWidget* w)
{
    const QScreen* screen = w->screen();
    return (screen ? screen->logicalDotsPerInch() : 96.0) / 25.4;
}

} // namespace

TQRPreview::TQRPreview(TQuickRep* report, TQRPageModel pages, QWidget* parent)
    : QDialog(parent), report_(report), pages_(std::move(pages))
{
    setObjectName(QStringLiteral("TQRPreview"));
    setWindowTitle(pages_.Title.isEmpty() ? QStringLiteral("Aperçu avant impression")
                                          : QStringLiteral("Aperçu avant impression - %1").arg(pages_.Title));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);

    auto* bar = new QHBoxLayout;
    // Buttons join the bar in the order of these calls, which is why the page label is added
    // between two of them.
    auto button = [&](const char* name, const QString& text, auto handler) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        connect(b, &QToolButton::clicked, this, handler);
        bar->addWidget(b);
        return b;
    };
    button("ButtonFirst", QStringLiteral("|<"), [this] { ShowPage(0); });
    button("ButtonPrior", QStringLiteral("<"), [this] { ShowPage(page_ - 1); });
    pageLabel_ = new QLabel(this);
    pageLabel_->setObjectName(QStringLiteral("LabelPage"));
    bar->addWidget(pageLabel_);
    button("ButtonNext", QStringLiteral(">"), [this] { ShowPage(page_ + 1); });
    button("ButtonLast", QStringLiteral(">|"), [this] { ShowPage(pages_.PageCount() - 1); });
    bar->addSpacing(16);
    button("ButtonZoomWidth", QStringLiteral("Largeur de page"), [this] { ZoomToWidth(); });
    button("ButtonZoom100", QStringLiteral("100 %"), [this] { SetZoom(1); });
    button("ButtonZoomIn", QStringLiteral("Zoom +"), [this] { SetZoom(zoom_ * 1.25); });
    button("ButtonZoomOut", QStringLiteral("Zoom -"), [this] { SetZoom(zoom_ / 1.25); });
    bar->addSpacing(16);
    button("ButtonPrint", QStringLiteral("&Imprimer"), [this] { Guarded([this] { PrintReport(); }); });
    button("ButtonSavePdf", QStringLiteral("&Enregistrer en PDF"), [this] { Guarded([this] { SaveAsPdf(); }); });
    bar->addStretch();
    button("ButtonClose", QStringLiteral("&Fermer"), [this] { accept(); });

    image_ = new QLabel;
    image_->setObjectName(QStringLiteral("ImagePage"));
    image_->setAlignment(Qt::AlignCenter);
    scroll_ = new QScrollArea(this);
    scroll_->setWidget(image_);
    scroll_->setWidgetResizable(true);
    scroll_->setBackgroundRole(QPalette::Dark);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(scroll_, 1);
    resize(900, 700);
    if (!report || report->PreviewMaximized) setWindowState(windowState() | Qt::WindowMaximized);
    Refresh();
}

void TQRPreview::ShowPage(int index)
{
    if (pages_.PageCount() == 0) return;
    // The buttons pass page_ - 1 or page_ + 1 unchecked and rely on this clamp: "<" on the first
    // page asks for -1 and stays at 0. The return above keeps the upper bound from being -1, below
    // the lower one.
    page_ = std::clamp(index, 0, pages_.PageCount() - 1);
    Refresh();
}

void TQRPreview::SetZoom(double zoom)
{
    // A chosen zoom ends the fit to width; otherwise Refresh would compute zoom_ again and discard
    // it.
    fitWidth_ = false;
    zoom_ = std::clamp(zoom, 0.1, 8.0);
    Refresh();
}

void TQRPreview::ZoomToWidth()
{
    fitWidth_ = true;
    Refresh();
}

void TQRPreview::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    if (fitWidth_) Refresh();
}

// The constructor's Refresh ran before the window was laid out, so the fit to width is computed
// again here with the real viewport.
void TQRPreview::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Refresh();
}

void TQRPreview::Refresh()
{
    const int count = pages_.PageCount();
    pageLabel_->setText(count ? QStringLiteral("Page %1 / %2").arg(page_ + 1).arg(count) : QStringLiteral("Aucune page"));
    const QSizeF paper = pages_.PaperSize;
    // Without a page or a paper size there is nothing to draw, and the width fit below would
    // divide by zero.
    if (count == 0 || paper.isEmpty()) {
        image_->setPixmap(QPixmap());
        return;
    }
    const double screenPerMm = ScreenDotsPerMm(this);
    if (fitWidth_) {
        const int available = scroll_->viewport()->width() - 16;
        // Kept in zoom_ so that the zoom buttons continue from the fitted size. A4 (210 mm) at 96
        // dpi is about 794 dots wide: a viewport of 900 leaves 884, hence a zoom of about 1.11.
        zoom_ = std::clamp(available / (paper.width() * screenPerMm), 0.1, 8.0);
    }
    const double dotsPerMm = screenPerMm * zoom_;
    const qreal ratio = devicePixelRatioF();
    QImage img(QSize(qCeil(paper.width() * dotsPerMm * ratio), qCeil(paper.height() * dotsPerMm * ratio)),
               QImage::Format_RGB32);
    img.setDotsPerMeterX(qRound(dotsPerMm * ratio * 1000));
    img.setDotsPerMeterY(qRound(dotsPerMm * ratio * 1000));
    img.fill(Qt::white);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        QRRenderPage(p, pages_.Pages[page_], dotsPerMm * ratio);
    }
    // Set only after drawing: the page was drawn in physical pixels, and a painter opened on an
    // image already at ratio 2 would scale it twice.
    img.setDevicePixelRatio(ratio);
    image_->setPixmap(QPixmap::fromImage(img));
}

bool TQRPreview::PrintReport()
{
    QPrinter printer(QPrinter::HighResolution);
    if (!QRChoosePrinter(printer, pages_.PaperSize)) return false;
    if (report_) Show(report_->Print(printer));
    else QRPrintPages(pages_, printer);
    return true;
}

void TQRPreview::Show(TQRPageModel pages)
{
    pages_ = std::move(pages);
    // The reader stays on the same page when the new run still has it; from index 4, a run of
    // three pages leads to index 2, an empty one to 0.
    page_ = std::min(page_, std::max(0, pages_.PageCount() - 1));
    Refresh();
}

bool TQRPreview::SaveAsPdf()
{
    QString path = SelectSaveFile(QStringLiteral("Enregistrer en PDF"), QString(),
                                  QStringLiteral("Fichiers PDF (*.pdf)"));
    if (path.isEmpty()) return false;
    if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) path += QStringLiteral(".pdf");
    SaveAsPdf(path);
    // Says what was written, in which file and folder, once the file is there.
    const QFileInfo fichier(path);
    // Read after the save, so the title and the page count are those of the run just written.
    QString texte = report_ && !report_->PdfSummary.isEmpty() ? report_->PdfSummary : pages_.Title;
    if (!texte.isEmpty()) texte += QStringLiteral("\r\n");
    texte += QStringLiteral("%1 page(s) enregistrée(s) dans le fichier « %2 » du dossier « %3 ».")
                 .arg(QString::number(pages_.PageCount()), fichier.fileName(), QDir::toNativeSeparators(fichier.absolutePath()));
    MessageDlg(texte, TMsgDlgType::mtInformation, mbOK);
    return true;
}

void TQRPreview::SaveAsPdf(const QString& path)
{
    if (!report_) {
        QRWritePdf(pages_, path);
        return;
    }
    // The window changes only after the file is written: if QRWritePdf throws, the former pages
    // stay on view.
    TQRPageModel again = report_->Prepare();
    QRWritePdf(again, path);
    Show(std::move(again));
}

// Exceptions must not escape from a slot into Qt's event loop, so those derived from
// std::exception stop here.
void TQRPreview::Guarded(const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::exception& e) {
        MessageDlg(QStringLiteral("Une erreur est survenue. Opération annulée.\r\n") + ExceptionMessage(e),
                   TMsgDlgType::mtError, mbOK);
    }
}
