/* File system services: special folders, file URLs and POSIX paths, names (unique, legal,
   sidecar), whole-file contents, creating, copying, moving, replacing, trashing and listing. */
#ifndef QVCORE_QVFILEMGR_H
#define QVCORE_QVFILEMGR_H

#include <CoreFoundation/CFArray.h>
#include <CoreFoundation/CFData.h>
#include <CoreFoundation/CFString.h>
#include <CoreFoundation/CFURL.h>
#include "QVCoreTypes.h"

QV_EXTERN_C_BEGIN

/* Folder types of QVFileMgrGetFolderPathCopy and where they lie on this platform. Every
   user folder comes from one mapping (core/Base/BaseFolders.h): with ZELK_HOME set they all
   lie under it; without it they are the XDG folders of the user.
     0       Application Support  -> the XDG data home (~/.local/share)
     1, 2    shared Application Support -> <data home>/zelk-shared (per user, writable)
     3, 5, 10, 13  no folder
     4       Pictures (XDG user folder)          6   Documents (XDG user folder)
     7       <bundle>/Contents/Frameworks        8   <bundle>/Contents/PlugIns
             (without a Contents folder: <bundle>/Frameworks, <bundle>/PlugIns)
     9       applications: /opt                  11  system applications: /usr/lib
     12      the bundle's resources folder       14  the private temporary folder (0700)
     15      the folder holding the main bundle  16  the home folder
     17      type 2 followed by "Adobe/Plug-Ins/CC"
     18      the config home (~/.config; where the settings stores lie)
     19      the runtime folder ($XDG_RUNTIME_DIR; lock files of running programs), made 0700
   For 7, 8 and 12 the bundle is the one with the given identifier, or the main bundle.
   In a sandboxed process (QVProcessGetSandboxed) types 0, 1 and 2 all give the group
   container's application-support folder,
     <data home>/Group Containers/<kQVProductGroupContainer>/Library/Application Support,
   and type 17 that folder followed by "Adobe/Plug-Ins/CC"; the other types are unchanged. */
typedef int32_t QVFolderType;
enum {
  kQVFolderApplicationSupport = 0,
  kQVFolderSharedApplicationSupport = 1,
  kQVFolderSharedApplicationSupport2 = 2,
  kQVFolderPictures = 4,
  kQVFolderDocuments = 6,
  kQVFolderPrivateFrameworks = 7,
  kQVFolderBuiltInPlugIns = 8,
  kQVFolderApplications = 9,
  kQVFolderSystemApplications = 11,
  kQVFolderResources = 12,
  kQVFolderSystemColorProfiles = 13,
  kQVFolderTemporary = 14,
  kQVFolderMainBundleParent = 15,
  kQVFolderHome = 16,
  kQVFolderHostPlugIns = 17,
  kQVFolderConfigHome = 18,
  kQVFolderRuntime = 19
};

/* 1 sorts a listing by name; any other value keeps the order of the folder. */
typedef int32_t QVFileSortOrder;
enum { kQVFileSortNone = 0, kQVFileSortByName = 1 };

typedef struct _QVVersionInfo {
  int32_t major;
  int32_t minor;
  int32_t patch;
} _QVVersionInfo;

/* Platform failures are returned as system error numbers (errno values): ENOENT (2) for a
   missing item, EEXIST (17) for an existing destination, and so on. */

/* ---- paths and special folders ---- */
/* Always 0; *outURL is the folder (absolute, marked as a folder) with relativePath's parts
   appended as folder components, or NULL when the type gives no folder. Nothing is created
   except the private temporary folder of type 14. */
QV_EXPORT int QVFileMgrGetFolderPathCopy(CFStringRef bundleID, QVFolderType type, CFStringRef relativePath,
                                         CFURLRef* outURL);
/* 0; *outURL is the main bundle's resource, NULL when missing. */
QV_EXPORT int QVFileMgrGetResourceURLCopy(CFStringRef name, CFStringRef type, CFStringRef subfolder, CFURLRef* outURL);
QV_EXPORT CFURLRef QVFileMgrCreateFileSystemRepresentation(const char* path, bool isFolder);
/* NULL for null characters; text that makes no path logs "*** Could not convert path for: %s\n". */
QV_EXPORT CFURLRef QVFileMgrCreateFileSystemRepresentationFromUnichar(const UniChar* chars, CFIndex count,
                                                                      bool isFolder);
