// The batch dialog: its controls built in code, the parameters they make, the checks before a
// run, the run under the batch manager and the summary that names the files that failed.
#include "HMBatchDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

#include "HMBatchJob.h"
#include "HMBatchMgr.h"
#include "HMBatchNameRule.h"
#include "HMBatchParams.h"
#include "HMBatchPreset.h"
#include "HMBatchPresetFactory.h"
#include "HMBatchResult.h"
#include "HMBatchStep.h"
#include "HMConstants.h"
#include "HMRenameEngine.h"
#include "HMRenameFileRuleContainer.h"
#include "HMUtils.h"
#include "HMWatermark.h"
#include "KTZPreset.h"
#include "QVAssetModelCategory.h"
#include "QVAssetModelPreset.h"
#include "QVLog.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "QVPresetManager.h"
#include "QVProduct.h"
#include "QVProductNames.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"
#include "QVQtRegularFile.h"
#include "ZarvoMessageBox.h"

namespace {

// Logs one control's kind, label, screen position and size. A null or hidden widget gives no line.
// A visible Run button at 120, 340 and 80 by 24 pixels gives "batch: button Run 120 340 80 24".
void BatchDialogTrace(const char* kind, const QString& label, const QWidget* widget) {
  if (!widget || !widget->isVisible()) return;
  const QPoint at = widget->mapToGlobal(QPoint(0, 0));
  // A check box takes clicks on its box and its words only, which its row may be far wider than.
  const int width =
      qobject_cast<const QCheckBox*>(widget) ? std::min(widget->width(), widget->sizeHint().width()) : widget->width();
  HMUtils::extraLoggingForStartupCrash(QStringLiteral("batch: %1 %2 %3 %4 %5 %6")
                                           .arg(QLatin1String(kind), label)
                                           .arg(at.x())
                                           .arg(at.y())
                                           .arg(width)
                                           .arg(widget->height()));
}

// The formats offered: their names and image-format types.
struct BatchDialogFormat {
  // Kept untranslated here; the constructor passes it through tr when it fills the list.
  const char* name;
  // Stored as the row's item data. makeParams and savePreset read it back for setFileType, and
  // applyParams looks a loaded batch's type up by it.
  int type;
};
// The order here is the order in the list. The first entry is also the fallback: applyParams turns
// a type it cannot find (index -1) into row 0, so JPEG has to stay an acceptable default if the
// table is reordered.
constexpr BatchDialogFormat kBatchDialogFormats[] = {{"JPEG", 2}, {"TIFF", 3}, {"PNG", 8}, {"PSD", 4}};

// What a failed file's code says, in a few words.
QString failureText(int code) {
  // A free function has no tr of its own, so this one names the dialog's translation context and
  // the texts stay with the dialog's others.
  const auto tr = [](const char* text) { return QCoreApplication::translate("HMBatchDialog", text); };
  switch (code) {
    case 1003:
      return tr("not a readable photo of its type, or cut short");
    case 1056:
      return tr("its name is refused");
    case 1059:
      return tr("no longer there");
    case 1079:
      return tr("the disk is full");
    case 1020:
      return tr("a depth or colour space the batch does not take");
    default:
      // A code with no words of its own is still shown by number: 1073 reads "error 1073".
      return tr("error %1").arg(code);
  }
}

}  // namespace

