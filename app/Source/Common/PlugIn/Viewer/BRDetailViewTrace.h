// The single-photo view's lines of the start-up trace (test tooling): "detail: <probe> ...",
// written only with the trace switched on.
#pragma once

#include <QString>

#include "HMUtils.h"
#include "QVExploreService.h"
#include "QVQtPath.h"

namespace BRDetailViewTrace {
inline bool on() { return HMUtils::startupTraceEnabled(); }
inline void line(const QString& text) {
  if (on()) HMUtils::extraLoggingForStartupCrash(QStringLiteral("detail: ") + text);
}
// The photo's path for a line; empty when the catalogue does not know it.
inline QString pathOf(const QVExploreKey& key) {
  if (!on()) return {};
  QVExploreService* service = QVExploreService::sharedInstance();
  QVQtPath path;
  if (!service || service->pathFromKey(key, &path) != 0) return {};
  return path.path();
}
}  // namespace BRDetailViewTrace
