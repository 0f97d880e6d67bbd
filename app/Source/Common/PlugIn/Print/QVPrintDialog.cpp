// The print window: its layout, the page navigation over the preview, the settle timer that hands
// the pages on screen to the controller, and the print itself.
#include "QVPrintDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLabel>
#include <QMoveEvent>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <mutex>
#include <utility>

#include "BRMainThreadGapWindow.h"
#include "CBaseCore.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "QVExploreResultView.h"
#include "QVLog.h"
#include "QVPrintController.h"
#include "QVPrintFilmstrip.h"
#include "QVPrintFilmstripLeader.h"
#include "QVPrintPanePrintArea.h"
#include "QVPrintPanePrinter.h"
#include "QVPrintPaneSharpening.h"
#include "QVPrintPaneWatermark.h"
#include "QVPrintViewItem.h"
#include "ZarvoGraphicsView.h"
#include "ZarvoMessageBox.h"
#include "ZarvoModalBackground.h"
#include "ZarvoPane.h"
#include "ZarvoPanes.h"
#include "ZarvoSoftProofToolButton.h"

namespace {

// The pages are handed over once the view has been still this long.
constexpr qint64 kPrintPagesSettleMs = 10;

void PrintWindowTrace(const QString& line) {
  if (HMUtils::startupTraceEnabled()) HMUtils::extraLoggingForStartupCrash(line);
}

// Blocks until the box is closed. The text is traced first, so the trace shows it while the box is
// still up.
void PrintWindowBox(QMessageBox::Icon icon, QWidget* parent, const QString& text, const QString& details = {}) {
  const QString title = QVPrintDialog::tr("Print");
  PrintWindowTrace(QStringLiteral("print: box %1 | %2").arg(title, text));
  ZarvoMessageBox box(title, text, parent);
  box.setIcon(icon);
  box.setStandardButtons(QMessageBox::Ok);
  if (!details.isEmpty()) box.setDetailedText(details);
  box.exec();
}

QToolButton* PrintWindowToolButton(const QString& text, const char* name, const QString& tip, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QLatin1String(name));
  button->setText(text);
  button->setToolTip(tip);
  button->setAutoRaise(true);
  return button;
}

// The preview's pages in page order (they are laid out in reading order in its scene).
QList<QGraphicsItem*> PrintWindowPageItems(const QGraphicsView* view) {
  QList<QGraphicsItem*> pages;
  if (!view || !view->scene()) return pages;
  // Only top-level items count as pages; an item with a parent is part of a page.
  for (QGraphicsItem* item : view->scene()->items())
    if (!item->parentItem()) pages.append(item);
  // Rows first, then left to right: pages at (0,0), (500,0) and (0,700) come out as 1, 2 and 3.
  // visiblePages uses the resulting index as the page number, counted from 0.
  std::sort(pages.begin(), pages.end(), [](const QGraphicsItem* a, const QGraphicsItem* b) {
    const QPointF pa = a->scenePos();
    const QPointF pb = b->scenePos();
    return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
  });
  return pages;
}

}  // namespace

