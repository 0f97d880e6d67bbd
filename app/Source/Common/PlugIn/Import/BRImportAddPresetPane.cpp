// The Develop Preset pane's popup of the preset tree, its switch, reset and kept state.
#include "BRImportAddPresetPane.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "BRImportParams.h"
#include "HMUtils.h"
#include "IAddPhotosPrefs.h"
#include "QVAssetItem.h"
#include "QVAssetModelCategoryAndPreset.h"
#include "QVLog.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "ZarvoResetToolButton.h"

namespace {

// Keeps one chosen preset id in fPresetId and mirrors its name on the popup button. A menu row or
// a reset changes both and emits paramsChanged, while setPreset, fed from params or preferences,
// changes both without that signal. The menu is built from the preset model and rebuilt each time
// it opens, so the choice lives outside the menu. The pane's switch enables fBody and decides
// whether getParams hands the id on.
QString TrPreset(const char* text) { return QCoreApplication::translate("BRImportAddPresetPane", text); }

}  // namespace

BRImportAddPresetPane::BRImportAddPresetPane(QWidget* parent) : ZarvoPaneControlsWidget(parent) {
  setObjectName(QStringLiteral("BRImportAddPresetPane"));
  setWindowTitle(TrPreset("Develop Preset"));
  setHeaderName(TrPreset("Develop Preset"));
  setOnOffVisible(true);
  setOnOffCheckedAndBlockSignals(false);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(8, 4, 8, 6);
  fBody = new QWidget(this);
  outer->addWidget(fBody);
  auto* form = new QFormLayout(fBody);
  form->setContentsMargins(0, 0, 6, 0);
  form->setHorizontalSpacing(2);
  form->setVerticalSpacing(2);
  form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
  fLabel = new QLabel(TrPreset("Add Preset"), fBody);
  fLabel->setObjectName(QStringLiteral("mLabel"));
  fLabel->setMinimumSize(78, 22);
  fButton = new QToolButton(fBody);
  fButton->setObjectName(QStringLiteral("mPresetsPopup"));
  fButton->setMinimumHeight(22);
  fButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  fButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  fButton->setPopupMode(QToolButton::InstantPopup);
  fButton->setText(TrPreset("None"));
  fMenu = new QMenu(fButton);
  fMenu->setObjectName(QStringLiteral("mPresetsMenu"));
  fButton->setMenu(fMenu);
  form->addRow(fLabel, fButton);
  fUseLastEdit = new QCheckBox(TrPreset("Use Settings from Previous Edit"), fBody);
  fUseLastEdit->setObjectName(QStringLiteral("mUseSettingsFromLastEdit"));
  fUseLastEdit->setMinimumSize(160, 22);
  // Stays hidden until enableInheritSettings(true).
  fUseLastEdit->hide();
  form->addRow(QString(), fUseLastEdit);
  fModel = new QVAssetModelCategoryAndPreset(this);
  fModel->load();
  // Built here as well as on opening, so that choose() finds its rows before the popup has ever
  // been shown.
  rebuildMenu();
  // Presets saved while the dialog is open are offered too.
  connect(fMenu, &QMenu::aboutToShow, this, [this] {
    fModel->reload();
    rebuildMenu();
    // aboutToShow comes before the menu is on screen, and traceMenuRows skips menus that are not
    // visible, hence the delay. With this as context, the timer does nothing once the pane is
    // gone.
    if (HMUtils::startupTraceEnabled()) QTimer::singleShot(150, this, &BRImportAddPresetPane::traceMenuRows);
  });
  connect(fUseLastEdit, &QCheckBox::stateChanged, this, &BRImportAddPresetPane::onUseSettingsFromLastEdit);
  connect(this, &ZarvoPaneControlsWidget::onOffChanged, this, &BRImportAddPresetPane::onOnOff);
  // The switch was set before onOffChanged was connected, so the body's state is brought in line
  // by hand.
  fBody->setEnabled(onOffChecked());
}

BRImportAddPresetPane::~BRImportAddPresetPane() = default;

// The returned widget has no parent, so the caller has to place it in a parent or delete it.
QWidget* BRImportAddPresetPane::createHeader() {
  auto* header = new QWidget();
  header->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  auto* row = new QHBoxLayout(header);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  auto* reset = new ZarvoResetToolButton(header);
  reset->setObjectName(QStringLiteral("mPresetResetButton"));
  reset->setToolTip(TrPreset("Reset"));
  row->addWidget(reset);
  connect(reset, &QToolButton::clicked, this, &BRImportAddPresetPane::onReset);
  return header;
}

