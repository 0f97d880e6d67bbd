// What the file operations need to know of the files they work on: the companions that go with a
// photo (its raw's JPEG twin, XMP and settings sidecars), the kinds of file they refuse, free names.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

class HMFileUtils {
 public:
  // The files that go with the photo or folder at path, the photo first: a raw's JPEG twin (the
  // same base name, ".jpg" or ".jpeg" in any case), the XMP sidecar ("<base>.xmp", any case) and
  // the settings sidecar ("<base>.zelk"), each only where it lies beside it (the sidecars as
  // HMFileOpXMPTools and HMFileOpZelkTools find them). A JPEG whose raw lies beside it takes no
  // sidecar (they are the raw's). forTrash: the XMP only where it goes to the Trash with the photo.
  // listings: the folders' names listed once for the calls that share it (the groups of one
  // operation, built before anything moves); null: listed for this call.
  static QStringList groupOf(const QString& path, bool forTrash, QHash<QString, QStringList>* listings = nullptr);
  // Whether the file name has a raw or video extension.
  static bool isRaw(const QString& path);
  static bool isVideo(const QString& path);
  // Why the item at path cannot take part (a FIFO, socket or device, or nothing there): "" when
  // it can (a file, a folder or a symbolic link, which is never followed).
  static QString kindProblem(const QString& path);
  // A source of an operation taken as it lies: 1006 with the reason (kindProblem's) when it is
  // gone or no file, folder or link; else 0, with *folder true for a folder (a link is no folder).
  static int takeSource(const QString& path, bool* folder, QString* reason);
  // Whether something (a dangling link too) lies at path.
  static bool taken(const QString& path);
  // The part of a file name the group shares (up to the last "."), and the rest.
  static QString stemOf(const QString& name);
  static QString tailOf(const QString& name);
  // The entries among a folder's file names whose name is stem + "." + one of extensions (lower
  // case; compared without regard to case), as paths in folder, in the names' order.
  static QStringList namedBeside(const QStringList& names, const QString& folder, const QString& stem,
                                 const QStringList& extensions);
  // New paths for the group's files in folder: each its tail after one stem, the first of
  // "stem suffix", "stem suffix 2" ... ("stem", "stem 2" ... without suffix) under which no file
  // of the group is taken nor listed in avoid; empty when none is found in 9,999 tries.
  static QStringList freeNames(const QStringList& paths, const QString& folder, const QString& stem,
                               const QString& suffix, const QStringList& avoid = {});
  // Copies the file, link or folder from to the new path to, never replacing: a file written
  // without a name in to's folder and linked in once whole, else made under a private temporary
  // name on to's volume and renamed into place by a rename that never replaces. 0 or the system
  // error number (EEXIST when to is taken); nothing left behind.
  static int copyNoReplace(const QString& from, const QString& to);
  // The core's disk steps by path, each 0 or the system error number: a move that never replaces
  // (one rename on one volume), the item into the Trash (its path there in *trashed), an item
  // back from the Trash to a free place, an item removed for good.
  static int moveNoReplace(const QString& from, const QString& to);
  static int trash(const QString& path, QString* trashed);
  static bool canTrash(const QString& path);
  // Tests stand for a volume without a Trash (null: the core answers).
  static void setCanTrashForTesting(std::function<bool(const QString&)> answer);
  static int restore(const QString& trashed, const QString& to);
  static int removeForGood(const QString& path);
  // The size and modification time of the item at path (not followed), to tell a changed file.
  static bool stamp(const QString& path, qint64* size, qint64* modifiedNs);
  // Whether an operation may begin, before a byte moves: 1056 when a folder it writes to (into;
  // the sources' own folders when they are removed from there) cannot be written by this user;
  // 1079 when what it writes (the sources, folders counted whole, links not followed) does not fit
  // in the room free on into's volume (written: copies, or moves to another volume); 1026 when
  // into is a link to a folder elsewhere; 1016 when it is gone; 1006 when a source is no file, folder or link. 0 when
  // it may, else the code with the reason for the user.
  static int preflight(const QStringList& sources, const QString& into, bool copies, bool removesSources,
                       QString* reason);
  // The bytes free for this user on the volume of path (-1 when unknown); tests stand for a full
  // volume (null: the system answers).
  static qint64 freeBytes(const QString& path);
  static void setFreeBytesForTesting(std::function<qint64(const QString&)> answer);
};
