// High-density scaling switch and painter set-up for the display density.
#include "QVDpiUtils.h"

#include <QPainter>
#include <QtGlobal>

#include <atomic>

namespace {
std::atomic<bool> sHighDpiEnabled{true};
}  // namespace

void QVDpiUtils::setHighDpiEnabled(bool on) {
  sHighDpiEnabled.store(on);
  if (!on) qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
}

bool QVDpiUtils::isHighDpiEnabled() { return sHighDpiEnabled.load(); }

void QVDpiUtils::configureDpiForMonitors(bool perMonitor) { Q_UNUSED(perMonitor); }

void QVDpiUtils::configureQPainterForDpi(QPainter* painter) {
  if (!painter) return;
  painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
  painter->setRenderHint(QPainter::Antialiasing, true);
  painter->setRenderHint(QPainter::TextAntialiasing, true);
}
