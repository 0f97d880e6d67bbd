// The import dialog's layout, source list, grid, count, start of the import, and the last
// settings, window and thumbnail size it reopens with.
#include "BRImportDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QShowEvent>

#include "BRController.h"
#include "BRImportAddMetaDataPane.h"
#include "BRImportAddPresetPane.h"
#include "BRImportDestinationPane.h"
#include "BRImportDlgPresetController.h"
#include "BRImportItem.h"
#include "BRImportMgr.h"
#include "BRImportParams.h"
#include "BRImportPreset.h"
#include "BRImportPresetMgr.h"
#include "BRImportPrefs.h"
#include "BRImportRenamePane.h"
#include "BRImportSource.h"
#include "BRImportEditCaptureDatePane.h"
#include "BRImportPtpGridView.h"
#include "BRImportVolumeGridView.h"
#include "HMRenameWidget.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "IBRImportSourceManager.h"
#include "IQVImportController.h"
#include "QVLog.h"
#include "QVQtPathUtils.h"
#include "ZarvoComboBox.h"
#include "ZarvoMessageBox.h"
#include "ZarvoPaneControlsWidget.h"
#include "ZarvoPane.h"
#include "ZarvoPanes.h"
#include "ZarvoSmallBigSliderWidget.h"

namespace {

// Fixes the translation context to "BRImportDlg", so the free functions and lambdas look their
// texts up in the same place whatever object they run for.
QString TrDlg(const char* text) { return QCoreApplication::translate("BRImportDlg", text); }

// Writes the button's label, then its place in screen coordinates and its size, such as "import:
// button Import 900 560 80 24". A hidden button, or a run without tracing, gives no line. The
// label is the translated one, so the line changes with the language.
void TraceButton(const QPushButton* button) {
  if (!HMUtils::startupTraceEnabled() || !button->isVisible()) return;
  const QPoint origin = button->mapToGlobal(QPoint(0, 0));
  HMUtils::extraLoggingForStartupCrash(QStringLiteral("import: button %1 %2 %3 %4 %5")
                                           .arg(button->text())
                                           .arg(origin.x())
                                           .arg(origin.y())
                                           .arg(button->width())
                                           .arg(button->height()));
}

// Milliseconds between two looks at the mounted volumes. A card put in or taken out shows in the
// source list after about two seconds at the latest, unless a listing is running at that moment.
constexpr int kPollMs = 2000;

// "A,B" as two integers (a part that is no number counts as 0): false unless it splits in two.
bool TwoNumbers(const QVariant& value, int& a, int& b) {
  // "820,400" gives 820 and 400, and "820,x" gives 820 and 0, both with true. "820" and "1,2,3"
  // give false and leave a and b as they were, so a caller may reuse the same two variables.
  const QStringList parts = value.toString().split(QLatin1Char(','));
  if (parts.size() != 2) return false;
  a = parts[0].trimmed().toInt();
  b = parts[1].trimmed().toInt();
  return true;
}

}  // namespace

