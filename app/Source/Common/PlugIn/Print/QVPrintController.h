// The print engine: the printer and its page, the print area that lays the pages out, the
// previews and the print run, and the print command the main window calls.
#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QSizeF>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "HMWatermarkPreset2.h"
#include "QVColorProfile.h"
#include "QVExploreKey.h"
#include "QVImage.h"
#include "QVPrintLayoutInfo.h"
#include "QVPrintRunResult.h"
#include "QVPrintSettings.h"
#include "QVPrintViewItems.h"
#include "QVPrinterInfoMgr.h"

class IBRController;
class IPlatformPrintSettings;
class QPageSize;
class QPainter;
class QPrinter;
class QThreadPool;
class QTimer;
class QWidget;
class QVCoreStackCreateImageParams;
class QVCoreStackDocCtrlr;
class QVPrintDialog;
class QVPrintViewItem;
struct __QVProgress;

class QVPrintController : public QObject {
  Q_OBJECT

 public:
  // browse: the browse module's controller whose selection is printed (may be null).
  QVPrintController(IBRController* browse, QObject* parent);
  ~QVPrintController() override;
  // The print command: the selected photos in the print window over the active window, with the
  // printers asked anew; without a printer the window still prints into a PDF.
  void print();
  // Tests: the printers the print command is given (unset: the system's).
  static inline std::function<QVPrinterInfoMgr::Source()> sPrinterSourceForTesting;
  // The open print window, or null.
  QVPrintDialog* printWindow() const { return fPrintWindow; }

  IBRController* browseController() const { return fBrowse; }
  // Tests: the print requests so far.
  int printRequests() const { return fRequests; }

  // The printer the pages are laid out for and painted on; null between print runs.
  QPrinter* printer() const { return fPrinter.get(); }
  void setPrinter(std::unique_ptr<QPrinter> printer);

  // The queue whose setup is in use; a new one gets its stored setup (and keeps it stored).
  QString printerName() const;
  void setPrinterName(const QString& name);
  // The paper: set with full-page printing for a borderless one; pageSizeChanged when it differs.
  void setPageSize(const QPageSize& size);
  QPageSize pageSize() const;
  // The argument is true for portrait.
  void setPortaitOrientation(bool portrait);
  bool portraitOrientation() const;
  // The wanted resolution; printers whose name has "canon" in it keep their own, the wish is kept.
  void setResolution(int dpi);
  int resolution() const { return fResolution; }
  // The first of the printer's papers with exactly that name; an invalid size when none has it.
  QPageSize findPageSize(const QString& printerName, const QString& pageSizeName) const;
  static bool isPageSizeBorderless(const QPageSize& size);

  // Settings kept per printer: restoreSettings gives the printer the setup of the group in use (the
  // system's default printer the first time), saveSettings stores the printer's choices under its
  // name. 0, or 1005 without a printer.
  int restoreSettings();
  void saveSettings();
  int restorePlatformPrintSettings(const QByteArray& data);
  int savePlatformPrintSettings(QByteArray& data);
  // Before a real print on a printer: the platform page set-up (nothing for a file). 0, or its code.
  int updateNativeSettings(QPrinter* printer);
  IPlatformPrintSettings* platformSettings() const { return fPlatform.get(); }

  const QVPrintAreaSettings& printAreaSettings() const { return fAreaSettings; }
  void setPrintAreaSettings(const QVPrintAreaSettings& settings);

  // Page layout. Every size comes from the printer's printable rectangle in its current
  // orientation, so the cells a page counts are exactly the cells it places.
  void configurePrintLayout(int itemCount, QVPrintLayoutInfo& info) const;
  // The photos to print, in their order, and the layout that places them (fLock held).
  void layoutForPrint(QList<QVPrintViewItem*>& items, QVPrintLayoutInfo& info) const;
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

