// The widget set's titled pane.
#include "ZarvoPane.h"

#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "ZarvoPaneControlsWidget.h"
#include "ZarvoPanes.h"

// Wraps one controls widget in a header that can open and close it. A ZarvoPaneControlsWidget
// lends its name field and on/off switch to the header and reports changes by signals; another
// widget is shown by its window title in a plain label. refreshHeader brings the header up to date
// in both cases. Open state runs both ways between pane and panel, and mouse events on the header
// reach headerMouse through the event filter.
ZarvoPane::ZarvoPane(QWidget* parent)
    : ZarvoPaneBase(parent),
      fHeader(new QWidget(this)),
      fHeaderLayout(new QHBoxLayout(fHeader)),
      fHeading(new QLabel(fHeader)),
      fExpand(new QToolButton(fHeader)),
      fLayout(new QVBoxLayout(this)) {
  setObjectName(QStringLiteral("ZarvoPane"));
  fLayout->setContentsMargins(0, 0, 0, 0);
  fLayout->setSpacing(2);
  fHeaderLayout->setContentsMargins(4, 2, 4, 2);
  fHeaderLayout->setSpacing(2);
  QFont bold = fHeading->font();
  bold.setBold(true);
  fHeading->setFont(bold);
  fExpand->setObjectName(QStringLiteral("paneExpandButton"));
  fExpand->setArrowType(Qt::DownArrow);
  fExpand->setAutoRaise(true);
  fHeaderLayout->addWidget(fHeading, 1);
  fHeaderLayout->addWidget(fExpand);
  fLayout->addWidget(fHeader);
  connect(fExpand, &QToolButton::clicked, this, [this] { setOpen(!isOpen()); });
  fHeader->installEventFilter(this);
}

ZarvoPane::~ZarvoPane() = default;

void ZarvoPane::setControlsWidget(QWidget* controls) {
  if (fControls) {
    fControls->removeEventFilter(this);
    fLayout->removeWidget(fControls);
  }
  fControls = controls;
  // With no controls the pane has an empty heading and id 0, which means no id.
  if (!controls) {
    fHeading->clear();
    setPaneID(0);
    return;
  }
  controls->setParent(this);
  fLayout->addWidget(controls);
  controls->installEventFilter(this);
  // setParent hides a widget, so it must be shown explicitly; isOpen also relies on this, even
  // while the pane itself is not on screen.
  controls->show();
  if (auto* panel = qobject_cast<ZarvoPaneControlsWidget*>(controls)) {
    setPaneID(panel->widgetID());
    panel->headerNameEdit()->setParent(fHeader);
    panel->onOffButton()->setParent(fHeader);
    // The switch comes first and the name second with the stretch, which leaves the expand button
    // at the right end.
    fHeaderLayout->insertWidget(0, panel->onOffButton());
    fHeaderLayout->insertWidget(1, panel->headerNameEdit(), 1);
    connect(panel, &ZarvoPaneControlsWidget::headerChanged, this, &ZarvoPane::refreshHeader);
    // Pane and panel tell each other without looping: a click calls setOpen(false), which calls
    // setExpanded(false), whose signal calls setOpen(false) again, and that returns because the
    // controls are already hidden.
    connect(panel, &ZarvoPaneControlsWidget::expandedChanged, this, [this](bool open) { setOpen(open); });
  }
  refreshHeader();
}

void ZarvoPane::setLeftWidget(QWidget* widget) {
  // The widget being replaced is deleted, not handed back.
  if (fLeft) fLeft->deleteLater();
  fLeft = widget;
  if (widget) fHeaderLayout->insertWidget(0, widget);
}

void ZarvoPane::setRightWidget(QWidget* widget) {
  if (fRight) fRight->deleteLater();
  fRight = widget;
  // Inserted at the expand button's index, so that button stays rightmost.
  if (widget) fHeaderLayout->insertWidget(fHeaderLayout->indexOf(fExpand), widget);
}

