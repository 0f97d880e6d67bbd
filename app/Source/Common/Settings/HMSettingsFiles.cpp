// The files the settings write for other processes: the host-plug-in preferences, the
// language file, the shadow copy of the store, and the theme's accent colours.
#include "HMSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "HMHostConfig.h"
#include "HMPrivateFileWriter.h"
#include "KTZSettings.h"
#include "QVFileMgr.h"
#include "QVLog.h"
#include "QVProcess.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"
#include "QVTheme.h"
#include "QVUtilsPlist.h"

namespace {

// Turns current settings into files and theme colours. The two property-list writers follow one
// path: fill a dictionary, serialise it to XML, copy the bytes into a QByteArray here, and hand
// them to fFileWriter, either queued or written at once. The QByteArray owns its copy, so a queued
// write doesn't depend on the CFData, which is released when the caller returns. The shadow copy
// bypasses the writer and copies the store's file directly.
QByteArray PlistBytes(CFDataRef data) {
  return QByteArray(reinterpret_cast<const char*>(CFDataGetBytePtr(data)), int(CFDataGetLength(data)));
}

// Writes a property list whole, private to the user, in a folder made first (0700).
void SetText(CFMutableDictionaryRef prefs, CFStringRef key, const QString& text) {
  // The Ref gives up its reference on return, so the dictionary must retain its values, as one
  // made with kCFTypeDictionaryValueCallBacks does.
  QVQtCF::Ref<CFStringRef> value(QVQtCF::createString(text));
  CFDictionarySetValue(prefs, key, value.get());
}

void SetInt(CFMutableDictionaryRef prefs, CFStringRef key, int value) {
  // CFNumberCreate copies the int out, so pointing it at the parameter is enough; the type
  // constant must match a C int.
  QVQtCF::Ref<CFNumberRef> number(CFNumberCreate(nullptr, kCFNumberIntType, &value));
  CFDictionarySetValue(prefs, key, number.get());
}

}  // namespace

void HMSettings::getLightroomPrefs(CFMutableDictionaryRef prefs) const {
  if (!prefs) return;
  // 0 gives sRGB and 2 gives ProPhotoRGB; 1 and every other number fall to AdobeRGB.
  int space = lightroomColorSpace();
  SetText(prefs, CFSTR("color_space"), space == 0 ? "sRGB" : space == 2 ? "ProPhotoRGB" : "AdobeRGB");
  static const char* const kFileTypes[] = {"PSD", "ORIGINAL", "TIFF", "JPEG", "SMART_PHOTO_PSD", "DNG"};
  int type = lightroomFileType();
  // The stored number indexes the table, so the order of its names matters. 4 gives
  // SMART_PHOTO_PSD, while 6 or -1 falls back to PSD at index 0.
  SetText(prefs, CFSTR("file_type"), kFileTypes[type >= 1 && type <= 5 ? type : 0]);
  SetInt(prefs, CFSTR("bit_depth"), lightroomBitDepth());
  SetInt(prefs, CFSTR("resolution"), lightroomResolution());
  SetText(prefs, CFSTR("resolution_units"), lightroomResolutionUnits() == 1 ? "inch" : "cm");
  // Flags go out as the words "true" and "false", not as property-list booleans.
  auto flag = [](bool on) { return QString(on ? "true" : "false"); };
  SetText(prefs, CFSTR("stack_with_original"), flag(lightroomStackWithOriginal()));
  SetText(prefs, CFSTR("use_original_for_single_PSD"), flag(lightroomUseOriginalSinglePSD()));
  SetText(prefs, CFSTR("ask_edit_options_every_time"), flag(lightroomAskEditOptionsEveryTime()));
}

// Returns 0 when there is no folder and 1073 when serialising fails. An immediate write returns
// the writer's own result, but a queued one returns 0 before its outcome is known.
int HMSettings::saveLightroomPList(bool queued) {
  QString folder = DefaultMemoryCachePath();
  if (folder.isEmpty()) return 0;
  QVQtCF::Ref<CFMutableDictionaryRef> prefs(
      CFDictionaryCreateMutable(nullptr, 8, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
  getLightroomPrefs(prefs.get());
  QVQtCF::Ref<CFDataRef> data(QVUtilsCreateXMLData(nullptr, prefs.get()));
  if (!data) {
    QV_LOG_EVENT(1073);
    return 1073;
  }
  // Now, after the start's queued version: that one must never land over a later choice.
  if (!queued) return fFileWriter->writeNowInOrder(folder, "DovraLayersLRPrefs.plist", PlistBytes(data.get()));
  fFileWriter->queue(folder, "DovraLayersLRPrefs.plist", PlistBytes(data.get()));
  ArmApplicationEnd();
  return 0;
}

// 0 also covers the cases where nothing is written: a sandboxed process or an empty folder path.
// Cleaning the path first matters: "/a/Product/" becomes "/a/Product", whose parent is "/a";
// uncleaned, the trailing slash would yield "/a/Product" itself.
int HMSettings::writeLocaleSettingsFile() {
  if (QVProcessGetSandboxed()) return 0;
  QString product = DefaultMemoryCachePath();
  if (product.isEmpty()) return 0;
  // The parent of the product's folder, taken by path (the folder may end in "/" or not).
  QString folder = QFileInfo(QDir::cleanPath(product)).path();
  QVQtCF::Ref<CFMutableDictionaryRef> dictionary(
      CFDictionaryCreateMutable(nullptr, 1, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
  updateLocaleSettings(dictionary.get());
  QVQtCF::Ref<CFDataRef> data(QVUtilsCreateXMLData(nullptr, dictionary.get()));
  if (!data) {
    QV_LOG_EVENT(1073);
    return 1073;
  }
  // Its fsync held the window for milliseconds at every navigation's settings write.
  fFileWriter->queue(folder, "locale.plist", PlistBytes(data.get()));
  ArmApplicationEnd();
  return 0;
}

// Needed before relying on either property list on disk, since a queued write may still be pending
// after its method has returned.
void HMSettings::waitForFileWrites() {
  if (fFileWriter) fFileWriter->waitForPending();
}

void HMSettings::writeShadowCopy() {
  if (!fStore || !HMHostConfig::sharedInstance()->mProduct) return;
  QString file = fStore->fileName();
  QVQtPath support = QVQtPathUtils::getFolderPath(kQVFolderApplicationSupport);
  if (support.isEmpty()) return;
  QString destination = support.path() + "/" + QFileInfo(file).fileName();
  // QFile::copy refuses to overwrite, so the old copy has to go first. If the store has no file on
  // disk, no shadow copy remains afterwards.
  if (QFileInfo::exists(destination)) QFile::remove(destination);
  if (QFileInfo::exists(file) && QFile::copy(file, destination))
    QFile::setPermissions(destination, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void HMSettings::initializeThemeColors() {
  QColor accent = accentColor();
  // Without a valid accent, all three theme colours stay as they are.
  if (!accent.isValid()) return;
  QVTheme::setColor(QVTheme::ACCENT_COLOR, accent);
  QVTheme::setColor(QVTheme::SELECTED_ACCENT_IMAGE_COLOR, accent);
  QColor disabled = accent;
  // Alpha runs from 0 to 255, so 125 makes the disabled accent roughly half transparent.
  disabled.setAlpha(125);
  QVTheme::setColor(QVTheme::DISABLED_ACCENT_COLOR, disabled);
}
