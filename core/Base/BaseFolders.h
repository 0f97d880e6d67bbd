// The one place where the system's folder kinds become folders of this Linux user; every
// folder look-up of the core (special folders, trash, temporary files) goes through here.
#pragma once

#include <string>

// Where each kind lies. H is the home: $ZELK_HOME when that variable is set (and not
// empty), else $HOME, else the home of the password entry.
//
//   kind                 with ZELK_HOME set              without it
//   kHome                $ZELK_HOME                      $HOME
//   kDataHome            H/.local/share                  $XDG_DATA_HOME or H/.local/share
//   kConfigHome          H/.config                       $XDG_CONFIG_HOME or H/.config
//   kCacheHome           H/.cache                        $XDG_CACHE_HOME or H/.cache
//   kSharedData          <data home>/zelk-shared         <data home>/zelk-shared
//   kRuntime             H/.run (made 0700)              $XDG_RUNTIME_DIR, else kTemporary
//   kTemporary           H/tmp (made 0700)               ($TMPDIR or /tmp)/zelk-<uid> (made 0700)
//   kPictures            XDG_PICTURES_DIR of <config home>/user-dirs.dirs, else H/Pictures
//   kDocuments           XDG_DOCUMENTS_DIR ..., else H/Documents
//   kDesktop             XDG_DESKTOP_DIR ..., else H/Desktop
//   kDownloads           XDG_DOWNLOAD_DIR ..., else H/Downloads
//   kTrash               <data home>/Trash
//   (group container)    <data home>/Group Containers/<group id> (BaseFoldersGetContainerSupport)
//   kApplications        H/opt                           /opt
//   kSystemApplications  H/usr/lib                       /usr/lib
//
// XDG variables that do not hold an absolute path are ignored, as the XDG rules ask. With
// ZELK_HOME set the XDG variables are not read at all, and a user-dirs entry is taken only
// when it lies inside ZELK_HOME, so nothing resolves outside it. The shared ("system
// domain") scope is a writable per-user folder: on this platform nothing is shared between
// users. Paths carry no trailing "/". Only the kinds marked "made 0700" are created here.
//
// The CoreFoundation layer may not call the core, yet keeps its preference files below the
// same config home: platform/cf/src/CFPreferencesFileStore.cpp repeats the kConfigHome rule
// above. Change the two together.
enum class BaseFolderKind {
  kHome,
  kDataHome,
  kConfigHome,
  kCacheHome,
  kSharedData,
  kRuntime,
  kTemporary,
  kPictures,
  kDocuments,
  kDesktop,
  kDownloads,
  kTrash,
  kApplications,
  kSystemApplications
};

// The folder of that kind; empty only when no home can be found at all.
std::string BaseFoldersGetPath(BaseFolderKind kind);

// The application-support folder of a sandboxed process: the group container of groupID,
// "<data home>/Group Containers/<groupID>", followed by "Library/Application Support".
// Under ZELK_HOME like every other folder; not created here.
std::string BaseFoldersGetContainerSupport(const std::string& groupID);

// True when ZELK_HOME is set: every folder then lies under it.
bool BaseFoldersHomeIsOverridden();

// path as a private folder of this user: made 0700 when missing (see BaseFoldersCreatePrivate),
// taken only when it is a real folder that this user owns, and narrowed to 0700. False when it
// cannot be had.
bool BaseFoldersEnsurePrivateOwned(const std::string& path);

// Creates path and its missing parents as private folders (0700), never following a
// symbolic link for the folders it creates; an existing final folder must be a real folder
// (not a link). 0 or the system error number.
int BaseFoldersCreatePrivate(const std::string& path);

// Removes a private folder this user's processes made for themselves and no longer need: only
// a real folder (a link is never followed) owned by this user with mode 0700. It is opened
// without following links and checked again through the open handle; the regular files of
// this user directly inside it are removed by name within that handle (nothing outside it can
// be reached by a link swapped in), then the folder, which stays when anything else is left in
// it. True when the folder is gone.
bool BaseFoldersRemovePrivate(const std::string& path);
