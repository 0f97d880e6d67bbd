// The time-lapse dialog: its form, the frame previews from the preview service drawn as the
// builder formats them, the title's arithmetic, and the settings kept between runs.
#include "HMTimelapseDlg.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QShowEvent>
#include <QStandardItemModel>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

#include "HMSettings.h"
#include "HMTimelapse.h"
#include "HMTimelapseParams.h"
#include "HMUtils.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVPreviewSvc.h"
#include "QVPreviewSvcInfo.h"
#include "QVPreviewSvcParams.h"
#include "QVVideoTimeLapseBuilder.h"
#include "ZarvoButton.h"
#include "ZarvoCheckBox.h"
#include "ZarvoCloseCancelButton.h"
#include "ZarvoComboBox.h"
#include "ZarvoFont.h"
#include "ZarvoHSliderEditWidget.h"
#include "ZarvoLabel.h"
#include "ZarvoMessageBox.h"
#include "ZarvoResetToolButton.h"
#include "ZarvoSteppedHSliderDoubleEditWidgetBase.h"
#include "ZarvoToolButton.h"

namespace {
// Writes only while the startup trace is on, but callers have already built the text by then.
void TimelapseDlgTrace(const QString& line) {
  if (HMUtils::startupTraceEnabled()) HMUtils::extraLoggingForStartupCrash(line);
}

QString TimelapseDlgRect(const QWidget* widget) {
  const QPoint at = widget->mapToGlobal(QPoint(0, 0));
  return QStringLiteral("%1 %2 %3 %4").arg(at.x()).arg(at.y()).arg(widget->width()).arg(widget->height());
}

// These values are all exact in binary, which lets setParams compare a stored speed with ==
// instead of a tolerance.
constexpr double kTimelapseSpeeds[] = {0.25, 0.5, 1, 2, 3, 4};

// The one driver that setDriverForTesting fills and run reads. Being a function-local static, it
// is made on first use, and it stays empty until a test sets it.
HMTimelapseDlg::Driver& TimelapseDlgDriver() {
  static HMTimelapseDlg::Driver driver;
  return driver;
}
}  // namespace

void HMTimelapseDlg::setDriverForTesting(Driver driver) { TimelapseDlgDriver() = std::move(driver); }

// Filters the photos, fills a dialog on the stack with the last settings, runs it modally and
// reads the controls back before it is destroyed. The destructor stores the settings on both
// answers.
bool HMTimelapseDlg::run(const QVExploreKey& first, const QList<QVExploreKey>& photos, HMTimelapseParams*& params,
                         QWidget* parent) {
  params = nullptr;
  QList<QVExploreKey> valid;
  QString message;
  const int rc = HMTimelapse::filterPhotos(first, photos, valid, message);
  QV_LOG_EVENT(rc);
  // The count decides here, not rc, which is only logged. With exactly one usable photo the filter
  // leaves the message empty, so the general text is filled in.
  if (valid.size() < 2) {
    if (message.isEmpty()) message = HMTimelapse::notEnoughValidPhotosText();
    TimelapseDlgTrace(QStringLiteral("timelapse: refused ") + message);
    ZarvoMessageBox::warning(parent, QCoreApplication::translate("HMTimelapseDlg", "Time-Lapse"), message);
    return false;
  }
  // The dialog counts the usable photos: those of another orientation or proportion are left out.
  HMTimelapseDlg dialog(valid, parent);
  // Applied over the defaults the constructor has already set, so with nothing stored the dialog
  // opens with those defaults.
  const QByteArray stored = HMSettings::sharedInstance()->timelapseLastSettings();
  if (!stored.isEmpty()) {
    QVRef<HMTimelapseParams> last(new HMTimelapseParams);
    last->deserialize(stored);
    dialog.setParams(*last.get());
  }
  QVPreviewSvc* previews = QVPreviewSvc::sharedInstance();
  // Registered before exec because showEvent already asks for the first picture. It must be
  // removed before this function returns, or the service would hold a pointer to a dead stack
  // object.
  if (previews) previews->addListener(&dialog);
  // The zero timer fires once exec has started its event loop, so the driver meets a running
  // dialog. The driver is copied into the lambda, and the dialog as context drops the call if it
  // is gone.
  if (const Driver driver = TimelapseDlgDriver())
    QTimer::singleShot(0, &dialog, [&dialog, driver] { driver(&dialog); });
  const int answer = dialog.exec();
  if (previews) previews->removeListener(&dialog);
  if (answer != QDialog::Accepted) return false;
  params = new HMTimelapseParams;
  dialog.getParams(*params);
  return true;
}

