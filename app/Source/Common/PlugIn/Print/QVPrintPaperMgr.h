// The papers a printer lists, keyed by the system's paper key, so a page size finds the paper
// the printer knows it by.
#pragma once

#include <QMap>
#include <QPageSize>
#include <QString>

class QVPrintPaperMgr {
 public:
  explicit QVPrintPaperMgr(const QString& printerName);
  virtual ~QVPrintPaperMgr() = default;

  // The paper of the page size's key; an invalid size when the printer lists none.
  QPageSize paperFromPageSize(const QPageSize& size) const;
  // Adds a paper under its key when the key is not there yet (the first paper of a key wins).
  void insertPaper(const QPageSize& size);
  int count() const { return int(fPapers.size()); }

 private:
  QString fPrinterName;
  QMap<QString, QPageSize> fPapers;
};
