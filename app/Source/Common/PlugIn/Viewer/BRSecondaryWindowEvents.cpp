// The second display's window shortcuts and its coupling to the main window: its own keys for
// pages, zoom, thumbnail size, full-screen preview and quick edits; every other key goes to the
// main window; minimising, restoring and raising the two windows together.
#include <QEvent>
#include <QKeyEvent>
#include <QShortcut>
#include <QWindowStateChangeEvent>

#include "BRFullscreenPreviewController.h"
#include "BRSecondaryWindow.h"
#include "BRSecondaryWindowController.h"
#include "QVKeySequence.h"
#include "QVQtSysInfo.h"
#include "QVShortcutManager.h"
#include "ZarvoMainWindow.h"
#include "ZarvoSmallBigSliderWidget.h"
#include "ZarvoViewModeWidget.h"

namespace {
// The manager's ids of the like keys, by which remapped keys reach this window.
constexpr int kSecondaryLikeShortcutId = 193;
constexpr int kSecondaryDislikeShortcutId = 194;
constexpr int kSecondaryClearLikeShortcutId = 195;
}  // namespace

// The new shortcut belongs to this window and fires only while the window is active. It is
// appended to mShortcuts, and setupShortcutOverrides relies on that order when it tags the last
// entries.
QShortcut* BRSecondaryWindow::addShortcut(const QKeySequence& sequence, void (BRSecondaryWindow::*action)()) {
  auto* shortcut = new QShortcut(sequence, this);
  shortcut->setContext(Qt::WindowShortcut);
  connect(shortcut, &QShortcut::activated, this, action);
  mShortcuts.append(shortcut);
  return shortcut;
}

void BRSecondaryWindow::setupShortcutOverrides() {
  using W = BRSecondaryWindow;
  // Several keys may lead to one slot: Escape works like the thumbnail key, Space like the photo
  // key.
  addShortcut(QVKeySequence::kViewModeThumbnail(), &W::onGridShortcut);
  addShortcut(QKeySequence(Qt::Key_Escape), &W::onGridShortcut);
  addShortcut(QVKeySequence::kViewModePhoto(), &W::onPhotoShortcut);
  addShortcut(QKeySequence(Qt::Key_Space), &W::onPhotoShortcut);
  addShortcut(QVKeySequence::kViewModeCompare(), &W::onCompareShortcut);
  addShortcut(QVKeySequence::kThumbnailsBiggerPlus(), &W::onThumbnailsBigger);
  addShortcut(QVKeySequence::kThumbnailsBiggerEqual(), &W::onThumbnailsBigger);
  addShortcut(QVKeySequence::kThumbnailsSmaller(), &W::onThumbnailsSmaller);
  addShortcut(QVKeySequence::kZoomInPlus(), &W::onZoomIn);
  addShortcut(QVKeySequence::kZoomInEqual(), &W::onZoomIn);
  addShortcut(QVKeySequence::kZoomOut(), &W::onZoomOut);
  addShortcut(QVKeySequence::kZoomFitToScreen(), &W::onZoomFit);
  addShortcut(QVKeySequence::kZoomActualPixels(), &W::onZoomActualPixels);
  addShortcut(QVKeySequence::kFullScreenPreview(), &W::onFullScreenPreview);
  // The like, dislike and clear sequences must stay last in this array and in this order, because
  // the loop below finds their shortcuts by counting back from the end of mShortcuts.
  const QKeySequence metadata[] = {QVKeySequence::kStars1(), QVKeySequence::kStars2(), QVKeySequence::kStars3(),
                                   QVKeySequence::kStars4(), QVKeySequence::kStars5(), QVKeySequence::kRed(),
                                   QVKeySequence::kYellow(),  QVKeySequence::kGreen(),  QVKeySequence::kBlue(),
                                   QVKeySequence::kPurple(),  QVKeySequence::kLike(),   QVKeySequence::kDislike(),
                                   QVKeySequence::kClearLikeDislike()};
  for (const QKeySequence& sequence : metadata) addShortcut(sequence, &W::onMetadataShortcut);
  // With n shortcuts in the list, n-3 gets id 193, n-2 gets 194 and n-1 gets 195. Adding another
  // shortcut between the metadata loop and this step would put the ids on the wrong keys.
  const int likeIds[] = {kSecondaryLikeShortcutId, kSecondaryDislikeShortcutId, kSecondaryClearLikeShortcutId};
  for (int i = 0; i < 3; ++i)
    mShortcuts.at(mShortcuts.size() - 3 + i)->setProperty(kShortcutManagerShortcutKeyProperty, likeIds[i]);
}

