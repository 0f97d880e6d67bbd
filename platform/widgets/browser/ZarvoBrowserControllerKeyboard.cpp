// The grid controller's keyboard and mouse: arrows, Page Up/Down, Home/End with Shift and Ctrl;
// click, Ctrl-click, Shift-click, rubber band, double click, right click, clicks on cell controls.
#include <QApplication>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

#include "BrowserItem.h"
#include "QVSelection.h"
#include "ZarvoBrowserController.h"
#include "ZarvoGraphicsView.h"

// Returning true keeps an event from the view; false lets it go on as usual. Keys are taken on the
// view itself, while mouse and drag events are taken on its viewport, where a scroll area receives
// them.
bool ZarvoBrowserController::eventFilter(QObject* watched, QEvent* event) {
  if (!fView) return false;
  if (watched == fView && event->type() == QEvent::KeyPress) return handleKey(static_cast<QKeyEvent*>(event));
  // Qt sends this to every widget of a window that moved to another screen.
  if (watched == fView && event->type() == QEvent::ScreenChangeInternal) {
    refreshDevicePixelRatio();
    return false;
  }
  if (watched != fView->viewport()) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::MouseButtonDblClick:
      return handleMouse(static_cast<QMouseEvent*>(event));
    case QEvent::DragEnter:
    case QEvent::DragMove:
      return handleDragMove(static_cast<QDropEvent*>(event));
    case QEvent::Drop:
      return handleDrop(static_cast<QDropEvent*>(event));
    default:
      return false;
  }
}

// Works in three steps: a start index, a target index, then a selection that depends on the
// modifiers. Returning false, as for an empty grid or an unhandled key, leaves the key to the
// view.
bool ZarvoBrowserController::handleKey(QKeyEvent* event) {
  const int n = count();
  if (n == 0) return false;
  const int perLine = fLayout.isOneRow() ? 1 : fLayout.columns();
  // With 5 columns and 4 screen lines a page is 20 cells; in one row perLine is 1, so it is 4.
  const int page = fLayout.screenLines() * perLine;
  int from = fCurrent;
  // The remembered index may no longer fit the list, so the most selected cell stands in. If from
  // is still negative, arrows and page keys start at cell 0.
  if (from < 0 || from >= n) from = indexOfKey(mostSelectedKey());
  const bool oneRow = fLayout.isOneRow();
  int target = -1;
  switch (event->key()) {
    case Qt::Key_Left:
      target = from < 0 ? 0 : from - 1;
      break;
    case Qt::Key_Right:
      target = from < 0 ? 0 : from + 1;
      break;
    case Qt::Key_Up:
      if (oneRow) return false;
      target = from < 0 ? 0 : from - perLine;
      break;
    case Qt::Key_Down:
      if (oneRow) return false;
      target = from < 0 ? 0 : from + perLine;
      break;
    case Qt::Key_PageUp:
      target = from < 0 ? 0 : from - page;
      break;
    case Qt::Key_PageDown:
      target = from < 0 ? 0 : from + page;
      break;
    case Qt::Key_Home:
      target = 0;
      break;
    case Qt::Key_End:
      target = n - 1;
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
      // Return opens the most selected item as a double click on it would.
      const QVExploreKey most = mostSelectedKey();
      // Enter on the keypad carries KeypadModifier, so that one is masked out before checking that
      // no modifier is held.
      if (!most.isValid() || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
      event->accept();
      emit itemDoubleClicked(most);
      return true;
    }
    default:
      return false;
  }
  // Moving past an end stops at it (a line up from the first line stays put).
  if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
    // Going back to the start keeps the column: with 12 cells in 5 columns, Down from 10 gives 15
    // and stays at 10, where the clamp below would move it to 11.
    if (target < 0 || target >= n) target = from;
  }
  target = std::clamp(target, 0, n - 1);
  const Qt::KeyboardModifiers mods = event->modifiers();
  if (mods & Qt::ShiftModifier) {
    // The anchor stays put while Shift is held, so the range can shrink again: from anchor 4, a
    // target of 6 selects 4 to 6, and then Left selects 4 to 5.
    const int anchor = fAnchor >= 0 ? fAnchor : (from >= 0 ? from : target);
    QList<int> indexes;
    for (int i = std::min(anchor, target); i <= std::max(anchor, target); ++i) indexes.append(i);
    fAnchor = anchor;
    applySelection(indexes, target);
  } else if (mods & Qt::ControlModifier) {
    QList<int> indexes = selectedIndexes();
    if (!indexes.contains(target)) indexes.append(target);
    applySelection(indexes, target);
    fAnchor = target;
  } else {
    applySelection({target}, target);
    fAnchor = target;
  }
  fCurrent = target;
  scrollToIndex(target);
  event->accept();
  return true;
}