// Builds the controls group by group, then connects them, then fills and enables them. The
// connections and updateEnabled use the member pointers without checking them, so each control
// must exist before that last part. Qt's parent ownership deletes the widgets with the dialog.
HMBatchDialog::HMBatchDialog(QWidget* parent, const QString& sourceFolder) : QDialog(parent) {
  setObjectName(QStringLiteral("HMBatchDialog"));
  setWindowTitle(tr("Batch"));
  setModal(true);
  auto* layout = new QVBoxLayout(this);

  auto* saved = new QHBoxLayout();
  saved->addWidget(new QLabel(tr("Batch Preset:"), this));
  fSaved = new QComboBox(this);
  fSaved->setMinimumWidth(160);
  saved->addWidget(fSaved, 1);
  fSavedName = new QLineEdit(this);
  fSavedName->setPlaceholderText(tr("Name"));
  saved->addWidget(fSavedName, 1);
  auto* save = new QPushButton(tr("Save Preset"), this);
  save->setObjectName(QStringLiteral("savePreset"));
  saved->addWidget(save);
  layout->addLayout(saved);

  auto* source = new QGroupBox(tr("Source"), this);
  auto* sourceForm = new QFormLayout(source);
  auto* sourceRow = new QHBoxLayout();
  // The folder passed in is just the starting text. Nothing checks it here; makeParams tests
  // whatever the field holds when Run is pressed.
  fSource = new QLineEdit(sourceFolder, source);
  fSource->setMinimumWidth(360);
  auto* chooseSource = new QPushButton(tr("Choose..."), source);
  chooseSource->setObjectName(QStringLiteral("chooseSource"));
  sourceRow->addWidget(fSource, 1);
  sourceRow->addWidget(chooseSource);
  sourceForm->addRow(tr("Folder:"), sourceRow);
  fSubfolders = new QCheckBox(tr("Include Subfolders"), source);
  sourceForm->addRow(QString(), fSubfolders);
  layout->addWidget(source);

  auto* steps = new QGroupBox(tr("Steps"), this);
  auto* stepsForm = new QFormLayout(steps);
  fPreset = new QComboBox(steps);
  // Row 0 carries an empty ID, which makeParams takes as no develop step. savePreset and
  // applyParams rely on None being row 0 too, so it has to be added before the presets.
  fPreset->addItem(tr("None"), QString());
  for (const auto& preset : developPresets()) fPreset->addItem(preset.first, preset.second);
  stepsForm->addRow(tr("Develop Preset:"), fPreset);
  fWatermark = new QComboBox(steps);
  fWatermark->addItem(tr("None"), QString());
  // The item data is the path of the preset's file, not an ID as in the develop list; makeParams
  // reads the file from that path.
  for (const auto& preset : watermarkPresets()) fWatermark->addItem(preset.first, preset.second);
  stepsForm->addRow(tr("Watermark:"), fWatermark);
  auto* sizeRow = new QHBoxLayout();
  fResize = new QCheckBox(tr("Resize to Long Edge"), steps);
  fLongEdge = new QSpinBox(steps);
  // The spin box holds any value set from code to this range as well: a loaded batch with a long
  // edge of 10 shows 16, and one with 70000 shows 65535.
  fLongEdge->setRange(16, 65535);
  fLongEdge->setValue(2048);
  fLongEdge->setSuffix(tr(" px"));
  sizeRow->addWidget(fResize);
  sizeRow->addWidget(fLongEdge);
  sizeRow->addStretch(1);
  stepsForm->addRow(tr("Size:"), sizeRow);
  layout->addWidget(steps);

  auto* dest = new QGroupBox(tr("Destination"), this);
  auto* destForm = new QFormLayout(dest);
  fDestinationKind = new QComboBox(dest);
  fDestinationKind->addItem(tr("Same as Source"), int(HMBatchParams::kDestSourceFolder));
  fDestinationKind->addItem(tr("Folder"), int(HMBatchParams::kDestFolder));
  // Starts on Folder, with no path filled in. This runs before the signal is connected, so the
  // controls that depend on it are set by the updateEnabled call at the end.
  fDestinationKind->setCurrentIndex(1);
  destForm->addRow(tr("Save In:"), fDestinationKind);
  auto* destRow = new QHBoxLayout();
  fDestination = new QLineEdit(dest);
  fChooseDestination = new QPushButton(tr("Choose..."), dest);
  fChooseDestination->setObjectName(QStringLiteral("chooseDestination"));
  destRow->addWidget(fDestination, 1);
  destRow->addWidget(fChooseDestination);
  destForm->addRow(tr("Folder:"), destRow);
  fMirror = new QCheckBox(tr("Match Source Folders"), dest);
  destForm->addRow(QString(), fMirror);
  auto* subRow = new QHBoxLayout();
  fPutInSubfolder = new QCheckBox(tr("Put in Subfolder"), dest);
  fSubfolderName = new QLineEdit(dest);
  subRow->addWidget(fPutInSubfolder);
  subRow->addWidget(fSubfolderName, 1);
  destForm->addRow(QString(), subRow);
  layout->addWidget(dest);

  auto* names = new QGroupBox(tr("File Names"), this);
  auto* namesLayout = new QVBoxLayout(names);
  fRules = new HMRenameFileRuleContainer(names);
  auto* rulesLayout = new QVBoxLayout(fRules);
  rulesLayout->setContentsMargins(0, 0, 0, 0);
  auto* frame = new QFrame(fRules);
  frame->setObjectName(QStringLiteral("frameNameEditor"));
  rulesLayout->addWidget(frame);
  auto* exampleRow = new QHBoxLayout();
  exampleRow->addWidget(new QLabel(tr("Example:"), fRules));
  auto* example = new QLabel(fRules);
  example->setObjectName(QStringLiteral("labelFileNamePreview"));
  exampleRow->addWidget(example, 1);
  rulesLayout->addLayout(exampleRow);
  // Starts with no rules given; applyParams calls this again with the rules of a loaded batch.
  fRules->initializeFileRuleContainer(QList<HMBatchNameRule*>());
  namesLayout->addWidget(fRules);
  layout->addWidget(names);

  auto* output = new QGroupBox(tr("Format"), this);
  auto* outputForm = new QFormLayout(output);
  auto* formatRow = new QHBoxLayout();
  fFormat = new QComboBox(output);
  for (const BatchDialogFormat& format : kBatchDialogFormats) fFormat->addItem(tr(format.name), format.type);
  fQuality = new QSpinBox(output);
  fQuality->setRange(0, 100);
  fQuality->setValue(90);
  formatRow->addWidget(fFormat);
  formatRow->addWidget(new QLabel(tr("Quality:"), output));
  formatRow->addWidget(fQuality);
  formatRow->addStretch(1);
  outputForm->addRow(tr("File Type:"), formatRow);
  fExisting = new QComboBox(output);
  fExisting->addItem(tr("Keep Both"), int(HMBatchParams::kKeepBoth));
  fExisting->addItem(tr("Skip"), int(HMBatchParams::kSkip));
  fExisting->addItem(tr("Replace (old file to the Trash)"), int(HMBatchParams::kReplace));
  outputForm->addRow(tr("Existing Files:"), fExisting);
  layout->addWidget(output);

  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  fCancel = new QPushButton(tr("Cancel"), this);
  fRun = new QPushButton(tr("Run"), this);
  fRun->setDefault(true);
  buttons->addWidget(fCancel);
  buttons->addWidget(fRun);
  layout->addLayout(buttons);

  connect(fCancel, &QPushButton::clicked, this, &QDialog::reject);
  // savePreset gives back a code and shows nothing itself, so the message is made here. A refused
  // name and a failed write get the same words.
  connect(save, &QPushButton::clicked, this, [this] {
    const QString name = fSavedName->text().trimmed();
    const int err = savePreset(name);
    if (err != 0)
      ZarvoMessageBox::warning(this, tr("Batch"), tr("The batch preset \"%1\" could not be saved.").arg(name));
  });
  // The activated signal comes from the user's choice alone. fillSaved and savePreset also change
  // the current row, and with currentIndexChanged those changes would load a batch over the
  // controls.
  connect(fSaved, qOverload<int>(&QComboBox::activated), this, [this](int index) {
    // Row 0 is the prompt, not a batch, so choosing it loads nothing.
    if (index > 0) loadPreset(fSaved->itemText(index));
  });
  // -1 means no batch ran, and the dialog stays open so the input can be corrected or the run
  // tried again. Any other code, a cancelled batch's included, closes it.
  connect(fRun, &QPushButton::clicked, this, [this] {
    if (run() != -1) accept();
  });
  connect(chooseSource, &QPushButton::clicked, this, [this] {
    const QString folder = chooseFolder(tr("Source Folder"));
    // An empty result means the choice was cancelled; the path already in the field is kept.
    if (!folder.isEmpty()) fSource->setText(folder);
  });
  connect(fChooseDestination, &QPushButton::clicked, this, [this] {
    const QString folder = chooseFolder(tr("Destination Folder"));
    if (!folder.isEmpty()) fDestination->setText(folder);
  });
  // These two lists decide what else can be used: the destination kind governs the folder
  // controls, the format governs the quality.
  for (QComboBox* combo : {fDestinationKind, fFormat})
    connect(combo, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { updateEnabled(); });
  for (QCheckBox* box : {fResize, fPutInSubfolder})
    connect(box, &QCheckBox::toggled, this, [this] { updateEnabled(); });
  // A row added or taken away moves the controls below it; a row's kind shows or hides its text.
  const auto retrace = [this] {
    // The short wait lets the layout settle, so the positions logged are the new ones. With this
    // as the timer's context, the call is dropped if the dialog is destroyed first.
    if (HMUtils::startupTraceEnabled() && isVisible()) QTimer::singleShot(100, this, [this] { traceControls(); });
  };
  connect(fRules, &HMRenameFileRuleContainer::ruleCountChanged, this, retrace);
  connect(fRules, &HMRenameFileRuleContainer::changed, this, retrace);
  fillSaved();
  // The signals report changes from now on, so the starting state has to be applied once by hand.
  updateEnabled();
}

