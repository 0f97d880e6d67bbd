// The single-photo view's controls around the photo: the catalogue's stars, like flag and colour
// label in the window's shared controls and the user's changes written back through the browse
// controller, the zoom slider and the fit and 100 % buttons, and the clipping and focus masks.
#include <QAbstractButton>
#include <QCursor>
#include <QMenu>
#include <QSignalBlocker>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cmath>

#include "IBRController.h"
#include "BRDetailViewCache.h"
#include "BRDetailViewIterator.h"
#include "BRDetailViewController.h"
#include "BRDetailViewPreflightController.h"
#include "BRDetailViewTrace.h"
#include "BRUtils.h"
#include "HMDoc.h"
#include "HMDocMgr.h"
#include "KTZHost.h"
#include "QVCoreViewController.h"
#include "QVExploreMediaItem.h"
#include "QVExploreMetadataProperties.h"
#include "QVExploreService.h"
#include "QVKeySequence.h"
#include "QVLog.h"
#include "QVShortcutManager.h"
#include "QVWidgets.h"
#include "ZarvoColorButton.h"
#include "ZarvoLikeDislikeWidget.h"
#include "ZarvoRatingWidget.h"
#include "ZarvoSmallBigSliderWidget.h"

namespace {

// The catalogue's record of a photo and its size as shown; rc: the look-up's answer.
QVExploreMetadataProperties* ReadMetadata(const QVExploreKey& key, QSize& bounds, int& rc) {
  // Cleared first, so a failed look-up or a record without dimensions leaves the caller an empty
  // size and not an old one.
  bounds = QSize();
  QVExploreService* service = QVExploreService::sharedInstance();
  if (!service) {
    rc = 1063;
    return nullptr;
  }
  QVExploreBaseItem* item = nullptr;
  // The item is a reference of our own and is released below. The record is taken from it
  // separately, outlives it, and must be released by whoever called this.
  rc = service->readCopy(key, 16, &item);
  QVExploreMetadataProperties* record = nullptr;
  if (rc == 0 && item) {
    if (auto* media = dynamic_cast<QVExploreMediaItem*>(item); media && media->hasMetadata()) {
      const QJsonObject meta = media->metadata();
      const int w = meta.value(QStringLiteral("width")).toInt(), h = meta.value(QStringLiteral("height")).toInt();
      // A missing orientation reads as 0 and leaves the sides alone. For example, 6000 x 4000 with
      // orientation 6 is reported as 4000 x 6000, with orientation 3 as 6000 x 4000.
      const int orientation = meta.value(QStringLiteral("orientation")).toInt();
      // Quarter turns swap the sides.
      if (w > 0 && h > 0) bounds = orientation >= 5 && orientation <= 8 ? QSize(h, w) : QSize(w, h);
    }
    if (auto* media = dynamic_cast<QVExploreMediaItem*>(item)) record = media->markedMetadataCopy();
  }
  if (item) item->Release();
  // This answer counts as success with nothing found: the callers get 0, and a null record when
  // there was no item. It is changed only here, after the checks on rc above, so that it is not
  // taken for a good read.
  if (rc == 1016) rc = 0;
  return record;
}

}  // namespace

// ---- the catalogue's record ----

