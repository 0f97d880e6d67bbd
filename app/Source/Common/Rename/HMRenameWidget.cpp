// The naming template editor: the token field, the Add Token menu inserting a field's box at the
// cursor, a box's menu swapping its field, the first number, the extension's case, the example the naming engine makes of the context, and the
// combo box of the kind's naming presets with its commands.
#include "HMRenameWidget.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QToolButton>
#include <QVBoxLayout>

#include "HMRenameRules.h"
#include "HMRenameRulesStylesMgr.h"
#include "HMUtils.h"
#include "QVExploreMetadataProperties.h"
#include "QVExplorePhoto.h"
#include "QVLog.h"
#include "ZarvoMessageBox.h"

namespace {
// The longest template kept, as the file systems' longest name.
constexpr int kRenameWidgetMaxTemplate = 255;
}  // namespace

// Edits a naming template with its first number and extension case, and keeps it in step with the
// stored presets of one kind. A host hands rules in through fillParams, which reports nothing, and
// reads them back through getParams. A user's edit of the controls goes through edited(), which
// writes the values into the current preset's rules, marks its entry, renews the example and then
// emits paramsChanged. Choices in the presets box go through onStylesChanged instead. Both paths
// share fCurrent; null means that what is shown belongs to no preset.
HMRenameWidget::HMRenameWidget(const std::string& styleCategory, QWidget* parent)
    : QWidget(parent),
      fStyleCategory(styleCategory),
      fTemplate(new ZarvoTokenField(this)),
      fAddToken(new QToolButton(this)),
      fStartLabel(new QLabel(tr("Start Number"), this)),
      fStart(new QSpinBox(this)),
      fUppercase(new QCheckBox(this)),
      fExampleLabel(new QLabel(this)),
      fPresets(new QComboBox(this)) {
  fTemplate->setMaxLength(kRenameWidgetMaxTemplate);
  fTemplate->setObjectName(QStringLiteral("renameTemplate"));
  fTemplate->setPlaceholderText(tr("My File Name"));
  // A key no field has shows itself (and expands to itself).
  fTemplate->setDisplayNameFunction([](const QString& key) { return HMRenameEngine::nameFromField(key); });
  fAddToken->setText(tr("Add Token"));
  fAddToken->setPopupMode(QToolButton::InstantPopup);
  rebuildTokenMenu();
  fStart->setRange(0, 999999);
  fStart->setValue(1);
  fUppercase->setText(tr("Uppercase Extension"));
  // The example repeats typed text. A label left to detect its format could take angle brackets in
  // a template for tags and drop them from view.
  fExampleLabel->setTextFormat(Qt::PlainText);
  QFont italic = fExampleLabel->font();
  italic.setItalic(true);
  fExampleLabel->setFont(italic);
  fExampleLabel->setWordWrap(true);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // The kind's naming presets (none without a kind).
  auto* presets = new QWidget(this);
  auto* presetsRow = new QHBoxLayout(presets);
  presetsRow->setContentsMargins(0, 0, 0, 0);
  presetsRow->addWidget(new QLabel(tr("Presets"), presets));
  fPresets->setParent(presets);
  fPresets->setObjectName(QStringLiteral("renamePresets"));
  fPresets->setMinimumWidth(160);
  fPresets->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  presetsRow->addWidget(fPresets);
  presetsRow->addStretch(1);
  layout->addWidget(presets);
  presets->setVisible(!fStyleCategory.empty());
  if (!fStyleCategory.empty()) {
    refillPresets();
    fPresets->setCurrentIndex(-1);
    enableCommand(HMRenameRulesStylesMgr::kUpdatePresetText, false);
    enableCommand(HMRenameRulesStylesMgr::kRenamePresetText, false);
  }
  // activated comes from a user's choice, also when the present entry is chosen again.
  // setCurrentIndex does not emit it, so the code that moves the box back does not run the handler
  // a second time.
  connect(fPresets, &QComboBox::activated, this, &HMRenameWidget::onStylesChanged);
  auto* row = new QHBoxLayout();
  row->addWidget(fTemplate, 1);
  row->addWidget(fAddToken);
  layout->addLayout(row);
  auto* numbers = new QHBoxLayout();
  numbers->addWidget(fStartLabel);
  numbers->addWidget(fStart);
  numbers->addStretch(1);
  numbers->addWidget(fUppercase);
  layout->addLayout(numbers);
  layout->addWidget(fExampleLabel);

  connect(fTemplate, &QTextEdit::textChanged, this, &HMRenameWidget::edited);
  connect(fTemplate, &ZarvoTokenField::tokenMenuClicked, this, &HMRenameWidget::onTokenMenuClicked);
  // The first number is part of a preset: its change refreshes the mark like any other edit.
  connect(fStart, &QSpinBox::valueChanged, this, &HMRenameWidget::edited);
  connect(fUppercase, &QCheckBox::clicked, this, &HMRenameWidget::edited);
  updateStartNumberState();
}