void BRSecondaryWindow::registerShortcuts() {
  // The manager gets the shortcuts first and the map is built afterwards, so the map holds the
  // keys they carry after registration. Shortcuts without a key are left out.
  QVShortcutManager::instance()->registerShortcuts(mShortcuts);
  mShortcutMap.clear();
  for (QShortcut* shortcut : std::as_const(mShortcuts))
    if (!shortcut->key().isEmpty()) mShortcutMap.insert(shortcut->key(), shortcut);
}

void BRSecondaryWindow::unregisterShortcuts() {
  QVShortcutManager::instance()->unregisterShortcuts(mShortcuts);
  // With the map empty, forwardShortcutToMainWindow treats no key as this window's own.
  mShortcutMap.clear();
}

// ---- the shortcuts' actions ----

void BRSecondaryWindow::onGridShortcut() { mSharedViewModeWidget->setViewMode(ZarvoViewModeWidget::GridMode, true); }

void BRSecondaryWindow::onPhotoShortcut() {
  // The photo page opens only if the controller agrees; otherwise the key leaves the current page
  // as it is.
  if (mController && mController->canOpenDetailView())
    mSharedViewModeWidget->setViewMode(ZarvoViewModeWidget::DetailMode, true);
}

void BRSecondaryWindow::onCompareShortcut() {
  mSharedViewModeWidget->setViewMode(ZarvoViewModeWidget::CompareMode, true);
}

// The grid's slider is inverted: bigger thumbnails are fewer columns.
void BRSecondaryWindow::onThumbnailsBigger() {
  // At the slider's minimum the thumbnails are as big as they get, and outside the grid page the
  // key does nothing.
  if (!isGridView() || mGridViewZoomSlider->value() <= mGridViewZoomSlider->minimum()) return;
  mGridViewZoomSlider->triggerAction(QAbstractSlider::SliderSingleStepSub);
}

void BRSecondaryWindow::onThumbnailsSmaller() {
  if (!isGridView() || mGridViewZoomSlider->value() >= mGridViewZoomSlider->maximum()) return;
  mGridViewZoomSlider->triggerAction(QAbstractSlider::SliderSingleStepAdd);
}

void BRSecondaryWindow::onZoomIn() {
  // The grid page has no photo to magnify, so this and the other zoom keys act on the photo and
  // compare pages alone.
  if (mController && (isDetailView() || isCompareView())) mController->zoomInAtCenter();
}

void BRSecondaryWindow::onZoomOut() {
  if (mController && (isDetailView() || isCompareView())) mController->zoomOutAtCenter();
}

void BRSecondaryWindow::onZoomFit() {
  if (mController && (isDetailView() || isCompareView())) mController->zoomFit();
}

void BRSecondaryWindow::onZoomActualPixels() {
  if (mController && (isDetailView() || isCompareView())) mController->zoomActualPixels();
}

void BRSecondaryWindow::onFullScreenPreview() { BRFullscreenPreviewController::sharedInstance()->toggleFullScreenPreview(); }

