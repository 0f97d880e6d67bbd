// The destination pane: the destination list with the recent folders, the chosen folder, the
// subfolder and the generated ones, the collision policy and the finish actions, read from and
// written to the preset.
#include "HMExportLocationPane.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <functional>

#include "HMExportAction.h"
#include "HMExportDlg2.h"
#include "HMExportMgr.h"
#include "HMExportParams2.h"
#include "HMExportRunner.h"
#include "HMExternalEditorMgr.h"
#include "HMRenameRules.h"
#include "HMRenameRulesStylesMgr.h"
#include "HMRenameWidget.h"
#include "HMSettings.h"
#include "QVQtSignalBlocker.h"
#include "ZarvoButton.h"
#include "ZarvoCheckBox.h"
#include "ZarvoComboBox.h"
#include "ZarvoDisclosureButton.h"
#include "ZarvoFilePathValidator.h"
#include "ZarvoLabel.h"
#include "ZarvoLineEdit.h"
#include "ZarvoMainWindow.h"
#include "ZarvoMessageBox.h"
#include "ZarvoResetToolButton.h"

namespace {
// Holds the replacement for the folder dialog. It is returned by reference so the setter can
// assign to it; while it is empty, onChooseClicked opens the real dialog.
std::function<QString()>& FolderChooser() {
  static std::function<QString()> chooser;
  return chooser;
}

// A path that does not exist, or that names a file, counts as not writable.
bool Writable(const QString& folder) {
  const QFileInfo info(folder);
  return info.isDir() && info.isWritable();
}
}  // namespace

// Passing an empty function brings the real folder dialog back. The setting is shared by every
// pane in the process.
void HMExportLocationPane::setFolderChooserForTesting(std::function<QString()> chooser) {
  FolderChooser() = std::move(chooser);
}