// Builds the widgets first, then connects them, then opens the source manager, restores the last
// settings and starts the first source. The later steps read widgets and members set by the
// earlier ones. The controller may be null: the destination pane then has no browse location, and
// accept() leaves the browse alone.
BRImportDlg::BRImportDlg(BRController* controller, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), fController(controller) {
  setObjectName(QStringLiteral("BRImportDlg"));
  setWindowTitle(TrDlg("Import from Device"));
  setMinimumSize(1000, 400);
  resize(1240, 600);
  // Kept as a member because onSourceChosen() recognises the chooser row by this very text
  // together with its missing source id.
  fChooseText = TrDlg("Choose...");

  auto* splitter = new QSplitter(Qt::Horizontal, this);
  splitter->setObjectName(QStringLiteral("mSplitter"));
  // Neither side can be dragged down to nothing, so the grid and the option panes both stay
  // reachable.
  splitter->setChildrenCollapsible(false);
  fSplitter = splitter;
  auto* left = new QWidget(splitter);
  auto* leftLayout = new QVBoxLayout(left);
  auto* bar = new QHBoxLayout();
  bar->addWidget(new QLabel(TrDlg("Source"), left));
  fSourceBox = new QComboBox(left);
  fSourceBox->setObjectName(QStringLiteral("mSourceComboBox"));
  fSourceBox->setMinimumSize(140, 22);
  bar->addWidget(fSourceBox);
  fIncludeSubfolders = new QCheckBox(TrDlg("Include Subfolders"), left);
  fEject = new QCheckBox(TrDlg("Eject When Done"), left);
  fSkipDuplicates = new QCheckBox(TrDlg("Don't Import Duplicates"), left);
  // The starting value when there are no last settings; configureUI() replaces it when there are.
  fSkipDuplicates->setChecked(true);
  fIncludeSubfolders->setObjectName(QStringLiteral("mIncludeSubfoldersCheckBox"));
  fEject->setObjectName(QStringLiteral("mEjectWhenDoneCheckBox"));
  fSkipDuplicates->setObjectName(QStringLiteral("mDoNotImportDuplicatesCheckBox"));
  bar->addWidget(fIncludeSubfolders);
  bar->addWidget(fEject);
  bar->addWidget(fSkipDuplicates);
  bar->addStretch(1);
  fCheckAll = new QPushButton(TrDlg("Check All"), left);
  fCheckNone = new QPushButton(TrDlg("Check None"), left);
  // Push buttons in a QDialog are auto-default, so Enter typed in a field could press one of them.
  // It is turned off here and for Cancel and Import below.
  fCheckAll->setAutoDefault(false);
  fCheckNone->setAutoDefault(false);
  fCount = new QLabel(left);
  fCount->setObjectName(QStringLiteral("mNumberOfItemsLabel"));
  fCount->setMinimumSize(120, 20);
  bar->addWidget(fCheckAll);
  bar->addWidget(fCheckNone);
  bar->addWidget(fCount);
  leftLayout->addLayout(bar);
  // This reference belongs to the dialog and is given back as the destructor's last step. The
  // manager may be null, which is why its uses are guarded: the source list then stays empty.
  fManager = IBRImportSourceManager::importSourceManagerAddRef();
  fGrid = new BRImportVolumeGridView(this, fManager, left);
  leftLayout->addWidget(fGrid, 1);
  fPtpGrid = new BRImportPtpGridView(this, fManager, left);
  leftLayout->addWidget(fPtpGrid, 1);
  fPtpGrid->hide();
  // fShown points to the one of the two grids that is visible, and the rest of the dialog talks to
  // the grid through it. onSourceChosen() switches it by the kind of source; it becomes null only
  // in the destructor.
  fShown = fGrid;
  auto* bottom = new QHBoxLayout();
  bottom->addStretch(1);
  fThumbSize = new ZarvoSmallBigSliderWidget(left);
  fThumbSize->setObjectName(QStringLiteral("mThumbnailSizeWidget"));
  fThumbSize->setFixedWidth(219);
  bottom->addWidget(fThumbSize);
  leftLayout->addLayout(bottom);

  auto* right = new QWidget(splitter);
  right->setMinimumWidth(320);
  right->setMaximumWidth(400);
  auto* rightLayout = new QVBoxLayout(right);
  // The named import presets over the option panes.
  auto* presetRow = new QHBoxLayout();
  presetRow->addWidget(new QLabel(TrDlg("Preset"), right));
  fPresetBox = new ZarvoComboBox(right);
  fPresetBox->setObjectName(QStringLiteral("mImportPresetsComboBox"));
  fPresetBox->setMinimumSize(160, 22);
  fPresetBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  presetRow->addWidget(fPresetBox, 1);
  rightLayout->addLayout(presetRow);
  // The option panes' column, each pane in a frame with its header.
  auto* scroll = new QScrollArea(right);
  scroll->setObjectName(QStringLiteral("mTopRightScrollArea"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* panes = new ZarvoPanes();
  panes->setObjectName(QStringLiteral("mPanes"));
  panes->setPanesMoveable(false);
  scroll->setWidget(panes);
  fDestination = new BRImportDestinationPane(controller ? controller->location() : nullptr);
  auto* frame = new ZarvoPane();
  frame->setMovable(false);
  frame->setSelectable(false);
  frame->setControlsWidget(fDestination);
  frame->setRightWidget(fDestination->createHeader());
  panes->insertPane(frame, -1, true);
  // addPane() inserts into fPanes, so this has to be set before the first call below.
  fPanes = panes;
  fRename = new BRImportRenamePane();
  addPane(fRename, fRename->createHeader());
  fMetadata = new BRImportAddMetaDataPane(controller);
  addPane(fMetadata, fMetadata->createHeader());
  fDevelop = new BRImportAddPresetPane();
  addPane(fDevelop, fDevelop->createHeader());
  fCaptureDate = new BRImportEditCaptureDatePane();
  addPane(fCaptureDate, fCaptureDate->createHeader());
  // The stretch goes in after the last pane and takes the height left over, so closed panes gather
  // at the top instead of spreading over the column.
  if (auto* column = qobject_cast<QVBoxLayout*>(panes->layout())) column->addStretch(1);
  rightLayout->addWidget(scroll, 1);
  // Test tooling: the panes' places traced again whenever the column scrolls, then "import: options
  // scrolled VALUE of MAXIMUM view X Y W H" (the part of the screen the column shows).
  if (HMUtils::startupTraceEnabled()) {
    QScrollBar* bar = scroll->verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, [this, scroll, bar] {
      // Deferred to the next turn of the event loop, so the places are read after the scrolling
      // has been applied. With the dialog as context the call is dropped if the dialog goes first.
      QTimer::singleShot(0, this, [this, scroll, bar] {
        traceState();
        const QWidget* view = scroll->viewport();
        const QPoint origin = view->mapToGlobal(QPoint(0, 0));
        HMUtils::extraLoggingForStartupCrash(QStringLiteral("import: options scrolled %1 of %2 view %3 %4 %5 %6")
                                                 .arg(bar->value())
                                                 .arg(bar->maximum())
                                                 .arg(origin.x())
                                                 .arg(origin.y())
                                                 .arg(view->width())
                                                 .arg(view->height()));
      });
    });
  }
  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  fCancel = new QPushButton(TrDlg("Cancel"), right);
  fImport = new QPushButton(TrDlg("Import"), right);
  fCancel->setAutoDefault(false);
  fImport->setAutoDefault(false);
  buttons->addWidget(fCancel);
  buttons->addWidget(fImport);
  rightLayout->addLayout(buttons);
  splitter->addWidget(left);
  splitter->addWidget(right);
  // Extra width goes to the grid's side; the option column stays between its 320 and 400 pixels.
  splitter->setStretchFactor(0, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(splitter);

  connect(fCancel, &QPushButton::clicked, this, &BRImportDlg::reject);
  connect(fImport, &QPushButton::clicked, this, &BRImportDlg::accept);
  connect(fCheckAll, &QPushButton::clicked, this, [this] {
    // A grid may have no import controller, for instance when no source is started. The button
    // then does nothing.
    if (IQVImportController* browser = fShown->importController()) browser->selectImportAll();
  });
  connect(fCheckNone, &QPushButton::clicked, this, [this] {
    if (IQVImportController* browser = fShown->importController()) browser->selectImportNone();
  });
  // A change in a pane is reported to the preset controller at once, while the trace waits a turn
  // because the change may still move or resize controls. The four connections below work the same
  // way.
  connect(fDestination, &BRImportDestinationPane::paramsChanged, this, [this] {
    optionsChanged();
    QTimer::singleShot(0, this, [this] { traceState(); });
  });
  connect(fRename, &BRImportRenamePane::paramsChanged, this, [this] {
    optionsChanged();
    QTimer::singleShot(0, this, [this] { traceState(); });
  });
  connect(fMetadata, &BRImportAddMetaDataPane::paramsChanged, this, [this] {
    optionsChanged();
    QTimer::singleShot(0, this, [this] { traceState(); });
  });
  connect(fDevelop, &BRImportAddPresetPane::paramsChanged, this, [this] {
    optionsChanged();
    QTimer::singleShot(0, this, [this] { traceState(); });
  });
  connect(fCaptureDate, &BRImportEditCaptureDatePane::paramsChanged, this, [this] {
    optionsChanged();
    QTimer::singleShot(0, this, [this] { traceState(); });
  });
  // An option pane opened or closed moves the panes below it: their places are traced again.
  for (ZarvoPaneControlsWidget* pane : QList<ZarvoPaneControlsWidget*>{fDestination, fRename, fMetadata, fDevelop, fCaptureDate})
    connect(pane, &ZarvoPaneControlsWidget::expandedChanged, this,
            [this] { QTimer::singleShot(0, this, [this] { traceState(); }); });
  // toggled also fires when code sets the box, so the preset controller hears of changes the user
  // did not make by hand. setParams() holds these reports back with fApplying.
  connect(fEject, &QCheckBox::toggled, this, [this] { optionsChanged(); });
  connect(fSkipDuplicates, &QCheckBox::toggled, this, [this] { optionsChanged(); });
  // clicked fires for the user's own click only. Code that calls setChecked() therefore does not
  // reach the grid through here, and setParams() tells the grid itself.
  connect(fSkipDuplicates, &QCheckBox::clicked, this, [this](bool on) {
    if (IQVImportController* browser = fShown->importController()) browser->doNotImportDuplicates(on);
  });
  connect(fEject, &QCheckBox::toggled, this, [](bool on) {
    if (HMUtils::startupTraceEnabled())
      HMUtils::extraLoggingForStartupCrash(QStringLiteral("import: eject when done %1").arg(on ? 1 : 0));
  });
  connect(fIncludeSubfolders, &QCheckBox::clicked, this, [this](bool on) {
    // The choice is kept apart from the check box, because the box is unticked whenever a source
    // that is not a chosen folder is shown.
    fIncludeSubfoldersChoice = on;
    // While fLoading is set, onDevicesChanged() returns at once. If events are handled during the
    // new listing, a poll tick cannot replace the sources underneath it.
    fLoading = true;
    if (IQVImportController* browser = fShown->importController()) browser->includeSubfolders(on);
    fLoading = false;
    traceGrid();
  });
  connect(fThumbSize, &QSlider::valueChanged, this, &BRImportDlg::setThumbSizeValue);

  if (fManager) {
    // The record of earlier imports is opened before the first source is read, because a source's
    // items are looked up in it. Code 1007, which onSourceChosen() itself uses for a chooser
    // closed without a folder, is left out of the log here and at the other logging places below.
    const QString db = QVQtPathUtils::getUserAppDataPath().path() + QStringLiteral("/AlreadyImportedDB");
    const int rc = fManager->initImportDuplicateDetector(db);
    if (rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
    // The dialog is not visible yet, so a note about a damaged record is only stored now;
    // showEvent() brings it up.
    sayRecordDamage();
    fManager->refreshSources();
    // From here on news of cameras may arrive, even before the constructor ends. The callback only
    // queues its work, so nothing runs in the middle of the steps below.
    fManager->addImportPtpSourceFoundListener(this);
  }
  // Until this is set optionsChanged() returns early, so signals sent while the widgets were built
  // have no effect. The preset list must be filled before configureUI() selects the preset last
  // chosen.
  fPresets = new BRImportDlgPresetController(this, fPresetBox, TrDlg("Import Preset"));
  fPresets->populatePresets();
  updateSources();
  initThumbSizeWidget();
  // Must come before onSourceChosen() below, which reads the restored fIncludeSubfoldersChoice to
  // set the box for the first source.
  configureUI();
  populateSources(QString());
  connect(fSourceBox, qOverload<int>(&QComboBox::activated), this, &BRImportDlg::onSourceChosen);
  // populateSources() blocks the box's signals, and activated answers the user only, so the first
  // source has to be started by hand.
  onSourceChosen(fSourceBox->currentIndex());
  // Cards come and go: QStorageInfo tells nothing, so the mount list is read again.
  fPoll = new QTimer(this);
  fPoll->setInterval(kPollMs);
  connect(fPoll, &QTimer::timeout, this, &BRImportDlg::onDevicesChanged);
  fPoll->start();
  // Comes after configureUI(), which may already have resized and moved the dialog from the last
  // settings. Where a geometry is restored here, it is the one that counts.
  HMSettings::sharedInstance()->restoreGeometry(this);
  QTimer::singleShot(0, this, [this] { traceState(); });
}

BRImportDlg::~BRImportDlg() {
  // First: a camera's news may come from another thread until the manager lets go of the dialog.
  if (fManager) fManager->removeImportPtpSourceFoundListener(this);
  HMSettings::sharedInstance()->saveGeometry(this);
  // Runs when the dialog is destroyed, so the settings are kept after Cancel as well as after
  // Import. It reads the panes and the splitter, which as child widgets still exist at this point.
  saveUIConfiguration();
  fShown = nullptr;
  // Deleted by hand and not left to the QWidget destructor, which runs only after this body. The
  // grids were given the manager and started with the sources, so they go before the references to
  // those are dropped.
  delete fGrid;
  fGrid = nullptr;
  delete fPtpGrid;
  fPtpGrid = nullptr;
  for (BRImportSource* source : fSources) source->Release();
  if (fManager) fManager->Release();
}

// Replaces the list of sources. fSources owns one reference per entry, given back here and in the
// destructor. A source pointer taken from the list earlier must not be used after this call unless
// its holder has a reference of its own.
void BRImportDlg::updateSources() {
  for (BRImportSource* source : fSources) source->Release();
  fSources.clear();
  if (fManager) fManager->getImportSources(fSources);
}

// Rebuilds the source box from fSources: folders chosen by hand, a separator, the other sources, a
// separator, "Choose...". With one folder and two cards the folder is row 0, the cards are rows 2
// and 3, and "Choose..." is row 5. Signals are blocked, so a caller that wants the selected source
// shown must call onSourceChosen() afterwards.
void BRImportDlg::populateSources(const QString& select) {
  const QSignalBlocker block(fSourceBox);
  fSourceBox->clear();
  const QStringList downloading = fManager ? fManager->getListOfDevicesDoingDownload() : QStringList();
  bool manualRow = false;
  for (BRImportSource* source : fSources) {
    if (!source->manual) continue;
    fSourceBox->addItem(source->displayName, source->id);
    manualRow = true;
  }
  bool separated = false;
  for (BRImportSource* source : fSources) {
    if (source->manual) continue;
    // Inserted once, before the first source that was not chosen by hand, and only if there is a
    // folder above it. The box therefore never starts with a separator, and row 0 is a source
    // whenever there is one.
    if (manualRow && !separated) fSourceBox->insertSeparator(fSourceBox->count());
    separated = true;
    fSourceBox->addItem(source->displayName, source->id);
  }
  for (int row = 0; row < fSourceBox->count(); ++row) {
    // The box's standard item model keeps an item's flags under the role Qt::UserRole - 1. Writing
    // 0 there takes away enabled and selectable.
    if (downloading.contains(fSourceBox->itemData(row).toString()))
      fSourceBox->setItemData(row, 0, Qt::UserRole - 1);  // not selectable while it downloads
  }
  if (fSourceBox->count() > 0) fSourceBox->insertSeparator(fSourceBox->count());
  fSourceBox->addItem(fChooseText);
  // If the wanted source is gone, or none was asked for, the first source is selected. With no
  // sources the row stays -1, so that "Choose..." does not stand there as if it were the current
  // source.
  int row = select.isEmpty() ? -1 : fSourceBox->findData(select);
  if (row < 0 && !fSources.isEmpty()) row = 0;
  fSourceBox->setCurrentIndex(row);
  if (HMUtils::startupTraceEnabled()) {
    QStringList names;
    for (BRImportSource* source : fSources) names << source->displayName;
    HMUtils::extraLoggingForStartupCrash(
        QStringLiteral("import: sources %1 %2").arg(fSources.size()).arg(names.join(QLatin1Char('|'))));
  }
}

// Empty when no row is selected and also for "Choose...", which carries no id. The rest of the
// dialog takes an empty id to mean that no source is chosen.
QString BRImportDlg::currentSourceId() const { return fSourceBox->currentData().toString(); }

// The pointer is borrowed from fSources without a reference of its own, so it holds only until the
// next updateSources(). Null when no source is chosen.
BRImportSource* BRImportDlg::currentImportSource() const {
  const QString id = currentSourceId();
  if (id.isEmpty()) return nullptr;
  for (BRImportSource* source : fSources)
    if (source->id == id) return source;
  return nullptr;
}

// Shows the source of a row. It runs on the user's choice and is also called directly after the
// list was rebuilt. The grid is shut down first, then the boxes are set for the new source, then
// the fitting grid is started, and last the count is refreshed. Row -1 leaves the grid empty.
void BRImportDlg::onSourceChosen(int row) {
  // Both tests are needed: a source could be called the same as the chooser row, but it has an id.
  if (row >= 0 && fSourceBox->itemText(row) == fChooseText && fSourceBox->itemData(row).toString().isEmpty()) {
    const QString folder =
        BRImportDestinationPane::chooseFolder(this, TrDlg("Choose Location"), QVQtPathUtils::homeFolder());
    const int rc = folder.isEmpty() ? 1007 : (fManager ? fManager->addManuallySelectedSource(QVQtPath(folder, true)) : 1016);
    if (rc == 0) {
      updateSources();
      populateSources(QString());
      row = 0;
    } else {
      // Only code 1057 is explained to the user. Other failures, and a cancelled chooser, put the
      // box back without a message.
      if (rc == 1057)
        ZarvoMessageBox::critical(this, TrDlg("Cannot add item"), TrDlg("Import source already exists"));
      const QSignalBlocker block(fSourceBox);
      // The box still stands on "Choose...", so it goes back to the row noted in fCurrentRow. The
      // function then carries on with that row and starts its source again.
      fSourceBox->setCurrentIndex(fCurrentRow);
      row = fCurrentRow;
    }
  }
  fShown->shutdown();
  const QString id = row >= 0 ? fSourceBox->itemData(row).toString() : QString();
  BRImportSource* source = nullptr;
  for (BRImportSource* s : fSources)
    if (s->id == id) source = s;
  // The option is offered for folders chosen by hand only. For a card the box is hidden and
  // unticked while fIncludeSubfoldersChoice keeps the user's wish, which returns with the next
  // folder. This comes before startup(), so isIncludeSubfoldersSelected() already answers for the
  // new source.
  fIncludeSubfolders->setVisible(source && source->manual);
  fIncludeSubfolders->setChecked(source && source->manual && fIncludeSubfoldersChoice);
  fEject->setEnabled(source && source->removable);
  // Disabling alone would leave the tick in place, and getParams() reads the tick, not the enabled
  // state.
  if (!(source && source->removable)) fEject->setChecked(false);
  fCurrentRow = row;
  // A camera's items are the device's listing; a card's and a folder's the catalogue's view of it.
  BRImportGridView* grid = source && source->kind == BRImportSource::kDevice ? static_cast<BRImportGridView*>(fPtpGrid)
                                                                              : static_cast<BRImportGridView*>(fGrid);
  if (grid != fShown) {
    fShown->hide();
    fShown = grid;
    fShown->show();
    // setThumbSizeValue() reaches only the grid shown at the time, so a grid that comes into view
    // has to catch up with the slider.
    fShown->setNumColumns(fThumbSize->value());
  }
  if (source) {
    // Holds off onDevicesChanged() while the source loads, because that would release the sources
    // and could start another one in between.
    fLoading = true;
    fShown->startup(source);
    fLoading = false;
  }
  updateNumberOfItems();
  if (source) traceGrid();
}

// Example: "import: grid Card 120 items 118 checked 2 before" for a source named Card with 120
// items, of which 118 are ticked and 2 were imported before.
void BRImportDlg::traceGrid() const {
  if (!HMUtils::startupTraceEnabled() || currentSourceId().isEmpty()) return;
  HMUtils::extraLoggingForStartupCrash(QStringLiteral("import: grid %1 %2 items %3 checked %4 before")
                                           .arg(fSourceBox->currentText())
                                           .arg(fShown->keyCount())
                                           .arg(fShown->selectImportCount())
                                           .arg(fShown->importedBeforeCount()));
}

// Puts a pane in a fixed frame in the column. The header may be null, in which case the frame gets
// no widget at its right.
void BRImportDlg::addPane(ZarvoPaneControlsWidget* pane, QWidget* header) {
  auto* frame = new ZarvoPane();
  frame->setMovable(false);
  frame->setSelectable(false);
  frame->setControlsWidget(pane);
  if (header) frame->setRightWidget(header);
  fPanes->insertPane(frame, -1, true);
}

// Feeds the rename and capture date panes from the ticked items. If the first of three items is
// unticked and the other two are ticked, the second one supplies the path and the date and the
// count is 2. With none ticked the panes get an empty path, an invalid date and 0.
void BRImportDlg::updateRenameExample() {
  if (!fRename) return;
  const QString id = currentSourceId();
  QList<BRImportItem*> items;
  if (fManager && !id.isEmpty()) fManager->getSourceItems(id, items);
  QVQtPath first;
  QDateTime firstDate;
  int count = 0;
  for (BRImportItem* item : items) {
    if (item->importChecked.load()) {
      if (count == 0) first = item->path;
      if (count == 0) firstDate = item->creationDate;
      ++count;
    }
    // getSourceItems() hands out each item with a reference. It is released for unticked items
    // too, so the call must stay outside the condition.
    item->Release();
  }
  // The first photo to come in shows the date change: its date as the source gives it.
  if (fCaptureDate) fCaptureDate->setShownItem(firstDate, firstDate);
  fRename->setTotalItems(count);
  fRename->setSelected(first, QVExploreKey());
}

// Brings what depends on the ticks into line: the count, the Import button, and the examples in
// the destination and rename panes. Without an import controller the examples keep what they
// showed, while the count is refreshed in any case.
void BRImportDlg::countOrDownloadSelectionChanged() {
  updateNumberOfItems();
  if (fDestination && fShown->importController()) fDestination->updateExamples(fShown->selectImportCount());
  if (fShown->importController()) updateRenameExample();
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(
        QStringLiteral("import: checked %1 of %2").arg(fShown->selectImportCount()).arg(fShown->keyCount()));
}

bool BRImportDlg::isIncludeSubfoldersSelected() { return fIncludeSubfolders->isChecked(); }

bool BRImportDlg::isDoNotImportDuplicatesSelected() { return fSkipDuplicates->isChecked(); }

// Ends a source that could not be loaded and leaves the dialog with none selected. Status 1007
// ends it quietly; any other status is told to the user.
void BRImportDlg::cancelLoadingSource(int status) {
  // Read before the selection is cleared, since currentText() is empty afterwards and the message
  // needs the name.
  const QString name = fSourceBox->currentText();
  {
    const QSignalBlocker block(fSourceBox);
    fSourceBox->setCurrentIndex(-1);
  }
  // Without this, cancelling the folder chooser later would go back to the row of the source that
  // just failed.
  fCurrentRow = -1;
  fShown->shutdown();
  updateNumberOfItems();
  if (status != 1007)
    ZarvoMessageBox::warning(this, TrDlg("Source has no photos"),
                             TrDlg("No photos or videos could be read from %1.").arg(name));
}

void BRImportDlg::initThumbSizeWidget() {
  // Blocked so that setting up the slider does not run setThumbSizeValue() and write the setting
  // back. The grid is therefore given its columns directly at the end.
  const QSignalBlocker block(fThumbSize);
  fThumbSize->setRange(kMinColumns, kMaxColumns);
  fThumbSize->setSingleStep(1);
  fThumbSize->setPageStep(kMaxColumns - kMinColumns - 2);
  // More columns, smaller thumbnails: the big end is the fewest columns.
  fThumbSize->setInvertedAppearance(true);
  fThumbSize->setToolTip(TrDlg("Change the size of the thumbnails"));
  // A stored value below 1 counts as none and gives the default. Any other is brought into the
  // slider's range, so limits that have changed since it was stored do no harm.
  int stored = HMSettings::sharedInstance()->lastImportDialogThumbSize();
  if (stored < 1) stored = BRImportVolumeGridView::kDefaultColumns;
  fThumbSize->setValue(std::clamp(stored, kMinColumns, kMaxColumns));
  fShown->setNumColumns(fThumbSize->value());
}

// Takes the slider's own changes and direct calls alike. Setting the slider would send
// valueChanged and enter this function again, hence the blocker. The value is stored at each
// change, not when the dialog closes.
void BRImportDlg::setThumbSizeValue(int columns) {
  const int value = std::clamp(columns, fThumbSize->minimum(), fThumbSize->maximum());
  {
    const QSignalBlocker block(fThumbSize);
    fThumbSize->setValue(value);
  }
  HMSettings::sharedInstance()->setLastImportDialogThumbSize(value);
  fShown->setNumColumns(value);
  if (HMUtils::startupTraceEnabled()) {
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("import: thumb size %1").arg(value));
    QTimer::singleShot(0, this, [this] { traceState(); });
  }
}

// Applies each stored value that is present and leaves the rest as the constructor set it. Width
// and height count as a pair: with the minimum of 1000 by 400, a stored 900 by 500 is ignored as a
// whole.
void BRImportDlg::setUIPrefs(IAddPhotosPrefs* prefs) {
  if (!prefs) return;
  QVariant width, height, splitter, location, subfolders;
  if (prefs->get(IAddPhotosPrefs::kDialog, QStringLiteral("width"), width) &&
      prefs->get(IAddPhotosPrefs::kDialog, QStringLiteral("height"), height) &&
      width.toInt() >= minimumWidth() && height.toInt() >= minimumHeight())
    resize(width.toInt(), height.toInt());
  int a = 0, b = 0;
  if (prefs->get(IAddPhotosPrefs::kDialog, QStringLiteral("splitter"), splitter) && TwoNumbers(splitter, a, b))
    fSplitter->setSizes({a, b});
  // Negative numbers are valid here: "-1200,80" places the dialog on a screen to the left of the
  // main one.
  if (prefs->get(IAddPhotosPrefs::kDialog, QStringLiteral("location"), location) && TwoNumbers(location, a, b))
    move(a, b);
  // Only the wish is set, not the box. onSourceChosen() ticks the box once a folder is shown.
  if (prefs->get(IAddPhotosPrefs::kDialog, QStringLiteral("include_subfolders"), subfolders))
    fIncludeSubfoldersChoice = subfolders.toBool();
}

// The counterpart of setUIPrefs(), with the same keys and the same "A,B" form. width() and
// height() leave out the window frame as resize() does, while x() and y() include it as move()
// does, so the values come back unchanged.
void BRImportDlg::getUIPrefs(IAddPhotosPrefs* prefs) const {
  if (!prefs) return;
  const QList<int> sizes = fSplitter->sizes();
  prefs->set(IAddPhotosPrefs::kDialog, QStringLiteral("width"), width());
  prefs->set(IAddPhotosPrefs::kDialog, QStringLiteral("height"), height());
  if (sizes.size() == 2)
    prefs->set(IAddPhotosPrefs::kDialog, QStringLiteral("splitter"), QStringLiteral("%1,%2").arg(sizes[0]).arg(sizes[1]));
  prefs->set(IAddPhotosPrefs::kDialog, QStringLiteral("location"), QStringLiteral("%1,%2").arg(x()).arg(y()));
  prefs->set(IAddPhotosPrefs::kDialog, QStringLiteral("include_subfolders"), fIncludeSubfoldersChoice);
}

void BRImportDlg::ptpSourceAddedOrRemovedCallback() {
  // Later, on the dialog's thread: the manager tells its listeners under its lock. Dropped if
  // the dialog went.
  QMetaObject::invokeMethod(this, [this] { onDevicesChanged(); }, Qt::QueuedConnection);
}

// Called by the poll timer and, queued, for cameras. It does nothing while a grid is loading or
// while an earlier call is still at work, which could happen if starting a source handles events.
// A change missed by the camera call is looked for again at the next tick.
void BRImportDlg::onDevicesChanged() {
  if (!fManager || fRefreshing || fLoading) return;
  if (!fManager->refreshSources()) return;
  fRefreshing = true;
  const QString current = currentSourceId();
  updateSources();
  // Selects the same source by its id, since its row may have moved when others came or went. If
  // it is gone, the first source is selected and the comparison below sees a different id.
  populateSources(current);
  // The card shown is still there: its grid stays; else the grid goes with it.
  if (currentSourceId() != current || current.isEmpty()) onSourceChosen(fSourceBox->currentIndex());
  fRefreshing = false;
  QTimer::singleShot(0, this, [this] { traceState(); });
}

// With 118 of 120 items ticked the label reads "118 of 120 files", with none ticked "120 files",
// and without a source it is empty. Import can be pressed only while at least one item is ticked.
void BRImportDlg::updateNumberOfItems() {
  const int total = fShown->keyCount();
  const int checked = fShown->selectImportCount();
  if (currentSourceId().isEmpty())
    fCount->clear();
  else if (checked < 1)
    fCount->setText(TrDlg("%1 files").arg(total));
  else
    fCount->setText(TrDlg("%1 of %2 files").arg(checked).arg(total));
  fImport->setEnabled(checked > 0);
  // A source's items were looked up in the record just now.
  sayRecordDamage();
}

// Shows the manager's note about a damaged record once. The note is taken from the manager and
// kept in fRecordDamage until the dialog is visible; while one is waiting, no further one is
// fetched.
void BRImportDlg::sayRecordDamage() {
  if (fManager && fRecordDamage.isEmpty()) fRecordDamage = fManager->takeRecordDamageNote();
  if (fRecordDamage.isEmpty() || !isVisible()) return;  // shown with the dialog (showEvent)
  const QString note = fRecordDamage;
  // Cleared before the message is posted, so a call made while the box is open does not show the
  // same note again. The lambda keeps its own copy.
  fRecordDamage.clear();
  // The message box runs its own event loop. Posting it lets the caller finish first, which may be
  // showEvent() or a source that is still being set up.
  QTimer::singleShot(0, this, [this, note] {
    if (HMUtils::startupTraceEnabled()) HMUtils::extraLoggingForStartupCrash(QStringLiteral("import: record damaged"));
    ZarvoMessageBox::warning(this, TrDlg("Record of Earlier Imports"), note);
  });
}

void BRImportDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  QTimer::singleShot(0, this, [this] { traceState(); });
  sayRecordDamage();
}

void BRImportDlg::moveEvent(QMoveEvent* event) {
  QDialog::moveEvent(event);
  // The traced places are screen coordinates, so moving the window makes the earlier lines out of
  // date.
  QTimer::singleShot(0, this, [this] { traceState(); });
}

void BRImportDlg::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  QTimer::singleShot(0, this, [this] { traceState(); });
}

