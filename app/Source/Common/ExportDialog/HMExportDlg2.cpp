// The export dialog: its form, the presets it lists, the current preset and its panes, saving,
// and what Export and Cancel hand back.
#include "HMExportDlg2.h"

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "HMExportDlg2Listener.h"
#include "HMExportFileTypePane.h"
#include "HMExportLocationPane.h"
#include "HMExportMetadataPane.h"
#include "HMExportNamePane.h"
#include "HMRenameWidget.h"
#include "HMExportMgr.h"
#include "HMExportPresetEntry.h"
#include "HMExportPresetListWidget.h"
#include "HMExportPresetNameDlg.h"
#include "HMExportResizePane.h"
#include "HMExportSharpeningPane.h"
#include "HMExportWatermarkPane.h"
#include "HMTextWatermarkPane.h"
#include "HMWatermarkPaneBase.h"
#include "HMHostConfig.h"
#include "HMPluginMgr.h"
#include "HMRenameWidget.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "KTZHost.h"
#include "KTZHostTypes.h"
#include "QVLog.h"
#include "QVNDService.h"
#include "QVNaturalStringCompare.h"
#include "QVQtSignalBlocker.h"
#include "ZarvoButton.h"
#include "ZarvoCheckBox.h"
#include "ZarvoComboBox.h"
#include "ZarvoDisclosureButton.h"
#include "ZarvoHSliderEditWidget.h"
#include "ZarvoSteppedHSliderDoubleEditWidgetBase.h"
#include "ZarvoLabel.h"
#include "ZarvoLineEdit.h"
#include "ZarvoMainWindow.h"
#include "ZarvoMessageBox.h"
#include "ZarvoModalBackground.h"
#include "ZarvoPane.h"
#include "ZarvoPanes.h"
#include "ZarvoToolButton.h"

namespace {
// Success (0) and a cancel (1007) pass in silence; another code is logged as an event. Callers can
// therefore hand in a result unchecked when they have nothing else to do about a failure.
void DialogLogUnlessCancelled(int err) {
  if (err != 0 && err != 1007) QV_LOG_EVENT(err);
}

// The factory preset that is never listed.
const char* const kHiddenPresetId = "ded17f5e-0894-497a-aa83-8b04491124cf";

// A strict less-than, so equal names compare false both ways and the stable sort keeps them in the
// order the catalogue gave. Natural order compares digit runs as numbers: "Web 2" comes before
// "Web 10".
bool PresetNameSortFunc(HMExportParams2* a, HMExportParams2* b) {
  return NaturalStringCompareLessThan(a->name(), b->name());
}

void DialogTrace(const QString& text) {
  if (HMUtils::startupTraceEnabled()) HMUtils::extraLoggingForStartupCrash(text);
}

// Left, top, width and height, the corner in screen coordinates. A 50 by 24 button whose corner
// lies at 300, 410 gives "300 410 50 24".
QString DialogRect(const QWidget* widget) {
  const QPoint at = widget->mapToGlobal(QPoint(0, 0));
  return QStringLiteral("%1 %2 %3 %4").arg(at.x()).arg(at.y()).arg(widget->width()).arg(widget->height());
}
}  // namespace

// The order of the calls matters: createPanes looks up a widget that setupUI names, and
// loadExportPresets may make a preset current, which fills the panes and reads the background box.
// The slots for service messages and the listener come last, when there is a complete dialog for
// them to act on.
HMExportDlg2::HMExportDlg2(const _HMExportContextInfo& context, QWidget* parent)
    : QDialog(parent), fContext(context) {
  // Started before the widgets are built, so the time the first paint traces includes building the
  // form and loading the presets.
  fBuilt.start();
  fIgnoreServiceMessages.store(false);
  setupUI();
  createPanes();
  loadExportPresets();
  // Holding Shift while the dialog opens skips the stored geometry, and the size set in setupUI
  // (760 by 640) applies. This brings back a dialog whose stored place is unusable.
  if (!QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier)) {
    const QByteArray geometry = HMSettings::sharedInstance()->exportDlgGeometry();
    if (!geometry.isEmpty()) restoreGeometry(geometry);
  }
  // Queued, so the slot runs from the event loop of the dialog's thread and not inside the
  // emitting call. Replacing or removing a preset therefore can't happen in the middle of another
  // method of the dialog.
  connect(this, &HMExportDlg2::refreshPreset, this, &HMExportDlg2::onRefreshPreset, Qt::QueuedConnection);
  connect(this, &HMExportDlg2::deletePresetMessage, this, &HMExportDlg2::onDeletePreset, Qt::QueuedConnection);
  fListener = new HMExportDlg2Listener(this);
  QVNDService::sharedInstance()->addListener(fListener);
  // The clicked signal comes from the user's action and not from setChecked, so fillParams can set
  // the box without the change counting as an edit.
  connect(fBackgroundExport, &QCheckBox::clicked, this, &HMExportDlg2::onParamsChanged);
}

// The sample work is waited for before anything else goes, then the listener is detached,
// unregistered and the dialog's reference to it released. Geometry and enabled presets are stored
// here and not in onExport, so they are kept after a cancel as well.
HMExportDlg2::~HMExportDlg2() {
  fSamplePool.waitForDone();
  fListener->detach();
  QVNDService::sharedInstance()->removeListener(fListener);
  fListener->Release();
  HMSettings::sharedInstance()->setExportDlgGeometry(saveGeometry());
  saveEnabledPresets();
}