// Builds the rows, connects them, then fills the application list and lets onReset load the
// default destination through the same path a preset takes.
HMExportLocationPane::HMExportLocationPane(QWidget* parent, HMExportDlg2* dialog)
    : HMExportPane(parent, dialog), fDestination(new ZarvoComboBox(body())), fChoose(new ZarvoButton(body())),
      fPathLabel(new ZarvoLabel(body())), fSubfolderBox(new ZarvoCheckBox(body())),
      fSubfolderName(new ZarvoLineEdit(body())), fSubfolderWarning(new QLabel(body())),
      fExisting(new ZarvoComboBox(body())), fShowFiles(new ZarvoCheckBox(body())), fZip(new ZarvoCheckBox(body())),
      fOpenInApp(new ZarvoCheckBox(body())), fApplication(new ZarvoComboBox(body())),
      fDisclosure(new ZarvoDisclosureButton(body())), fGenerate(new ZarvoCheckBox(body())),
      fRenameHolder(new QWidget(body())),
      fSubfolderEditor(new HMRenameWidget(HMRenameRulesStylesMgr::kGenerateSubfoldersStyleCategoryGuid, nullptr)),
      fScript(new ZarvoCheckBox(body())), fScriptLine(new ZarvoLineEdit(body())), fEstimate(new QLabel(body())) {
  setWindowTitle(tr("Destination"));
  setHeaderName(tr("Destination"));
  setMinimumWidth(250);
  // The item data is the destination number the preset stores; saveComboIndexToEnum and
  // saveComboEnumToIndex translate through it, so a row's position need not equal its number.
  fDestination->addItem(tr("Same Folder as Original"), 0);
  fDestination->addItem(tr("Other Folder"), 1);
  fDestination->addItem(tr("Desktop"), 2);
  fDestination->addItem(tr("Ask When Exporting..."), 3);
  fChoose->setText(tr("Choose..."));
  // Keeps a folder name that looks like markup from being rendered as rich text.
  fPathLabel->setTextFormat(Qt::PlainText);
  fPathLabel->setMinimumWidth(100);
  fSubfolderBox->setText(tr("Put in Subfolder"));
  // A subfolder is one name: no separators or characters the file systems refuse.
  fSubfolderName->setValidator(new ZarvoFilePathValidator(fSubfolderName));
  fSubfolderWarning->setTextFormat(Qt::PlainText);
  // The row number is the collision action written to the preset: 0 keep both, 1 skip, 2 replace.
  // Reordering the rows would change what stored presets mean.
  fExisting->addItem(tr("Keep Both"));
  fExisting->addItem(tr("Skip"));
  fExisting->addItem(tr("Replace"));
  fShowFiles->setText(tr("Show in File Manager"));
  fZip->setText(tr("Create ZIP Archive"));
  fOpenInApp->setText(tr("Open in"));
  fApplication->setEnabled(false);
  fGenerate->setText(tr("Generate Subfolders"));
  fSubfolderEditor->showExtensionControls(false);
  fSubfolderEditor->setPathMode(true);
  fSubfolderEditor->setPlaceholderText(QString());
  auto* holderLayout = new QVBoxLayout(fRenameHolder);
  holderLayout->setContentsMargins(0, 0, 0, 0);
  // The editor was created without a parent; adding it to the holder's layout makes it a child of
  // fRenameHolder, which then owns it.
  holderLayout->addWidget(fSubfolderEditor);
  // The holder has two independent states: the "Generate Subfolders" box enables it and the
  // disclosure button shows it, so the rules can be looked at while they are off.
  fRenameHolder->setEnabled(false);
  fRenameHolder->hide();
  fScript->setText(tr("Run Script"));
  fScriptLine->setPlaceholderText(tr("program %filepath%"));
  QFont small = fPathLabel->font();
  fPathLabel->setFont(small);
  small.setItalic(true);
  fSubfolderWarning->setFont(small);
  fEstimate->setFont(small);
  fEstimate->setTextFormat(Qt::PlainText);

  auto* grid = new QGridLayout();
  grid->setContentsMargins(0, 0, 0, 0);
  grid->addWidget(new QLabel(tr("Save to"), body()), 0, 0);
  grid->addWidget(fDestination, 0, 1);
  auto* folderRow = new QHBoxLayout();
  folderRow->addWidget(fChoose);
  folderRow->addWidget(fPathLabel, 1);
  grid->addLayout(folderRow, 1, 1);
  grid->addWidget(fSubfolderBox, 2, 0);
  grid->addWidget(fSubfolderName, 2, 1);
  grid->addWidget(fSubfolderWarning, 3, 1);
  grid->addWidget(new QLabel(tr("Existing Files"), body()), 4, 0);
  grid->addWidget(fExisting, 4, 1);
  grid->setColumnStretch(1, 1);
  bodyLayout()->addLayout(grid);
  auto* generateRow = new QHBoxLayout();
  generateRow->addWidget(fDisclosure);
  generateRow->addWidget(fGenerate, 1);
  bodyLayout()->addLayout(generateRow);
  bodyLayout()->addWidget(fRenameHolder);
  bodyLayout()->addWidget(new QLabel(tr("When Done"), body()));
  bodyLayout()->addWidget(fShowFiles);
  bodyLayout()->addWidget(fZip);
  auto* openRow = new QHBoxLayout();
  openRow->addWidget(fOpenInApp);
  openRow->addWidget(fApplication, 1);
  bodyLayout()->addLayout(openRow);
  bodyLayout()->addWidget(fScript);
  bodyLayout()->addWidget(fScriptLine);
  bodyLayout()->addWidget(fEstimate);

  // Emitted for changes made by code too, which is why populateExportPaths and
  // setSaveComboAndBlockSignals block the list.
  connect(fDestination, &QComboBox::currentIndexChanged, this, &HMExportLocationPane::onDestinationChanged);
  connect(fChoose, &QPushButton::clicked, this, &HMExportLocationPane::onChooseClicked);
  connect(fSubfolderBox, &QCheckBox::clicked, this, [this](bool on) {
    fSubfolderName->setEnabled(on);
    // An empty name clears the warning, so an unticked box never leaves an old one standing.
    checkSubfolderForConflict(on ? fSubfolderName->text() : QString());
    emit paramsChanged();
  });
  // Also emitted by setText, so fillParams blocks the field and runs the conflict check itself.
  connect(fSubfolderName, &QLineEdit::textChanged, this, [this](const QString& text) {
    checkSubfolderForConflict(fSubfolderBox->isChecked() ? text : QString());
    updateGenerateSubfoldersExample();
    emit paramsChanged();
  });
  connect(fExisting, &QComboBox::currentIndexChanged, this, &HMExportPane::paramsChanged);
  connect(fShowFiles, &QCheckBox::clicked, this, &HMExportPane::paramsChanged);
  connect(fZip, &QCheckBox::clicked, this, &HMExportPane::paramsChanged);
  connect(fScript, &QCheckBox::clicked, this, [this](bool on) {
    fScriptLine->setVisible(on);
    fScriptLine->setEnabled(on);
    emit paramsChanged();
  });
  connect(fScriptLine, &QLineEdit::textChanged, this, &HMExportPane::paramsChanged);
  connect(fOpenInApp, &QCheckBox::clicked, this, [this](bool on) {
    fApplication->setEnabled(on);
    emit paramsChanged();
  });
  // Choosing the last row starts the adding of an application, so code that refills or reselects
  // this list has to block its signals.
  connect(fApplication, &QComboBox::currentIndexChanged, this, &HMExportLocationPane::onExternalEditorChanged);
  // Reported like an edit so that getParams stores the open state, which does not by itself mark
  // the preset as changed.
  connect(fDisclosure, &QToolButton::clicked, this, [this](bool open) {
    fRenameHolder->setVisible(open);
    emit paramsChanged();
  });
  connect(fGenerate, &QCheckBox::clicked, this, [this](bool on) {
    fRenameHolder->setEnabled(on);
    if (on) updateGenerateSubfoldersExample();
    emit paramsChanged();
  });
  connect(fSubfolderEditor, &HMRenameWidget::paramsChanged, this, &HMExportPane::paramsChanged);
  // Needed before onReset: for a preset without an "Open in" action fillParams never touches this
  // list, and it would stay empty.
  fillEditorComboBox(QString());
  onReset();
}

