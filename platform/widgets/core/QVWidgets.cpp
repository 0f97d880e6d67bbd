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

// "name@2x.ext" beside path ("name@2x" without an extension).
QString WidgetsDoubleSizePath(const QString& path) {
  const int slash = static_cast<int>(path.lastIndexOf('/'));
  const int dot = static_cast<int>(path.lastIndexOf('.'));
  if (dot > slash) return path.left(dot) + QStringLiteral("@2x") + path.mid(dot);
  return path + QStringLiteral("@2x");
}

// The pixmaps of one icon mode: image (and its double-size version) tinted with color, or as
// they are when color is invalid.
void WidgetsAddIconMode(QIcon& icon, const QImage& image, const QImage& doubled, const QColor& color,
                        QIcon::Mode mode) {
  for (const QImage* source : {&image, &doubled}) {
    if (source->isNull()) continue;
    icon.addPixmap(color.isValid() ? QVWidgetsGenerateColorPixmap(*source, color) : QPixmap::fromImage(*source), mode,
                   QIcon::Off);
  }
}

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

QPixmap QVWidgetsLoadPixmap(const QString& path, int devicePixelRatio) {
  if (path.isEmpty()) return QPixmap();
  if (devicePixelRatio >= 2) {
    QImage doubled = QVWidgetsLoadImage(WidgetsDoubleSizePath(path));
    if (!doubled.isNull()) {
      doubled.setDevicePixelRatio(2.0);
      return QPixmap::fromImage(doubled);
    }
  }
  return QPixmap::fromImage(QVWidgetsLoadImage(path));
}

QIcon QVWidgetsLoadIcon(const QString& path, const QColor& normal, const QColor& selected, const QColor& disabled) {
  const QImage image = QVWidgetsLoadImage(path);
  if (image.isNull()) return QIcon();
  QImage doubled = QVWidgetsLoadImage(WidgetsDoubleSizePath(path));
  if (!doubled.isNull()) doubled.setDevicePixelRatio(2.0);
  QIcon icon;
  WidgetsAddIconMode(icon, image, doubled, normal, QIcon::Normal);
  WidgetsAddIconMode(icon, image, doubled, normal, QIcon::Active);
  WidgetsAddIconMode(icon, image, doubled, selected.isValid() ? selected : normal, QIcon::Selected);
  if (disabled.isValid()) WidgetsAddIconMode(icon, image, doubled, disabled, QIcon::Disabled);
  return icon;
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
  QVWidgetsInitStyledMenu(menu);
  return menu;
}

void QVWidgetsInitStyledMenu(QMenu* menu) {
  if (!menu) return;
  menu->setStyleSheet(QStringLiteral("QMenu { background-color: %1; color: %2; }"
                                     " QMenu::item:selected { background-color: %3; }"
                                     " QMenu::item:disabled { color: %4; }")
                          .arg(QVTheme::color(QVTheme::BACKGROUND_COLOR).name(),
                               QVTheme::color(QVTheme::TEXT_COLOR).name(), QVTheme::color(QVTheme::ACCENT_COLOR).name(),
                               QVTheme::color(QVTheme::TEXT_COLOR).darker(160).name()));
}
