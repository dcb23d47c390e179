#pragma once
// Fixtures of the report engine tests: a subject-lines dataset, a layout with the band structure of
// the standard sequence card, and readers of the PDF files produced (poppler's command-line tools).

#include "Database.h"
#include "QuickRep.h"

#include <QRectF>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

struct SubjectRow {
    QString lib;
    int groupe = 0;
    double coef = 0;
    double note = 0;
    QString dispense;  // "1" exempted
};

// Forty subjects in three groups (15, 13, 12 lines), a few exempted.
QVector<SubjectRow> SubjectFixture();
void FillSubjects(TDataSet& dataSet, const QVector<SubjectRow>& rows);

// The layout: paper 160 x 243 mm, margins 5/5/5/3, Arial 8; page header (52.9 mm) with school
// header, logo, title, identity and column titles; a group on `groupe` (header of height 0) whose
// footer (4 mm) prints the group sums; detail (5.8 mm) of framed cells; summary (63.5 mm) with the
// card totals; page footer (4 mm) with the page number and the print date.
class SequenceCard {
public:
    explicit SequenceCard(TDataSet* data);
    std::unique_ptr<TQuickRep> Rep;
    int Runs = 0;  // runs of the report (its BeforePrint)
    double Somme_coef_cur = 0, Total_points_cur = 0, Somme_coef = 0, Total_point = 0;
};

namespace Layout {
constexpr double PaperWidth = 160, PaperLength = 243;
constexpr double Left = 5, Top = 5, Bottom = 3;
constexpr double HeaderHeight = 52.9, DetailHeight = 5.8, GroupFooterHeight = 4.0, SummaryHeight = 63.5,
                 FooterHeight = 4.0;
} // namespace Layout

// The appreciation written by the layout for a line.
QString Appreciation(const SubjectRow& row);
// Numbers as the layout prints them.
QString Fmt2(double v);                 // "00.00"
QString ShortFloat(double v);           // shortest decimal text

struct PdfWord {
    QString text;
    QRectF box;  // points, from the page's top-left corner
};
struct PdfPage {
    QSizeF size;  // points
    QVector<PdfWord> words;
};
// Words of every page with their boxes (pdftotext -bbox).
QVector<PdfPage> ReadPdfWords(const QString& path);
// Plain text of a page (from 1).
QString PdfPageText(const QString& path, int page);
// Embedded font names (pdffonts).
QString PdfFonts(const QString& path);

// Every word of every text item of the model found in the PDF, on the item's page, inside the
// item's rectangle; returns the misses.
QStringList TextsOutsideFrames(const TQRPageModel& model, const QVector<PdfPage>& pdf);

constexpr double MmToPt(double mm) { return mm * 72.0 / 25.4; }