int BRDetailViewController::loadMetadata(const QVExploreKey& key) {
  // mMetadata holds one reference, given up here before the next record replaces it. Pointers
  // taken from the old record do not survive this call.
  if (mMetadata) mMetadata->Release();
  mMetadata = nullptr;
  QSize bounds;
  int rc = 0;
  mMetadata = ReadMetadata(key, bounds, rc);
  if (rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
  // An empty size leaves mDocBounds as it was. A caller that wants the size of this key alone
  // clears the field first, as onPreparePreviewForGPU does.
  if (!bounds.isEmpty()) {
    mDocBounds = bounds;
    log(QStringLiteral("): Set mDocBounds from ES for %1  %2x%3").arg(key.show()).arg(bounds.width()).arg(bounds.height()));
  }
  // The preview service is asked only when neither the catalogue nor an earlier call has given a
  // size.
  if (mDocBounds.isEmpty()) mDocBounds = previewSvcDocumentSize(key);
  if (BRDetailViewTrace::on() && mMetadata)
    BRDetailViewTrace::line(QStringLiteral("marks %1 rating %2 label %3 flag %4")
                                .arg(BRDetailViewTrace::pathOf(key))
                                .arg(mMetadata->hasRating() ? mMetadata->rating() : 0)
                                .arg(mMetadata->label().isEmpty() ? QStringLiteral("None") : mMetadata->label())
                                .arg(mMetadata->hasUserFlag() ? mMetadata->userFlag() : 0));
  traceControls();
  // A record without a rating or flag shows as 0. With no record the three controls are reset too,
  // or they would go on showing the marks of the photo before.
  if (mMetadata) {
    updateRatingWidget(mMetadata->hasRating() ? mMetadata->rating() : 0);
    updateLikeDislikeWidget(mMetadata->hasUserFlag() ? mMetadata->userFlag() : 0);
    updateColorButton(mMetadata->label());
  } else {
    updateRatingWidget(0);
    updateLikeDislikeWidget(0);
    updateColorButton(QString());
  }
  return rc;
}

void BRDetailViewController::updateMetadata() {
  if (mCurrentKey.isValid()) loadMetadata(mCurrentKey);
}

// Unlike loadMetadata this touches neither mMetadata, mDocBounds nor the controls, so it can be
// asked about a photo that is not the shown one. The size is empty when the look-up fails or has
// no dimensions.
QSize BRDetailViewController::photoBounds(const QVExploreKey& key) const {
  QSize bounds;
  int rc = 0;
  if (QVExploreMetadataProperties* record = ReadMetadata(key, bounds, rc)) record->Release();
  return bounds;
}

bool BRDetailViewController::isRaw(const QVExploreKey& key) const {
  // The origin is tested first, so no path is worked out for a synced photo: it is never raw here,
  // whatever its file name.
  return key.origin() != QVExploreKey::kOriginSync && pathOf(key).isRawPhoto();
}

// Relies on the order of the ImageType values: kRawProxy and whatever ranks above it count as good
// enough for the fit view, and lower kinds do not. A change to that order changes this answer.
bool BRDetailViewController::hasCachedFitSize(const QVExploreKey& key) const {
  BRDetailViewCache::ImageType kind = BRDetailViewCache::kNone;
  return mCache && mCache->contains(key, kind) && kind >= BRDetailViewCache::kRawProxy;
}

void BRDetailViewController::initialPreflight() {
  if (mPreflight && mActive) mPreflight->initialPreflight();
}

// ---- the shared controls ----

void BRDetailViewController::updateRatingWidget(int rating) {
  if (!mRatingWidget) return;
  // Without the blocker, setRating could emit ratingChanged, and onRatingChanged would save the
  // value just read as if the user had chosen it. The other two controls are kept quiet in the
  // same way.
  const QSignalBlocker quiet(mRatingWidget.data());
  mRatingWidget->setRating(rating);
}

void BRDetailViewController::updateLikeDislikeWidget(int metadataFlag) {
  if (!mLikeDislikeWidget) return;
  const QSignalBlocker quiet(mLikeDislikeWidget.data());
  // The catalogue and the widget number their flags differently, so the value is converted on its
  // way to the widget.
  mLikeDislikeWidget->setFlag(BRUtils::metadataUserFlagToWidgetFlag(metadataFlag));
}

void BRDetailViewController::updateColorButton(const QString& label) {
  if (!mColorButton) return;
  const QSignalBlocker quiet(mColorButton.data());
  // "None" (and an empty label) show no colour.
  mColorButton->setColorLabel(label == QLatin1String("None") ? QString() : label);
  const QColor color = label.isEmpty() || label == QLatin1String("None") ? QColor() : BRUtils::getMetadataColorFromLabel(label);
  mColorButton->setColor(color);
  mColorButton->update();
}

// The widget already shows the star the user clicked. After an edit the record is read again, so
// the control shows what the catalogue holds; when no edit was made, the rating from the old
// record is put back.
void BRDetailViewController::onRatingChanged(int rating) {
  if (!mController || !mCurrentKey.isValid()) return;
  // The browse controller answers 1 for an edit made, 0 for none.
  if (mController->saveRatingForMostSelected(mCurrentKey, rating) != 0) {
    loadMetadata(mCurrentKey);
  } else if (mMetadata) {
    updateRatingWidget(mMetadata->hasRating() ? mMetadata->rating() : 0);
  }
}

void BRDetailViewController::onLikeDislikeStateChanged(BrowserItemUserFlag flag) {
  if (!mController || !mCurrentKey.isValid()) return;
  if (mController->saveUserFlagForMostSelected(mCurrentKey, flag) != 0) {
    loadMetadata(mCurrentKey);
  } else if (mMetadata) {
    updateLikeDislikeWidget(mMetadata->hasUserFlag() ? mMetadata->userFlag() : 0);
  }
}

void BRDetailViewController::onColorButtonPressed() {
  QMenu* menu = QVWidgetsCreateStyledMenu(tr("Color"), mColorButton);
  BRUtils::populateColorMenu(menu, this, SLOT(onColorChanged()), mMetadata, true, true);
  // The menu is registered with the shortcut manager only while it is up. It must be unregistered
  // before it is deleted, or the manager would be left with a dead menu.
  QVShortcutManager* shortcuts = QVShortcutManager::instance();
  if (shortcuts) shortcuts->registerMenu(menu);
  if (BRDetailViewTrace::on())
    connect(menu, &QMenu::aboutToShow, menu, [menu] {
      // Where each label's item is once the menu is up (the program tests pick one).
      QTimer::singleShot(0, menu, [menu] {
        QStringList parts;
        for (QAction* action : menu->actions()) {
          const QString label = action->property(BRUtils::kLabelPropertyName).toString();
          if (label.isEmpty()) continue;
          // Action geometry is relative to the menu, and the trace wants screen coordinates, hence
          // the shift by the menu's own global origin.
          const QRect box = menu->actionGeometry(action).translated(menu->mapToGlobal(QPoint(0, 0)));
          parts << QStringLiteral("%1 %2 %3 %4 %5").arg(label).arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height());
        }
        BRDetailViewTrace::line(QStringLiteral("color menu ") + parts.join(QStringLiteral(" ")));
      });
    });
  // Blocks in an event loop of its own until the menu closes, so other slots of this controller
  // can run before the next line does.
  menu->exec(QCursor::pos());
  if (shortcuts) shortcuts->unregisterMenu(menu);
  menu->deleteLater();
}

