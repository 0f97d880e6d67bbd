// The preferences dialog's sync page: filled only when the sync engine is enabled; the computer
// name is checked (and sent to the service) by OK before anything is written.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "BRResetSyncWorkflow.h"

#include "HMPreferencesDialog.h"
#include "HMSettings.h"
#include "PendingPresetCloudStubs.h"
#include "QVDevivIzuvara.h"
#include "QVLog.h"
#include "ui_HMPreferencesDialog.h"

void HMPreferencesDialog::initializeControlsDevivIzuvara() {
  QVDevivIzuvara* engine = QVDevivIzuvara::sharedInstance();
  if (!engine)
    return;
  setupDevivIzuvaraControls(engine->hasStorageProvider());
  // A reset acts at once, whatever the dialog's result; the page then shows the engine afresh.
  connect(mUi->btnReset, &QPushButton::clicked, this, [this] {
    BRResetSyncWorkflow::reset(this);
    if (QVDevivIzuvara* now = QVDevivIzuvara::sharedInstance())
      setupDevivIzuvaraControls(now->hasStorageProvider());
  });
  // The entry with the configuration's text, or none (the row itself stays hidden).
  HMDevivIzuvaraConfig* config = HMDevivIzuvaraConfig::sharedInstance();
  mUi->comboImageSize->setCurrentIndex(config ? mUi->comboImageSize->findText(config->imageSize()) : -1);
  mDevivIzuvaraFilled = true;
}

void HMPreferencesDialog::setupDevivIzuvaraControls(bool showReset) {
  HMSettings* settings = HMSettings::sharedInstance();
  mUi->btnReset->setVisible(showReset);
  HMDevivIzuvaraConfig* config = HMDevivIzuvaraConfig::sharedInstance();
  mUi->editComputerName->setText(config ? config->getClientName() : QString());
  mUi->editComputerName->selectAll();
  mUi->syncPairs->setChecked(!settings->getDevivIzuvaraSyncPairs());
  mUi->syncPresets->setChecked(settings->getDevivIzuvaraSyncPresets());
}

bool HMPreferencesDialog::validateDevivIzuvaraMachineName() {
  const QString name = mUi->editComputerName->text().trimmed();
  QVDevivIzuvara* engine = QVDevivIzuvara::sharedInstance();
  if (!engine)
    return true;
  const QString service = QString::fromUtf8(QVDevivIzuvara::kMarketingName);
  if (name.isEmpty()) {
    warn(tr("%1 Computer Name needs to be set.").arg(service));
    selectDevivIzuvaraTab();
    return false;
  }
  HMDevivIzuvaraConfig* config = HMDevivIzuvaraConfig::sharedInstance();
  if (config && name == config->getClientName())
    return true;
  const int result = engine->renameComputer(name);
  if (result == 0) {
    if (config)
      config->setClientName(name);
    return true;
  }
  if (result == 1057) {
    warn(tr("%1 Computer Name is already being used. Please choose a different name.").arg(service));
    selectDevivIzuvaraTab();
  } else if (result != 1007) {
    QVLogWithParams(1, CFSTR("HMPreferencesDialog"), result, CFSTR("validateDevivIzuvaraMachineName() - rename failed"));
  }
  return false;
}
