// The static file-system operations behind the QVFileMgr functions: each method is one
// exported function (same arguments, same results); the C layer only adds the guard.
#pragma once

#include "BaseFD.h"

#include <CoreFoundation/CFArray.h>
#include <CoreFoundation/CFData.h>
#include <CoreFoundation/CFString.h>
#include <CoreFoundation/CFURL.h>

#include <cstdint>
#include <string>

#include "QVFileMgr.h"

class CBaseCoreFile {
 public:
  // Paths and special folders.
  static int GetFolderPathCopy(CFStringRef bundleID, QVFolderType type, CFStringRef relativePath, CFURLRef* outURL);
  static int GetResourceURLCopy(CFStringRef name, CFStringRef type, CFStringRef subfolder, CFURLRef* outURL);
  static CFURLRef CreateFileSystemRepresentation(const char* path, bool isFolder);
  static CFURLRef CreateFileSystemRepresentationFromUnichar(const UniChar* chars, CFIndex count, bool isFolder);
  static CFStringRef GetFileSystemRepresentationCopy(CFURLRef url);
  static char* GetFileSystemRepresentationUTF8Copy(CFURLRef url);
  static UniChar* GetFileSystemRepresentationUnicharCopy(CFURLRef url);
  static CFURLRef CreatePathAppendingPartialPath(CFURLRef folder, CFStringRef relativePath);
  static CFURLRef CreateCopyReplacingLastPathComponent(CFURLRef url, CFStringRef name, bool isFolder);
  static int ResolveLink(CFURLRef url, CFURLRef* outURL);

  // Names.
  static CFStringRef GetNormalizedExtNameCopy(CFStringRef fileName);
  static CFStringRef GetNormalizedExtCopy(CFURLRef url);
  static CFStringRef GetFileNameNoExtCopy(CFURLRef url);
  static void StripFileExt(CFMutableStringRef string);
  static CFStringRef CreateLegalFileName(CFStringRef name);
  static CFURLRef CreateUniquePathName(CFURLRef folder, CFStringRef name, bool splitExtension, CFStringRef suffix,
                                       CFArrayRef avoid);
  static int CreateUniqueFileNameTemp(CFURLRef onVolume, CFStringRef name, CFStringRef suffix, CFURLRef* outURL);
  static int CreateSidecarPathForImage(CFURLRef imageURL, CFURLRef* outURL);

  // Existence and information.
  static bool PathExists(CFURLRef url);
  static bool PathExists(const std::string& path);
  static bool IsDir(CFURLRef url);
  static int GetFolderWritable(CFURLRef url, bool* outWritable);
  static int GetBytesFreeFromPath(CFURLRef url, uint64_t* outBytes);
  static int GetFileVersionInfoCopy(CFURLRef bundleURL, CFStringRef* outName, _QVVersionInfo* outVersion);
  static CFStringRef GetVolumeDisplayNameCopy(CFStringRef path);
  static CFStringRef GetVolumeUUIDCopy(CFURLRef url);
  // Size in bytes by opening the file and seeking to its end; -1 for null or failure.
  static int64_t GetFileSize(CFURLRef url);

  // Whole files.
  static int GetFileContentsCopy(CFURLRef url, CFDataRef* outData);
  // The same for files the system exchanges with its other processes: opened without
  // following a link and without blocking, a regular file only (EINVAL otherwise) of at
  // most maxBytes (EFBIG otherwise).
  static int GetSmallFileContentsCopy(CFURLRef url, size_t maxBytes, CFDataRef* outData);
  static int WriteFileContents(CFDataRef data, CFURLRef url);
  static int WriteFileContentsPath(CFDataRef data, const std::string& path);
  // The same, but the file ends with exactly newMode (0600 for the system's own private
  // files), set on the temporary file before it is renamed into place.
  static int WriteFileContentsPath(CFDataRef data, const std::string& path, mode_t newMode);

  // Creating, copying, moving and deleting.
  static int CreateDirectory(CFURLRef url);
  static int DeleteFile(CFURLRef url);
  static int DeleteFolder(CFURLRef url);
  static int MoveFile(CFURLRef source, CFURLRef destination);
  static int CopyFile(CFURLRef source, CFURLRef destination);
  static int CopyFileNoReplace(CFURLRef source, CFURLRef destination);
  static int ReplaceFileWithFile(CFURLRef source, CFURLRef destination, CFURLRef* outURL);
  static int RecycleItemCopy(CFURLRef url, CFURLRef* outURL);
  static bool CanRecycleItem(CFURLRef url);
  static int RestoreRecycledItem(CFURLRef formerURL, CFURLRef trashURL);

  // Listing.
  static int GetFolderContentsCopy(CFURLRef folder, CFArrayRef extensions, QVFileSortOrder order, CFArrayRef* outArray);
  static int GetFolderPathsCopy(CFURLRef folder, CFArrayRef extensions, QVFileSortOrder order, CFArrayRef* outArray);
};

// Helpers the file units share.
// The extension of a single name: the text after its last "." when that "." is not the
// first character; npos when there is none.
size_t BaseFileExtensionDot(const std::string& name);
// The sidecar path of an image path (see CreateSidecarPathForImage).
std::string BaseSidecarPath(const std::string& imagePath);
// Called once an item has left itemPath (moved, replaced onto its target or deleted): when
// itemPath lay in a replacement folder of CreateUniqueFileNameTemp, that folder is removed
// once empty, and the ".zelk-replace-<uid>" folder holding it too when that empties.
void BaseReplacementItemLeft(const std::string& itemPath);
// The candidate name of the unique-name rule for counter i.
std::string BaseUniqueCandidate(const std::string& stem, const std::string& extension, const std::string* suffix,
                                long counter);
// Folders the system keeps for itself (below the data, config, cache and shared folders) are
// made 0700; other folders 0777 less the umask.
bool BaseIsPrivateLocation(const std::string& path);
