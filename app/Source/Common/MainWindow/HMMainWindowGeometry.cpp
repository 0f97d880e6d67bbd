// The main window's geometry and state: put back at the first show, checked against the screens
// of now, saved after the launch on resizes, moves and state changes; the bumpers' widths, the
// filmstrip's proportions, a move to another screen and a language change.
#include <QCursor>
#include <QGuiApplication>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>

#include <algorithm>

#include "HMConduitMgr.h"
#include "HMMainWindow.h"
#include "HMPluginMgr.h"
#include "HMProxyMgr.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "HMSoftProof.h"
#include "QVQtUpdatesBlocker.h"
#include "ZarvoFilmstrip.h"
#include "ZarvoToolButton.h"
#include "ui_HMMainWindow.h"

namespace {

// The size a first launch gets when the screen has room for it.
constexpr int kGeometryDefaultWidth = 1280;
constexpr int kGeometryDefaultHeight = 720;
// A stored size beyond this is from elsewhere (a hand-edited file, another machine).
constexpr int kGeometryLargestSide = 16384;
// Where a window stored on a screen that is gone opens.
const QPoint kGeometryOffScreenPosition(16, 48);
// The bumpers' smallest width while the tool-well buttons show their labels.
constexpr int kGeometryLabelledBumperWidth = 60;

int GeometryClamp(int value, int low) {
  return value < low ? low : (value > kGeometryLargestSide ? kGeometryLargestSide : value);
}

// The largest minimum-size-hint width among the tool buttons below widget.
int GeometryWidestToolButton(const QWidget* widget) {
  int widest = 0;
  for (const ZarvoToolButton* button : widget->findChildren<ZarvoToolButton*>())
    widest = std::max(widest, button->minimumSizeHint().width());
  return widest;
}

}  // namespace

HMMainWindow::PlacedGeometry HMMainWindow::placeWindow(const QPoint& position, const QSize& size,
                                                       const QRect& available, const QList<QRect>& screens,
                                                       const QSize& minimum) {
  PlacedGeometry placed;
  // A screen smaller than the window's minimum (a laptop's 1366 x 768) bounds it: the window is
  // never made larger than the area it can be seen in.
  placed.minimum = available.isEmpty() ? minimum : minimum.boundedTo(available.size());
  if (position != QPoint(-1, -1)) {
    placed.size = QSize(GeometryClamp(size.width(), placed.minimum.width()),
                        GeometryClamp(size.height(), placed.minimum.height()));
    const QRect frame(position, placed.size);
    bool onScreen = false;
    for (const QRect& screen : screens) onScreen = onScreen || screen.intersects(frame);
    placed.position = onScreen ? position : kGeometryOffScreenPosition;
    return placed;
  }
  // None stored: the default size where the screen has room for it, else the whole available
  // area; never below the window's minimum nor beyond the area, centred in it.
  placed.stored = true;
  const QSize wanted = available.contains(QPoint(kGeometryDefaultWidth, kGeometryDefaultHeight), true)
                           ? QSize(kGeometryDefaultWidth, kGeometryDefaultHeight)
                           : available.size();
  placed.size = wanted.expandedTo(placed.minimum);
  if (available.isEmpty()) {
    placed.position = available.topLeft();
    return placed;
  }
  placed.position = QPoint((available.left() + available.right()) / 2 - (placed.size.width() - 1) / 2,
                           (available.top() + available.bottom()) / 2 - (placed.size.height() - 1) / 2);
  return placed;
}

HMMainWindow::FramedGeometry HMMainWindow::fitFrameInArea(const QRect& box, const QMargins& frame,
                                                           const QRect& available, const QSize& minimum) {
  FramedGeometry fitted;
  fitted.box = box;
  if (available.isEmpty()) {
    fitted.minimum = minimum;
    return fitted;
  }
  // A 1280 x 800 laptop screen: the title bar would push the window's bottom bar off it.
  const QSize room = available.size().shrunkBy(frame).expandedTo(QSize(1, 1));
  fitted.minimum = minimum.boundedTo(room);
  fitted.box.setSize(box.size().boundedTo(room));
  const QRect inner = available.marginsRemoved(frame);
  if (fitted.box.right() > inner.right()) fitted.box.moveRight(inner.right());
  if (fitted.box.bottom() > inner.bottom()) fitted.box.moveBottom(inner.bottom());
  if (fitted.box.left() < inner.left()) fitted.box.moveLeft(inner.left());
  if (fitted.box.top() < inner.top()) fitted.box.moveTop(inner.top());
  return fitted;
}