// Builds the preset list on the left, an empty options column on the right and the button row
// below. The panes come later, from createPanes. The connections made here lead to slots that use
// the panes, so no signal may be let through before those exist.
void HMExportDlg2::setupUI() {
  setWindowTitle(tr("Export"));
  setMinimumWidth(600);
  resize(760, 640);
  auto* top = new QVBoxLayout(this);
  auto* columns = new QHBoxLayout();
  auto* left = new QWidget(this);
  left->setFixedWidth(290);
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  auto* presetsLabel = new ZarvoLabel(left);
  presetsLabel->setText(tr("Export Presets"));
  presetsLabel->setMaximumHeight(22);
  fList = new HMExportPresetListWidget(left);
  leftLayout->addWidget(presetsLabel);
  leftLayout->addWidget(fList, 1);
  auto* right = new QWidget(this);
  // createPanes finds this column by its object name and uses the result without a check, so the
  // two strings must stay the same.
  right->setObjectName(QStringLiteral("optionsLayout"));
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  auto* optionsLabel = new ZarvoLabel(right);
  optionsLabel->setText(tr("Export Options"));
  optionsLabel->setMaximumHeight(22);
  rightLayout->addWidget(optionsLabel);
  columns->addWidget(left);
  columns->addWidget(right, 1);
  top->addLayout(columns, 1);
  auto* bottom = new QHBoxLayout();
  fHelp = new ZarvoToolButton(this);
  fHelp->setObjectName(QStringLiteral("helpBtn"));
  fHelp->setIcon(QIcon(QStringLiteral(":/QVWidgets/Browse/BrowseHelp.png")));
  fHelp->setIconSize(QSize(16, 16));
  fHelp->setCheckable(false);
  fHelp->setAutoRaise(true);
  fHelp->setToolTip(tr("Open the Help Webpage"));
  {
    // A button whose click would open nothing does not offer itself, as the Help menu's
    // entries without a page.
    KTZHost* host = HMPluginMgr::sharedInstance()->host();
    fHelp->setEnabled(host && host->hasHelpPage(kKTZHelpPageOnlineHelp));
  }
  fSavePreset = new ZarvoButton(this);
  fSavePreset->setText(tr("Save Preset"));
  fSavePreset->setMinimumWidth(80);
  fSavePreset->setAutoDefault(false);
  fLogging = new ZarvoCheckBox(this);
  fLogging->setText(tr("Enable Logging"));
  fBackgroundExport = new ZarvoCheckBox(this);
  fBackgroundExport->setText(tr("Background Export"));
  fReset = new ZarvoButton(this);
  fReset->setText(tr("Reset"));
  fCancel = new ZarvoButton(this);
  fCancel->setText(tr("Cancel"));
  fExport = new ZarvoButton(this);
  fExport->setText(tr("Export"));
  // Without auto-default, QDialog doesn't pick one of these buttons as the one Return presses;
  // Return is left to keyPressEvent.
  for (ZarvoButton* button : {fReset, fCancel, fExport}) {
    button->setMinimumWidth(50);
    button->setAutoDefault(false);
  }
  bottom->addWidget(fHelp);
  bottom->addWidget(fSavePreset);
  bottom->addStretch(1);
  bottom->addWidget(fLogging);
  bottom->addWidget(fBackgroundExport);
  bottom->addStretch(1);
  bottom->addWidget(fReset);
  bottom->addWidget(fCancel);
  bottom->addWidget(fExport);
  top->addLayout(bottom);
  connect(fHelp, &QToolButton::clicked, this, &HMExportDlg2::onHelp);
  connect(fCancel, &QPushButton::clicked, this, &HMExportDlg2::onCancel);
  connect(fExport, &QPushButton::clicked, this, &HMExportDlg2::onExport);
  connect(fReset, &QPushButton::clicked, this, &HMExportDlg2::onReset);
  connect(fSavePreset, &QPushButton::clicked, this, &HMExportDlg2::onSavePreset);
  connect(fList, &HMExportPresetListWidget::presetClicked, this, &HMExportDlg2::onPresetClicked);
  connect(fList, &HMExportPresetListWidget::presetEnabled, this, &HMExportDlg2::onPresetEnabled);
  HMSettings* settings = HMSettings::sharedInstance();
  // The logging box shows, already checked, when the debug setting is above 0 or Control is held
  // as the dialog opens. Otherwise it is hidden and unchecked, so it adds nothing to
  // loggingEnabled.
  const bool logging =
      settings->browseDebug() > 0 || QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
  fLogging->setVisible(logging);
  fLogging->setChecked(logging);
  const HMHostConfig* config = HMHostConfig::sharedInstance();
  // Without the host's support the box is hidden and unchecked. Since getParams reads the box,
  // presets are then exported in the foreground with the graphics processor allowed.
  if (config && config->supportsBackgroundExport()) {
    fBackgroundExport->setChecked(settings->exportInBackground());
  } else {
    fBackgroundExport->setChecked(false);
    fBackgroundExport->hide();
  }
}

void HMExportDlg2::onHelp() {
  KTZHost* host = HMPluginMgr::sharedInstance()->host();
  if (host && host->hasHelpPage(kKTZHelpPageOnlineHelp)) host->doHelp();
}

// Needs setupUI to have run. The pane members must all be set before the loop, because panes()
// reads them.
void HMExportDlg2::createPanes() {
  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  fPanes = new ZarvoPanes();
  fPanes->setPanesMoveable(false);
  scroll->setWidget(fPanes);
  findChild<QWidget*>(QStringLiteral("optionsLayout"))->layout()->addWidget(scroll);
  fLocation = new HMExportLocationPane(nullptr, this);
  fName = new HMExportNamePane(nullptr, this);
  fFileType = new HMExportFileTypePane(nullptr, this);
  fResize = new HMExportResizePane(nullptr, this);
  fWatermark = new HMExportWatermarkPane(nullptr, this);
  fMetadata = new HMExportMetadataPane(nullptr, this);
  fSharpening = new HMExportSharpeningPane(nullptr, this);
  // Each pane sits in a fixed frame with its own header on the right, and reports edits to the one
  // slot onParamsChanged. The order of panes() is the order on screen.
  for (HMExportPane* pane : panes()) {
    auto* frame = new ZarvoPane();
    frame->setMovable(false);
    frame->setSelectable(false);
    frame->setControlsWidget(pane);
    frame->setRightWidget(pane->createHeader());
    fPanes->insertPane(frame, -1, true);
    connect(pane, &HMExportPane::paramsChanged, this, &HMExportDlg2::onParamsChanged);
  }
  // The stretch takes up the spare height, so that closed panes stay together at the top of the
  // scroll area.
  if (auto* column = qobject_cast<QVBoxLayout*>(fPanes->layout())) column->addStretch(1);
}