HMExportLocationPane::~HMExportLocationPane() = default;

// The single source of this text: fillEditorComboBox adds the row with it and
// onExternalEditorChanged recognises the row by it.
QString HMExportLocationPane::sendToText() { return tr("Send to Other Application..."); }

QWidget* HMExportLocationPane::createHeader() {
  QWidget* header = HMExportPane::createHeader();
  connect(resetButton(), &QToolButton::clicked, this, &HMExportLocationPane::onReset);
  return header;
}

// Refreshes the recent folders, then shows a fresh preset through fillParams, so a reset and a
// loaded preset cannot drift apart. fillParams blocks the controls, leaving one paramsChanged at
// the end.
void HMExportLocationPane::onReset() {
  populateExportPaths();
  QVRef<HMExportParams2> defaults(new HMExportParams2());
  defaults->setDest(fHostDestination ? HMExportParams2::kHostFolder : HMExportParams2::kSameFolder);
  fillParams(defaults.get());
  emit paramsChanged();
}

// Turns a row into a destination number. A row beyond the fixed ones comes back as its own index,
// and destination() reads such large values as "Other Folder"; no selection (-1) stays -1.
int HMExportLocationPane::saveComboIndexToEnum(int index) const {
  if (index >= 0 && index < kFixedDestinations) {
    const int value = fDestination->itemData(index).toInt();
    if (value < 4) return value;
  }
  return index;
}

// The way back from number to row. Values above 3 pass through unchanged and an unmatched one
// gives -1, so the caller has to check the range before using the result.
int HMExportLocationPane::saveComboEnumToIndex(int destination) const {
  if (destination > 3) return destination;
  for (int i = 0; i < kFixedDestinations && i < fDestination->count(); ++i)
    if (fDestination->itemData(i).toInt() == destination) return i;
  return -1;
}

// Recent folders are no destination of their own: with row 5 selected, beyond the fixed rows,
// saveComboIndexToEnum gives 5 and the result is kOtherFolder. The chosen folder itself is in
// fFolder.
int HMExportLocationPane::destination() const {
  const int value = saveComboIndexToEnum(fDestination->currentIndex());
  return value > HMExportParams2::kAskWhenExporting ? int(HMExportParams2::kOtherFolder) : value;
}

// Without the blocker, selecting "Other Folder" would run onDestinationChanged, which empties the
// folder. A destination with no row leaves the selection as it is.
void HMExportLocationPane::setSaveComboAndBlockSignals(int destination) {
  const int index = saveComboEnumToIndex(destination);
  if (index < 0 || index >= fDestination->count()) return;
  const QSignalBlocker blocked(fDestination);
  fDestination->setCurrentIndex(index);
}

