// QVDir: folder paths over the file services, with a per-thread last error.
#include "QVDir.h"

#include <cstdlib>
#include <string>

#include "BaseFileMgrUtil.h"
#include "CBaseCoreFile.h"
#include "CBaseFile.h"
#include "QVLog.h"

namespace {

// Each thread reads back the result of its own last operation.
thread_local int tLastError = 0;

std::string Text(const QVString& s) {
  char* utf8 = s.utf8Copy();
  std::string out = utf8 ? utf8 : "";
  free(utf8);
  return out;
}

bool EndsWithSlash(const QVString& s) { return !s.isEmpty() && s.endsWith(static_cast<UniChar>('/')); }

// A relative path inside the folder: not empty, not absolute, no "." or ".." step.
bool IsInsideName(const std::string& name) {
  if (name.empty() || name[0] == '/') return false;
  size_t start = 0;
  for (;;) {
    size_t slash = name.find('/', start);
    std::string part = name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (part == "." || part == ".." || part.find('\0') != std::string::npos) return false;
    if (slash == std::string::npos) return true;
    start = slash + 1;
  }
}

CFURLRef CreateFolderURL(const QVString& path) {
  CFStringRef s = path.toCFString();
  if (!s) return nullptr;
  CFHolder<CFURLRef> url(CFURLCreateWithFileSystemPath(kCFAllocatorDefault, s, kCFURLPOSIXPathStyle, true));
  return url ? CFURLCopyAbsoluteURL(url.get()) : nullptr;
}

}  // namespace

QVDir::QVDir(const QVString& path) {
  fURL = CreateFolderURL(path);
  fPath = path;
  fPath += "/";
}

QVDir::QVDir(const QVString& base, const QVString& first, const QVString& second) {
  QVString p = base;
  if (!EndsWithSlash(p) && !first.isEmpty()) p += "/";
  p += first;
  if (!EndsWithSlash(p) && !second.isEmpty()) p += "/";
  p += second;
  fURL = CreateFolderURL(p);
  fPath = p;
  fPath += "/";
}

QVDir::QVDir(const QVDir& other) : fPath(other.fPath) {
  fURL = other.fURL ? CFURLCopyAbsoluteURL(other.fURL) : nullptr;
}

QVDir& QVDir::operator=(const QVDir& other) {
  if (this == &other) return *this;
  CFURLRef url = other.fURL ? CFURLCopyAbsoluteURL(other.fURL) : nullptr;
  if (fURL) CFRelease(fURL);
  fURL = url;
  fPath = other.fPath;
  return *this;
}

QVDir::~QVDir() {
  if (fURL) CFRelease(fURL);
}

int QVDir::getLastError() { return tLastError; }

CFMutableStringRef QVDir::createSoftwareDirectoryName() {
  return CFStringCreateMutableCopy(kCFAllocatorDefault, 0, CFSTR("Zelk"));
}

void QVDir::createDirectory(CFURLRef url) {
  if (CBaseCoreFile::PathExists(url)) {
    tLastError = 0;
    return;
  }
  int err = CBaseCoreFile::CreateDirectory(url);
  if (err) {
    CFHolder<CFStringRef> source(
        CFStringCreateWithFormat(kCFAllocatorDefault, nullptr, CFSTR("Could not create directory: %@"), url));
    QVLogWithParams(1, source.get(), err, CFSTR("QVDir::createDirectoryIfNecessary()"));
  }
  tLastError = err;
}

bool QVDir::exists() const {
  bool found = CBaseCoreFile::PathExists(fURL);
  tLastError = 0;
  return found;
}

CFURLRef QVDir::CreateEntryURL(const QVString& name, bool folder) const {
  std::string n = Text(name);
  if (!IsInsideName(n)) return nullptr;
  return BaseCreateURLFromPath(Text(fPath) + n, folder);
}

bool QVDir::mkdir(const QVString& name) {
  CFHolder<CFURLRef> url(CreateEntryURL(name, true));
  tLastError = url ? CBaseCoreFile::CreateDirectory(url.get()) : kQVResultBadParam;
  return tLastError == 0;
}

bool QVDir::rmdir(const QVString& name) {
  CFHolder<CFURLRef> url(CreateEntryURL(name, true));
  tLastError = url ? CBaseCoreFile::DeleteFolder(url.get()) : kQVResultBadParam;
  return tLastError == 0;
}

bool QVDir::rename(const QVString& oldName, const QVString& newName) {
  CFHolder<CFURLRef> from(CreateEntryURL(oldName, false));
  CFHolder<CFURLRef> to(CreateEntryURL(newName, false));
  tLastError = (from && to) ? CBaseCoreFile::MoveFile(from.get(), to.get()) : kQVResultBadParam;
  return tLastError == 0;
}

bool QVDir::removePreset(const QVString& name) {
  CFHolder<CFURLRef> url(CreateEntryURL(name, false));
  tLastError = url ? CBaseCoreFile::DeleteFile(url.get()) : kQVResultBadParam;
  return tLastError == 0;
}

void QVDir::setExtensionFilters(const QVStringList& filters) { fFilters = filters; }

QVStringList QVDir::entryList(unsigned kinds, QVFileSortOrder order) const {
  QVStringList names;
  CFArrayRef records = nullptr;
  int err = CBaseCoreFile::GetFolderContentsCopy(fURL, nullptr, order, &records);
  CFHolder<CFArrayRef> owned(records);
  for (CFIndex i = 0, n = records ? CFArrayGetCount(records) : 0; i < n; ++i) {
    auto* record = static_cast<const CBaseFile*>(CFArrayGetValueAtIndex(records, i));
    QVString name(record->GetName());
    CFHolder<CFURLRef> entry(BaseCreateURLFromPath(Text(fPath) + Text(name), false));
    if (CBaseCoreFile::IsDir(entry.get())) {
      if (kinds & kQVDirFolders) names.push_back(name);
      continue;
    }
    if (!(kinds & kQVDirFiles)) continue;
    bool matches = fFilters.empty();
    for (const QVString& filter : fFilters)
      if (!matches && name.endsWith(filter, false)) matches = true;
    if (matches) names.push_back(name);
  }
  tLastError = err;
  return names;
}