bool HMMainWindow::keepFrameOnScreen() {
  QScreen* shown = screen();
  if (!shown || !isVisible()) return false;
  const QRect box = geometry();
  const QRect framed = frameGeometry();
  const QMargins frame(box.left() - framed.left(), box.top() - framed.top(), framed.right() - box.right(),
                       framed.bottom() - box.bottom());
  if (frame.isNull()) return false;
  const FramedGeometry fitted =
      fitFrameInArea(box, frame, shown->availableGeometry(), QSize(kMinimumWidth, kMinimumHeight));
  if (minimumSize() != fitted.minimum) setMinimumSize(fitted.minimum);
  // Maximised or full screen, the window manager sizes it once the minimum lets it.
  if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)) return true;
  if (fitted.box != box) setGeometry(fitted.box);
  return true;
}

void HMMainWindow::restoreWindowStatePositionAndSize() {
  QVQtUpdatesBlocker blocker(this);
  HMSettings* settings = HMSettings::sharedInstance();
  settings->readWindowSettings();
  QScreen* primary = QGuiApplication::primaryScreen();
  if (!primary) return;
  QList<QRect> screens;
  for (const QScreen* screen : QGuiApplication::screens()) screens.append(screen->geometry());
  const PlacedGeometry placed =
      placeWindow(settings->mainWindowPosition(), settings->mainWindowSize(), primary->availableGeometry(), screens,
                  QSize(kMinimumWidth, kMinimumHeight));
  setMinimumSize(placed.minimum);
  if (placed.stored) {
    settings->setMainWindowPosition(placed.position);
    settings->setMainWindowSize(placed.size);
    settings->writeWindowSettings();
  }
  setGeometry(QRect(placed.position, placed.size));
  logWindowDimensions(placed.position, placed.size);
  // The screen the window opens on counts as the one it was on: only a drag to another one is
  // a screen change.
  mCurrentScreen = QGuiApplication::screenAt(placed.position);
  mPreviousScreen = mCurrentScreen;
  setWindowState(Qt::WindowStates(int(settings->mainWindowState() & Qt::WindowMaximized)));
}

void HMMainWindow::saveWindowStatePositionAndSize() {
  if (!mLaunched) return;
  HMSettings* settings = HMSettings::sharedInstance();
  // Full screen is not a place of the window's own: what is kept is the place before it.
  if (windowState() & Qt::WindowFullScreen) return;
  const uint state = uint(windowState() & Qt::WindowMaximized);
  if (!isMaximizingWindow() && state == 0) {
    const QRect box = isLeavingFullScreen() ? geometryBeforeFullScreen() : geometry();
    settings->setMainWindowPosition(box.topLeft());
    settings->setMainWindowSize(box.size());
  }
  settings->setMainWindowState(state);
  settings->writeWindowSettings();
}

void HMMainWindow::logWindowDimensions(const QPoint&, const QSize&) {}

void HMMainWindow::showEvent(QShowEvent* event) {
  ZarvoMainWindow::showEvent(event);
  if (!mFirstShow) return;
  updateLeftAndRightBumperMinimumWidth();
  restoreWindowStatePositionAndSize();
  mFirstShow = false;
  // The frame comes with the window manager's answer to the mapping: looked for a few times.
  mFrameLooks = 0;
  mFrameTimer.start();
  if (QScreen* shown = screen())
    connect(shown, &QScreen::availableGeometryChanged, this, [this] { keepFrameOnScreen(); });
}