// The mark comes first because it copies the shown values into fCurrent. The signal comes last, so
// that a slot asking for exampleText or getRenameText finds the mark and the example already
// renewed.
void HMRenameWidget::edited() {
  updateStyleState();
  updateStartNumberState();
  updateExample();
  emit paramsChanged();
}

void HMRenameWidget::updateStartNumberState() {
  const bool numbered = fTemplate->text().contains(QLatin1String("{seq_"));
  fStartLabel->setVisible(numbered);
  fStart->setVisible(numbered);
}

void HMRenameWidget::rebuildTokenMenu() {
  // The menus of the old list go with their holder (the submenus are not the top menu's children).
  fAddToken->setMenu(nullptr);
  delete fTokenMenus;
  fTokenMenus = new QWidget(fAddToken);
  fTokenMenus->hide();
  fAddToken->setMenu(HMRenameEngine::createFieldMenu(fTokenMenus, fDisabledFields));
  // Each field's entry, wherever it lies in the submenus.
  for (QAction* action : fTokenMenus->findChildren<QAction*>()) {
    const QString key = HMRenameEngine::fieldFromAction(action);
    if (!key.isEmpty()) connect(action, &QAction::triggered, this, [this, key] { insertToken(key); });
  }
}

void HMRenameWidget::setDisabledFields(const std::vector<QString>& keys) {
  fDisabledFields = keys;
  rebuildTokenMenu();
}

// The menu is made afresh for each click under its own hidden holder, because popup returns at
// once and the menu has to outlast this call. position is the box's place at the click, handed to
// replaceToken once a field is chosen.
void HMRenameWidget::onTokenMenuClicked(const QPoint& point, int position) {
  auto* holder = new QWidget(this);
  holder->hide();
  QMenu* menu = HMRenameEngine::createFieldMenu(holder, fDisabledFields);
  menu->setObjectName(QStringLiteral("renameTokenMenu"));
  // The box changes through the field: its text signal refreshes the mark and the example.
  for (QAction* action : holder->findChildren<QAction*>()) {
    const QString key = HMRenameEngine::fieldFromAction(action);
    if (!key.isEmpty())
      connect(action, &QAction::triggered, this, [this, position, key] { fTemplate->replaceToken(position, key); });
  }
  // QMenu emits aboutToHide before the chosen action's triggered, so deleting the holder on the
  // spot would lose the choice. deleteLater waits for the event loop, when replaceToken has run.
  connect(menu, &QMenu::aboutToHide, holder, &QObject::deleteLater);
  menu->popup(point);
}

HMRenameWidget::~HMRenameWidget() = default;

void HMRenameWidget::showExtensionControls(bool show) {
  // Kept as a flag because isVisible is also false while the window is not shown yet, and
  // getParams would then leave out the extension's case.
  fShowExtension = show;
  fUppercase->setVisible(show);
}

void HMRenameWidget::setPathMode(bool on) {
  fPathMode = on;
  updateExample();
}