// Builds the form, connects it, and only then loads the defaults and the geometry. The stored
// settings are not read here: run applies them afterwards.
HMTimelapseDlg::HMTimelapseDlg(const QList<QVExploreKey>& photos, QWidget* parent)
    : QDialog(parent),
      IPreviewSvcListener(QStringLiteral("Timelapse.Preview")),
      fPhotos(photos),
      fPhotoCount(static_cast<int>(photos.size())) {
  setObjectName(QStringLiteral("HMTimelapseDlg"));
#ifdef ZELK_TIMELAPSE_HELP_URL
  // Without this macro the address stays empty and the help button is hidden below.
  fHelpAddress = QUrl(QStringLiteral(ZELK_TIMELAPSE_HELP_URL));
#endif
  buildForm();
  mHelp->setVisible(fHelpAddress.isValid() && !fHelpAddress.isEmpty());
  // Raw input matters only when a photo is raw.
  bool anyRaw = false;
  // One raw photo is enough, so the search stops at the first. A photo whose path cannot be found
  // counts as not raw, and without a catalogue the box is disabled. A disabled box keeps its
  // value, and getParams still reads it.
  if (QVExploreService* catalogue = QVExploreService::sharedInstance())
    for (const QVExploreKey& key : fPhotos) {
      QVQtPath path;
      if (catalogue->pathFromKey(key, &path) == 0 && path.isRawPhoto()) {
        anyRaw = true;
        break;
      }
    }
  mInputType->setEnabled(anyRaw);
  // Queued, so that the drawing runs on the dialog's thread whichever thread emits the signal.
  // onFrameReady touches widgets and pixmaps, which other threads must not do.
  connect(this, &HMTimelapseDlg::frameReady, this, &HMTimelapseDlg::onFrameReady, Qt::QueuedConnection);
  connect(mReset, &QAbstractButton::pressed, this, &HMTimelapseDlg::onReset);
  connect(mCancel, &QAbstractButton::clicked, this, &HMTimelapseDlg::onCancel);
  connect(mOK, &QAbstractButton::clicked, this, &HMTimelapseDlg::onOK);
  connect(mLetterbox, &QCheckBox::stateChanged, this, &HMTimelapseDlg::updatePreview);
  connect(mHelp, &QAbstractButton::clicked, this, &HMTimelapseDlg::onHelp);
  connect(mCodec, qOverload<int>(&QComboBox::currentIndexChanged), this, &HMTimelapseDlg::onCodecChange);
  connect(mFPS, qOverload<int>(&QComboBox::currentIndexChanged), this, &HMTimelapseDlg::onFPSChange);
  connect(mTimeDilation, &ZarvoSteppedHSliderDoubleEditWidgetBase::valueChanged, this, &HMTimelapseDlg::onSpeedChanged);
  connect(mPreviewFrame, &ZarvoHSliderEditWidgetBase::valueChanged, this, &HMTimelapseDlg::onFrameChanged);
  connect(mPreviewFrame, &ZarvoHSliderEditWidgetBase::valueChanging, this, &HMTimelapseDlg::onFrameChanging);
  // Has to follow the connections: setParams does not block the letterbox signal, and that signal
  // is what copies the box into fLetterbox. Run earlier, a checked default would leave fLetterbox
  // false.
  onReset();
  const QByteArray geometry = HMSettings::sharedInstance()->timelapseDlgGeometry();
  // Holding Shift while the dialog opens skips the stored geometry, a way back to the default size
  // and place.
  if (!HMUtils::isShiftKeyPressed() && !geometry.isEmpty()) restoreGeometry(geometry);
}

