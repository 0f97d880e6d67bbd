// The recorded hand-offs of opening.
#include "PendingOpenHandOffs.h"

namespace {
// Keeps the recorded hand-offs in one list, made on first use, which recording, reading and
// clearing share; calls() returns a copy.
QStringList& Calls() {
  static QStringList sCalls;
  return sCalls;
}
}  // namespace

void PendingOpenHandOffs::browseSetupExternalFolder(const QVQtPath& folder) {
  Calls().append(QStringLiteral("external ") + folder.path());
}

QStringList PendingOpenHandOffs::calls() { return Calls(); }

void PendingOpenHandOffs::clear() { Calls().clear(); }
