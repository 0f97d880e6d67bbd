// qvstack render: a photo developed with the given settings into a file, through the edit-stack
// model: the document built as the edit module builds it, the settings set through the model's
// setters, the image made by the document controller.
#include <QElapsedTimer>
#include <QJsonObject>

#include "PCStackDocCtrlr.h"
#include "QVCoreImage.h"
#include "QVCoreStackRenderStats.h"
#include "StackToolArgs.h"
#include "StackToolCommands.h"
#include "StackToolIO.h"
#include "StackToolSettings.h"

namespace qvstack {

QJsonObject StageTimes(const QVCoreStackRenderStats& stats) {
  return QJsonObject{{"decode", stats.decodeMs},     {"mips", stats.mipsMs},     {"geometry", stats.geometryMs},
                     {"develop", stats.developMs},   {"output", stats.outputMs}, {"render", stats.totalMs}};
}

int RenderCommand(const QStringList& args) {
  SettingsOptions settings;
  OutputOptions output;
  QString input, error;
  const std::vector<OptionTaker> takers{
      [&](const QStringList& a, int* i, QString* e) { return settings.take(a, i, e); },
      [&](const QStringList& a, int* i, QString* e) { return output.take(a, i, e); }};
  if (int err = ParseArguments(args, takers, &input, &error)) return Fail(error, err);
  if (input.isEmpty() || output.out.isEmpty()) return Fail(QStringLiteral("render FILE ... --out OUT"), 2);
  QElapsedTimer clock;
  clock.start();
  PCStackDocCtrlr* opened = nullptr;
  if (int err = OpenDocument(input, opened)) return Fail(QStringLiteral("cannot open ") + input, err);
  QVRef<PCStackDocCtrlr> doc(opened);
  if (int err = settings.apply(doc.get(), &error)) return Fail(error, err);
  QVCoreStackCreateImageParams params;
  if (int err = output.makeParams(params, &error)) return Fail(error, err);
  QVCoreStackRenderStats stats;
  params.stats = &stats;
  QVCoreImage* made = nullptr;
  if (int err = doc->createImage(params, made)) return Fail(QStringLiteral("render failed"), err);
  QVRef<QVCoreImage> image(made);
  QElapsedTimer writing;
  writing.start();
  QVColorProfileRef profile = output.createFileProfile();
  const int err = WriteImage(image->image(), profile, output.out);
  if (profile) QVColorProfileRelease(profile);
  if (err) return Fail(QStringLiteral("cannot write ") + output.out, err);
  if (output.json) {
    QJsonObject ms = StageTimes(stats);
    ms.insert("write", double(writing.elapsed()));
    ms.insert("total", double(clock.elapsed()));
    Print(QJsonObject{{"width", image->width()},
                      {"height", image->height()},
                      {"recipe", QJsonObject{{"generation", double(image->generation())}, {"settings", settings.summary()}}},
                      {"decode", stats.halfDecode ? "half" : "full"},
                      {"ms", ms}});
  }
  return 0;
}

}  // namespace qvstack
