// The resize module object: description, start-up with its page, opening the photo handed to
// it, Apply and Cancel.
#include "GDPlugin.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QThreadPool>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <deque>
#include <mutex>

#include "GDController.h"
#include "GDDocLoadJob.h"
#include "GDMenuController.h"
#include "GDPaneDocumentSize.h"
#include "GDPresetPanel.h"
#include "GDSubView.h"
#include "GDView.h"
#include "GDViewTiles.h"
#include "HMBuiltInModules.h"
#include "HMConstants.h"
#include "HMPlugin.h"
#include "HMPluginMgr.h"
#include "HMUtils.h"
#include "KTZHost.h"
#include "KTZPluginInfo.h"
#include "KTZRunInfo.h"
#include "QVExploreBaseItem.h"
#include "QVExploreService.h"
#include "QVKeySequence.h"
#include "QVPhotoLocation.h"
#include "QVPreviewSvc.h"
#include "QVPreviewSvcEntry.h"
#include "QVProgress.h"
#include "ZarvoMessageBox.h"
#include "ZarvoModuleButton.h"

const QString GDPlugin::kEnvironment = QStringLiteral("com.tesquali.ktz.environment.resize");
int GDPlugin::sLoadTimeLimitMs = GDPlugin::kLoadTimeLimitMs;

namespace {

// The photos queued for the pool's workers, each taken by the task started for it.
struct GDPluginLoad {
  GDPlugin* plugin = nullptr;
  QString path;
  QString guid;  // the photo's catalogue id, whose edit the read applies
  int generation = 0;
  QVProgressRef cancel = nullptr;
};
std::mutex& GDPluginLoadsLock() {
  static std::mutex lock;
  return lock;
}
std::deque<GDPluginLoad>& GDPluginLoads() {
  static std::deque<GDPluginLoad> loads;
  return loads;
}
void GDPluginQueueLoad(GDPluginLoad load) {
  std::lock_guard<std::mutex> hold(GDPluginLoadsLock());
  GDPluginLoads().push_back(std::move(load));
}
GDPluginLoad GDPluginTakeLoad() {
  std::lock_guard<std::mutex> hold(GDPluginLoadsLock());
  GDPluginLoad load = std::move(GDPluginLoads().front());
  GDPluginLoads().pop_front();
  return load;
}

void GDPluginTrace(const QString& line) {
  if (HMUtils::startupTraceEnabled()) HMUtils::extraLoggingForStartupCrash(line);
}
}  // namespace

GDPlugin::GDPlugin()
    : KTZPluginBase(nullptr), fController(new GDController(this)), fLoadTimer(new QTimer(this)) {
  fLoadTimer->setSingleShot(true);
  connect(fLoadTimer, &QTimer::timeout, this, &GDPlugin::loadTimedOut);
}

GDPlugin::~GDPlugin() {
  // A read still running tells this object when it ends: it is cancelled and waited for (the
  // page may be gone already).
  if (fLoadCancel) {
    QVProgressSetCancel(fLoadCancel, true);
    QVProgressRelease(fLoadCancel);
    fLoadCancel = nullptr;
  }
  QThreadPool::globalInstance()->waitForDone();
  for (const auto& [generation, input] : fLoadedInputs) QVImageRelease(input);
}

GDPlugin* GDPlugin::sharedInstance() {
  static GDPlugin* instance = new GDPlugin();
  return instance;
}

void GDPlugin::registerBuiltInModule() {
  HMBuiltInModules::setFactory(HMBuiltInModules::Kind::Resize, [] { return GDPlugin::sharedInstance(); });
}

int GDPlugin::info(KTZPluginInfo& info) {
  info = KTZPluginInfo();
  info.productKey = tr("Resize");
  info.pluginID = HMConstants::kQVKTZPluginIDResize;
  info.buttonName = tr("Resize");
  info.environment = kEnvironment;
  // It works on the photo the browse hands it and reads that photo itself.
  info.editsPhotos = true;
  info.loadsOwnPhotos = true;
  info.skipLayerChecks = true;
  // A photo clicked in the filmstrip is opened in its place (openDoc2).
  info.acceptsFilmstripDocs = true;
  info.applyText = tr("Apply");
  info.cancelText = tr("Cancel");
  return 0;
}