void HMRenameWidget::setPlaceholderText(const QString& text) { fTemplate->setPlaceholderText(text); }

QString HMRenameWidget::getRenameText() const { return fTemplate->text(); }

void HMRenameWidget::insertToken(const QString& key) {
  if (key.isEmpty()) return;
  // Typed as the user would: the field's change signal follows.
  fTemplate->insertToken(key);
  fTemplate->setFocus();
}

void HMRenameWidget::fillParams(HMRenameRules* rules) {
  if (!rules) return;
  {
    // With signals on, setText would run edited() halfway through the load, and updateStyleState
    // would copy the new template with the old number and case into the preset still in fCurrent.
    // The block ends with this scope; the two refreshes after it replace edited() without its
    // signal.
    const QSignalBlocker a(fTemplate), b(fStart), c(fUppercase);
    fTemplate->setText(rules->rename());
    fStart->setValue(rules->sequenceStart());
    fUppercase->setChecked(rules->capitalizeExtension());
  }
  updateStartNumberState();
  updateExample();
  if (fStyleCategory.empty()) return;
  if (!rules->styleGuid().empty()) {
    // Retain adds a reference and makes no copy: from here the editor shares the caller's object,
    // and updateStyleState writes later edits straight into it.
    fCurrent = QVRef<HMRenameRules>::Retain(rules);
    enableCommand(HMRenameRulesStylesMgr::kUpdatePresetText, true);
    enableCommand(HMRenameRulesStylesMgr::kRenamePresetText, true);
    HMRenameRules* stored = nullptr;
    HMRenameRulesStylesMgr::getStyle(rules->styleGuid(), stored);
    if (stored) {
      setStyleControl(rules->styleGuid(), *stored != *rules);
      stored->Release();
    } else {
      // A preset deleted since these rules were saved: they are no preset's any more.
      fCurrent = {};
      const QSignalBlocker blocked(fPresets);
      fPresets->setCurrentIndex(-1);
    }
    return;
  }
  fCurrent = {};
  const QSignalBlocker blocked(fPresets);
  fPresets->setCurrentIndex(-1);
  enableCommand(HMRenameRulesStylesMgr::kUpdatePresetText, false);
  enableCommand(HMRenameRulesStylesMgr::kRenamePresetText, false);
}

std::string HMRenameWidget::styleGuid() const { return fCurrent ? fCurrent->styleGuid() : std::string(); }

// Rebuilds the entries from the stored presets. The "*" marks and the chosen entry do not carry
// over, so each caller sets the current entry again afterwards.
void HMRenameWidget::refillPresets() {
  const QSignalBlocker blocked(fPresets);
  HMRenameRulesStylesMgr::populateComboBox(fStyleCategory, fPresets);
  if (!HMUtils::startupTraceEnabled()) return;
  // Test tooling: the kind's presets as the box lists them.
  QStringList names;
  for (int i = 0; i < fPresets->count(); ++i)
    if (!fPresets->itemData(i, Qt::UserRole).toString().isEmpty()) names << fPresets->itemText(i);
  HMUtils::extraLoggingForStartupCrash(QStringLiteral("rename: presets %1 %2 %3")
                                           .arg(QString::fromStdString(fStyleCategory))
                                           .arg(names.size())
                                           .arg(names.join(QLatin1Char('|'))));
}

// Finds a command by its translated text, since commands carry no id. Before initializeStrings
// that text is empty and would match the blank entry, hence the -1. The cast fits the box's
// default model, whose items can be disabled one by one.
void HMRenameWidget::enableCommand(const QString& text, bool enabled) {
  auto* model = qobject_cast<QStandardItemModel*>(fPresets->model());
  const int index = text.isEmpty() ? -1 : fPresets->findText(text, Qt::MatchExactly);
  if (model && index >= 0)
    if (QStandardItem* item = model->item(index)) item->setEnabled(enabled);
}