// One order serves display, filling and reading back. A new pane has to be added here, or it is
// neither shown, filled, read nor enabled with the others.
std::vector<HMExportPane*> HMExportDlg2::panes() const { return {fLocation, fName, fFileType, fResize, fWatermark, fMetadata, fSharpening}; }

// The id is lowered before the comparison, so a stored id in capitals is recognised too. Null is
// answered with no.
bool HMExportDlg2::isExportPresetSupported(HMExportParams2* preset) const {
  if (!preset) return false;
  return QString::fromStdString(preset->presetUuid()).toLower() != QLatin1String(kHiddenPresetId);
}

// Lists the supported presets by name and makes the first enabled one current. With "Web 2" and
// "Web 10" both enabled, "Web 2" is taken. With none enabled the current preset stays null, and
// runDialog supplies one.
void HMExportDlg2::loadExportPresets() {
  std::vector<HMExportParams2*> presets;
  DialogLogUnlessCancelled(HMExportMgr::sharedInstance()->getPresets(presets));
  std::stable_sort(presets.begin(), presets.end(), PresetNameSortFunc);
  fList->clearPresets();
  HMExportParams2* firstEnabled = nullptr;
  for (HMExportParams2* preset : presets) {
    if (!isExportPresetSupported(preset)) continue;
    // Enabled means that the caller's context names the preset's id; an id there without a
    // matching preset has no effect.
    const bool enabled = std::find(fContext.enabledPresetIds.begin(), fContext.enabledPresetIds.end(),
                                   preset->presetUuid()) != fContext.enabledPresetIds.end();
    fList->addPreset(preset, false, enabled);
    if (enabled && !firstEnabled) firstEnabled = preset;
  }
  if (firstEnabled) {
    setCurrentPreset(firstEnabled);
    // The preset was made current on the line above, so the list only has to show its row; its
    // signal would start the same work again.
    const QSignalBlocker blocked(fList);
    fList->selectPreset(firstEnabled);
  }
  // Gives back the references getPresets handed over, hidden presets included. The current preset
  // survives this because setCurrentPreset retained its own.
  for (HMExportParams2* preset : presets) preset->Release();
}

HMExportPhoto* HMExportDlg2::demoPhoto() const {
  return fContext.photoList ? fContext.photoList->demoPhoto() : nullptr;
}

// Counts what getParamsCopy would hand out, without reading the panes. Presets are compared as
// objects, not by id: with two enabled rows the answer is 2 when the current preset is one of
// them, and 3 when it is a separate record that the list reports as enabled.
int HMExportDlg2::getParamsCount() const {
  int n = fList->getEnabledPresetsCount();
  if (fCurrent) {
    std::vector<HMExportParams2*> enabled;
    fList->getEnabledPresets(enabled);
    if (std::find(enabled.begin(), enabled.end(), fCurrent.get()) == enabled.end() && fList->isPresetEnabled(fCurrent.get()))
      ++n;
  }
  return n;
}

// Files to expect: 12 photos with 3 enabled presets give 36. Without a photo list one photo is
// assumed.
int HMExportDlg2::totalExportCount() const {
  const int photos = fContext.photoList ? int(fContext.photoList->count()) : 1;
  return photos * getParamsCount();
}

bool HMExportDlg2::loggingEnabled() const {
  if (HMExportMgr::loggingLevel() != 0) return true;
  return fLogging && fLogging->isChecked();
}

// The caller receives one reference and must adopt it, not retain it again, as setCurrentPreset
// and getCurrentPresetCopy do.
HMExportParams2* HMExportDlg2::createDefaultPreset() {
  HMExportParams2* preset = HMExportMgr::sharedInstance()->createDefault();
  if (!preset) {
    // Without a catalogue there is no stored default: a new record stands in for it.
    preset = new HMExportParams2();
    preset->setIsDefault(true);
  }
  const _QVRect size = HMExportMgr::filteredRect(demoPhoto());
  HMExportResizeParams* resize = preset->resizeParams();
  // The default takes the size of the sample photo, so the resize fields start from real numbers.
  if (resize->width() != float(size.width) || resize->height() != float(size.height)) {
    resize->setWidth(float(size.width));
    resize->setHeight(float(size.height));
  }
  // Filling in the size is no edit by the user. With the flag left on, setCurrentPreset would
  // store this default as soon as another preset is chosen.
  preset->setDirty(false);
  return preset;
}

// Makes a preset current and shows it in the panes; null asks for a default one. Edits need no
// rescue from the panes here, since onParamsChanged has already written them into the outgoing
// record.
void HMExportDlg2::setCurrentPreset(HMExportParams2* preset) {
  // Choosing the current preset again changes nothing and keeps its unsaved edits. Null is not
  // caught here, so it creates a default even when one is current.
  if (preset && preset == fCurrent.get()) return;
  // A changed default is stored without a question. Other changed presets keep their dirty flag,
  // and saveDirtyPresets asks about them if they are enabled at export.
  if (fCurrent && fCurrent->dirty() && fCurrent->isDefault()) {
    std::string uuid;
    DialogLogUnlessCancelled(HMExportMgr::sharedInstance()->saveExportPreset(fCurrent.get(), uuid));
  }
  bool enabled = true;
  QVRef<HMExportParams2> next;
  if (!preset) {
    next = QVRef<HMExportParams2>(createDefaultPreset());
  } else {
    // A preset from outside is retained, while the default above arrives with a reference of its
    // own and is adopted. Swapping the two would leak one or release the other too early.
    next = QVRef<HMExportParams2>::Retain(preset);
    enabled = fList->isPresetEnabled(preset);
  }
  fCurrent = next;
  if (fCurrent) {
    fillParams();
    setCurrentPresetEnabled(enabled);
  }
  // Cleared after the fill: the panes now show just what the record holds.
  fParamsChanged = false;
}

