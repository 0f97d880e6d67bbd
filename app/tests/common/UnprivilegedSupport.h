// Folders that cannot be written, for tests that run without root's right to pass file
// permissions (a test folder with an UNPRIVILEGED file): a folder made read-only, and whether it
// refuses this process.
#pragma once

#include <QDir>
#include <QFile>
#include <QString>


namespace apptest {

// Makes folder (and its parents) and takes its write permission away (0555).
inline bool MakeReadOnlyFolder(const QString& folder) {
  if (!QDir().mkpath(folder)) return false;
  return QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                           QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
}

// Gives folder its write permission back (the temporary folder can then be removed).
inline void MakeWritable(const QString& folder) {
  QFile::setPermissions(folder, QFile::permissions(folder) | QFileDevice::WriteOwner);
}

// True when a file cannot be made in the read-only folder (as any user but root, or root
// without the right to pass permissions, as scripts/unprivileged.sh runs the binary).
inline bool ReadOnlyFolderRefuses(const QString& folder) {
  const QString probe = folder + "/.probe";
  QFile file(probe);
  if (!file.open(QIODevice::WriteOnly)) return true;
  file.close();
  QFile::remove(probe);
  return false;
}

// The reason a case skips where its process can write into a read-only folder.
constexpr const char* kWritesEverywhere =
    "this process writes into read-only folders (root with CAP_DAC_OVERRIDE; the test's ctest entry runs it "
    "through scripts/unprivileged.sh, which drops that right)";

}  // namespace apptest
