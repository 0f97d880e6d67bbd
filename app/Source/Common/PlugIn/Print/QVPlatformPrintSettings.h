// The platform print settings over Qt's printer (CUPS through Qt's print backend): the archive of
// the choices without a named setting, at most 16 KB of JSON, and the page set-up before a print.
#pragma once

#include "IPlatformPrintSettings.h"

class QVPlatformPrintSettings : public IPlatformPrintSettings {
 public:
  static constexpr int kMaxArchiveBytes = 16 * 1024;

  int save(QPrinter* printer, QByteArray& data) override;
  int restore(QPrinter* printer, const QByteArray& data) override;
  int updatePageSetup(QPrinter* printer, bool applicationMatchesColor) override;
  bool applicationColorMatching() const override { return fApplicationColorMatching; }

 private:
  bool fApplicationColorMatching = false;
};
