// The save-as-preset form.
#include "PCSavePresetDialog.h"

#include <QHBoxLayout>
#include <QLabel>

#include "HMSettings.h"

// Adds a name field to the part chooser and lets OK through only with both a name and a part. The
// base class builds the boxes and keeps the geometry through the two functions given here; ask
// shows the form and copies out its answer.
PCSavePresetDialog::PCSavePresetDialog(int32_t available, QWidget* parent)
    : PCPasteSettingsDialog(
          available, parent, [] { return HMSettings::sharedInstance()->savePresetDlgGeometry(); },
          [](const QByteArray& geometry) { HMSettings::sharedInstance()->setSavePresetDlgGeometry(geometry); }) {
  setObjectName(QStringLiteral("savePresetDialog"));
  setWindowTitle(tr("Create Preset"));
  auto* row = new QHBoxLayout();
  row->addWidget(new QLabel(tr("Name:"), this));
  fName = new QLineEdit(this);
  fName->setObjectName(QStringLiteral("presetName"));
  row->addWidget(fName, 1);
  // Inserting at 0 moves the heading to index 1, where the next step looks for it.
  formLayout()->insertLayout(0, row);
  // The parts' heading reads for a preset.
  if (auto* heading = qobject_cast<QLabel*>(formLayout()->itemAt(1)->widget()))
    heading->setText(tr("Choose the settings the preset keeps:"));
  connect(fName, &QLineEdit::textChanged, this, &PCSavePresetDialog::updateOk);
  fName->setFocus();
  // The base constructor judged OK by the parts alone; with the name still empty this disables it.
  updateOk();
}

QString PCSavePresetDialog::presetName() const { return fName->text().trimmed(); }

bool PCSavePresetDialog::acceptable() const {
  return fName && !presetName().isEmpty() && PCPasteSettingsDialog::acceptable();
}

bool PCSavePresetDialog::ask(int32_t available, QWidget* parent, const Hook& hook, Answer& outAnswer) {
  // Cleared first, so a cancelled form leaves an empty name and 0 parts.
  outAnswer = Answer();
  if (hook) return hook(available, outAnswer);
  PCSavePresetDialog dialog(available, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  outAnswer.name = dialog.presetName();
  outAnswer.parts = dialog.settingsFlags();
  return true;
}
