// The tool, integration and processing preferences of the settings object: direct keys read
// and written at each call, the second plug-in folder's bookmark and the AI device.
#include "HMSettings.h"
#include "HMSettingsDirect.h"

#include <QDir>

namespace {

const char* const kAIAcceleratorKeys[] = {"AIAcceleratorVenderID", "AIAcceleratorDeviceID", "AIAcceleratorNumber"};

}  // namespace

HM_SETTINGS_TOOL_DIRECT_KEYS(HM_DEFINE_DIRECT)

QVQtPath HMSettings::secondaryPluginFolderPath() const {
  QVQtPath path;
  if (readBookmark("SecondaryPluginFolderPath", path) == 0) return path;
  // A folder written in by hand (an absolute path as text) is taken as it is.
  const QString text = fStore ? fStore->value("SecondaryPluginFolderPath").toString() : QString();
  if (QDir::isAbsolutePath(text) && !text.contains(QLatin1Char('\n'))) return QVQtPath(QDir::cleanPath(text), true);
  return QVQtPath();
}

void HMSettings::setSecondaryPluginFolderPath(const QVQtPath& path) {
  writeBookmark("SecondaryPluginFolderPath", path);
}

QVCoreGraphicsDeviceID HMSettings::aiAccelerator() const {
  uint64_t words[3];
  for (int i = 0; i < 3; ++i) words[i] = KTZSettings::UInt64(directValue(kAIAcceleratorKeys[i], QVariant(qint64(0))));
  return QVCoreGraphicsDeviceID{words[0], words[1], words[2], 0};
}

void HMSettings::setAIAccelerator(QVCoreGraphicsDeviceID device) {
  const uint64_t words[3] = {device.vendorID, device.deviceID, device.number};
  for (int i = 0; i < 3; ++i) setDirectValue(kAIAcceleratorKeys[i], QVariant::fromValue<quint64>(words[i]));
}
