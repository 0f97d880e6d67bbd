// The splash screen's generated picture: a dark gradient, the product name and a thin accent line.
#include "QVSplashScreen.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

#include "QVProduct.h"
#include "QVQtCF.h"
#include "QVTheme.h"

namespace {

constexpr int kSplashWidth = 600;
constexpr int kSplashHeight = 360;

QString SplashProductName(CFStringRef productKey) {
  if (!productKey) return QString();
  QVProductRef product = QVProductGetProduct(productKey, nullptr);
  CFStringRef name = product ? QVProductGetDisplayName(product) : nullptr;
  return QVQtCF::toQString(name ? name : productKey);
}

qreal SplashPixelRatio(QScreen* screen) {
  if (!screen) screen = QGuiApplication::primaryScreen();
  return screen ? screen->devicePixelRatio() : 1.0;
}

}  // namespace

QVSplashScreen::QVSplashScreen(CFStringRef productKey, QScreen* screen)
    : QSplashScreen(screen, makePixmap(SplashProductName(productKey), SplashPixelRatio(screen))) {
  setObjectName(QStringLiteral("QVSplashScreen"));
}

QVSplashScreen::~QVSplashScreen() = default;

QPixmap QVSplashScreen::makePixmap(const QString& productName, qreal devicePixelRatio) {
  if (devicePixelRatio <= 0) devicePixelRatio = 1.0;
  QPixmap pixmap(QSize(kSplashWidth, kSplashHeight) * devicePixelRatio);
  pixmap.setDevicePixelRatio(devicePixelRatio);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  QLinearGradient gradient(0, 0, 0, kSplashHeight);
  gradient.setColorAt(0.0, QColor(0x30, 0x34, 0x3c));
  gradient.setColorAt(1.0, QColor(0x14, 0x16, 0x1a));
  painter.fillRect(QRect(0, 0, kSplashWidth, kSplashHeight), gradient);

  const QColor accent = QVTheme::color(QVTheme::DEFAULT_ACCENT_COLOR);
  painter.fillRect(QRect(48, kSplashHeight / 2 + 28, kSplashWidth - 96, 3), accent);

  QFont font = painter.font();
  font.setPixelSize(40);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(QColor(0xf2, 0xf2, 0xf2));
  painter.drawText(QRect(48, 0, kSplashWidth - 96, kSplashHeight / 2 + 20), Qt::AlignLeft | Qt::AlignBottom,
                   productName);
  font.setPixelSize(15);
  font.setBold(false);
  painter.setFont(font);
  painter.setPen(QColor(0xa8, 0xa8, 0xa8));
  painter.drawText(QRect(48, kSplashHeight / 2 + 44, kSplashWidth - 96, 30), Qt::AlignLeft | Qt::AlignTop,
                   QObject::tr("Starting..."));
  painter.end();
  return pixmap;
}
