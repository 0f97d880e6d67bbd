// The paper list of a printer, from Qt's print backend.
#include "QVPrintPaperMgr.h"

#include <QPrinterInfo>

// Files a printer's papers under their system keys, so a page size is looked up by key alone,
// whatever its name or dimensions.
QVPrintPaperMgr::QVPrintPaperMgr(const QString& printerName) : fPrinterName(printerName) {
  // Without a name the list stays empty, and lookups give an invalid size.
  if (printerName.isEmpty()) return;
  for (const QPageSize& size : QPrinterInfo::printerInfo(printerName).supportedPageSizes()) insertPaper(size);
}

QPageSize QVPrintPaperMgr::paperFromPageSize(const QPageSize& size) const { return fPapers.value(size.key()); }

void QVPrintPaperMgr::insertPaper(const QPageSize& size) {
  if (!size.isValid() || size.key().isEmpty() || fPapers.contains(size.key())) return;
  fPapers.insert(size.key(), size);
}
