// The preset manager's file work: reading preset files into dictionaries and presets, saving
// presets as XML property lists, deleting presets and categories.
#include "QVPresetManager.h"

#include <CoreFoundation/CFData.h>
#include <CoreFoundation/CFPropertyList.h>

#include <cstdlib>
#include <memory>

#include "BaseCF.h"
#include "QVDir.h"
#include "QVFile.h"
#include "QVLog.h"
#include "QVPreset.h"
#include "QVUtilsPlist.h"

namespace {

// Preset files are small settings lists; a larger file is not read into memory.
constexpr uint64_t kMaxPresetFileBytes = 64ull << 20;

}  // namespace

// ---- reading ----

bool QVPresetManager::read(QVFile& file, uint8_t** outBytes, uint64_t* outSize) const {
  if (!outBytes || !outSize) {
    QV_LOG_EVENT(kQVResultBadParam);
    return false;
  }
  *outBytes = nullptr;
  *outSize = 0;
  if (!file.open(QVString("r"))) {
    LogMessage(1, CFSTR("read: Could not open file '%@' for reading"), file.filename().toCFString());
    return false;
  }
  uint64_t size = 0;
  if (!file.size(&size) || size > kMaxPresetFileBytes) {
    LogMessage(1, CFSTR("read: Invalid file size for '%@'"), file.filename().toCFString());
    file.close();
    return false;
  }
  auto* buffer = static_cast<uint8_t*>(calloc(size ? size : 1, 1));
  if (!buffer) {
    QV_LOG_EVENT(kQVResultNoMemory);
    file.close();
    return false;
  }
  int64_t got = size ? file.read(buffer, static_cast<int64_t>(size)) : 0;
  file.close();
  *outBytes = buffer;
  *outSize = size;
  if (got != static_cast<int64_t>(size)) {
    LogMessage(1, CFSTR("read: Bytes read (%d) does not match file size (%d) for file '%@'"), static_cast<int>(got),
               static_cast<int>(size), file.filename().toCFString());
    return false;
  }
  return true;
}

CFMutableDictionaryRef QVPresetManager::createDictionary(QVFile& file) const {
  uint8_t* bytes = nullptr;
  uint64_t size = 0;
  read(file, &bytes, &size);
  CFHolder<CFDataRef> data(
      bytes ? CFDataCreateWithBytesNoCopy(kCFAllocatorDefault, bytes, static_cast<CFIndex>(size), kCFAllocatorNull)
            : nullptr);
  if (!data) {
    LogMessage(1, CFSTR("createDictionary: Could not load data from file '%@'"), file.filename().toCFString());
    free(bytes);
    return nullptr;
  }
  // Mutable containers: presets are filled through initWithPresetData, which takes a mutable
  // dictionary.
  CFDictionaryRef dict =
      QVUtilsCreateDictionaryFromXMLData(kCFAllocatorDefault, data.get(), kCFPropertyListMutableContainers, nullptr);
  data.reset();
  free(bytes);
  if (!dict) {
    LogMessage(1, CFSTR("createDictionary: Could not create dictionary for '%@'"), file.filename().toCFString());
    return nullptr;
  }
  return const_cast<CFMutableDictionaryRef>(dict);
}

QVPreset* QVPresetManager::load(QVFile& file, QVPresetFactory* factory) const {
  if (!factory) {
    QV_LOG_EVENT(kQVResultBadParam);
    return nullptr;
  }
  CFMutableDictionaryRef dict = createDictionary(file);
  if (!dict) {
    LogMessage(1, CFSTR("load: Could not load preset from file '%@'"), file.filename().toCFString());
    return nullptr;
  }
  QVPreset* preset = factory->create();
  if (preset) {
    preset->initWithPresetData(dict);
  } else {
    LogMessage(1, CFSTR("load: Could not create preset from factory for file '%@'"), file.filename().toCFString());
  }
  CFRelease(dict);
  return preset;
}

QVPreset* QVPresetManager::loadPreset(const QVString& category, QVPresetFactory* factory, const QVString& name) const {
  std::unique_ptr<QVFile> file(createQVFile(category, name));
  if (!file || !file->exists()) return nullptr;  // a missing preset is no error
  return load(*file, factory);
}

