// Test tooling: the sidecars of the files named on the command line embedded as a user meets it
// (the question, the progress window, a refusal or a failure in its box), for the program test.
// Usage: sidecar_embed FILE...   (exit 0 written, 3 refused or not asked to go on, 4 a write failed)
#include <QApplication>
#include <QStringList>

#include "HMEmbedFromSidecar.h"
#include "HMUtils.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QStringList paths = app.arguments().mid(1);
  HMEmbedFromSidecar embed(paths);
  if (!embed.preflight(true, nullptr)) {
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("metadata: sidecar embed not run"));
    return 3;
  }
  return embed.burn(nullptr) == 0 ? 0 : 4;
}