HMBatchDialog::~HMBatchDialog() = default;

// Lists the watermark presets of the favorites category as pairs of name and file path. A missing
// product or category gives an empty list, which leaves None as the one choice.
QList<QPair<QString, QString>> HMBatchDialog::watermarkPresets() {
  QList<QPair<QString, QString>> out;
  QVProductRef product = QVProductGetProduct(kQVProductDovraWatermark, nullptr);
  if (!product) return out;
  QVPresetManager presets(product, true);
  const QVString favorites(kQVProductFavorites);
  if (!presets.categoryExists(favorites)) return out;
  for (const QVString& name : presets.getPresets(favorites)) {
    CFURLRef url = presets.copyPresetURL(favorites, name);
    // A preset without a URL is left out; it would have no path to read, and CFRelease must not be
    // given null.
    if (!url) continue;
    out.append({QVQtCF::toQString(name.toCFString()), QVQtPathUtils::pathFromURL(url)});
    // copyPresetURL hands over a reference, released once the path has been taken from it.
    CFRelease(url);
  }
  return out;
}

// Returns pairs of label and preset ID. Labels carry the whole category path: a preset "Soft" in
// "Studio" under "Portrait" is listed as "Portrait / Studio / Soft". Saved batches find their
// preset by this label, so changing its form would break the match for batches already stored.
QList<QPair<QString, QString>> HMBatchDialog::developPresets() {
  QList<QPair<QString, QString>> out;
  // The user's develop presets as the Apply Preset menu lists them: by category in the tree's
  // order ("Category / Name"), then those the service holds outside the categories.
  QVAssetModelCategory tree;
  // The rows are walked directly below, so the categories have to be loaded first.
  tree.preloadCategories();
  QVAssetModelPreset list;
  QStringList listed;
  // Declared as a std::function, since a lambda held in an auto variable cannot call itself by
  // name. It walks depth first: a category's own presets come before those of its subcategories.
  std::function<void(const QModelIndex&, const QString&)> addCategory = [&](const QModelIndex& parent,
                                                                            const QString& path) {
    for (int row = 0; row < tree.rowCount(parent); ++row) {
      const QModelIndex at = tree.index(row, 0, parent);
      const QString name = path.isEmpty() ? at.data().toString() : path + QStringLiteral(" / ") + at.data().toString();
      // One list model serves all categories and is refilled for each.
      list.initPresets(tree.uuid(at));
      for (int i = 0; i < list.rowCount(); ++i) {
        const QModelIndex preset = list.index(i, 0);
        out.append({name + QStringLiteral(" / ") + preset.data().toString(), list.uuid(preset)});
        // Remembered so that the second pass, over the service's own list, does not offer the same
        // preset twice.
        listed << list.uuid(preset);
      }
      // Must come after the loop over the presets, because the nested call refills the shared list
      // with another category's rows.
      addCategory(at, name);
    }
  };
  addCategory(QModelIndex(), QString());
  QList<QVNDPresetWrapper*> presets;
  if (QVNDService* service = QVNDService::sharedInstance())
    service->getPresetsCopy(HMConstants::currentNDESettingsKey(), presets);
  for (QVNDPresetWrapper* preset : presets) {
    // A preset with no data is left out here, as makeParams would refuse it at the run. One
    // without a name is shown by its ID.
    if (!listed.contains(preset->uuid()) && !preset->data().isEmpty())
      out.append({preset->name().isEmpty() ? preset->uuid() : preset->name(), preset->uuid()});
    // Each wrapper from getPresetsCopy carries a reference to give back, whether or not the preset
    // was listed.
    preset->Release();
  }
  return out;
}

