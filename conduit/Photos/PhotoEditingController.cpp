// The photo editing controller over the extension controller's C functions.
#include "PhotoEditingController.h"

#include <CoreFoundation/CFDictionary.h>
#include <CoreFoundation/CFPropertyList.h>

#include <chrono>

#include "QVFileMgr.h"
#include "QVProxyProtocol.h"
#include "QVUtilsPlist.h"

namespace {

// Runs one editing session through the C controller and turns its outcome into two files, the JPEG
// and a property list of adjustment data. The start creates the controller and passes this object
// as the callback's context; Completed stores the outcome under fLock and wakes the waiter; the
// finish copies it out, writes the files and ends the session. Text and bytes cross into Core
// Foundation through the helpers here, and whoever calls NewString or NewData releases the result.
// The finish and the cancel both leave fCtrlr null, so a later cancel, the destructor's included,
// does nothing.
CFStringRef NewString(const std::string& s) {
  return CFStringCreateWithBytes(nullptr, reinterpret_cast<const UInt8*>(s.data()), static_cast<CFIndex>(s.size()),
                                 kCFStringEncodingUTF8, false);
}

CFDataRef NewData(const std::string& s) {
  return CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(s.data()), static_cast<CFIndex>(s.size()));
}

std::string BytesOf(CFDataRef data) {
  return data ? std::string(reinterpret_cast<const char*>(CFDataGetBytePtr(data)),
                            static_cast<size_t>(CFDataGetLength(data)))
              : std::string();
}

std::string TextOf(CFTypeRef value) {
  if (!value || CFGetTypeID(value) != CFStringGetTypeID()) return {};
  const auto s = static_cast<CFStringRef>(value);
  // The worst case for UTF-8 plus the terminator, since the length counts UTF-16 units. The resize
  // then cuts the buffer to the bytes written: "10" ends up as two.
  const CFIndex max = CFStringGetMaximumSizeForEncoding(CFStringGetLength(s), kCFStringEncodingUTF8) + 1;
  std::string out(static_cast<size_t>(max), '\0');
  if (!CFStringGetCString(s, out.data(), max, kCFStringEncodingUTF8)) return {};
  out.resize(std::char_traits<char>::length(out.c_str()));
  return out;
}

int WriteFile(const std::string& path, const std::string& bytes) {
  CFDataRef data = NewData(bytes);
  const int rc = QVFileMgrWriteFileContentsPathUTF8(data, path.c_str());
  CFRelease(data);
  return rc;
}

}  // namespace

PhotoEditingController::PhotoEditingController(std::string pluginID) : fPluginID(std::move(pluginID)) {}

// A session still open ends here, while the members its callback writes to still exist.
PhotoEditingController::~PhotoEditingController() { cancelContentEditing(); }

bool PhotoEditingController::canHandleAdjustmentData(const AdjustmentData& adjustment) const {
  if (adjustment.formatIdentifier != fPluginID || adjustment.formatVersion != kFormatVersion) return false;
  // The prefix alone decides: the id followed by further bytes is refused too, while "com" passes.
  return adjustment.data.compare(0, fPluginID.size(), fPluginID) != 0;  // a shorter one does not begin with it
}

PhotoEditingController::AdjustmentData PhotoEditingController::adjustmentData() const {
  std::lock_guard<std::mutex> guard(fLock);
  // The id stands in for empty settings, and canHandleAdjustmentData refuses it later, so the next
  // session starts without settings.
  return {fPluginID, kFormatVersion, fPresetData.empty() ? fPluginID : fPresetData};
}

void PhotoEditingController::Completed(void* context, bool failed, CFDataRef jpeg, CFDataRef presetData) {
  auto* self = static_cast<PhotoEditingController*>(context);
  std::lock_guard<std::mutex> guard(self->fLock);
  self->fFailed = failed;
  if (!failed) {
    self->fJpeg = BytesOf(jpeg);
    self->fPresetData = BytesOf(presetData);
  }
  // Set under the same lock as the results, so a waiter that sees fDone sees them as well.
  self->fDone = true;
  self->fEnded.notify_all();
}

int PhotoEditingController::startContentEditing(const std::string& photoPath, const AdjustmentData* input,
                                                bool storeBuild, const std::string& launchPath) {
  fCtrlr = QVExtCtrlrCreate();
  if (!launchPath.empty()) {
    CFStringRef launch = NewString(launchPath);
    if (storeBuild)
      QVExtCtrlrSetLaunchAppStoreUrl(fCtrlr, launch);
    else
      QVExtCtrlrSetLaunchUrl(fCtrlr, launch);
    CFRelease(launch);
  }
  CFStringRef path = NewString(photoPath);
  CFStringRef plugin = NewString(fPluginID);
  // Adjustment data that cannot be resumed does not fail the start; the session just runs without
  // settings.
  CFDataRef preset = input && canHandleAdjustmentData(*input) ? NewData(input->data) : nullptr;
  const int rc = QVExtCtrlrRun(fCtrlr, CFSTR("Zelk Lumora"), plugin, path, preset, storeBuild, Completed, this);
  if (preset) CFRelease(preset);
  CFRelease(plugin);
  CFRelease(path);
  // After a code other than 0 the controller is still held, until the cancel or the destructor
  // ends it.
  return rc;
}

