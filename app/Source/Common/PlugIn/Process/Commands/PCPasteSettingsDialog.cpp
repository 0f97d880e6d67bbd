// The paste-settings part chooser.
#include "PCPasteSettingsDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "QVCoreStackSettingsFlags.h"

namespace {
const int32_t kParts[] = {kQVSettingsDevelop, kQVSettingsCrop,     kQVSettingsEffects, kQVSettingsLocal,
                          kQVSettingsPortrait, kQVSettingsRetouch, kQVSettingsSky};
}  // namespace

QString PCPasteSettingsDialog::partName(int32_t flag) {
  switch (flag) {
    case kQVSettingsDevelop: return tr("Develop Settings");
    case kQVSettingsCrop: return tr("Crop");
    case kQVSettingsEffects: return tr("Effects Settings");
    case kQVSettingsLocal: return tr("Local Adjustments");
    case kQVSettingsPortrait: return tr("Portrait AI Settings");
    case kQVSettingsRetouch: return tr("All Retouching Tools");
    case kQVSettingsSky: return tr("Sky Settings");
    default: return QString();
  }
}

PCPasteSettingsDialog::PCPasteSettingsDialog(int32_t available, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("pasteSettingsDialog"));
  setWindowTitle(tr("Paste Settings"));
  // Wide enough for its title.
  setMinimumWidth(320);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(tr("Choose the settings to paste:"), this));
  for (int32_t part : kParts) {
    auto* box = new QCheckBox(partName(part), this);
    box->setObjectName(QStringLiteral("pastePart%1").arg(part));
    const bool held = (available & part) != 0;
    box->setChecked(held);
    box->setEnabled(held);
    layout->addWidget(box);
    fBoxes.append({part, box});
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Nothing ticked pastes nothing: OK waits for a part.
  auto update = [this, buttons] { buttons->button(QDialogButtonBox::Ok)->setEnabled(settingsFlags() != 0); };
  for (const auto& row : fBoxes) connect(row.second, &QCheckBox::toggled, this, update);
  update();
  layout->addWidget(buttons);
}

int32_t PCPasteSettingsDialog::settingsFlags() const {
  int32_t flags = 0;
  for (const auto& row : fBoxes)
    if (row.second->isChecked()) flags |= row.first;
  return flags;
}

int PCPasteSettingsDialog::askParts(int32_t available, QWidget* parent, const std::function<int(int)>& hook) {
  if (hook) return hook(available);
  PCPasteSettingsDialog dialog(available, parent);
  return dialog.exec() == QDialog::Accepted ? dialog.settingsFlags() : -1;
}