// Rebuilds the list from the stored presets. The prompt goes in before the manager is tried, so
// row 0 is there even when the presets cannot be reached.
void HMBatchDialog::fillSaved() {
  fSaved->clear();
  fSaved->addItem(tr("Choose a saved batch"));
  QVPresetManager manager;
  if (!HMBatchPresetFactory::initializeUserPresets(manager)) return;
  for (const QVString& name : manager.getPresets(QVString(""))) fSaved->addItem(QVQtCF::toQString(name.toCFString()));
}

// Stores the controls as a named batch preset and selects it in the list. Returns 0 when saved,
// 1005 for a refused name and 1073 when the presets cannot be reached or written. Unlike
// makeParams it does not test the folders or presets, so a batch can be saved before its folders
// are there.
int HMBatchDialog::savePreset(const QString& name) {
  const QString legal = HMRenameEngine::normalizeFilename(name);
  // A name that normalizing would alter is refused, not quietly changed, so the preset is stored
  // under exactly what was typed. The length counts UTF-8 bytes: 70 characters of three bytes make
  // 210 and are too many.
  if (name.isEmpty() || legal != name || name.startsWith(QLatin1Char('.')) || name.toUtf8().size() > 200) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  // What the controls hold, the folders whether or not they are there yet.
  QVRef<HMBatchParams> params(new HMBatchParams());
  params->setSourcePath(QVQtPath(fSource->text().trimmed(), true));
  params->setIncludeSubfolders(fSubfolders->isChecked());
  params->setDest(fDestinationKind->currentData().toInt());
  if (!fDestination->text().trimmed().isEmpty()) params->setDestPath(QVQtPath(fDestination->text().trimmed(), true));
  params->setMatchSourceFolders(fMirror->isChecked());
  params->setPutInSubfolder(fPutInSubfolder->isChecked());
  params->setSubfolderName(fSubfolderName->text().trimmed());
  params->setFileType(fFormat->currentData().toInt());
  params->setQuality(fQuality->value());
  params->setExistingFiles(fExisting->currentData().toInt());
  // Zero stands for no resizing; applyParams clears the check box when it reads it.
  params->setLongEdge(fResize->isChecked() ? fLongEdge->value() : 0);
  QList<HMBatchNameRule*> rules;
  fRules->getNameRules(rules);
  params->setNameRules(rules);
  // getNameRules hands out references that are this method's to release, and that has to wait
  // until the parameters have been given the rules.
  for (HMBatchNameRule* rule : rules) rule->Release();
  params->setNameRulesEnabled(true);
  if (fPreset->currentIndex() > 0) {
    // The develop step names its preset as the list shows it; its settings come from the
    // preset service when the batch runs.
    QVRef<KTZPreset> preset(new KTZPreset());
    // This is the label of the row, category path included, since applyParams searches the list by
    // that text. makeParams puts the preset's own name in the step instead.
    preset->setName(fPreset->currentText());
    QVRef<HMBatchStep> step(new HMBatchStep());
    step->setPluginID(HMConstants::kQVKTZPluginIDProcess);
    step->setPreset(preset.get());
    params->addStep(step.get());
  }
  if (fWatermark->currentIndex() > 0) {
    QVRef<KTZPreset> preset(new KTZPreset());
    preset->setName(fWatermark->currentText());
    QVRef<HMBatchStep> step(new HMBatchStep());
    step->setPluginID(HMConstants::kQVKTZPluginIDDovraWatermark);
    step->setPreset(preset.get());
    params->addStep(step.get());
  }
  // The type callbacks make the dictionary retain what is put in it. The Ref releases the
  // dictionary on each way out.
  QVQtCF::Ref<CFMutableDictionaryRef> info(
      CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
  params->save(info.get());
  QVPresetManager manager;
  if (!HMBatchPresetFactory::initializeUserPresets(manager)) return 1073;
  auto* preset = new HMBatchPreset();
  QVQtCF::Ref<CFStringRef> cfName(QVQtCF::createString(name));
  preset->setName(QVString(cfName.get()));
  preset->setBatchInfo(info.get());
  const bool saved = manager.savePreset(QVString(""), preset);
  QVPresetManager::releasePreset(preset);
  if (!saved) return 1073;
  fillSaved();
  // The list was just rebuilt, so the row is looked up again by name. If it is not found, -1
  // becomes 0 and the prompt shows.
  fSaved->setCurrentIndex(std::max(0, fSaved->findText(name)));
  return 0;
}

// Reads a saved batch and puts it in the controls. False means it could not be read, and the
// controls are then as they were. A develop or watermark preset that has gone is not a failure:
// the user is warned and the result is still true.
bool HMBatchDialog::loadPreset(const QString& name) {
  QVPresetManager manager;
  if (!HMBatchPresetFactory::initializeUserPresets(manager)) return false;
  QVQtCF::Ref<CFStringRef> cfName(QVQtCF::createString(name));
  const QVString presetName(cfName.get());
  // A file past the bound is not read at all.
  if (CFURLRef url = manager.copyPresetURL(QVString(""), presetName)) {
    const qint64 size = QFileInfo(QVQtPathUtils::pathFromURL(url)).size();
    CFRelease(url);
    // A file of exactly the bound is still read; one byte more is refused and noted in the log.
    if (size > HMBatchPresetFactory::kMaxPresetBytes) {
      QVLogUTF8("Batch: the batch preset %s is too large to be read.\n", name.toUtf8().constData());
      return false;
    }
  }
  HMBatchPresetFactory factory;
  // The cast is unchecked. It holds because the factory passed in is the one for batch presets, so
  // the two must be changed together.
  auto* preset = static_cast<HMBatchPreset*>(manager.loadPreset(QVString(""), &factory, presetName));
  if (!preset) return false;
  QVRef<HMBatchParams> params(new HMBatchParams());
  params->load(preset->batchInfo());
  // The batch info belongs to the preset, so the preset is released after the parameters have
  // loaded from it.
  QVPresetManager::releasePreset(preset);
  QString why;
  applyParams(params.get(), &why);
  if (!why.isEmpty()) ZarvoMessageBox::warning(this, tr("Batch"), why);
  return true;
}

// Sets the controls from the parameters. The string at why must exist: it is written without a
// check, and only when a step's preset is missing from the lists.
void HMBatchDialog::applyParams(HMBatchParams* params, QString* why) {
  if (!params) return;
  // A batch stored without a source keeps the folder now in the field.
  if (!params->sourcePath().isEmpty()) fSource->setText(params->sourcePath().path());
  fSubfolders->setChecked(params->includeSubfolders());
  const int kind = fDestinationKind->findData(params->dest() == HMBatchParams::kDestFolder ? 0 : 1);
  fDestinationKind->setCurrentIndex(std::max(0, kind));
  fDestination->setText(params->destPath().path());
  fMirror->setChecked(params->matchSourceFolders());
  fPutInSubfolder->setChecked(params->putInSubfolder());
  fSubfolderName->setText(params->subfolderName());
  const int format = fFormat->findData(params->fileType());
  // A stored value that the list does not offer gives -1, raised here to the first row. The
  // existing-files list below does the same.
  fFormat->setCurrentIndex(std::max(0, format));
  // Stored values are held to the range of the control: 140 becomes 100 and -5 becomes 0.
  fQuality->setValue(std::clamp(params->quality(), 0, 100));
  const int existing = fExisting->findData(params->existingFiles());
  fExisting->setCurrentIndex(std::max(0, existing));
  fResize->setChecked(params->longEdge() > 0);
  // With no resizing stored, the number in the box stays as it was, disabled by the unchecked box.
  if (params->longEdge() > 0) fLongEdge->setValue(params->longEdge());
  fRules->initializeFileRuleContainer(params->nameRules());
  // Reset first, so that a batch without a develop step does not keep the choice made before it
  // was loaded.
  fPreset->setCurrentIndex(0);
  if (HMBatchStep* step = params->getStep(HMConstants::kQVKTZPluginIDProcess); step && step->preset()) {
    const int found = fPreset->findText(step->preset()->name());
    // Row 0 is None and -1 means not found, so a positive index alone is a preset.
    if (found > 0)
      fPreset->setCurrentIndex(found);
    else
      *why = tr("The develop preset \"%1\" of this batch is no longer there; the step shows None.")
                 .arg(step->preset()->name());
  }
  // Handled like the develop step, except that its message is added on a new line, so two missing
  // presets are both reported.
  fWatermark->setCurrentIndex(0);
  if (HMBatchStep* step = params->getStep(HMConstants::kQVKTZPluginIDDovraWatermark); step && step->preset()) {
    const int found = fWatermark->findText(step->preset()->name());
    if (found > 0)
      fWatermark->setCurrentIndex(found);
    else
      *why += (why->isEmpty() ? QString() : QStringLiteral("\n")) +
              tr("The watermark preset \"%1\" of this batch is no longer there; the step shows None.")
                  .arg(step->preset()->name());
  }
  updateEnabled();
}

// Enables the controls that the present choices make useful. Disabled controls keep their values,
// and savePreset stores them too, so switching back brings the earlier input up again.
void HMBatchDialog::updateEnabled() {
  const bool folder = fDestinationKind->currentData().toInt() == HMBatchParams::kDestFolder;
  fDestination->setEnabled(folder);
  fChooseDestination->setEnabled(folder);
  fMirror->setEnabled(folder);
  fPutInSubfolder->setEnabled(folder);
  // Needs both conditions: the check box stays checked while the destination kind disables it.
  fSubfolderName->setEnabled(folder && fPutInSubfolder->isChecked());
  fLongEdge->setEnabled(fResize->isChecked());
  // Type 2 is the JPEG entry of the format table; for the others the quality cannot be edited.
  fQuality->setEnabled(fFormat->currentData().toInt() == 2);
}

QString HMBatchDialog::chooseFolder(const QString& title) const {
  // When the hook is set it answers in place of the system's folder dialog, which would wait for a
  // user.
  if (sChooseFolderHook) return sChooseFolderHook(title);
  // The dialog opens at the source folder for either choice. The cast is needed because this
  // method is const and Qt takes a non-const parent.
  return QFileDialog::getExistingDirectory(const_cast<HMBatchDialog*>(this), title, fSource->text());
}

void HMBatchDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!HMUtils::startupTraceEnabled()) return;
  HMUtils::extraLoggingForStartupCrash(QStringLiteral("dialog: shown HMBatchDialog"));
  // Once laid out and placed by the window manager.
  QTimer::singleShot(200, this, [this] { traceControls(); });
}

