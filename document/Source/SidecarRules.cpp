// Reading, writing and deleting XMP sidecar files.
#include "SidecarRules.h"

#include <CoreFoundation/CFArray.h>
#include <sys/stat.h>

#include <climits>
#include <string>

#include "CBaseFile.h"
#include "DocResultCodes.h"
#include "MetaData.h"
#include "QVFileMgr.h"
#include "QVLog.h"
#include "QVMetaDataSidecar.h"

namespace sidecar {
namespace {
// Ties an image to the XMP sidecar beside it, and keeps one file of a raw and JPEG pair from
// reading, overwriting or deleting what belongs to the other. Files come in through ReadFile,
// which bounds their size, and go on into a MetaData object; a packet accepted there is kept as
// its raw XMP, which a later Write leaves in place instead of loading the file again.
// BelongsElsewhere decides ownership from the extension recorded in the sidecar, before an
// overwrite and before a deletion. Deletion also needs CanRemove to count fewer than two images
// with the same stem.
constexpr int kNothingWritten = 1030;

// False when either side is null, even when both are, so a sidecar that names an owner does not
// match an image without an extension.
bool Equal(CFStringRef a, CFStringRef b) {
  return a && b && CFStringCompare(a, b, kCFCompareCaseInsensitive) == kCFCompareEqualTo;
}

// A null extension gives false, so CanRemove counts a file without an extension as an image.
bool IsSidecarExtension(CFStringRef extension) {
  return Equal(extension, CFSTR("xmp")) || Equal(extension, CFSTR("zelk")) || Equal(extension, CFSTR("zelkx"));
}

// The extension a sidecar file says it was written for (a new reference), or none: none also
// for a file that cannot be read or parsed.
CFStringRef FileOwnerCopy(CFURLRef url) {
  CFDataRef contents = nullptr;
  if (ReadFile(url, &contents) != 0 || !contents) return nullptr;
  CFStringRef owner = nullptr;
  if (CFDataGetLength(contents) > 0) {
    // Parsed into a scratch object, so that looking up the owner leaves the caller's metadata
    // untouched.
    QVRef<MetaData> scratch(new MetaData());
    if (scratch->ParseXMP(contents, true) == 0) owner = scratch->GetSidecarForExtensionCopy();
  }
  CFRelease(contents);
  // An empty owner becomes none; otherwise BelongsElsewhere would take it for a foreign extension.
  if (owner && CFStringGetLength(owner) == 0) {
    CFRelease(owner);
    owner = nullptr;
  }
  return owner;
}

// Whether a sidecar belongs to another extension than the image's (none for an image
// without one): by the metadata's field and by the file itself.
bool BelongsElsewhere(MetaData* metaData, CFURLRef sidecarURL, CFStringRef imageExtension) {
  CFStringRef owner = metaData ? metaData->GetSidecarForExtensionCopy() : nullptr;
  bool elsewhere = owner && CFStringGetLength(owner) > 0 && !Equal(owner, imageExtension);
  if (owner) CFRelease(owner);
  if (elsewhere) return true;
  // The file is read even when the metadata raised no objection, since its own field may name
  // another extension than the one in memory.
  owner = FileOwnerCopy(sidecarURL);
  elsewhere = owner && !Equal(owner, imageExtension);
  if (owner) CFRelease(owner);
  return elsewhere;
}
}  // namespace

int ReadFile(CFURLRef url, CFDataRef* outData) {
  *outData = nullptr;
  char path[PATH_MAX];
  if (!CFURLGetFileSystemRepresentation(url, true, reinterpret_cast<UInt8*>(path), sizeof path)) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  struct stat info {};
  // A missing sidecar comes back as errno (ENOENT), and callers pass it on.
  if (stat(path, &info) != 0) return errno;
  // Tested before the contents are loaded, so an oversized file never reaches memory here. stat
  // follows symbolic links, so a link to a regular file passes.
  if (!S_ISREG(info.st_mode) || info.st_size > kQVMetaDataXMPMaxBytes) {
    QVLogUTF8("Sidecar refused (not a regular file, or above %d bytes): %s", int(kQVMetaDataXMPMaxBytes), path);
    QV_LOG_EVENT(kQVResultUnsupported);
    return kQVResultUnsupported;
  }
  int result = QVFileMgrGetFileContentsCopy(url, outData);
  if (result == 0 && *outData && CFDataGetLength(*outData) > kQVMetaDataXMPMaxBytes) {  // grew meanwhile
    CFRelease(*outData);
    *outData = nullptr;
    QV_LOG_EVENT(kQVResultUnsupported);
    return kQVResultUnsupported;
  }
  return result;
}

int ReadForImage(MetaData* metaData, CFURLRef image, bool* outFound) {
  *outFound = false;
  CFURLRef url = nullptr;
  int result = QVFileMgrCreateSidecarPathForImage(image, &url);
  if (result != 0 || !url) {
    // Success without a URL is turned into an error; otherwise the caller would get 0 as if the
    // sidecar had been handled.
    if (!result) result = kQVResultInvalidRequest;
    Logged(result);
    return result;
  }
  CFStringRef extension = QVFileMgrGetNormalizedExtCopy(image);
  if (extension) {
    result = Read(metaData, url, extension, outFound);
    CFRelease(extension);
  }
  CFRelease(url);
  return result;
}

int Read(MetaData* metaData, CFURLRef url, CFStringRef imageExtension, bool* outFound) {
  *outFound = false;
  CFDataRef contents = nullptr;
  int result = ReadFile(url, &contents);
  if (result != 0) return result;
  // An empty file is no error: the result stays 0 and *outFound stays false.
  if (contents && CFDataGetLength(contents) > 0) {
    result = metaData->ProcessSidecarXMP(contents, imageExtension, outFound);
    Logged(result);
    // A packet written for the other file of a pair is not this image's: a later write
    // must not carry it over.
    if (result == 0 && *outFound) metaData->SetRawXMP(contents);
  }
  if (contents) CFRelease(contents);
  return result;
}

bool CanRemove(MetaData* metaData, CFURLRef image, CFStringRef sidecarExtension) {
  if (!image || !sidecarExtension) {
    QV_LOG_EVENT(kQVResultBadParam);
    return false;
  }
  CFStringRef imageExtension = QVFileMgrGetNormalizedExtCopy(image);  // none for "photo"
  CFStringRef stem = QVFileMgrGetFileNameNoExtCopy(image);
  CFURLRef folder = CFURLCreateCopyDeletingLastPathComponent(nullptr, image);
  bool allowed = false;
  CFStringRef name =
      stem ? CFStringCreateWithFormat(nullptr, nullptr, CFSTR("%@.%@"), stem, sidecarExtension) : nullptr;
  CFURLRef sidecarURL = name && folder ? QVFileMgrCreatePathAppendingPartialPath(folder, name) : nullptr;
  // Existence is tested first, because the ownership test opens the file. A sidecar that is
  // missing or belongs elsewhere leaves the answer at false.
  if (sidecarURL && QVFileMgrPathExists(sidecarURL) && !BelongsElsewhere(metaData, sidecarURL, imageExtension)) {
    CFArrayRef entries = nullptr;
    int result = QVFileMgrGetFolderContentsCopy(folder, nullptr, 0, &entries);
    Logged(result);
    // Count the images of the folder that share the name, the image itself included (one
    // without an extension too): a pair keeps the sidecar they share.
    int count = 0;
    for (CFIndex i = 0; result == 0 && entries && i < CFArrayGetCount(entries); ++i) {
      auto entry = static_cast<const CBaseFile*>(CFArrayGetValueAtIndex(entries, i));
      if (!entry || !entry->GetLocation() || QVFileMgrIsDir(entry->GetLocation())) continue;
      CFStringRef extension = QVFileMgrGetNormalizedExtNameCopy(entry->GetName());
      CFStringRef entryStem = QVFileMgrGetFileNameNoExtCopy(entry->GetLocation());
      // With IMG_1.CR2, IMG_1.JPG and IMG_1.xmp in the folder the count is 2 and the sidecar
      // stays; with IMG_1.JPG and IMG_1.xmp it is 1 and the sidecar may go.
      if (!IsSidecarExtension(extension) && Equal(entryStem, stem)) ++count;
      if (extension) CFRelease(extension);
      if (entryStem) CFRelease(entryStem);
    }
    allowed = count < 2;
    if (entries) CFRelease(entries);
  }
  // Any of these can be null, and CFRelease must not be given null.
  for (CFTypeRef ref :
       {CFTypeRef(imageExtension), CFTypeRef(stem), CFTypeRef(folder), CFTypeRef(name), CFTypeRef(sidecarURL)})
    if (ref) CFRelease(ref);
  return allowed;
}

int RemoveForImage(MetaData* metaData, CFURLRef image) {
  if (!CanRemove(metaData, image, CFSTR("xmp"))) return 0;
  CFURLRef url = nullptr;
  int result = QVFileMgrCreateSidecarPathForImage(image, &url);
  if (result == 0 && url)
    result = QVFileMgrDeleteFile(url);
  else if (result == 0)
    result = kQVResultInvalidRequest;
  Logged(result);
  if (url) CFRelease(url);
  return result;
}

int Write(MetaData* metaData, CFURLRef url, CFStringRef imageExtension, int32_t flags, CFIndex* outBytes) {
  // Cleared first, so the early returns report 0 bytes.
  if (outBytes) *outBytes = 0;
  // Null metadata is passed on purpose: here the field inside the existing file alone decides. An
  // image without an extension skips the test.
  if (imageExtension && BelongsElsewhere(nullptr, url, imageExtension)) {
    // The sidecar of the other file of a pair is not taken over.
    QVLogUTF8("Sidecar belongs to another image of the same name; not overwritten.");
    QV_LOG_EVENT(kQVResultUnsupported);
    return kQVResultUnsupported;
  }
  // Raw XMP already held by the metadata wins over the file; the file is loaded as the base only
  // when there is none and the flag asks for it.
  if (!metaData->GetRawXMP() && (flags & kQVMetaDataSidecarMergeExisting)) {
    CFDataRef existing = nullptr;
    if (ReadFile(url, &existing) == 0 && existing && CFDataGetLength(existing) > 0) metaData->SetRawXMP(existing);
    if (existing) CFRelease(existing);
  }
  CFDataRef packet = nullptr;
  int result = metaData->CreateXMPForSidecar(&packet, imageExtension, true);
  if (result != 0) {
    Logged(result);
    return result;
  }
  if (!packet) return kNothingWritten;
  // The same limit as in ReadFile, so a packet that is written can also be read back.
  if (CFDataGetLength(packet) > kQVMetaDataXMPMaxBytes) {
    result = kQVResultUnsupported;
  } else {
    result = QVFileMgrWriteFileContents(packet, url);
    if (result == 0 && outBytes) *outBytes = CFDataGetLength(packet);
  }
  Logged(result);
  CFRelease(packet);
  return result;
}

}  // namespace sidecar
