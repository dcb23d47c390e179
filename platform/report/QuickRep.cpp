/*
 * Turns a report made of bands and components into a list of pages holding positioned items, then
 * passes those pages on to be written as PDF, printed or previewed. Each output path starts from
 * TQuickRep::Prepare, which resets the run counters and lets a TQRRunner walk the data. The runner
 * asks Build for a band's items, in the band's own coordinates, and PlaceBand finds them room and
 * shifts them onto the current page. Components read the current row of their dataset when
 * MakeItem is called, so the cursor must stand on the right row before a band is placed. Report,
 * bands and components form an ownership tree in which each destructor also updates its parent's
 * list.
 */
#include "QuickRep.h"

#include "Database.h"
#include "Dialogs.h"
#include "ImageBmp.h"
#include "ReportPreview.h"
#include "ReportRender.h"

#include <QPrinter>

#include <map>
#include <set>

namespace {

// The value of a field of a dataset's current row, for expressions.
TQRExprContext ExprContext(const TQuickRep* report, TDataSet* dataSet)
{
    // The context keeps the dataset pointer and reads the field only when the expression asks for
    // it, so the dataset must outlive the context and still be on the wanted row. A null dataset
    // makes every name not found.
    TQRExprContext ctx;
    ctx.PageNumber = report ? report->PageNumber() : 0;
    ctx.Now = report && report->PrintDateTime().isValid() ? report->PrintDateTime() : QDateTime::currentDateTime();
    ctx.Field = [dataSet](const QString& name, bool* found) {
        TField f = dataSet ? dataSet->FindField(name) : TField();
        *found = f.IsValid();
        return f.Value();
    };
    return ctx;
}

// Numbers through a mask; any other value as its text.
QString MaskedText(const QVariant& value, const QString& mask)
{
    if (!value.isValid() || value.isNull()) return QString();
    // The number is parsed from the value's text, so a string field holding "12.50" is masked like
    // a true number, while "12,50" or "n/a" fails to parse and is printed as it is.
    if (!mask.isEmpty()) {
        bool ok = false;
        const double d = value.toString().trimmed().toDouble(&ok);
        if (ok) return FormatMask(mask, d);
    }
    return TQRExpression::ToText(value);
}

// The dataset a data-bound component reads when it names none: its sub-detail band's, else the
// report's.
TDataSet* DefaultDataSet(const TQRComponent* c)
{
    // A sub-detail band without a dataset of its own falls through to the report's dataset, which
    // may itself be null; callers have to allow for that.
    if (auto* sub = qobject_cast<const TQRSubDetail*>(c->Band()); sub && sub->DataSet) return sub->DataSet;
    return c->Report()->DataSet;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Components

TQRComponent::TQRComponent(TQRBand* band, const QString& name) : QObject(band), band_(band)
{
    setObjectName(name);
    // The order of this list is the order in which Build adds the items to the page.
    band->components_.append(this);
    // Drops the name index, so that the next FindComponent sees the new component.
    band->Report()->parNomAJour_ = false;
}

// Both band and report must still be intact here, which is why their own destructors delete their
// children first. The index is dropped as well, since it would keep a dangling pointer.
TQRComponent::~TQRComponent()
{
    band_->components_.removeOne(this);
    band_->Report()->parNomAJour_ = false;
}

TQuickRep* TQRComponent::Report() const
{
    return band_->Report();
}

void TQRComponent::SetBounds(double left, double top, double width, double height)
{
    Left = left;
    Top = top;
    Width = width;
    Height = height;
}

TQRCustomLabel::TQRCustomLabel(TQRBand* band, const QString& name) : TQRComponent(band, name)
{
    // The font is taken once, at creation: a later change of the report's font does not reach
    // labels that already exist.
    Font = band->Report()->Font;
}

bool TQRCustomLabel::MakeItem(TQRPageItem& item) const
{
    item.Kind = TQRPageItem::ikText;
    item.Text = PrintedText();
    item.Rect = QRectF(Left, Top, Width, Height);
    // An empty text still makes an item when there is a frame or a background to draw.
    if (item.Text.isEmpty() && !Frame.Any() && !Color.isValid()) return false;
    item.Font = Font;
    item.Alignment = Alignment;
    item.WordWrap = WordWrap;
    item.TextMargin = TextMargin;
    item.Background = Color;
    item.Frame = Frame;
    // Shrinks or widens the box to the text while keeping the aligned edge or the centre in place.
    // With Left 10, Width 40 and a text 30 wide, the box runs from 20 to 50 aligned right, 15 to
    // 45 centred, and 10 to 40 aligned left.
    if (AutoSize && !WordWrap && !item.Text.isEmpty()) {
        const double w = QRMeasureText(Font, item.Text, 0, false).width();
        if (Alignment == taRightJustify) item.Rect.setLeft(item.Rect.right() - w);
        else if (Alignment == taCenter) item.Rect.adjust((Width - w) / 2, 0, -(Width - w) / 2, 0);
        else item.Rect.setWidth(w);
    }
    // Fitting works in the box left by AutoSize and returns early, so AutoStretch has no effect on
    // a label that has FitText. The floor of 0.1 keeps the width positive when the two margins
    // take up the whole box.
    if (FitText && !item.Text.isEmpty()) {
        const QSizeF boite(std::max(item.Rect.width() - 2 * TextMargin, 0.1), item.Rect.height());
        TQRFittedText fitted = QRFitText(Font, item.Text, boite, WordWrap, MinFontSize);
        // The short text is tried only when the full one cannot be kept whole, and its result is
        // then used whether or not it fits.
        if (!fitted.Whole && !ShortText.isEmpty()) fitted = QRFitText(Font, ShortText, boite, WordWrap, MinFontSize);
        item.Font.Size = fitted.Size;
        item.WordWrap = fitted.WordWrap;
        item.Text = fitted.Text;
        return true;
    }
    // Grows the box downwards, never shrinks it. Build compares the new height with the
    // component's own Height to decide that the band must grow too.
    if (AutoStretch && WordWrap && !item.Text.isEmpty()) {
        const double h = QRMeasureText(Font, item.Text, Width, true).height();
        if (h > item.Rect.height()) item.Rect.setHeight(h);
    }
    return true;
}

QString TQRDBText::PrintedText() const
{
    TDataSet* ds = DataSet ? DataSet : DefaultDataSet(this);
    if (!ds || DataField.isEmpty()) return QString();
    const TField f = ds->FindField(DataField);
    if (!f.IsValid()) return QString();
    // Without a mask the field supplies its own text; MaskedText would format the raw value
    // instead.
    if (Mask.isEmpty()) return f.AsString();
    return MaskedText(f.Value(), Mask);
}

QString TQRExpr::PrintedText() const
{
    // Evaluated afresh each time the band is built, against the row that is current at that
    // moment.
    return MaskedText(expr_.Evaluate(ExprContext(Report(), DefaultDataSet(this))), Mask);
}

QString TQRSysData::PrintedText() const
{
    const TQuickRep* rep = Report();
    // During a run this is the moment Prepare started, so every page carries the same date and
    // time even if the run is long. The clock is read only when the report has never been
    // prepared.
    const QDateTime now = rep->PrintDateTime().isValid() ? rep->PrintDateTime() : QDateTime::currentDateTime();
    switch (Data) {
    case qrsPageNumber: return Text + QString::number(rep->PageNumber());
    case qrsDate: return Text + TQRExpression::ToText(now.date());
    case qrsTime: return Text + TQRExpression::ToText(now.time());
    case qrsDateTime: return Text + TQRExpression::ToText(now);
    case qrsDetailNo: return Text + QString::number(rep->DetailNo());
    case qrsReportTitle: return Text + rep->ReportTitle;
    }
    return Text;
}

bool TQRImage::LoadFromFile(const QString& path)
{
    QImage img;
    if (path.isEmpty() || !img.load(path)) {
        // A failed load clears the previous picture, so an old image cannot be printed in its
        // place.
        Picture = QImage();
        return false;
    }
    Picture = img;
    return true;
}

bool TQRImage::LoadFromData(const QByteArray& data)
{
    // A stored picture as it prints (ImageBmp.h: a BMP file as any of its readers expects it).
    const QImage img = LireImageStockee(data);
    Picture = img;
    return !img.isNull();
}

bool TQRImage::MakeItem(TQRPageItem& item) const
{
    return MakeImageItem(Picture, item);
}

// Shared by the fixed and the data-bound image. Without a picture, the item survives only if it
// has a frame to draw.
bool TQRImage::MakeImageItem(const QImage& picture, TQRPageItem& item) const
{
    item.Rect = QRectF(Left, Top, Width, Height);
    item.Frame = Frame;
    if (picture.isNull()) {
        item.Kind = TQRPageItem::ikText;  // the frame alone
        return Frame.Any();
    }
    item.Kind = TQRPageItem::ikImage;
    item.Image = picture;
    item.Stretch = Stretch;
    item.Center = Center;
    return true;
}

bool TQRDBImage::MakeItem(TQRPageItem& item) const
{
    TDataSet* ds = DataSet ? DataSet : DefaultDataSet(this);
    const TField f = ds ? ds->FindField(DataField) : TField();
    // The bytes are decoded again for each row printed; a missing or null field gives an empty
    // picture, hence the frame alone or nothing.
    const QImage picture = f.IsValid() && !f.IsNull() ? LireImageStockee(f.AsBytes()) : QImage();
    return MakeImageItem(picture, item);
}

bool TQRShape::MakeItem(TQRPageItem& item) const
{
    item.Kind = TQRPageItem::ikShape;
    item.Rect = QRectF(Left, Top, Width, Height);
    item.Shape = Shape;
    item.PenColor = PenColor;
    item.PenWidth = PenWidth;
    item.BrushColor = BrushColor;
    item.BrushClear = BrushClear;
    item.Frame = Frame;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Bands

TQRBand::TQRBand(TQuickRep* report, TQRBandType type, const QString& name, double height)
    : QObject(report), Height(height), report_(report), type_(type)
{
    setObjectName(name);
}

// Components are deleted here and not left to QObject, whose child clean-up runs after components_
// is gone, while each component's destructor still has to edit that list.
TQRBand::~TQRBand()
{
    while (!components_.isEmpty()) delete components_.last();  // each one leaves the list
    report_->bands_.removeOne(this);
}

// The constructor of T registers the component with this band, which owns it; the returned pointer
// is for setting properties.
template <class T> T* TQRBand::Add(const QString& name, double left, double top, double width, double height)
{
    T* c = new T(this, name);
    c->SetBounds(left, top, width, height);
    return c;
}

TQRLabel* TQRBand::AddLabel(const QString& name, double left, double top, double width, double height,
                            const QString& caption)
{
    auto* c = Add<TQRLabel>(name, left, top, width, height);
    c->Caption = caption;
    return c;
}

TQRDBText* TQRBand::AddDBText(const QString& name, double left, double top, double width, double height,
                              const QString& field, const QString& mask)
{
    auto* c = Add<TQRDBText>(name, left, top, width, height);
    c->DataField = field;
    c->Mask = mask;
    return c;
}

TQRExpr* TQRBand::AddExpr(const QString& name, double left, double top, double width, double height,
                          const QString& expression)
{
    auto* c = Add<TQRExpr>(name, left, top, width, height);
    c->SetExpression(expression);
    return c;
}

TQRSysData* TQRBand::AddSysData(const QString& name, double left, double top, double width, double height,
                                TQRSysDataType data, const QString& text)
{
    auto* c = Add<TQRSysData>(name, left, top, width, height);
    c->Data = data;
    c->Text = text;
    return c;
}

TQRImage* TQRBand::AddImage(const QString& name, double left, double top, double width, double height)
{
    return Add<TQRImage>(name, left, top, width, height);
}

TQRDBImage* TQRBand::AddDBImage(const QString& name, double left, double top, double width, double height,
                                const QString& field)
{
    auto* c = Add<TQRDBImage>(name, left, top, width, height);
    c->DataField = field;
    return c;
}

TQRShape* TQRBand::AddShape(const QString& name, double left, double top, double width, double height,
                            TQRShapeType shape)
{
    auto* c = Add<TQRShape>(name, left, top, width, height);
    c->Shape = shape;
    return c;
}

// The new band belongs to the report, but Collect ignores its type: it is printed only through
// this link. A second call redirects the link, so to stack several children call it on the last
// child returned.
TQRBand* TQRBand::AddChildBand(const QString& name, double height)
{
    ChildBand = report_->AddBand(rbChild, name, height);
    return ChildBand;
}

TQRGroup::TQRGroup(TQuickRep* report, const QString& name, const QString& expression, double height)
    : TQRBand(report, rbGroupHeader, name, height)
{
    expr_.SetText(expression);
}

TQRSubDetail::TQRSubDetail(TQuickRep* report, const QString& name, TDataSet* dataSet, double height)
    : TQRBand(report, rbSubDetail, name, height), DataSet(dataSet)
{
}

// ---------------------------------------------------------------------------------------------
// Page set-up

void TQRPageSetup::SetCustomSize(double width, double length)
{
    PaperSize = psCustom;
    Width = width;
    Length = length;
}

void TQRPageSetup::SetMargins(double left, double right, double top, double bottom)
{
    LeftMargin = left;
    RightMargin = right;
    TopMargin = top;
    BottomMargin = bottom;
}

QSizeF TQRPageSetup::PaperSizeMm() const
{
    QSizeF s;
    switch (PaperSize) {
    case psA4: s = QSizeF(210, 297); break;
    case psA5: s = QSizeF(148, 210); break;
    case psLetter: s = QSizeF(215.9, 279.4); break;
    case psLegal: s = QSizeF(215.9, 355.6); break;
    case psCustom: s = QSizeF(Width, Length); break;
    }
    // Landscape turns only a sheet that is taller than wide: A4 becomes 297 x 210, while a custom
    // 100 x 50 is left alone. Portrait never turns a sheet.
    if (Orientation == poLandscape && s.width() < s.height()) s.transpose();
    return s;
}

double TQRPageSetup::BandWidth() const
{
    return PaperSizeMm().width() - LeftMargin - RightMargin;
}

// Shares out what is left once the gaps are removed: a band width of 190 with 3 columns and gaps
// of 5 gives (190 - 10) / 3 = 60. Zero or negative Columns count as one.
double TQRPageSetup::ColumnWidth() const
{
    const int n = std::max(1, Columns);
    return (BandWidth() - (n - 1) * ColumnSpace) / n;
}

// ---------------------------------------------------------------------------------------------
// A run of a report: bands placed on pages.

class TQRRunner {
public:
    explicit TQRRunner(TQuickRep& rep) : rep_(rep) {}

    TQRPageModel Run()
    {
        // Bands are gathered before the handler runs and held as plain pointers until the end. A
        // handler may disable or resize a band, but must not delete one.
        Collect();
        bool printReport = true;
        if (rep_.BeforePrint) rep_.BeforePrint(rep_, printReport);  // may fit the page to the data
        model_.PaperSize = rep_.Page.PaperSizeMm();
        model_.Title = rep_.ReportTitle;
        // The caller then gets a model with a size and a title but no pages.
        if (!printReport) return model_;

        TDataSet* ds = rep_.DataSet;
        // The handler takes precedence over the dataset. Its first call already supplies the first
        // row, so the loop below prints before it asks again.
        const bool byHandler = bool(rep_.OnNeedData);
        bool haveRow = true;
        if (byHandler) haveRow = rep_.OnNeedData();
        else if (ds) {
            ds->First();
            haveRow = !ds->Eof();
        }
        // With PrintIfEmpty the run goes on without rows: headers, title, summary and footer are
        // placed, but no detail. A report with neither handler nor dataset counts as having one
        // row.
        if (!haveRow && !rep_.Options.PrintIfEmpty) return model_;

        NewPage();

        if (byHandler) {
            if (haveRow) {
                // The next row is unknown until the handler is called, so no group breaks are
                // looked for: every group opens before the first row and closes after the last.
                OpenGroups(0);
                do PrintDetail();
                while (rep_.OnNeedData());
                CloseGroups(0);
            }
        } else if (ds) {
            WalkDataSet(ds);
        } else {
            OpenGroups(0);
            PrintDetail();
            CloseGroups(0);
        }

        PrintBand(summary_);
        EndPage(true);
        // A member is not moved implicitly on return; without the move all the pages would be
        // copied. The runner therefore serves for one run.
        return std::move(model_);
    }

private:
    TQuickRep& rep_;
    TQRPageModel model_;
    TQRBand *title_ = nullptr, *pageHeader_ = nullptr, *columnHeader_ = nullptr, *detail_ = nullptr,
            *summary_ = nullptr, *pageFooter_ = nullptr;
    QVector<TQRGroup*> groups_;
    QVector<TQRSubDetail*> subDetails_;
    std::set<const TQRBand*> flowing_;  // bands that fill the columns
    // y_: where the next band goes; columnTop_: top of the columns of the page (under the page
    // header and the title); bodyTop_: top of the current column under its column header;
    // columnsBottom_: the lowest point reached by any column of the page.
    double y_ = 0, columnTop_ = 0, bodyTop_ = 0, columnsBottom_ = 0;
    int column_ = 0;
    bool pageOpen_ = false;

    void Collect()
    {
        for (TQRBand* b : rep_.Bands()) {
            TQRBand** slot = nullptr;
            switch (b->BandType()) {
            case rbTitle: slot = &title_; break;
            case rbPageHeader: slot = &pageHeader_; break;
            case rbColumnHeader: slot = &columnHeader_; break;
            case rbDetail: slot = &detail_; break;
            case rbSummary: slot = &summary_; break;
            case rbPageFooter: slot = &pageFooter_; break;
            case rbGroupHeader: groups_.append(static_cast<TQRGroup*>(b)); break;
            case rbSubDetail: subDetails_.append(static_cast<TQRSubDetail*>(b)); break;
            default: break;
            }
            // The first band of each type wins; later ones of the same type are not printed.
            // Groups and sub-details, by contrast, are all kept in creation order.
            if (slot && !*slot) *slot = b;
        }
        // Child bands take the same width and column as the band they hang from, so the whole
        // chain is entered.
        auto flow = [this](TQRBand* b) {
            for (; b; b = b->ChildBand) flowing_.insert(b);
        };
        flow(columnHeader_);
        flow(detail_);
        for (TQRGroup* g : groups_) {
            flow(g);
            flow(g->FooterBand);
        }
        for (TQRSubDetail* s : subDetails_) flow(s);
    }

    // Group keys of every row, read without moving the dataset's cursor.
    void WalkDataSet(TDataSet* ds)
    {
        // Keys are worked out in advance because closing a group requires knowing the next row.
        // keys[i] is matched to the i-th row reached by the cursor, so handlers must not move the
        // cursor or add or remove rows during the walk.
        const int n = ds->RecordCount();
        const QStringList fields = ds->FieldNames();
        QVector<QStringList> keys(n);
        for (int i = 0; i < n; ++i) {
            TQRExprContext ctx = ExprContext(&rep_, nullptr);
            const QVector<QVariant>& row = ds->Rows()[i];
            ctx.Field = [&fields, &row](const QString& name, bool* found) {
                for (int c = 0; c < fields.size(); ++c)
                    if (fields[c].compare(name, Qt::CaseInsensitive) == 0) return row.value(c);
                *found = false;
                return QVariant();
            };
            for (TQRGroup* g : groups_) keys[i] << TQRExpression::ToText(g->CompiledExpression().Evaluate(ctx));
        }
        // Gives the outermost group whose key differs, or the number of groups when none does.
        // With groups country and town, going from (FR, Lyon) to (FR, Paris) gives 1, so only the
        // town breaks; going to (DE, Lyon) gives 0, so both do.
        auto breakLevel = [&](int a, int b) {
            for (int g = 0; g < groups_.size(); ++g)
                if (keys[a][g] != keys[b][g]) return g;
            return int(groups_.size());
        };
        ds->First();
        for (int i = 0; i < n && !ds->Eof(); ++i) {
            OpenGroups(i == 0 ? 0 : breakLevel(i - 1, i));
            PrintDetail();
            // Footers are printed before Next, while the cursor is still on the last row of the
            // group, so their fields show that row. The headers of the next group are printed
            // after it, on the group's first row.
            CloseGroups(i == n - 1 ? 0 : breakLevel(i, i + 1));
            ds->Next();
        }
    }

    void OpenGroups(int from)
    {
        // From the outermost group inwards; CloseGroups goes the opposite way so that the footers
        // nest. A missing footer is a null band, which Build skips.
        for (int g = from; g < groups_.size(); ++g) PrintBand(groups_[g]);
    }
    void CloseGroups(int downTo)
    {
        for (int g = int(groups_.size()) - 1; g >= downTo; --g) PrintBand(groups_[g]->FooterBand);
    }

    void PrintDetail()
    {
        // Counted before the band is built, so the first detail shows 1, and counted even when the
        // detail band is missing or skipped.
        ++rep_.detailNo_;
        PrintBand(detail_);
        for (TQRSubDetail* s : subDetails_) {
            if (!s->DataSet) continue;
            // The whole sub-dataset is walked again for each detail row. No filter is applied
            // here: limiting it to the master row is up to the dataset.
            for (s->DataSet->First(); !s->DataSet->Eof(); s->DataSet->Next()) PrintBand(s);
        }
    }

    // The bottom of the room left above the page footer and its child bands.
    double Limit() const
    {
        // Uses the nominal heights, as building the footer would run its handlers for every band
        // placed. On A4 with a bottom margin of 10 and a footer of 8, the limit is 297 - 10 - 8 =
        // 279.
        double limit = model_.PaperSize.height() - rep_.Page.BottomMargin;
        for (const TQRBand* b = pageFooter_; b; b = b->ChildBand)
            if (b->Enabled) limit -= b->Height;
        return limit;
    }

    // Page header (and title on the first page) across the page, then the first column.
    void NewPage()
    {
        // The old page must be closed before the number goes up, or its footer would print the
        // number of the next page.
        if (pageOpen_) EndPage(false);
        model_.Pages.append(TQRPreparedPage());
        pageOpen_ = true;
        ++rep_.pageNumber_;
        y_ = columnsBottom_ = rep_.Page.TopMargin;
        if (rep_.pageNumber_ > 1 || rep_.Options.FirstPageHeader) PlaceBand(pageHeader_);
        if (rep_.pageNumber_ == 1) PlaceBand(title_);
        // Taken after the title, so the columns start lower on the first page than on the
        // following ones.
        columnTop_ = y_;
        StartColumn(0);
    }

    // A column starts at the top of the columns with its own column header.
    void StartColumn(int column)
    {
        column_ = column;
        y_ = columnTop_;
        PlaceBand(columnHeader_);
        // While y_ equals bodyTop_ the column is still empty, which PlaceBand relies on to avoid
        // breaking again.
        bodyTop_ = y_;
    }

    // The page footer and its child bands, stacked at the bottom of the page.
    void EndPage(bool last)
    {
        if (!pageOpen_) return;
        if (!last || rep_.Options.LastPageFooter) {
            // All footer bands are built before any is placed, because the top of the stack
            // depends on their total height. Heights of 6 and 4 on A4 with a margin of 10 start at
            // 277 and 283, and end at 287.
            QVector<std::pair<QVector<TQRPageItem>, double>> built;
            double total = 0;
            for (TQRBand* b = pageFooter_; b; b = b->ChildBand) {
                QVector<TQRPageItem> items;
                double height = 0;
                // A skipped footer band does not stop its children, unlike in PlaceBand.
                if (!Build(b, items, height)) continue;
                total += height;
                built.append({std::move(items), height});
            }
            double top = model_.PaperSize.height() - rep_.Page.BottomMargin - total;
            for (auto& [items, height] : built) {
                Place(items, rep_.Page.LeftMargin, top);
                top += height;
            }
        }
        pageOpen_ = false;
    }

    // Runs the band's handler and makes its items (band coordinates); false when it is skipped.
    bool Build(TQRBand* band, QVector<TQRPageItem>& items, double& height)
    {
        if (!band || !band->Enabled) return false;
        bool printBand = true;
        if (band->BeforePrint) band->BeforePrint(*band, printBand);
        // Enabled is tested again because the handler may have turned the band off itself.
        if (!printBand || !band->Enabled) return false;

        const bool flowing = flowing_.count(band) > 0;
        const double width = flowing ? rep_.Page.ColumnWidth() : rep_.Page.BandWidth();
        // Read after the handler, which may therefore change the band's height for this printing.
        height = band->Height;
        const QRectF bandRect(0, 0, width, band->Height);
        for (const TQRComponent* c : band->Components()) {
            if (!c->Enabled) continue;
            TQRPageItem item;
            if (!c->MakeItem(item)) continue;
            // Drops components lying wholly outside the band. The tiny margin lets lines of zero
            // width or height through, since QRectF never reports an empty rectangle as
            // intersecting; normalized() handles negative sizes.
            if (!item.Rect.normalized().adjusted(-1e-6, -1e-6, 1e-6, 1e-6).intersects(bandRect)) continue;
            item.Name = c->objectName();
            // A stretched text grows the band; other components may overrun its bottom edge
            // (cell frames one pixel taller than the line) without moving the next band.
            if (item.Rect.height() > c->Height + 1e-9) height = std::max(height, item.Rect.bottom());
            items.append(std::move(item));
        }
        // Made last, when the final height is known, but put first in the list so that its
        // background comes before the components.
        if (band->Frame.Any() || band->Color.isValid()) {
            TQRPageItem frame;
            frame.Name = band->objectName();
            frame.Rect = QRectF(0, 0, width, height);
            frame.Frame = band->Frame;
            frame.Background = band->Color;
            items.prepend(std::move(frame));
        }
        return true;
    }

    // Moves the items onto the last page, turning band coordinates into page coordinates. The
    // caller's items are emptied, and a page must have been opened.
    void Place(QVector<TQRPageItem>& items, double x, double y)
    {
        QVector<TQRPageItem>& page = model_.Pages.last().Items;
        for (TQRPageItem& item : items) {
            item.Rect.translate(x, y);
            page.append(std::move(item));
        }
    }

    // A band of the body: a band that fills the columns goes on in the next column, or on a new
    // page, when it does not fit; a band across the page (summary) goes under every column.
    void PrintBand(TQRBand* band) { PlaceBand(band, true); }

    // Builds first, since the height is known only once the texts are measured. Only body bands
    // may break: headers and the title are placed from within NewPage or StartColumn, and a break
    // there could recurse without end. A skipped band takes its child bands with it.
    void PlaceBand(TQRBand* band, bool body = false)
    {
        QVector<TQRPageItem> items;
        double height = 0;
        if (!Build(band, items, height)) return;
        const bool flowing = flowing_.count(band) > 0;
        if (body) {
            // The current column may be shorter than an earlier one, so a page-wide band first
            // drops below the lowest of them.
            if (!flowing) y_ = std::max(y_, columnsBottom_);
            // Both breaks require something under the column header. This avoids a blank page for
            // ForceNewPage, and lets a band taller than the page overrun instead of looking for
            // room forever. With a limit of 279, a band of 6 at y 275 would reach 281, so it moves
            // on.
            if (band->ForceNewPage && y_ > bodyTop_ + 1e-6) NewPage();
            else if (y_ + height > Limit() + 1e-6 && y_ > bodyTop_ + 1e-6) {
                if (flowing && column_ + 1 < rep_.Page.Columns) StartColumn(column_ + 1);
                else NewPage();
            }
        }
        // With a left margin of 10, columns of 60 and gaps of 5, the third column (index 2) starts
        // at 10 + 2 * 65 = 140.
        const double x = rep_.Page.LeftMargin + (flowing ? column_ * (rep_.Page.ColumnWidth() + rep_.Page.ColumnSpace) : 0);
        Place(items, x, y_);
        y_ += height;
        columnsBottom_ = std::max(columnsBottom_, y_);
        // The child is checked for room by itself, so it may land in another column or page than
        // its parent.
        if (band->ChildBand) PlaceBand(band->ChildBand, body);
    }
};

// ---------------------------------------------------------------------------------------------
// Report

TQuickRep::TQuickRep(QObject* owner, const QString& name) : QObject(owner)
{
    setObjectName(name);
}

// Bands go while bands_ and the name index still exist, as their destructors and those of their
// components use both.
TQuickRep::~TQuickRep()
{
    while (!bands_.isEmpty()) delete bands_.last();  // each one leaves the list
}

TQRBand* TQuickRep::AddBand(TQRBandType type, const QString& name, double height)
{
    auto* b = new TQRBand(this, type, name, height);
    bands_.append(b);
    return b;
}

// The order of the calls sets the nesting: the first group added is the outermost.
TQRGroup* TQuickRep::AddGroup(const QString& name, const QString& expression, double height)
{
    auto* g = new TQRGroup(this, name, expression, height);
    bands_.append(g);
    return g;
}

TQRSubDetail* TQuickRep::AddSubDetail(const QString& name, TDataSet* dataSet, double height)
{
    auto* s = new TQRSubDetail(this, name, dataSet, height);
    bands_.append(s);
    return s;
}

TQRComponent* TQuickRep::FindComponent(const QString& name) const
{
    if (name.isEmpty()) return nullptr;
    // The index is rebuilt on the first search after a component was added or deleted. Names are
    // case-folded, so the search ignores case.
    if (!parNomAJour_) {
        parNom_.clear();
        // From the last to the first: the first of each name is the one kept.
        for (auto b = bands_.crbegin(); b != bands_.crend(); ++b)
            for (auto c = (*b)->Components().crbegin(); c != (*b)->Components().crend(); ++c)
                parNom_.insert((*c)->objectName().toCaseFolded(), *c);
        parNomAJour_ = true;
    }
    return parNom_.value(name.toCaseFolded(), nullptr);
}

TQRBand* TQuickRep::FindBand(const QString& name) const
{
    if (name.isEmpty()) return nullptr;
    for (TQRBand* b : bands_)
        if (b->objectName().compare(name, Qt::CaseInsensitive) == 0) return b;
    return nullptr;
}

TQRPageModel TQuickRep::Prepare()
{
    // A handler that prepared its own report again would reset the page and detail counters in the
    // middle of the run.
    if (running_) throw Exception(QStringLiteral("Le rapport « %1 » est déjà en cours d'impression.").arg(objectName()));
    struct Guard {
        TQuickRep& r;
        explicit Guard(TQuickRep& rep) : r(rep)
        {
            r.running_ = true;
            r.pageNumber_ = 0;
            r.detailNo_ = 0;
            r.printDateTime_ = QDateTime::currentDateTime();
        }
        // Runs also when a handler throws, so the report can be prepared again. The counters and
        // the print date keep their last values.
        ~Guard() { r.running_ = false; }
    } guard(*this);
    return TQRRunner(*this).Run();
}

void TQuickRep::ExportToPDF(const QString& path)
{
    QRWritePdf(Prepare(), path);
}

bool TQuickRep::Print()
{
    QPrinter printer(QPrinter::HighResolution);
    // The printer is chosen before anything is prepared: when the choice returns false, no handler
    // has run and no dataset has moved.
    if (!QRChoosePrinter(printer, Page.PaperSizeMm())) return false;
    Print(printer);
    return true;
}

TQRPageModel TQuickRep::Print(QPrinter& printer)
{
    if (!ReportTitle.isEmpty()) printer.setDocName(ReportTitle);
    // Every page is prepared even when only a range is printed, so the page numbers stay right,
    // and the model returned holds them all.
    TQRPageModel model = Prepare();
    QRPrintPages(model, printer, PrinterSettings.FirstPage, PrinterSettings.LastPage);
    return model;
}

void TQuickRep::KeepOwnData()
{
    // Every dataset the report reads is copied once; the components are bound to the copies.
    std::map<TDataSet*, TDataSet*> copies;
    auto copyOf = [&](TDataSet* ds) -> TDataSet* {
        // Null stays null, and a dataset already owned by the report is kept, so calling this
        // again makes no second copy.
        if (!ds || ds->parent() == this) return ds;
        // Components sharing a dataset must share its copy too: the run moves one cursor, and a
        // separate copy would stay on its own row.
        auto it = copies.find(ds);
        if (it != copies.end()) return it->second;
        auto* copy = new TClientDataSet(this);
        copy->setObjectName(ds->objectName());
        copy->SetData(ds->FieldNames(), ds->Rows());
        // The position is restored once the rows are in place, so the copy starts on the same row
        // as its source.
        copy->SetRecNo(ds->RecNo());
        copies[ds] = copy;
        return copy;
    };
    DataSet = copyOf(DataSet);
    for (TQRBand* b : bands_) {
        if (auto* s = qobject_cast<TQRSubDetail*>(b)) s->DataSet = copyOf(s->DataSet);
        for (TQRComponent* c : b->Components()) {
            if (auto* t = qobject_cast<TQRDBText*>(c)) t->DataSet = copyOf(t->DataSet);
            else if (auto* i = qobject_cast<TQRDBImage*>(c)) i->DataSet = copyOf(i->DataSet);
        }
    }
}

TQRPreview* TQuickRep::Preview()
{
    // Must come before Prepare, so that the run moves the cursors of the copies and leaves the
    // caller's datasets where they are. Handlers that hold pointers to the original datasets are
    // not rebound.
    KeepOwnData();
    // Over the window that printed, which it does not block.
    QWidget* demandeur = FenetreProprietaire();
    auto* preview = new TQRPreview(this, Prepare());
    // The window deletes itself when closed, so the returned pointer must not be used after that.
    preview->setAttribute(Qt::WA_DeleteOnClose);
    OuvrirAuDessus(preview, demandeur);
    if (PreviewMaximized) preview->showMaximized();
    else preview->show();
    return preview;
}

int TQuickRep::PreviewModal()
{
    // No copies are made here: the run reads the caller's own datasets and moves their cursors.
    // The preview lives on the stack for the length of ShowModal.
    TQRPreview preview(this, Prepare());
    return ShowModal(&preview);
}
