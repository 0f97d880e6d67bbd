// The export dialog: the stored export presets on the left (any number enabled, one current),
// the current preset's option panes on the right with the estimated file size and space, and
// Save Preset, Background Export, Reset, Cancel and Export at the bottom. Export hands back every
// enabled preset; the export manager then exports each photo once per preset.
#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QThreadPool>

#include <atomic>
#include <string>
#include <vector>

#include "HMExportContextInfo.h"
#include "HMExportParams2.h"
#include "HMExportSizeSample.h"
#include "ZarvoModalBackground.h"

class HMExportDlg2Listener;
class HMExportFileTypePane;
class HMExportLocationPane;
class HMExportMetadataPane;
class HMExportNamePane;
class HMExportPane;
class HMExportPhoto;
class HMExportPresetListWidget;
class HMExportResizePane;
class HMExportSharpeningPane;
class HMExportWatermarkPane;
class QKeyEvent;
class ZarvoButton;
class ZarvoCheckBox;
class ZarvoPanes;
class ZarvoToolButton;

class HMExportDlg2 : public QDialog {
  Q_OBJECT

 public:
  HMExportDlg2(const _HMExportContextInfo& context, QWidget* parent);
  ~HMExportDlg2() override;

  // Shows the dialog modally: true after Export, with the presets to export with in out (one
  // reference each, which the caller releases). allowResize false leaves the resize section off.
  bool runDialog(bool unused, bool allowResize, std::vector<HMExportParams2*>& out);
  // The export manager's road: the dialog over the context, its presets held for the caller.
  static bool run(const _HMExportContextInfo& context, QWidget* parent, std::vector<QVRef<HMExportParams2>>& out);

  // ---- what the panes ask ----
  HMExportPhoto* demoPhoto() const;
  HMExportPhotoList* photoList() const { return fContext.photoList; }
  int getParamsCount() const;
  int totalExportCount() const;
  bool loggingEnabled() const;

  // ---- the current preset ----
  void setCurrentPreset(HMExportParams2* preset);
  void selectPreset(HMExportParams2* preset);
  HMExportParams2* currentPreset() const { return fCurrent.get(); }
  void fillParams();
  void getParams(HMExportParams2* preset);
  // The current preset with the panes written into it (itself, one more reference).
  HMExportParams2* getCurrentPresetCopy();
  void updateWithCurrentParams(bool showWarnings);
  void setCurrentPresetEnabled(bool enabled);
  void getParamsCopy(std::vector<HMExportParams2*>& out);
  HMExportParams2* createDefaultPreset();
  int savePreset(HMExportParams2* preset, bool ask);
  int savePresetWithDialog(HMExportParams2* preset);
  void saveDirtyPresets();
  void saveEnabledPresets();
  void loadExportPresets();
  bool isExportPresetSupported(HMExportParams2* preset) const;
  bool canExport();
  void activate();
  bool paramsChanged() const { return fParamsChanged; }
  // Set once the dialog has closed and writes its current preset back.
  bool ignoresServiceMessages() const { return fIgnoreServiceMessages.load(); }

  // ---- estimates and free space ----
  void updateSizeEstimates(bool warn);
  // The size sample of the current preset and the sample photo as measured so far; one not made
  // yet is asked of the sample worker once the dialog is painted.
  HMExportSizeSample::Measure sampleMeasure();
  // The sample worker is done: the estimates again.
  void sampleDone();
  void estimateStorageNeeded(double& megabytes);
  bool checkSpace();
  // The texts of the last refresh.
  QString fileSizeText() const { return fFileSizeText; }
  QString spaceText() const { return fSpaceText; }
  // "0.4", "13"; "999MB", "1.0GB".
  static QString formatFileSize(double megabytes);
  static QString formatNeeded(double megabytes);

  // ---- parts (tests and the trace) ----
  HMExportPresetListWidget* presetList() const { return fList; }
  HMExportLocationPane* locationPane() const { return fLocation; }
  HMExportNamePane* namePane() const { return fName; }
  HMExportMetadataPane* metadataPane() const { return fMetadata; }
  HMExportSharpeningPane* sharpeningPane() const { return fSharpening; }
  HMExportWatermarkPane* watermarkPane() const { return fWatermark; }
  HMExportFileTypePane* fileTypePane() const { return fFileType; }
  HMExportResizePane* resizePane() const { return fResize; }
  ZarvoToolButton* helpButton() const { return fHelp; }
  ZarvoButton* savePresetButton() const { return fSavePreset; }
  ZarvoButton* resetButton() const { return fReset; }
  ZarvoButton* cancelButton() const { return fCancel; }
  ZarvoButton* exportButton() const { return fExport; }
  ZarvoCheckBox* backgroundBox() const { return fBackgroundExport; }
  ZarvoModalBackground* modalBackground() const { return fBackdrop; }
  ZarvoCheckBox* loggingBox() const { return fLogging; }

 signals:
  void refreshPreset(const std::string& uuid);
  void deletePresetMessage(const std::string& uuid);

 public slots:
  void onCancel();
  void onExport();
  void onReset();
  void onSavePreset();
  void onParamsChanged();
  void onRefreshPreset(const std::string& uuid);
  void onDeletePreset(const std::string& uuid);
  // The online help in the desktop's browser, through the program's Help entries.
  void onHelp();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private slots:
  void onPresetClicked(bool enabled, HMExportParams2* preset);
  void onPresetEnabled(bool enabled, HMExportParams2* preset);

 private:
  void setupUI();
  void createPanes();
  QString title() const;
  // The free bytes where the current preset writes (-1 unknown) and the texts of the volume.
  void traceControls() const;
  void traceEstimate(double fileMB, double neededMB, double freeMB) const;
  std::vector<HMExportPane*> panes() const;

  _HMExportContextInfo fContext;
  HMExportLocationPane* fLocation = nullptr;
  HMExportNamePane* fName = nullptr;
  HMExportMetadataPane* fMetadata = nullptr;
  HMExportSharpeningPane* fSharpening = nullptr;
  HMExportWatermarkPane* fWatermark = nullptr;
  HMExportFileTypePane* fFileType = nullptr;
  HMExportResizePane* fResize = nullptr;
  float fLastWarnedFreeSpace = 0;
  ZarvoPanes* fPanes = nullptr;
  QVRef<HMExportParams2> fCurrent;
  bool fParamsChanged = false;
  std::atomic<bool> fIgnoreServiceMessages{false};
  // The preset service's messages; one reference held, detached by the destructor.
  HMExportDlg2Listener* fListener = nullptr;
  QString fFileSizeText;
  QString fSpaceText;

  HMExportPresetListWidget* fList = nullptr;
  ZarvoToolButton* fHelp = nullptr;
  ZarvoButton* fSavePreset = nullptr;
  ZarvoCheckBox* fLogging = nullptr;
  ZarvoCheckBox* fBackgroundExport = nullptr;
  ZarvoButton* fReset = nullptr;
  ZarvoButton* fCancel = nullptr;
  ZarvoButton* fExport = nullptr;
  // The dimmed cover of the window behind while the dialog runs.
  QPointer<ZarvoModalBackground> fBackdrop;
  QElapsedTimer fBuilt;
  bool fPainted = false;
  // The sample worker: one export of the sample photo at a time; waited for when the dialog goes.
  QThreadPool fSamplePool;
  bool fSampling = false;
  bool fSampleAgain = false;
  bool fSampleRefresh = false;
};