// Drops the old recent rows and adds the current ones behind the fixed ones. Removing rows can
// move the selection, so callers set it afterwards.
void HMExportLocationPane::populateExportPaths() {
  const std::vector<QVQtPath> recent = HMSettings::sharedInstance()->exportDialogMRUPaths();
  const QSignalBlocker blocked(fDestination);
  while (fDestination->count() > kFixedDestinations) fDestination->removeItem(kFixedDestinations);
  if (recent.empty()) return;
  // The separator takes row kFixedDestinations itself, so the first recent folder is one row
  // further; onDestinationChanged counts on this.
  fDestination->insertSeparator(kFixedDestinations);
  for (const QVQtPath& folder : recent)
    fDestination->addItem(QDir::toNativeSeparators(folder.path()), folder.toJson());
}

// Adjusts the folder controls to a destination. With fromRecent the number is ignored and the
// folder comes from the selected row.
void HMExportLocationPane::setSaveToDestination(int destination, bool fromRecent) {
  if (fromRecent) {
    fChoose->show();
    fPathLabel->show();
    // Has to be read before the next line moves the selection to "Other Folder", whose data is a
    // number and not a path.
    const QVQtPath folder = QVQtPath::fromJsonPayload(fDestination->currentData().toJsonObject());
    setSaveComboAndBlockSignals(HMExportParams2::kOtherFolder);
    setPath(folder);
    return;
  }
  switch (destination) {
    case HMExportParams2::kSameFolder:
      fChoose->hide();
      fPathLabel->hide();
      setPath(QVQtPath());
      break;
    // Starts with no folder, so canExport refuses until one is chosen. fillParams therefore sets
    // the preset's folder after this call, not before.
    case HMExportParams2::kOtherFolder:
      fChoose->show();
      fPathLabel->show();
      setPath(QVQtPath());
      break;
    // Only the folder controls are hidden; fFolder is left alone, and for the desktop fillParams
    // sets the path itself.
    case HMExportParams2::kDesktop:
    case HMExportParams2::kAskWhenExporting:
      fChoose->hide();
      fPathLabel->hide();
      break;
    default: break;
  }
}

void HMExportLocationPane::onDestinationChanged(int index) {
  // Strictly greater, because the row equal to kFixedDestinations is the separator. The signal
  // below comes after the folder has changed, so listeners read the new one.
  if (index > kFixedDestinations) {
    setSaveToDestination(HMExportParams2::kOtherFolder, true);
  } else {
    setSaveToDestination(saveComboIndexToEnum(index), false);
  }
  emit paramsChanged();
}

// Asks until a folder is accepted or the user cancels. Cancelling changes nothing.
void HMExportLocationPane::onChooseClicked() {
  for (;;) {
    // Starts in the folder already chosen, or in the last quick export folder if there is none.
    QString start = fFolder.isEmpty() ? HMSettings::sharedInstance()->lastQuickExportDir() : fFolder.path();
    const QString chosen =
        FolderChooser() ? FolderChooser()()
                        : QFileDialog::getExistingDirectory(dialog() ? static_cast<QWidget*>(dialog()) : this,
                                                            tr("Choose the destination directory"), start,
                                                            QFileDialog::ShowDirsOnly);
    if (chosen.isEmpty()) return;
    if (takeChosenFolder(chosen)) return;
    // A refused folder: asked again (a test's chooser answers once).
    if (FolderChooser()) return;
  }
}

