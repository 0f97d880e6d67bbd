// The printer list: asked of the source one printer at a time, cancelled between printers.
#include "QVPrinterInfoMgr.h"

#include <QPrinter>
#include <QPrinterInfo>

#include "HMUtils.h"
#include "QVLog.h"

// Reads the printers from a source of two functions, one giving the queue names and one a queue's
// record. The system's source is used unless both are given. enumerate() rebuilds the list, the
// names and the description index together, and the lookups answer from that last run.
QVPrinterInfoMgr::QVPrinterInfoMgr(Source source, QObject* parent)
    : QObject(parent), fSource(source.names && source.printer ? std::move(source) : systemSource()) {}

QVPrinterInfoMgr::Source QVPrinterInfoMgr::systemSource() {
  Source source;
  source.names = [] { return QPrinterInfo::availablePrinterNames(); };
  source.printer = [](const QString& name) {
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    QVPrinterInfoEntry entry;
    entry.name = info.printerName();
    entry.description = info.description();
    entry.isDefault = info.isDefault();
    // The resolutions are asked of a QPrinter built on the queue, so one is made for each printer
    // listed.
    QPrinter printer(info, QPrinter::HighResolution);
    entry.resolutions = printer.supportedResolutions();
    return entry;
  };
  return source;
}

QString QVPrinterInfoMgr::logText(const QVPrinterInfoEntry& printer) {
  if (printer.resolutions.isEmpty()) return QStringLiteral("%1: %2").arg(printer.name, printer.description);
  QStringList resolutions;
  for (int dpi : printer.resolutions) resolutions.append(QString::number(dpi));
  // A printer "lp1" described as "Office" with 300 and 600 dpi gives "lp1: Office, Supported
  // Resolutions: [300,600]".
  return QStringLiteral("%1: %2, Supported Resolutions: [%3]")
      .arg(printer.name, printer.description, resolutions.join(QLatin1Char(',')));
}

int QVPrinterInfoMgr::enumerate(const std::function<bool()>& cancelled) {
  fPrinters.clear();
  fNamesByDescription.clear();
  fCancelled = false;
  fNames = fSource.names();
  // The check runs before each printer, the first included, but not after the last one.
  for (const QString& name : fNames) {
    // A partial list would pass for the whole one: a cancel keeps none.
    if (cancelled && cancelled()) {
      fPrinters.clear();
      fNamesByDescription.clear();
      fNames.clear();
      fCancelled = true;
      if (HMUtils::startupTraceEnabled()) HMUtils::extraLoggingForStartupCrash(QStringLiteral("print: printers cancelled"));
      return 1007;
    }
    QVPrinterInfoEntry entry = fSource.printer(name);
    // A record without a name, as Qt gives for a queue it no longer finds, keeps the name it was
    // asked by.
    if (entry.name.isEmpty()) entry.name = name;
    fNamesByDescription.insert(entry.description, entry.name);
    QVLogUTF8("Print: %s\n", logText(entry).toLocal8Bit().constData());
    fPrinters.append(entry);
  }
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("print: printers %1").arg(fPrinters.size()));
  return 0;
}

QString QVPrinterInfoMgr::printerNameFromDisplayName(const QString& description) const {
  // Printers without a description are indexed under the empty text, so an empty request must not
  // reach the map.
  if (description.isEmpty()) return {};
  return fNamesByDescription.value(description);
}