void BRDetailViewController::onColorChanged() {
  // sender() names the menu's action only while its signal is being delivered; called directly,
  // this slot finds no action and returns.
  auto* action = qobject_cast<QAction*>(sender());
  if (!action || !mController || !mCurrentKey.isValid()) return;
  const QString label = action->property(BRUtils::kLabelPropertyName).toString();
  if (mController->saveLabelForMostSelected(mCurrentKey, label) == 0) return;
  // The button takes the chosen colour at once; the reload then sets it again from the catalogue's
  // record, which has the last word.
  updateColorButton(label);
  loadMetadata(mCurrentKey);
}

// Buttons given here win over the host's, because takeHostControls fills only the empty places.
// They have to be set before connectControls, which makes the connections.
void BRDetailViewController::setZoomButtons(QAbstractButton* fit, QAbstractButton* actualPixels) {
  mZoomFitButton = fit;
  mZoomActualPixelsButton = actualPixels;
}

void BRDetailViewController::takeHostControls() {
  if (!mControlsFromHost || !mHost) return;
  // The window makes its controls after the browse views: asked again at each activation.
  if (!mRatingWidget) mRatingWidget = qobject_cast<ZarvoRatingWidget*>(mHost->ratingWidget());
  if (!mLikeDislikeWidget) mLikeDislikeWidget = qobject_cast<ZarvoLikeDislikeWidget*>(mHost->likeDislikeWidget());
  if (!mColorButton) mColorButton = qobject_cast<ZarvoColorButton*>(mHost->colorButton());
  if (!mZoomFitButton) mZoomFitButton = mHost->zoomFitButton();
  if (!mZoomActualPixelsButton) mZoomActualPixelsButton = mHost->zoomActualPixelsButton();
}

