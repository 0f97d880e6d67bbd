// What the system's default printer offers as defaults of a printer's print settings: its
// description and its default page size. Tests put a source of their own in place.
#pragma once

#include <QSizeF>
#include <QString>

#include <functional>

struct HMPrintDefaults {
  QString printerDescription;
  QString pageSizeName;
  QSizeF pageSizePoints;
};

// The defaults from the current source (main thread).
HMPrintDefaults HMCurrentPrintDefaults();
// Replaces the source; an empty function goes back to the system's default printer.
void HMSetPrintDefaultsSource(std::function<HMPrintDefaults()> source);