// Clearing drops the old rows, but fPresetId and the button text are untouched, so a rebuild does
// not lose the choice.
void BRImportAddPresetPane::rebuildMenu() {
  fMenu->clear();
  QAction* none = fMenu->addAction(TrPreset("None"));
  none->setObjectName(QStringLiteral("none"));
  connect(none, &QAction::triggered, this, &BRImportAddPresetPane::onReset);
  fMenu->addSeparator();
  addRows(fMenu, QModelIndex());
}

// Calls itself for each category that has rows, so the menu nests as deep as the model does. A
// category with 3 presets becomes a submenu of 3 rows; one with 0 rows gets no entry.
void BRImportAddPresetPane::addRows(QMenu* menu, const QModelIndex& parent) {
  for (int row = 0; row < fModel->rowCount(parent); ++row) {
    const QModelIndex index = fModel->index(row, 0, parent);
    QVAssetItem* item = fModel->itemAt(index);
    if (!item) continue;
    if (item->isAssetPreset()) {
      QAction* action = menu->addAction(item->name());
      const QString id = fModel->uuid(index);
      action->setData(id);
      // Id and name are captured as copies, so a later click needs neither the index nor the item,
      // which a reload may have replaced. The name is known here, so no lookup through setPreset
      // is needed.
      connect(action, &QAction::triggered, this, [this, id, name = item->name()] {
        fButton->setText(name);
        fPresetId = id.toStdString();
        emit paramsChanged();
      });
    } else if (item->isAssetCategory() && fModel->rowCount(index) > 0) {
      // A category only opens its presets; it is no choice of its own.
      QMenu* submenu = menu->addMenu(item->name());
      // A submenu opens later than its parent, so it needs a trace of its own.
      connect(submenu, &QMenu::aboutToShow, this, [this] {
        if (HMUtils::startupTraceEnabled()) QTimer::singleShot(150, this, &BRImportAddPresetPane::traceMenuRows);
      });
      addRows(submenu, index);
    }
  }
}

// Searches level by level through the menu as last built, without reloading the model. Rows
// directly in the popup are tested before those in submenus, and the first match wins. An empty id
// must not match, because the "None" row and the separator carry no data and would compare equal
// to it.
bool BRImportAddPresetPane::choose(const QString& id) {
  QList<QMenu*> menus{fMenu};
  while (!menus.isEmpty()) {
    QMenu* menu = menus.takeFirst();
    for (QAction* action : menu->actions()) {
      if (action->menu()) menus << action->menu();
      else if (!id.isEmpty() && action->data().toString() == id) {
        // Runs the row's own handler, so the button text, fPresetId and paramsChanged follow as
        // for a click.
        action->trigger();
        return true;
      }
    }
  }
  return false;
}

QString BRImportAddPresetPane::buttonText() const { return fButton->text(); }