// Traces the places of the controls again. Most callers post it with a zero timer, so it sees the
// geometry after pending layout work. Calls made before the dialog is shown write nothing.
void BRImportDlg::traceState() const {
  if (!HMUtils::startupTraceEnabled() || !isVisible()) return;
  TraceButton(fImport);
  TraceButton(fCancel);
  if (fEject->isVisible()) {
    const QPoint origin = fEject->mapToGlobal(QPoint(0, 0));
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("import: control eject %1 %2 %3 %4 %5")
                                             .arg(origin.x())
                                             .arg(origin.y())
                                             .arg(fEject->width())
                                             .arg(fEject->height())
                                             .arg(fEject->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled")));
  }
  const QPoint slider = fThumbSize->mapToGlobal(QPoint(0, 0));
  HMUtils::extraLoggingForStartupCrash(QStringLiteral("import: control thumb-size %1 %2 %3 %4 %5")
                                           .arg(slider.x())
                                           .arg(slider.y())
                                           .arg(fThumbSize->width())
                                           .arg(fThumbSize->height())
                                           .arg(fThumbSize->value()));
  fShown->traceCells();
  fDestination->traceControls();
  fPresets->traceBox();
  tracePanes();
}

void BRImportDlg::tracePanes() const {
  fMetadata->traceFields();
  fDevelop->traceControls();
  fCaptureDate->traceControls();
  // Accepts null, so the result of findChild() below can be passed on unchecked.
  const auto traceControl = [](const QString& name, const QWidget* widget) {
    if (!widget || !widget->isVisible()) return;
    const QPoint origin = widget->mapToGlobal(QPoint(0, 0));
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("import: control %1 %2 %3 %4 %5")
                                             .arg(name)
                                             .arg(origin.x())
                                             .arg(origin.y())
                                             .arg(widget->width())
                                             .arg(widget->height()));
  };
  const struct {
    const char* key;
    const ZarvoPaneControlsWidget* pane;
  } panes[] = {{"destination", fDestination}, {"rename", fRename}, {"metadata", fMetadata}, {"develop", fDevelop},
               {"capturedate", fCaptureDate}};
  for (const auto& entry : panes) {
    // The frame also holds the pane's header, so its rectangle is the one wanted; a pane without a
    // frame stands for itself.
    const QWidget* frame = entry.pane->pane() ? static_cast<const QWidget*>(entry.pane->pane()) : entry.pane;
    if (!frame->isVisible()) continue;
    const QPoint origin = frame->mapToGlobal(QPoint(0, 0));
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("import: pane %1 %2 %3 %4 %5 %6")
                                             .arg(entry.pane->headerName())
                                             .arg(origin.x())
                                             .arg(origin.y())
                                             .arg(frame->width())
                                             .arg(frame->height())
                                             .arg(entry.pane->onOffChecked() ? QStringLiteral("on") : QStringLiteral("off")));
    const QString key = QLatin1String(entry.key);
    if (entry.pane->onOffVisible()) traceControl(key + QStringLiteral("-switch"), entry.pane->onOffButton());
    traceControl(key + QStringLiteral("-expand"), frame->findChild<QToolButton*>(QStringLiteral("paneExpandButton")));
  }
  traceControl(QStringLiteral("rename-template"), fRename->renameWidget()->templateEdit());
}

