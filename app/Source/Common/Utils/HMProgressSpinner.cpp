// The progress spinner: 58 x 58 px, the 48 x 48 animation at (5, 5), a black rounded square of
// radius 10 painted behind it.
#include "HMProgressSpinner.h"

#include <QLabel>
#include <QMovie>
#include <QPainter>

// Shows a movie through a child label over a painted square; start and stop switch the opacity,
// the visibility and the animation together.
HMProgressSpinner::HMProgressSpinner(QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::Dialog),
      fMovie(new QMovie(":/QVWidgets/ZarvoProgressSpinner", QByteArray(), nullptr)),
      fLabel(new QLabel(this)) {
  // A QRect made from two points includes both corners, so 0 to 57 gives 58 pixels and 5 to 52
  // gives 48.
  setGeometry(QRect(QPoint(0, 0), QPoint(57, 57)));
  setAttribute(Qt::WA_TranslucentBackground);
  fLabel->setGeometry(QRect(QPoint(5, 5), QPoint(52, 52)));
  fLabel->setMovie(fMovie);
  setWindowOpacity(0);
  hide();
}

// QLabel::setMovie takes no ownership, so the movie is deleted here.
HMProgressSpinner::~HMProgressSpinner() { delete fMovie; }

void HMProgressSpinner::start() {
  setWindowOpacity(0.5);
  show();
  fMovie->start();
}

void HMProgressSpinner::stop() {
  fMovie->stop();
  setWindowOpacity(0);
  hide();
}

void HMProgressSpinner::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0, 0, 0, 255));
  painter.drawRoundedRect(QRectF(0, 0, width(), height()), 10.0, 10.0);
}
