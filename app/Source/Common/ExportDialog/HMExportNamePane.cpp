// The naming pane: the rename editor bound to the preset's rename rules and its naming preset,
// the section's switch, the example kept in step with the dialog, and the empty template's refusal.
#include "HMExportNamePane.h"

#include <QToolButton>
#include <QVBoxLayout>

#include "HMExportDlg2.h"
#include "HMExportMgr.h"
#include "HMExportParams2.h"
#include "HMExportRunner.h"
#include "HMRenameRules.h"
#include "HMRenameRulesStylesMgr.h"
#include "HMRenameWidget.h"
#include "QVQtSignalBlocker.h"
#include "ZarvoMainWindow.h"
#include "ZarvoMessageBox.h"

// Connects the rename editor to the rename rules held in the export params, and refuses an export
// whose name template is empty. The editor shows and edits the template, while the pane itself
// handles the switch, the expansion and the naming preset's guid. The example depends on fFileType
// and on the dialog's photo and count, so it is rebuilt after a fill, a reset or a change of file
// type. The constructor ends with a reset, which gives the editor default rules before any preset
// is shown.
HMExportNamePane::HMExportNamePane(QWidget* parent, HMExportDlg2* dialog)
    : HMExportSwitchedPane(parent, dialog),
      fRename(new HMRenameWidget(HMRenameRulesStylesMgr::kFileRenameStyleCategoryGuid, nullptr)) {
  setMaximumHeight(200);
  setWindowTitle(tr("Naming"));
  setHeaderName(tr("Naming"));
  setOnOffVisible(true);
  fRename->setParent(body());
  bodyLayout()->addWidget(fRename);
  setFocusPolicy(Qt::TabFocus);
  connect(this, &ZarvoPaneControlsWidget::expandedChanged, this, [this] {
    if (!filling()) emit paramsChanged();
  });
  connect(fRename, &HMRenameWidget::paramsChanged, this, &HMExportPane::paramsChanged);
  onReset();
}

HMExportNamePane::~HMExportNamePane() = default;

QWidget* HMExportNamePane::createHeader() {
  QWidget* header = HMExportPane::createHeader();
  connect(resetButton(), &QToolButton::clicked, this, &HMExportNamePane::onReset);
  return header;
}

void HMExportNamePane::onReset() {
  // The switch and the expansion stay; the template and the naming preset go.
  QVRef<HMRenameRules> rules(new HMRenameRules());
  rules->setEnabled(onOffChecked());
  rules->setExpanded(isExpanded());
  setOnOffCheckedAndBlockSignals(rules->enabled());
  {
    // Keeps back whatever this pane would emit while its enabled state is applied again; the reset
    // is reported by the emit at the end.
    QVQtSignalBlocker blocked(this);
    setPaneEnabled(paneEnabled());
  }
  fRename->fillParams(rules.get());
  updateExample();
  emit paramsChanged();
}

void HMExportNamePane::fillParams(HMExportParams2* params) {
  if (!params) return;
  HMRenameRules* rules = params->renameRules();
  // Taken before updateExample() below, which derives the example's extension from it.
  fFileType = params->fileType();
  fillSwitch(rules->enabled(), rules->expanded());
  // The naming preset the rules came from.
  rules->setStyleGuid(params->renameRulesStyleGuid);
  // The rules are all the editor receives, so the guid must be in them by now.
  fRename->fillParams(rules);
  updateExample();
}

void HMExportNamePane::getParams(HMExportParams2* params) {
  if (!params) return;
  HMRenameRules* rules = params->renameRules();
  fRename->getParams(rules);
  const std::string style = fRename->styleGuid();
  // The guid is stored in the params and not in the rules, so a change marks the params directly.
  if (params->renameRulesStyleGuid != style) {
    params->renameRulesStyleGuid = style;
    params->setDirty(true);
  }
  if (rules->enabled() != onOffChecked()) {
    rules->setEnabled(onOffChecked());
    rules->setDirty(true);
  }
  // Whether the pane is open is no change of the preset.
  rules->setExpanded(isExpanded());
  // Also passes on a dirty flag that the editor set while writing its template into the rules.
  if (rules->dirty()) params->setDirty(true);
}

void HMExportNamePane::setOutputFileType(int fileType) {
  if (fileType == fFileType) return;
  fFileType = fileType;
  updateExample();
}

// Without a dialog the context keeps its default count and photo, and only the extension is filled
// in. The context must be handed over before the editor redraws its example.
void HMExportNamePane::updateExample() {
  HMRenameWidget::ExampleContext_t context;
  context.extension = HMExportMgr::extensionFromFileType(fFileType);
  if (dialog()) {
    context.totalCount = dialog()->totalExportCount();
    context.photo = HMExportRunner::renameContext(dialog()->demoPhoto());
  }
  fRename->setContext(context);
  fRename->updateExample();
}

// An empty template matters only while the section is switched on. The user has already seen the
// warning when this returns false.
bool HMExportNamePane::canExport() {
  if (!onOffChecked() || !fRename->getRenameText().isEmpty()) return true;
  ZarvoMessageBox::warning(ZarvoMainWindow::activeWindow(), tr("Name Field is Empty"), tr("The file name field is empty."));
  return false;
}
