// The browse controller's thumbnail-size slider: while the module is active the grid shows the
// remembered number of columns across its width, the slider shows it and a move sets it (fewer
// columns, bigger cells).
#include <QPointer>
#include <QRect>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>

#include "BRCompareController.h"
#include "BRController.h"
#include "BRGridController.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "KTZHost.h"
#include "ZarvoSmallBigSliderWidget.h"

namespace {
constexpr int kGridSliderMinimum = 2;
constexpr int kGridSliderMaximum = 20;
// How long after a size change the cells are traced: the layouts it set off have run by then.
constexpr int kGridSliderTraceDelayMs = 250;
}  // namespace

void BRController::connectZoomSlider() {
  ZarvoSmallBigSliderWidget* slider = mHost ? mHost->smallBigSliderWidget() : nullptr;
  if (!slider) return;
  disconnectZoomSlider();
  // The grid shows the remembered number of columns across its width, and the slider says so.
  const int columns =
      std::clamp(HMSettings::sharedInstance()->lastBrowseGridSetting(), kGridSliderMinimum, kGridSliderMaximum);
  updateGridViewZoomSliderWidget(columns, kGridSliderMinimum, kGridSliderMaximum, tr("Change the size of the thumbnails"));
  if (mGridController && !mDetailViewActive && !mCompareViewActive && !mMapViewActive) {
    mGridController->setColumnsFillWidth(true);
    mGridController->setNumColumns(columns);
  }
  mZoomSliderConnection = connect(slider, &QSlider::valueChanged, this, &BRController::onZoomSliderValueChanged);
}

void BRController::disconnectZoomSlider() {
  if (mZoomSliderConnection) disconnect(mZoomSliderConnection);
  mZoomSliderConnection = {};
}

void BRController::onZoomSliderValueChanged(int value) { setZoomSliderValue(value); }

void BRController::setZoomSliderValue(int value) {
  ZarvoSmallBigSliderWidget* slider = mHost ? mHost->smallBigSliderWidget() : nullptr;
  if (!slider) return;
  const int clamped = std::clamp(value, slider->minimum(), slider->maximum());
  {
    const QSignalBlocker quiet(slider);
    slider->setValue(clamped);
  }
  // The compare view takes the slider as the magnification in percent; the detail view will once
  // it exists; the map takes nothing from it.
  if (mCompareViewActive && mCompareController) {
    mCompareController->zoomMag(float(clamped) / 100.0f, false);
    return;
  }
  if (mDetailViewActive || mCompareViewActive || mMapViewActive || !mGridController) return;
  HMSettings::sharedInstance()->setLastBrowseGridSetting(clamped);
  mGridController->setColumnsFillWidth(true);
  mGridController->setNumColumns(clamped);
  const QRect cell = mGridController->cellRect(0);
  // The cells' new places, as the first screen traced them (test tooling), once the grid's scroll
  // bar has come or gone with the new rows and the cells have their final width.
  if (!HMUtils::startupTraceEnabled()) {
    trace(QStringLiteral("browse: grid columns %1, cell %2x%3").arg(clamped).arg(cell.width()).arg(cell.height()));
    return;
  }
  QPointer<BRController> self(this);
  QTimer::singleShot(kGridSliderTraceDelayMs, this, [self, clamped] {
    if (!self || self->mShutdown || !self->mGridController) return;
    const QRect laid = self->mGridController->cellRect(0);
    self->trace(
        QStringLiteral("browse: grid columns %1, cell %2x%3").arg(clamped).arg(laid.width()).arg(laid.height()));
    self->traceVisibleCells("browse", *self->mGridController);
  });
}

void BRController::updateGridViewZoomSliderWidget(int value, int minimum, int maximum, const QString& toolTip) {
  ZarvoSmallBigSliderWidget* slider = mHost ? mHost->smallBigSliderWidget() : nullptr;
  if (!slider) return;
  const QSignalBlocker quiet(slider);
  slider->setRange(minimum, maximum);
  slider->setSingleStep(1);
  slider->setPageStep(std::max(1, maximum - minimum - 2));
  slider->setValue(value);
  slider->setInvertedAppearance(true);
  if (!toolTip.isEmpty()) slider->setToolTip(toolTip);
}

bool BRController::biggerGridViewThumbnailsPossible() const {
  return mGridController && HMSettings::sharedInstance()->lastBrowseGridSetting() > kGridSliderMinimum;
}

bool BRController::smallerGridViewThumbnailsPossible() const {
  return mGridController && HMSettings::sharedInstance()->lastBrowseGridSetting() < kGridSliderMaximum;
}

void BRController::stepGridColumns(int delta) {
  if (mDetailViewActive || mCompareViewActive || mMapViewActive || !mGridController) return;
  const int columns = std::clamp(HMSettings::sharedInstance()->lastBrowseGridSetting() + delta, kGridSliderMinimum,
                                 kGridSliderMaximum);
  if (mHost && mHost->smallBigSliderWidget()) {
    setZoomSliderValue(columns);
    return;
  }
  HMSettings::sharedInstance()->setLastBrowseGridSetting(columns);
  mGridController->setColumnsFillWidth(true);
  mGridController->setNumColumns(columns);
}