int PhotoEditingController::waitForApplication(int seconds) {
  std::unique_lock<std::mutex> guard(fLock);
  // The predicate covers a run that ended before the wait began, as well as spurious wake-ups.
  if (!fEnded.wait_for(guard, std::chrono::seconds(seconds), [this] { return fDone; })) return 60;
  return 0;
}

int PhotoEditingController::finishContentEditing(const std::string& jpegPath, const std::string& adjustmentPath) {
  if (!fCtrlr) return -1;
  int rc = QVExtCtrlrWaitDoneRunning(fCtrlr);
  fRunResult = QVExtCtrlrGetRunResult(fCtrlr);
  bool failed = false;
  std::string jpeg;
  {
    // The lock must be dropped before adjustmentData() below, which takes the same non-recursive
    // mutex.
    std::lock_guard<std::mutex> guard(fLock);
    failed = fFailed || !fDone;
    jpeg = fJpeg;
  }
  // A cancelled run gives 2, a run result of 1002 is handed on as 1002, and a failure whose run
  // result is 0 becomes -1.
  if (rc == 0 && failed) rc = fRunResult == QVProxyProtocol::kRunCancelled ? 2 : (fRunResult != 0 ? fRunResult : -1);
  if (rc == 0 && jpeg.empty()) rc = kQVResultNotCreated;
  if (rc == 0) rc = WriteFile(jpegPath, jpeg);
  if (rc == 0) rc = writeAdjustmentData(adjustmentPath, adjustmentData());
  // Reached after errors too, so the session ends whatever rc holds.
  QVExtCtrlrDone(fCtrlr, false);
  QVExtCtrlrRelease(fCtrlr);
  fCtrlr = nullptr;
  return rc;
}

void PhotoEditingController::cancelContentEditing() {
  if (!fCtrlr) return;
  QVExtCtrlrDone(fCtrlr, true);
  QVExtCtrlrRelease(fCtrlr);
  fCtrlr = nullptr;
}

int PhotoEditingController::readAdjustmentData(const std::string& path, AdjustmentData& out) {
  CFURLRef url = CFURLCreateFromFileSystemRepresentation(nullptr, reinterpret_cast<const UInt8*>(path.c_str()),
                                                         static_cast<CFIndex>(path.size()), false);
  CFDataRef bytes = nullptr;
  int rc = url ? QVFileMgrGetFileContentsCopy(url, &bytes) : kQVResultBadParam;
  if (url) CFRelease(url);
  if (rc != 0) return rc;
  CFDictionaryRef plist = QVUtilsCreateDictionaryFromXMLData(nullptr, bytes, 0, nullptr);
  CFRelease(bytes);
  if (!plist) return kQVResultPlistParse;
  // A missing entry or one of another type reads as empty and the code stays 0; an empty version
  // then fails canHandleAdjustmentData.
  out.formatIdentifier = TextOf(CFDictionaryGetValue(plist, CFSTR("formatIdentifier")));
  out.formatVersion = TextOf(CFDictionaryGetValue(plist, CFSTR("formatVersion")));
  CFTypeRef data = CFDictionaryGetValue(plist, CFSTR("data"));
  out.data = data && CFGetTypeID(data) == CFDataGetTypeID() ? BytesOf(static_cast<CFDataRef>(data)) : std::string();
  CFRelease(plist);
  return 0;
}

int PhotoEditingController::writeAdjustmentData(const std::string& path, const AdjustmentData& adjustment) {
  CFMutableDictionaryRef plist =
      CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  CFStringRef identifier = NewString(adjustment.formatIdentifier), version = NewString(adjustment.formatVersion);
  CFDataRef data = NewData(adjustment.data);
  CFDictionarySetValue(plist, CFSTR("formatIdentifier"), identifier);
  CFDictionarySetValue(plist, CFSTR("formatVersion"), version);
  CFDictionarySetValue(plist, CFSTR("data"), data);
  // The dictionary's callbacks retained the three values, so these references can go.
  CFRelease(identifier);
  CFRelease(version);
  CFRelease(data);
  CFDataRef xml = QVUtilsCreateXMLData(nullptr, plist);
  CFRelease(plist);
  if (!xml) return kQVResultPlistWrite;
  const int rc = QVFileMgrWriteFileContentsPathUTF8(xml, path.c_str());
  CFRelease(xml);
  return rc;
}