bool BRImportAddPresetPane::setPreset(const std::string& id) {
  fPresetId = id;
  if (id.empty()) {
    fButton->setText(TrPreset("None"));
    return true;
  }
  QVNDPresetWrapper* found = nullptr;
  QVNDService* service = QVNDService::sharedInstance();
  // Without a service, rc is 1063 and found stays null: the code is logged, "None" is shown and
  // the result is false. The outcome below hangs on the pointer; rc only decides the logging, and
  // 1007 is left out of it.
  const int rc = service ? service->getPresetCopy(QString::fromStdString(id), found) : 1063;
  QVRef<QVNDPresetWrapper> preset(found);
  if (rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
  if (preset) {
    fButton->setText(preset->name());
    return true;
  }
  // Gone since it was chosen: the photos come in without one.
  QVLogUTF8("Import: the develop preset %s is not stored; None is shown.\n", id.c_str());
  // Cleared after the log line, because id is a reference and may be fPresetId itself when a
  // caller passes presetId().
  fPresetId.clear();
  fButton->setText(TrPreset("None"));
  return false;
}

void BRImportAddPresetPane::enableInheritSettings(bool enabled) {
  fInherit = enabled;
  fUseLastEdit->setVisible(enabled);
}

// While switched off, only the flag is written, as false; presetId and useSettingsFromLastEdit
// keep whatever the params already held.
bool BRImportAddPresetPane::getParams(BRImportParams* params) {
  if (!params) return true;
  if (onOffChecked()) {
    params->presetId = fPresetId;
    if (fInherit) params->useSettingsFromLastEdit = fUseLastEdit->isChecked();
  }
  params->photoSettingsEnabled = onOffChecked();
  return true;
}

void BRImportAddPresetPane::setParams(const BRImportParams* params, bool fromPreset) {
  if (!params) return;
  setPreset(params->presetId);
  if (!params->presetId.empty() && fromPreset) setOnOffChecked(true);
  // A changed check state also runs onUseSettingsFromLastEdit, which enables or disables the popup
  // button.
  if (fInherit) fUseLastEdit->setChecked(params->useSettingsFromLastEdit);
  // The params' flag has the last word: with fromPreset, a named preset and a false flag, the pane
  // ends switched off. onOnOff is not relied on here, so the body is set explicitly on the next
  // line.
  setOnOffCheckedAndBlockSignals(params->photoSettingsEnabled);
  fBody->setEnabled(onOffChecked());
}

// A key that get() does not deliver leaves that part of the pane as it is. A remembered preset
// that is no longer stored falls back to "None" through setPreset.
void BRImportAddPresetPane::setUIPrefs(IAddPhotosPrefs* prefs) {
  if (!prefs) return;
  QVariant value;
  if (prefs->get(IAddPhotosPrefs::kNdePreset, QStringLiteral("Preset"), value)) setPreset(value.toString().toStdString());
  if (prefs->get(IAddPhotosPrefs::kNdePreset, QStringLiteral("PaneEnabled"), value)) {
    setOnOffCheckedAndBlockSignals(value.toBool());
    fBody->setEnabled(value.toBool());
  }
  if (prefs->get(IAddPhotosPrefs::kNdePreset, QStringLiteral("PaneExpanded"), value)) setExpanded(value.toBool());
}

// Unlike getParams, this stores the id even while the pane is switched off, so the choice is there
// again when it is switched back on.
void BRImportAddPresetPane::getUIPrefs(IAddPhotosPrefs* prefs) const {
  if (!prefs) return;
  prefs->set(IAddPhotosPrefs::kNdePreset, QStringLiteral("Preset"), QString::fromStdString(fPresetId));
  prefs->set(IAddPhotosPrefs::kNdePreset, QStringLiteral("PaneExpanded"), isExpanded());
  prefs->set(IAddPhotosPrefs::kNdePreset, QStringLiteral("PaneEnabled"), onOffChecked());
}

// Serves both the "None" row and the header's reset button. The switch and the previous-edit box
// keep their state.
void BRImportAddPresetPane::onReset() {
  fPresetId.clear();
  fButton->setText(TrPreset("None"));
  emit paramsChanged();
}

void BRImportAddPresetPane::onOnOff(bool on) {
  fBody->setEnabled(on);
  emit paramsChanged();
}

void BRImportAddPresetPane::onUseSettingsFromLastEdit(int state) {
  // Checking the box disables the popup button but keeps fPresetId; a partial state changes
  // nothing.
  if (state == Qt::Unchecked || state == Qt::Checked) fButton->setEnabled(state == Qt::Unchecked);
}

void BRImportAddPresetPane::traceControls() const {
  if (!HMUtils::startupTraceEnabled() || !fButton->isVisible()) return;
  const QPoint origin = fButton->mapToGlobal(QPoint(0, 0));
  // The button text goes in last, so a percent sign in a preset name cannot be taken for a marker
  // still to be filled.
  HMUtils::extraLoggingForStartupCrash(QStringLiteral("import: control develop-preset %1 %2 %3 %4 %5")
                                           .arg(origin.x())
                                           .arg(origin.y())
                                           .arg(fButton->width())
                                           .arg(fButton->height())
                                           .arg(fButton->text()));
}

void BRImportAddPresetPane::traceMenuRows() const {
  QList<QMenu*> menus{fMenu};
  while (!menus.isEmpty()) {
    QMenu* menu = menus.takeFirst();
    // Skipping a closed menu also skips everything below it.
    if (!menu->isVisible()) continue;
    for (QAction* action : menu->actions()) {
      if (action->isSeparator()) continue;
      if (action->menu()) menus << action->menu();
      const QRect place = menu->actionGeometry(action);
      // actionGeometry is relative to the menu. A row at 1,26 in a menu whose corner is at 400,300
      // is traced as 401 326.
      const QPoint origin = menu->mapToGlobal(place.topLeft());
      HMUtils::extraLoggingForStartupCrash(QStringLiteral("import: develop row %1 %2 %3 %4 %5")
                                               .arg(action->text())
                                               .arg(origin.x())
                                               .arg(origin.y())
                                               .arg(place.width())
                                               .arg(place.height()));
    }
  }
}