// Collects the current choices without asking or warning, for comparing with a preset and for
// saving. The caller owns the returned reference. Mind the flags: the destination pane takes false
// for no check, while the rename and capture date panes take true here and false in
// makeParamsForJob(). The ticked items are not part of it.
BRImportParams* BRImportDlg::getParams() {
  auto* params = new BRImportParams();
  params->deviceId = currentSourceId();
  params->includeSubfolders = fIncludeSubfolders->isChecked();
  params->ejectWhenDone = fEject->isChecked();
  params->doNotImportDuplicates = fSkipDuplicates->isChecked();
  fDestination->getParams(params, false);
  fRename->getParams(params, true);
  fMetadata->getParams(params);
  fDevelop->getParams(params);
  fCaptureDate->getParams(params, true);
  return params;
}

// Puts a whole record into the dialog. fromPreset is handed on to the metadata and develop panes
// only. A null record changes nothing.
void BRImportDlg::setParams(const BRImportParams* params, bool fromPreset) {
  if (!params) return;
  // Each pane may report a change as it is set. Without the flag the preset controller would
  // compare half-applied settings; with it there is one comparison at the end, once the flag is
  // cleared.
  fApplying = true;
  // A record may ask for ejecting, but a source that cannot be ejected has the box disabled and
  // stays unticked.
  fEject->setChecked(params->ejectWhenDone && fEject->isEnabled());
  fSkipDuplicates->setChecked(params->doNotImportDuplicates);
  IQVImportController* browser = fShown->importController();
  // setChecked() does not send clicked, so the grid has to be told here.
  if (browser) browser->doNotImportDuplicates(params->doNotImportDuplicates);
  fIncludeSubfoldersChoice = params->includeSubfolders;
  // Listing a folder again can take time, so it is done only if the box applies to this source and
  // its value really changes. Otherwise just the wish noted above is kept.
  if (fIncludeSubfolders->isVisible() && fIncludeSubfolders->isChecked() != params->includeSubfolders) {
    fIncludeSubfolders->setChecked(params->includeSubfolders);
    fLoading = true;
    if (browser) browser->includeSubfolders(params->includeSubfolders);
    fLoading = false;
    traceGrid();
  }
  // The panes' record is a copy: they keep what they are given.
  QVRef<BRImportParams> copy(new BRImportParams());
  copy->fromJson(params->toJson());
  fDestination->setParams(copy.get());
  fRename->setParams(copy.get());
  fMetadata->setParams(copy.get(), fromPreset);
  fDevelop->setParams(copy.get(), fromPreset);
  fCaptureDate->setParams(copy.get());
  fApplying = false;
  optionsChanged();
  QTimer::singleShot(0, this, [this] { traceState(); });
}