// Accepts a folder as the destination and puts it at the head of the recent ones. Returns false
// only for a folder that cannot be written, which makes onChooseClicked ask again.
bool HMExportLocationPane::takeChosenFolder(const QString& chosen) {
  // Makes the path absolute and removes "..", doubled and trailing separators, so "/a/b/../c/"
  // becomes "/a/c" and compares equal to the same folder in the recent list.
  const QString clean = QDir::cleanPath(QFileInfo(chosen).absoluteFilePath());
  if (!Writable(clean)) {
    ZarvoMessageBox::warning(ZarvoMainWindow::activeWindow(), tr("Zelk"),
                             tr("You do not have write permissions for the chosen directory.  Please choose another."));
    return false;
  }
  const QVQtPath folder(clean, true);
  setPath(folder);
  emit paramsChanged();
  // setPath empties the folder if the root was chosen. There is nothing to remember then, and true
  // ends the asking.
  if (fFolder.isEmpty()) return true;
  // The recent folders hold each folder once, the newest first.
  std::vector<QVQtPath> recent = HMSettings::sharedInstance()->exportDialogMRUPaths();
  // Removing the old entry before inserting moves the folder instead of doubling it: with A, B, C
  // stored, choosing B gives B, A, C. Older entries beyond kRecentFolders then drop off the end.
  recent.erase(std::remove_if(recent.begin(), recent.end(),
                              [&](const QVQtPath& old) { return QDir::cleanPath(old.path()) == fFolder.path(); }),
               recent.end());
  recent.insert(recent.begin(), fFolder);
  while (recent.size() > size_t(kRecentFolders)) recent.pop_back();
  HMSettings::sharedInstance()->setExportDialogMRUPaths(recent);
  // Reads the list back from the settings, so it must follow the store above. The rebuild may have
  // removed the selected row, which is why "Other Folder" is selected next.
  populateExportPaths();
  setSaveComboAndBlockSignals(HMExportParams2::kOtherFolder);
  return true;
}

// The one place fFolder is assigned in this code, so the label, the subfolder warning and the
// generated example, which all depend on it, are refreshed together.
void HMExportLocationPane::setPath(const QVQtPath& folder) {
  // The file-system root is no destination.
  fFolder = folder.path() == QLatin1String("/") ? QVQtPath() : folder;
  // Only the label is shortened; fFolder keeps the whole path.
  setLabelElidedText(fPathLabel, QDir::toNativeSeparators(fFolder.path()));
  checkSubfolderForConflict(fSubfolderBox->isChecked() ? fSubfolderName->text() : QString());
  updateGenerateSubfoldersExample();
}

// Gives the subfolder editor the photo, count and folder its example is built from. With folder
// "/out" and the ticked subfolder "web" the example starts from "/out/web".
void HMExportLocationPane::updateGenerateSubfoldersExample() {
  HMRenameWidget::ExampleContext_t context;
  if (dialog()) {
    context.totalCount = dialog()->totalExportCount();
    context.photo = HMExportRunner::renameContext(dialog()->demoPhoto());
  }
  QString folder = fFolder.path();
  // Without a folder the subfolder is left out, as joining it to an empty path would give a
  // relative one.
  if (fSubfolderBox->isChecked() && !fSubfolderName->text().isEmpty() && !folder.isEmpty())
    folder = QDir(folder).filePath(fSubfolderName->text());
  context.folder = QVQtPath(folder, true);
  fSubfolderEditor->setContext(context);
  fSubfolderEditor->updateExample();
}

// Rebuilds the application list and selects selectName. An empty name adds nothing extra and
// selects no particular application.
void HMExportLocationPane::fillEditorComboBox(const QString& selectName) {
  // Clearing and filling would otherwise run onExternalEditorChanged for the passing selections.
  const QSignalBlocker blocked(fApplication);
  fApplication->clear();
  QStringList editors = HMExternalEditorMgr::sharedInstance()->editors();
  // An application a preset names that this machine does not list (chosen in an earlier run
  // or elsewhere) is shown as it is stored; it is opened only by the export's finish action.
  if (!selectName.isEmpty() && !editors.contains(selectName)) editors << selectName;
  int selected = -1;
  for (const QString& editor : editors) {
    // A list box takes no mnemonics: the name is shown as it is ("&" doubled would show twice).
    const QString name = HMExternalEditorMgr::displayName(editor);
    // The row shows the display name but carries the stored name as data; getParams writes the
    // data, so a change in how names are shown does not affect presets.
    fApplication->addItem(name, editor);
    fApplication->setItemData(fApplication->count() - 1, name, kEditorNameRole);
    if (editor == selectName) selected = fApplication->count() - 1;
  }
  fApplication->insertSeparator(fApplication->count());
  // Added without data, which tells this row apart from an application that happens to have the
  // same display name.
  fApplication->addItem(sendToText());
  if (selected >= 0) fApplication->setCurrentIndex(selected);
}