int GDPlugin::startup(KTZHost* host, KTZSettings* settings) {
  const int result = KTZPluginBase::startup(host, settings);
  if (!fPage) buildPage(HMUtils::mainHostWindow());
  if (host) host->registerEnvironment(kEnvironment, fPage);
  if (host) setupMenus();
  // With the trace on, the module button's place and state whenever they change.
  if (HMUtils::startupTraceEnabled())
    if (HMPlugin* record = HMPluginMgr::sharedInstance()->pluginForID(HMConstants::kQVKTZPluginIDResize))
      if (ZarvoModuleButton* button = record->buttons().value(0)) button->installEventFilter(this);
  return result;
}

bool GDPlugin::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize || type == QEvent::EnabledChange) {
    auto* button = qobject_cast<QWidget*>(watched);
    if (button && button->isVisible()) {
      QTimer::singleShot(0, button, [button] {
        const QPoint at = button->mapToGlobal(QPoint(0, 0));
        GDPluginTrace(QStringLiteral("resize: module button %1 %2 %3 %4 %5")
                          .arg(at.x())
                          .arg(at.y())
                          .arg(button->width())
                          .arg(button->height())
                          .arg(button->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled")));
      });
    }
  }
  return KTZPluginBase::eventFilter(watched, event);
}

void GDPlugin::buildPage(QWidget* parent) {
  if (fPage) return;
  fPage = new QWidget(parent);
  fPage->setObjectName(QStringLiteral("GDPage"));
  fView = new GDView(fPage);
  fPane = new GDPaneDocumentSize(fController, fPage);

  fZoom = new QSlider(Qt::Horizontal, fPage);
  fZoom->setObjectName(QStringLiteral("zoomSlider"));
  fZoom->setRange(0, GDView::kMaxZoom);  // 0 is the fit
  fZoomLabel = new QLabel(tr("Fit"), fPage);
  fActual = new QPushButton(tr("100 %"), fPage);
  fActual->setObjectName(QStringLiteral("actualSizeButton"));
  fCompare = new QPushButton(tr("Compare"), fPage);
  fCompare->setObjectName(QStringLiteral("compareButton"));
  fCompare->setCheckable(true);
  fBackground = new QComboBox(fPage);
  fBackground->setObjectName(QStringLiteral("backgroundCombo"));
  fBackground->addItems({tr("Black"), tr("Grey"), tr("White")});
  fBackground->setCurrentIndex(int(fView->background()));
  fApply = new QPushButton(tr("Apply"), fPage);
  fApply->setObjectName(QStringLiteral("applyButton"));
  fApply->setDefault(true);
  fCancel = new QPushButton(tr("Cancel"), fPage);
  fCancel->setObjectName(QStringLiteral("cancelButton"));
  fUnavailable = new QLabel(tr("This photo cannot be shown."), fPage);
  fUnavailable->setObjectName(QStringLiteral("unavailableLabel"));
  fUnavailable->hide();
  fBack = new QPushButton(tr("Back to Browse"), fPage);
  fBack->setObjectName(QStringLiteral("backButton"));
  fBack->hide();

  auto* tools = new QHBoxLayout();
  tools->addWidget(new QLabel(tr("Zoom"), fPage));
  tools->addWidget(fZoom, 1);
  tools->addWidget(fZoomLabel);
  tools->addWidget(fActual);
  tools->addWidget(fCompare);
  tools->addWidget(new QLabel(tr("Background"), fPage));
  tools->addWidget(fBackground);
  auto* left = new QVBoxLayout();
  left->addWidget(fView, 1);
  left->addWidget(fUnavailable);
  left->addWidget(fBack);
  left->addLayout(tools);

  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  buttons->addWidget(fCancel);
  buttons->addWidget(fApply);
  auto* rightColumn = new QWidget(fPage);
  fSubView = new GDSubView(fController, fPane, rightColumn);
  auto* right = new QVBoxLayout(rightColumn);
  right->addWidget(fSubView, 1);
  right->addLayout(buttons);
  rightColumn->setFixedWidth(320);

  fPresets = new GDPresetPanel(this, fPage);
  fPresets->setFixedWidth(220);

  auto* row = new QHBoxLayout(fPage);
  row->addWidget(fPresets);
  row->addLayout(left, 1);
  row->addWidget(rightColumn);

  connect(fZoom, &QSlider::valueChanged, fPage, [this](int value) {
    fView->setZoom(value);
    fZoomLabel->setText(value == 0 ? tr("Fit") : tr("%1 %").arg(value));
    GDPluginTrace(QStringLiteral("resize: zoom %1").arg(value));
  });
  connect(fActual, &QPushButton::clicked, fPage, [this] { fZoom->setValue(100); });
  connect(fCompare, &QPushButton::toggled, fView, &GDView::setCompare);
  connect(fBackground, qOverload<int>(&QComboBox::activated), fView,
          [this](int index) { fView->setBackground(GDView::Background(index)); });
  connect(fApply, &QPushButton::clicked, this, [this] { applyAndLeave(); });
  connect(fCancel, &QPushButton::clicked, this, &GDPlugin::cancelAndLeave);
  connect(fBack, &QPushButton::clicked, this, &GDPlugin::cancelAndLeave);
  connect(fController, &GDController::changed, this, &GDPlugin::updateOutput);

  // The module has no menu bar of its own yet: its undo and redo keys live on the page.
  auto* undo = new QAction(tr("Undo"), fPage);
  undo->setObjectName(QStringLiteral("resizeUndoAction"));
  undo->setShortcut(QVKeySequence::kUndo());
  undo->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  connect(undo, &QAction::triggered, fPage, [this] {
    fPage->setFocus();  // a field being typed in gives its text first
    fController->undoStack()->undo();
  });
  auto* redo = new QAction(tr("Redo"), fPage);
  redo->setObjectName(QStringLiteral("resizeRedoAction"));
  redo->setShortcut(QVKeySequence::kRedo());
  redo->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  connect(redo, &QAction::triggered, fPage, [this] {
    fPage->setFocus();
    fController->undoStack()->redo();
  });
  fPage->addAction(undo);
  fPage->addAction(redo);
  // Escape is the way out while a photo is still being read or cannot be shown (never a key
  // that drops settings being made).
  fEscape = new QAction(tr("Back to Browse"), fPage);
  fEscape->setObjectName(QStringLiteral("resizeEscapeAction"));
  fEscape->setShortcut(QKeySequence(Qt::Key_Escape));
  fEscape->setShortcutContext(Qt::WindowShortcut);
  fEscape->setEnabled(false);
  connect(fEscape, &QAction::triggered, this, &GDPlugin::cancelAndLeave);
  fPage->addAction(fEscape);
  fPage->setFocusPolicy(Qt::ClickFocus);
}

int GDPlugin::openPhoto(const QString& path, const QString& guid, const QImage& cached) {
  QElapsedTimer clock;
  clock.start();
  stopLoad();
  QSize photo;
  QImage image;
  int read = 0;
  // The browse's picture when it has the photo's shape (an edit's crop gives another): no decode.
  const QSize header = cached.isNull() ? QSize() : GDDocLoadJob::headerSize(path);
  if (header.isValid() && !header.isEmpty() && cached.height() > 0 &&
      std::abs(double(header.width()) / header.height() - double(cached.width()) / cached.height()) < 0.01) {
    photo = header;
    image = cached.convertToFormat(QImage::Format_RGB32);
  } else {
    read = GDDocLoadJob::readPreview(path, kPreviewSide, &image, &photo);
  }
  const bool readable = read == 0 && fController->open(guid, photo.width(), photo.height()) == 0;
  showAvailable(readable, unavailableText(read == 0 ? 1016 : read));
  if (fView) {
    fZoom->setValue(0);
    fCompare->setChecked(false);
  }
  const int generation = ++fGeneration;
  if (!readable) {
    GDPluginTrace(QStringLiteral("resize: unavailable %1 %2").arg(path).arg(read == 0 ? 1016 : read));
    return read == 0 ? 1016 : read;
  }
  if (fView) fView->setImage(image, photo);
  fPath = path;
  GDPluginTrace(QStringLiteral("resize: placeholder shown %1 ms").arg(clock.elapsed()));
  fPhotoSize = photo;
  fOpenClock.start();
  // The whole photo read on a worker (a raw developed): a photo left meanwhile cancels and drops
  // it, and one that takes longer than the limit is given up.
  fLoadCancel = QVProgressCreate();
  QVProgressRef cancel = fLoadCancel;
  QVProgressRetain(cancel);
  fLoadTimer->start(sLoadTimeLimitMs);
  if (fEscape) fEscape->setEnabled(true);
  // The job goes to the pool through a queue of ours, its task capturing nothing: the pool's own
  // queue is Qt's, which the thread checker does not see.
  GDPluginQueueLoad({this, path, guid, generation, cancel});
  QThreadPool::globalInstance()->start([] {
    const GDPluginLoad load = GDPluginTakeLoad();
    QImage full;
    const int code = GDDocLoadJob::run(load.path, load.cancel, &full, load.guid);
    // The enlargement's pixels made here too, not on the main thread.
    QElapsedTimer made;
    made.start();
    QVImageRef input = code == 0 ? GDViewTiles::createInput(full) : nullptr;
    if (input) GDPluginTrace(QStringLiteral("resize: enlarger input %1 ms").arg(made.elapsed()));
    if (input) {
      std::lock_guard<std::mutex> hold(load.plugin->fLoadedLock);
      load.plugin->fLoadedInputs[load.generation] = input;
    }
    QVProgressRelease(load.cancel);
    // Queued by name (the module waits for its reads before it goes).
    QMetaObject::invokeMethod(load.plugin, "fullImageReady", Qt::QueuedConnection, Q_ARG(int, load.generation),
                              Q_ARG(int, code), Q_ARG(QImage, full));
  });
  updateOutput();
  if (fPage) QTimer::singleShot(0, this, [this] {
      fPane->refresh();
      traceButtons();
    });
  return 0;
}

void GDPlugin::setLoadTimeLimitForTests(int milliseconds) {
  sLoadTimeLimitMs = milliseconds > 0 ? milliseconds : kLoadTimeLimitMs;
}

bool GDPlugin::isLoading() const { return fLoadCancel != nullptr; }

void GDPlugin::stopLoad() {
  fLoadTimer->stop();
  if (fEscape) fEscape->setEnabled(fUnavailable && fUnavailable->isVisibleTo(fPage));
  if (!fLoadCancel) return;
  QVProgressSetCancel(fLoadCancel, true);
  QVProgressRelease(fLoadCancel);
  fLoadCancel = nullptr;
}

void GDPlugin::showAvailable(bool available, const QString& why) {
  if (!fView) return;
  fView->setVisible(available);
  fUnavailable->setText(why);
  fUnavailable->setVisible(!available);
  fBack->setVisible(!available);
  fApply->setEnabled(available);
  fSubView->setEnabled(available);  // every pane of the column
  fEscape->setEnabled(!available || fLoadCancel);
  if (!available) QTimer::singleShot(0, this, [this] { traceButtons(); });
}

QString GDPlugin::unavailableText(int code) {
  if (code == 1052) return tr("This photo is not in RGB colours (grey or CMYK) and cannot be resized.");
  if (code == 1016) return tr("This photo cannot be shown.");
  return tr("This photo cannot be shown (error %1).").arg(code);
}

void GDPlugin::loadTimedOut() {
  if (!fLoadCancel) return;
  stopLoad();
  ++fGeneration;  // its result, should it still come, is for no photo shown
  showAvailable(false, tr("This photo took too long to load."));
  GDPluginTrace(QStringLiteral("resize: load timed out %1 ms").arg(fOpenClock.elapsed()));
}

QVImageRef GDPlugin::takeLoadedInput(int generation) {
  std::lock_guard<std::mutex> hold(fLoadedLock);
  QVImageRef taken = nullptr;
  // Those of older generations are for photos no longer shown.
  for (auto it = fLoadedInputs.begin(); it != fLoadedInputs.end();) {
    if (it->first > generation) break;
    if (it->first == generation)
      taken = it->second;
    else
      QVImageRelease(it->second);
    it = fLoadedInputs.erase(it);
  }
  return taken;
}

void GDPlugin::fullImageReady(int generation, int code, const QImage& image) {
  QVImageRef input = takeLoadedInput(generation);
  if (generation != fGeneration) {  // a photo no longer shown
    if (input) QVImageRelease(input);
    return;
  }
  stopLoad();
  if (code != 0) {
    if (input) QVImageRelease(input);
    showAvailable(false, unavailableText(code));
    GDPluginTrace(QStringLiteral("resize: unavailable %1 %2").arg(fPath).arg(code));
    return;
  }
  if (!image.isNull() && image.size() != fPhotoSize && fController->isOpen()) {
    // The photo as it is edited (a crop in its edit) is the one resized: its size, not the
    // file's, and its first picture of another shape no longer shown.
    fPhotoSize = image.size();
    fController->open(fController->guid(), fPhotoSize.width(), fPhotoSize.height());
    if (fView) fView->setImage(image, fPhotoSize);
    updateOutput();
    if (fPane) fPane->refresh();
  }
  if (!image.isNull() && fView) fView->setWholeImage(image, input);
  if (input) QVImageRelease(input);
  GDPluginTrace(QStringLiteral("resize: document shown %1 %2 %3 ms")
                    .arg(fPhotoSize.width())
                    .arg(fPhotoSize.height())
                    .arg(fOpenClock.elapsed()));
}

void GDPlugin::updateOutput() {
  if (!fView) return;
  fView->setTurns(fController->turns());
  fView->setOutputSize(QSize(fController->outputWidth(), fController->outputHeight()));
  if (fController->isOpen()) fView->setAlgorithm(fController->bundle().algorithmSettings());
  fView->setStack(fController->stack());
}

void GDPlugin::traceButtons() {
  if (!HMUtils::startupTraceEnabled() || !fPage) return;
  for (QWidget* button : std::initializer_list<QWidget*>{fApply, fCancel, fCompare, fActual, fBack}) {
    if (!button->isVisible()) continue;
    const QPoint at = button->mapToGlobal(QPoint(0, 0));
    GDPluginTrace(QStringLiteral("resize: button %1 %2 %3 %4 %5")
                      .arg(static_cast<QPushButton*>(button)->text())
                      .arg(at.x())
                      .arg(at.y())
                      .arg(button->width())
                      .arg(button->height()));
  }
}

void GDPlugin::watchGaps(bool on) {
  if (!HMUtils::startupTraceEnabled()) return;
  if (!fGapTimer) {
    fGapTimer = new QTimer(this);
    fGapTimer->setTimerType(Qt::PreciseTimer);
    connect(fGapTimer, &QTimer::timeout, this, [this] {
      const qint64 now = fGapClock.elapsed();
      fLongestGapMs = std::max(fLongestGapMs, now - fLastTickMs);
      fLastTickMs = now;
    });
  }
  if (on) {
    fGapClock.start();
    fLastTickMs = fLongestGapMs = 0;
    fGapTimer->start(10);
  } else if (fGapTimer->isActive()) {
    fGapTimer->stop();
    GDPluginTrace(QStringLiteral("resize: longest gap %1 ms").arg(fLongestGapMs));
  }
}

int GDPlugin::activate(KTZRunInfo& runInfo) {
  KTZPluginBase::activate(runInfo);
  fLeaving = false;
  // With the trace on, the main thread's longest gap while the module is active.
  watchGaps(true);
  if (fMenus) fMenus->addMenus(host());
  // The window's soft proof, as it stands, goes on in this view too.
  refreshSoftProof();
  QVPhotoLocation* target = nullptr;
  for (const _KTZRunInfoPhoto& photo : runInfo.photos())
    if (photo.location && (!target || photo.target)) target = photo.location;
  if (target) openLocation(target);
  return 0;
}

int GDPlugin::openDoc2(QVPhotoLocation* location, KTZRunInfo& runInfo) {
  (void)runInfo;
  if (!location) return 0;
  return openLocation(location);
}

int GDPlugin::openLocation(QVPhotoLocation* location) {
  QString guid;
  if (location->exploreKey().isValid()) {
    QVExploreBaseItem* item = nullptr;
    QVExploreService::sharedInstance()->readCopy(location->exploreKey(), 0, &item);
    if (item) {
      guid = item->guid();
      item->Release();
    }
  }
  // A photo handed by its path alone (the command line) is found in the catalogue by it.
  if (guid.isEmpty()) QVExploreService::sharedInstance()->guidFromPath(location->path(), &guid);
  // The browse's picture of it, shown at once.
  QImage cached;
  if (QVPreviewSvc* previews = location->exploreKey().isValid() ? QVPreviewSvc::sharedInstance() : nullptr)
    if (QVPreviewSvcEntry* entry = previews->checkCacheCopy(location->exploreKey())) {
      cached = entry->previewCopy();
      entry->Release();
    }
  return openPhoto(location->path().path(), guid, cached);
}

int GDPlugin::deactivate(KTZRunInfo& runInfo, KTZExitMode mode) {
  KTZPluginBase::deactivate(runInfo, mode);
  watchGaps(false);
  if (fMenus) fMenus->removeMenus(host());
  ++fGeneration;  // a load still running is for a photo no longer shown
  stopLoad();
  if (!fLeaving) fController->cancel();
  return 0;
}

void GDPlugin::leaveToBrowse() {
  fLeaving = true;
  // A read still running is for a photo no longer shown.
  stopLoad();
  ++fGeneration;
  if (host()) HMPluginMgr::sharedInstance()->switchToPluginSlot(HMConstants::kQVKTZPluginIDBrowse);
}

int GDPlugin::applyAndLeave() {
  const int result = fController->apply();
  if (result != 0) {
    ZarvoMessageBox::warning(fPage, tr("Resize"), tr("The resize settings could not be kept (%1).").arg(result),
                             QMessageBox::Ok);
    return result;
  }
  leaveToBrowse();
  return 0;
}

void GDPlugin::cancelAndLeave() {
  fController->cancel();
  leaveToBrowse();
}
