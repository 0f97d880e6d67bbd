// The import dialog: the sources (cards, the hand-picked folder, "Choose..."), the chosen
// source's grid with its check marks, the Destination pane, and Import, which starts the
// background import, closes the dialog and shows the destination in the browse; the window's
// size, its splitter and the thumbnail size come back as they were left.
#pragma once

#include <QDialog>
#include <QList>
#include <QString>

#include "IBRImportDialogController.h"
#include "IBRImportPtpSourceAddedOrRemovedListener.h"

class BRController;
class IAddPhotosPrefs;
class BRImportDestinationPane;
class BRImportDlgPresetController;
class BRImportRenamePane;
class BRImportAddMetaDataPane;
class BRImportAddPresetPane;
class ZarvoPaneControlsWidget;
class BRImportParams;
class BRImportSource;
class BRImportEditCaptureDatePane;
class BRImportGridView;
class BRImportPtpGridView;
class BRImportVolumeGridView;
class IBRImportSourceManager;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class QSplitter;
class QTimer;
class ZarvoComboBox;
class ZarvoPanes;

class BRImportDlg : public QDialog, public IBRImportPtpSourceAddedOrRemovedListener, public IBRImportDialogController {
  Q_OBJECT

 public:
  BRImportDlg(BRController* controller, QWidget* parent = nullptr);
  ~BRImportDlg() override;

  void accept() override;
  void reject() override;
  // The dialog's choices as a new record (one reference for the caller).
  BRImportParams* getParams();
  // Shows the record's choices in every option (a named preset chosen: fromPreset).
  void setParams(const BRImportParams* params, bool fromPreset);
  BRImportDlgPresetController* presetController() const { return fPresets; }
  // The record the job runs with: false (having said why) when it cannot serve.
  bool makeParamsForJob(BRImportParams*& outParams);
  QString currentSourceId() const;
  // The source of the current row (not counted; null when none).
  BRImportSource* currentImportSource() const;
  BRImportVolumeGridView* gridView() const { return fGrid; }
  BRImportPtpGridView* ptpGridView() const { return fPtpGrid; }

  // IBRImportPtpSourceAddedOrRemovedListener: the sources read again, as when a card comes.
  void ptpSourceAddedOrRemovedCallback() override;

  // IBRImportDialogController
  void countOrDownloadSelectionChanged() override;
  bool isIncludeSubfoldersSelected() override;
  bool isDoNotImportDuplicatesSelected() override;
  void cancelLoadingSource(int status) override;

  // The section "dialog": "width" and "height" (applied when not below the minimum size),
  // "splitter" and "location" ("A,B": the two splitter sizes, the window's position).
  void setUIPrefs(IAddPhotosPrefs* prefs);
  void getUIPrefs(IAddPhotosPrefs* prefs) const;
  // The size slider's value is the grid's column count (3 to 8, stored as the last one).
  static constexpr int kMinColumns = 3;
  static constexpr int kMaxColumns = 8;
  void setThumbSizeValue(int columns);

 protected:
  // The traced places follow the window (the window manager places it after it is shown).
  void showEvent(QShowEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void updateSources();
  void populateSources(const QString& select);
  void onSourceChosen(int row);
  void onDevicesChanged();
  void updateNumberOfItems();
  // The record of earlier imports found damaged (photos imported before are offered again):
  // said once, in a box shown after the step that found it.
  void sayRecordDamage();
  void configureUI();
  void saveUIConfiguration();
  void traceState() const;
  void traceGrid() const;
  bool startDownload(BRImportParams* params);
  void initThumbSizeWidget();
  // Any option changed: the preset box's mark follows.
  void optionsChanged();
  // A pane under the Destination one, in its frame with its header part.
  void addPane(ZarvoPaneControlsWidget* pane, QWidget* header);
  // The rename example's subject: the first photo checked, and the count.
  void updateRenameExample();
  // Test tooling: "import: pane TITLE X Y W H on|off" of each option pane.
  void tracePanes() const;

  BRController* fController = nullptr;
  IBRImportSourceManager* fManager = nullptr;  // one reference
  QList<BRImportSource*> fSources;              // one reference each
  QComboBox* fSourceBox = nullptr;
  QCheckBox* fIncludeSubfolders = nullptr;
  QCheckBox* fEject = nullptr;
  QCheckBox* fSkipDuplicates = nullptr;
  QPushButton* fCheckAll = nullptr;
  QPushButton* fCheckNone = nullptr;
  QLabel* fCount = nullptr;
  BRImportVolumeGridView* fGrid = nullptr;
  // A camera's grid, shown in the card's place while a camera is the source.
  BRImportPtpGridView* fPtpGrid = nullptr;
  BRImportGridView* fShown = nullptr;  // the one of the two shown
  BRImportDestinationPane* fDestination = nullptr;
  BRImportRenamePane* fRename = nullptr;
  BRImportAddMetaDataPane* fMetadata = nullptr;
  BRImportAddPresetPane* fDevelop = nullptr;
  BRImportEditCaptureDatePane* fCaptureDate = nullptr;
  ZarvoComboBox* fPresetBox = nullptr;
  BRImportDlgPresetController* fPresets = nullptr;
  QPushButton* fCancel = nullptr;
  QPushButton* fImport = nullptr;
  QTimer* fPoll = nullptr;
  QSplitter* fSplitter = nullptr;
  QSlider* fThumbSize = nullptr;
  ZarvoPanes* fPanes = nullptr;
  QString fChooseText;
  int fCurrentRow = -1;
  bool fRefreshing = false;
  QString fRecordDamage;  // the damaged record's note, until the dialog is shown to carry its box
  // The grid is opening a source (its progress runs a loop of its own): the mount poll waits.
  bool fLoading = false;
  bool fIncludeSubfoldersChoice = false;
  bool fAccepted = false;
  // A record is being shown in the options: their change notices wait for its end.
  bool fApplying = false;
};