// The preset becomes current before its row is selected, so if the list reports the selection
// back, setCurrentPreset finds the same object and returns at once.
void HMExportDlg2::selectPreset(HMExportParams2* preset) {
  if (preset != fCurrent.get()) setCurrentPreset(preset);
  fList->selectPreset(preset);
}

// Shows the current record in the panes; getParams is the way back.
void HMExportDlg2::fillParams() {
  if (!fCurrent) return;
  {
    QVQtSignalBlocker blocked(fResize);
    fResize->setCanEnable(!fCurrent->exportOriginal());
  }
  for (HMExportPane* pane : panes()) {
    // Setting the first control could otherwise emit paramsChanged, and onParamsChanged would read
    // panes that still show the previous preset back into the new record.
    QVQtSignalBlocker blocked(pane);
    pane->fillParams(fCurrent.get());
  }
  fResize->setCanEnable(!fCurrent->exportOriginal() && fCurrent->resizeParams()->enabled());
  if (!fCurrent->exportOriginal()) fResize->setCanEnable(true);
  updateSizeEstimates(false);
  const QSignalBlocker blocked(fBackgroundExport);
  // Before the dialog is shown isVisible is false for its children, so isHidden decides. A box
  // that setupUI hid stays unchecked whatever the preset's background choice is.
  if (fBackgroundExport->isVisible() || !fBackgroundExport->isHidden()) fBackgroundExport->setChecked(fCurrent->async());
}

// Writes the panes and the background choice into the preset. The caller must make sure that the
// panes show this preset, or another one's values land in it.
void HMExportDlg2::getParams(HMExportParams2* preset) {
  if (!preset) return;
  const bool dirtyBefore = preset->dirty();
  for (HMExportPane* pane : panes()) pane->getParams(preset);
  preset->setAsync(fBackgroundExport->isChecked());
  // Noted between the two setters: a changed background choice counts as an edit, while the
  // graphics processor choice merely follows from it (background on means processor off) and must
  // not mark the preset as changed.
  const bool dirty = preset->dirty();
  preset->setUseGPU(!fBackgroundExport->isChecked());
  if (!dirty) preset->setDirty(false);
  // With nothing edited since the panes were filled, what they read back only restates the record
  // in their own terms (a default shown for a value it leaves unset, the photo's size while resizing
  // is off): no change the user would be asked to save.
  if (!dirtyBefore && !fParamsChanged) preset->setDirty(false);
}

// Returns the current record itself with one more reference, after reading the panes into it; what
// a caller changes in it changes the current preset. A missing record is created first, and then
// takes what the panes show. Null only when that fails.
HMExportParams2* HMExportDlg2::getCurrentPresetCopy() {
  if (!fCurrent) fCurrent = QVRef<HMExportParams2>(createDefaultPreset());
  if (!fCurrent) return nullptr;
  getParams(fCurrent.get());
  fCurrent->AddRef();
  return fCurrent.get();
}

// The path of an edit: the panes are read into the record, then the row, the size estimates, the
// resize pane and the naming pane follow from the record. Reading comes first, or they would show
// the values before the edit.
void HMExportDlg2::updateWithCurrentParams(bool showWarnings) {
  QVRef<HMExportParams2> current(getCurrentPresetCopy());
  if (!current) return;
  fList->notifyPresetChanged(current.get());
  updateSizeEstimates(showWarnings);
  fResize->setCanEnable(!current->exportOriginal());
  fName->setOutputFileType(current->fileType());
  fList->traceRows();
}

// The resize pane is set again after the loop, because enabling the panes would also open it for a
// preset that exports the original file, where there is nothing to resize.
void HMExportDlg2::setCurrentPresetEnabled(bool enabled) {
  for (HMExportPane* pane : panes()) pane->setPaneEnabled(enabled);
  if (enabled && fCurrent) fResize->setCanEnable(!fCurrent->exportOriginal());
  // The number of files per photo follows the presets enabled.
  fName->updateExample();
}

void HMExportDlg2::onPresetClicked(bool enabled, HMExportParams2* preset) {
  QElapsedTimer clock;
  clock.start();
  setCurrentPreset(preset);
  // Needed even after setCurrentPreset, which returns early when the clicked preset is already
  // current and then leaves the panes' state untouched.
  if (preset) setCurrentPresetEnabled(enabled);
  if (HMUtils::startupTraceEnabled() && fCurrent)
    DialogTrace(QStringLiteral("exportdlg: current %1 %2 ms")
                    .arg(fCurrent->name().isEmpty() ? QStringLiteral("-") : fCurrent->name())
                    .arg(double(clock.nsecsElapsed()) / 1e6, 0, 'f', 2));
  traceControls();
  // Again once the layout has placed the panes the preset opened or closed.
  if (HMUtils::startupTraceEnabled()) QTimer::singleShot(0, this, [this] { traceControls(); });
}

void HMExportDlg2::onPresetEnabled(bool enabled, HMExportParams2* preset) {
  // Another preset's checkbox leaves the panes alone, since they show the current one.
  if (preset && preset == fCurrent.get()) setCurrentPresetEnabled(enabled);
}

void HMExportDlg2::onParamsChanged() {
  // Has to be set before the update: getParams clears the dirty flag of a record that was clean
  // while this is false, and the user's first edit would then go unnoticed.
  fParamsChanged = true;
  updateWithCurrentParams(true);
  // After the layout has placed what the change showed or hid.
  if (HMUtils::startupTraceEnabled()) QTimer::singleShot(0, this, [this] { traceControls(); });
}

