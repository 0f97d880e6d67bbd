// The print window: the pages as they will print on the left (previews arriving as they load),
// the printer, print area, watermark and sharpening panes on the right, the filmstrip of the print's photos along the
// bottom, and Print One / Print All to the printer or into a PDF.
#pragma once

#include <QDateTime>
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTimer>

#include <functional>

#include "IQVPrintFilmstripControllerCallbacks.h"
#include "QVPrinterInfoMgr.h"

class BRMainThreadGapWindow;
class QLabel;
class QPrintPreviewWidget;
class QPrinter;
class QPushButton;
class QToolButton;
class QVPrintController;
class QVPrintFilmstrip;
class QVPrintFilmstripLeader;
class QVPrintPanePrintArea;
class QVPrintPanePrinter;
class QVPrintPaneSharpening;
class QVPrintPaneWatermark;
class ZarvoModalBackground;

class QVPrintDialog : public QDialog {
  Q_OBJECT

 public:
  QVPrintDialog(QVPrintController* controller, const QList<QVPrinterInfoEntry>& printers, QWidget* parent);
  ~QVPrintDialog() override;

  // Brings the printer and the preview in line with the controller and paints the pages again.
  void updateUI();
  // Paints the pages again, or once the print running ends.
  void refreshPreview();
  int exec() override;
  // Prints (Print One: the selected photo's page; Print All: every page) and closes; a print
  // that could not start keeps the window open and says why.
  void accept() override;
  void done(int result) override;

  QPrintPreviewWidget* preview() const { return fPreview; }
  QVPrintPanePrinter* printerPane() const { return fPrinterPane; }
  QVPrintPanePrintArea* printAreaPane() const { return fAreaPane; }
  QVPrintFilmstrip* filmstrip() const { return fFilmstrip; }
  QVPrintFilmstripLeader* filmstripLeader() const { return fFilmstripLeader; }
  // The photos the print takes now (those ticked in the filmstrip).
  int printedPhotoCount() const;
  QVPrintPaneWatermark* watermarkPane() const { return fWatermarkPane; }
  // The page Print One prints (from 1), 0 for every page.
  int printOnePage() const;
  // The pages on screen, counted from 0.
  QSet<int> visiblePages() const;
  // Tests: the settle timer's clock, in milliseconds.
  void setClockForTesting(std::function<qint64()> now) { fClock = std::move(now); }
  void onVisiblePagesTimeout();
  void startVisiblePagesTimer();
  bool visiblePagesPending() const { return fVisiblePagesTimer.isActive(); }

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void onPaintRequested(QPrinter* printer);
  void onPreviewChanged();
  void onChecksChanged();
  void stepPage(int by);
  void updatePageUI();
  void updateButtons();
  void updateSoftProofButton();
  // The window's and its controls' places on the screen, after each layout (test tooling).
  void scheduleTrace();
  void traceControls();

  QVPrintController* fController;
  QPrinter* fPrinter;
  QPointer<ZarvoModalBackground> fBackdrop;
  QPrintPreviewWidget* fPreview = nullptr;
  QVPrintPanePrinter* fPrinterPane = nullptr;
  QVPrintPanePrintArea* fAreaPane = nullptr;
  QVPrintPaneWatermark* fWatermarkPane = nullptr;
  QVPrintPaneSharpening* fSharpeningPane = nullptr;
  // What the filmstrip asks of the window; it outlives the strip.
  IQVPrintFilmstripControllerCallbacks fFilmstripCallbacks;
  QVPrintFilmstrip* fFilmstrip = nullptr;
  QVPrintFilmstripLeader* fFilmstripLeader = nullptr;  // one reference
  QWidget* fBottom = nullptr;
  QLabel* fPagesLabel = nullptr;
  QToolButton* fPageLeft = nullptr;
  QToolButton* fPageRight = nullptr;
  QToolButton* fSoftProofButton = nullptr;
  QPushButton* fCancel = nullptr;
  QPushButton* fPrintOne = nullptr;
  QPushButton* fPrintAll = nullptr;
  QTimer fVisiblePagesTimer;
  QTimer fTraceTimer;
  // With the start-up trace: the main thread's longest gap after each page step.
  BRMainThreadGapWindow* fStepGapTrace = nullptr;
  qint64 fLastPageChange = 0;
  std::function<qint64()> fClock;
  bool fPrintingNow = false;
  bool fPreviewAfterRun = false;
  bool fUpdateAfterRun = false;
  bool fScreenFollowed = false;
  QString fProofedProfile;  // the printer profile the proof button was last set for
  int fTracedPages = -1;
  int fTracedCurrent = -1;
};