// Selects the application a preset names by its stored name. The list is rebuilt only if the name
// is not in it, which also adds it. An empty name keeps the current choice.
void HMExportLocationPane::setExternalEditorValue(const QString& name) {
  if (name.isEmpty()) return;
  const int index = fApplication->findData(name, Qt::UserRole);
  if (index >= 0) {
    const QSignalBlocker blocked(fApplication);
    fApplication->setCurrentIndex(index);
  } else {
    fillEditorComboBox(name);
  }
}

void HMExportLocationPane::onExternalEditorChanged(int index) {
  if (index >= 0 && fApplication->itemText(index) == sendToText() && !fApplication->itemData(index).isValid()) {
    const QString added =
        HMExternalEditorMgr::sharedInstance()->addExternalEditor(dialog() ? static_cast<QWidget*>(dialog()) : this);
    if (!added.isEmpty()) {
      // Refilling also selects the new application. Its signals are blocked, so this handler is
      // not entered again and the emit below reports the change once.
      fillEditorComboBox(added);
    } else {
      const QSignalBlocker blocked(fApplication);
      // Nothing was added: the selection goes back to the top so it does not rest on the row that
      // names no application.
      fApplication->setCurrentIndex(0);
    }
  }
  emit paramsChanged();
}

// Warns when the subfolder is already there; it does not stop the export. An empty name clears the
// warning.
void HMExportLocationPane::checkSubfolderForConflict(const QString& name) {
  QString warning;
  if (!name.isEmpty()) {
    QString base;
    // Only these two destinations have one folder known in advance. For the others base stays
    // empty and no warning is shown.
    if (destination() == HMExportParams2::kDesktop)
      base = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    else if (destination() == HMExportParams2::kOtherFolder)
      base = fFolder.path();
    // A plain file of that name also counts as existing.
    if (!base.isEmpty() && QFileInfo::exists(QDir(base).filePath(name))) warning = tr("Subfolder already exists");
  }
  fSubfolderWarning->setText(warning);
  fSubfolderWarning->setVisible(!warning.isEmpty());
}

void HMExportLocationPane::setSizeEstimateLabel(const QString& text) { fEstimate->setText(text); }

// Shows a preset in the controls. The order matters: destination first, then the folder, then the
// subfolder, because each step refreshes texts that depend on the ones before it.
void HMExportLocationPane::fillParams(HMExportParams2* params) {
  if (!params) return;
  // The controls change one after another; unblocked, each would emit paramsChanged and listeners
  // could read a half-filled pane back into the preset.
  QVQtSignalBlocker blocked({fDestination, fExisting, fSubfolderBox, fSubfolderName, fShowFiles, fZip, fOpenInApp,
                             fApplication, fDisclosure, fGenerate, fSubfolderEditor, fScript, fScriptLine});
  const int dest = params->dest();
  setSaveComboAndBlockSignals(dest);
  // Called directly, as the list's signal is blocked. It may empty the folder, so the path is set
  // after it.
  setSaveToDestination(dest, false);
  if (dest == HMExportParams2::kSameFolder)
    setPath(QVQtPath());
  else if (dest == HMExportParams2::kDesktop)
    setPath(QVQtPath(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation), true));
  else
    setPath(params->destFolder());
  // A stored value outside the three rows is pulled to the nearest one: 7 shows Replace, -1 shows
  // Keep Both.
  fExisting->setCurrentIndex(std::clamp(params->collisionAction(), 0, 2));
  fSubfolderBox->setChecked(params->subfolderEnabled());
  fSubfolderName->setEnabled(params->subfolderEnabled());
  fSubfolderName->setText(params->subfolder());
  // setPath above ran this check with the previous subfolder still in the field, so it is repeated
  // with the preset's own.
  checkSubfolderForConflict(params->subfolderEnabled() ? params->subfolder() : QString());
  fShowFiles->setChecked(params->actionExists(HMExportAction::kShowFiles));
  fZip->setChecked(params->actionExists(HMExportAction::kCreateZIP));
  // Null if the preset has no such action; that alone decides the tick, since there is no separate
  // flag.
  QVRef<HMExportAction> open(params->findActionCopy(HMExportAction::kOpenInApp));
  fOpenInApp->setChecked(open.get() != nullptr);
  fApplication->setEnabled(open.get() != nullptr);
  if (open) setExternalEditorValue(open->data1());
  HMRenameRules* generated = params->generateSubfolders();
  // Open and enabled are separate properties of the rules, so a preset can be shown with the
  // editor open and its rules switched off.
  fDisclosure->setChecked(generated->expanded());
  fRenameHolder->setVisible(generated->expanded());
  fGenerate->setChecked(generated->enabled());
  fRenameHolder->setEnabled(generated->enabled());
  // The subfolder naming preset the rules came from.
  generated->setStyleGuid(params->generateSubfoldersStyleGuid);
  fSubfolderEditor->fillParams(generated);
  if (generated->enabled()) updateGenerateSubfoldersExample();
  QVRef<HMExportAction> script(params->findActionCopy(HMExportAction::kRunScript));
  fScript->setChecked(script.get() != nullptr);
  fScriptLine->setVisible(script.get() != nullptr);
  fScriptLine->setEnabled(script.get() != nullptr);
  // A script line is text: it runs only through the export's script runner and its question.
  fScriptLine->setText(script ? script->data1() : QString());
}

