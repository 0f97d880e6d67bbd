// The print engine: the printer and its page, the print area that lays the pages out, and the
// print command the main window calls (which says "No printers found." until the print window comes).
#pragma once

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <memory>
#include <mutex>

#include "QVExploreKey.h"
#include "QVPrintLayoutInfo.h"
#include "QVPrintSettings.h"
#include "QVPrintViewItems.h"

class BRController;
class QPrinter;

class QVPrintController : public QObject {
  Q_OBJECT

 public:
  QVPrintController(BRController* browse, QObject* parent);
  ~QVPrintController() override;
  void print();

  BRController* browseController() const { return fBrowse; }
  // Tests: the print requests so far.
  int printRequests() const { return fRequests; }

  // The printer the pages are laid out for and painted on; null between print runs.
  QPrinter* printer() const { return fPrinter.get(); }
  void setPrinter(std::unique_ptr<QPrinter> printer);

  const QVPrintAreaSettings& printAreaSettings() const { return fAreaSettings; }
  void setPrintAreaSettings(const QVPrintAreaSettings& settings);

  // Page layout. Every size comes from the printer's printable rectangle in its current
  // orientation, so the cells a page counts are exactly the cells it places.
  void configurePrintLayout(int itemCount, QVPrintLayoutInfo& info) const;
  int calcNumPages(int count) const;
  int calcNumPhotosPerPage() const;
  static int calcNumPhotosPerPage(const QSizeF& pageSize, const QSizeF& photoSize);
  QList<QPointF> calcPhotoPositions(QSizeF& photoSize, QSizeF& scale) const;
  QSizeF pageSizePoints() const;
  QSizeF photoSizePoints() const;
  static int captionHeightPoints();
  QSizeF pageSizeDevicePixels() const;
  QSizeF calcDevicePixelsScale() const;
  QSizeF calcPhotoSizeDevicePixels(QSizeF& scale) const;
  QPointF calcCaptionPosition(const QPointF& cell, const QSizeF& photoSize, const QSizeF& scale,
                              QSizeF& captionSize) const;
  bool rotateToFit() const;
  bool printPhotoPerPage() const;

  // Print items. The collection and its items are touched under lock().
  // Builds the items of the keys in order (a key held already gets a new item); stops at the
  // first key the catalogue cannot give as a photo and returns its code, the items before it
  // kept. Photos the catalogue reports unavailable are left out.
  int loadKeys(const QList<QVExploreKey>& keys, const QVExploreKey& mostSelectedKey);
  bool isEnabled(const QVExploreKey& key) const;
  void setEnabled(const QVExploreKey& key, bool enabled);
  void setMostSelected(const QVExploreKey& key);
  QVPrintViewItem* mostSelectedViewItem() const;
  int printItemCount() const;
  QVPrintViewItems& viewItems() { return fViewItems; }
  std::recursive_mutex& lock() const { return fLock; }

 private:
  struct Grid {
    int columns = 1;
    int rows = 1;
  };
  Grid layoutGrid() const;
  double contactCellPoints() const;
  double contactGutterPoints() const;
  int contactColumns() const;

  BRController* fBrowse = nullptr;
  int fRequests = 0;
  QVPrintAreaSettings fAreaSettings;
  std::unique_ptr<QPrinter> fPrinter;
  mutable std::recursive_mutex fLock;
  QVPrintViewItems fViewItems;
};
