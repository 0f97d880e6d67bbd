// One render of an open edit document into the output file the options name: the request made of
// the options, the document controller's image, the file written with its profile.
#pragma once

#include <QJsonObject>
#include <QString>

#include "CBaseCore.h"
#include "QVCoreImage.h"
#include "QVCoreStackRenderStats.h"
#include "StackToolArgs.h"

class PCStackDocCtrlr;

namespace qvstack {

struct RenderResult {
  QVRef<QVCoreImage> image;
  QVCoreStackRenderStats stats;
  double writeMs = 0;
};

// 0, or the failing code with error saying what failed.
int RenderToFile(PCStackDocCtrlr* doc, const OutputOptions& output, RenderResult& result, QString* error);
// The stage times of a render as JSON (milliseconds).
QJsonObject StageTimes(const QVCoreStackRenderStats& stats);

}  // namespace qvstack