// Writes the pane into the preset. Actions and rules are compared or removed with care for the
// dirty flag, so reading an unedited pane does not by itself mark those parts as changed.
void HMExportLocationPane::getParams(HMExportParams2* params) {
  if (!params) return;
  params->setCollisionAction(fExisting->currentIndex());
  const int dest = destination();
  params->setDest(dest);
  params->setDestFolder(fFolder, dest == HMExportParams2::kOtherFolder);
  // The name is stored even with the box unticked, so ticking it again brings the name back.
  params->setSubfolder(fSubfolderName->text());
  params->setSubfolderEnabled(fSubfolderBox->isChecked());
  params->setShowFilesWhenDone(fShowFiles->isChecked());
  params->setCreateZIP(fZip->isChecked());
  if (fOpenInApp->isChecked()) {
    // "Send to Other Application..." names no application: no action is kept.
    params->setOpenInApp(fApplication->currentData(Qt::UserRole).toString());
  } else if (params->removeAction(HMExportAction::kOpenInApp)) {
    // Marked as changed only if removeAction reports true; an unticked box on a preset without the
    // action leaves the flag alone.
    params->setDirty(true);
  }
  if (fScript->isChecked())
    params->setRunScript(true, fScriptLine->text());
  else if (params->removeAction(HMExportAction::kRunScript))
    params->setDirty(true);
  HMRenameRules* generated = params->generateSubfolders();
  // Set only on a real difference, because the dirty mark on the rules is passed on to the preset
  // at the end.
  if (generated->enabled() != fGenerate->isChecked()) {
    generated->setEnabled(fGenerate->isChecked());
    generated->setDirty(true);
  }
  // Whether the editor is open is no change of the preset.
  generated->setExpanded(fDisclosure->isChecked());
  fSubfolderEditor->getParams(generated);
  const std::string style = fSubfolderEditor->styleGuid();
  // The naming style's id is a plain field of the preset, so the comparison and the dirty mark are
  // done here.
  if (params->generateSubfoldersStyleGuid != style) {
    params->generateSubfoldersStyleGuid = style;
    params->setDirty(true);
  }
  // Has to come last: it picks up the changes made above and those the editor's getParams made to
  // the rules.
  if (generated->dirty()) params->setDirty(true);
}

// Checks what the export cannot start without and stops at the first problem, so the user sees one
// message at a time.
bool HMExportLocationPane::canExport() {
  // Shows the message and returns false, so a check can refuse in a single return statement.
  const auto refuse = [](const QString& text) {
    ZarvoMessageBox::warning(ZarvoMainWindow::activeWindow(), tr("Export Warning"), text);
    return false;
  };
  // Covers recent folders too, as destination() maps them to this value. The other destinations
  // need no folder from the pane.
  if (destination() == HMExportParams2::kOtherFolder) {
    if (fFolder.isEmpty()) return refuse(tr("Please set the export destination."));
    // A folder from a preset or the recent list may have been removed or its drive unplugged since
    // it was stored, so it is looked up again here.
    if (!QFileInfo(fFolder.path()).isDir())
      return refuse(tr("The export destination \"%1\" does not exist.").arg(QDir::toNativeSeparators(fFolder.path())));
  }
  // An empty name matters only while the box is ticked.
  if (fSubfolderBox->isChecked() && fSubfolderName->text().isEmpty()) return refuse(tr("Please set the subfolder."));
  return true;
}
