// The print settings' defaults from the system's default printer (none without a print queue).
#include "HMPrintDefaults.h"

#include <QPageSize>
#include <QPrinterInfo>

namespace {

HMPrintDefaults SystemPrintDefaults() {
  const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
  const QPageSize page = printer.defaultPageSize();
  return {printer.description(), page.name(), page.isValid() ? page.size(QPageSize::Point) : QSizeF()};
}

std::function<HMPrintDefaults()>& PrintDefaultsSource() {
  static std::function<HMPrintDefaults()> source;
  return source;
}

}  // namespace

HMPrintDefaults HMCurrentPrintDefaults() {
  const auto& source = PrintDefaultsSource();
  return source ? source() : SystemPrintDefaults();
}

void HMSetPrintDefaultsSource(std::function<HMPrintDefaults()> source) { PrintDefaultsSource() = std::move(source); }
