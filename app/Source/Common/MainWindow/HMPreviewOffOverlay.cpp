// The "Preview Off" pill: its form, its place centred near the viewer's lower edge (again at
// each move, resize or showing of the viewer) and the display mode it is told.
#include "HMPreviewOffOverlay.h"

#include <QEvent>

#include "HMEmitter.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"
#include "QVQtSysInfo.h"
#include "ZarvoFont.h"
#include "ui_HMPreviewOffOverlay.h"

// Keeps the pill placed over the viewer and lets it follow. The constructor makes it a child of
// the controller's view, or of the main window when there is none, and installs an event filter on
// that view. Viewer events, display mode changes, updatePosition() and showing the pill all end in
// moveToCenterBottomPos(), which works from previewWidgetGeometry(). Viewer and controller sit in
// QPointers, so calls after either has been destroyed find null.
HMPreviewOffOverlay::HMPreviewOffOverlay(QWidget* mainWindow, QVCoreViewController* controller)
    : QWidget(controller && controller->view() ? static_cast<QWidget*>(controller->view()) : mainWindow,
              Qt::FramelessWindowHint),
      fUi(std::make_unique<Ui_HMPreviewOffOverlay>()),
      fMainWindow(mainWindow),
      fController(controller),
      fViewer(controller ? controller->view() : nullptr) {
  fUi->setupUi(this);
  setObjectName(QStringLiteral("HMPreviewOffOverlay"));
  setFont(ZarvoFont::extraLargeFont());
  if (QVQtSysInfo::windowOpacitySupported()) setAttribute(Qt::WA_TranslucentBackground);
  // Clicks go through to the viewer underneath.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  if (HMEmitter* hub = HMEmitter::getSharedInstance())
    connect(hub, &HMEmitter::displayModeChanged, this, &HMPreviewOffOverlay::updateDisplayMode);
  if (fViewer) fViewer->installEventFilter(this);
  // An explicit hide stops Qt from showing this child together with its parent. The base call
  // leaves fVisible at false.
  QWidget::setVisible(false);
  moveToCenterBottomPos();
}

HMPreviewOffOverlay::~HMPreviewOffOverlay() {
  if (HMEmitter* hub = HMEmitter::getSharedInstance())
    disconnect(hub, &HMEmitter::displayModeChanged, this, &HMPreviewOffOverlay::updateDisplayMode);
  if (fViewer) fViewer->removeEventFilter(this);
}

QString HMPreviewOffOverlay::text() const { return fUi->textLabel->text(); }

QVCoreViewController* HMPreviewOffOverlay::controller() const {
  return qobject_cast<QVCoreViewController*>(fController.data());
}

// Answers null once the controller is gone, even if the view itself still exists.
QWidget* HMPreviewOffOverlay::viewerWidget() const { return controller() ? fViewer.data() : nullptr; }

void HMPreviewOffOverlay::setVisible(bool visible) {
  // Records what was asked for; isVisible() would stay false while a parent is hidden.
  fVisible = visible;
  QWidget::setVisible(visible);
  if (visible) {
    moveToCenterBottomPos();
    raise();
  }
}

void HMPreviewOffOverlay::updateDisplayMode(QVPreviewDisplayMode mode) {
  fDisplayMode = mode;
  moveToCenterBottomPos();
}

void HMPreviewOffOverlay::updatePosition() { moveToCenterBottomPos(); }

QSize HMPreviewOffOverlay::previewWidgetSize() const {
  QWidget* viewer = viewerWidget();
  return viewer ? viewer->size() : QSize();
}

QRect HMPreviewOffOverlay::previewWidgetGeometry() const {
  QWidget* viewer = viewerWidget();
  if (!viewer) return QRect();
  // The pill is the viewer's own child: the viewer's rectangle is its own.
  return parentWidget() == viewer ? viewer->rect() : viewer->geometry();
}

// A 1000 x 800 viewer at (0, 0) and a 200 x 40 pill give x = 500 - 100 = 400 and y = 800 - 40 -
// 100 = 660. Without a valid rectangle all four values are 0, which puts the same pill at (-100,
// -140), above its parent's top edge.
void HMPreviewOffOverlay::moveToCenterBottomPos() {
  const QRect viewer = previewWidgetGeometry();
  const int x = viewer.isValid() ? viewer.x() : 0, y = viewer.isValid() ? viewer.y() : 0;
  const int w = viewer.isValid() ? viewer.width() : 0, h = viewer.isValid() ? viewer.height() : 0;
  move(x + w / 2 - width() / 2, y + h - height() - kBottomGap);
}

bool HMPreviewOffOverlay::eventFilter(QObject* watched, QEvent* event) {
  if (watched == fViewer.data()) {
    const QEvent::Type type = event->type();
    if (type == QEvent::Move || type == QEvent::Resize || type == QEvent::ShowToParent) moveToCenterBottomPos();
  }
  // The event is only observed, so the viewer still receives it.
  return QWidget::eventFilter(watched, event);
}
