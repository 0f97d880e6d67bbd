// The debug configuration dialog.
#include "HMConfigDlg.h"

#include <QPushButton>

#include "HMConfigPane.h"
#include "QVConfig.h"
#include "ZarvoPane.h"
#include "ZarvoPanes.h"
#include "ui_HMConfigDlg.h"

namespace {

// Shows the configuration model in a modal dialog with one pane per group, and saves the model
// when the dialog is accepted. run builds the panes first, then gives control to exec or to the
// hook kept in this function's static. The pages work on the shared model itself, so cancelling
// skips the save but takes no value back.
HMConfigDlg::ExecHook& configExecHook() {
  static HMConfigDlg::ExecHook hook;
  return hook;
}

}  // namespace

HMConfigDlg::HMConfigDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), mUi(new Ui_HMConfigDlg) {
  mUi->setupUi(this);
  mUi->buttonBox->button(QDialogButtonBox::Ok)->setText(tr("OK"));
  mUi->buttonBox->button(QDialogButtonBox::Cancel)->setText(tr("Cancel"));
  mUi->buttonBox->button(QDialogButtonBox::Ok)->setDefault(true);
}

// The widgets belong to the dialog as their Qt parent; this frees only the structure that points
// to them.
HMConfigDlg::~HMConfigDlg() { delete mUi; }

void HMConfigDlg::setExecHookForTesting(ExecHook hook) { configExecHook() = std::move(hook); }

int HMConfigDlg::createPanes() {
  const QList<QVConfigGroup> groups = QVConfig::sharedInstance()->groups();
  // Earlier panes are not removed, so a second call on the same dialog adds every group again.
  for (const QVConfigGroup& group : groups) {
    auto* page = new HMConfigPane;
    page->initialize(group);
    auto* pane = new ZarvoPane;
    pane->setCollapsible(false);
    pane->setSelectable(false);
    pane->setShowsHeaderButtons(false);
    pane->setControlsWidget(page);
    mUi->mControlPanes->insertPane(pane, -1, true);
  }
  return 0;
}

int HMConfigDlg::run() {
  ++sRuns;
  createPanes();
  // The hook's result is judged like that of exec, so a hook returning Accepted saves the model
  // too.
  const int result = configExecHook() ? configExecHook()(*this) : exec();
  if (result == QDialog::Accepted)
    QVConfig::sharedInstance()->save();
  return 0;
}
