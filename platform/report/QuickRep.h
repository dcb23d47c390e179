#pragma once
// The band report engine: every printout of the program is a TQuickRep.
//
// Building a layout
// -----------------
// A layout is a TQuickRep (usually a member or child of the layout's form) set up in code:
//
//   auto* rep = new TQuickRep(form, "QuickRep1");
//   rep->Page.SetCustomSize(160, 243);             // or PaperSize = psA4, Orientation = poLandscape
//   rep->Page.SetMargins(5, 5, 5, 3);               // left, right, top, bottom, mm
//   rep->Font.Name = "Arial"; rep->Font.Size = 8;   // default font of components created afterwards
//   auto* header = rep->AddBand(rbPageHeader, "PageHeaderBand1", 52.9);
//   auto* title = header->AddLabel("QRLabelTitre", 0.3, 27.8, 149.4, 4.5);
//   title->Font.Size = 10; title->Font.Bold = true; title->Alignment = taCenter;
//   auto* group = rep->AddGroup("QRGroup1", "groupe");            // breaks when `groupe` changes
//   auto* detail = rep->AddBand(rbDetail, "DetailBand1", 5.8);
//   detail->AddDBText("QRDBText1", 0, 0.5, 45, 4.5, "lib");
//   auto* note = detail->AddLabel("NoteQRLabel", 44.7, 0.5, 9.3, 4.5);
//   group->FooterBand = rep->AddBand(rbGroupFooter, "QRBand1", 4.0);
//   detail->BeforePrint = [rep, note](TQRBand&, bool& printBand) {
//       note->Caption = FormatMask("00.00", rep->DataSet->FieldByName("note").AsFloat());
//   };
//   rep->DataSet = dataModule->ClientDataSetDonnees1;
//   rep->PreviewModal();          // or Preview(), Print(), ExportToPDF(path), Prepare()
//
// Positions and sizes are millimetres inside the band (Left, Top, Width, Height); the layouts'
// run-time moves in pixels use SetLeftPx/SetTopPx/... (96 dpi). A component prints nothing when it
// is disabled (Enabled = false), or when it lies wholly outside its band (the layouts hide a
// component by moving its left edge to 3000 pixels). FindComponent finds a component by name
// without regard to case and returns nullptr when the layout has none of that name.
//
// Band handlers (BeforePrint) run just before their band is placed; they may set captions and
// pictures, move, resize, hide or show components, change the band's height, or skip the band
// (printBand = false). The report's BeforePrint runs at the start of every run (preview, print,
// print from the preview, export), so a handler must reset its own accumulators there; it may also
// change the page set-up (a page fitted to the data), which the run then uses.
//
// Data: the rows of DataSet, walked in order (First/Next); or, when OnNeedData is set, rows
// supplied by that handler (it returns true when it produced one more row). Handlers read the
// current row through the report's DataSet (rep->DataSet->FieldByName(..)): a non-modal preview
// replaces DataSet with a copy of its own, so that closing the shared datasets after Preview()
// does not empty a later print from the preview. Groups break on the rows of DataSet; with
// rows supplied by a handler a group encloses all the rows (no layout groups such rows).
//
// Pages and columns: with Page.Columns > 1 the column header, group, detail and sub-detail bands
// (and their child bands) fill a column from top to bottom, then the next one; every column starts
// with its column header. Page header, title, summary and page footer run across the page; the
// summary goes under the lowest column. A band is as high as its Height, grown only by stretched
// texts (AutoStretch); a component that overruns the band's bottom prints over the next band.
// The page footer and its child bands stand at the bottom of the page.
//
// Preview: printing and saving as PDF from the preview run the report again (BeforePrint and
// every band handler), so they give what a fresh run gives.
//
// Errors raised by handlers stop the run and reach the caller of Prepare/Preview/Print/Export.

#include "ReportExpr.h"
#include "ReportTypes.h"

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QVector>

#include <functional>

class QPrinter;
class TDataSet;
class TQuickRep;
class TQRBand;
class TQRPreview;

// ---------------------------------------------------------------------------------------------
// Components

class TQRComponent : public QObject {
    Q_OBJECT
public:
    TQRComponent(TQRBand* band, const QString& name);
    ~TQRComponent() override;

    TQRBand* Band() const { return band_; }
    TQuickRep* Report() const;

    double Left = 0, Top = 0, Width = 0, Height = 0;  // millimetres inside the band
    bool Enabled = true;
    TQRFrame Frame;