// Each connection is recorded in mConnections. Calling this again without cutting the earlier ones
// would make one click run its slot twice, and so save an edit twice.
void BRDetailViewController::connectControls() {
  takeHostControls();
  if (mRatingWidget)
    mConnections << connect(mRatingWidget.data(), &ZarvoRatingWidget::ratingChanged, this,
                            &BRDetailViewController::onRatingChanged);
  if (mLikeDislikeWidget)
    mConnections << connect(mLikeDislikeWidget.data(), &ZarvoLikeDislikeWidget::flagChanged, this,
                            [this](int flag) { onLikeDislikeStateChanged(BrowserItemUserFlag(flag)); });
  if (mColorButton)
    mConnections << connect(mColorButton.data(), &QAbstractButton::pressed, this,
                            &BRDetailViewController::onColorButtonPressed);
  if (mZoomFitButton) {
    mConnections << connect(mZoomFitButton.data(), &QAbstractButton::clicked, this, &BRDetailViewController::zoomFit);
    mZoomFitButton->show();
  }
  if (mZoomActualPixelsButton) {
    mConnections << connect(mZoomActualPixelsButton.data(), &QAbstractButton::clicked, this,
                            &BRDetailViewController::zoomActualPixels);
    mZoomActualPixelsButton->show();
  }
  ZarvoSmallBigSliderWidget* slider = mHost ? mHost->smoothZoomSliderWidget() : nullptr;
  if (slider) {
    mConnections << connect(slider, &QAbstractSlider::valueChanged, this, &BRDetailViewController::onZoomSliderChanged);
    // The magnification 0 stands for the fit. updateZoomSlider does nothing until the view is
    // active and has a view controller, so the slider is set here only if both already hold.
    updateZoomSlider(mViewController ? mViewController->magnification() : 0.0f);
  }
  traceControls();
}

// ---- the star, colour and like keys ----

namespace {

// The quick-edit keys with their shortcut ids (the user may have given them other keys).
struct MetadataKey {
  int id;
  QKeySequence (*defaultKeys)();
  // A row sets exactly one of stars, label and flag. The stars are tested with >= 0 because 0 is a
  // real value, the one that clears the rating.
  int stars;       // -1: not a rating
  const char* label;  // null: not a label
  int flag;        // -1: not a like flag
};
const MetadataKey kMetadataKeys[] = {
    {181, QVKeySequence::kClearStars, 0, nullptr, -1}, {182, QVKeySequence::kStars1, 1, nullptr, -1},
    {183, QVKeySequence::kStars2, 2, nullptr, -1},     {184, QVKeySequence::kStars3, 3, nullptr, -1},
    {185, QVKeySequence::kStars4, 4, nullptr, -1}, {186, QVKeySequence::kStars5, 5, nullptr, -1},
    {188, QVKeySequence::kRed, -1, "Red", -1},          {189, QVKeySequence::kYellow, -1, "Yellow", -1},
    {190, QVKeySequence::kGreen, -1, "Green", -1},      {191, QVKeySequence::kBlue, -1, "Blue", -1},
    {192, QVKeySequence::kPurple, -1, "Purple", -1},    {193, QVKeySequence::kLike, -1, nullptr, kBrowserItemUserFlagLike},
    {194, QVKeySequence::kDislike, -1, nullptr, kBrowserItemUserFlagReject},
    {195, QVKeySequence::kClearLikeDislike, -1, nullptr, kBrowserItemUserFlagNone},
};

// The row whose key (as the user has it bound) is keys; null for none.
const MetadataKey* FindMetadataKey(const QKeySequence& keys) {
  if (keys.isEmpty()) return nullptr;
  QVShortcutManager* shortcuts = QVShortcutManager::instance();
  // The first matching row wins, so if two rows end up with the same keys, the earlier one in the
  // table is used.
  for (const MetadataKey& row : kMetadataKeys) {
    QKeySequence bound = shortcuts ? shortcuts->keySequenceForKey(row.id) : QKeySequence();
    // An id for which the manager has no keys, or a missing manager, falls back on the row's
    // default. A user's binding replaces the default: the default keys then no longer match this
    // row.
    if (bound.isEmpty()) bound = row.defaultKeys();
    if (!bound.isEmpty() && bound == keys) return &row;
  }
  return nullptr;
}

}  // namespace

