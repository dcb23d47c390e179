#pragma once
// Units, fonts, frames and the page model of the band report engine.
//
// Every position and size is in millimetres from the paper's top-left corner (page model) or from
// the band's top-left corner (components). The layouts also give sizes in screen pixels at 96 dpi;
// PxToMm / MmToPx convert. Pen widths are pixels at 96 dpi, font sizes are points.

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVector>

constexpr double QRPixelsPerInch = 96.0;
constexpr double QRMmPerPixel = 25.4 / QRPixelsPerInch;
inline double PxToMm(double px) { return px * QRMmPerPixel; }
inline double MmToPx(double mm) { return mm / QRMmPerPixel; }

enum TAlignment { taLeftJustify, taRightJustify, taCenter };

// The smallest size, in points, a text is made to fit its box in: a reader holding the page at
// arm's length still reads it. A text that does not hold whole in its box at that size is
// wrapped, or printed in its short form, or cut (see QRFitText).
constexpr double QRMinReadableSize = 6;

// A font as the layouts name it ("Arial", "Times New Roman", ...); MapFontFamily gives the
// installed family that stands in for it.
struct TQRFont {
    QString Name = QStringLiteral("Arial");
    double Size = 8;  // points
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    QColor Color = Qt::black;
    bool operator==(const TQRFont&) const = default;
};

// The installed metric-compatible family for a family named by a layout (Arial -> Liberation Sans,
// Times New Roman -> Liberation Serif, Palatino Linotype -> TeX Gyre Pagella, ...); other names
// are returned unchanged.
QString MapFontFamily(const QString& family);

// The sides of a component's or band's frame; Style is the pen's (Qt::DotLine for the dotted frame
// of the ID cards, Qt::NoPen for a clear frame, which draws nothing).
struct TQRFrame {
    bool DrawTop = false;
    bool DrawBottom = false;
    bool DrawLeft = false;
    bool DrawRight = false;
    QColor Color = Qt::black;
    double Width = 1;  // pixels at 96 dpi
    Qt::PenStyle Style = Qt::SolidLine;
    bool Any() const { return Style != Qt::NoPen && (DrawTop || DrawBottom || DrawLeft || DrawRight); }
    void SetAll(bool on) { DrawTop = DrawBottom = DrawLeft = DrawRight = on; }
};

enum TQRShapeType { qrsRectangle, qrsHorLine, qrsVertLine };

// A value formatted through a display mask such as "00.00" (at least two integer digits, exactly
// two decimals), "0.0", "#,##0.00" or "00": '0' is a digit always written, '#' a digit written
// when significant, ',' in the integer part asks for thousands groups; other characters before or
// after the digits are copied. The decimal separator is the workstation's. A value is rounded as a
// person rounds the number written: its shortest decimal writing (at most 15 significant digits),
// a half rounded away from zero (8.075 prints 08.08, 8.065 08.07, -0.125 -00.13).
QString FormatMask(const QString& mask, double value);
// The digits of |value| rounded so to `decimals` places, a point before the decimals ("8.08").
QString DecimalDigits(double value, int decimals);

// ---------------------------------------------------------------------------------------------
// Page model: what a run of a report produced, page by page, ready to render or to inspect.

struct TQRPageItem {
    enum TKind { ikText, ikImage, ikShape };
    TKind Kind = ikText;
    QString Name;  // objectName of the component (or of the band, for a band's frame)
    QRectF Rect;   // millimetres from the paper's top-left corner

    // ikText: text drawn from the top of the rectangle; an empty text draws only background/frame.
    QString Text;
    TQRFont Font;
    TAlignment Alignment = taLeftJustify;
    bool WordWrap = false;
    double TextMargin = 0;  // millimetres kept free of text at the left and right of the rectangle
    QColor Background;  // invalid: transparent
    TQRFrame Frame;

    // ikImage
    QImage Image;
    bool Stretch = false;
    bool Center = false;

    // ikShape
    TQRShapeType Shape = qrsRectangle;
    QColor PenColor = Qt::black;
    double PenWidth = 1;  // pixels at 96 dpi
    QColor BrushColor = Qt::white;
    bool BrushClear = false;
};

struct TQRPreparedPage {
    QVector<TQRPageItem> Items;  // back to front
    // The first item of that component name (without regard to case), nullptr when none.
    const TQRPageItem* Find(const QString& name) const;
    QVector<const TQRPageItem*> FindAll(const QString& name) const;
};

struct TQRPageModel {
    QSizeF PaperSize;  // millimetres, as printed (landscape pages are wider than long)
    QString Title;
    QVector<TQRPreparedPage> Pages;
    int PageCount() const { return int(Pages.size()); }
};
