// Special folders, URL and path conversions, path building and the name rules: extensions,
// legal names, unique names and the XMP sidecar path.
#include <CoreFoundation/CFBundle.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "BaseFileMgrUtil.h"
#include "BaseFolders.h"
#include "BasePendingWrites.h"
#include "BaseProcessList.h"
#include "CBaseCoreFile.h"
#include "QVLog.h"
#include "QVProcess.h"
#include "QVProductNames.h"

namespace {

// The folder a bundle keeps its parts in: "Contents" when it has one, else the bundle itself.
std::string BundleContentsPath(CFBundleRef bundle) {
  // The URL comes from a Copy function, so the holder has to release it; the path is a separate
  // string and outlives it.
  CFHolder<CFURLRef> url(CFBundleCopyBundleURL(bundle));
  std::string path;
  if (!BaseURLToPath(url.get(), &path)) return std::string();
  struct stat st;
  std::string contents = path + "/Contents";
  if (stat(contents.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return contents;
  return path;
}

// A null ID means the main bundle. Lookup by ID finds only bundles this process already knows, so
// null is a normal result. The bundle is borrowed and must not be released.
CFBundleRef BundleFor(CFStringRef bundleID) {
  return bundleID ? CFBundleGetBundleWithIdentifier(bundleID) : CFBundleGetMainBundle();
}

// Application support of the user (type 0) or of the shared scope (types 1, 2); a
// sandboxed process has one for both, in the product group's container.
std::string ApplicationSupport(bool shared) {
  if (QVProcessGetSandboxed()) return BaseFoldersGetContainerSupport(BaseUTF8(kQVProductGroupContainer));
  return BaseFoldersGetPath(shared ? BaseFolderKind::kSharedData : BaseFolderKind::kDataHome);
}

// The folder of a type as a POSIX path or URL; both empty when the type gives none.
void ResolveFolder(CFStringRef bundleID, QVFolderType type, std::string* path, CFURLRef* url) {
  // A case fills either path or url, never both. A URL set here comes from a Copy or Create
  // function, so the caller has to release it.
  switch (type) {
    case kQVFolderApplicationSupport:
      *path = ApplicationSupport(false);
      break;
    case kQVFolderSharedApplicationSupport:
    case kQVFolderSharedApplicationSupport2:
      *path = ApplicationSupport(true);
      break;
    case kQVFolderPictures:
      *path = BaseFoldersGetPath(BaseFolderKind::kPictures);
      break;
    case kQVFolderDocuments:
      *path = BaseFoldersGetPath(BaseFolderKind::kDocuments);
      break;
    case kQVFolderPrivateFrameworks:
    case kQVFolderBuiltInPlugIns: {
      CFBundleRef bundle = BundleFor(bundleID);
      std::string contents = bundle ? BundleContentsPath(bundle) : std::string();
      // The folder is not tested for existence; the path is only put together, for example
      // "<bundle>/Contents/Frameworks".
      if (!contents.empty()) *path = contents + (type == kQVFolderPrivateFrameworks ? "/Frameworks" : "/PlugIns");
      break;
    }
    case kQVFolderApplications:
      *path = BaseFoldersGetPath(BaseFolderKind::kApplications);
      break;
    case kQVFolderSystemApplications:
      *path = BaseFoldersGetPath(BaseFolderKind::kSystemApplications);
      break;
    case kQVFolderResources: {
      CFBundleRef bundle = BundleFor(bundleID);
      if (bundle) *url = CFBundleCopyResourcesDirectoryURL(bundle);
      break;
    }
    case kQVFolderTemporary:
      *path = BaseFoldersGetPath(BaseFolderKind::kTemporary);
      break;
    case kQVFolderMainBundleParent: {
      CFBundleRef bundle = CFBundleGetMainBundle();
      CFHolder<CFURLRef> bundleURL(bundle ? CFBundleCopyBundleURL(bundle) : nullptr);
      // For a bundle at "/Applications/X.app" this gives "/Applications/".
      if (bundleURL) *url = CFURLCreateCopyDeletingLastPathComponent(kCFAllocatorDefault, bundleURL.get());
      break;
    }
    case kQVFolderHome:
      *path = BaseFoldersGetPath(BaseFolderKind::kHome);
      break;
    case kQVFolderHostPlugIns: {
      std::string shared = ApplicationSupport(true);
      // Without the test an empty support path would turn into "/Adobe/Plug-Ins/CC" at the root of
      // the disk.
      if (!shared.empty()) *path = shared + "/Adobe/Plug-Ins/CC";
      break;
    }
    case kQVFolderConfigHome:
      *path = BaseFoldersGetPath(BaseFolderKind::kConfigHome);
      break;
    case kQVFolderRuntime:
      *path = BaseFoldersGetPath(BaseFolderKind::kRuntime);
      break;
    default:  // 3, 5, 10, 13 and unknown types: no folder on this platform
      break;
  }
}

bool IsAsciiUpper(UniChar c) { return c >= 'A' && c <= 'Z'; }

}  // namespace

// Position of the dot that starts the extension, or npos. "a.tar.gz" gives 5, ".profile" gives
// npos because a leading dot marks a hidden file, and "a." gives 1 with an empty extension behind
// it.
size_t BaseFileExtensionDot(const std::string& name) {
  size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return std::string::npos;
  return dot;
}

// "/p/IMG_1.CR2" gives "/p/IMG_1.xmp". The dot is looked for in the last component only, so
// "/p.d/IMG" gives "/p.d/IMG.xmp". Images that differ only in extension, such as IMG_1.CR2 and
// IMG_1.JPG, share one sidecar.
std::string BaseSidecarPath(const std::string& imagePath) {
  size_t slash = imagePath.rfind('/');
  size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  std::string name = imagePath.substr(nameStart);
  size_t dot = BaseFileExtensionDot(name);
  if (dot != std::string::npos) name.erase(dot);
  return imagePath.substr(0, nameStart) + name + ".xmp";
}

// Builds one name for a try of CreateUniquePathName. For stem "a" and extension "jpg", a null or
// empty suffix gives "a.jpg" at counter 0 and "a 2.jpg" at 2; the suffix "copy" gives "a copy.jpg"
// at 0 and "a copy2.jpg" at 2, with no blank before the number.
std::string BaseUniqueCandidate(const std::string& stem, const std::string& extension, const std::string* suffix,
                                long counter) {
  std::string c = stem;
  if (suffix) {
    if (!suffix->empty()) {
      c.append(1, ' ').append(*suffix);
      if (counter > 0) c += std::to_string(counter);
    } else if (counter > 0) {
      c.append(1, ' ').append(std::to_string(counter));
    }
  } else if (counter > 0) {
    c.append(1, ' ').append(std::to_string(counter));
  }
  if (!extension.empty()) c.append(1, '.').append(extension);
  return c;
}

// ---- special folders ----

int CBaseCoreFile::GetFolderPathCopy(CFStringRef bundleID, QVFolderType type, CFStringRef relativePath,
                                     CFURLRef* outURL) {
  if (!outURL) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  *outURL = nullptr;
  std::string path;
  CFURLRef found = nullptr;
  ResolveFolder(bundleID, type, &path, &found);
  // Takes over the URL from ResolveFolder, so each return below releases it. A type that gave a
  // path instead gets its URL on the next line.
  CFHolder<CFURLRef> folder(found);
  if (!folder && !path.empty()) folder.reset(BaseCreateURLFromPath(path, true));
  // A type without a folder is no error: the result is 0 with *outURL null. A relative path
  // refused by CreatePathAppendingPartialPath ends the same way, so callers must test the URL as
  // well as the code.
  if (!folder) return 0;
  CFHolder<CFURLRef> result;
  if (relativePath)
    result.reset(CreatePathAppendingPartialPath(folder.get(), relativePath));
  else
    result.reset(static_cast<CFURLRef>(CFRetain(folder.get())));
  // A URL from a bundle can be relative to a base URL; the absolute copy stands on its own. It is
  // a new reference, which the caller releases.
  if (result) *outURL = CFURLCopyAbsoluteURL(result.get());
  return 0;
}

int CBaseCoreFile::GetResourceURLCopy(CFStringRef name, CFStringRef type, CFStringRef subfolder, CFURLRef* outURL) {
  if (!outURL) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  *outURL = nullptr;
  CFBundleRef bundle = CFBundleGetMainBundle();
  // A resource that is not found leaves *outURL null, and the call still returns 0.
  if (bundle && name) *outURL = CFBundleCopyResourceURL(bundle, name, type, subfolder);
  return 0;
}

// ---- URL and path conversions ----

CFURLRef CBaseCoreFile::CreateFileSystemRepresentation(const char* path, bool isFolder) {
  if (!path) {
    QV_LOG_EVENT(kQVResultBadParam);
    return nullptr;
  }
  return BaseCreateURLFromPath(path, isFolder);
}

// chars needs no terminating zero, since count sets the length in UTF-16 units. The URL is made
// straight from the string without going through UTF-8, which text with unpaired surrogates would
// not survive.
CFURLRef CBaseCoreFile::CreateFileSystemRepresentationFromUnichar(const UniChar* chars, CFIndex count, bool isFolder) {
  if (!chars || count < 0) return nullptr;
  CFHolder<CFStringRef> s(CFStringCreateWithCharacters(kCFAllocatorDefault, chars, count));
  CFURLRef url =
      s ? CFURLCreateWithFileSystemPath(kCFAllocatorDefault, s.get(), kCFURLPOSIXPathStyle, isFolder) : nullptr;
  if (!url) {
    // Show what can be shown of the text: unpaired surrogates and the like become "?".
    std::string shown;
    if (s) {
      CFIndex used = 0, length = CFStringGetLength(s.get());
      // Without a buffer this call only measures: used receives the number of UTF-8 bytes the
      // second call will write.
      CFStringGetBytes(s.get(), CFRangeMake(0, length), kCFStringEncodingUTF8, '?', false, nullptr, 0, &used);
      // CFStringGetBytes writes no terminator; the extra zeroed byte ends the text for the
      // conversion to a C string.
      std::vector<UInt8> bytes(static_cast<size_t>(used) + 1, 0);
      CFStringGetBytes(s.get(), CFRangeMake(0, length), kCFStringEncodingUTF8, '?', false, bytes.data(), used, &used);
      shown = reinterpret_cast<const char*>(bytes.data());
    }
    QVLogUTF8("*** Could not convert path for: %s\n", shown.c_str());
  }
  return url;
}

CFStringRef CBaseCoreFile::GetFileSystemRepresentationCopy(CFURLRef url) {
  if (!url) {
    QV_LOG_EVENT(kQVResultBadParam);
    return nullptr;
  }
  std::string path;
  if (!BaseURLToPath(url, &path)) return nullptr;
  return BaseCreateString(path);
}

// The result is allocated with malloc, by strdup, so the caller gives it back with free, not
// delete or CFRelease.
char* CBaseCoreFile::GetFileSystemRepresentationUTF8Copy(CFURLRef url) {
  if (!url) {
    QV_LOG_EVENT(kQVResultBadParam);
    return nullptr;
  }
  std::string path;
  if (!BaseURLToPath(url, &path)) return nullptr;
  return strdup(path.c_str());
}

// Returns zero-terminated UTF-16 text that the caller gives back with free.
UniChar* CBaseCoreFile::GetFileSystemRepresentationUnicharCopy(CFURLRef url) {
  if (!url) {
    QV_LOG_EVENT(kQVResultBadParam);
    return nullptr;
  }
  std::string path;
  if (!BaseURLToPath(url, &path)) return nullptr;
  CFHolder<CFStringRef> s(BaseCreateString(path));
  if (!s) return nullptr;
  // The length is in UTF-16 units, so a character outside the basic plane counts as two. The
  // buffer has one unit more for the closing zero.
  CFIndex length = CFStringGetLength(s.get());
  UniChar* out = static_cast<UniChar*>(malloc(sizeof(UniChar) * static_cast<size_t>(length + 1)));
  if (!out) return nullptr;
  CFStringGetCharacters(s.get(), CFRangeMake(0, length), out);
  out[length] = 0;
  return out;
}

// Appends a relative path part by part: "a//./b" splits into "a", "", "." and "b" and gives
// folder/a/b. A leading slash only yields an empty part, so "/a" still lands inside the folder.
// The caller owns the result.
CFURLRef CBaseCoreFile::CreatePathAppendingPartialPath(CFURLRef folder, CFStringRef relativePath) {
  if (!folder || !relativePath) return nullptr;
  CFHolder<CFArrayRef> parts(CFStringCreateArrayBySeparatingStrings(kCFAllocatorDefault, relativePath, CFSTR("/")));
  if (!parts) return nullptr;
  CFIndex count = CFArrayGetCount(parts.get());
  // A ".." part would lead out of the folder; empty and "." parts lead nowhere.
  for (CFIndex i = 0; i < count; ++i) {
    CFStringRef part = static_cast<CFStringRef>(CFArrayGetValueAtIndex(parts.get(), i));
    // Only a part that is exactly ".." is refused, so a name such as "..a" passes. All parts are
    // checked before the first is appended.
    if (CFStringCompare(part, CFSTR(".."), 0) == kCFCompareEqualTo) {
      QV_LOG_EVENT(kQVResultBadParam);
      return nullptr;
    }
  }
  // Starting from a retained reference lets a path without usable parts, such as "" or ".", return
  // the folder itself, owned by the caller like any other result.
  CFHolder<CFURLRef> url(static_cast<CFURLRef>(CFRetain(folder)));
  for (CFIndex i = 0; i < count; ++i) {
    CFStringRef part = static_cast<CFStringRef>(CFArrayGetValueAtIndex(parts.get(), i));
    if (CFStringGetLength(part) == 0 || CFStringCompare(part, CFSTR("."), 0) == kCFCompareEqualTo) continue;
    // Every part is added as a folder, including the last, so the finished URL ends in a slash.
    CFURLRef next = CFURLCreateCopyAppendingPathComponent(kCFAllocatorDefault, url.get(), part, true);
    if (!next) return nullptr;
    // reset comes after next has been made from the old URL, which it then lets go.
    url.reset(next);
  }
  return url.release();
}

CFURLRef CBaseCoreFile::CreateCopyReplacingLastPathComponent(CFURLRef url, CFStringRef name, bool isFolder) {
  if (!url || !name) return nullptr;
  // A name that BaseIsSingleName refuses would not be a plain sibling of the old item, so it is
  // turned down before any URL is built.
  if (!BaseIsSingleName(BaseUTF8(name))) {
    QV_LOG_EVENT(kQVResultBadParam);
    return nullptr;
  }
  CFHolder<CFURLRef> parent(CFURLCreateCopyDeletingLastPathComponent(kCFAllocatorDefault, url));
  if (!parent) return nullptr;
  return CFURLCreateCopyAppendingPathComponent(kCFAllocatorDefault, parent.get(), name, isFolder);
}

// Links are not followed: the caller gets the same URL back with a reference of its own. A null
// url gives null and still returns 0.
int CBaseCoreFile::ResolveLink(CFURLRef url, CFURLRef* outURL) {
  if (!outURL) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  *outURL = url ? static_cast<CFURLRef>(CFRetain(url)) : nullptr;
  return 0;
}

// ---- names ----

CFStringRef CBaseCoreFile::GetNormalizedExtNameCopy(CFStringRef fileName) {
  // "IMG.CR2" gives "cr2", "name." gives an empty string and a name without a dot gives null.
  // Unlike in BaseFileExtensionDot a leading dot counts, so ".XMP" gives "xmp". Only A to Z are
  // lowered; other letters stay as they are.
  if (!fileName) return nullptr;
  CFRange dot = CFStringFind(fileName, CFSTR("."), kCFCompareBackwards);
  if (dot.location == kCFNotFound) return nullptr;
  CFIndex start = dot.location + 1;
  CFIndex length = CFStringGetLength(fileName) - start;
  std::vector<UniChar> chars(static_cast<size_t>(length));
  if (length > 0) CFStringGetCharacters(fileName, CFRangeMake(start, length), chars.data());
  for (UniChar& c : chars)
    if (IsAsciiUpper(c)) c = static_cast<UniChar>(c - 'A' + 'a');
  return CFStringCreateWithCharacters(kCFAllocatorDefault, chars.data(), length);
}

CFStringRef CBaseCoreFile::GetNormalizedExtCopy(CFURLRef url) {
  if (!url) return nullptr;
  CFHolder<CFStringRef> ext(CFURLCopyPathExtension(url));
  if (!ext) return nullptr;
  CFMutableStringRef lower = CFStringCreateMutableCopy(kCFAllocatorDefault, 0, ext.get());
  // The null locale keeps the result independent of the user's language. This lowers all letters
  // that have a lower case, not just A to Z as GetNormalizedExtNameCopy does.
  if (lower) CFStringLowercase(lower, nullptr);
  return lower;
}

CFStringRef CBaseCoreFile::GetFileNameNoExtCopy(CFURLRef url) {
  if (!url) return nullptr;
  // The extension goes while this is still a URL, then the last component is taken: "/p/IMG.CR2"
  // gives "IMG".
  CFHolder<CFURLRef> stripped(CFURLCreateCopyDeletingPathExtension(kCFAllocatorDefault, url));
  return stripped ? CFURLCopyLastPathComponent(stripped.get()) : nullptr;
}

// Cuts the string in place from its last dot on. The whole string is searched, so it has to be a
// bare name: "a.b/c" would become "a". ".xmp" becomes empty.
void CBaseCoreFile::StripFileExt(CFMutableStringRef string) {
  if (!string) return;
  CFRange dot = CFStringFind(string, CFSTR("."), kCFCompareBackwards);
  if (dot.location == kCFNotFound) return;
  CFStringDelete(string, CFRangeMake(dot.location, CFStringGetLength(string) - dot.location));
}

// Turns each character that some file system refuses into a blank and drops dots at the end:
// "a:b.." becomes "a b". A name made of dots alone comes out empty, not null, so callers have to
// expect an empty name.
CFStringRef CBaseCoreFile::CreateLegalFileName(CFStringRef name) {
  if (!name) return nullptr;
  CFIndex length = CFStringGetLength(name);
  std::vector<UniChar> chars(static_cast<size_t>(length));
  if (length > 0) CFStringGetCharacters(name, CFRangeMake(0, length), chars.data());
  for (UniChar& c : chars) {
    switch (c) {
      case '"':
      case '*':
      case '/':
      case ':':
      case '<':
      case '>':
      case '?':
      case '\\':
      case '|':
        c = ' ';
        break;
      default:
        break;
    }
  }
  while (!chars.empty() && chars.back() == '.') chars.pop_back();
  return CFStringCreateWithCharacters(kCFAllocatorDefault, chars.data(), static_cast<CFIndex>(chars.size()));
}

// Finds a name in folder that is neither present nor listed in avoid. Nothing is created or
// reserved: the path was free when it was checked. The caller owns the URL.
CFURLRef CBaseCoreFile::CreateUniquePathName(CFURLRef folder, CFStringRef name, bool splitExtension, CFStringRef suffix,
                                             CFArrayRef avoid) {
  if (!folder || !name) {
    QV_LOG_EVENT(kQVResultBadParam);
    return nullptr;
  }
  std::string folderPath, fileName;
  if (!BaseURLToPath(folder, &folderPath) || !BaseStringToUTF8(name, &fileName) || !BaseIsSingleName(fileName)) {
    QV_LOG_EVENT(kQVResultBadParam);
    return nullptr;
  }
  std::string stem = fileName, extension;
  if (splitExtension) {
    size_t dot = BaseFileExtensionDot(fileName);
    // Without a usable dot the whole name is the stem, so for ".profile" the number goes at the
    // end: ".profile 1".
    if (dot != std::string::npos) {
      stem = fileName.substr(0, dot);
      extension = fileName.substr(dot + 1);
    }
  }
  std::string suffixText;
  // A null suffix and an empty one differ: null allows the name unchanged, while an empty one asks
  // for a number from the start.
  bool hasSuffix = suffix != nullptr;
  if (hasSuffix && !BaseStringToUTF8(suffix, &suffixText)) return nullptr;
  // A slash in the suffix would put the candidate into another folder, past the check made on the
  // name.
  if (hasSuffix && suffixText.find('/') != std::string::npos) {
    QV_LOG_EVENT(kQVResultBadParam);
    return nullptr;
  }
  std::vector<std::string> avoidPaths;
  if (avoid) {
    for (CFIndex i = 0, n = CFArrayGetCount(avoid); i < n; ++i) {
      CFTypeRef v = CFArrayGetValueAtIndex(avoid, i);
      std::string p;
      // Entries that are not URLs, or have no path, are passed over without an error.
      if (v && CFGetTypeID(v) == CFURLGetTypeID() && BaseURLToPath(static_cast<CFURLRef>(v), &p))
        avoidPaths.push_back(p);
    }
  }
  // The candidates need exactly one slash between folder and name, because they are compared with
  // the avoid paths as plain text.
  if (folderPath.size() > 1 && folderPath.back() == '/') folderPath.pop_back();
  std::string base = folderPath == "/" ? folderPath : folderPath + "/";
  // With an empty suffix, counter 0 would only repeat the name, so counting starts at 1 and
  // "a.jpg" gives "a 1.jpg" even when "a.jpg" is free. With a null suffix "a.jpg" itself is tried
  // first.
  for (long i = (hasSuffix && suffixText.empty()) ? 1 : 0;; ++i) {
    std::string candidate = BaseUniqueCandidate(stem, extension, hasSuffix ? &suffixText : nullptr, i);
    std::string path = base + candidate;
    if (PathExists(path)) continue;
    bool avoided = false;
    for (const std::string& a : avoidPaths)
      if (a == path) avoided = true;
    if (avoided) continue;
    return BaseCreateURLFromPath(path, false);
  }
}

namespace {

// Comparisons use sizeof minus 1, the 13 characters without the closing zero. The per-user root
// starts with a dot and so never matches this prefix.
constexpr const char kReplacementPrefix[] = "zelk-replace-";
// 86,400 seconds, compared with the folder's modification time.
constexpr time_t kStaleReplacementSeconds = 24 * 60 * 60;

// ".zelk-replace-<uid>": the folder, at the top of a volume (or beside the item when the top
// may not be written), that holds this user's replacement folders there.
std::string ReplacementRootName() { return ".zelk-replace-" + std::to_string(getuid()); }

// The topmost folder of path's volume: the last ancestor on the same device.
std::string VolumeTop(const std::string& path, dev_t device) {
  // With a volume mounted at "/Volumes/Data", "/Volumes/Data/x/y" climbs to "/Volumes/Data" and
  // stops, since "/Volumes" is on another device. The path has to be absolute; a parent that stat
  // cannot read also ends the climb.
  std::string top = path;
  while (top != "/") {
    size_t slash = top.rfind('/');
    std::string parent = slash == 0 ? std::string("/") : top.substr(0, slash);
    struct stat st;
    if (stat(parent.c_str(), &st) != 0 || st.st_dev != device) break;
    top = parent;
  }
  return top;
}

// Replacement folders whose process has ended (named for it) go at once with what they hold of
// this user's; those of an older name, left empty for a day, go then.
void RemoveStaleReplacementFolders(const std::string& root) {
  DIR* dir = opendir(root.c_str());
  if (!dir) return;
  const time_t now = time(nullptr);
  while (dirent* entry = readdir(dir)) {
    // The root can be the temporary folder, which holds other things too, so only names with the
    // prefix are looked at.
    if (std::strncmp(entry->d_name, kReplacementPrefix, sizeof kReplacementPrefix - 1) != 0) continue;
    struct stat st;
    // The entry itself is examined, not what a link points to: a link with a matching name is no
    // directory and stays, and so does a folder of another user.
    if (fstatat(dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode) ||
        st.st_uid != getuid())
      continue;
    // Above 0 it is the process the folder was named for, and 0 marks a name without one. This
    // process's own folders are skipped, as another save may still be writing in them.
    const pid_t owner = BasePendingWriteFolderOwner(entry->d_name);
    if (owner > 0 && owner != getpid() && BaseProcessEnded(owner))
      BaseFoldersRemovePrivate(root + "/" + entry->d_name);
    else if (owner == 0 && now - st.st_mtime > kStaleReplacementSeconds)
      unlinkat(dirfd(dir), entry->d_name, AT_REMOVEDIR);  // only an empty one goes
  }
  closedir(dir);
}

}  // namespace

// Called after an item has been moved or deleted, whatever its path. For
// "/t/zelk-replace-42-abc123/a.jpg" it removes the folder "zelk-replace-42-abc123"; for a parent
// without the prefix it does nothing.
void BaseReplacementItemLeft(const std::string& itemPath) {
  size_t slash = itemPath.rfind('/');
  if (slash == std::string::npos || slash == 0) return;
  const std::string folder = itemPath.substr(0, slash);
  // Without a slash, rfind gives npos and adding 1 wraps to 0, so the whole text is taken as the
  // name.
  size_t nameAt = folder.rfind('/') + 1;
  if (folder.compare(nameAt, sizeof kReplacementPrefix - 1, kReplacementPrefix) != 0) return;
  if (rmdir(folder.c_str()) != 0) return;  // not empty: something else is still in it
  // The note goes only after the folder has, so a folder that stays remains known for a later
  // clean-up.
  BasePendingWriteForgetPath(folder);
  // The folder lies directly under "/" or is relative, so there is no root folder above it to
  // remove.
  if (nameAt <= 1) return;
  const std::string root = folder.substr(0, nameAt - 1);
  // Only this user's ".zelk-replace-<uid>" may go; the private temporary folder has another name
  // and stays. While other replacement folders are in the root, rmdir fails and leaves it, so the
  // last item to leave takes it along.
  if (root.compare(root.rfind('/') + 1, std::string::npos, ReplacementRootName()) == 0) rmdir(root.c_str());
}

// The returned URL names a file that does not exist yet. The caller writes it and then hands it to
// ReplaceFileWithFile or MoveFile, or to DeleteFile to give up; these three remove the replacement
// folder once the item is out.
int CBaseCoreFile::CreateUniqueFileNameTemp(CFURLRef onVolume, CFStringRef name, CFStringRef suffix, CFURLRef* outURL) {
  if (!onVolume || !name || !outURL) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  *outURL = nullptr;
  std::string path;
  if (!BaseURLToPath(onVolume, &path)) return ENOENT;
  // A replacement folder of its own for each call, on the volume of the target so that a
  // rename can put the new item in place: inside the private temporary folder when that is
  // there, else inside this user's ".zelk-replace-<uid>" at the top of the volume (beside the
  // target when the top may not be written). It goes again when the item leaves it
  // (BaseReplacementItemLeft); a killed process's goes at the next start or the next call here.
  struct stat st;
  std::string near = path;
  // The target may not exist yet, so its parent folder then tells the volume. A target that is a
  // folder serves as near itself.
  if (stat(near.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    size_t slash = near.rfind('/');
    near = slash == std::string::npos || slash == 0 ? std::string("/") : near.substr(0, slash);
    if (stat(near.c_str(), &st) != 0) return errno;
  }
  const dev_t device = st.st_dev;
  std::string root = BaseFoldersGetPath(BaseFolderKind::kTemporary);
  struct stat tst;
  // A rename works only within one device, so a temporary folder on another one is no use here.
  if (root.empty() || stat(root.c_str(), &tst) != 0 || tst.st_dev != device) {
    const std::string top = VolumeTop(near, device);
    // A top of "/" is taken as empty so that the path does not begin with two slashes.
    root = (top == "/" ? std::string() : top) + "/" + ReplacementRootName();
    if (!BaseFoldersEnsurePrivateOwned(root)) {
      root = (near == "/" ? std::string() : near) + "/" + ReplacementRootName();
      // errno may be 0 after a refusal; EACCES then keeps the failure from being returned as
      // success.
      if (!BaseFoldersEnsurePrivateOwned(root)) return errno ? errno : EACCES;
    }
  }
  RemoveStaleReplacementFolders(root);
  // Named for this process, and noted, so that a killed save's folder goes at the next start.
  std::string pattern = root + "/" + kReplacementPrefix + std::to_string(getpid()) + "-XXXXXX";
  // mkdtemp writes the chosen characters over the XXXXXX, so it needs a writable buffer with a
  // closing zero. Process 42 gets "zelk-replace-42-" and six characters, in a folder only this
  // user can enter.
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) return errno;
  // Noted before anything else can fail or return, so that a folder left behind from here on can
  // be found again.
  BasePendingWriteNote(buf.data());
  CFHolder<CFURLRef> folder(BaseCreateURLFromPath(buf.data(), true));
  // The folder is new and empty, so the first candidate is free: with a null suffix the item keeps
  // its name, which is the reason for giving each call its own folder.
  if (folder) *outURL = CreateUniquePathName(folder.get(), name, true, suffix, nullptr);
  if (*outURL) return 0;
  // "-" merely stands in for an item name, as BaseReplacementItemLeft cuts off the last component
  // to get the folder.
  BaseReplacementItemLeft(std::string(buf.data()) + "/-");  // nothing will come: the folder goes
  // When the folder URL was made, the name or the suffix was at fault.
  return folder ? kQVResultBadParam : kQVResultNotCreated;
}

int CBaseCoreFile::CreateSidecarPathForImage(CFURLRef imageURL, CFURLRef* outURL) {
  if (!outURL) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  *outURL = nullptr;
  std::string path;
  // An image URL without a path gives 0 with *outURL null. Otherwise the path is only worked out;
  // whether a sidecar exists there is not tested.
  if (!BaseURLToPath(imageURL, &path)) return 0;
  *outURL = BaseCreateURLFromPath(BaseSidecarPath(path), false);
  return 0;
}