// Lets the preset controller compare the current settings with the chosen preset. The record is
// made for this call and released at its end.
void BRImportDlg::optionsChanged() {
  if (!fPresets || fApplying) return;
  QVRef<BRImportParams> params(getParams());
  fPresets->paramsChanged(params.get());
}

// Builds the record for a real import, with the checks that getParams() leaves out. On false
// outParams may still hold an object, namely when a source was chosen but a later check failed,
// and the caller must release it.
bool BRImportDlg::makeParamsForJob(BRImportParams*& outParams) {
  outParams = nullptr;
  const QString id = currentSourceId();
  if (id.isEmpty()) return false;
  auto* params = new BRImportParams();
  outParams = params;
  params->deviceId = id;
  params->deviceName = fSourceBox->currentText();
  params->includeSubfolders = fIncludeSubfolders->isChecked();
  params->doNotImportDuplicates = fSkipDuplicates->isChecked();
  params->ejectWhenDone = fEject->isChecked();
  QList<BRImportItem*> items;
  if (fManager) fManager->getSourceItems(id, items);
  for (BRImportItem* item : items) {
    // Only the keys of ticked items go into the job. Unticked items are released like the others.
    if (item->importChecked.load()) params->keysToImport << item->key;
    item->Release();
  }
  // The pane tells the user itself why its choices cannot serve, so no message is added here.
  if (!fDestination->getParams(params)) return false;
  if (!fRename->getParams(params, false)) return false;
  fMetadata->getParams(params);
  fDevelop->getParams(params);
  fCaptureDate->getParams(params, false);
  const QString destination = params->destinationPath.path();
  // Existence is tested before write access, so that a missing folder gets the message that fits
  // it.
  if (destination.isEmpty() || !QFileInfo(destination).isDir()) {
    ZarvoMessageBox::critical(this, TrDlg("Import Destination"),
                              TrDlg("The import destination %1 does not exist.").arg(destination));
    return false;
  }
  if (!QVQtPathUtils::dirPathWriteable(params->destinationPath)) {
    ZarvoMessageBox::critical(this, TrDlg("Import Destination"),
                              TrDlg("The import destination %1 is not writeable.").arg(destination));
    return false;
  }
  return true;
}