    void SetBounds(double left, double top, double width, double height);
    double LeftPx() const { return MmToPx(Left); }
    double TopPx() const { return MmToPx(Top); }
    double WidthPx() const { return MmToPx(Width); }
    double HeightPx() const { return MmToPx(Height); }
    void SetLeftPx(double px) { Left = PxToMm(px); }
    void SetTopPx(double px) { Top = PxToMm(px); }
    void SetWidthPx(double px) { Width = PxToMm(px); }
    void SetHeightPx(double px) { Height = PxToMm(px); }

    // The page item(s) of this component for the current row, in band coordinates; false when it
    // prints nothing.
    virtual bool MakeItem(TQRPageItem& item) const = 0;

private:
    TQRBand* band_;
};

// A text component: label, data-bound text, expression or system data.
class TQRCustomLabel : public TQRComponent {
    Q_OBJECT
public:
    TQRCustomLabel(TQRBand* band, const QString& name);

    TQRFont Font;
    TAlignment Alignment = taLeftJustify;
    bool WordWrap = false;
    bool AutoSize = false;     // the width follows the text (one line)
    bool AutoStretch = false;  // with WordWrap, the height grows to hold every line
    // The text stays inside the box: a text too long for it is printed in a smaller size (down to
    // MinFontSize, never below QRMinReadableSize), on one line or wrapped over the box's height
    // when the box holds two lines; when even that size cannot hold it, ShortText is printed in its
    // place (fitted the same way), and without one the text is cut with "…" (see QRFitText). A
    // text that fits keeps the label's font.
    bool FitText = false;
    double MinFontSize = QRMinReadableSize;
    // The short form of the text for the current row (an abbreviation, a code); empty: none.
    QString ShortText;
    // Millimetres kept free of text at the left and right of the box (its frame and background
    // still cover the whole box).
    double TextMargin = 0;
    QColor Color;              // background; invalid: transparent

    // The text printed for the current row.
    virtual QString PrintedText() const = 0;
    bool MakeItem(TQRPageItem& item) const override;
};

class TQRLabel : public TQRCustomLabel {
    Q_OBJECT
public:
    using TQRCustomLabel::TQRCustomLabel;
    QString Caption;
    QString PrintedText() const override { return Caption; }
};

// The value of a field of the current row, through a display mask for numbers ("00.00").
class TQRDBText : public TQRCustomLabel {
    Q_OBJECT
public:
    using TQRCustomLabel::TQRCustomLabel;
    TDataSet* DataSet = nullptr;  // nullptr: its sub-detail band's, else the report's
    QString DataField;
    QString Mask;
    QString PrintedText() const override;
};

// The value of an expression (see ReportExpr.h) on the current row of its sub-detail band's dataset,
// else of the report's; through Mask when it is a number and Mask is set.
class TQRExpr : public TQRCustomLabel {
    Q_OBJECT
public:
    using TQRCustomLabel::TQRCustomLabel;
    void SetExpression(const QString& expression) { expr_.SetText(expression); }
    QString Expression() const { return expr_.Text(); }
    QString Mask;
    QString PrintedText() const override;

private:
    TQRExpression expr_;
};

enum TQRSysDataType { qrsPageNumber, qrsDate, qrsTime, qrsDateTime, qrsDetailNo, qrsReportTitle };

// Data of the run: page number, print date and time, running detail number, report title;
// Text is printed before it.
class TQRSysData : public TQRCustomLabel {
    Q_OBJECT
public:
    using TQRCustomLabel::TQRCustomLabel;
    TQRSysDataType Data = qrsPageNumber;
    QString Text;
    QString PrintedText() const override;
};

class TQRImage : public TQRComponent {
    Q_OBJECT
public:
    using TQRComponent::TQRComponent;
    QImage Picture;        // null: prints nothing (its frame, if any)
    bool Stretch = false;  // fill the box; otherwise natural size at 96 dpi, clipped to the box
    bool Center = false;

    // Load a picture; an unreadable file or data leaves the picture empty and returns false.
    bool LoadFromFile(const QString& path);
    bool LoadFromData(const QByteArray& data);
    void Clear() { Picture = QImage(); }
    bool MakeItem(TQRPageItem& item) const override;

protected:
    bool MakeImageItem(const QImage& picture, TQRPageItem& item) const;
};