// Saves the panes' values under a name. A record that has no id yet is stored itself; one with an
// id is copied first, so the stored preset keeps its name and values.
void HMExportDlg2::onSavePreset() {
  QVRef<HMExportParams2> current(getCurrentPresetCopy());
  if (!current) return;
  QVRef<HMExportParams2> target =
      current->presetUuid().empty() ? current : QVRef<HMExportParams2>(current->copy(true));
  const int err = savePresetWithDialog(target.get());
  DialogLogUnlessCancelled(err);
  // A cancelled name leaves the current preset and its row as they were.
  if (target->presetUuid().empty()) return;
  // The new copy takes over as current and the panes are filled from it, so further edits go to
  // the copy and no longer to the preset it came from.
  if (target.get() != fCurrent.get()) {
    fCurrent = target;
    fillParams();
    fParamsChanged = false;
  }
  {
    const QSignalBlocker blocked(fList);
    fList->selectPreset(target.get());
  }
  setCurrentPresetEnabled(true);
  if (loggingEnabled()) QVLogUTF8("Export: Making a copy of current settings as: %s.\n", target->presetUuid().c_str());
  fList->traceRows();
}

// Asks for a name, stores the preset and adds its row, selected and enabled. A cancelled name
// answers 0 like a success, so a caller that must tell them apart looks at the preset's id, as
// onSavePreset does.
int HMExportDlg2::savePresetWithDialog(HMExportParams2* preset) {
  if (!preset) return 1005;
  if (!HMExportPresetNameDlg::run(this, preset)) return 0;
  // A named preset is no longer the default. Otherwise setCurrentPreset would store its later
  // changes without asking.
  preset->setIsDefault(false);
  std::string uuid;
  if (int err = HMExportMgr::sharedInstance()->saveExportPreset(preset, uuid)) {
    DialogLogUnlessCancelled(err);
    return err;
  }
  {
    const QSignalBlocker blocked(fList);
    // The list's signals are blocked while the row is added and selected, so that this doesn't run
    // the click handling for a preset that is still being set up.
    fList->addPreset(preset, true, false);
    fList->selectPreset(preset);
  }
  fList->setPresetEnabled(preset, true);
  setCurrentPresetEnabled(true);
  return 0;
}

// Stores a preset, with a question where one is due. A record without a row is stored at once, and
// so is a listed one with an id when ask is false. A listed one with an id and ask true is asked
// about, as is a listed one without an id whatever ask says. Answering No gives 0, as does null.
int HMExportDlg2::savePreset(HMExportParams2* preset, bool ask) {
  if (!preset) return 0;
  std::string uuid;
  int err = 0;
  if (!fList->contains(preset) || (!preset->presetUuid().empty() && !ask)) {
    err = HMExportMgr::sharedInstance()->saveExportPreset(preset, uuid);
  } else if (ZarvoMessageBox::question(ZarvoMainWindow::activeWindow(), tr("Save Preset"),
                                       tr("Do you want to save these settings?"),
                                       ZarvoMessageBox::Yes | ZarvoMessageBox::No,
                                       ZarvoMessageBox::Yes) == ZarvoMessageBox::Yes) {
    // A preset without an id has no name of its own yet, so it goes through the name dialog; one
    // with an id is written over its stored version.
    err = preset->presetUuid().empty() ? savePresetWithDialog(preset)
                                       : HMExportMgr::sharedInstance()->saveExportPreset(preset, uuid);
  }
  DialogLogUnlessCancelled(err);
  return err;
}

// Runs on export, after canExport has read the panes into the current record, so the edits on
// screen are among the changes asked about. There is one question per changed and enabled preset;
// disabled ones are passed over without a word.
void HMExportDlg2::saveDirtyPresets() {
  std::vector<HMExportParams2*> enabled;
  fList->getEnabledPresets(enabled);
  for (HMExportParams2* preset : enabled) {
    if (!preset->dirty()) continue;
    const auto answer = ZarvoMessageBox::question(
        ZarvoMainWindow::activeWindow(), tr("Save Preset"),
        tr("The settings for preset \"%1\" have changed. Do you want to save them?").arg(preset->name()),
        ZarvoMessageBox::Yes | ZarvoMessageBox::No, ZarvoMessageBox::Yes);
    if (answer == ZarvoMessageBox::Yes) {
      std::string uuid;
      DialogLogUnlessCancelled(HMExportMgr::sharedInstance()->saveExportPreset(preset, uuid));
    } else {
      // The export uses the changed values; the stored preset stays as it was.
      preset->setDirty(false);
    }
  }
}

// Only ids can be stored, so an enabled record that was never saved is left out.
void HMExportDlg2::saveEnabledPresets() {
  std::vector<HMExportParams2*> enabled;
  fList->getEnabledPresets(enabled);
  std::vector<std::string> ids;
  for (HMExportParams2* preset : enabled)
    if (!preset->presetUuid().empty()) ids.push_back(preset->presetUuid());
  HMSettings::sharedInstance()->setExportDialogEnabledPresets(ids);
}

// Called when the user exports. The panes are asked first, as that is cheap, then the destination
// folders, and the disk space last. The first refusal ends the checks.
bool HMExportDlg2::canExport() {
  if (!fFileType->canExport() || !fLocation->canExport()) return false;
  // The resize, naming and watermark panes are asked only while switched on: a bad value in a pane
  // that is off has no effect on the export.
  if (fResize->isEnabled() && !fResize->canExport()) return false;
  if (fName->body()->isEnabled() && !fName->canExport()) return false;
  if (fWatermark->body()->isEnabled() && !fWatermark->canExport()) return false;
  // Each preset's destination is checked now: a folder removed while the dialog was open.
  std::vector<HMExportParams2*> presets;
  getParamsCopy(presets);
  bool ok = true;
  // The loop goes on after a refusal because each preset still has a reference to give back.
  // Testing ok first keeps a second bad folder from being checked, and reported, in the same
  // attempt.
  for (HMExportParams2* preset : presets) {
    if (ok && preset->dest() == HMExportParams2::kOtherFolder &&
        !HMExportMgr::sharedInstance()->preflightDestinationPath(preset, preset->destFolder(), this)) {
      DialogTrace(QStringLiteral("exportdlg: refused %1 %2").arg(preset->name()).arg(HMExportMgr::sharedInstance()->lastPreflightReason()));
      ok = false;
    }
    preset->Release();
  }
  return ok && checkSpace();
}