HMTimelapseDlg::~HMTimelapseDlg() {
  disconnect(this, &HMTimelapseDlg::frameReady, this, &HMTimelapseDlg::onFrameReady);
  HMSettings* settings = HMSettings::sharedInstance();
  settings->setTimelapseDlgGeometry(saveGeometry());
  // The controls can still be read here, because child widgets are deleted by the base class
  // destructor after this body ends.
  QVRef<HMTimelapseParams> last(new HMTimelapseParams);
  getParams(*last.get());
  QByteArray bytes;
  last->serialize(bytes);
  settings->setTimelapseLastSettings(bytes);
  // The exchange takes the job number and clears it in one atomic step. -1 stands for no job, so
  // only positive numbers are cancelled.
  const int pending = fPendingJob.exchange(-1);
  if (pending > 0)
    if (QVPreviewSvc* previews = QVPreviewSvc::sharedInstance()) previews->cancelJob(pending);
}

void HMTimelapseDlg::buildForm() {
  // Fixes the translation context to "HMTimelapseDlg" and hides QObject's own tr inside this
  // method.
  const auto tr = [](const char* text) -> QString { return QCoreApplication::translate("HMTimelapseDlg", text); };
  auto* top = new QVBoxLayout(this);
  auto* body = new QHBoxLayout;
  top->addLayout(body);

  auto* previewWidget = new QWidget(this);
  previewWidget->setObjectName(QStringLiteral("previewWidget"));
  auto* previewColumn = new QVBoxLayout(previewWidget);
  mPreview = new QLabel(previewWidget);
  mPreview->setObjectName(QStringLiteral("mPreview"));
  mPreview->setFixedSize(fPreviewWidth, fPreviewHeight);
  mPreview->setAlignment(Qt::AlignCenter);
  mPreview->setStyleSheet(QStringLiteral("background-color: black;"));
  previewColumn->addWidget(mPreview);
  mPreviewFrame = new ZarvoHSliderEditWidget(previewWidget);
  mPreviewFrame->setObjectName(QStringLiteral("mPreviewFrame"));
  mPreviewFrame->setLabelText(tr("Frame"));
  // The upper end is at least 1, so the range stays valid for an empty list.
  mPreviewFrame->setRange(1, std::max(1, fPhotoCount));
  mPreviewFrame->setValueAndBlockSignals(1);
  previewColumn->addWidget(mPreviewFrame);
  previewColumn->addStretch(1);
  body->addWidget(previewWidget);

  auto* controlsWidget = new QWidget(this);
  controlsWidget->setObjectName(QStringLiteral("controlsWidget"));
  auto* grid = new QGridLayout(controlsWidget);
  // The next free grid row. The two lambdas below capture it by reference and move it on, so the
  // order of the calls is the order on screen.
  int row = 0;
  mLabel = new ZarvoLabel(controlsWidget);
  mLabel->setObjectName(QStringLiteral("mLabel"));
  mLabel->setText(tr("Time-Lapse Options"));
  mLabel->setFont(ZarvoFont::extraLargeFont());
  grid->addWidget(mLabel, row, 0, 1, 2);
  mReset = new ZarvoResetToolButton(controlsWidget);
  mReset->setObjectName(QStringLiteral("mReset"));
  grid->addWidget(mReset, row++, 2, Qt::AlignRight);
  const auto line = [&]() {
    auto* separator = new QFrame(controlsWidget);
    separator->setFrameShape(QFrame::HLine);
    grid->addWidget(separator, row++, 0, 1, 3);
  };
  // Adds a labelled box and stores it in the member passed by reference. The number kept with each
  // item is what goes into the record, so texts and order can change without upsetting stored
  // settings, while the numbers cannot.
  const auto combo = [&](ZarvoComboBox*& box, const char* name, const char* label,
                         const QList<QPair<QString, int>>& items) {
    auto* text = new QLabel(tr(label), controlsWidget);
    box = new ZarvoComboBox(controlsWidget);
    box->setObjectName(QString::fromLatin1(name));
    for (const auto& item : items) box->addItem(item.first, item.second);
    grid->addWidget(text, row, 0);
    grid->addWidget(box, row++, 1, 1, 2);
  };
  combo(mInputType, "mInputType", "RAW Input",
        {{tr("Embedded JPG (No Settings)"), 1}, {tr("Fast RAW"), 2}, {tr("Full RAW"), 3}});
  line();
  combo(mSize, "mSize", "Size",
        {{tr("HD 720p (1280x720)"), 1},
         {tr("HD 1080p (1920x1080)"), 2},
         {tr("4K (3840x2160)"), 3},
         {tr("4K (4096x2304)"), 4}});
  mLetterbox = new ZarvoCheckBox(controlsWidget);
  mLetterbox->setObjectName(QStringLiteral("mLetterbox"));
  mLetterbox->setText(tr("Letterbox"));
  grid->addWidget(mLetterbox, row++, 1, 1, 2);
  line();
  combo(mCodec, "mCodec", "Codec", {{tr("H.264"), 1}, {tr("ProRes"), 3}});
  // A codec this system's video library cannot write is not offered, and the dialog says why.
  QStringList missing;
  // The items can be greyed out only through a standard item model. With another model the cast
  // gives null, and the note below is then the sole sign of a missing codec.
  auto* codecs = qobject_cast<QStandardItemModel*>(mCodec->model());
  for (int i = 0; i < mCodec->count(); ++i) {
    const int32_t kind =
        mCodec->itemData(i).toInt() == 1 ? QVVideoTimeLapseBuilder::kKindH264 : QVVideoTimeLapseBuilder::kKindProRes;
    if (!QVVideoTimeLapseBuilder::hasEncoder(kind)) {
      missing << mCodec->itemText(i);
      // The item stays in the list but cannot be picked. setParams looks at this same flag before
      // it takes a stored codec.
      if (codecs && codecs->item(i)) codecs->item(i)->setEnabled(false);
    }
  }
  mCodecNote = new QLabel(controlsWidget);
  mCodecNote->setObjectName(QStringLiteral("mCodecNote"));
  mCodecNote->setWordWrap(true);
  mCodecNote->setVisible(!missing.isEmpty());
  mCodecNote->setText(tr("Not available: %1 (this system's video library has no encoder for it).")
                          .arg(missing.join(QStringLiteral(", "))));
  grid->addWidget(mCodecNote, row++, 1, 1, 2);
  combo(mQuality, "mQuality", "Quality", {{tr("Low"), 1}, {tr("Medium"), 2}, {tr("High"), 3}});
  // The rates are numbers, not translated; their values run against the list.
  combo(mFPS, "mFPS", "FPS", {{QStringLiteral("24"), 3}, {QStringLiteral("25"), 2}, {QStringLiteral("30"), 1}});
  line();
  mTimeDilation = new ZarvoSteppedHSliderDoubleEditWidget(controlsWidget);
  mTimeDilation->setObjectName(QStringLiteral("mTimeDilation"));
  // The 6 is the length of kTimelapseSpeeds and has to change with it.
  mTimeDilation->setSteppedValues(kTimelapseSpeeds, 6, 1);
  mTimeDilation->setSliderLabelText(tr("Speed"));
  grid->addWidget(mTimeDilation, row++, 0, 1, 3);
  mDetectMovement = new ZarvoCheckBox(controlsWidget);
  mDetectMovement->setObjectName(QStringLiteral("mDetectMovement"));
  mDetectMovement->setText(tr("Detect Camera Movement"));
  grid->addWidget(mDetectMovement, row++, 0, 1, 3);
  mReduceFlicker = new ZarvoCheckBox(controlsWidget);
  mReduceFlicker->setObjectName(QStringLiteral("mReduceFlicker"));
  mReduceFlicker->setText(tr("Reduce Flicker"));
  grid->addWidget(mReduceFlicker, row++, 0, 1, 3);
  grid->setRowStretch(row, 1);
  body->addWidget(controlsWidget, 1);

  auto* bottom = new QWidget(this);
  bottom->setObjectName(QStringLiteral("widget_7"));
  auto* buttons = new QHBoxLayout(bottom);
  mHelp = new ZarvoToolButton(bottom);
  mHelp->setObjectName(QStringLiteral("mHelp"));
  mHelp->setCheckable(false);
  mHelp->setIcon(QIcon(QStringLiteral(":/QVWidgets/Browse/BrowseHelp.png")));
  mHelp->setToolTip(tr("Open the Help Webpage"));
  buttons->addWidget(mHelp);
  mBackground = new ZarvoCheckBox(bottom);
  mBackground->setObjectName(QStringLiteral("mBackground"));
  mBackground->setText(tr("Process in the Background"));
  buttons->addWidget(mBackground);
  buttons->addStretch(1);
  mCancel = new ZarvoCloseCancelButton(bottom);
  mCancel->setObjectName(QStringLiteral("mCancel"));
  mCancel->setText(tr("Cancel"));
  buttons->addWidget(mCancel);
  mOK = new ZarvoButton(bottom);
  mOK->setObjectName(QStringLiteral("mOK"));
  mOK->setText(tr("Create Video"));
  mOK->setDefault(true);
  buttons->addWidget(mOK);
  top->addWidget(bottom);
}