// Logs where the controls are, as they stand at the call. Labels use underscores for spaces, which
// keeps the space-separated parts of a line countable. Controls that are hidden are left out by
// the helper.
void HMBatchDialog::traceControls() const {
  BatchDialogTrace("field", "Source", fSource);
  BatchDialogTrace("field", "Include_Subfolders", fSubfolders);
  BatchDialogTrace("field", "Develop_Preset", fPreset);
  BatchDialogTrace("field", "Watermark", fWatermark);
  BatchDialogTrace("field", "Resize", fResize);
  BatchDialogTrace("field", "Long_Edge", fLongEdge);
  BatchDialogTrace("field", "Save_In", fDestinationKind);
  BatchDialogTrace("field", "Destination", fDestination);
  BatchDialogTrace("field", "Match_Source_Folders", fMirror);
  BatchDialogTrace("field", "File_Type", fFormat);
  BatchDialogTrace("field", "Quality", fQuality);
  BatchDialogTrace("field", "Existing_Files", fExisting);
  const QList<HMBatchNameEditor*> rows = fRules->editors();
  // Rules are numbered from 1 in the log: the first row gives Rule1_Type, Rule1_Text and
  // Rule1_Add.
  for (int i = 0; i < rows.size(); ++i) {
    BatchDialogTrace("field", QStringLiteral("Rule%1_Type").arg(i + 1), rows[i]->typeCombo());
    BatchDialogTrace("field", QStringLiteral("Rule%1_Text").arg(i + 1), rows[i]->textEdit());
    BatchDialogTrace("button", QStringLiteral("Rule%1_Add").arg(i + 1), rows[i]->addButton());
  }
  BatchDialogTrace("button", "Run", fRun);
  BatchDialogTrace("button", "Cancel", fCancel);
  QStringList presets;
  for (int i = 0; i < fPreset->count(); ++i) presets << fPreset->itemText(i);
  HMUtils::extraLoggingForStartupCrash(QStringLiteral("batch: presets %1").arg(presets.join('|')));
  HMUtils::extraLoggingForStartupCrash(QStringLiteral("batch: rules %1").arg(rows.size()));
}