// Chooses the preset's entry and sets or removes its leading "*": "Holiday" becomes "*Holiday"
// when modified, keeps a single star on the next such call, and returns to "Holiday" when not. An
// empty id matches the first entry without one; an id the box lacks changes nothing.
void HMRenameWidget::setStyleControl(const std::string& guid, bool modified) {
  const QString id = QString::fromStdString(guid);
  for (int i = 0; i < fPresets->count(); ++i) {
    if (fPresets->itemData(i, Qt::UserRole).toString() != id) continue;
    const QSignalBlocker blocked(fPresets);
    fPresets->setCurrentIndex(i);
    const QString text = fPresets->itemText(i);
    if (modified && !text.startsWith(QLatin1Char('*'))) fPresets->setItemText(i, QLatin1Char('*') + text);
    if (!modified && text.startsWith(QLatin1Char('*'))) fPresets->setItemText(i, text.mid(1));
    return;
  }
}

void HMRenameWidget::updateStyleState() {
  if (!fCurrent || fCurrent->styleGuid().empty()) return;
  // The shown values go into fCurrent first, since the comparison is between those rules and a
  // fresh reading of the preset. A preset that cannot be read counts as unmodified.
  getParams(fCurrent.get());
  HMRenameRules* stored = nullptr;
  HMRenameRulesStylesMgr::getStyle(fCurrent->styleGuid(), stored);
  setStyleControl(fCurrent->styleGuid(), stored && *stored != *fCurrent.get());
  if (stored) stored->Release();
}

// The box has already moved to the entry when this runs, so a command has to move it back to the
// preset in use. An entry with an id is a preset; the others are told apart by their text, the
// blank one last.
void HMRenameWidget::onStylesChanged(int index) {
  if (index < 0) return;
  const std::string guid = fPresets->itemData(index, Qt::UserRole).toString().toStdString();
  if (!guid.empty()) {
    HMRenameRules* chosen = nullptr;
    HMRenameRulesStylesMgr::getStyle(guid, chosen);
    if (!chosen) return;
    // The host's own rules take the preset's values; the preset is what the editor shows.
    fillParams(chosen);
    // fillParams holds its own reference in fCurrent, so the one getStyle handed out is given back
    // here.
    chosen->Release();
    emit paramsChanged();
    return;
  }
  const QString text = fPresets->itemText(index);
  const std::string current = styleGuid();
  // The test for an empty text keeps the blank entry out of the command branches while the
  // commands' texts are still empty, before initializeStrings.
  if (text == HMRenameRulesStylesMgr::kUpdatePresetText && !text.isEmpty()) {
    if (!fCurrent) return setStyleControl(std::string(), false);
    ZarvoMessageBox box(tr("Update Preset"), tr("Update Preset?"), window());
    box.setInformativeText(
        tr("Would you like to update the %1 preset with the current settings?").arg(fCurrent->styleName()));
    box.setStandardButtons(QMessageBox::Save | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Save);
    box.button(QMessageBox::Save)->setText(tr("Update"));
    const bool update = box.exec() == QMessageBox::Save;
    if (update) updateCurrentStyle();
    setStyleControl(current, !update);
  } else if (text == HMRenameRulesStylesMgr::kRenamePresetText && !text.isEmpty()) {
    if (!fCurrent) return setStyleControl(std::string(), false);
    renameCurrentStyle();
    setStyleControl(current, false);
  } else if (text == HMRenameRulesStylesMgr::kSaveNewPresetText && !text.isEmpty()) {
    // New rules carry no style id, so the save makes a new preset instead of writing over the
    // current one.
    QVRef<HMRenameRules> made(new HMRenameRules());
    getParams(made.get());
    bool saved = false;
    HMRenameRulesStylesMgr::saveWithDialog(fStyleCategory, made.get(), saved, window());
    if (!saved) {
      if (fCurrent) return setStyleControl(current, false);
      const QSignalBlocker blocked(fPresets);
      fPresets->setCurrentIndex(-1);
      return;
    }
    HMRenameRules* stored = nullptr;
    HMRenameRulesStylesMgr::getStyle(made->styleGuid(), stored);
    // The plain constructor takes over the reference from getStyle, so no Release follows; Retain
    // in fillParams adds one instead. If the preset cannot be read back, the rules just saved are
    // used, with the id the save set on them.
    fCurrent = stored ? QVRef<HMRenameRules>(stored) : made;
    // The new entry exists only after the refill, so choosing it comes later. The commands are
    // enabled last, because the refill has remade their entries too.
    refillPresets();
    setStyleControl(fCurrent->styleGuid(), false);
    enableCommand(HMRenameRulesStylesMgr::kUpdatePresetText, true);
    enableCommand(HMRenameRulesStylesMgr::kRenamePresetText, true);
    // The host keeps the preset's id with its rules.
    emit paramsChanged();
  } else if (text == HMRenameRulesStylesMgr::kDeletePresetText && !text.isEmpty()) {
    deletePreset();
  } else {
    // The blank entry: no preset, the rules back to a new set's (reported, so that the host
    // uses what is shown).
    fCurrent = {};
    QVRef<HMRenameRules> fresh(new HMRenameRules());
    fillParams(fresh.get());
    emit paramsChanged();
  }
}

