// Renaming a preset: saved under the new name, the old file removed; old and new names are
// compared as files (device and inode), so case-only renames work on every kind of volume.
#include "QVPresetManager.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "QVFile.h"
#include "QVLog.h"
#include "QVPreset.h"

namespace {

std::string PathText(const QVFile& file) {
  char* utf8 = file.filename().utf8Copy();
  std::string path = utf8 ? utf8 : "";
  free(utf8);
  return path;
}

}  // namespace

bool QVPresetManager::IsSameFile(const QVFile& a, const QVFile& b) {
  struct stat sa, sb;
  return stat(PathText(a).c_str(), &sa) == 0 && stat(PathText(b).c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

// The old and new names reach one file (a case-insensitive volume). The file is first moved
// aside under a hidden temporary name, so the save makes the new name afresh and no name of
// the old spelling is left; a failed save puts the file back.
bool QVPresetManager::ReplaceSameFile(const QVString& category, QVPreset* preset, const QVFile& oldFile) {
  std::string oldPath = PathText(oldFile);
  size_t slash = oldPath.rfind('/');
  if (oldPath.empty() || slash == std::string::npos) {
    QV_LOG_EVENT(kQVResultBadParam);
    return false;
  }
  std::string pattern = oldPath.substr(0, slash + 1) + ".rename-XXXXXX";
  std::vector<char> aside(pattern.begin(), pattern.end());
  aside.push_back('\0');
  int fd = mkostemp(aside.data(), O_CLOEXEC);
  if (fd < 0) {
    QV_LOG_EVENT(errno);
    return false;
  }
  close(fd);
  if (::rename(oldPath.c_str(), aside.data()) != 0) {
    QV_LOG_EVENT(errno);
    unlink(aside.data());
    return false;
  }
  if (!savePreset(category, preset)) {
    if (::rename(aside.data(), oldPath.c_str()) != 0) QV_LOG_EVENT(errno);
    return false;
  }
  unlink(aside.data());
  return true;
}

bool QVPresetManager::renamePreset(const QVString& category, const QVString& oldName, const QVString& newName,
                                   QVPresetFactory* factory) {
  QVPreset* preset = loadPreset(category, factory, oldName);
  if (!preset) {
    LogMessage(1, CFSTR("renamePreset: Could load preset '%@' in category '%@'"), oldName.toCFString(),
               category.toCFString());
    return false;
  }
  std::unique_ptr<QVFile> oldFile(CreateFileAt(category, oldName, false, fFileExtension));
  std::unique_ptr<QVFile> newFile(CreateFileAt(category, newName, false, fFileExtension));
  if (!oldFile || !newFile) {
    releasePreset(preset);
    return false;
  }
  bool samePath = oldFile->filename() == newFile->filename();
  bool sameFile = samePath || IsSameFile(*oldFile, *newFile);
  if (!sameFile && newFile->exists()) {
    // Another preset already has the new name: it is not replaced.
    LogMessage(1, CFSTR("renamePreset: Preset '%@' already exists in category '%@'"), newName.toCFString(),
               category.toCFString());
    releasePreset(preset);
    return false;
  }
  preset->setName(newName);
  bool saved = (samePath || !sameFile) ? savePreset(category, preset) : ReplaceSameFile(category, preset, *oldFile);
  releasePreset(preset);
  if (!saved) {
    LogMessage(1, CFSTR("renamePreset: Could save preset '%@' in category '%@'"), newName.toCFString(),
               category.toCFString());
    return false;
  }
  if (!sameFile && !deletePreset(category, oldName)) {
    LogMessage(0, CFSTR("renamePreset: Could delete preset '%@' in category '%@'"), oldName.toCFString(),
               category.toCFString());
    return false;
  }
  return true;
}