/* The POSIX path; NULL when it is longer than 1023 bytes. */
QV_EXPORT CFStringRef QVFileMgrGetFileSystemRepresentationCopy(CFURLRef url);
/* The same as UTF-8 text (free) or UTF-16 text (free), NUL-terminated. */
QV_EXPORT char* QVFileMgrGetFileSystemRepresentationUTF8Copy(CFURLRef url);
QV_EXPORT UniChar* QVFileMgrGetFileSystemRepresentationUnicharCopy(CFURLRef url);
/* relativePath split at "/", each part appended as a folder component; empty and "." parts
   are skipped, a ".." part refuses the whole path (NULL, 1005 logged). */
QV_EXPORT CFURLRef QVFileMgrCreatePathAppendingPartialPath(CFURLRef folder, CFStringRef relativePath);
QV_EXPORT CFURLRef QVFileMgrCreateCopyReplacingLastPathComponent(CFURLRef url, CFStringRef name, bool isFolder);
/* "/" (borrowed). */
QV_EXPORT CFStringRef QVFileMgrGetPathSeparator(void);
/* 0; the same URL with a new reference (no link is followed). */
QV_EXPORT int QVFileMgrResolveLink(CFURLRef url, CFURLRef* outURL);

/* ---- names ---- */
/* The text after the last ".", ASCII capitals lowered; "" for a name ending in "."; NULL without ".". */
QV_EXPORT CFStringRef QVFileMgrGetNormalizedExtNameCopy(CFStringRef fileName);
QV_EXPORT CFStringRef QVFileMgrGetNormalizedExtCopy(CFURLRef url);
QV_EXPORT CFStringRef QVFileMgrGetFileNameNoExtCopy(CFURLRef url);
/* Deletes from the last "." to the end. */
QV_EXPORT void QVFileMgrStripFileExt(CFMutableStringRef string);
/* " * / : < > ? \ | become blanks and trailing full stops go, so no separator, absolute path,
   "." or ".." survives; a name of full stops only becomes "" (functions that take a single
   name refuse "" as they refuse "." and ".."). */
QV_EXPORT CFStringRef QVFileMgrCreateLegalFileName(CFStringRef name);
/* A free name in folder: the stem, then " suffix" and a counter as needed, then the
   extension (split off when splitExtension), avoiding the URLs of avoid. name must be a
   single legal file name (no "/", not "." or ".."); otherwise NULL (1005 logged). */
QV_EXPORT CFURLRef QVFileMgrCreateUniquePathName(CFURLRef folder, CFStringRef name, bool splitExtension,
                                                 CFStringRef suffix, CFArrayRef avoid);
/* A free name (the unique-name rule, extension split, nothing to avoid; the file is not
   made) in a new private (0700) replacement folder on the volume of onVolume, so that
   QVFileMgrReplaceFileWithFile can rename the finished item onto its target. The folder lies in
   the private temporary folder when that is on the same volume, else in this user's
   ".zelk-replace-<uid>" folder at the top of the volume (beside onVolume when the top may not
   be written): never beside the user's file itself. Nothing stays behind: when the item leaves
   the folder through QVFileMgrReplaceFileWithFile, QVFileMgrMoveFile or QVFileMgrDeleteFile the
   folder is removed, and ".zelk-replace-<uid>" with it once empty. The folder is named for the
   process ("zelk-replace-<pid>-...") and noted (QVFileMgrNotePendingWrite): a killed process's
   goes at the next start (QVFileMgrRemoveAbandonedWrites) or the next call on that volume. 0,
   or the system error number with a NULL URL. */
QV_EXPORT int QVFileMgrCreateUniqueFileNameTemp(CFURLRef onVolume, CFStringRef name, CFStringRef suffix,
                                                CFURLRef* outURL);
/* The XMP sidecar of an image: the extension of the last path component replaced by ".xmp",
   ".xmp" appended when it has none. 0, NULL when no path can be made. */