// A left press records its position, index and modifiers and starts either a drag candidate or a
// rubber band; the moves and the release that follow act on that state.
bool ZarvoBrowserController::handleMouse(QMouseEvent* event) {
  const QPointF scenePos = fView->mapToScene(event->position().toPoint());
  const int index = fLayout.indexAt(scenePos);
  switch (event->type()) {
    case QEvent::MouseButtonDblClick:
      if (event->button() == Qt::LeftButton && index >= 0) {
        // A check box clicked twice is turned over twice, not a double click on the cell.
        BrowserItem* item = itemForIndex(index);
        if (item && item->clickCheckbox(scenePos - item->pos())) return true;
        emit itemDoubleClicked(fKeys.at(index));
      }
      return true;
    case QEvent::MouseButtonPress: {
      fView->setFocus(Qt::MouseFocusReason);
      if (event->button() == Qt::RightButton) {
        // A right click on an unselected cell selects it first; on a selected cell the whole
        // selection stays as it is.
        if (index >= 0 && (!fSelection || fSelection->state(fKeys.at(index)) == kQVSelectionStateNone)) {
          selectByClick(index, Qt::NoModifier);
        }
        if (event->modifiers() & Qt::ShiftModifier) {
          shiftRightClickSlot(event->globalPosition().toPoint());
        } else {
          rightClickSlot(event->globalPosition().toPoint());
        }
        return true;
      }
      if (event->button() != Qt::LeftButton) return false;
      if (index >= 0) {
        BrowserItem* item = itemForIndex(index);
        // A control that takes the click ends the press here, before any selection, drag or band
        // begins. The position is passed relative to the cell.
        if (item && item->clickControl(scenePos - item->pos())) return true;
      }
      fPressPos = event->position().toPoint();
      fPressIndex = index;
      fPressModifiers = event->modifiers();
      if (index >= 0) {
        const bool selected = fSelection && fSelection->state(fKeys.at(index)) != kQVSelectionStateNone;
        // A press on a selected cell may start a drag of the whole selection: the click takes
        // effect on release.
        if (!(selected && fPressModifiers == Qt::NoModifier)) {
          selectByClick(index, fPressModifiers);
          // Marks the click as done, so that the release does not repeat it without its modifiers.
          // A drag can still start.
          fPressIndex = -1;
        }
        fDragCandidate = true;
      } else {
        fBanding = true;
        fBandOrigin = scenePos;
        const bool additive = fPressModifiers & Qt::ControlModifier;
        fBandBase = additive ? selectedIndexes() : QList<int>();
        if (!additive) clearSelection();
      }
      return true;
    }
    case QEvent::MouseMove: {
      if (fDragCandidate && (event->buttons() & Qt::LeftButton) &&
          (event->position().toPoint() - fPressPos).manhattanLength() >= QApplication::startDragDistance()) {
        // Cleared before startDrag, which blocks in the drag's own event loop; a later release
        // must not count as a click on the pressed cell.
        fDragCandidate = false;
        fPressIndex = -1;
        startDrag();
        return true;
      }
      if (fBanding) {
        // Normalized because the band may be pulled up or left: from (200,150) to (50,40) it is
        // 150 by 110 at (50,40).
        const QRectF band = QRectF(fBandOrigin, scenePos).normalized();
        if (!fBandItem) {
          fBandItem = fGraphicsScene->addRect(
              QRectF(), QPen(fTheme.rubberBand),
              QColor(fTheme.rubberBand.red(), fTheme.rubberBand.green(), fTheme.rubberBand.blue(), 60));
          fBandItem->setZValue(10);
        }
        fBandItem->setRect(band);
        fBandItem->setVisible(true);
        // The modifiers of the press decide, so letting go of Ctrl midway changes nothing.
        selectByBand(band, fPressModifiers & Qt::ControlModifier);
        return true;
      }
      return false;
    }
    case QEvent::MouseButtonRelease: {
      if (event->button() != Qt::LeftButton) return false;
      // Reached with a valid index only after a plain press on a selected cell that did not become
      // a drag.
      if (fDragCandidate && fPressIndex >= 0) selectByClick(fPressIndex, Qt::NoModifier);
      fDragCandidate = false;
      fPressIndex = -1;
      if (fBanding) {
        fBanding = false;
        if (fBandItem) fBandItem->setVisible(false);
      }
      return true;
    }
    default:
      return false;
  }
}
