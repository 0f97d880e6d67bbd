// The debug configuration dialog's page.
#include "HMConfigPane.h"

#include <QFormLayout>

#include "HMConfigCtrlCheckbox.h"
#include "HMConfigCtrlComboBox.h"
#include "QVConfigItemBool.h"
#include "QVConfigItemInt.h"
#include "QVLog.h"
#include "ZarvoCheckBox.h"
#include "ZarvoComboBox.h"
#include "ZarvoLabel.h"
#include "ui_HMConfigPane.h"

// Turns one configuration group into form rows and keeps their bindings. The constructor sets up
// the form, which has to exist before initialize adds rows to it. initialize makes a short-lived
// item handle per entry and passes it to the create method for its type, which builds label and
// box, binds them through a control and files that control in mControls under its box. That map
// then drives the reload, the row count and the release at the end.
HMConfigPane::HMConfigPane(QWidget* parent) : ZarvoPaneControlsWidget(parent), mUi(new Ui_HMConfigPane) {
  mUi->setupUi(this);
}

HMConfigPane::~HMConfigPane() {
  // The boxes are children of the pane and die in the base destructor, after this body, so each
  // control is released while its box still exists.
  for (auto& [widget, control] : mControls)
    control->Release();
  delete mUi;
}

int HMConfigPane::initialize(const QVConfigGroup& group) {
  QVConfig* model = QVConfig::sharedInstance();
  int height = kBaseHeight;
  int result = 0;
  setMinimumHeight(height);
  for (const QVConfigItem& item : group.items) {
    if (item.valueType == QVConfigItem::kSwitch) {
      auto* handle = new QVConfigItemBool(model, group.key, item.name);
      createBoolControl(handle, item.displayName);
      handle->Release();
    } else if (item.valueType == QVConfigItem::kChoice) {
      auto* handle = new QVConfigItemInt(model, group.key, item.name);
      createIntControl(handle, item.displayName);
      handle->Release();
    } else {
      // The remaining items get no row, but reload, title and height still follow: with a bad
      // third item the height is 20 + 2 * 28 = 76.
      QV_LOG_EVENT(1029);
      result = 1029;
      break;
    }
    height += kRowHeight;
  }
  for (auto& [widget, control] : mControls)
    control->reload();
  setWindowTitle(group.displayName);
  setMinimumHeight(height);
  setMaximumHeight(height);
  return result;
}

void HMConfigPane::createBoolControl(QVConfigItemBool* item, const QString& displayName) {
  auto* label = new ZarvoLabel(this);
  label->setText(displayName);
  label->setObjectName(QStringLiteral("label") + item->key());
  auto* box = new ZarvoCheckBox(this);
  box->setObjectName(QStringLiteral("checkbox") + item->key());
  mUi->formLayout->addRow(label, box);
  auto* control = new HMConfigCtrlCheckbox;
  control->setControl(box);
  control->setConfigItem(item);
  // The entry keeps the control for the destructor to release.
  mControls[box] = control;
}

void HMConfigPane::createIntControl(QVConfigItemInt* item, const QString& displayName) {
  auto* label = new ZarvoLabel(this);
  label->setText(displayName);
  label->setObjectName(QStringLiteral("label") + item->key());
  auto* box = new ZarvoComboBox(this);
  box->setObjectName(QStringLiteral("combobox") + item->key());
  mUi->formLayout->addRow(label, box);
  auto* control = new HMConfigCtrlComboBox;
  control->setControl(box);
  control->setConfigItem(item);
  mControls[box] = control;
}
