// The "Create HDR" dialog: the preview merge and its picture, the film strip of the brackets,
// the merge's controls and Save.
#include "BRHDRDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "BRHDRItem.h"
#include "BRHDRItems.h"
#include "BRHDRMgr.h"
#include "HMConstants.h"
#include "HMSettings.h"
#include "HMUtils.h"

namespace {

// Runs the HDR merge dialog: each change to deghosting, alignment or the brackets in use goes to
// the manager's BRHDRItems and then through remerge, which makes a new preview merge and refreshes
// strip, picture and trace. run builds the strip first, merges once and opens the modal loop only
// if that merge gave 0. The result code stays in mLastMerge, which decides whether Save is
// enabled. The bracket state lives in the manager's items, not in the widgets, so updateStrip can
// restore the widgets from it. The small functions at the top turn 16-bit samples into screen
// pictures and widget positions into trace text.
QString DlgText(const char* text) { return QCoreApplication::translate("BRHDRDlg", text); }

// One driver for the whole process, held in a function-local static so that it is constructed on
// first use, whichever of setDriverForTesting and run comes first.
BRHDRDlg::Driver& HDRDlgDriver() {
  static BRHDRDlg::Driver driver;
  return driver;
}

constexpr int kPreviewSide = 720;
constexpr int kThumbSide = 96;

// 16-bit sRGB-encoded R, G, B samples as a picture for the screen.
QImage HDRDlgPicture(const std::vector<uint16_t>& rgb, int32_t width, int32_t height) {
  QImage image(width, height, QImage::Format_RGB888);
  // Goes row by row because QImage pads each row to a multiple of 4 bytes while the samples are
  // packed: at width 5 a row has 15 bytes of samples but takes 16 in the image. The samples must
  // hold width * height * 3 values.
  for (int32_t y = 0; y < height; ++y) {
    uchar* row = image.scanLine(y);
    const uint16_t* in = rgb.data() + static_cast<size_t>(y) * width * 3;
    // Keeps the high byte, so 65535 becomes 255 and 255 becomes 0.
    for (int32_t i = 0; i < width * 3; ++i) row[i] = static_cast<uchar>(in[i] >> 8);
  }
  return image;
}

// A bracket's linear samples as its thumbnail (sRGB-encoded, the longer side kThumbSide).
QImage HDRDlgThumbnail(const BRHDRItem* item) {
  // A null picture means "no thumbnail yet"; updateStrip tests for it and then leaves the button's
  // icon alone.
  if (!item || !item->hasRawImage()) return QImage();
  std::vector<uint16_t> encoded;
  // The bracket alone at its own exposure: no roll-off (merge exposure 0).
  if (!BRHDRItem::createPostProcessedMergedPixels(item->rawImagePixels(), item->proxyWidth(), item->proxyHeight(),
                                                  0.f, encoded))
    return QImage();
  return HDRDlgPicture(encoded, item->proxyWidth(), item->proxyHeight())
      .scaled(kThumbSide, kThumbSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// Position in screen coordinates, then width and height, as "x y width height" for the trace
// lines.
QString HDRDlgRect(const QWidget* widget) {
  const QPoint at = widget->mapToGlobal(QPoint(0, 0));
  return QStringLiteral("%1 %2 %3 %4").arg(at.x()).arg(at.y()).arg(widget->width()).arg(widget->height());
}

}  // namespace

void BRHDRDlg::setDriverForTesting(Driver driver) { HDRDlgDriver() = std::move(driver); }

BRHDRDlg::BRHDRDlg(BRHDRMgr* manager, QWidget* parent) : QDialog(parent), mManager(manager) {
  setObjectName(QStringLiteral("BRHDRDlg"));
  setWindowTitle(DlgText("Create HDR"));
  setModal(true);
  HMSettings* settings = HMSettings::sharedInstance();
  auto* layout = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  mPreview = new QLabel(this);
  mPreview->setObjectName(QStringLiteral("mPreview"));
  mPreview->setMinimumSize(480, 320);
  mPreview->setAlignment(Qt::AlignCenter);
  left->addWidget(mPreview, 1);
  mStrip = new QWidget(this);
  mStrip->setObjectName(QStringLiteral("mFilmstrip"));
  new QHBoxLayout(mStrip);
  left->addWidget(mStrip);
  layout->addLayout(left, 1);

  auto* right = new QVBoxLayout;
  mEvLabel = new QLabel(this);
  mEvLabel->setObjectName(QStringLiteral("mEvLabel"));
  right->addWidget(mEvLabel);
  right->addWidget(new QLabel(DlgText("Deghosting:"), this));
  mDeghosting = new QComboBox(this);
  mDeghosting->setObjectName(QStringLiteral("mDeghostingComboBox"));
  // The order matters: the index of an entry is passed on as the deghosting level.
  // QT_TRANSLATE_NOOP only marks the words for translation; DlgText looks them up when the entry
  // is added.
  for (const char* level : {QT_TRANSLATE_NOOP("BRHDRDlg", "Off"), QT_TRANSLATE_NOOP("BRHDRDlg", "Low"),
                            QT_TRANSLATE_NOOP("BRHDRDlg", "Medium"), QT_TRANSLATE_NOOP("BRHDRDlg", "High"),
                            QT_TRANSLATE_NOOP("BRHDRDlg", "Very High")})
    mDeghosting->addItem(DlgText(level));
  // Clamped to the five entries, so a level of 7 would select "Very High" rather than leave the
  // box without a selection.
  mDeghosting->setCurrentIndex(std::clamp(int(mManager->items()->deghostingLevel()), 0, 4));
  right->addWidget(mDeghosting);
  mShowGhosting = new QCheckBox(DlgText("Show Ghosting"), this);
  mShowGhosting->setObjectName(QStringLiteral("mShowGhostingCheckBox"));
  right->addWidget(mShowGhosting);
  mAlign = new QCheckBox(DlgText("Align"), this);
  mAlign->setObjectName(QStringLiteral("mAlignCheckBox"));
  mAlign->setChecked(mManager->items()->align());
  right->addWidget(mAlign);
  right->addStretch(1);
  right->addWidget(new QLabel(DlgText("Open in:"), this));
  mOpenIn = new QComboBox(this);
  mOpenIn->setObjectName(QStringLiteral("mOpenInComboBox"));
  mOpenIn->addItems({DlgText("Develop"), DlgText("Effects"), DlgText("Return to Browse")});
  const int openIn = settings->hdrOpenIn();
  // A stored value outside 0 to 2 falls back to Develop.
  mOpenIn->setCurrentIndex(openIn >= kOpenInDevelop && openIn <= kOpenInBrowse ? openIn : kOpenInDevelop);
  right->addWidget(mOpenIn);
  auto* buttons = new QHBoxLayout;
  mCancel = new QPushButton(DlgText("Cancel"), this);
  mCancel->setObjectName(QStringLiteral("mCancelButton"));
  mSave = new QPushButton(DlgText("Save"), this);
  mSave->setObjectName(QStringLiteral("mSaveButton"));
  // Return and Escape do nothing here: only the buttons (and the close button) end the dialog.
  mSave->setAutoDefault(false);
  mCancel->setAutoDefault(false);
  buttons->addWidget(mCancel);
  buttons->addWidget(mSave);
  right->addLayout(buttons);
  layout->addLayout(right);

  // The signals are connected only after the controls have their starting values, so that filling
  // them in does not start merges during construction.
  connect(mDeghosting, &QComboBox::currentIndexChanged, this, [this](int level) {
    mManager->items()->setDeghostingLevel(level);
    remerge();
  });
  connect(mAlign, &QCheckBox::toggled, this, [this](bool on) {
    mManager->items()->setAlign(on);
    remerge();
  });
  // The ghost overlay is only a tint over the finished preview, so switching it redraws the
  // picture without a new merge.
  connect(mShowGhosting, &QCheckBox::toggled, this, [this] {
    updatePreview();
    traceControls();
  });
  connect(mOpenIn, &QComboBox::currentIndexChanged, this, [this] { traceControls(); });
  connect(mCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(mSave, &QPushButton::clicked, this, &BRHDRDlg::save);
}

// The widgets belong to the dialog through Qt's parent ownership; the preview picture is a plain
// QImage and has to be deleted here. It is null if no merge succeeded.
BRHDRDlg::~BRHDRDlg() { delete mMerged; }

void BRHDRDlg::keyPressEvent(QKeyEvent* event) {
  // Return and Escape do nothing here: only the buttons (and the close button) end the dialog.
  if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return;
  QDialog::keyPressEvent(event);
}

int BRHDRDlg::run() {
  // Must come before remerge, which ends in updateStrip and fills the cells made here. It only
  // appends cells, so it is meant to run once per dialog.
  buildStrip();
  const int merged = remerge();
  // Leaves before the dialog is shown, so neither settings nor geometry are written. remerge has
  // already shown the error, except for 1007, which stays silent.
  if (merged != 0) return QDialog::Rejected;
  HMSettings::sharedInstance()->restoreGeometry(this);
  // The zero timer fires once exec runs its event loop. The driver is captured by value, so
  // replacing it later does not affect this run.
  if (const Driver driver = HDRDlgDriver()) QTimer::singleShot(0, this, [this, driver] { driver(this); });
  const int answer = exec();
  // Stored after Cancel as well as after Save, so the choices in the controls are kept either way.
  storeSettings();
  HMSettings::sharedInstance()->saveGeometry(this);
  return answer;
}

// Reads the combo box directly, so it still answers after run has returned, as long as the dialog
// exists.
QString BRHDRDlg::openInPluginID() const {
  switch (mOpenIn->currentIndex()) {
    case kOpenInEffects:
      return HMConstants::kQVKTZPluginIDDovraEffects;
    case kOpenInBrowse:
      return QString();
    default:
      return HMConstants::kQVKTZPluginIDDevelop;
  }
}

// Makes one cell per bracket. mCellButtons, mCellLabels and mCellUse are filled in step with the
// items, so the same index means the same bracket in all of them; updateStrip and traceControls
// depend on that.
void BRHDRDlg::buildStrip() {
  BRHDRItems* items = mManager->items();
  auto* row = static_cast<QHBoxLayout*>(mStrip->layout());
  for (int i = 0; i < items->count(); ++i) {
    BRHDRItem* item = items->itemAt(i);
    auto* cell = new QWidget(mStrip);
    auto* column = new QVBoxLayout(cell);
    column->setContentsMargins(2, 2, 2, 2);
    auto* button = new QToolButton(cell);
    button->setObjectName(QStringLiteral("mStripButton%1").arg(i));
    button->setIconSize(QSize(kThumbSide, kThumbSide));
    button->setCheckable(true);
    button->setToolTip(item->path().filename());
    auto* label = new QLabel(cell);
    label->setAlignment(Qt::AlignCenter);
    auto* use = new QCheckBox(DlgText("Use"), cell);
    use->setObjectName(QStringLiteral("mStripUse%1").arg(i));
    use->setChecked(item->enabled());
    column->addWidget(button);
    column->addWidget(label);
    column->addWidget(use);
    row->addWidget(cell);
    mCellButtons.append(button);
    mCellLabels.append(label);
    mCellUse.append(use);
    // The handlers capture the key instead of the item pointer and look the bracket up when they
    // run.
    const QVExploreKey key = item->key();
    // A click on a thumbnail makes its bracket the key frame (and the base exposure).
    connect(button, &QToolButton::clicked, this, [this, key] {
      mManager->items()->setKeyFrameKey(key);
      // A bracket that was left out is put back in when it is chosen as key frame.
      if (BRHDRItem* chosen = mManager->items()->itemWithKey(key)) chosen->setEnabled(true);
      remerge();
    });
    connect(use, &QCheckBox::toggled, this, [this, key](bool on) {
      BRHDRItems* set = mManager->items();
      BRHDRItem* bracket = set->itemWithKey(key);
      if (!bracket) return;
      // At least two brackets stay in the merge.
      if (!on && set->countEnabled() <= BRHDRMgr::kMinPhotos) {
        // The box has already changed when toggled arrives, so updateStrip ticks it again from the
        // item's unchanged state. With two brackets in use, unticking either one ends here without
        // a merge.
        updateStrip();
        return;
      }
      bracket->setEnabled(on);
      remerge();
    });
  }
  row->addStretch(1);
}

// Brings every cell, the range text and the Save button in line with the items. It starts no
// merge, so it can be called from the handlers and from remerge.
void BRHDRDlg::updateStrip() {
  BRHDRItems* items = mManager->items();
  const BRHDRItem* base = items->baseExposureItem();
  const float baseEV = base ? base->exposureValue() : 0.f;
  const QVExploreKey keyFrame = items->keyFrameKey();
  QLocale locale;
  float darkest = 0, brightest = 0;
  bool any = false;
  for (int i = 0; i < items->count() && i < mCellButtons.size(); ++i) {
    BRHDRItem* item = items->itemAt(i);
    const float ev = item->exposureValue() - baseEV;
    // A difference below 0.05 would round to zero at one decimal, so it is set to exactly 0 and
    // cannot appear as a negative zero.
    QString text = locale.toString(double(std::abs(ev) < 0.05f ? 0.f : ev), 'f', 1);
    const bool isBase = item == base;
    mCellLabels[i]->setText(isBase ? DlgText("%1 (Base)").arg(text) : text);
    // Clicking a checkable button flips its own mark, so the mark is set again from the key frame.
    // This needs no signal blocker, since setChecked does not emit clicked.
    mCellButtons[i]->setChecked(item->key() == keyFrame);
    // The box's handler listens to toggled, which setChecked does emit; unblocked, this line could
    // start another merge from within the refresh.
    const QSignalBlocker block(mCellUse[i]);
    mCellUse[i]->setChecked(item->enabled());
    if (mCellButtons[i]->icon().isNull() || !item->hasRawImage()) {
      const QImage thumb = HDRDlgThumbnail(item);
      if (!thumb.isNull()) mCellButtons[i]->setIcon(QIcon(QPixmap::fromImage(thumb)));
    }
    // Only brackets in use count towards the range, and the first of them seeds both ends. With
    // values 8, 10 and 12 and the 8 left out, the range is 12 - 10 = 2.0.
    if (item->enabled()) {
      darkest = any ? std::min(darkest, item->exposureValue()) : item->exposureValue();
      brightest = any ? std::max(brightest, item->exposureValue()) : item->exposureValue();
      any = true;
    }
  }
  int count = 0, enabled = 0;
  items->evRange(count, enabled);
  mEvLabel->setText(DlgText("%1 of %2 Photos - %3 EV Range")
                        .arg(enabled)
                        .arg(count)
                        .arg(locale.toString(double(brightest - darkest), 'f', 1)));
  // Needs a successful last merge too, so after a failed one Save stays disabled even if an older
  // preview is still showing.
  mSave->setEnabled(enabled >= BRHDRMgr::kMinPhotos && mLastMerge == 0);
}

// Runs the merge synchronously and returns its code, which run uses to decide whether to open the
// dialog.
int BRHDRDlg::remerge() {
  QElapsedTimer clock;
  clock.start();
  // Disabled during the merge so that the controls take no input and cannot start a second merge
  // inside this one.
  setEnabled(false);
  mLastMerge = mManager->createMergeDoc(this);
  setEnabled(true);
  BRHDRItems* items = mManager->items();
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("hdr: merged proxy %1 %2 ms ghost %3")
                                             .arg(mLastMerge)
                                             .arg(clock.elapsed())
                                             .arg(items->ghostShare() * 100, 0, 'f', 2));
  if (mLastMerge == 0) {
    std::vector<uint16_t> encoded;
    const BRHDRItem* keyFrame = items->keyFrameItem();
    // The key frame's merge exposure tells the post-processing how far the merged samples were
    // scaled down; without a key frame 0 is used.
    const float exposure = keyFrame ? keyFrame->mergeExposure() : 0.f;
    if (BRHDRItem::createPostProcessedMergedPixels(items->mergedRawPixels(), items->mergedWidth(),
                                                   items->mergedHeight(), exposure, encoded)) {
      // The old picture is replaced only once the new samples have been converted; a failed merge
      // or conversion leaves it in place.
      delete mMerged;
      mMerged = new QImage(HDRDlgPicture(encoded, items->mergedWidth(), items->mergedHeight()));
    }
  } else if (mLastMerge != 1007) {
    mManager->showMergeError(this, mLastMerge);
  }
  // Has to follow the assignment to mLastMerge, because the Save button's state is taken from it.
  updateStrip();
  updatePreview();
  traceControls();
  return mLastMerge;
}

void BRHDRDlg::updatePreview() {
  if (!mMerged) {
    mPreview->clear();
    return;
  }
  // The copy shares its pixels with mMerged until scanLine is called for writing, which detaches
  // it. The tint therefore never reaches mMerged, and unticking the box brings back the plain
  // picture.
  QImage shown = *mMerged;
  const BRHDRItems* items = mManager->items();
  const std::vector<uint8_t>& ghost = items->ghostMap();
  // Where deghosting took a moving subject from one bracket only, the preview is tinted red.
  if (mShowGhosting->isChecked() && ghost.size() == size_t(shown.width()) * shown.height()) {
    for (int y = 0; y < shown.height(); ++y) {
      uchar* row = shown.scanLine(y);
      for (int x = 0; x < shown.width(); ++x) {
        const int g = ghost[size_t(y) * shown.width() + x];
        if (g == 0) continue;
        // The tint's strength runs from just over 0.25 to 0.75, so even faint ghosting is visible.
        // At g = 255 a grey pixel of 100, 100, 100 becomes 216, 25, 25.
        const double a = 0.25 + 0.5 * g / 255.0;
        row[x * 3] = uchar(row[x * 3] * (1 - a) + 255 * a);
        row[x * 3 + 1] = uchar(row[x * 3 + 1] * (1 - a));
        row[x * 3 + 2] = uchar(row[x * 3 + 2] * (1 - a));
      }
    }
  }
  // Limits the picture to the label's size and to 720 on either side: a label of 1000 x 600 gives
  // 720 x 600, into which the picture is fitted with its proportions kept.
  const QSize room = mPreview->size().boundedTo(QSize(kPreviewSide, kPreviewSide));
  mPreview->setPixmap(QPixmap::fromImage(shown.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void BRHDRDlg::save() {
  BRHDRItem* keyFrame = mManager->items()->keyFrameItem();
  if (!keyFrame) keyFrame = mManager->items()->baseExposureItem();
  // The path is worked out once per item, so trying again after a failure with the same key frame
  // uses the same target. Without a key frame the base exposure's bracket names the file, and with
  // neither the result is 1026.
  const QVQtPath target = keyFrame ? keyFrame->savePath(true) : QVQtPath();
  const int result = target.isEmpty() ? 1026 : mManager->save(this, target, mManager->look());
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(
        QStringLiteral("hdr: saved %1 %2").arg(result).arg(result == 0 ? target.path() : QString()));
  // Only a written result closes the dialog, which lets run return Accepted.
  if (result == 0) {
    accept();
    return;
  }
  // A failed save is said and the dialog stays with its settings; a cancel returns to it.
  if (result != 1007) mManager->showMergeError(this, result);
  // The full-size merge dropped the preview's inputs: the next change makes them again.
}

void BRHDRDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!HMUtils::startupTraceEnabled()) return;
  // Traced once the window manager has placed the window.
  QTimer::singleShot(0, this, [this] {
    // The dialog may have been hidden again before the timer fires.
    if (!isVisible()) return;
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("dialog: shown BRHDRDlg"));
    traceControls();
  });
}

// Does nothing while the dialog is hidden, so the merge that run makes before exec traces no
// controls; the first set comes from showEvent.
void BRHDRDlg::traceControls() const {
  if (!HMUtils::startupTraceEnabled() || !isVisible()) return;
  const auto control = [](const QWidget* widget, const QString& state) {
    HMUtils::extraLoggingForStartupCrash(
        QStringLiteral("hdr: control %1 %2 %3").arg(widget->objectName(), HDRDlgRect(widget), state));
  };
  control(mDeghosting, mDeghosting->currentText());
  control(mShowGhosting, QString::number(int(mShowGhosting->isChecked())));
  control(mAlign, QString::number(int(mAlign->isChecked())));
  control(mOpenIn, mOpenIn->currentText());
  control(mSave, QString::number(int(mSave->isEnabled())));
  control(mCancel, QStringLiteral("1"));
  HMUtils::extraLoggingForStartupCrash(QStringLiteral("hdr: ev %1").arg(mEvLabel->text()));
  const BRHDRItems* items = mManager->items();
  const BRHDRItem* base = items->baseExposureItem();
  for (int i = 0; i < items->count() && i < mCellButtons.size(); ++i) {
    const BRHDRItem* item = items->itemAt(i);
    // The label's text is cut at its first space, which drops the base mark from the exposure; the
    // mark is written as its own field instead.
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("hdr: strip %1 %2 %3 %4 %5 %6")
                                             .arg(item->path().filename(), HDRDlgRect(mCellButtons[i]),
                                                  mCellLabels[i]->text().section(QLatin1Char(' '), 0, 0),
                                                  item == base ? QStringLiteral("base") : QStringLiteral("-"))
                                             .arg(mCellUse[i]->isChecked() ? "in" : "out")
                                             .arg(HDRDlgRect(mCellUse[i])));
  }
}

// Stores the combo boxes as plain indexes, so reordering their entries would change the meaning of
// values already stored.
void BRHDRDlg::storeSettings() const {
  HMSettings* settings = HMSettings::sharedInstance();
  settings->setHDRDeghosting(mDeghosting->currentIndex());
  settings->setHDRAlign(mAlign->isChecked());
  settings->setHDROpenIn(mOpenIn->currentIndex());
}
