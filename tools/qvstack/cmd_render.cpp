// qvstack render: a photo developed with the given settings into a file, through the edit-stack
// model: the document built as the edit module builds it, the settings set through the model's
// setters, the image made by the document controller.
#include <QElapsedTimer>
#include <QJsonObject>

#include "PCStackDocCtrlr.h"
#include "StackToolArgs.h"
#include "StackToolCommands.h"
#include "StackToolIO.h"
#include "StackToolRender.h"
#include "StackToolSettings.h"

namespace qvstack {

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
  RenderResult result;
  if (int err = RenderToFile(doc.get(), output, result, &error)) return Fail(error, err);
  const QVCoreImage* image = result.image.get();
  const QVCoreStackRenderStats& stats = result.stats;
  if (output.json) {
    QJsonObject ms = StageTimes(stats);
    ms.insert("write", result.writeMs);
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