  // Colour. Without a printer profile the printer manages colour and gets sRGB.
  void setPrintColorProfile(const QString& displayName);
  QString printColorProfile() const { return fPrintColorProfileName; }
  bool printerManagedColor() const { return fPrintColorProfileName.isEmpty(); }
  void setPrintIntent(QVPrintIntent intent);
  QVPrintIntent printIntent() const { return fPrintIntent; }
  void setDisplayProfile(const QString& name);
  // Soft proofing of the previews: the pages on screen as the printer profile will print them.
  // Only with a printer profile chosen; every item's pixels are marked for loading again.
  void setSoftProofEnabled(bool on);
  bool softProofEnabled() const { return fSoftProof; }
  static QVColorProfileRenderIntent printIntentProfile(QVPrintIntent intent);
  // True while the pages go to the printer; the preview is painted with it false.
  void setPrinting(bool printing) { fPrinting = printing; }
  bool printing() const { return fPrinting; }
  void setLensCorrectionDefault(bool on) { fLensCorrectionDefault = on; }

  // Working-space pixels through a photo's resize settings (the resize document's render), back
  // in the working space: 0 and a new image; the resize document's code.
  int createResizedImage(QVImageRef pixels, const __CFData* settings, __QVProgress* progress, QVImageRef& out) const;
  // The watermark drawn over each photo of a single-size layout (a contact sheet carries none).
  // A preset of another logo or place drops the logo held.
  void setWatermarkPreset(bool enabled, const HMWatermarkPreset2& preset);
  bool watermarkEnabled() const { return fWatermarkEnabled; }
  const HMWatermarkPreset2& watermarkPreset() const { return fWatermarkPreset; }
  // Draws the watermark over the visible part of a drawn photo: scale turns the photo's pixels
  // into the painter's, rotated says the photo was turned a quarter to fit. 0 (also with no
  // watermark); 1016 when the logo's file cannot be read.
  int printWatermarkImage(QPainter& painter, float scale, bool rotated, const QRectF& visible) const;

  // Output sharpening with a sharpening style (by its id) after the conversion to the printer.
  void setSharpeningPreset(bool enabled, const QString& styleID);
  bool sharpeningEnabled() const { return fSharpeningEnabled; }
  QString sharpeningPreset() const { return fSharpeningPresetName; }
  // The picture sharpened with the style: 0 (nothing to do when sharpening is off); 1026 when
  // the style is gone; the store's or the filter's code.
  int createSharpenedPicture(QImage& picture) const;

  // Print pixels.
  void createImageParams(QVCoreStackCreateImageParams& params) const;
  // Working-space (ProPhoto 2.2) pixels in the printer's profile, or in sRGB, with the print
  // intent: 0 and a new image; 1002 when a standard profile cannot be had or the printer profile
  // is not installed; the conversion's code.
  int createPixelsWithPrinterProfileApplied(QVImageRef pixels, QVImageRef& out) const;
  // Pixels of a profile in the working space; pixels already there come back with a new reference.
  static int createProphoto22Pixels(QVColorProfileRef profile, QVImageRef pixels, QVImageRef& out);
  // Working-space pixels as the picture the painter draws, tagged with the space it is in.
  int printerPicture(QVImageRef pixels, QImage& out) const;
  // The photo rendered at full size with its edits, in the printer's space (out stays null on
  // failure, whose code is returned).
  int printItemPrinter(QVPrintViewItem* item, __QVProgress* progress, QImage& out) const;
  // The photo rendered with its edits and resize settings at a scale of its full size, in the
  // working space: 0 and a new image; the builder's or the render's code. A document already
  // built for the photo may be given instead of building one.
  int renderWorkingPixels(const QVExploreKey& key, const QString& globalID, float scale, __QVProgress* progress,
                          QVImageRef& out, QVCoreStackDocCtrlr* cached = nullptr) const;

