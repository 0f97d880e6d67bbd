// The output sharpening pane: the switch and the list of the sharpening styles.
#include "QVPrintPaneSharpening.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QVBoxLayout>

#include <vector>

#include "HMExportSharpeningParams.h"
#include "HMExportSharpeningParamsStyleFactory.h"
#include "QVLog.h"
#include "QVPrintController.h"

// Reads the styles once and keeps their ids in fIds, in the same order as the rows of the combo
// box, so a row number is an index into both. updateUI() comes last, as it needs the filled list.
QVPrintPaneSharpening::QVPrintPaneSharpening(QVPrintController* controller, QWidget* parent)
    : QWidget(parent), fController(controller) {
  setObjectName(QStringLiteral("sharpeningPane"));
  setWindowTitle(tr("Output Sharpening"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(8, 6, 8, 8);
  fOnOff = new QCheckBox(tr("Output Sharpening"), this);
  fOnOff->setObjectName(QStringLiteral("sharpeningPaneSwitch"));
  column->addWidget(fOnOff);
  auto* form = new QFormLayout();
  fStyles = new QComboBox(this);
  fStyles->setObjectName(QStringLiteral("sharpeningStyleCombo"));
  // The program's own styles (for the screen and the paper strengths), then the user's.
  HMExportSharpeningParamsStyleFactory::initializeStrings();
  // Installed before getStyles() so that they can appear in its list. An error does not stop the
  // pane: it goes on with the styles there are.
  if (int err = HMExportSharpeningParamsStyleFactory::installFactoryStyles(); err != 0 && err != 1007) QV_LOG_EVENT(err);
  std::vector<HMExportSharpeningParams*> styles;
  HMExportSharpeningParamsStyleFactory::getStyles(styles);
  for (HMExportSharpeningParams* style : styles) {
    fStyles->addItem(style->styleName());
    fIds.append(QString::fromStdString(style->styleGuid()));
    // The name and id have been copied, so the reference getStyles() handed over is given back
    // here; the pane keeps no style object.
    style->Release();
  }
  form->addRow(tr("Style:"), fStyles);
  column->addLayout(form);
  // toggled() is also sent when updateUI() sets the switch, which is what fFilling holds back in
  // changed().
  connect(fOnOff, &QCheckBox::toggled, this, &QVPrintPaneSharpening::changed);
  connect(fStyles, &QComboBox::activated, this, &QVPrintPaneSharpening::changed);
  updateUI();
}

bool QVPrintPaneSharpening::isOnOffChecked() const { return fOnOff->isChecked(); }

QString QVPrintPaneSharpening::currentPreset() const {
  const int at = fStyles->currentIndex();
  // No selected row gives an empty id.
  return at >= 0 && at < int(fIds.size()) ? fIds[at] : QString();
}

void QVPrintPaneSharpening::updateUI() {
  fFilling = true;
  const int at = int(fIds.indexOf(fController->sharpeningPreset()));
  fStyles->setCurrentIndex(at >= 0 ? at : (fIds.isEmpty() ? -1 : 0));
  // Without a style there is nothing to sharpen with.
  fOnOff->setEnabled(!fIds.isEmpty());
  fOnOff->setChecked(fController->sharpeningEnabled() && !fIds.isEmpty());
  // Read from the switch after it was set, so the list follows the state shown.
  fStyles->setEnabled(fOnOff->isChecked());
  fFilling = false;
}

void QVPrintPaneSharpening::changed() {
  if (fFilling) return;
  fController->setSharpeningPreset(fOnOff->isChecked(), currentPreset());
  // Reads back what the controller now holds, so that listeners find the pane and the controller
  // in agreement.
  updateUI();
  emit sharpeningChanged();
}