// Checks the controls and turns them into parameters for a run. The caller owns the reference
// returned. On a refusal the result is null and why holds the message to show, so why must not be
// null.
HMBatchParams* HMBatchDialog::makeParams(QString* why) const {
  const QString source = QDir::cleanPath(fSource->text().trimmed());
  if (source.isEmpty() || !QFileInfo(source).isDir()) {
    *why = tr("The source folder \"%1\" is not there.").arg(source);
    return nullptr;
  }
  QVRef<HMBatchParams> params(new HMBatchParams());
  // Made absolute, so that a relative path typed in the field does not depend on the working
  // directory later on.
  params->setSourcePath(QVQtPath(QFileInfo(source).absoluteFilePath(), true));
  params->setIncludeSubfolders(fSubfolders->isChecked());
  params->setDest(fDestinationKind->currentData().toInt());
  // The mirror and subfolder settings are read for a chosen folder only; with Same as Source,
  // whatever the disabled controls still hold is ignored.
  if (params->dest() == HMBatchParams::kDestFolder) {
    const QString dest = QDir::cleanPath(fDestination->text().trimmed());
    if (dest.isEmpty() || !QFileInfo(dest).isDir()) {
      *why = tr("Choose a destination folder that is there.");
      return nullptr;
    }
    params->setDestPath(QVQtPath(QFileInfo(dest).absoluteFilePath(), true));
    params->setMatchSourceFolders(fMirror->isChecked());
    if (fPutInSubfolder->isChecked()) {
      const QString sub = fSubfolderName->text().trimmed();
      const QString legal = HMRenameEngine::normalizeFilename(sub);
      // A name that normalizing would change is refused, as are the two names that mean this
      // folder and its parent. The limit is in UTF-8 bytes: 100 characters of three bytes make 300
      // and are refused.
      if (legal.isEmpty() || legal != sub || sub == QLatin1String(".") || sub == QLatin1String("..") ||
          sub.toUtf8().size() > 255) {
        *why = tr("\"%1\" cannot be the name of a subfolder.").arg(sub);
        return nullptr;
      }
      params->setPutInSubfolder(true);
      params->setSubfolderName(sub);
      const QString inside = QDir(params->destPath().path()).filePath(sub);
      // A subfolder that is already there is used as it is. mkdir makes a single level, which is
      // enough because the destination was found to exist above.
      if (!QFileInfo(inside).isDir() && !QDir().mkdir(inside)) {
        *why = tr("The subfolder \"%1\" cannot be made.").arg(inside);
        return nullptr;
      }
    }
  }
  params->setFileType(fFormat->currentData().toInt());
  params->setQuality(fQuality->value());
  params->setExistingFiles(fExisting->currentData().toInt());
  if (fResize->isChecked()) params->setLongEdge(fLongEdge->value());
  QList<HMBatchNameRule*> rules;
  fRules->getNameRules(rules);
  params->setNameRules(rules);
  for (HMBatchNameRule* rule : rules) rule->Release();
  params->setNameRulesEnabled(true);
  const QString presetID = fPreset->currentData().toString();
  if (!presetID.isEmpty()) {
    // Stays null when there is no service or no such preset; both end in the refusal below.
    QVNDPresetWrapper* found = nullptr;
    if (QVNDService* service = QVNDService::sharedInstance()) service->getPresetCopy(presetID, found);
    // Takes over the reference from getPresetCopy, so the early return releases it too.
    QVRef<QVNDPresetWrapper> preset(found);
    if (!preset || preset->data().isEmpty()) {
      *why = tr("The develop preset \"%1\" is no longer there.").arg(fPreset->currentText());
      return nullptr;
    }
    QVRef<KTZPreset> step(new KTZPreset());
    QVQtCF::Ref<CFDataRef> data(QVQtCF::createData(preset->data()));
    // The step carries the preset's settings themselves, fetched now, where a saved batch carries
    // just the name.
    step->setInfo(data.get());
    step->setName(preset->name());
    QVRef<HMBatchStep> develop(new HMBatchStep());
    develop->setPluginID(HMConstants::kQVKTZPluginIDProcess);
    develop->setPreset(step.get());
    params->addStep(develop.get());
  }
  if (const QString file = fWatermark->currentData().toString(); !file.isEmpty()) {
    QByteArray plist;
    // The file is read afresh for each run, up to a fixed size. An error and an empty file are
    // both refused, so a chosen watermark is not silently left out.
    if (QVQtRegularFile::read(file, HMWatermark::kMaxPresetBytes, &plist) != 0 || plist.isEmpty()) {
      *why = tr("The watermark preset \"%1\" cannot be read.").arg(fWatermark->currentText());
      return nullptr;
    }
    QVRef<KTZPreset> stamp(new KTZPreset());
    QVQtCF::Ref<CFDataRef> data(QVQtCF::createData(plist));
    stamp->setInfo(data.get());
    stamp->setName(fWatermark->currentText());
    QVRef<HMBatchStep> watermark(new HMBatchStep());
    watermark->setPluginID(HMConstants::kQVKTZPluginIDDovraWatermark);
    watermark->setPreset(stamp.get());
    // Added after the develop step, the same order as in savePreset.
    params->addStep(watermark.get());
  }
  // The QVRef gives up its reference when this method returns. The extra one keeps the object
  // alive for the caller, whose own QVRef takes it over in run.
  params->AddRef();
  return params.get();
}