// A picture held in a field of the current row (image file bytes); unreadable data prints nothing.
class TQRDBImage : public TQRImage {
    Q_OBJECT
public:
    using TQRImage::TQRImage;
    TDataSet* DataSet = nullptr;  // nullptr: its sub-detail band's, else the report's
    QString DataField;
    bool MakeItem(TQRPageItem& item) const override;
};

class TQRShape : public TQRComponent {
    Q_OBJECT
public:
    using TQRComponent::TQRComponent;
    TQRShapeType Shape = qrsRectangle;
    QColor PenColor = Qt::black;
    double PenWidth = 1;  // pixels at 96 dpi
    QColor BrushColor = Qt::white;
    bool BrushClear = false;  // no fill
    bool MakeItem(TQRPageItem& item) const override;
};

// ---------------------------------------------------------------------------------------------
// Bands

enum TQRBandType {
    rbTitle,         // once, at the top of the first page (under the page header)
    rbPageHeader,    // top of every page (of the first too when Options.FirstPageHeader)
    rbColumnHeader,  // under the page header (and the title) of every page
    rbDetail,        // once per row
    rbSubDetail,     // once per row of its own dataset, after each detail
    rbGroupHeader,   // when its group's expression changes (TQRGroup)
    rbGroupFooter,   // after the last row of a group (a TQRGroup's FooterBand)
    rbSummary,       // once, after the last row
    rbPageFooter,    // bottom of every page (of the last too when Options.LastPageFooter)
    rbChild,         // right after the band whose ChildBand it is
};

using TQRBandBeforePrint = std::function<void(TQRBand& sender, bool& printBand)>;

class TQRBand : public QObject {
    Q_OBJECT
public:
    TQRBand(TQuickRep* report, TQRBandType type, const QString& name, double height);
    ~TQRBand() override;

    TQuickRep* Report() const { return report_; }
    TQRBandType BandType() const { return type_; }

    double Height = 0;  // millimetres
    bool Enabled = true;
    TQRFrame Frame;
    QColor Color;       // background; invalid: transparent
    TQRBandBeforePrint BeforePrint;
    TQRBand* ChildBand = nullptr;
    // A body band (detail, group) with ForceNewPage set starts a new page before it is placed,
    // unless it would be the first band of the page. Its BeforePrint may set it row by row.
    bool ForceNewPage = false;

    double HeightPx() const { return MmToPx(Height); }
    void SetHeightPx(double px) { Height = PxToMm(px); }

    // Components, positions and sizes in millimetres; the text components take the report's font.
    TQRLabel* AddLabel(const QString& name, double left, double top, double width, double height,
                       const QString& caption = QString());
    TQRDBText* AddDBText(const QString& name, double left, double top, double width, double height,
                         const QString& field, const QString& mask = QString());
    TQRExpr* AddExpr(const QString& name, double left, double top, double width, double height,
                     const QString& expression);
    TQRSysData* AddSysData(const QString& name, double left, double top, double width, double height,
                           TQRSysDataType data, const QString& text = QString());
    TQRImage* AddImage(const QString& name, double left, double top, double width, double height);
    TQRDBImage* AddDBImage(const QString& name, double left, double top, double width, double height,
                           const QString& field);
    TQRShape* AddShape(const QString& name, double left, double top, double width, double height,
                       TQRShapeType shape = qrsRectangle);
    // A child band printed right after this one.
    TQRBand* AddChildBand(const QString& name, double height);

    // Components in creation order, which is the drawing order (back to front).
    const QVector<TQRComponent*>& Components() const { return components_; }

private:
    friend class TQRComponent;
    template <class T> T* Add(const QString& name, double left, double top, double width, double height);
    TQuickRep* report_;
    TQRBandType type_;
    QVector<TQRComponent*> components_;
};

// A group header: prints when Expression (evaluated on the current row) changes; FooterBand prints
// after the last row of the group. Groups nest in the order they are created (first = outermost).
class TQRGroup : public TQRBand {
    Q_OBJECT
public:
    TQRGroup(TQuickRep* report, const QString& name, const QString& expression, double height);
    void SetExpression(const QString& expression) { expr_.SetText(expression); }
    QString Expression() const { return expr_.Text(); }
    const TQRExpression& CompiledExpression() const { return expr_; }
    TQRBand* FooterBand = nullptr;

private:
    TQRExpression expr_;
};