void HMMainWindow::changeEvent(QEvent* event) {
  ZarvoMainWindow::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange) {
    // Maximised: the state alone, kept at once. Back to normal: kept with the place once the
    // window manager's resize back has come (before it, the geometry is still the screen's).
    if (windowState() & Qt::WindowMaximized)
      saveWindowStatePositionAndSize();
    else
      mWindowSaveTimer.start();
    onWindowStateChanged(windowState());
  } else if (event->type() == QEvent::LanguageChange && ui) {
    // The form's texts again; the title is the window's own, not the form's.
    const QString title = windowTitle();
    ui->retranslateUi(this);
    setWindowTitle(title);
  }
}

void HMMainWindow::onWindowStateChanged(Qt::WindowStates state) {
  if (!mPluginMinimizedWindow) return;
  if (state != Qt::WindowMinimized && !HMPluginMgr::sharedInstance()->curPlugin() && !HMProxyMgr::isRunning() &&
      !HMConduitMgr::sharedInstance()->isBusy())
    HMPluginMgr::sharedInstance()->switchToDefaultPlugin();
  mPluginMinimizedWindow = false;
}

void HMMainWindow::resizeEvent(QResizeEvent* event) {
  FitBottomBarToWidth(event->size().width());
  if (!mLaunched) {
    event->ignore();
    return;
  }
  const int height = event->size().height();
  if (mFilmstrip && mFilmstrip->widget() && height > 0) {
    ui->mTopWidget->setMinimumHeight(height / 2);
    mFilmstrip->widget()->setMaximumHeight(height / 3);
  }
  ZarvoMainWindow::resizeEvent(event);
  // A window manager that maximises may resize the window before it says so: kept at once, the
  // screen's size would become the window's normal size.
  if (isVisible() && !mMoving) mWindowSaveTimer.start();
}

void HMMainWindow::moveEvent(QMoveEvent* event) {
  if (!mLaunched) {
    event->ignore();
    return;
  }
  ZarvoMainWindow::moveEvent(event);
  if (!isVisible()) return;
  if (!mMoving) mWindowSaveTimer.start();
  mMoving = true;
  if (QGuiApplication::screens().size() >= 2) {
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (screen && screen != mPreviousScreen) {
      if (!mScreenChange) onScreenChanged(screen);
      mScreenChange = true;
    }
  }
  // A move the window sees no mouse button for (a program's move, or a window manager that
  // holds the pointer) sends no release: the drag ends with the move itself.
  if (QGuiApplication::mouseButtons() == Qt::NoButton) EndWindowDrag();
}

void HMMainWindow::EndWindowDrag() {
  mMoving = false;
  if (!mScreenChange) return;
  saveWindowStatePositionAndSize();
  mCurrentScreen = screen();
  mPreviousScreen = mCurrentScreen;
  mScreenChange = false;
}

bool HMMainWindow::nativeEvent(const QByteArray& eventType, void* message, qintptr* result) {
  return ZarvoMainWindow::nativeEvent(eventType, message, result);
}

void HMMainWindow::onScreenChanged(QScreen* screen) {
  if (!screen || !mSoftProof) return;
  QString name;
  if (HMUtils::GetWidgetColorProfileName(this, name) != 0) return;
  mSoftProof->setDisplayProfileName(name);
  if (isSoftProofEnabled()) softProofUpdate();
}

void HMMainWindow::updateLeftAndRightBumperMinimumWidth() {
  int width = std::max(GeometryWidestToolButton(ui->mLeftBumper), GeometryWidestToolButton(ui->mRightBumper));
  if (HMSettings::sharedInstance()->toolWellButtonLabelsVisible() && width < kGeometryLabelledBumperWidth)
    width = kGeometryLabelledBumperWidth;
  for (QWidget* widget : {static_cast<QWidget*>(ui->mLeftBumper), static_cast<QWidget*>(ui->mRightBumper),
                          static_cast<QWidget*>(ui->mLeftFooterUtilityToolWell),
                          static_cast<QWidget*>(ui->mRightFooterUtilityToolWell)}) {
    widget->setMinimumWidth(width);
    widget->updateGeometry();
  }
}

void HMMainWindow::onHorzSplitterMoved(int, int) { saveSplitterSizes(); }

void HMMainWindow::onVertSplitterMoved(int, int) { saveVertSplitterSizes(); }
