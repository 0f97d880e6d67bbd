// The export dialog's "Watermark" pane: the preset's logo and text watermarks as entries, the
// watermark styles, and a 350-pixel preview of the demo photo stamped by the export's own code.
#pragma once

#include <QImage>
#include <QList>
#include <QStringList>
#include <QThreadPool>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

#include "CBaseCore.h"
#include "HMExportSwitchedPane.h"

class HMExportRunnerCache;
class HMExportWatermarkEntry;
class HMExportWatermarkParams;
class HMWatermarkPaneBase;
class QLabel;
class ZarvoButton;
class ZarvoComboBox;

class HMExportWatermarkPane : public HMExportSwitchedPane {
  Q_OBJECT

 public:
  // The preview's side: the demo photo fits into this square.
  static constexpr int kPreviewSize = 350;

  HMExportWatermarkPane(QWidget* parent, HMExportDlg2* dialog);
  // Running work never reaches the pane after this: the guard is cleared, then the worker waited for.
  ~HMExportWatermarkPane() override;

  QWidget* createHeader() override;
  void fillParams(HMExportParams2* params) override;
  void getParams(HMExportParams2* params) override;
  // "Watermark Missing" (and false) while the pane is on without an entry.
  bool canExport() override;
  void activate() override;

  void fillParams(HMExportWatermarkParams* settings);
  void getParams(HMExportWatermarkParams* settings);
  void onResetClicked();
  // A new entry of each kind: a text "Your Text" in the centre at size 50, or the program's
  // copyright logo.
  void addTextWatermark();
  void addLogoWatermark();
  void deleteEntry(HMWatermarkPaneBase* pane);
  const QList<HMWatermarkPaneBase*>& entryPanes() const { return fEntries; }

  // ---- the preview (HMExportWatermarkPanePreview.cpp) ----
  // The demo photo at the preview's size, rendered on the pane's worker (once a photo is there).
  void loadPhoto();
  // The photo the preview stamps on (tests, and the worker's answer).
  void setPreviewPhoto(const QImage& photo);
  // A composite asked for: coalesced, the quicker pace while a slider is dragged.
  void recomputeWatermark(bool fast);
  // The watermarks of params stamped on photo as the export stamps them (the runner's own step),
  // their texts filled from the demo photo: 0 or the step's code (out the photo as it is).
  // Logos are read through cache when one is given.
  static int composite(HMExportParams2* params, const QImage& photo, QImage& out,
                       const std::function<QString(const QString&)>& expand = {}, HMExportRunnerCache* cache = nullptr);
  QImage previewImage() const;
  QImage previewPhoto() const;
  // How many composites ran (tests wait on it).
  int compositeCount() const { return fComposites; }
  // Whether a composite is due.
  bool recomputePending() const { return fRecomputeTimer.isActive(); }

  ZarvoComboBox* stylesBox() const { return fStyles; }
  ZarvoButton* addButton() const { return fAdd; }
  QLabel* previewLabel() const { return fPreview; }

 signals:
  void previewReady();

 protected slots:
  void onOffChangedSlot(bool on) override;

 private:
  void addPane(HMExportWatermarkEntry* entry);
  void clearPanes();
  void onStylesChanged(int index);
  void markStyle();
  // The composite itself, on the interface thread.
  void recomputeWatermarkImpl();

  ZarvoComboBox* fStyles;
  QLabel* fPreview;
  ZarvoButton* fAdd;
  QWidget* fEntriesHolder;
  QList<HMWatermarkPaneBase*> fEntries;
  QVRef<HMExportWatermarkParams> fCurrentStyle;
  // The preview's state.
  struct Guard {
    std::atomic<bool> alive{true};
  };
  std::shared_ptr<Guard> fGuard = std::make_shared<Guard>();
  QThreadPool fWorker;
  bool fPhotoLoading = false;
  mutable std::mutex fImageLock;
  QImage fPhoto;
  QImage fComposite;
  QTimer fRecomputeTimer;
  int fComposites = 0;
  // The logos read for the preview (each once; a new preset shown reads them again), and those
  // that did not load, logged once each.
  std::unique_ptr<HMExportRunnerCache> fLogos;
  QStringList fMissingLogos;
};