// With nothing selected the data is an invalid variant, which toInt turns into 0.
int HMTimelapseDlg::comboValue(const ZarvoComboBox* box) { return box->currentData().toInt(); }

// Selects the first item that carries the value, with signals blocked. The slots for rate and
// codec therefore do not run, and the caller has to refresh what depends on them, as setParams
// does at its end.
bool HMTimelapseDlg::setComboBoxValue(ZarvoComboBox* box, int value) {
  for (int i = 0; i < box->count(); ++i)
    if (box->itemData(i).toInt() == value) {
      const bool blocked = box->blockSignals(true);
      box->setCurrentIndex(i);
      // Puts back the earlier state rather than false, so a caller that had blocked the box itself
      // keeps it blocked.
      box->blockSignals(blocked);
      return true;
    }
  return false;  // no item carries the value: the selection stays
}

void HMTimelapseDlg::getParams(HMTimelapseParams& params) const {
  params.inputType = comboValue(mInputType);
  params.resolution = comboValue(mSize);
  params.quality = comboValue(mQuality);
  params.framerate = comboValue(mFPS);
  params.codec = comboValue(mCodec);
  params.letterbox = mLetterbox->isChecked();
  params.detectCameraMovement = mDetectMovement->isChecked();
  params.reduceFlicker = mReduceFlicker->isChecked();
  params.background = mBackground->isChecked();
  params.timeDilation = mTimeDilation->value();
}

