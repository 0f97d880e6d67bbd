// Creating folders, deleting, moving, copying, replacing and trashing items.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "BaseFileCopy.h"
#include "BaseFileMgrUtil.h"
#include "BaseTrash.h"
#include "CBaseCoreFile.h"
#include "QVLog.h"

namespace {

// "/a/b" gives "/a", "/a" gives "/", and a bare "a" gives ".". A final slash would only be cut
// off, "/a/" giving "/a", so callers strip it first.
std::string ParentOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Paths of a source and a destination URL; false (1005 logged) when either is missing.
bool TwoPaths(CFURLRef source, CFURLRef destination, std::string* from, std::string* to) {
  if (!source || !destination) {
    QV_LOG_EVENT(kQVResultBadParam);
    return false;
  }
  // A URL that has no path also gives false, but without a log entry. Callers test for null
  // themselves beforehand and so can report this case as ENOENT.
  return BaseURLToPath(source, from) && BaseURLToPath(destination, to);
}

}  // namespace

// A null URL is accepted as nothing to do and returns 0.
int CBaseCoreFile::CreateDirectory(CFURLRef url) {
  if (!url) return 0;
  std::string path;
  if (!BaseURLToPath(url, &path)) return ENOENT;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  // Every missing folder from the URL upward, outermost first.
  std::vector<std::string> missing;
  // With only "/a" present, "/a/b/c" lists "/a/b" and then "/a/b/c". The walk ends at the first
  // folder that exists, or at "/" or ".".
  for (std::string p = path; !p.empty() && p != "/" && p != "." && !PathExists(p); p = ParentOf(p))
    missing.insert(missing.begin(), p);
  // A umask of 022 gives 0755 here; folders in private locations get 0700 instead.
  mode_t open = 0777 & ~BaseGetUmask();
  for (const std::string& p : missing) {
    std::string name = NameOf(p);
    // A ".." cannot be created as a folder. Folders listed before it have been made by then and
    // stay.
    if (name == "..") return EINVAL;
    // EEXIST is no failure: PathExists reports folders on a network volume as missing, so ones
    // that are already there can be in the list, and another process may have made one since.
    if (mkdir(p.c_str(), BaseIsPrivateLocation(p) ? 0700 : open) != 0 && errno != EEXIST) return errno;
  }
  return 0;
}

// Deleting what is already gone succeeds, so the call can be repeated; a URL without a path also
// returns 0. DeleteFolder, in contrast, reports ENOENT in both cases.
int CBaseCoreFile::DeleteFile(CFURLRef url) {
  std::string path;
  if (!BaseURLToPath(url, &path)) return 0;
  int err = BaseRemoveItem(path);
  if (err == 0 || err == ENOENT) BaseReplacementItemLeft(path);  // gone either way
  return err == ENOENT ? 0 : err;
}

int CBaseCoreFile::DeleteFolder(CFURLRef url) {
  std::string path;
  if (!BaseURLToPath(url, &path)) return ENOENT;
  return BaseRemoveItem(path);
}

int CBaseCoreFile::MoveFile(CFURLRef source, CFURLRef destination) {
  std::string from, to;
  if (!source || !destination) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  int err = TwoPaths(source, destination, &from, &to) ? BaseMoveItem(from, to) : ENOENT;
  // This has to follow the move, because a replacement folder is removed only once it is empty.
  if (err == 0) BaseReplacementItemLeft(from);
  if (err) {
    std::fprintf(stderr, "MoveFile failed Error %d \"%s\", { source = \"%s\"; destination = \"%s\"; }\n", err,
                 std::strerror(err), from.c_str(), to.c_str());
  }
  return err;
}

int CBaseCoreFile::CopyFile(CFURLRef source, CFURLRef destination) {
  std::string from, to;
  if (!source || !destination) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  if (!TwoPaths(source, destination, &from, &to)) return ENOENT;
  // The source stays where it is, so a replacement folder holding it must stay too and
  // BaseReplacementItemLeft is not called.
  return BaseCopyItem(from, to);
}

int CBaseCoreFile::CopyFileNoReplace(CFURLRef source, CFURLRef destination) {
  std::string from, to;
  if (!source || !destination) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  if (!TwoPaths(source, destination, &from, &to)) return ENOENT;
  return BaseCopyFileNoReplace(from, to);
}