void HMExportDlg2::onExport() {
  if (!canExport()) return;
  // The warning comes from two presets on, since each photo is then exported more than once.
  if (getParamsCount() > 1 && HMSettings::sharedInstance()->exportShowMultiplePresetWarning()) {
    ZarvoMessageBox box(tr("Multiple Presets Enabled"),
                        tr("You have multiple export presets enabled. All enabled presets will be applied to the "
                           "selected photos."),
                        ZarvoMainWindow::activeWindow());
    box.setStandardButtons(ZarvoMessageBox::Ok | ZarvoMessageBox::Cancel);
    box.setDefaultButton(ZarvoMessageBox::Ok);
    box.setDontShowMeThisAgainVisible(true);
    if (box.exec() != ZarvoMessageBox::Ok) return;
    // Reached only after Ok, so ticking the box and then cancelling does not turn the warning off.
    if (box.isDontShowMeThisAgainChecked()) HMSettings::sharedInstance()->setExportShowMultiplePresetWarning(false);
  }
  // Comes after the last point where the export can be refused, so nobody is asked to save presets
  // for an export that doesn't start.
  saveDirtyPresets();
  accept();
}

void HMExportDlg2::onReset() { fList->resetPresets(); }

void HMExportDlg2::onCancel() { reject(); }

void HMExportDlg2::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // Return in a field ends its edit; elsewhere it exports.
    onExport();
    // Accepted here and not passed on, so that QDialog doesn't handle the same key as well.
    event->accept();
    return;
  }
  // The base class would close the dialog on Escape in any case; here the key is swallowed while
  // Cancel is disabled.
  if (event->key() == Qt::Key_Escape) {
    if (fCancel->isEnabled()) reject();
    return;
  }
  QDialog::keyPressEvent(event);
}

// Brings the list, estimates and panes in line when the dialog appears, without warnings, as the
// user has changed nothing yet. Reading the panes at this point leaves a clean record clean,
// because fParamsChanged is still false.
void HMExportDlg2::activate() {
  updateWithCurrentParams(false);
  for (HMExportPane* pane : panes()) pane->activate();
}

void HMExportDlg2::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  activate();
}

void HMExportDlg2::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  // The work below belongs to the first paint alone. The flag also tells resizeEvent and moveEvent
  // that the dialog has been on screen.
  if (fPainted) return;
  fPainted = true;
  DialogTrace(QStringLiteral("exportdlg: shown %1 rows %2 ms").arg(fList->count()).arg(fBuilt.elapsed()));
  // Deferred until the paint has returned, so the estimates don't hold up the first appearance.
  // With the dialog as context, the call is dropped if the dialog is destroyed before it runs.
  QTimer::singleShot(0, this, [this] {
    fList->traceRows();
    traceControls();
    // The estimates from the sample photo's export, now that the dialog is up.
    updateSizeEstimates(false);
  });
}

void HMExportDlg2::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // Test tooling: the places again once the window has its new size.
  if (fPainted && HMUtils::startupTraceEnabled())
    QTimer::singleShot(0, this, [this] {
      fList->traceRows();
      traceControls();
    });
}

// The traced rectangles are in screen coordinates, so a move makes the earlier ones stale even
// though the layout is unchanged.
void HMExportDlg2::moveEvent(QMoveEvent* event) {
  QDialog::moveEvent(event);
  if (fPainted && HMUtils::startupTraceEnabled())
    QTimer::singleShot(0, this, [this] {
      fList->traceRows();
      traceControls();
    });
}