// Loads a record into the controls, for a reset and for the stored settings alike. A value that no
// item carries leaves its box as it was, so applying stored settings over the defaults falls back
// to the default for that field.
void HMTimelapseDlg::setParams(const HMTimelapseParams& params) {
  setComboBoxValue(mInputType, params.inputType);
  setComboBoxValue(mSize, params.resolution);
  setComboBoxValue(mQuality, params.quality);
  // A codec this system cannot write is not taken from stored settings.
  const int codecIndex = mCodec->findData(params.codec);
  auto* codecs = qobject_cast<QStandardItemModel*>(mCodec->model());
  // An unknown codec gives index -1 and is passed over. If the model or the item cannot be
  // reached, the codec counts as available.
  if (codecIndex >= 0 && (!codecs || !codecs->item(codecIndex) || codecs->item(codecIndex)->isEnabled()))
    setComboBoxValue(mCodec, params.codec);
  setComboBoxValue(mFPS, params.framerate);
  // The speed slider holds only its stops: any other stored speed stands for 1.
  double speed = 1.0;
  // A stored 0.5 is found among the stops and kept, whereas 1.5 matches none and leaves the speed
  // at 1.
  for (double stop : kTimelapseSpeeds)
    if (stop == params.timeDilation) speed = stop;
  mTimeDilation->setValueAndBlockSignals(speed);
  mLetterbox->setChecked(params.letterbox);
  mDetectMovement->setChecked(params.detectCameraMovement);
  mReduceFlicker->setChecked(params.reduceFlicker);
  mBackground->setChecked(params.background);
  // These three stand in for the slots silenced above. They come last because the title needs both
  // rate and speed, and the slider's range needs the speed.
  updateWindowTitle();
  updateQualityState();
  updatePreviewSlider();
}

