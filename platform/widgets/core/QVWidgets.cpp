// The widget set's small helpers.
#include "QVWidgets.h"

#include "QVTheme.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace {

constexpr int kMaxSide = 4096;

}  // namespace

QImage QVWidgetsLoadImage(const QString& path) {
  if (path.isEmpty()) return QImage();
  QImageReader reader(path);
  // The header's size refuses a large picture before any pixel is read; formats that give
  // no size up front are checked once read.
  const QSize size = reader.size();
  if (size.isValid() && (size.width() > kMaxSide || size.height() > kMaxSide)) return QImage();
  QImage image = reader.read();
  if (image.width() > kMaxSide || image.height() > kMaxSide) return QImage();
  return image;
}

QPixmap QVWidgetsGenerateColorPixmap(const QImage& image, const QColor& color) {
  if (image.isNull()) return QPixmap();
  QImage tinted = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  // Source-in keeps the destination's alpha and takes the colour for every pixel.
  QPainter painter(&tinted);
  painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
  painter.fillRect(tinted.rect(), color);
  painter.end();
  QPixmap pixmap = QPixmap::fromImage(tinted);
  pixmap.setDevicePixelRatio(image.devicePixelRatio());
  return pixmap;
}

int QVWidgetsGetDevicePixelRatio(const QWidget* widget) {
  const QScreen* screen = widget ? widget->screen() : nullptr;
  if (!screen) screen = QGuiApplication::primaryScreen();
  const qreal ratio = screen ? screen->devicePixelRatio() : 1.0;
  return std::max(1, int(std::floor(ratio)));
}

QMenu* QVWidgetsCreateStyledMenu(const QString& title, QWidget* parent) {
  auto* menu = new QMenu(title, parent);
  menu->setStyleSheet(QStringLiteral("QMenu { background-color: %1; color: %2; }"
                                     " QMenu::item:selected { background-color: %3; }"
                                     " QMenu::item:disabled { color: %4; }")
                          .arg(QVTheme::color(QVTheme::BACKGROUND_COLOR).name(),
                               QVTheme::color(QVTheme::TEXT_COLOR).name(), QVTheme::color(QVTheme::ACCENT_COLOR).name(),
                               QVTheme::color(QVTheme::TEXT_COLOR).darker(160).name()));
  return menu;
}