// Writes the place and state of the controls to the startup trace, and returns at once when
// tracing is off or the dialog isn't visible. It changes nothing in the dialog. The texts are read
// by programs, so a changed word or order can break their reader.
void HMExportDlg2::traceControls() const {
  if (!HMUtils::startupTraceEnabled() || !isVisible()) return;
  for (ZarvoButton* button : {fSavePreset, fReset, fCancel, fExport})
    DialogTrace(QStringLiteral("exportdlg: button %1 %2").arg(button->text(), DialogRect(button)));
  DialogTrace(QStringLiteral("exportdlg: button Help %1 %2")
                  .arg(DialogRect(fHelp), fHelp->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled")));
  // The controls a program test clicks or types into.
  const auto control = [](const QString& name, const QWidget* widget) {
    // A null widget writes no line at all, which differs from a line that ends in "hidden".
    if (widget)
      DialogTrace(QStringLiteral("exportdlg: control %1 %2 %3")
                      .arg(name, DialogRect(widget), widget->isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden")));
  };
  // What the file type pane shows of the current preset.
  DialogTrace(QStringLiteral("exportdlg: file type %1 quality %2 depth %3")
                  .arg(fFileType->formatBox()->currentText())
                  .arg(fFileType->qualitySlider()->value())
                  .arg(fFileType->bitDepthBox()->isVisible() ? fFileType->bitDepthBox()->currentText() : QStringLiteral("-")));
  control(QStringLiteral("quality"), fFileType->qualitySlider()->findChild<QLineEdit*>());
  DialogTrace(QStringLiteral("exportdlg: resize %1 controls %2")
                  .arg(fResize->onOffChecked() ? QStringLiteral("on") : QStringLiteral("off"),
                       fResize->typeBox()->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled")));
  control(QStringLiteral("resizeswitch"), fResize->onOffButton());
  control(QStringLiteral("resizetype"), fResize->typeBox());
  control(QStringLiteral("longedge"), fResize->longEdgeEdit());
  control(QStringLiteral("destination"), fLocation->destinationBox());
  control(QStringLiteral("choose"), fLocation->chooseButton());
  control(QStringLiteral("commonsizes"), fResize->commonSizesButton());
  control(QStringLiteral("generatesubfolders"), fLocation->generateSubfoldersBox());
  control(QStringLiteral("subfolderdisclosure"), fLocation->disclosureButton());
  // The editor's fields are passed as null while its holder is closed, so they are left out of the
  // trace.
  control(QStringLiteral("subfoldertemplate"), fLocation->renameWidgetHolder()->isVisible()
                                                   ? static_cast<QWidget*>(fLocation->subfolderEditor()->templateEdit())
                                                   : nullptr);
  control(QStringLiteral("subfolderpresets"), fLocation->renameWidgetHolder()->isVisible()
                                                  ? static_cast<QWidget*>(fLocation->subfolderEditor()->presetsBox())
                                                  : nullptr);
  // Each pane's frame (its header on top) and whether its switch is on.
  for (HMExportPane* pane : panes()) {
    // The frame holds the header too, so its rectangle covers the whole pane; a pane without a
    // parent stands for itself.
    const QWidget* frame = pane->parentWidget() ? pane->parentWidget() : pane;
    DialogTrace(QStringLiteral("exportdlg: pane %1 %2 %3")
                    .arg(pane->headerName(), DialogRect(frame),
                         !pane->onOffVisible() || pane->onOffChecked() ? QStringLiteral("on") : QStringLiteral("off")));
  }
  control(QStringLiteral("namingswitch"), fName->onOffButton());
  if (fName->isVisible())
    DialogTrace(QStringLiteral("exportdlg: field naming|template %1").arg(DialogRect(fName->renameWidget()->templateEdit())));
  control(QStringLiteral("namingpresets"), fName->renameWidget()->presetsBox());
  control(QStringLiteral("namingaddtoken"), fName->renameWidget()->addTokenButton());
  DialogTrace(QStringLiteral("exportdlg: example %1").arg(fName->renameWidget()->exampleText()));
  control(QStringLiteral("metadataswitch"), fMetadata->onOffButton());
  control(QStringLiteral("metadataall"), fMetadata->allMetadataBox());
  for (const ZarvoCheckBox* box : fMetadata->blockBoxes())
    control(QStringLiteral("metadata|") + box->text(), box);
  control(QStringLiteral("metadatatemplate"), fMetadata->templateBox());
  control(QStringLiteral("watermarkswitch"), fWatermark->onOffButton());
  control(QStringLiteral("watermarkadd"), fWatermark->addButton());
  control(QStringLiteral("watermarkstyles"), fWatermark->stylesBox());
  control(QStringLiteral("watermarkpreview"), fWatermark->previewLabel());
  // Entries are numbered from 1 and their place buttons from 0: the first button of the first
  // watermark is "watermark1|place0".
  for (int i = 0; i < fWatermark->entryPanes().size(); ++i) {
    const HMWatermarkPaneBase* entry = fWatermark->entryPanes()[i];
    const QString name = QStringLiteral("watermark%1").arg(i + 1);
    if (auto* text = qobject_cast<const HMTextWatermarkPane*>(entry)) {
      if (text->isVisible())
        DialogTrace(QStringLiteral("exportdlg: field %1|text %2").arg(name, DialogRect(text->textEdit())));
      control(name + QStringLiteral("|bold"), text->boldBox());
    }
    if (entry->isVisible()) {
      DialogTrace(QStringLiteral("exportdlg: field %1|size %2").arg(name, DialogRect(entry->sizeSlider())));
      DialogTrace(QStringLiteral("exportdlg: field %1|opacity %2").arg(name, DialogRect(entry->opacitySlider())));
    }
    for (int place = 0; place < entry->placeButtons().size(); ++place)
      control(QStringLiteral("%1|place%2").arg(name).arg(place), entry->placeButtons()[place]);
  }
  control(QStringLiteral("sharpeningswitch"), fSharpening->onOffButton());
  control(QStringLiteral("sharpeningstyles"), fSharpening->stylesBox());
  control(QStringLiteral("sharpeningmanual"), fSharpening->manualButton());
  DialogTrace(QStringLiteral("exportdlg: sharpening %1 amount %2 radius %3 threshold %4")
                  .arg(fSharpening->stylesBox()->currentText())
                  .arg(fSharpening->amountSlider()->value())
                  .arg(fSharpening->radiusSlider()->value())
                  .arg(fSharpening->thresholdSlider()->value()));
  control(QStringLiteral("openinapp"), fLocation->openInAppBox());
  control(QStringLiteral("logging"), fLogging);
  control(QStringLiteral("application"), fLocation->applicationBox());
}

// Hands out the presets to export, with one reference each for the caller. The panes are read into
// the current record first, so if it is among the enabled ones it carries the latest edits.
void HMExportDlg2::getParamsCopy(std::vector<HMExportParams2*>& out) {
  QVRef<HMExportParams2> current(getCurrentPresetCopy());
  std::vector<HMExportParams2*> enabled;
  fList->getEnabledPresets(enabled);
  std::vector<HMExportParams2*> result;
  for (HMExportParams2* preset : enabled) {
    preset->AddRef();
    // The dialog has one background box, and its state applies to all enabled presets, not just
    // the current one. As in getParams, the processor choice derived from it leaves the dirty flag
    // as it was.
    preset->setAsync(fBackgroundExport->isChecked());
    const bool dirty = preset->dirty();
    preset->setUseGPU(!fBackgroundExport->isChecked());
    if (!dirty) preset->setDirty(false);
    result.push_back(preset);
  }
  // The current preset can be a record without a row, such as an unsaved default. It joins when
  // the list reports it as enabled, and the search by object keeps it from being exported twice.
  if (current && std::find(enabled.begin(), enabled.end(), current.get()) == enabled.end() &&
      fList->isPresetEnabled(current.get())) {
    current->AddRef();
    result.push_back(current.get());
  }
  // The old contents are released after the new list is complete: both may hold the same presets,
  // and this way their count can't drop to zero in between.
  for (HMExportParams2* old : out) old->Release();
  out = std::move(result);
}

// 12 photos in 2 folders read "Export - 12 Photos in 2 Folders"; one photo and no folder read
// "Export - 1 Photo". The plural starts at 2.
QString HMExportDlg2::title() const {
  const int photos = fContext.photoCount, folders = fContext.folderCount;
  if (folders != 0)
    return tr("Export - %1 Photo%2 in %3 Folder%4")
        .arg(photos)
        .arg(photos >= 2 ? QStringLiteral("s") : QString())
        .arg(folders)
        .arg(folders >= 2 ? QStringLiteral("s") : QString());
  return tr("Export - %1 Photo%2").arg(photos).arg(photos >= 2 ? QStringLiteral("s") : QString());
}

// Chooses the preset to start with, runs the dialog modally and settles what is saved and
// returned. Presets reach out only when the user accepts; the caller owns a reference to each.
bool HMExportDlg2::runDialog(bool /*unused*/, bool allowResize, std::vector<HMExportParams2*>& out) {
  setWindowTitle(title());
  const _QVRect size = HMExportMgr::filteredRect(demoPhoto());
  // Set before the fill below, so that the resize pane knows the photo's size when it shows the
  // preset.
  fResize->setPhotoSize(float(size.width), float(size.height));
  if (!allowResize) fResize->disabledForResize();
  if (!fContext.lastPresetId.empty() || !fContext.enabledPresetIds.empty()) {
    HMExportParams2* last = nullptr;
    // With enabled presets but no last one, the copy stays null and the preset chosen by
    // loadExportPresets remains current; a default is made only if there was none.
    if (!fContext.lastPresetId.empty())
      DialogLogUnlessCancelled(HMExportMgr::sharedInstance()->getPresetCopy(fContext.lastPresetId, last));
    QVRef<HMExportParams2> held(last);
    if (held) {
      if (loggingEnabled()) QVLogUTF8("Export: Current settings is: %s.\n", held->presetUuid().c_str());
      // The row's own object becomes current through the list's report.
      if (HMExportPresetEntry* entry = fList->entryOf(held.get())) {
        fList->selectPreset(entry->preset());
      } else {
        setCurrentPreset(held.get());
      }
    } else if (!fCurrent) {
      setCurrentPreset(nullptr);
    }
  } else {
    setCurrentPreset(nullptr);
  }
  if (!fCurrent) setCurrentPreset(nullptr);
  // Filled once more because setCurrentPreset skips the fill for a preset that is already current,
  // and the photo's size was not yet known when the constructor filled the panes.
  fillParams();
  // The window behind is dimmed while the dialog is up.
  if (QWidget* behind = parentWidget() ? parentWidget()->window() : nullptr) {
    fBackdrop = new ZarvoModalBackground(behind);
    fBackdrop->showOverWindow();
  }
  setFocus();
  const bool accepted = exec() == QDialog::Accepted;
  // Without a window behind there is no backdrop and this deletes null, which does nothing.
  delete fBackdrop.data();
  // Runs after a cancel too: edits to the current preset are offered for saving whichever way the
  // dialog ended.
  if (fCurrent) {
    if (fParamsChanged) {
      // Raised before the preset is stored and not lowered again here, as the dialog is finished
      // and needs no more service messages.
      fIgnoreServiceMessages.exchange(true);
      getParams(fCurrent.get());
      // With ask set, a listed preset is stored after a question and a record without a row at
      // once.
      if (fCurrent->dirty()) DialogLogUnlessCancelled(savePreset(fCurrent.get(), true));
    }
    if (loggingEnabled()) QVLogUTF8("Export: Saving current settings as: %s.\n", fCurrent->presetUuid().c_str());
  }
  HMSettings* settings = HMSettings::sharedInstance();
  if (accepted) {
    // An unsaved record has no id and stores an empty one. A cancel clears the setting below, so
    // the dialog doesn't remember a preset that wasn't used.
    settings->setExportDialogLastPreset(fCurrent ? fCurrent->presetUuid() : std::string());
    // Collected after the saving above, so a preset that has just been given an id goes out with
    // it.
    getParamsCopy(out);
    // This level belongs to the export manager and outlives the dialog, so the export that follows
    // is logged.
    if (fLogging->isChecked()) HMExportMgr::setLoggingLevel(2);
  } else {
    settings->setExportDialogLastPreset(std::string());
  }
  return accepted;
}

// Runs one dialog from creation to destruction. The references from runDialog are adopted by the
// holders and not retained again. After a cancel the result is empty, whatever it held before.
bool HMExportDlg2::run(const _HMExportContextInfo& context, QWidget* parent, std::vector<QVRef<HMExportParams2>>& out) {
  HMExportDlg2 dialog(context, parent);
  std::vector<HMExportParams2*> presets;
  const bool accepted = dialog.runDialog(false, true, presets);
  out.clear();
  for (HMExportParams2* preset : presets) out.emplace_back(preset);
  return accepted;
}

void HMExportDlg2::onRefreshPreset(const std::string& uuid) {
  HMExportParams2* fresh = nullptr;
  DialogLogUnlessCancelled(HMExportMgr::sharedInstance()->getPresetCopy(uuid, fresh));
  if (!fresh) {
    QVLogUTF8("Export: Preset %s changed, but not found.\n", uuid.c_str());
    return;
  }
  QVRef<HMExportParams2> held(fresh);
  // Compared by id, because the stored preset was read into a new object. That object replaces the
  // current one and the panes are filled from it.
  if (fCurrent && fCurrent->presetUuid() == uuid) {
    fCurrent = held;
    fillParams();
  }
  // The row is told even when the preset isn't the current one, since its name or settings may
  // have changed.
  fList->notifyPresetChanged(held.get());
}

void HMExportDlg2::onDeletePreset(const std::string& uuid) {
  if (fCurrent && fCurrent->presetUuid() == uuid) {
    fParamsChanged = false;
    // Emptied before the default is made current. Otherwise setCurrentPreset would see the deleted
    // preset as the outgoing one and, were it a changed default, store it again.
    fCurrent = QVRef<HMExportParams2>();
    setCurrentPreset(nullptr);
  }
  fList->removePreset(uuid);
}
