// One message of the preset and sidecar service's change bus: what changed (kind), for which
// photo and preset, and who made the change; listeners receive them in batches.
#pragma once

#include <QByteArray>
#include <QString>

struct QVNDServiceMsg {
  // 202 a preset was saved, 203 a photo's settings changed, 204 a preset was deleted, 205 a
  // category was saved, 206 one was deleted, 208 a photo's settings removed, 211 a photo's sidecar
  // is wanted anew (QVNDService::kMsgSidecarWanted).
  int kind = 0;
  QString guid;
  QByteArray presetID;
  QString context;
};