// Writes into a fresh reading of the preset and not into fCurrent, so what else the stored preset
// holds survives the update. If it can no longer be read, nothing is saved.
void HMRenameWidget::updateCurrentStyle() {
  if (!fCurrent) return;
  getParams(fCurrent.get());
  HMRenameRules* stored = nullptr;
  HMRenameRulesStylesMgr::getStyle(fCurrent->styleGuid(), stored);
  if (!stored) return;
  // The template and the extension's case; the stored first number stays.
  stored->setCapitalizeExtension(fCurrent->capitalizeExtension());
  stored->setRenameInstructions(fCurrent->rename());
  HMRenameRulesStylesMgr::saveStyle(fStyleCategory, stored);
  stored->Release();
}

void HMRenameWidget::renameCurrentStyle() {
  if (!fCurrent) return;
  // Looked up before the rename, while the rules still carry the old name; afterwards styleName
  // gives the new text for the entry.
  const int index = fPresets->findText(fCurrent->styleName(), Qt::MatchExactly);
  bool changed = false;
  HMRenameRulesStylesMgr::renameStyle(fStyleCategory, fCurrent.get(), changed, window());
  if (changed && index >= 0) fPresets->setItemText(index, fCurrent->styleName());
}

void HMRenameWidget::deletePreset() {
  std::string chosen;
  bool deleted = false;
  HMRenameRulesStylesMgr::deleteStyleWithDialog(fStyleCategory, chosen, deleted, window());
  if (!chosen.empty() && deleted) {
    const bool wasCurrent = fCurrent && fCurrent->styleGuid() == chosen;
    if (wasCurrent) {
      // The shown rules stay, belonging to no preset now.
      fCurrent->setStyleGuid(std::string());
      // The id is cleared on the object before the reference goes, because the host may hold the
      // same rules and would otherwise keep the id of a deleted preset.
      fCurrent = {};
    }
    refillPresets();
    if (fCurrent) {
      setStyleControl(fCurrent->styleGuid(), false);
    } else {
      const QSignalBlocker blocked(fPresets);
      fPresets->setCurrentIndex(-1);
      enableCommand(HMRenameRulesStylesMgr::kUpdatePresetText, false);
      enableCommand(HMRenameRulesStylesMgr::kRenamePresetText, false);
    }
    if (wasCurrent) emit paramsChanged();
    return;
  }
  if (fCurrent) return setStyleControl(fCurrent->styleGuid(), false);
  const QSignalBlocker blocked(fPresets);
  fPresets->setCurrentIndex(-1);
}

