// The paste-settings part chooser.
#include "PCPasteSettingsDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "HMSettings.h"
#include "QVCoreStackSettingsFlags.h"

namespace {
// Builds a dialog from a table of settings flags and reads the ticked boxes back as one bit mask.
// The public constructor hands the protected one two functions for the stored geometry, and the
// protected one builds the form. A toggled box runs updateOk, which asks the virtual acceptable,
// so a subclass can tighten the rule for OK. The order of this table is the order on the screen.
const int32_t kParts[] = {kQVSettingsDevelop,  kQVSettingsCrop,    kQVSettingsEffects, kQVSettingsLocal,
                          kQVSettingsPortrait, kQVSettingsRetouch, kQVSettingsSky};
}  // namespace

// A flag without a case gives an empty string, so a flag added to kParts needs a case here or its
// box has no label.
QString PCPasteSettingsDialog::partName(int32_t flag) {
  switch (flag) {
    case kQVSettingsDevelop:
      return tr("Develop Settings");
    case kQVSettingsCrop:
      return tr("Crop");
    case kQVSettingsEffects:
      return tr("Effects Settings");
    case kQVSettingsLocal:
      return tr("Local Adjustments");
    case kQVSettingsPortrait:
      return tr("Portrait AI Settings");
    case kQVSettingsRetouch:
      return tr("All Retouching Tools");
    case kQVSettingsSky:
      return tr("Sky Settings");
    default:
      return QString();
  }
}

PCPasteSettingsDialog::PCPasteSettingsDialog(int32_t available, QWidget* parent, const QString& presetName)
    : PCPasteSettingsDialog(
          available, parent, [] { return HMSettings::sharedInstance()->pasteSettingsDlgGeometry(); },
          [](const QByteArray& geometry) { HMSettings::sharedInstance()->setPasteSettingsDlgGeometry(geometry); },
          presetName) {}

// readGeometry is used only during construction, while writeGeometry is kept for the destructor.
PCPasteSettingsDialog::PCPasteSettingsDialog(int32_t available, QWidget* parent,
                                             std::function<QByteArray()> readGeometry,
                                             std::function<void(const QByteArray&)> writeGeometry,
                                             const QString& presetName)
    : QDialog(parent), fWriteGeometry(std::move(writeGeometry)) {
  setObjectName(QStringLiteral("pasteSettingsDialog"));
  setWindowTitle(presetName.isEmpty() ? tr("Paste Settings") : tr("Update Preset \u201c%1\u201d").arg(presetName));
  // Wide enough for its title.
  setMinimumWidth(320);
  fLayout = new QVBoxLayout(this);
  fLayout->addWidget(new QLabel(
      presetName.isEmpty() ? tr("Choose the settings to paste:") : tr("Choose the settings the preset keeps:"), this));
  for (int32_t part : kParts) {
    auto* box = new QCheckBox(partName(part), this);
    box->setObjectName(QStringLiteral("pastePart%1").arg(part));
    // With only kQVSettingsCrop in available, Crop is ticked and enabled, the other boxes are
    // unticked and disabled, and settingsFlags answers kQVSettingsCrop.
    const bool held = (available & part) != 0;
    box->setChecked(held);
    box->setEnabled(held);
    fLayout->addWidget(box);
    fBoxes.append({part, box});
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  fOk = buttons->button(QDialogButtonBox::Ok);
  fOk->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Nothing ticked pastes nothing: OK waits for a part.
  for (const auto& row : fBoxes) connect(row.second, &QCheckBox::toggled, this, &PCPasteSettingsDialog::updateOk);
  // A virtual call from this constructor would not reach a subclass's acceptable, so the base rule
  // is applied directly; a subclass with a stricter rule calls updateOk at the end of its own
  // constructor.
  fOk->setEnabled(settingsFlags() != 0);
  fLayout->addWidget(buttons);
  const QByteArray geometry = readGeometry ? readGeometry() : QByteArray();
  if (!geometry.isEmpty()) restoreGeometry(geometry);
}

// Runs after Cancel as well as after OK, so the geometry is written either way.
PCPasteSettingsDialog::~PCPasteSettingsDialog() {
  if (fWriteGeometry) fWriteGeometry(saveGeometry());
}

void PCPasteSettingsDialog::updateOk() { fOk->setEnabled(acceptable()); }

int32_t PCPasteSettingsDialog::settingsFlags() const {
  int32_t flags = 0;
  for (const auto& row : fBoxes)
    if (row.second->isChecked()) flags |= row.first;
  return flags;
}

// Cancel answers -1, which as a mask has every bit set, so callers must test for it before using
// the result as flags.
int PCPasteSettingsDialog::askParts(int32_t available, QWidget* parent, const std::function<int(int)>& hook,
                                    const QString& presetName) {
  if (hook) return hook(available);
  PCPasteSettingsDialog dialog(available, parent, presetName);
  return dialog.exec() == QDialog::Accepted ? dialog.settingsFlags() : -1;
}