QV_EXPORT int QVFileMgrCreateSidecarPathForImage(CFURLRef imageURL, CFURLRef* outURL);

/* ---- existence and information ---- */
/* Under a mount root (/media, /run/media, /mnt) only local volumes are looked at; an item on
   a network volume there counts as missing. Links are followed. */
QV_EXPORT bool QVFileMgrPathExists(CFURLRef url);
QV_EXPORT bool QVFileMgrIsDir(CFURLRef url);
/* 0 or 1025 (no path); *outWritable: may this user write there. */
QV_EXPORT int QVFileMgrGetFolderWritable(CFURLRef url, bool* outWritable);
/* 0 or the system error number; bytes available to unprivileged users. */
QV_EXPORT int QVFileMgrGetBytesFreeFromPath(CFURLRef url, uint64_t* outBytes);
/* 0, or -1 when no bundle can be made for the URL. */
QV_EXPORT int QVFileMgrGetFileVersionInfoCopy(CFURLRef bundleURL, CFStringRef* outName, _QVVersionInfo* outVersion);
/* The display name of the item at the POSIX path (its last component), or NULL. */
QV_EXPORT CFStringRef QVFileMgrGetVolumeDisplayNameCopy(CFStringRef path);
/* The upper-case file-system UUID of the volume holding url (/dev/disk/by-uuid); for a network
   volume the MD5 of what it is mounted from, each byte as "%x"; else NULL. */
QV_EXPORT CFStringRef QVFileMgrGetVolumeUUIDCopy(CFURLRef url);

/* ---- opening ---- */
/* Opens path with open(2)'s flags and creation mode (O_CLOEXEC added) as a regular file only:
   the open never blocks on a FIFO or a device, anything but a regular file is closed again
   before a byte is read or written (EISDIR for a folder, EINVAL for the rest), O_TRUNC is
   carried out only then, and the descriptor comes back blocking. 0 and *outFd (the caller
   closes it), or the system error number with *outFd -1. */
QV_EXPORT int QVFileMgrOpenRegularFile(const char* path, int flags, int mode, int* outFd);

/* ---- whole files ---- */
/* 0 or the system error number. */
QV_EXPORT int QVFileMgrGetFileContentsCopy(CFURLRef url, CFDataRef* outData);
/* Writes a unique temporary file in the same folder, closes it and renames it over the
   target, which is never truncated in place. A new file gets 0666 less the umask, a replaced
   one keeps its permissions. A target that is a FIFO, a device or a socket is refused with
   EINVAL (a folder with EISDIR) before a byte is written. 0 or the system error number. */
QV_EXPORT int QVFileMgrWriteFileContents(CFDataRef data, CFURLRef url);
QV_EXPORT int QVFileMgrWriteFileContentsPathUTF8(CFDataRef data, const char* path);
/* As above, for a file only its owner may read: 0600 from its first byte, also when it replaces
   a file that had wider permissions. */
QV_EXPORT int QVFileMgrWritePrivateFileContentsPathUTF8(CFDataRef data, const char* path);

/* ---- copies left by stopped writers ---- */
/* How long, in seconds, a writer's temporary copy must have stayed unchanged before a later
   write takes it for one left by a writer that was stopped part-way (killed, out of space). */
#define kQVFileMgrStaleCopySeconds 600
/* Whether a folder entry's name is one of the caller's own temporary copies. */
typedef bool (*QVFileMgrCopyNameTest)(const char* name, void* context);
/* Removes from the folder every regular file (never a link or folder) of this user whose name
   isCopy accepts and whose last change is more than graceSeconds old; what cannot be removed
   stays. Nothing is reported. */
QV_EXPORT void QVFileMgrRemoveStaleCopies(const char* folder, QVFileMgrCopyNameTest isCopy, void* context,
                                          int64_t graceSeconds);

/* ---- saves in progress ---- */
/* Notes that this process is about to make the temporary file or replacement folder at path
   (absolute; a hidden file whose name holds ".<pid>-", or "zelk-replace-<pid>-..."), so that
   the next start removes it should the process be killed first: the note's number for
   QVFileMgrForgetPendingWrite, or 0 when no note could be made (nothing stops the save). The
   first note of a process runs QVFileMgrRemoveAbandonedWrites first. */
