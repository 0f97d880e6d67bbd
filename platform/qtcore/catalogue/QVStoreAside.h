// What stands at a store's file name (a file, a link to one, or something no store can be) and
// the damaged file set aside beside itself under a name with the date, for the catalogue and the
// edit-settings store alike.
#pragma once

#include <QString>

namespace QVStoreAside {

enum class Kind {
  kMissing,     // nothing at the name
  kFile,        // a regular file
  kLinkToFile,  // a symbolic link whose target is a regular file (a store on another disk)
  kOther,       // a folder, FIFO, device or socket, or a link to one, or a link that leads nowhere
};

// What stands at path; for kLinkToFile, target is the file it leads to (resolved whole); for
// kOther, what describes it ("a folder", "a FIFO", "a device", "a link to a folder", ...).
Kind kindOf(const QString& path, QString* target = nullptr, QString* what = nullptr);

// A free name beside path for its damaged file: "<path>.damaged-<UTC yyyyMMddhhmmsszzz>", with
// "-2", "-3" ... after the stamp while one is taken.
QString freeName(const QString& path);

// Sets what stands at path aside under freeName(path); the name, empty when it failed. A regular
// file gets a second name (path goes on naming it until a new file replaces it), and so do its
// write-ahead log and its rollback journal; anything else (a folder, a FIFO, a device, a link) is
// renamed as it is: never opened, its target untouched.
QString setAside(const QString& path);

}  // namespace QVStoreAside