  // Screen previews. The window says which pages are on screen; painting those pages asks each
  // item on them to load, cheapest source first: the unavailable picture for a photo that is
  // gone, a proxy the preview service holds for a photo without edits, then a render of the
  // photo with its edits at twice the page's size in points on the controller's workers.
  // Results arrive on those workers and are posted as commands; the dispatcher (main thread,
  // every 10 ms while active) asks for one redraw through the update timer, which emits
  // previewsChanged once a burst of requests has been quiet for more than 200 ms.
  enum BRDetailViewCmd { ItemChanged = 0, DocumentReady = 1, PrintPixelsReady = 4 };
  // 0; 1026 without an item, 1005 for an invalid key; the catalogue's or the service's code.
  int loadItem(QVPrintViewItem* item);
  // A proxy from the preview service's cache, when it holds one for the photo as it is now.
  int loadThumbnailItem(QVPrintViewItem* item);
  // The edit document the detail view keeps of the photo (its cache), when it keeps one made from
  // the photo itself (not from a thumbnail or the embedded preview): the item's renders start
  // from it instead of the file; one at full size also serves the printer (source kind 3, else
  // 2). 0, or 1026 without an item.
  int loadCachedItem(QVPrintViewItem* item);
  // Queues the print-sized render of the item (a new token in item->loadToken), from its cached
  // document when it has one.
  int loadPrintPixels(QVPrintViewItem* item);
  // A first picture of a photo without edits: the preview service's job for its embedded
  // preview at half its size, which the cell shows until the render comes (a raw photo's render
  // is asked for once it came, or failed). One job per photo: a photo whose job the controller
  // has queued asks nothing more; another client's job of the photo is cancelled first. 0, or
  // 1005 without an item; 1026 for a photo the service keeps no entry of; the service's code.
  // Nothing is queued without a service that renders (queued says whether a job went).
  int loadEmbeddedJpegItem(QVPrintViewItem* item, bool* queued = nullptr);
  // The embedded-preview jobs not yet answered (tests).
  int embeddedJpegJobCount() const;
  // Forgets the item's outstanding render: its result is dropped when it comes.
  int cancelItemLoad(QVPrintViewItem* item);
  // While held (a print runs), preview renders not yet started are given up, their items loading
  // again afterwards; renders under way finish.
  void setPreviewRendersHeld(bool held) { fHoldPreviewRenders.store(held); }
  // Pages are counted from 0. Items off those pages give up their render and their pixels.
  void setVisiblePages(const QSet<int>& pages);
  QSet<int> visiblePages() const;
  // Callable from any thread.
  void queueCommand(BRDetailViewCmd cmd, const QVExploreKey& key);
  void dispatchCommands();
  void activate();
  void deactivate();
  bool active() const;
  void startUpdateTimer();
  void onUpdateTimeout();
  bool updatePending() const;
  // Tests: the clock of the update timer, in milliseconds.
  void setClockForTesting(std::function<qint64()> now) { fClock = std::move(now); }
  // The picture an item shows on a preview page: 0 with out left as it was when the item has
  // nothing yet; the conversion's code.
  int printItemPreview(QVPrintViewItem* item, __QVProgress* progress, QImage& out) const;
  // Paints the pages for the screen onto printer (the window's preview printer, or the
  // controller's own): the items on the visible pages are asked to load, a cell still loading
  // shows as its grey place. 0, or the painter's code.
  int paintPreview(QPrinter* printer, QVPrintRunResult& result);
  // Renders queued or running on the workers.
  int previewRendersOutstanding() const;
  // Commands posted and not yet dispatched.
  int pendingCommands() const;

  // Print run. A non-empty path prints into that PDF file instead of the printer.
  void setPrintToFilePath(const QString& path);
  QString printToFilePath() const { return fPrintToFilePath; }
  // On: asks where the PDF goes ("Print To File", on the desktop as "Photos.pdf", or the one
  // photo's name), over parent; true with the path chosen. Cancelled: print to file stays off
  // and false. Off: forgets the path.
  bool setPrintToFile(bool on, QWidget* parent);
  QString proposedPrintFileName() const;
  // Tests: answers the save question instead of a person (the proposed path in, the chosen path
  // out; empty cancels).
  static inline std::function<QString(const QString& proposed)> sSaveQuestionForTesting;
  bool printToFile() const { return !fPrintToFilePath.isEmpty(); }
  // Asked between cells; true stops the run (1007) and leaves no file.
  void setCancelCheck(std::function<bool()> cancelled) { fCancelled = std::move(cancelled); }
  // Prints the items in use on the printer (or into the file): 0 also when some photos gave no
  // pixels (their cells stay empty and result.failed names them); 1016 for a file whose folder
  // cannot be written, refused before anything is rendered; 1007 cancelled; the painter's 1002.
  // With screenPixels the pages get the pictures the screen shows (what the items hold now).
  int printPages(QVPrintRunResult& result, bool screenPixels = false);
  // The same run on a worker behind the "Printing" progress window over parent, whose Cancel
  // stops it between cells; the main thread runs the window until the run ends.
  int printPagesWithProgress(QWidget* parent, QVPrintRunResult& result);
  int onPaintRequestedImpl(QPrinter* printer, const QList<QVPrintViewItem*>& items, const QVPrintLayoutInfo& info,
                           QVPrintRunResult& result);
  // One photo's pixels: the printer's while printing, else the item's preview pixels.
  int printItem(QVPrintViewItem* item, __QVProgress* progress, QImage& out) const;
  void printImage(QVPrintViewItem* item, QPainter& painter, const QRectF& cell, const QImage& image) const;
  void printCaption(QPainter& painter, const QPointF& cell, const QSizeF& photoSize, const QSizeF& scale,
                    const QString& text) const;