QVPresetList QVPresetManager::LoadNamed(QVPresetFactory* factory, const QVString& category, CFStringRef plainFormat,
                                        CFStringRef categoryFormat) const {
  QVPresetList presets;
  for (const QVString& name : getPresets(category)) {
    if (QVPreset* preset = loadPreset(category, factory, name)) {
      presets.push_back(preset);
    } else if (category.isEmpty()) {
      LogMessage(1, plainFormat, name.toCFString(), fModuleDataPath.toCFString(), fPresetFolderName.toCFString());
    } else {
      LogMessage(1, categoryFormat, name.toCFString(), category.toCFString(), fModuleDataPath.toCFString(),
                 fPresetFolderName.toCFString());
    }
  }
  return presets;
}

QVPresetList QVPresetManager::loadCategory(QVPresetFactory* factory, const QVString& category) const {
  return LoadNamed(factory, category, CFSTR("loadCategory: Could not load preset '%@' (%@, %@)"),
                   CFSTR("loadCategory: Could not load preset '%@' in category '%@' (%@, %@)"));
}

void QVPresetManager::releasePreset(QVPreset* preset) {
  if (preset) preset->deletePreset();
}

void QVPresetManager::releasePresetList(QVPresetList& list) {
  for (QVPreset* preset : list) releasePreset(preset);
  list.clear();
}

// ---- writing ----

bool QVPresetManager::write(QVFile& file, const void* bytes, uint64_t size) const {
  if (!file.open(QVString("w"))) {
    LogMessage(1, CFSTR("write: Could not open file '%@' for writing"), file.filename().toCFString());
    return false;
  }
  int64_t written = file.write(bytes, static_cast<int64_t>(size));
  bool whole = written == static_cast<int64_t>(size);
  if (!whole)
    LogMessage(1, CFSTR("write: Bytes written (%d) does not match bytes to write (%d) for file '%@'"),
               static_cast<int>(written), static_cast<int>(size), file.filename().toCFString());
  // Closing renames the finished temporary file over the preset; after a failed write the
  // old file stays as it was.
  file.close();
  if (whole && QVFile::getLastError() != 0) {
    LogMessage(1, CFSTR("write: Could not replace file '%@'"), file.filename().toCFString());
    whole = false;
  }
  return whole;
}

bool QVPresetManager::savePreset(const QVString& category, QVPreset* preset) {
  if (!preset) {
    QV_LOG_EVENT(kQVResultBadParam);
    return false;
  }
  std::unique_ptr<QVFile> file(CreateFileAt(category, preset->name(), false, fFileExtension));
  if (!file) return false;
  CFMutableDictionaryRef dict = preset->presetData();
  if (!dict) {
    LogMessage(1, CFSTR("savePreset: No data for preset '%@' in category '%@'"), preset->name().toCFString(),
               category.toCFString());
    return false;
  }
  CFDataRef xml = nullptr;
  if (QVUtilsCreatePropertyListData(dict, kCFPropertyListXMLFormat_v1_0, &xml) != 0 || !xml) {
    LogMessage(1, CFSTR("savePreset: Could not create XML data from preset '%@' in category '%@'"),
               preset->name().toCFString(), category.toCFString());
    return false;
  }
  CFHolder<CFDataRef> data(xml);
  return write(*file, CFDataGetBytePtr(xml), static_cast<uint64_t>(CFDataGetLength(xml)));
}

bool QVPresetManager::deletePreset(const QVString& category, const QVString& name) {
  std::unique_ptr<QVFile> file(CreateFileAt(category, name, false, fFileExtension));
  return file && file->remove();
}

bool QVPresetManager::addCategory(const QVString& category) {
  Place place;
  if (category.isEmpty()) QV_LOG_EVENT(kQVResultBadParam);
  if (category.isEmpty() || !ResolvePlace(category, false, &place)) return false;
  return QVDir(place.base, place.folder, QVString()).mkdir(place.category);
}

bool QVPresetManager::deleteCategory(const QVString& category) {
  Place place;
  // "" would name the preset folder itself.
  if (category.isEmpty()) QV_LOG_EVENT(kQVResultBadParam);
  if (category.isEmpty() || !ResolvePlace(category, false, &place)) return false;
  QVDir folder(place.base, place.folder, place.category);
  for (const QVString& name : ListFiles(place)) folder.removePreset(name);
  return QVDir(place.base, place.folder, QVString()).rmdir(place.category);
}
