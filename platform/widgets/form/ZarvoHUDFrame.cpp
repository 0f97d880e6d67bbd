// The floating panels' base: its frame and the drag by its background.
#include "ZarvoHUDFrame.h"

#include <QMouseEvent>

#include <algorithm>

// Moves a panel within its parent as it is dragged: the press stores the grabbed point in panel
// coordinates, and each move puts that point back under the pointer.
ZarvoHUDFrame::ZarvoHUDFrame(QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::StyledPanel);
  setAutoFillBackground(true);
}

ZarvoHUDFrame::~ZarvoHUDFrame() = default;

void ZarvoHUDFrame::mousePressEvent(QMouseEvent* event) {
  fGrab = event->position().toPoint();
  QFrame::mousePressEvent(event);
}

void ZarvoHUDFrame::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton) || !parentWidget()) return QFrame::mouseMoveEvent(event);
  QPoint to = mapToParent(event->position().toPoint() - fGrab);
  const QSize room = parentWidget()->size() - size();
  // An 800 wide parent and a 200 wide panel allow x from 0 to 600; a panel larger than its parent
  // stays at 0.
  to.setX(std::clamp(to.x(), 0, std::max(0, room.width())));
  to.setY(std::clamp(to.y(), 0, std::max(0, room.height())));
  move(to);
}
