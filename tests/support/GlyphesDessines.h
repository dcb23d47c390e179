#pragma once
// Where a printout draws the glyphs of its texts. Each text of a page of the page model is drawn
// alone by the renderer the preview, the PDF files and the printers share (QRRenderPage), and its
// ink is read back from the image as boxes, one for each separate stroke (a letter, its accent,
// the dot of an i). A text reads whole in the page model even when the paper shows it running
// past its box, under a picture or across a rule: these boxes show what the paper shows.

#include "ReportTypes.h"

#include <QRectF>
#include <QStringList>
#include <QVector>

struct TTexteDessine {
    const TQRPageItem* Item = nullptr;  // the text item of the page
    QVector<QRectF> Glyphes;            // millimetres from the paper's top-left corner
};

// The drawn glyph boxes of one text item (none for an empty text).
QVector<QRectF> GlyphesDessines(const TQRPageItem& item);
// The drawn glyph boxes of every text item of the page that draws ink, in the page's order.
QVector<TTexteDessine> GlyphesDessines(const TQRPreparedPage& page);

// The checks on the drawn glyphs of a page, one line per fault ("name « text » ..."); each is empty
// when the page has no such fault.
// A glyph inside the box of a picture of the page (a logo, a photo, a flag), whichever is drawn on
// top.
QStringList GlyphesSousUneImage(const QVector<TTexteDessine>& textes, const TQRPreparedPage& page);
// A text that runs past its own box (less its text margins) on the left, the right or below: the
// renderer cuts it at its box, which a text drawn whole never reaches.
QStringList GlyphesHorsDeLeurBoite(const QVector<TTexteDessine>& textes);
// A glyph that the ink of a line of the page touches or crosses (a rule, a cell's or a frame's
// side), or that stands closer to it than `marge` millimetres.
QStringList GlyphesBarres(const QVector<TTexteDessine>& textes, const TQRPreparedPage& page, double marge = 0);
// Two texts whose glyphs stand closer to each other than `ecart` millimetres (lines that touch).
QStringList TextesQuiSeTouchent(const QVector<TTexteDessine>& textes, double ecart);