 signals:
  void printerChanged(const QString& name);
  void pageSizeChanged();
  // The previews changed: the window paints its pages again.
  void previewsChanged();

 private:
  struct Grid {
    int columns = 1;
    int rows = 1;
  };
  Grid layoutGrid() const;
  double contactCellPoints() const;
  double contactGutterPoints() const;
  int contactColumns() const;

  IBRController* fBrowse = nullptr;
  int fRequests = 0;
  QVPrintDialog* fPrintWindow = nullptr;
  QVPrintAreaSettings fAreaSettings;
  std::unique_ptr<QPrinter> fPrinter;
  mutable std::recursive_mutex fLock;
  QString fDisplayProfileName;
  QString fPrintColorProfileName;
  QVPrintIntent fPrintIntent = kQVPrintIntentPerceptual;
  bool fPrinting = false;
  bool fSoftProof = false;
  bool fLensCorrectionDefault = false;
  bool fSharpeningEnabled = false;
  QString fSharpeningPresetName;
  bool fWatermarkEnabled = false;
  HMWatermarkPreset2 fWatermarkPreset;
  mutable QImage fWatermarkImage;  // the logo, read on first use
  QString fPrintToFilePath;
  QString fPrinterName;
  int fResolution = 300;
  QByteArray fPlatformData;
  std::unique_ptr<IPlatformPrintSettings> fPlatform;
  std::function<bool()> fCancelled;
  QVPrintViewItems fViewItems;
  __QVProgress* fRunProgress = nullptr;  // the progress window's, while a run shows one

  // Previews.
  struct CommandRec {
    BRDetailViewCmd cmd;
    QVExploreKey key;
  };
  void assignPageNumbers();
  // A render's pixels, and the picture made of them for the screen on the worker (with what it
  // was made for; a null picture when none was made there).
  void printPixelsLoaded(const QVExploreKey& key, int32_t token, QVImageRef pixels, const QImage& shown = QImage(),
                         const QString& shownTag = QString());
  int displayPicture(QVImageRef pixels, QImage& out) const;
  // Working-space pixels for a screen's profile (sRGB without one) with an intent; any thread.
  static int displayPictureFor(QVImageRef pixels, const QString& displayProfile, QVPrintIntent intent, QImage& out);
  // What a shown picture depends on now (under lock()): for a display picture already (burned),
  // nothing; for working-space pixels, the screen's profile, proofing and the intent.
  QString shownPictureTag(bool burned) const;
  // Working-space pixels through the printer profile and back to the screen.
  int proofPicture(QVImageRef pixels, QImage& out) const;
  mutable std::mutex fCommandsLock;
  QList<CommandRec> fCommands;
  std::unique_ptr<QTimer> fDispatchTimer;
  std::unique_ptr<QTimer> fUpdateTimer;
  std::function<qint64()> fClock;
  qint64 fLastUpdateRequest = 0;
  std::atomic<int32_t> fTokenCounter{0};
  std::atomic<int> fRendersOutstanding{0};
  std::atomic<bool> fStopping{false};
  std::atomic<bool> fHoldPreviewRenders{false};
  void embeddedJpegLoaded(const QVExploreKey& key, int32_t result, const QImage& picture);
  // The embedded-preview jobs by photo, until each has answered.
  mutable std::mutex fEmbeddedJpegJobsLock;
  std::map<QVExploreKey, int64_t> fEmbeddedJpegJobs;
  // The jobs' answers reach the controller only while it lives (the flag under its mutex).
  struct CompletionGuard {
    std::mutex lock;
    bool alive = true;
  };
  std::shared_ptr<CompletionGuard> fCompletionGuard = std::make_shared<CompletionGuard>();
  std::unique_ptr<QThreadPool> fWorkers;
  QSet<int> fVisiblePages;
};
