// The printer choices that have no named print setting (duplex, colour mode, the system's paper
// key, margins): kept as a small archive per printer, and the page set-up made before a print.
#pragma once

#include <QByteArray>

class QPrinter;

class IPlatformPrintSettings {
 public:
  virtual ~IPlatformPrintSettings() = default;
  // The printer's choices as an archive: 0 and the bytes; data unchanged for a null printer.
  virtual int save(QPrinter* printer, QByteArray& data) = 0;
  // The archive's choices given to the printer. An empty archive changes nothing; one that is not
  // an archive of these choices, or is too large, is ignored with one log line. 0, or 1116 for
  // a null printer.
  virtual int restore(QPrinter* printer, const QByteArray& data) = 0;
  // Before a real print: who matches colour (the application when it converts to a printer
  // profile, else the driver), and the paper as the printer knows it. 0; 1116 for a null printer.
  virtual int updatePageSetup(QPrinter* printer, bool applicationMatchesColor) = 0;
  // What the last page set-up told the printer.
  virtual bool applicationColorMatching() const = 0;
};
