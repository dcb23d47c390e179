#pragma once
// The preview window of a report: one page at a time, zoom, page moves, print (the report runs
// again onto the printer chosen) and save as PDF (the report runs again into the file); the
// window then shows the pages of that run.

#include "ReportTypes.h"

#include <QDialog>
#include <QPointer>

#include <functional>

class QLabel;
class QScrollArea;
class QToolButton;
class TQuickRep;

class TQRPreview : public QDialog {
    Q_OBJECT
public:
    TQRPreview(TQuickRep* report, TQRPageModel pages, QWidget* parent = nullptr);

    const TQRPageModel& Pages() const { return pages_; }
    TQuickRep* Report() const { return report_; }

    int CurrentPage() const { return page_; }  // from 0
    void ShowPage(int index);
    double Zoom() const { return zoom_; }      // 1 = actual size on the screen
    void SetZoom(double zoom);
    void ZoomToWidth();

    // Print dialog, then the report runs again onto the printer; false when cancelled. When the
    // report no longer exists the pages shown are printed.
    bool PrintReport();
    // Asks for a file name, then the report runs again into that PDF file and a box says what was
    // saved (the report's PdfSummary, else its title), how many pages, in which file and folder;
    // false when cancelled. When the report no longer exists the pages shown are written.
    bool SaveAsPdf();
    void SaveAsPdf(const QString& path);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Refresh();
    void Show(TQRPageModel pages);
    // Runs an action of a button, showing any error in an error box.
    void Guarded(const std::function<void()>& action);

    QPointer<TQuickRep> report_;
    TQRPageModel pages_;
    int page_ = 0;
    double zoom_ = 1;
    bool fitWidth_ = true;
    QScrollArea* scroll_ = nullptr;
    QLabel* image_ = nullptr;
    QLabel* pageLabel_ = nullptr;
};
