// The widget set's modal frame.
#include "ZarvoModalFrame.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The transparent border around the card; a click there is a click on the background.
constexpr int kMargin = 12;
}  // namespace

// Nests a card with a title row and an empty body inside a frameless window, leaving kMargin free
// on each side for the shadow.
ZarvoModalFrame::ZarvoModalFrame(bool withCloseButton, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("ZarvoModalFrame"));
  setWindowModality(Qt::ApplicationModal);
  setAttribute(Qt::WA_TranslucentBackground);
  fFrameLayout = new QVBoxLayout(this);
  fFrameLayout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
  fFrameLayout->setSpacing(0);
  fCard = new QWidget(this);
  fCard->setObjectName(QStringLiteral("modalFrameCard"));
  // The window's own background is translucent, so without this fill the card would be
  // see-through.
  fCard->setAutoFillBackground(true);
  auto* card = new QVBoxLayout(fCard);
  card->setContentsMargins(0, 0, 0, 0);
  card->setSpacing(0);
  auto* titleRow = new QWidget(fCard);
  titleRow->setObjectName(QStringLiteral("modalFrameTitleRow"));
  auto* titleLayout = new QHBoxLayout(titleRow);
  titleLayout->setContentsMargins(16, 8, 8, 8);
  fTitle = new QLabel(titleRow);
  fTitle->setObjectName(QStringLiteral("modalFrameTitle"));
  QFont bold = fTitle->font();
  bold.setBold(true);
  fTitle->setFont(bold);
  titleLayout->addWidget(fTitle, 1);
  if (withCloseButton) {
    fClose = new QToolButton(titleRow);
    fClose->setObjectName(QStringLiteral("modalFrameClose"));
    fClose->setText(QStringLiteral("\u2715"));
    fClose->setAutoRaise(true);
    fClose->setToolTip(tr("Close"));
    // The button only emits a signal, as Escape and a background click do; hiding the frame is
    // left to closeModal.
    connect(fClose, &QToolButton::clicked, this, &ZarvoModalFrame::closeButtonClicked);
    titleLayout->addWidget(fClose);
  }
  card->addWidget(titleRow);
  fBody = new QWidget(fCard);
  fBody->setObjectName(QStringLiteral("modalFrameBody"));
  card->addWidget(fBody, 1);
  fFrameLayout->addWidget(fCard);
}

ZarvoModalFrame::~ZarvoModalFrame() = default;

void ZarvoModalFrame::setTitle(const QString& title) {
  fTitle->setText(title);
  setWindowTitle(title);
}

QString ZarvoModalFrame::title() const { return fTitle->text(); }

void ZarvoModalFrame::resizeFrameTo(const QSize& size) { resize(size); }

// Centres the frame over the parent's window, or on the primary screen without a parent. It uses
// the current size, so resize first. A 400 by 300 frame over a 1000 by 800 window at (100, 50)
// goes to (399, 299), as the integer centre is (599, 449). With neither window nor screen it stays
// put.
void ZarvoModalFrame::positionOnScreen() {
  QRect area;
  if (QWidget* window = parentWidget() ? parentWidget()->window() : nullptr) area = window->frameGeometry();
  else if (QScreen* screen = QGuiApplication::primaryScreen()) area = screen->availableGeometry();
  if (area.isValid()) move(area.center() - QPoint(width() / 2, height() / 2));
}

void ZarvoModalFrame::showAndFadeIn(bool fade) {
  if (fade) {
    // Set before show(), so the frame does not flash at full opacity before the fade begins.
    setWindowOpacity(0.0);
    auto* animation = new QPropertyAnimation(this, "windowOpacity", this);
    animation->setDuration(150);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    fFade = animation;
    show();
    raise();
    activateWindow();
    animation->start(QAbstractAnimation::DeleteWhenStopped);
  } else {
    // Needed because a fade stopped early by closeModal leaves the window partly transparent.
    setWindowOpacity(1.0);
    show();
    raise();
    activateWindow();
  }
}

void ZarvoModalFrame::closeModal() {
  // Stopping also deletes the animation, which was started with DeleteWhenStopped.
  if (fFade) fFade->stop();
  hide();
}

void ZarvoModalFrame::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    emit escapePressed();
    return;
  }
  QWidget::keyPressEvent(event);
}

void ZarvoModalFrame::mousePressEvent(QMouseEvent* event) {
  // The card is a direct child, so its geometry and the event position share coordinates. With a
  // margin of 12, a press at (5, 5) counts as background.
  if (!fCard->geometry().contains(event->position().toPoint())) {
    event->accept();
    emit backgroundClicked();
    return;
  }
  QWidget::mousePressEvent(event);
}

void ZarvoModalFrame::paintEvent(QPaintEvent* event) {
  (void)event;
  // A soft shadow in the margin; the margin still counts as the background for clicks.
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // Draws from the outside in, each outline darker: the first lies 12 pixels outside the card with
  // alpha 6, the last 1 pixel outside with alpha 28.
  for (int i = 0; i < kMargin; ++i) {
    painter.setPen(QColor(0, 0, 0, 6 + i * 2));
    painter.drawRoundedRect(fCard->geometry().adjusted(-kMargin + i, -kMargin + i, kMargin - i, kMargin - i), 6, 6);
  }
}
