// The private home a test tool runs in.
#include "ToolHome.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

namespace moduletest {

// Changes the environment of the whole process, so it belongs before any code that reads these
// variables, and the folder must outlive their use.
bool UseToolHome(const QTemporaryDir& home) {
  if (!home.isValid()) return false;
  setenv("ZELK_HOME", home.path().toLocal8Bit().constData(), 1);
  const QString runtime = home.path() + QStringLiteral("/runtime");
  if (!QDir().mkpath(runtime) ||
      !QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
    return false;
  // Set last, so a failed runtime folder leaves XDG_RUNTIME_DIR as it was.
  setenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit().constData(), 1);
  return true;
}

}  // namespace moduletest
