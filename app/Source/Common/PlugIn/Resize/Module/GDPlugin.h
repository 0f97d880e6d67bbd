// The resize module object: its description and module button, its page (the view, the
// Document Size pane, zoom, Compare, background, Apply and Cancel) as its own environment, and
// the photo the browse hands it opened at once from a quick decode.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <QElapsedTimer>
#include <QImage>

#include <map>
#include <mutex>

#include "GDMenuView.h"
#include "KTZPluginBase.h"
#include "QVImage.h"

class GDController;
class GDMenuController;
class GDPaneDocumentSize;
class GDPresetPanel;
class GDSubView;
class GDView;
class QAction;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class QTimer;
class QVPhotoLocation;
struct __QVProgress;
class QWidget;

class GDPlugin : public KTZPluginBase {
  Q_OBJECT

 public:
  // The environment the module's page is registered under.
  static const QString kEnvironment;  // "com.tesquali.ktz.environment.resize"
  // The longest side of the picture shown while the module works on the photo.
  static constexpr int kPreviewSide = 2048;
  // A photo whose whole read takes longer is given up: the unavailable picture and the way back.
  static constexpr int kLoadTimeLimitMs = 60000;
  // Tests: another limit (0 or below: the usual one).
  static void setLoadTimeLimitForTests(int milliseconds);

  GDPlugin();
  ~GDPlugin() override;
  static GDPlugin* sharedInstance();
  // Registers the resize module as the built-in module of its kind.
  static void registerBuiltInModule();

  int info(KTZPluginInfo& info) override;
  // Base start-up, then the page made and registered as the module's environment.
  int startup(KTZHost* host, KTZSettings* settings) override;
  int shutdown() override { return 0; }
  // Opens the target photo of the run. 0.
  int activate(KTZRunInfo& runInfo) override;
  // A photo clicked in the filmstrip: shown in place of the one before, which keeps its
  // unapplied settings until Apply or Cancel. 0, or openPhoto's code.
  int openDoc2(QVPhotoLocation* location, KTZRunInfo& runInfo) override;
  // Unapplied settings are dropped. 0.
  int deactivate(KTZRunInfo& runInfo, KTZExitMode mode) override;

  // Opens a photo by its path and catalogue id (empty: not catalogued), shown first from cached
  // (the browse's picture of it, when there is one of the photo's shape) or else from a quick
  // decode. 0; 1016 when it cannot be read, 1052 when its pixels are not RGB (the page says so
  // and offers the way back).
  int openPhoto(const QString& path, const QString& guid, const QImage& cached = QImage());
  // Whether the whole photo is still being read.
  bool isLoading() const;
  // Apply: the settings stored, back to the browse. Cancel: dropped, back to the browse.
  int applyAndLeave();
  void cancelAndLeave();

  // --- Commands (GDPluginCommands.cpp): the menus' and the host's ---
  // File > Quick Export: the photo shown rendered with its settings and saved where the person
  // says, "<name>-Resize.<ext>" proposed (tiles "<name>-Resize R0C0.<ext>"… when tiling is on). 0;
  // 1007 cancelled; 1005 without a photo; the writer's code, shown in a box.
  int quickExport();
  // File > Export...: the photo shown with its settings and the other photos selected in the
  // filmstrip with their stored ones, through the Export dialog (with the previous presets: run
  // at once). 0; 1007 cancelled; 1025 without a window; the export's code, shown in a box.
  int exportSelection(bool withPrevious);
  void copyPhotoSettings() override;
  // Into the photo shown and the other photos selected in the filmstrip, one undo step.
  void pastePhotoSettings() override;
  void pastePhotoSettingsFromPrevious() override;
  // The photo shown's settings into the other selected photos.
  void syncPhotoSettings() override;
  void syncAllPhotoSettings() override { syncPhotoSettings(); }
  void resetPhotoSettings() override;
  // Asks first ("Reset all Settings?").
  void resetAll() override;
  void menuItemEnabledState(KTZMenuItemStateMap& items) override;
  // The catalogue ids of the photos selected in the filmstrip other than the one shown.
  QStringList selectedOtherIds() const;
  GDMenuController* menus() const { return fMenus; }
  // The menus' state now.
  GDMenuView::State menuState() const;
  // The modal state the menus follow (KTZModalState).
  void setModal(int state);
  // The view drawn through the window's soft proof, or plainly while it is off.
  void refreshSoftProof();
  void didChangeSoftProofMode() override { refreshSoftProof(); }

  GDController* controller() const { return fController; }
  GDView* view() const { return fView; }
  GDPaneDocumentSize* pane() const { return fPane; }
  GDSubView* subView() const { return fSubView; }
  GDPresetPanel* presetPanel() const { return fPresets; }
  QWidget* page() const { return fPage; }
  // Makes the page without a host (tests).
  void buildPage(QWidget* parent);

 public slots:
  // The photo's full-resolution picture read for the open of that generation, or the read's
  // code (the unavailable picture then; 1052 for grey or CMYK pixels); another generation's is
  // dropped.
  void fullImageReady(int generation, int code, const QImage& image);

 protected:
  // Traces the module button's place (with the start-up trace on).
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void leaveToBrowse();
  void setupMenus();
  // One step along the zoom levels (fit, 12, 25, 50, 100, 200, 400 %): 1 in, -1 out.
  void zoomStep(int direction);
  // The settings pasted (text the step's), the skipped photos told.
  void paste(const QString& text, CFDataRef data, bool toOpen, const QStringList& ids);
  // The photo of a location opened by its path and catalogue id.
  int openLocation(QVPhotoLocation* location);
  void updateOutput();
  void traceButtons();
  // The read of the whole photo cancelled and forgotten (none: nothing).
  void stopLoad();
  void loadTimedOut();
  // The view, or the unavailable picture with why and the way back.
  void showAvailable(bool available, const QString& why);
  // With the trace on: the main thread's gaps watched from activation (on) and the longest
  // written when the module is left (off).
  void watchGaps(bool on);
  // What the page says of a photo that cannot be shown, by the read's code.
  static QString unavailableText(int code);

  GDController* fController = nullptr;
  QTimer* fLoadTimer = nullptr;
  GDMenuController* fMenus = nullptr;
  QString fPath;  // of the photo shown
  QWidget* fPage = nullptr;
  GDView* fView = nullptr;
  GDPaneDocumentSize* fPane = nullptr;
  GDSubView* fSubView = nullptr;
  GDPresetPanel* fPresets = nullptr;
  QSlider* fZoom = nullptr;
  QLabel* fZoomLabel = nullptr;
  QPushButton* fActual = nullptr;
  QPushButton* fCompare = nullptr;
  QComboBox* fBackground = nullptr;
  QPushButton* fApply = nullptr;
  QPushButton* fCancel = nullptr;
  QLabel* fUnavailable = nullptr;
  QPushButton* fBack = nullptr;
  QAction* fEscape = nullptr;
  bool fLeaving = false;
  int fGeneration = 0;  // of the photo shown; a load of another is stale
  QSize fPhotoSize;
  QElapsedTimer fOpenClock;
  __QVProgress* fLoadCancel = nullptr;  // of the read running; one reference
  // The enlargement's pixels the reads made, by generation (one reference each), until taken.
  QVImageRef takeLoadedInput(int generation);
  std::mutex fLoadedLock;
  std::map<int, QVImageRef> fLoadedInputs;
  QTimer* fGapTimer = nullptr;
  QElapsedTimer fGapClock;
  qint64 fLastTickMs = 0, fLongestGapMs = 0;
  static int sLoadTimeLimitMs;
};
