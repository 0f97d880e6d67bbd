// The export option panes' shared header, switch handling and folder labels.
#include "HMExportPane.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>

#include "QVQtSignalBlocker.h"
#include "ZarvoLabel.h"
#include "ZarvoResetToolButton.h"

// Builds the shell shared by the export option panes: a body widget whose layout takes the
// controls, and a reset button that has no parent until createHeader puts it into a header row.
// Two paths grey the controls: setCanEnable takes the on/off switch into account, while
// setPaneEnabled sets body and reset button directly. The folder label helper is static and uses
// no pane state.
HMExportPane::HMExportPane(QWidget* /*parent*/, HMExportDlg2* dialog)
    : ZarvoPaneControlsWidget(nullptr), fDialog(dialog), fReset(new ZarvoResetToolButton(nullptr)),
      fBody(new QWidget(this)), fBodyLayout(new QVBoxLayout(fBody)) {
  fReset->setToolTip(tr("Reset"));
  auto* top = new QVBoxLayout(this);
  top->setContentsMargins(8, 4, 8, 6);
  top->addWidget(fBody);
  fBodyLayout->setContentsMargins(0, 0, 0, 0);
  fBodyLayout->setSpacing(4);
  connect(this, &ZarvoPaneControlsWidget::onOffChanged, this, &HMExportPane::onOffChangedSlot);
}

HMExportPane::~HMExportPane() {
  // The header's layout gives the button a parent, which then deletes it; only a button without
  // one is deleted here. If the header has already gone, the QPointer reads null.
  if (fReset && !fReset->parent()) delete fReset.data();
}

bool HMExportPane::canExport() { return false; }

QWidget* HMExportPane::createHeader() {
  auto* header = new QWidget();
  header->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  auto* layout = new QHBoxLayout(header);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(fReset);
  return header;
}

void HMExportPane::setCanEnable(bool enable) {
  if (enable) {
    if (onOffButton()) onOffButton()->setEnabled(true);
    fBody->setEnabled(!onOffVisible() || onOffChecked());
  } else {
    // Forbidding turns the switch off for good: a later call with true makes it usable again but
    // does not turn it back on.
    if (onOffChecked()) {
      QVQtSignalBlocker blocked(this);
      setOnOffCheckedAndBlockSignals(false);
    }
    if (onOffButton()) onOffButton()->setEnabled(false);
    fBody->setEnabled(false);
  }
  fReset->setEnabled(enable);
}

void HMExportPane::setPaneEnabled(bool enabled) {
  fBody->setEnabled(enabled);
  fReset->setEnabled(enabled);
}

void HMExportPane::setLabelElidedText(QLabel* label, const QString& text) {
  if (!label) return;
  QString shown = text;
  const QString clean = QDir::cleanPath(text);
  const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
  const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  // Both paths are cleaned first, so a trailing slash does not prevent a match. Empty text is kept
  // out because it would equal a location the platform reports as empty.
  if (!text.isEmpty() && clean == QDir::cleanPath(desktop))
    shown = QStandardPaths::displayName(QStandardPaths::DesktopLocation);
  else if (!text.isEmpty() && clean == QDir::cleanPath(pictures))
    shown = QStandardPaths::displayName(QStandardPaths::PicturesLocation);
  if (shown.isEmpty()) shown = QStringLiteral(" ");
  label->setTextFormat(Qt::PlainText);
  if (auto* zarvo = qobject_cast<ZarvoLabel*>(label)) {
    zarvo->setElidedText(shown, Qt::ElideMiddle);
  } else {
    // The text is cut once for the present width, taken as at least 40 pixels for a label not laid
    // out yet; the tooltip keeps it whole.
    label->setText(label->fontMetrics().elidedText(shown, Qt::ElideMiddle, qMax(label->width(), 40)));
    label->setToolTip(shown);
  }
}

void HMExportPane::onOffChangedSlot(bool /*on*/) {}
