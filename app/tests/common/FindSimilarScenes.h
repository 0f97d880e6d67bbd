// Generated pictures for the find-similar tests: a scene that only its seed decides, and the
// copies photographers make of one (re-encoded, resized, cropped).
#pragma once

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <random>

namespace findsimilartest {

// Soft colour fields and a dozen shapes.
inline QImage Scene(unsigned seed, int width = 640, int height = 480) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> channel(0, 255);
  QImage image(width, height, QImage::Format_RGB32);
  QPainter painter(&image);
  QLinearGradient gradient(0, 0, width * (random() % 2), height);
  gradient.setColorAt(0, QColor(channel(random), channel(random), channel(random)));
  gradient.setColorAt(1, QColor(channel(random), channel(random), channel(random)));
  painter.fillRect(image.rect(), gradient);
  painter.setPen(Qt::NoPen);
  for (int shape = 0; shape < 12; ++shape) {
    painter.setBrush(QColor(channel(random), channel(random), channel(random)));
    const QRect box(int(random() % unsigned(width)) - width / 8, int(random() % unsigned(height)) - height / 8,
                    width / 8 + int(random() % unsigned(width / 3)), height / 8 + int(random() % unsigned(height / 3)));
    if (random() % 2) painter.drawEllipse(box);
    else painter.drawRect(box);
  }
  return image;
}

// The picture after a JPEG round trip at quality.
inline QImage Recompressed(const QImage& image, int quality) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG", quality);
  return QImage::fromData(bytes, "JPEG");
}

// About 3 % taken off the picture's edges.
inline QImage Cropped(const QImage& image) {
  const int dx = image.width() * 3 / 200, dy = image.height() * 3 / 200;
  return image.copy(dx, dy, image.width() - 2 * dx, image.height() - 2 * dy);
}

}  // namespace findsimilartest