bool BRDetailViewController::isMetadataShortcut(const QKeySequence& keys) const {
  return FindMetadataKey(keys) != nullptr;
}

bool BRDetailViewController::handleMetadataShortcut(const QKeySequence& keys) {
  const MetadataKey* row = FindMetadataKey(keys);
  if (!row) return false;
  // True means that the keys belong to this table, not that an edit was made. The caller learns
  // that they are taken even when there is no photo to mark.
  if (!mController || !mCurrentKey.isValid()) return true;
  int made = 0;
  if (row->stars >= 0)
    made = mController->saveRatingForMostSelected(mCurrentKey, row->stars);
  else if (row->label)
    made = mController->saveLabelForMostSelected(mCurrentKey, QString::fromLatin1(row->label));
  else
    made = mController->saveUserFlagForMostSelected(mCurrentKey, BrowserItemUserFlag(row->flag));
  // With no edit made there is nothing to put back, unlike in onRatingChanged: a key press does
  // not change the controls by itself.
  if (made != 0) loadMetadata(mCurrentKey);
  return true;
}

void BRDetailViewController::traceControls() {
  if (!BRDetailViewTrace::on()) return;
  // Where each control is on the screen, once laid out and the info pane has shown the photo's
  // (the program tests click them).
  QTimer::singleShot(300, this, [this] {
    ZarvoSmallBigSliderWidget* zoom = mHost ? mHost->smoothZoomSliderWidget() : nullptr;
    const std::pair<const char*, QWidget*> controls[] = {
        {"rating", mRatingWidget.data()},
        {"like", mLikeDislikeWidget ? mLikeDislikeWidget->likeButton() : nullptr},
        {"dislike", mLikeDislikeWidget ? mLikeDislikeWidget->dislikeButton() : nullptr},
        {"color", mColorButton.data()},
        {"fit", mZoomFitButton.data()},
        {"actual", mZoomActualPixelsButton.data()},
        {"slider", zoom}};
    QStringList parts;
    for (const auto& [name, widget] : controls) {
      if (!widget) continue;
      if (!widget->isVisible()) {
        // A widget is also invisible when one of its parents is hidden. The chain names each
        // hidden widget from the control upwards, joined by '<', to show which of them is the
        // cause.
        QStringList chain;
        for (QWidget* up = widget; up; up = up->parentWidget())
          if (up->isHidden()) chain << (up->objectName().isEmpty() ? QString::fromLatin1(up->metaObject()->className()) : up->objectName());
        parts << QStringLiteral("%1 hidden(%2)").arg(QLatin1String(name), chain.join(QLatin1Char('<')));
        continue;
      }
      const QPoint at = widget->mapToGlobal(QPoint(0, 0));
      parts << QStringLiteral("%1 %2 %3 %4 %5").arg(QLatin1String(name)).arg(at.x()).arg(at.y()).arg(widget->width()).arg(widget->height());
    }
    if (mRatingWidget && mRatingWidget->isVisible())
      for (int n = 1; n <= 5; ++n) {
        const QRect star = mRatingWidget->starRect(n).translated(mRatingWidget->mapToGlobal(QPoint(0, 0)));
        parts << QStringLiteral("star%1 %2 %3 %4 %5").arg(n).arg(star.x()).arg(star.y()).arg(star.width()).arg(star.height());
      }
    BRDetailViewTrace::line(QStringLiteral("controls ") + parts.join(QStringLiteral(" ")));
  });
}

// ---- zoom slider ----