int HMTimelapseDlg::calculateTotalFrames() const {
  return HMTimelapse::totalFrames(fPhotoCount, mTimeDilation->value());
}

// Splits the running time into hours, minutes, seconds and left-over frames. For 250 photos at
// speed 1 and 24 frames a second, 250 / 24 is 10.4167, so seconds is 10 and rest is 0.4167 x 24 =
// 10, shown as 00:00:10:10.
QString HMTimelapseDlg::titleText() const {
  const int frames = calculateTotalFrames();
  // Any value other than 3 or 2 counts as 30, including the 0 of an empty selection.
  const int fps = comboValue(mFPS) == 3 ? 24 : comboValue(mFPS) == 2 ? 25 : 30;
  const double duration = static_cast<double>(frames) / fps;
  const int seconds = static_cast<int>(duration);
  // Rounded, because the fraction is seldom exact in binary and truncating could lose a frame. The
  // number is not padded: 25 frames at 24 a second end in ":1".
  const int rest = static_cast<int>(std::round((duration - seconds) * fps));
  const QString time = QStringLiteral("%1:%2:%3:%4")
                           .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
                           .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
                           .arg(seconds % 60, 2, 10, QLatin1Char('0'))
                           .arg(rest);
  return QCoreApplication::translate("HMTimelapseDlg", "Time-Lapse (%1 frames -- %2)").arg(frames).arg(time);
}

// Several frames may share a photo and photos may be passed over: at speed 4, frame 7 is 7 / 4 =
// 1.75, truncated to photo 1, and at speed 0.5, frame 3 shows photo 6. An empty list has to be
// caught before the index.
QVExploreKey HMTimelapseDlg::previewKey(int frame) const {
  if (fPhotos.isEmpty()) return QVExploreKey();
  return fPhotos[HMTimelapse::photoOfFrame(frame, mTimeDilation->value(), fPhotoCount)];
}

int HMTimelapseDlg::shownFrame() const {
  std::lock_guard<std::mutex> hold(fImageLock);
  return fCurrentFrame;
}

void HMTimelapseDlg::updateWindowTitle() { setWindowTitle(titleText()); }

// The quality box is greyed out for ProRes (3), but its value stays and still goes into the
// record.
void HMTimelapseDlg::updateQualityState() { mQuality->setEnabled(comboValue(mCodec) != 3); }

// The slider counts from 1. Two photos at speed 0.25 make 0.5 frames, truncated to 0, and the
// range is then held at 1 to 1.
void HMTimelapseDlg::updatePreviewSlider() { mPreviewFrame->setRange(1, std::max(1, calculateTotalFrames())); }

// Resets the controls only; the stored settings are not overwritten until the dialog is destroyed.
void HMTimelapseDlg::onReset() {
  QVRef<HMTimelapseParams> defaults(new HMTimelapseParams);
  setParams(*defaults.get());
}

