// The tool, integration and processing preferences of the settings object: direct keys read
// and written at each call, the second plug-in folder's bookmark and the AI device.
#include "HMSettings.h"
#include "KTZSettings.h"

namespace {

template <class T>
T DirectFrom(const QVariant& v);
template <>
bool DirectFrom<bool>(const QVariant& v) { return v.toBool(); }
template <>
int DirectFrom<int>(const QVariant& v) { return v.toInt(); }
// Stored as a signed integer, so a code with the high bit set comes back from the file as a
// negative number: take its low 32 bits.
template <>
QVBrushMode DirectFrom<QVBrushMode>(const QVariant& v) { return QVBrushMode(uint32_t(KTZSettings::UInt64(v))); }

QVariant DirectTo(bool value) { return value; }
QVariant DirectTo(int value) { return value; }
// A four-character code is stored as the signed integer with the same bits.
QVariant DirectTo(QVBrushMode value) { return int(uint32_t(value)); }

const char* const kAIAcceleratorKeys[] = {"AIAcceleratorVenderID", "AIAcceleratorDeviceID", "AIAcceleratorNumber"};

}  // namespace

#define HM_DEFINE_DIRECT(Type, getter, setter, key, def)                                    \
  HMDirect_##Type HMSettings::getter() const {                                              \
    return DirectFrom<HMDirect_##Type>(directValue(key, DirectTo(HMDirect_##Type(def))));    \
  }                                                                                         \
  void HMSettings::setter(HMDirect_##Type value) { setDirectValue(key, DirectTo(value)); }
HM_SETTINGS_TOOL_DIRECT_KEYS(HM_DEFINE_DIRECT)
#undef HM_DEFINE_DIRECT

QVQtPath HMSettings::secondaryPluginFolderPath() const {
  QVQtPath path;
  if (readBookmark("SecondaryPluginFolderPath", path) != 0) return QVQtPath();
  return path;
}

void HMSettings::setSecondaryPluginFolderPath(const QVQtPath& path) { writeBookmark("SecondaryPluginFolderPath", path); }

QVCoreGraphicsDeviceID HMSettings::aiAccelerator() const {
  uint64_t words[3];
  for (int i = 0; i < 3; ++i)
    words[i] = KTZSettings::UInt64(directValue(kAIAcceleratorKeys[i], QVariant(qint64(0))));
  return QVCoreGraphicsDeviceID{words[0], words[1], words[2], 0};
}

void HMSettings::setAIAccelerator(QVCoreGraphicsDeviceID device) {
  const uint64_t words[3] = {device.vendorID, device.deviceID, device.number};
  for (int i = 0; i < 3; ++i) setDirectValue(kAIAcceleratorKeys[i], QVariant::fromValue<quint64>(words[i]));
}