void ZarvoPane::refreshHeader() {
  auto* panel = qobject_cast<ZarvoPaneControlsWidget*>(fControls.data());
  if (panel) {
    fHeading->hide();
    QLineEdit* name = panel->headerNameEdit();
    // setText moves the cursor and drops the selection, so it is called only when the text
    // differs.
    if (name->text() != panel->headerName()) name->setText(panel->headerName());
    // The field shows the text about its cursor (setText leaves it at the end): in a header too
    // narrow for the name its start reads, unless the user is editing it.
    if (!name->hasFocus()) name->setCursorPosition(0);
    // The header's buttons give way to the name: it reads whole (in bold, as a title) with the
    // field's own margins and cursor beside it.
    QFont bold = name->font();
    // Measured in bold because the read-only style draws the name bold. A name 80 pixels wide with
    // no text margins gets a minimum width of 85.
    bold.setBold(true);
    const QMargins margins = name->textMargins();
    constexpr int kFieldSlack = 5;  // the field's inner margins (2 a side) and its cursor
    name->setMinimumWidth(QFontMetrics(bold).horizontalAdvance(name->text()) + margins.left() + margins.right() +
                          kFieldSlack);
    name->show();
    panel->onOffButton()->setVisible(panel->onOffVisible());
    fExpand->setVisible(panel->showHideButtonEnabled());
  } else {
    fHeading->setText(fControls ? fControls->windowTitle() : QString());
    fHeading->show();
  }
}

QString ZarvoPane::heading() const {
  if (auto* panel = qobject_cast<ZarvoPaneControlsWidget*>(fControls.data())) return panel->headerName();
  return fHeading->text();
}

void ZarvoPane::setOpen(bool open) {
  // isVisibleTo ignores whether the pane itself is on screen; isVisible would report open controls
  // as closed in a hidden pane.
  if (!fControls || fControls->isVisibleTo(this) == open) return;
  fControls->setVisible(open);
  fExpand->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
  if (auto* panel = qobject_cast<ZarvoPaneControlsWidget*>(fControls.data())) panel->setExpanded(open);
}

bool ZarvoPane::isOpen() const { return fControls && fControls->isVisibleTo(this); }

void ZarvoPane::setSelected(bool selected) {
  fSelected = selected;
  refreshFrame();
}

void ZarvoPane::setSelectionVisible(bool visible) {
  fSelectionVisible = visible;
  refreshFrame();
}

void ZarvoPane::refreshFrame() {
  // The highlight needs both flags, so hiding the selection leaves fSelected as it was.
  fHeader->setAutoFillBackground(fSelected && fSelectionVisible);
  fHeader->setBackgroundRole(fSelected && fSelectionVisible ? QPalette::Highlight : QPalette::Window);
}

bool ZarvoPane::eventFilter(QObject* watched, QEvent* event) {
  if (watched == fControls && event->type() == QEvent::WindowTitleChange) refreshHeader();
  if (watched == fHeader) headerMouse(event);
  // The events are only observed here, not consumed, so header and controls still handle them.
  return ZarvoPaneBase::eventFilter(watched, event);
}

void ZarvoPane::headerMouse(QEvent* event) {
  // Selecting and dragging work only when the pane's direct parent is a ZarvoPanes.
  auto* container = qobject_cast<ZarvoPanes*>(parentWidget());
  if (!container) return;
  if (event->type() == QEvent::MouseButtonPress) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton) return;
    fPressY = mouse->globalPosition().y();
    fDragging = false;
    if (fSelectable && container->selectedPane() != this) container->selectPane(this);
  } else if (event->type() == QEvent::MouseMove && fPressY >= 0) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    // A press at 100 becomes a drag at 106 but not at 105. Once set, the flag stays until release,
    // even if the pointer comes back.
    if (fMovable && std::abs(mouse->globalPosition().y() - fPressY) >= 6) fDragging = true;
  } else if (event->type() == QEvent::MouseButtonRelease && fPressY >= 0) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    // Copied first, because the press state is cleared before anything is emitted.
    const bool dragged = fDragging;
    fPressY = -1;
    fDragging = false;
    if (!dragged) return;
    // The position dropped on: the first pane whose middle lies below the pointer.
    const QList<QWidget*> panes = container->panes();
    const int from = int(panes.indexOf(this));
    const int y = container->mapFromGlobal(mouse->globalPosition().toPoint()).y();
    // Stands when the pointer is below the middle of every pane: the drop goes to the end.
    int to = int(panes.size()) - 1;
    for (int i = 0; i < panes.size(); ++i) {
      const QRect box = panes[i]->geometry();
      if (y < box.center().y()) {
        // Taking the pane out moves the later ones up by one. Dragging pane 1 to just above the
        // middle of pane 3 gives 2; dragging it above the middle of pane 0 gives 0.
        to = i > from ? i - 1 : i;
        break;
      }
    }
    // Only announces the move; the order isn't changed here. from is -1 if the container doesn't
    // list this pane.
    if (from >= 0 && to != from) emit paneMoved(from, to);
  }
}