// Returns -1 when the input was refused or another batch is running, otherwise the code of the
// batch, after the summary has been shown.
int HMBatchDialog::run() {
  QString why;
  QVRef<HMBatchParams> params(makeParams(&why));
  if (!params) {
    if (HMUtils::startupTraceEnabled())
      HMUtils::extraLoggingForStartupCrash(QStringLiteral("batch: refused %1").arg(why));
    ZarvoMessageBox::warning(this, tr("Batch"), why);
    return -1;
  }
  QVRef<HMBatchResult> result(new HMBatchResult());
  // Attached before the job starts, because showSummary reads the counts back through the
  // parameters.
  params->setBatchResult(result.get());
  auto* job = new HMBatchJob();
  job->setBatchParams(params.get());
  // The summary reads the result straight after this call, so it has to return no earlier than the
  // end of the batch.
  const int code = HMBatchMgr::sharedInstance()->runJob(job, this);
  if (code == HMBatchMgr::kBusy) {
    ZarvoMessageBox::warning(this, tr("Batch"), tr("A batch is running. Try again when it has finished."));
    return -1;
  }
  showSummary(params.get(), code);
  return code;
}

// Builds the text from the result, logs it when tracing is on, and shows it with buttons for the
// files and the log. The parameters must have a result attached, as run does.
void HMBatchDialog::showSummary(HMBatchParams* params, int code) {
  HMBatchResult* result = params->batchResult();
  QString text = tr("%1 files processed, %2 failed").arg(result->completed).arg(result->failedCount);
  if (result->skipped > 0) text += tr(" (%1 left as they were: a file of the name was there)").arg(result->skipped);
  // 1007 is the code of a cancelled batch; it gets its own words, with the count of files not
  // reached.
  if (code == 1007)
    text += tr("\nThe batch was cancelled: %1 files were not processed.").arg(result->notProcessed);
  else if (result->notProcessed > 0)
    text += tr("\n%1 files were not processed.").arg(result->notProcessed);
  // Replaces the text built so far, counts and cancel note included, since zero counts would not
  // tell the user why nothing happened.
  if (result->found == 0) text = tr("No photos were found in \"%1\".").arg(params->sourcePath().path());
  QStringList failed;
  // At most 20 names are listed to keep the box readable. With 23 failures the list shows 20 and
  // ends in "and 3 more".
  for (int i = 0; i < result->failures.size() && i < 20; ++i)
    failed << tr("%1 (%2)").arg(QFileInfo(result->failures[i].first).fileName(),
                                failureText(result->failures[i].second));
  if (result->failures.size() > 20) failed << tr("and %1 more").arg(result->failures.size() - 20);
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("batch: summary %1 | %2").arg(text, failed.join(", ")));
  // A silent run ends without a word.
  if (params->silentRun()) return;
  // Reached after the trace above, so a silent run still leaves its summary in the log when
  // tracing is on.
  ZarvoMessageBox box(tr("Batch"), text, this);
  box.setIcon(result->failedCount > 0 ? QMessageBox::Warning : QMessageBox::Information);
  if (!failed.isEmpty())
    box.setInformativeText(tr("Failed: %1\n\nShow Log opens the log with each failed file and its error.")
                               .arg(failed.join(QStringLiteral(", "))));
  QPushButton* show = box.addButton(tr("Show Files"), QMessageBox::ActionRole);
  // Files that failed: the log holds the details.
  QPushButton* log = result->failedCount > 0 ? box.addButton(tr("Show Log"), QMessageBox::RejectRole) : nullptr;
  QPushButton* close = box.addButton(tr("Close"), QMessageBox::AcceptRole);
  // The Enter key then just closes the box and opens neither a folder nor the log.
  box.setDefaultButton(close);
  if (HMUtils::startupTraceEnabled())
    QTimer::singleShot(200, &box, [&box, show, log, close] {
      BatchDialogTrace("button", "Show_Files", show);
      if (log) BatchDialogTrace("button", "Show_Log", log);
      BatchDialogTrace("button", "Close", close);
      HMUtils::extraLoggingForStartupCrash(QStringLiteral("batch: report box %1").arg(box.isVisible()));
    });
  box.exec();
  if (box.clickedButton() == show) HMBatchMgr::openFolder(params->makeDestPath());
  if (log && box.clickedButton() == log) {
    const int err = HMUtils::openLog();
    if (HMUtils::startupTraceEnabled())
      HMUtils::extraLoggingForStartupCrash(QStringLiteral("batch: show log %1").arg(err));
    if (err != 0) ZarvoMessageBox::warning(this, tr("Batch"), tr("The log could not be opened (error %1).").arg(err));
  }
}