// Printed once per row of its own dataset after each detail band (the master row's handler may
// refill or filter that dataset).
class TQRSubDetail : public TQRBand {
    Q_OBJECT
public:
    TQRSubDetail(TQuickRep* report, const QString& name, TDataSet* dataSet, double height);
    TDataSet* DataSet = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Report

enum TQRPaperSize { psA4, psA5, psLetter, psLegal, psCustom };
enum TQROrientation { poPortrait, poLandscape };

struct TQRPageSetup {
    TQRPaperSize PaperSize = psA4;
    TQROrientation Orientation = poPortrait;
    double Width = 210, Length = 297;  // millimetres, custom paper
    double LeftMargin = 10, RightMargin = 10, TopMargin = 10, BottomMargin = 10;
    int Columns = 1;
    double ColumnSpace = 0;  // millimetres between columns

    void SetCustomSize(double width, double length);
    void SetMargins(double left, double right, double top, double bottom);
    // The paper as printed: landscape turns a portrait sheet.
    QSizeF PaperSizeMm() const;
    // Width of the bands (between the margins) and of a column.
    double BandWidth() const;
    double ColumnWidth() const;
};

struct TQROptions {
    bool FirstPageHeader = true;
    bool LastPageFooter = true;
    bool PrintIfEmpty = true;
};

// Printer settings stored with a layout: the pages a print sends to the printer (numbered from 1;
// 0: no limit), unless a range is chosen in the print dialog. The preview and PDF files hold every
// page.
struct TQRPrinterSettings {
    int FirstPage = 0;
    int LastPage = 0;
};

using TQRReportBeforePrint = std::function<void(TQuickRep& sender, bool& printReport)>;

class TQuickRep : public QObject {
    Q_OBJECT
public:
    explicit TQuickRep(QObject* owner = nullptr, const QString& name = QStringLiteral("QuickRep1"));
    ~TQuickRep() override;

    TQRPageSetup Page;
    TQROptions Options;
    TQRPrinterSettings PrinterSettings;
    TQRFont Font;  // default font of text components created afterwards
    QString ReportTitle;
    // What the document holds and for whom, as the box after the preview's "Enregistrer en PDF"
    // names it (ReportTitle when empty).
    QString PdfSummary;
    bool PreviewMaximized = true;

    TDataSet* DataSet = nullptr;
    std::function<bool()> OnNeedData;
    TQRReportBeforePrint BeforePrint;

    TQRBand* AddBand(TQRBandType type, const QString& name, double height);
    TQRGroup* AddGroup(const QString& name, const QString& expression, double height = 0);
    TQRSubDetail* AddSubDetail(const QString& name, TDataSet* dataSet, double height);

    // Lookup by name without regard to case; nullptr when absent.
    TQRComponent* FindComponent(const QString& name) const;
    TQRBand* FindBand(const QString& name) const;
    template <class T> T* Find(const QString& name) const
    {
        if (T* c = qobject_cast<T*>(FindComponent(name))) return c;
        return qobject_cast<T*>(FindBand(name));
    }
    const QVector<TQRBand*>& Bands() const { return bands_; }

    // State of the run in progress, for handlers and system data.
    int PageNumber() const { return pageNumber_; }
    int DetailNo() const { return detailNo_; }
    QDateTime PrintDateTime() const { return printDateTime_; }
    bool Running() const { return running_; }

    // Runs the report and returns its pages.
    TQRPageModel Prepare();
    // Runs the report into a PDF file; raises Exception (French message) when it cannot be written.
    void ExportToPDF(const QString& path);
    // Shows the print dialog, then runs the report onto the printer chosen; false when cancelled.
    bool Print();
    // Runs the report onto a printer already set up (a batch chooses its printer once); returns the
    // pages of that run, every one of them, also those the print range leaves out.
    TQRPageModel Print(QPrinter& printer);
    // Non-modal preview (the report keeps a copy of its data from here on); returns the window,
    // which deletes itself when closed.
    TQRPreview* Preview();
    // Modal preview through the dialog layer (tests drive it); returns the modal result.
    int PreviewModal();

private:
    friend class TQRBand;
    friend class TQRComponent;
    friend class TQRRunner;
    void KeepOwnData();

    QVector<TQRBand*> bands_;
    // The components by case-folded name, the first of each name in creation order (a card's
    // filling looks up dozens of them by name): made at the first lookup, made again once a
    // component comes or goes. A component keeps the name it was created with.
    mutable QHash<QString, TQRComponent*> parNom_;
    mutable bool parNomAJour_ = false;
    int pageNumber_ = 0;
    int detailNo_ = 0;
    QDateTime printDateTime_;
    bool running_ = false;
};
