// The private home a test tool runs in: ZELK_HOME set to a temporary folder, with a 0700
// runtime folder inside it for XDG_RUNTIME_DIR, so a tool never touches the real home.
#pragma once

class QTemporaryDir;

namespace moduletest {

// Points ZELK_HOME and XDG_RUNTIME_DIR into the folder; false when it or the runtime folder
// cannot be made.
bool UseToolHome(const QTemporaryDir& home);

}  // namespace moduletest
