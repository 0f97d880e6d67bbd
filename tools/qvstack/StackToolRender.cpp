// A render of qvstack's into its output file.
#include "StackToolRender.h"

#include <QElapsedTimer>

#include "PCStackDocCtrlr.h"
#include "StackToolIO.h"

namespace qvstack {

// Renders an open document with the given options, keeps the image and the stage times in result,
// and writes the picture to the output path. makeParams comes first, so a bad profile or depth
// fails before anything is rendered.
int RenderToFile(PCStackDocCtrlr* doc, const OutputOptions& output, RenderResult& result, QString* error) {
  QVCoreStackCreateImageParams params;
  if (int err = output.makeParams(params, error)) return err;
  // The request points into result, so result must stay in place during createImage.
  params.stats = &result.stats;
  QVCoreImage* made = nullptr;
  if (int err = doc->createImage(params, made)) {
    *error = QStringLiteral("render failed");
    return err;
  }
  result.image = QVRef<QVCoreImage>(made);
  QElapsedTimer writing;
  // The time covers making the file's profile as well as the write, and is stored even when the
  // write fails: 2500000 ns gives 2.5 ms.
  writing.start();
  QVColorProfileRef profile = output.createFileProfile();
  const int err = WriteImage(made->image(), profile, output.out);
  if (profile) QVColorProfileRelease(profile);
  result.writeMs = double(writing.nsecsElapsed()) / 1e6;
  if (err) *error = QStringLiteral("cannot write ") + output.out;
  return err;
}

QJsonObject StageTimes(const QVCoreStackRenderStats& stats) {
  return QJsonObject{{"decode", stats.decodeMs},     {"mips", stats.mipsMs},
                     {"geometry", stats.geometryMs}, {"geometryCpu", stats.geometryCpuMs},
                     {"develop", stats.developMs},   {"output", stats.outputMs},
                     {"render", stats.totalMs}};
}

}  // namespace qvstack
