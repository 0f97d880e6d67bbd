// The one recursive copier of files and folders: data, permissions, times and extended
// attributes (access-control lists included), links copied as links, a status callback.
#pragma once

#include <string>

// Steps reported to the status callback.
enum class BaseCopyWhat { kFile = 1, kFolder = 2, kLink = 3 };
enum class BaseCopyStage { kStart = 1, kFinish = 2 };

// Called at the start and the finish of every item copied; a non-zero answer stops the
// copy, which then fails with 1007 (cancelled).
typedef int (*BaseCopyCallback)(BaseCopyWhat what, BaseCopyStage stage, const std::string& source,
                                const std::string& target, void* context);

// Deepest folder nesting a copy follows; deeper trees fail with ELOOP.
constexpr int kBaseCopyMaxDepth = 256;

// Copies source to target, folders with their contents. The target must not exist (EEXIST),
// and a folder cannot be copied into itself (EINVAL). On failure the partial target is
// removed. 0, 1007 when the callback stopped it, or the system error number.
int BaseCopyItem(const std::string& source, const std::string& target, BaseCopyCallback callback = nullptr,
                 void* context = nullptr);

// Copies the regular file source (data, permissions, times, extended attributes) to target, which
// gets its name only once the copy is whole and never replaces anything (EEXIST). EOPNOTSUPP,
// with nothing made, when source is not a regular file or target's file system cannot hold a file
// without a name (the caller copies another way). 0 or the system error number.
int BaseCopyFileNoReplace(const std::string& source, const std::string& target);

// Moves source to target, which must not exist (EEXIST): one rename on the same volume; across
// volumes a copy (as BaseCopyItem) under a hidden free name beside the target, compared with the
// source file by file (kind, size, bytes, link targets, folder entries) and flushed to its disk,
// then renamed into place without replacing, and only then the removal of the source; a failed
// copy, a difference (EIO) or a taken target removes the copy and leaves the source untouched;
// when the final removal fails its error is returned and the complete copy is kept. 0 or the
// system error number.
int BaseMoveItem(const std::string& source, const std::string& target);

// Removes an item, folders with their contents, never following links. 0 or the system
// error number (ENOENT for a missing item).
int BaseRemoveItem(const std::string& path);
