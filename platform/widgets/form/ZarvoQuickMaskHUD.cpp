// The quick mask's floating panel.
#include "ZarvoQuickMaskHUD.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

ZarvoQuickMaskHUD::ZarvoQuickMaskHUD(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("quickMaskHUD"));
  setFrameShape(QFrame::StyledPanel);
  setAutoFillBackground(true);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(10, 8, 10, 8);
  auto* hint = new QLabel(tr("Paint green over what to keep and red over what to drop, then Apply."), this);
  hint->setWordWrap(true);
  column->addWidget(hint);
  auto* row = new QHBoxLayout();
  fApply = new QPushButton(tr("Apply"), this);
  fApply->setObjectName(QStringLiteral("applyButton"));
  fDone = new QPushButton(tr("Done"), this);
  fDone->setObjectName(QStringLiteral("doneButton"));
  row->addWidget(fApply);
  row->addWidget(fDone);
  column->addLayout(row);
  fDontShow = new QCheckBox(tr("Don't show this panel"), this);
  fDontShow->setObjectName(QStringLiteral("dontShowHUDButton"));
  column->addWidget(fDontShow);
  setFixedWidth(240);
  adjustSize();
}

ZarvoQuickMaskHUD::~ZarvoQuickMaskHUD() = default;

void ZarvoQuickMaskHUD::mousePressEvent(QMouseEvent* event) {
  fGrab = event->position().toPoint();
  QFrame::mousePressEvent(event);
}

void ZarvoQuickMaskHUD::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton) || !parentWidget()) return QFrame::mouseMoveEvent(event);
  QPoint to = mapToParent(event->position().toPoint() - fGrab);
  const QSize room = parentWidget()->size() - size();
  to.setX(std::clamp(to.x(), 0, std::max(0, room.width())));
  to.setY(std::clamp(to.y(), 0, std::max(0, room.height())));
  move(to);
}