// Builds the whole window, then connects it, and reads the saved geometry and button states last.
// The preview works on the controller's own printer, the one the run prints with, which is why
// repaints are held back during a run.
QVPrintDialog::QVPrintDialog(QVPrintController* controller, const QList<QVPrinterInfoEntry>& printers, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      fController(controller),
      fPrinter(controller->printer()),
      fClock([] { return QDateTime::currentMSecsSinceEpoch(); }) {
  setObjectName(QStringLiteral("QVPrintDialog"));
  setWindowTitle(tr("Print"));
  setModal(true);
  resize(875, 749);
  setMinimumSize(800, 600);
  setSizeGripEnabled(true);

  auto* column = new QVBoxLayout(this);
  column->setSpacing(0);
  column->setContentsMargins(1, 1, 1, 1);
  auto* splitter = new QSplitter(Qt::Horizontal, this);
  splitter->setObjectName(QStringLiteral("splitter"));
  column->addWidget(splitter, 100);

  // Left: the pages and the toolbar under them.
  auto* left = new QWidget(splitter);
  left->setObjectName(QStringLiteral("leftWidget"));
  auto* leftColumn = new QVBoxLayout(left);
  leftColumn->setSpacing(0);
  leftColumn->setContentsMargins(0, 0, 0, 0);
  fPreview = new QPrintPreviewWidget(fPrinter, left);
  fPreview->setObjectName(QStringLiteral("preview"));
  leftColumn->addWidget(fPreview, 100);
  auto* toolbar = new QWidget(left);
  toolbar->setObjectName(QStringLiteral("toolbarWidget"));
  toolbar->setMinimumHeight(28);
  auto* tools = new QHBoxLayout(toolbar);
  tools->setContentsMargins(8, 0, 0, 0);
  QToolButton* single = PrintWindowToolButton(tr("1"), "pagesViewSingleButton", tr("View By Page"), toolbar);
  QToolButton* facing = PrintWindowToolButton(tr("2"), "pagesViewFacingButton", tr("View Facing Pages"), toolbar);
  QToolButton* all = PrintWindowToolButton(tr("All"), "pagesViewAllButton", tr("View All Pages"), toolbar);
  // Auto-exclusive buttons under one parent act as a group, so one view mode is checked at a time.
  // The soft proof button shares the parent but is not auto-exclusive and toggles by itself.
  for (QToolButton* button : {single, facing, all}) {
    button->setCheckable(true);
    button->setAutoExclusive(true);
    tools->addWidget(button);
  }
  single->setChecked(true);
  fSoftProofButton = new ZarvoSoftProofToolButton(toolbar);
  fSoftProofButton->setObjectName(QStringLiteral("softProofButton"));
  fSoftProofButton->setCheckable(true);
  fSoftProofButton->setToolTip(tr("Soft Proof"));
  if (fSoftProofButton->text().isEmpty() && fSoftProofButton->icon().isNull()) fSoftProofButton->setText(tr("Proof"));
  tools->addWidget(fSoftProofButton);
  // Bound to clicked and not toggled: updateSoftProofButton sets the check from code, and that
  // must not come back here as if the user had chosen it.
  connect(fSoftProofButton, &QToolButton::clicked, this, [this](bool on) {
    fController->setSoftProofEnabled(on);
    refreshPreview();
    scheduleTrace();
  });
  tools->addStretch(1);
  // Placeholder text until updatePageUI fills in the real numbers.
  fPagesLabel = new QLabel(tr("Page # of #"), toolbar);
  fPagesLabel->setObjectName(QStringLiteral("pagesLabel"));
  fPagesLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  fPageLeft = PrintWindowToolButton(QString(), "pageLeftButton", tr("Previous Page"), toolbar);
  fPageLeft->setArrowType(Qt::LeftArrow);
  fPageRight = PrintWindowToolButton(QString(), "pageRightButton", tr("Next Page"), toolbar);
  fPageRight->setArrowType(Qt::RightArrow);
  tools->addWidget(fPagesLabel);
  tools->addWidget(fPageLeft);
  tools->addWidget(fPageRight);
  tools->addStretch(1);
  leftColumn->addWidget(toolbar);
  connect(fPageLeft, &QToolButton::clicked, this, [this] { stepPage(-1); });
  connect(fPageRight, &QToolButton::clicked, this, [this] { stepPage(1); });
  connect(single, &QToolButton::clicked, fPreview, &QPrintPreviewWidget::setSinglePageViewMode);
  connect(facing, &QToolButton::clicked, fPreview, &QPrintPreviewWidget::setFacingPagesViewMode);
  connect(all, &QToolButton::clicked, fPreview, &QPrintPreviewWidget::setAllPagesViewMode);

  // Right: the panes and the buttons under them.
  auto* right = new QWidget(splitter);
  right->setObjectName(QStringLiteral("rightWidget"));
  right->setMinimumWidth(354);
  right->setMaximumWidth(400);
  auto* rightColumn = new QVBoxLayout(right);
  rightColumn->setSpacing(0);
  rightColumn->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(right);
  scroll->setObjectName(QStringLiteral("scrollArea"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* panes = new ZarvoPanes();
  panes->setObjectName(QStringLiteral("panes"));
  panes->setPanesMoveable(false);
  scroll->setWidget(panes);
  rightColumn->addWidget(scroll, 100);
  fPrinterPane = new QVPrintPanePrinter(controller, printers, this);
  fAreaPane = new QVPrintPanePrintArea(controller, this);
  fWatermarkPane = new QVPrintPaneWatermark(controller, this);
  fSharpeningPane = new QVPrintPaneSharpening(controller, this);
  HMSettings* settings = HMSettings::sharedInstance();
  // One row per pane: its widget, the object name of its header, whether it starts open, and the
  // settings method that stores that state. A new pane needs a row here to be shown.
  const struct {
    QWidget* pane;
    const char* header;
    bool open;
    void (HMSettings::*remember)(bool);
  } rows[] = {
      {fPrinterPane, "printerPaneHeader", settings->printPrinterPaneExpanded(), &HMSettings::setPrinterPaneExpanded},
      {fAreaPane, "printAreaPaneHeader", settings->printPrintAreaPaneExpanded(), &HMSettings::setPrintAreaPaneExpanded},
      {fWatermarkPane, "watermarkPaneHeader", settings->printWatermarkPaneExpanded(),
       &HMSettings::setPrintWatermarkPaneExpanded},
      {fSharpeningPane, "sharpeningPaneHeader", settings->printSharpeningPaneExpanded(),
       &HMSettings::setPrintSharpeningPaneExpanded},
  };
  for (const auto& row : rows) {
    auto* frame = new ZarvoPane();
    frame->setObjectName(QLatin1String(row.header));
    frame->setMovable(false);
    frame->setSelectable(false);
    frame->setControlsWidget(row.pane);
    frame->setOpen(row.open);
    panes->insertPane(frame, -1, true);
    // Each pane's expand button by its pane's name; its state is kept for the next window.
    if (auto* expand = frame->findChild<QToolButton*>(QStringLiteral("paneExpandButton"))) {
      // The button is looked up under a name that the panes have in common, then renamed after its
      // header, so that traceControls can tell the four apart.
      expand->setObjectName(QLatin1String(row.header) + QStringLiteral("Expand"));
      // remember is copied into the lambda because the rows table is gone once the constructor
      // returns.
      connect(expand, &QToolButton::clicked, this, [this, panes, frame, remember = row.remember] {
        (HMSettings::sharedInstance()->*remember)(frame->isOpen());
        // A pane opened is scrolled into sight once its controls are laid out.
        if (frame->isOpen())
          QTimer::singleShot(0, this, [this, panes, frame] {
            panes->ensurePaneVisible(frame);
            scheduleTrace();
          });
        scheduleTrace();
      });
    }
  }
  // The stretch takes up the spare height below the last pane, so closed panes stay together at
  // the top.
  if (auto* paneColumn = qobject_cast<QVBoxLayout*>(panes->layout())) paneColumn->addStretch(1);
  auto* buttons = new QWidget(right);
  buttons->setObjectName(QStringLiteral("buttonsWidget"));
  buttons->setMinimumHeight(28);
  auto* buttonRow = new QHBoxLayout(buttons);
  buttonRow->setSpacing(2);
  buttonRow->setContentsMargins(0, 0, 8, 0);
  buttonRow->addStretch(100);
  fCancel = new QPushButton(tr("Cancel"), buttons);
  fCancel->setObjectName(QStringLiteral("cancelButton"));
  fPrintOne = new QPushButton(tr("Print One"), buttons);
  fPrintOne->setObjectName(QStringLiteral("printOneButton"));
  fPrintAll = new QPushButton(tr("Print All"), buttons);
  fPrintAll->setObjectName(QStringLiteral("printAllButton"));
  for (QPushButton* button : {fCancel, fPrintOne, fPrintAll}) {
    button->setMinimumHeight(20);
    // Without this, Qt could make one of these the dialog's default button, and Enter in a field
    // would press it.
    button->setAutoDefault(false);
    buttonRow->addWidget(button);
  }
  rightColumn->addWidget(buttons);
  splitter->setStretchFactor(0, 100);
  splitter->setStretchFactor(1, 0);

  // Bottom: the filmstrip of two photos or more.
  fBottom = new QWidget(this);
  fBottom->setObjectName(QStringLiteral("bottomWidget"));
  auto* bottomColumn = new QVBoxLayout(fBottom);
  bottomColumn->setSpacing(0);
  bottomColumn->setContentsMargins(0, 0, 0, 0);
  // These callbacks capture the window, so the strip and its leader must not use them after it is
  // gone; the destructor takes the strip down first for that reason.
  fFilmstripCallbacks.isItemEnabled = [this](const QVExploreKey& key) { return fController->isEnabled(key); };
  // The follow-up work comes once after the loop: unchecking 50 photos updates 50 checks but asks
  // for one repaint of the preview.
  fFilmstripCallbacks.setItemsEnabled = [this](const QList<QVExploreKey>& keys, bool enabled) {
    for (const QVExploreKey& key : keys) {
      fController->setEnabled(key, enabled);
      fFilmstrip->updateCheck(key);
    }
    fFilmstrip->traceCells();
    onChecksChanged();
  };
  auto* stripView = new ZarvoGraphicsView(fBottom);
  stripView->setObjectName(QStringLiteral("filmstripView"));
  // One row of cells with the file names under them, and the scroll bar.
  stripView->setFixedHeight(184);
  bottomColumn->addWidget(stripView);
  column->addWidget(fBottom);
  fFilmstrip = new QVPrintFilmstrip(fFilmstripCallbacks, stripView, this);
  // With a single photo there is no leader and fFilmstripLeader stays null, so it is tested before
  // each later use. The strip object itself exists in both cases.
  const bool several = controller->printItemCount() >= 2;
  if (several) {
    fFilmstripLeader = new QVPrintFilmstripLeader(fFilmstripCallbacks);
    // The photo chosen in the strip is the one the window shows the settings of and Print One prints.
    fFilmstripLeader->selectionCallback = [this](const QVExploreKey& key) {
      // Choosing the photo that is already current does nothing, which also covers a callback
      // caused by the initial select below.
      if (!key.isValid() || key == fController->viewItems().mostSelectedKey()) return;
      fController->setMostSelected(key);
      updateButtons();
    };
    fFilmstrip->setLeader(fFilmstripLeader);
    QVRef<QVExploreResultView> photos(fController->viewItems().createResultView());
    fFilmstripLeader->setDatasetView(photos.get());
    fFilmstrip->select(fController->viewItems().mostSelectedKey());
  }
  fBottom->setVisible(several);
  fPrintOne->setVisible(several);
  fPrintAll->setText(several ? tr("Print All") : tr("Print"));

  connect(fCancel, &QPushButton::clicked, this, &QVPrintDialog::reject);
  // Both print buttons lead to accept, which tells them apart by the signal's sender.
  connect(fPrintOne, &QPushButton::clicked, this, &QVPrintDialog::accept);
  connect(fPrintAll, &QPushButton::clicked, this, &QVPrintDialog::accept);
  connect(fPreview, &QPrintPreviewWidget::paintRequested, this, &QVPrintDialog::onPaintRequested);
  connect(fPreview, &QPrintPreviewWidget::previewChanged, this, &QVPrintDialog::onPreviewChanged);
  // The area pane learns of the new page before updateUI refreshes the controls and the preview.
  connect(fPrinterPane, &QVPrintPanePrinter::changed, this, [this] {
    fAreaPane->pageChanged();
    updateUI();
  });
  connect(fAreaPane, &QVPrintPanePrintArea::changed, this, &QVPrintDialog::updateUI);
  connect(fSharpeningPane, &QVPrintPaneSharpening::sharpeningChanged, this, &QVPrintDialog::scheduleTrace);
  connect(fWatermarkPane, &QVPrintPaneWatermark::watermarkChanged, this, [this] {
    refreshPreview();
    scheduleTrace();
  });
  connect(controller, &QVPrintController::previewsChanged, this, [this] {
    refreshPreview();
  });
  fVisiblePagesTimer.setInterval(10);
  connect(&fVisiblePagesTimer, &QTimer::timeout, this, &QVPrintDialog::onVisiblePagesTimeout);
  fTraceTimer.setSingleShot(true);
  // An interval of 0 fires when control is back in the event loop, and starting again only
  // restarts the timer, so a burst of changes gives one trace.
  fTraceTimer.setInterval(0);
  connect(&fTraceTimer, &QTimer::timeout, this, &QVPrintDialog::traceControls);
  settings->restoreGeometry(this);
  updateSoftProofButton();
  updateButtons();
}

QVPrintDialog::~QVPrintDialog() {
  HMSettings::sharedInstance()->saveGeometry(this);
  // The strip lets its leader go before the window's callbacks do; jobs still queued are cancelled.
  if (fFilmstripLeader) fFilmstripLeader->clearCache();
  // The strip was given the leader, so it is deleted while the leader still exists, and only then
  // does the window release its own reference.
  delete fFilmstrip;
  fFilmstrip = nullptr;
  if (fFilmstripLeader) fFilmstripLeader->Release();
  // Proofing belongs to the window: it is off once the window is gone.
  fController->setSoftProofEnabled(false);
  delete fBackdrop.data();
  fVisiblePagesTimer.stop();
}

void QVPrintDialog::refreshPreview() {
  // The pages are painted on the printer the run prints with, from the run's worker: a preview
  // painted meanwhile would swap the printer's paint engine under it. It follows once the run ends.
  if (fPrintingNow) {
    // One flag is enough: however many repaints are asked for during the run, accept makes up for
    // them with a single one.
    fPreviewAfterRun = true;
    return;
  }
  fPreview->updatePreview();
}

// Brings the preview, the panes and the buttons in line with the controller. During a run the call
// is only noted, and accept repeats it afterwards.
void QVPrintDialog::updateUI() {
  // Its orientation and size changes repaint the preview too.
  if (fPrintingNow) {
    fUpdateAfterRun = true;
    return;
  }
  if (!fPrinter) {
    QVLogWithParams(0, CFSTR("Print"), 1026, CFSTR("%s"), "Printer is not initialized");
    return;
  }
  const bool portrait = fController->portraitOrientation();
  // Set only on a difference, since changing the orientation makes the preview widget generate its
  // pages again.
  if ((fPreview->orientation() == QPageLayout::Portrait) != portrait)
    fPreview->setOrientation(portrait ? QPageLayout::Portrait : QPageLayout::Landscape);
  fPrinterPane->updateUI();
  fAreaPane->updateUI();
  // A profile chosen (or printer-managed colour again) sets proofing anew; a click keeps its say.
  if (fController->printColorProfile() != fProofedProfile) updateSoftProofButton();
  refreshPreview();
  updateButtons();
  scheduleTrace();
}

// The controller is active only while the modal loop runs. A print pauses it inside this span and
// restores it by itself.
int QVPrintDialog::exec() {
  fController->activate();
  const int result = QDialog::exec();
  fController->deactivate();
  return result;
}

// Both accepting and rejecting end up here, so printing to a file is switched off however the
// window closes.
void QVPrintDialog::done(int result) {
  QDialog::done(result);
  if (fController->printToFile()) fController->setPrintToFile(false, this);
}

// Gives the page that holds the selected photo, counted from 1, or 0 when there is no such photo
// or it is not in use. Print One therefore prints that whole page, with any other photos on it.
int QVPrintDialog::printOnePage() const {
  QVPrintViewItem* selected = fController->mostSelectedViewItem();
  if (!selected || !selected->inUse) return 0;
  // The page of the photo among those printed.
  std::lock_guard<std::recursive_mutex> hold(fController->lock());
  QList<QVPrintViewItem*> items;
  fController->viewItems().itemsForPrint(items);
  const int order = int(items.indexOf(selected));
  if (order < 0) return 0;
  if (fController->printPhotoPerPage()) return order + 1;
  // With 4 photos a page, the photo at index 7 gives 7 / 4 + 1 = 2. The lower bound of 1 guards
  // the division against an empty layout.
  return order / std::max(1, fController->calcNumPhotosPerPage()) + 1;
}

void QVPrintDialog::accept() {
  // The order of the tests matters. printedPhotoCount takes the controller's lock, which the
  // worker holds for the whole run, so asking it first would stall this thread while a print is
  // under way.
  if (fPrintingNow || printedPhotoCount() == 0) return;
  // sender() is meaningful only inside a slot called by a signal; a direct call to accept counts
  // as Print All.
  const bool one = sender() == fPrintOne;
  if (fPrinterPane->printsToFile()) {
    // A cancelled question keeps the window open and writes nothing.
    if (!fController->setPrintToFile(true, this)) return;
  } else {
    fController->setPrintToFile(false, this);
    // A file run leaves the printer in PDF format, and the window stays open when such a run fails
    // or is cancelled, so the native format is set again here.
    fPrinter->setOutputFormat(QPrinter::NativeFormat);
    fPrinter->setPrinterName(fController->printerName());
  }
  const int page = one ? printOnePage() : 0;
  // Qt reads a range of 0 to 0 as the whole document, which is what Print All passes.
  fPrinter->setFromTo(page, page);
  fController->saveSettings();
  // The filmstrip's pictures still to come wait: the print takes the processors.
  if (fFilmstripLeader) fFilmstripLeader->clearCache();
  // From here until the run returns, refreshPreview and updateUI only take notes. The progress
  // window keeps handling events on this thread, so both can be called meanwhile.
  fPrintingNow = true;
  QVPrintRunResult result;
  const int err = fController->printPagesWithProgress(this, result);
  fPrintingNow = false;
  // The range goes back to all pages before the repaints held back during the run, since they use
  // this same printer.
  fPrinter->setFromTo(0, 0);
  // The flag is cleared before the call, so a request made while updating is not lost.
  if (std::exchange(fUpdateAfterRun, false)) updateUI();
  if (std::exchange(fPreviewAfterRun, false)) refreshPreview();
  if (err == 1007) return;  // cancelled in the progress window: nothing written, the window stays
  if (err != 0) {
    PrintWindowBox(QMessageBox::Critical, this,
                   tr("The print could not be started.") + QLatin1Char(' ') + tr("Error %1.").arg(err));
    return;
  }
  // Photos that failed do not fail the run: the user gets a list of paths with their codes, such
  // as "path (1002)", and the window then closes as accepted.
  if (!result.failed.isEmpty()) {
    QStringList names;
    for (const QVPrintRunFailure& failure : result.failed)
      names.append(QStringLiteral("%1 (%2)").arg(failure.path).arg(failure.code));
    PrintWindowBox(QMessageBox::Warning, this, tr("%n photos could not be printed.", nullptr, int(result.failed.size())),
                   names.join(QLatin1Char('\n')));
  }
  QDialog::accept();
}

// The result is dropped: a photo that fails in the preview leaves its cell empty and brings up no
// box.
void QVPrintDialog::onPaintRequested(QPrinter* printer) {
  QVPrintRunResult result;
  fController->paintPreview(printer, result);
}

void QVPrintDialog::onPreviewChanged() {
  updatePageUI();
  startVisiblePagesTimer();
}

// Counts the photos that would be printed now, not all in the window. The list is gathered under
// the controller's lock, which is recursive, so a caller on this thread may already hold it.
int QVPrintDialog::printedPhotoCount() const {
  std::lock_guard<std::recursive_mutex> hold(fController->lock());
  QList<QVPrintViewItem*> items;
  fController->viewItems().itemsForPrint(items);
  return int(items.size());
}

void QVPrintDialog::onChecksChanged() {
  updateButtons();
  refreshPreview();
}

void QVPrintDialog::stepPage(int by) {
  if (HMUtils::startupTraceEnabled()) {
    // Each step's window ends at the next one (or a second on) with the longest gap in it.
    if (!fStepGapTrace)
      fStepGapTrace = new BRMainThreadGapWindow(this, 1000, [](qint64 ms, const QString& cause) {
        PrintWindowTrace(QStringLiteral("print: step longest main-thread gap %1 ms: %2").arg(ms).arg(cause));
      });
    fStepGapTrace->begin();
  }
  fPreview->setCurrentPage(fPreview->currentPage() + by);
  updatePageUI();
  startVisiblePagesTimer();
}

void QVPrintDialog::updatePageUI() {
  const int current = fPreview->currentPage();
  const int pages = fPreview->pageCount();
  // Pages count from 1, so a single page turns both arrows off, and on page 3 of 3 only the left
  // one works.
  fPageLeft->setEnabled(current > 1);
  fPageRight->setEnabled(current < pages);
  fPagesLabel->setText(QStringLiteral("Page %1 of %2").arg(current).arg(pages));
  // Traced only when a number differs from the last time, as this runs on every change of the
  // preview.
  if (pages != fTracedPages || current != fTracedCurrent) {
    fTracedPages = pages;
    fTracedCurrent = current;
    PrintWindowTrace(QStringLiteral("print: pages %1 current %2").arg(pages).arg(current));
  }
  scheduleTrace();
}

void QVPrintDialog::updateSoftProofButton() {
  // Proofing shows what a printer profile does: on with one chosen, off and unavailable without.
  fProofedProfile = fController->printColorProfile();
  const bool profile = !fController->printerManagedColor();
  fSoftProofButton->setEnabled(profile);
  // Setting the check from code does not emit clicked, so the controller is told separately below,
  // and only when its state differs.
  fSoftProofButton->setChecked(profile);
  if (fController->softProofEnabled() != profile) fController->setSoftProofEnabled(profile);
}

void QVPrintDialog::updateButtons() {
  // Nothing to print, no print.
  const bool any = printedPhotoCount() > 0;
  // Print One also needs a selected photo that is in use, while Print All needs only one photo to
  // print.
  fPrintOne->setEnabled(any && fController->mostSelectedViewItem() && fController->mostSelectedViewItem()->inUse);
  fPrintAll->setEnabled(any);
  scheduleTrace();
}

// The timer keeps ticking while each call moves fLastPageChange forward, so the pages are handed
// over only after a quiet spell and not at every scroll step.
void QVPrintDialog::startVisiblePagesTimer() {
  if (!fVisiblePagesTimer.isActive()) fVisiblePagesTimer.start();
  fLastPageChange = fClock();
}

void QVPrintDialog::onVisiblePagesTimeout() {
  // With changes at 0 and 8 ms, the tick at 10 sees 2 ms and waits; the tick at 20 sees 12 ms and
  // goes on.
  if (fClock() - fLastPageChange <= kPrintPagesSettleMs) return;
  fVisiblePagesTimer.stop();
  const QSet<int> pages = visiblePages();
  // This ends the cycle: the repaint below changes the preview, which starts this timer again, and
  // the second time round the same pages are found and nothing is repainted.
  if (pages == fController->visiblePages()) return;
  fController->setVisiblePages(pages);
  // The photos of pages that came on screen are asked for by painting them.
  refreshPreview();
}

QSet<int> QVPrintDialog::visiblePages() const {
  QSet<int> pages;
  const auto* view = fPreview->findChild<QGraphicsView*>();
  if (view && view->scene()) {
    // The viewport's corners are mapped into scene coordinates, where the pages lie, so zoom and
    // scrolling are accounted for. A page that shows only in part counts as visible.
    const QRectF shown = view->mapToScene(QRect(QPoint(0, 0), view->viewport()->size())).boundingRect();
    const QList<QGraphicsItem*> items = PrintWindowPageItems(view);
    for (int i = 0; i < int(items.size()); ++i)
      if (items[i]->sceneBoundingRect().intersects(shown)) pages.insert(i);
  }
  // The current page is added in every case, which also covers a view or scene that was not found.
  // Page numbers here start at 0, as in the controller.
  pages.insert(fPreview->currentPage() - 1);
  return pages;
}

void QVPrintDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The previews are drawn in the colours of the screen that shows the window.
  const auto screenProfile = [this] {
    QString name;
    // When the profile name cannot be read, the controller keeps the one it had.
    if (HMUtils::GetWidgetColorProfileName(this, name) == 0) fController->setDisplayProfile(name);
  };
  if (QWindow* handle = windowHandle()) {
    screenProfile();
    // Showing can happen more than once, for instance after a hide, and a second connection would
    // run the lambda twice for each change of screen.
    if (!fScreenFollowed) connect(handle, &QWindow::screenChanged, this, screenProfile);
    fScreenFollowed = true;
  }
  // The window behind is dimmed while the print window is up.
  if (!fBackdrop && parentWidget()) {
    // hideEvent deletes the backdrop, so each new show makes a fresh one. A window without a
    // parent has nothing behind it to dim.
    fBackdrop = new ZarvoModalBackground(parentWidget()->window());
    fBackdrop->showOverWindow();
  }
  fFilmstrip->traceCells();
  scheduleTrace();
}

void QVPrintDialog::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  delete fBackdrop.data();
}

void QVPrintDialog::moveEvent(QMoveEvent* event) {
  QDialog::moveEvent(event);
  scheduleTrace();
}

void QVPrintDialog::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  scheduleTrace();
}