void BRSecondaryWindow::onMetadataShortcut() {
  // One slot serves all the rating, label and like keys; the sender tells which was pressed. A
  // direct call has no sender and does nothing.
  auto* shortcut = qobject_cast<QShortcut*>(sender());
  if (shortcut && mController) mController->handleMetadataShortcuts(shortcut->key());
}

// ---- events ----

bool BRSecondaryWindow::forwardShortcutToMainWindow(QKeyEvent* event, bool& aboutToTrigger) const {
  aboutToTrigger = false;
  // The sequence is built from a single key combination, so only shortcuts of one chord can match
  // the map.
  const QKeySequence sequence(event->keyCombination());
  if (mShortcutMap.contains(sequence)) return false;
  // On macOS a key with any modifier, or Delete, is only announced to the main window; on other
  // platforms, and for plain keys, the main window is asked to run it.
  if (QVQtSysInfo::isMacPlatform() && (event->modifiers() != Qt::NoModifier || event->key() == Qt::Key_Delete))
    aboutToTrigger = true;
  return true;
}

void BRSecondaryWindow::updateWindowZOrder(QWidget* front, QWidget* other) {
  // A full-screen window in front leaves the stacking as it is.
  if (!front || front->isFullScreen()) return;
  // The other window is raised first and the front one last, so both come above other
  // applications' windows while the activated one ends on top. A hidden or full-screen partner is
  // not raised.
  if (other && other->isVisible() && !other->isFullScreen()) other->raise();
  front->raise();
}

bool BRSecondaryWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == this) {
    switch (event->type()) {
      // Qt sends this event before it looks for a matching shortcut, which makes it the place to
      // hand on keys this window does not own.
      case QEvent::ShortcutOverride: {
        auto* key = static_cast<QKeyEvent*>(event);
        bool aboutToTrigger = false;
        if (forwardShortcutToMainWindow(key, aboutToTrigger)) {
          if (mMainWindow) {
            const QKeySequence sequence(key->keyCombination());
            if (aboutToTrigger)
              mMainWindow->emitAboutToTriggerShortcut(sequence);
            else
              mMainWindow->triggerActionOrShortcut(sequence);
          }
          // The event is left ignored so that it does not claim the key as plain input, and
          // returning true keeps it from this window's own handlers.
          event->ignore();
          return true;
        }
        break;
      }
      case QEvent::WindowStateChange:
        // Minimising goes both ways: this window takes the main one down with it, and the main
        // window's branch below does the reverse.
        if (isMinimized()) {
          if (mMainWindow) mMainWindow->showMinimized();
        } else if (!mMainWindow || !mMainWindow->isMinimized()) {
          // Settings are saved only while neither window is minimised, so a state change during a
          // joint minimise does not overwrite the stored placement.
          saveWindowSettings();
        }
        break;
      case QEvent::WindowActivate:
        updateWindowZOrder(this, mMainWindow);
        ZarvoMainWindow::setActiveWindow(this);
        break;
      default:
        break;
    }
  } else if (watched == mMainWindow) {
    switch (event->type()) {
      case QEvent::WindowStateChange: {
        const auto* change = static_cast<QWindowStateChangeEvent*>(event);
        // A notification that leaves the state as it was must not minimise or restore this window
        // again.
        if (change->oldState() == mMainWindow->windowState()) break;
        if (mMainWindow->isMinimized()) {
          // A second window that is hidden stays hidden when the main one is minimised.
          if (isVisible()) showMinimized();
        } else if (isVisible() || isMinimized()) {
          // This runs for any real state change of the main window that does not end minimised,
          // such as a return from the dock or a switch to maximised.
          restoreWindowSettings();
        }
        break;
      }
      case QEvent::WindowActivate:
        updateWindowZOrder(mMainWindow, this);
        ZarvoMainWindow::setActiveWindow(mMainWindow);
        break;
      default:
        break;
    }
  }
  // Events not consumed above, including the window state and activation ones, still get the
  // dialog's normal filtering.
  return QDialog::eventFilter(watched, event);
}