void HMTimelapseDlg::onCancel() { reject(); }

void HMTimelapseDlg::onOK() {
  TimelapseDlgTrace(QStringLiteral("timelapse: create %1").arg(titleText()));
  accept();
}

void HMTimelapseDlg::onFPSChange(int) { updateWindowTitle(); }

void HMTimelapseDlg::onCodecChange(int) { updateQualityState(); }

void HMTimelapseDlg::onHelp() { QDesktopServices::openUrl(fHelpAddress); }

void HMTimelapseDlg::onSpeedChanged(double) {
  updateWindowTitle();
  updatePreviewSlider();
}

// While the slider is moving, only pictures the service already holds are shown, so a drag does
// not queue a job for every frame it passes. The - 1 turns the slider's value into a 0-based
// frame.
void HMTimelapseDlg::onFrameChanging(int value) { loadFrame(value - 1, true); }

// A settled value may queue a job when the cache has no picture good enough.
void HMTimelapseDlg::onFrameChanged(int value) { loadFrame(value - 1, false); }

void HMTimelapseDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous show events come from the window system, for instance when a minimised window is
  // restored. Reloading then would throw the preview back to the first frame.
  if (event->spontaneous()) return;
  loadFrame(0, false);
  if (HMUtils::startupTraceEnabled())
    QTimer::singleShot(0, this, [this] {
      TimelapseDlgTrace(QStringLiteral("dialog: shown HMTimelapseDlg"));
      TimelapseDlgTrace(QStringLiteral("timelapse: title %1").arg(windowTitle()));
      traceControls();
    });
}

void HMTimelapseDlg::traceControls() const {
  const auto control = [](const char* name, const QWidget* widget) {
    TimelapseDlgTrace(
        QStringLiteral("timelapse: control %1 %2").arg(QString::fromLatin1(name), TimelapseDlgRect(widget)));
  };
  control("mOK", mOK);
  control("mCancel", mCancel);
  control("mCodec", mCodec);
  control("mFPS", mFPS);
  control("mSize", mSize);
  control("mTimeDilation", mTimeDilation);
  control("mTimeDilationEdit", mTimeDilation->lineEdit());
  control("mPreviewFrame", mPreviewFrame);
  control("mBackground", mBackground);
}

// Finds the picture of a frame, from the service's cache or through a queued job. Both ways end in
// keepFrame followed by frameReady, so the drawing is done in one place, onFrameReady.
void HMTimelapseDlg::loadFrame(int frame, bool cacheOnly) {
  const QVExploreKey key = previewKey(frame);
  QVPreviewSvc* previews = QVPreviewSvc::sharedInstance();
  if (!previews || !key.isValid()) return;
  // The earlier request is dropped first, even for a cache-only call, since its picture belongs to
  // a frame the user has left.
  const int pending = fPendingJob.exchange(-1);
  if (pending > 0) previews->cancelJob(pending);
  // A picture the service already holds is drawn at once.
  if (QVPreviewSvcEntry* entry = previews->checkCacheCopy(key)) {
    // The picture is copied out before the entry is released, and the release comes before the
    // size test, so no path keeps the reference.
    const QImage cached = entry->previewCopy();
    entry->Release();
    // The longer side must reach the preview's width of 320: a cached 240x320 picture will do, but
    // a 160x120 one would have to be enlarged and is requested anew.
    if (!cached.isNull() && std::max(cached.width(), cached.height()) >= fPreviewWidth) {
      keepFrame(cached);
      emit frameReady(frame);
      return;
    }
  }
  if (cacheOnly) return;
  // A record of its own, so the input type the user chose for the movie is neither used nor
  // changed.
  QVRef<HMTimelapseParams> embedded(new HMTimelapseParams);
  embedded->inputType = 1;  // previews always from the embedded picture: quick
  QVPreviewSvcParams* made = nullptr;
  int rc = HMTimelapse::createPreviewParams(key, *embedded.get(), QSize(640, 640), made);
  if (rc != 0) {
    QV_LOG_EVENT(rc);
    return;
  }
  // createPreviewParams hands over one reference. The holder takes it, so the early returns below
  // release it as well.
  QVRef<QVPreviewSvcParams> params(made);
  params->fClientID = previewClientID();
  params->fClientName = QStringLiteral("Timelapse.Preview");
  params->setPriority(120);
  // The frame number travels with the job as text, and previewReady reads it back to tell which
  // frame the picture belongs to.
  params->fUserRequestID = QString::number(frame);
  rc = previews->queueJob(params.get());
  if (rc != 0) {
    QV_LOG_EVENT(rc);
    return;
  }
  // Kept so that the next loadFrame or the destructor can cancel the job.
  fPendingJob.store(static_cast<int>(params->fJobNumber));
}