void QVPrintDialog::scheduleTrace() {
  if (HMUtils::startupTraceEnabled() && isVisible()) fTraceTimer.start();
}

void QVPrintDialog::traceControls() {
  // The timer may fire after the window was hidden, so visibility is checked again here.
  if (!isVisible()) return;
  const QRect frame = frameGeometry();
  const QPoint inside = mapToGlobal(QPoint(0, 0));
  PrintWindowTrace(QStringLiteral("print: window %1 %2 %3 %4").arg(inside.x()).arg(inside.y()).arg(width()).arg(height()));
  Q_UNUSED(frame);
  QList<QWidget*> controls;
  // Goes through all widgets below the window and keeps the named, visible ones of the kinds
  // listed. A new kind of control has to be added to the casts to appear in the trace.
  for (QWidget* widget : findChildren<QWidget*>()) {
    if (widget->objectName().isEmpty() || !widget->isVisibleTo(this) || !widget->isVisible()) continue;
    // A control scrolled out of its pane column is not where a click would reach it.
    if (widget->visibleRegion().isEmpty()) continue;
    if (qobject_cast<QAbstractButton*>(widget) || qobject_cast<QComboBox*>(widget) || qobject_cast<QSlider*>(widget) ||
        qobject_cast<QAbstractSpinBox*>(widget) || qobject_cast<QLabel*>(widget) || qobject_cast<ZarvoPane*>(widget))
      controls.append(widget);
  }
  for (QWidget* control : controls) {
    const QPoint at = control->mapToGlobal(QPoint(0, 0));
    const auto* button = qobject_cast<QAbstractButton*>(control);
    QString value;
    if (const auto* slider = qobject_cast<QSlider*>(control)) value = QStringLiteral(" value %1").arg(slider->value());
    PrintWindowTrace(QStringLiteral("print: control %1 %2 %3 %4 %5 %6%7%8")
                         .arg(control->objectName())
                         .arg(at.x())
                         .arg(at.y())
                         .arg(control->width())
                         .arg(control->height())
                         .arg(control->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled"))
                         .arg(button && button->isCheckable() && button->isChecked() ? QStringLiteral(" checked") : QString())
                         .arg(value));
  }
  fFilmstrip->traceCells();
}