// outURL may be null. When given, it is cleared first, so every failure leaves it null, and on
// success it receives the destination URL retained for the caller.
int CBaseCoreFile::ReplaceFileWithFile(CFURLRef source, CFURLRef destination, CFURLRef* outURL) {
  if (outURL) *outURL = nullptr;
  std::string from, to;
  if (!source || !destination) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  if (!TwoPaths(source, destination, &from, &to)) return ENOENT;
  // One rename puts the new item in place: the destination is never missing or half written.
  if (rename(from.c_str(), to.c_str()) == 0) {
    // An item written at a path from CreateUniqueFileNameTemp usually ends here: it has left its
    // replacement folder, which can now go.
    BaseReplacementItemLeft(from);
    if (outURL) *outURL = static_cast<CFURLRef>(CFRetain(destination));
    return 0;
  }
  // errno is saved at once because the logging call may change it. Only EXDEV, a rename across
  // volumes, is worth another try.
  int err = errno;
  if (err != EXDEV) {
    QVLog(CFSTR("CBaseCoreFile::ReplaceFileWithFile %s"), std::strerror(err));
    return err;
  }
  // Another volume: copy the source beside the destination first, then rename that copy over
  // it, so the destination is replaced only once the whole new item is there.
  std::string stem = ParentOf(to) + "/." + NameOf(to) + ".replace-" + std::to_string(getpid()) + "-";
  std::string temp;
  int copyErr = EEXIST;
  // copyErr starts as EEXIST to enter the loop, and only a taken name leads to the next number;
  // any other result ends it. Process 42 replacing "/d/a.jpg" tries "/d/.a.jpg.replace-42-0", then
  // "-1", up to "-999".
  for (int n = 0; copyErr == EEXIST && n < 1000; ++n) {
    temp = stem + std::to_string(n);
    copyErr = BaseCopyItem(from, temp);
  }
  if (copyErr) {
    QV_LOG_EVENT(copyErr);
    return copyErr;
  }
  if (rename(temp.c_str(), to.c_str()) != 0) {
    // errno is kept before the clean-up can overwrite it. Only the temporary copy is removed; the
    // source is still in place for another attempt.
    int renameErr = errno;
    BaseRemoveItem(temp);
    QV_LOG_EVENT(renameErr);
    return renameErr;
  }
  if (int removeErr = BaseRemoveItem(from))
    QV_LOG_EVENT(removeErr);  // the new item is in place all the same
  else
    BaseReplacementItemLeft(from);
  if (outURL) *outURL = static_cast<CFURLRef>(CFRetain(destination));
  return 0;
}

int CBaseCoreFile::RecycleItemCopy(CFURLRef url, CFURLRef* outURL) {
  if (!url || !outURL) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  *outURL = nullptr;
  std::string path, trashed;
  if (!BaseURLToPath(url, &path)) return ENOENT;
  int err = BaseTrashItem(path, &trashed);
  if (err) return err;
  struct stat st;
  // lstat looks at the item itself, so a trashed link to a folder gets a file URL, not a folder
  // URL.
  bool folder = lstat(trashed.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  *outURL = BaseCreateURLFromPath(trashed, folder);
  return *outURL ? 0 : kQVResultFailed;
}

bool CBaseCoreFile::CanRecycleItem(CFURLRef url) {
  if (!url) {
    QV_LOG_EVENT(kQVResultBadParam);
    return false;
  }
  std::string path;
  if (!BaseURLToPath(url, &path)) {
    QV_LOG_EVENT(kQVResultInvalidRequest);
    return false;
  }
  return BaseTrashCanTrash(path);
}

int CBaseCoreFile::RestoreRecycledItem(CFURLRef formerURL, CFURLRef trashURL) {
  int err = MoveFile(trashURL, formerURL);
  std::string trashed;
  // The trash record is dropped only after the move has worked, so a failed restore leaves it for
  // another attempt. Null URLs are refused in MoveFile and never get this far.
  if (err == 0 && BaseURLToPath(trashURL, &trashed)) BaseTrashForget(trashed);
  return err;
}