// The conversion is done before the lock is taken, so the lock covers just the assignment. The
// format has no alpha channel and matches the image onFrameReady draws into.
void HMTimelapseDlg::keepFrame(const QImage& image) {
  QImage opaque = image.convertToFormat(QImage::Format_RGB888);
  std::lock_guard<std::mutex> hold(fImageLock);
  fKeptFrame = opaque;
}

void HMTimelapseDlg::previewReady(const QVPreviewSvcInfo& info) {
  // A failed or empty answer leaves the last good picture on screen.
  if (info.result != 0 || info.picture.isNull()) {
    fPendingJob.store(-1);
    return;
  }
  bool ok = false;
  const int frame = info.userRequestID.toInt(&ok);
  if (!ok) return;
  // Stored before the signal goes out, because frameReady carries the number alone and
  // onFrameReady fetches the picture from fKeptFrame.
  keepFrame(info.picture);
  fPendingJob.store(-1);
  emit frameReady(frame);
}

void HMTimelapseDlg::previewError(const QVPreviewSvcInfo& info) {
  QV_LOG_EVENT(info.result);
  fPendingJob.store(-1);
}

void HMTimelapseDlg::updatePreview() {
  // Taken over before the null test, so a choice made before the first picture arrives still
  // applies to it.
  fLetterbox = mLetterbox->isChecked();
  int frame = 0;
  {
    // The inner block ends the lock before the emit; the mutex is not recursive, and onFrameReady
    // takes it too.
    std::lock_guard<std::mutex> hold(fImageLock);
    if (fKeptFrame.isNull()) return;  // nothing drawn yet: nothing to change
    frame = fCurrentFrame;
  }
  emit frameReady(frame);
}

// Draws the kept picture on the dialog's thread. Copying a QImage only shares its data, so the
// lock is short and the slower formatting runs without it.
void HMTimelapseDlg::onFrameReady(int frame) {
  QImage kept;
  {
    std::lock_guard<std::mutex> hold(fImageLock);
    kept = fKeptFrame;
  }
  if (kept.isNull()) return;
  // Drawn as the builder formats it, at the preview's size.
  QImage drawn(fPreviewWidth, fPreviewHeight, QImage::Format_RGB888);
  // A new QImage has undefined pixels, and the bars must be black. A 640x480 picture with
  // letterbox fills 240x180 of the 320x180 preview, leaving 40 pixels on each side.
  drawn.fill(Qt::black);
  const int rc = HMTimelapse::formatFrame(kept, drawn, fLetterbox, QRect(0, 0, fPreviewWidth, fPreviewHeight));
  if (rc != 0) {
    QV_LOG_EVENT(rc);
    return;
  }
  {
    std::lock_guard<std::mutex> hold(fImageLock);
    // Set only after the formatting has succeeded, so on an error shownFrame still names the frame
    // that is really on screen.
    fCurrentFrame = frame;
  }
  mPreview->setPixmap(QPixmap::fromImage(drawn));
  TimelapseDlgTrace(QStringLiteral("timelapse: preview frame %1").arg(frame));
}