void BRDetailViewController::updateZoomSlider(float magnification) {
  ZarvoSmallBigSliderWidget* slider = mHost ? mHost->smoothZoomSliderWidget() : nullptr;
  // Traced before the checks below, so the zoom is recorded even when the view is inactive or the
  // host has no slider.
  if (mViewController && BRDetailViewTrace::on())
    BRDetailViewTrace::line(QStringLiteral("zoom %1 fit %2")
                                .arg(double(magnification), 0, 'f', 3)
                                .arg(double(mViewController->calcFitMag()), 0, 'f', 3));
  if (!slider || !mViewController || !mActive) return;
  // Both setRange and setValue can emit valueChanged, which would lead through onZoomSliderChanged
  // to another zoom while this one is being shown.
  const QSignalBlocker quiet(slider);
  // From the fit to 100 %, in percent (the view goes no further in).
  const float fit = mViewController->calcFitMag();
  // The fit is cut down to whole percent and held to 1 to 100. A fit of 0.256 gives 25 and one of
  // 0.004 gives 1; a fit of 1.5 gives 100, which leaves the slider a single position.
  const int minimum = std::clamp(int(fit * 100.0f), 1, 100);
  if (slider->minimum() != minimum || slider->maximum() != 100) slider->setRange(minimum, 100);
  slider->setInvertedAppearance(false);
  // Zero or less means the fit, shown as the lowest position. Other values are rounded, so 0.337
  // becomes 34, and the slider itself holds them to its range.
  slider->setValue(magnification <= 0.0f ? minimum : int(std::lround(magnification * 100.0f)));
}

void BRDetailViewController::onZoomSliderChanged(int percent) {
  if (!mActive || !mViewController) return;
  const float fit = mViewController->calcFitMag();
  // Cuts the fit to whole percent as updateZoomSlider does, so that the lowest position means the
  // fit itself. With a fit of 0.256, position 25 calls zoomFit and 26 calls zoomMag(0.26).
  if (percent <= int(fit * 100.0f))
    zoomFit();
  else
    zoomMag(float(percent) / 100.0f);
}

// ---- titles ----

QString BRDetailViewController::aspectSuffix() const {
  const bool shown = mImageState != kStateNone && !mShowingImageOnly && !mDocBounds.isEmpty();
  if (!mLoadedActualPixels && !shown) return {};
  if (!mViewController) return {};
  float magnification = mViewController->magnification();
  // The view reports 0 while it follows the fit, so the real factor is worked out for the title: a
  // fit of 0.256 reads "@26%".
  if (magnification == 0.0f) magnification = mViewController->calcFitMag();
  return tr("@") + QString::number(double(magnification) * 100.0, 'f', 0) + tr("%");
}

QString BRDetailViewController::windowTitleSuffix() const {
  if (!mController || !mIterator) return {};
  // The title follows the iterator's photo, not mCurrentKey.
  const QVExploreKey key = mIterator->current();
  QVExploreService* service = QVExploreService::sharedInstance();
  if (!key.isValid() || !service) return {};
  QVExploreBaseItem* item = nullptr;
  if (service->readCopy(key, 0, &item) != 0 || !item) return {};
  // The name is copied out before the item is released. An item without a name is titled by its
  // file name.
  const QString name = item->name().isEmpty() ? item->path().filename() : item->name();
  item->Release();
  return name + aspectSuffix();
}

// ---- masks ----

void BRDetailViewController::enableMask(bool clipping, bool on) {
  // Without a document the request is dropped and not kept for later, so it has to be made again
  // once one is loaded.
  if (!mDoc || !mHost) return;
  HMDocMgr* docs = HMDocMgr::sharedInstance();
  HMDoc* previous = docs->current();
  // The host's mask calls take no document, so this view's is made the current one around them.
  // Every way out after this line must put the previous one back, or other users of the current
  // document would get this photo's.
  docs->setCurrent(mDoc, false);
  if (clipping)
    mHost->enableClippingMask(on);
  else
    mHost->enableFocusPeakingMask(on);
  docs->setCurrent(previous, false);
}

void BRDetailViewController::enableClippingMask(bool on) { enableMask(true, on); }

void BRDetailViewController::enableFocusPeakingMask(bool on) { enableMask(false, on); }
