#pragma once
// Rendering of the page model: onto any painter (preview images), into PDF files (QPdfWriter) and
// onto printers (QPrinter, print dialog).

#include "ReportTypes.h"

#include <QFont>
#include <QStringList>
#include <QVector>

#include <memory>

class QPainter;
class QPagedPaintDevice;
class QPrinter;

// The Qt font of a layout font (mapped family, point size).
QFont QRQtFont(const TQRFont& font);
// The size in millimetres of a text in that font; with wordWrap the text is broken into lines of
// at most widthMm.
QSizeF QRMeasureText(const TQRFont& font, const QString& text, double widthMm, bool wordWrap);

// How a text is laid so that it stays inside a box of boxMm: the largest font size from font.Size
// down to minSize (never below QRMinReadableSize, unless font.Size itself is smaller) at which it
// fits, on one line or wrapped over the box's height when the box holds two lines (wrapped anyway
// when wordWrap is asked); at the smallest size a text still too long is cut with "…" where the
// box ends (Whole false). A text that fits as it is keeps its size and layout.
struct TQRFittedText {
    double Size = 0;
    bool WordWrap = false;
    QString Text;
    bool Whole = true;
};
TQRFittedText QRFitText(const TQRFont& font, const QString& text, const QSizeF& boxMm, bool wordWrap, double minSize);
// The narrowest box (millimetres) in which QRFitText keeps the text whole on one line, at
// minSize or larger (never below QRMinReadableSize, unless font.Size itself is smaller); 0 for no
// text.
double QRMinFitWidth(const TQRFont& font, const QString& text, double minSize);
// The short form of the text debut + fin for a box widthMm wide: the whole text when QRFitText
// keeps it whole on one line of that width, else debut cut short with "…" as much as needed for
// the rest to hold, fin kept whole (a date after a place); fin alone, its blanks trimmed, when no
// letter of debut finds room.
QString QRShortFormKeepingEnd(const TQRFont& font, const QString& debut, const QString& fin, double widthMm, double minSize);
// Whether the text of a page item, in its font and layout, stays inside its rectangle less its
// text margins: its width, and the height of a wrapped text.
bool QRTextFitsItem(const TQRPageItem& item);

// Draws a page; device coordinates are dotsPerMm device units per millimetre from the paper's
// top-left corner. Texts are laid out as QRMeasureText measures them, whatever the device's
// resolution, so that a text fitted to its box stays whole in it on every device and at any zoom.
void QRRenderPage(QPainter& painter, const TQRPreparedPage& page, double dotsPerMm);

// Paper size of a paged device, without margins, so that (0,0) is the paper's corner.
void QRSetPaper(QPagedPaintDevice& device, const QSizeF& paperMm);

// Writes the pages into a PDF file; raises Exception (French message) when it cannot be written.
void QRWritePdf(const TQRPageModel& model, const QString& path);
// Writes each model into its own PDF file (paths[i] for models[i]), the same pages as QRWritePdf
// writes: the models are drawn as one document, whose fonts are embedded once, then cut into the
// files (a batch of one-page documents spends most of its time embedding fonts otherwise).
void QRWritePdfs(const QVector<TQRPageModel>& models, const QStringList& paths);
// A PDF work file drawn document after document, their fonts embedded once, when it is closed: a
// worker's share of a batch, which the batch merges with the others afterwards. Written as it is
// drawn and not forced to disk. A file not closed, or that could not be written whole, is removed.
class TQRPdfRun {
public:
    explicit TQRPdfRun(const QString& path);
    ~TQRPdfRun();
    TQRPdfRun(const TQRPdfRun&) = delete;
    TQRPdfRun& operator=(const TQRPdfRun&) = delete;

    // Draws the model's pages after those drawn so far (a model without pages takes one blank
    // page); the number of pages it took. Raises Exception (French message) when the file cannot
    // be written.
    int Add(const TQRPageModel& model);
    // The pages drawn so far.
    int Pages() const;
    // Ends the file; false when nothing was drawn (no file is left). Raises Exception when the file
    // could not be written whole.
    bool Close();

private:
    struct Private;
    std::unique_ptr<Private> d_;
};
// Prints the pages on a printer, within the page range chosen in the print dialog if any, else
// from firstPage to lastPage (from 1; 0: no limit).
void QRPrintPages(const TQRPageModel& model, QPrinter& printer, int firstPage = 0, int lastPage = 0);
// Shows the print dialog (through the dialog layer's ShowModal); false when cancelled.
bool QRChoosePrinter(QPrinter& printer, const QSizeF& paperMm);