void HMRenameWidget::getParams(HMRenameRules* rules) {
  if (!rules) return;
  if (rules->rename() != fTemplate->text()) {
    rules->setRename(fTemplate->text());
    rules->setDirty(true);
  }
  if (rules->sequenceStart() != fStart->value()) {
    rules->setSequenceStart(fStart->value());
    rules->setDirty(true);
  }
  // Without its box the extension's case is kept as the rules hold it.
  if (fShowExtension && rules->capitalizeExtension() != fUppercase->isChecked()) {
    rules->setCapitalizeExtension(fUppercase->isChecked());
    rules->setDirty(true);
  }
}

// Stores the context without drawing anything; the example follows it at the next updateExample.
void HMRenameWidget::setContext(const ExampleContext_t& context) { fContext = context; }

HMRenameEngine::RenameEngineContext HMRenameWidget::sampleContext() {
  const QString name = QStringLiteral("_DSC0001.JPG");
  QVRef<QVExplorePhoto> photo(new QVExplorePhoto(QVExploreKey(), QVQtPath(name)));
  // The marks are the catalogue record's own, as for a photo read from the catalogue.
  photo->setRating(5);
  photo->setUserFlags(4);
  const QDateTime now = QDateTime::currentDateTime();
  photo->setCaptureDate(now);
  photo->setSize(6000, 4000);
  QVRef<QVExploreMetadataProperties> metadata(new QVExploreMetadataProperties());
  metadata->setCaptureDate(now);
  metadata->setWidth(6000);
  metadata->setHeight(4000);
  metadata->setSublocation(QStringLiteral("Portland, OR"));
  metadata->setArtists({QStringLiteral("Sam Sample")});
  metadata->setIso(100);
  metadata->setMake(QStringLiteral("Canon"));
  metadata->setModel(QStringLiteral("100X"));
  metadata->setContactCity(QStringLiteral("Portland"));
  metadata->setContactCountry(QStringLiteral("USA"));
  photo->setMetadata(metadata->toJson(true));
  HMRenameEngine::RenameEngineContext context;
  context.setPhoto(photo.get());
  return context;
}

void HMRenameWidget::updateExample() {
  const QString pattern = fTemplate->text();
  // Without a photo of the host's, the example names the sample rather than showing the
  // photo's fields as typed.
  const HMRenameEngine::RenameEngineContext photo = fContext.photo.photo ? fContext.photo : sampleContext();
  // A new engine for each example: the sequence starts again at the first number, so redrawing
  // after a keystroke does not advance the numbering.
  HMRenameEngine engine;
  engine.mTotal = fContext.totalCount;
  engine.mSequence.store(fStart->value());
  QString shown;
  if (fPathMode) {
    QVQtPath levels;
    // With the folder /Photos and the levels 2024/May the example is /Photos/2024/May, without a
    // folder 2024/May. An empty template skips the engine and shows /Photos alone. On an error the
    // template as typed takes the place of the levels.
    const int err = pattern.isEmpty() ? 0 : engine.processPath(pattern, levels, photo);
    QString below = err == 0 ? levels.path() : pattern;
    QString folder = fContext.folder.path();
    if (!folder.isEmpty() && !below.isEmpty())
      folder = QDir(folder).filePath(below);
    else if (folder.isEmpty())
      folder = below;
    shown = QDir::toNativeSeparators(folder);
  } else {
    QString name;
    // The empty template is tested first, so the engine does not run for it. On a failure the
    // typed template replaces whatever process left in name.
    if (pattern.isEmpty() || engine.process(pattern, name, photo) != 0) name = pattern;
    QString extension = fContext.extension;
    // The case applies to the extension alone: the name Beach_01 with the extension jpg is shown
    // as Beach_01.JPG.
    if (fUppercase->isChecked()) extension = extension.toUpper();
    // An empty template names no file: no example rather than a bare extension.
    if (!pattern.isEmpty()) shown = extension.isEmpty() ? name : name + QLatin1Char('.') + extension;
  }
  fExample = shown;
  fExampleLabel->setText(shown.isEmpty() ? QString() : tr("Example: %1").arg(shown));
}