QV_EXPORT uint64_t QVFileMgrNotePendingWrite(const char* path);
/* The noted item was renamed into place or removed; 0 is ignored. */
QV_EXPORT void QVFileMgrForgetPendingWrite(uint64_t note);
/* Removes at once what the saves of this user's ended processes left (the noted files and
   replacement folders that are this user's and named for the process that noted them) and
   their notes; a running process's stay. The number of items removed. Called at start. */
QV_EXPORT int QVFileMgrRemoveAbandonedWrites(void);

/* ---- a batch of saves ---- */
/* A save that renames its finished temporary file into place flushes the file first and then
   its folder (QVFileMgrSyncFolder), so that the rename reaches the disk too. Between Begin and
   End of a batch (nested, from any thread) the folders are flushed only once, when the
   outermost batch ends, each folder once: the files stay flushed before their rename, so a
   power cut leaves each one whole, old or new. */
QV_EXPORT void QVFileMgrBeginFolderSyncBatch(void);
QV_EXPORT void QVFileMgrEndFolderSyncBatch(void);
/* Flushes the folder at path now, or at the end of the batch that is open. */
QV_EXPORT void QVFileMgrSyncFolder(const char* path);

/* ---- creating, copying, moving, deleting ---- */
/* Creates the folder and its missing parents; 0 (also for NULL or an existing folder). */
QV_EXPORT int QVFileMgrCreateDirectory(CFURLRef url);
/* Removes an item, folders with their contents; a missing item counts as success. */
QV_EXPORT int QVFileMgrDeleteFile(CFURLRef url);
/* The same, but a missing item gives ENOENT. */
QV_EXPORT int QVFileMgrDeleteFolder(CFURLRef url);
/* Fails with EEXIST when the destination exists; across volumes the item is copied and the
   source removed. Failures are also written to stderr as "MoveFile failed ...". */
QV_EXPORT int QVFileMgrMoveFile(CFURLRef source, CFURLRef destination);
/* Copies recursively; EEXIST when the destination exists. */
QV_EXPORT int QVFileMgrCopyFile(CFURLRef source, CFURLRef destination);
/* Copies a regular file so that the destination's name appears only with the whole copy and never
   replaces anything (EEXIST): written without a name in the destination's folder, then linked in.
   EOPNOTSUPP, nothing made, for anything but a regular file or where that file system cannot do
   it (copy another way then). 0 or the system error number. */
QV_EXPORT int QVFileMgrCopyFileNoReplace(CFURLRef source, CFURLRef destination);
/* Replaces destination by source in one rename; across volumes source is first copied next
   to destination. 0 and *outURL = destination, or the failure. */
QV_EXPORT int QVFileMgrReplaceFileWithFile(CFURLRef source, CFURLRef destination, CFURLRef* outURL);
/* Moves the item to the user's trash (the freedesktop trash); 0 and its URL in the trash. */
QV_EXPORT int QVFileMgrRecycleItemCopy(CFURLRef url, CFURLRef* outURL);
QV_EXPORT bool QVFileMgrCanRecycleItem(CFURLRef url);
/* Moves an item from the trash back to its former URL and drops its trash record. */
QV_EXPORT int QVFileMgrRestoreRecycledItem(CFURLRef formerURL, CFURLRef trashURL);

/* ---- listing ---- */
/* *outArray (always made) holds one file record (CBaseFile) per entry not beginning with
   "."; extensions (strings, compared ignoring case) filters. 0 or the system error number. */
QV_EXPORT int QVFileMgrGetFolderContentsCopy(CFURLRef folder, CFArrayRef extensions, QVFileSortOrder order,
                                             CFArrayRef* outArray);
/* The same walk giving POSIX path strings; order 1 sorts the paths case-sensitively. */
QV_EXPORT int QVFileMgrGetFolderPathsCopy(CFURLRef folder, CFArrayRef extensions, QVFileSortOrder order,
                                          CFArrayRef* outArray);

QV_EXTERN_C_END

#endif