// Counts as started only if the manager reports 0 and has also given a job id. Otherwise accept()
// returns and the dialog stays open with the user's choices.
bool BRImportDlg::startDownload(BRImportParams* params) {
  BRImportMgr* manager = BRImportMgr::sharedInstance();
  if (!manager) return false;
  int jobId = -1;
  const int rc = manager->startImport(this, params, fManager, jobId, true);
  if (rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
  return rc == 0 && jobId != -1;
}

void BRImportDlg::accept() {
  BRImportParams* params = nullptr;
  if (!makeParamsForJob(params)) {
    if (params) params->Release();
    return;
  }
  // Takes over the reference from makeParamsForJob(). The record is still needed for the
  // destination path after the dialog has closed.
  QVRef<BRImportParams> held(params);
  if (!startDownload(params)) return;
  // Done only after the job has started, so a refused import leaves the recent destinations as
  // they were. It also comes before the destructor saves the settings.
  fDestination->rememberDestination();
  fAccepted = true;
  QDialog::accept();
  // The browse shows where the photos go (the subfolder is made by the job's set-up).
  QString shown = params->destinationPath.path();
  // Destination /Photos with subfolder Trip gives /Photos/Trip. If the job has not made that
  // folder by now, /Photos is opened instead.
  if (!params->destinationNewSubfolder.isEmpty()) shown += QLatin1Char('/') + params->destinationNewSubfolder;
  if (fController && QFileInfo(params->destinationPath.path()).isDir()) {
    fController->openGridView();
    fController->openPath(QVQtPath(QFileInfo(shown).isDir() ? shown : params->destinationPath.path(), true), true, true);
  }
}

void BRImportDlg::reject() { QDialog::reject(); }

// Restores the settings saved by saveUIConfiguration(). The panes' own state goes in before the
// parameters, because the destination pane falls back on a backup folder from its own state when
// the parameters name none.
void BRImportDlg::configureUI() {
  BRImportPreset* preset = nullptr;
  const int rc = BRImportPresetMgr::getDefaultPreset(BRImportPresetMgr::kImportSlot, preset);
  if (rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
  QVRef<BRImportPreset> held(preset);
  BRImportPrefs prefs(preset);
  setUIPrefs(&prefs);
  fDestination->setUIPrefs(&prefs);
  fRename->setUIPrefs(&prefs);
  fMetadata->setUIPrefs(&prefs);
  fDevelop->setUIPrefs(&prefs);
  fCaptureDate->setUIPrefs(&prefs);
  if (!preset) {
    // Without saved settings the destination pane is told to show its defaults. The other panes
    // keep what they were built with.
    fDestination->setParams(nullptr);
    return;
  }
  QVRef<BRImportParams> params(preset->paramsCopy());
  if (params) {
    // Ticked without regard to the source, since none is shown yet. onSourceChosen() takes the
    // tick away again if the first source cannot be ejected.
    fEject->setChecked(params->ejectWhenDone);
    fSkipDuplicates->setChecked(params->doNotImportDuplicates);
    fIncludeSubfoldersChoice = params->includeSubfolders;
    fDestination->setParams(params.get());
    fRename->setParams(params.get());
    fMetadata->setParams(params.get(), false);
    fDevelop->setParams(params.get(), false);
    fCaptureDate->setParams(params.get());
  }
  // The named preset last chosen, marked when the last settings differ from it.
  QVariant chosen;
  if (prefs.get(IAddPhotosPrefs::kDialog, QStringLiteral("preset"), chosen) && !chosen.toString().isEmpty()) {
    // The settings just applied are read back from the widgets, so they are compared in the same
    // form as in later calls of optionsChanged().
    QVRef<BRImportParams> shown(getParams());
    const int set = fPresets->setPreset(chosen.toString(), shown.get());
    if (set != 0 && set != 1007) QVLogEvent(set, __FILE__, __LINE__);
  }
}

// Writes the dialog's and the panes' state and the current choices into a new preset for the
// import slot, where configureUI() finds them next time. It runs from the destructor, so a failure
// is only logged.
void BRImportDlg::saveUIConfiguration() {
  QVRef<BRImportPreset> preset(new BRImportPreset());
  BRImportPrefs prefs(preset.get());
  getUIPrefs(&prefs);
  fDestination->getUIPrefs(&prefs);
  fRename->getUIPrefs(&prefs);
  fMetadata->getUIPrefs(&prefs);
  fDevelop->getUIPrefs(&prefs);
  fCaptureDate->getUIPrefs(&prefs);
  // Only the choice of a named preset: the preset itself changes on the user's command alone.
  prefs.set(IAddPhotosPrefs::kDialog, QStringLiteral("preset"), fPresets->currentPresetId());
  // The pane's values without its checks and boxes; the folder choice as the user left it.
  QVRef<BRImportParams> params(getParams());
  // getParams() reads the check box, which is unticked while a card is shown. Without this line,
  // closing the dialog on a card would lose the user's wish to include subfolders.
  params->includeSubfolders = fIncludeSubfoldersChoice;
  preset->setParams(params.get());
  const int rc = BRImportPresetMgr::saveDefaultPreset(BRImportPresetMgr::kImportSlot, preset.get());
  if (rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
}
