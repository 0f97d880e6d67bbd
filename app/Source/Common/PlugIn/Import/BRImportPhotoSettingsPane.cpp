// The Photo Settings pane and its meta type.
#include "BRImportPhotoSettingsPane.h"

#include <QCoreApplication>
#include <QMetaType>

namespace {
// Registers the pane's pointer type with Qt by name during static initialization, and builds the
// pane with its title and visible switch.
const int kPhotoSettingsPaneType = qRegisterMetaType<BRImportPhotoSettingsPane*>("BRImportPhotoSettingsPane*");
}  // namespace

BRImportPhotoSettingsPane::BRImportPhotoSettingsPane(QWidget* parent) : ZarvoPaneControlsWidget(parent) {
  // Only marks the constant as used; the registration ran when it was initialized.
  Q_UNUSED(kPhotoSettingsPaneType);
  if (objectName().isEmpty()) setObjectName(QStringLiteral("BRImportPhotoSettingsPane"));
  resize(400, 300);
  setOnOffVisible(true);
  const QString title = QCoreApplication::translate("BRImportPhotoSettingsPane", "Photo Settings");
  setWindowTitle(title);
  setHeaderName(title);
}

BRImportPhotoSettingsPane::~BRImportPhotoSettingsPane() = default;
