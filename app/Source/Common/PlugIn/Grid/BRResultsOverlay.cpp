// The results overlay: its form built in code, its size from the user's font choice, and its
// place kept at the bottom centre of the grid view.
#include "BRResultsOverlay.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include "BRGridController.h"
#include "IBRController.h"
#include "ZarvoFont.h"
#include "ZarvoGraphicsView.h"

namespace {

// Builds a fixed-size pill inside the grid view and places it with two static functions that work
// only from a rectangle and a size. The view is looked up through the controller on each use, so
// without one the size counts as empty. An event filter on the view moves the pill after every
// move, resize or show of the view. Pressing Close only emits resetButton; hiding the pill is left
// to whoever listens.
constexpr int kOverlayBottomGap = 100;

}  // namespace

// Without a controller or grid controller the parent is null, and the overlay becomes a window of
// its own.
BRResultsOverlay::BRResultsOverlay(IBRController* controller)
    : QWidget(controller && controller->gridController() ? controller->gridController()->view() : nullptr,
              Qt::FramelessWindowHint),
      mController(controller) {
  setObjectName(QStringLiteral("BRResultsOverlay"));
  resize(170, 60);
  setMinimumSize(170, 60);
  setMaximumSize(170, 60);
  setStyleSheet(QStringLiteral(
      "/* Matches all instances of QLabel that are direct children of a QWidget */\n"
      "QWidget > QLabel { border: 1px solid transparent; background-color:  transparent; color: white; }"));
  auto* outerLayout = new QHBoxLayout(this);
  outerLayout->setObjectName(QStringLiteral("horizontalLayout"));
  outerLayout->setSpacing(0);
  outerLayout->setContentsMargins(0, 0, 0, 0);
  auto* outer = new QWidget(this);
  outer->setObjectName(QStringLiteral("outer"));
  outer->setAttribute(Qt::WA_StyledBackground);
  // The id selector keeps the rounded dark background on this one widget; a plain QWidget rule
  // would reach its children too.
  outer->setStyleSheet(QStringLiteral("QWidget#outer { border-radius: 16px; background-color: rgba(0,0,0,200); }"));
  outerLayout->addWidget(outer);
  auto* inner = new QHBoxLayout(outer);
  inner->setObjectName(QStringLiteral("horizontalLayout_2"));
  inner->setSpacing(0);
  inner->setContentsMargins(6, 0, 6, 0);
  mText = new QLabel(tr("Filtered Results"), outer);
  mText->setObjectName(QStringLiteral("textLabel"));
  // This is Qt's largest widget size, so the label has no upper limit of its own.
  mText->setMaximumSize(16777215, 16777215);
  mText->setAlignment(Qt::AlignCenter);
  inner->addWidget(mText);
  mCloseButton = new QToolButton(outer);
  mCloseButton->setObjectName(QStringLiteral("mCloseButton"));
  mCloseButton->setText(tr("Close"));
  mCloseButton->setAutoRaise(true);
  inner->addWidget(mCloseButton);

  QFont font = ZarvoFont::mainFont();
  font.setPointSizeF(font.pointSizeF() + 4);
  setFont(font);
  setAttribute(Qt::WA_TranslucentBackground);
  const int modifier = ZarvoFont::userSelectedFontPointSizeModifier();
  // The modifiers 2 and 4 have their own sizes; any other value gets 170 by 60.
  const QSize size = modifier == 2 ? QSize(185, 62) : modifier == 4 ? QSize(200, 65) : QSize(170, 60);
  setGeometry(0, 0, size.width(), size.height());
  setMinimumSize(size);
  setMaximumSize(size);
  connect(mCloseButton, &QToolButton::pressed, this, &BRResultsOverlay::resetButton);
  if (QWidget* view = gridView()) view->installEventFilter(this);
  // Hidden explicitly, so showing the view later does not bring the overlay up with it.
  QWidget::setVisible(false);
}

// gridView() reads the controller here, so the controller has to outlive the overlay.
BRResultsOverlay::~BRResultsOverlay() {
  if (QWidget* view = gridView()) view->removeEventFilter(this);
}

QWidget* BRResultsOverlay::gridView() const {
  BRGridController* grid = mController ? mController->gridController() : nullptr;
  return grid ? grid->view() : nullptr;
}

void BRResultsOverlay::setText(const QString& text) { mText->setText(text); }

QString BRResultsOverlay::text() const { return mText->text(); }

// The request is stored apart because isVisible() stays false while the view itself is hidden.
// Moving comes before showing so the pill never appears at an old place, and raising puts it above
// its siblings.
void BRResultsOverlay::setVisible(bool visible) {
  mRequestedVisible = visible;
  if (visible) moveToCenterBottomPos();
  QWidget::setVisible(visible);
  if (visible) raise();
}

QRect BRResultsOverlay::previewWidgetGeometry() const {
  QWidget* view = gridView();
  return view ? view->geometry() : QRect();
}

QSize BRResultsOverlay::previewWidgetSize() const {
  QWidget* view = gridView();
  return view ? view->size() : QSize(0, 0);
}

// A view of 1000 by 800 at the origin and an overlay of 170 by 60 give x = 500 - 85 = 415 and y =
// 800 - 60 - 100 = 640.
QPoint BRResultsOverlay::calculateCenterBottomPos(const QRect& rect, const QSize& size) {
  return {rect.left() + rect.width() / 2 - size.width() / 2, rect.top() + rect.height() - size.height() - kOverlayBottomGap};
}

// With the same numbers x is 500 + 250 - 85 = 665, and y is again 640.
QPoint BRResultsOverlay::calculateRightBottomPos(const QRect& rect, const QSize& size) {
  return {rect.left() + rect.width() / 2 + rect.width() / 4 - size.width() / 2,
          rect.top() + rect.height() - size.height() - kOverlayBottomGap};
}

void BRResultsOverlay::moveToCenterBottomPos() {
  // A child of the view: placed in the view's own coordinates.
  move(calculateCenterBottomPos(QRect(QPoint(0, 0), previewWidgetSize()), size()));
}

// This place lasts only until the next show, view move or resize, which centres the overlay again.
void BRResultsOverlay::moveToRightBottomPos() {
  move(calculateRightBottomPos(QRect(QPoint(0, 0), previewWidgetSize()), size()));
}

void BRResultsOverlay::updatePosition() { moveToCenterBottomPos(); }

// A resize event arrives once the view has its new size, so the position is worked out from
// current numbers. The event is passed on, never swallowed.
bool BRResultsOverlay::eventFilter(QObject* watched, QEvent* event) {
  if (watched == gridView() &&
      (event->type() == QEvent::Move || event->type() == QEvent::Resize || event->type() == QEvent::ShowToParent))
    moveToCenterBottomPos();
  return QWidget::eventFilter(watched, event);
}
