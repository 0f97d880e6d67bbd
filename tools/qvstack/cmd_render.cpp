// qvstack render: a photo developed with the given settings into a file.
#include <QElapsedTimer>
#include <QJsonObject>

#include "QVCoreImage.h"
#include "QVDoc.h"
#include "QVStackRenderer.h"
#include "StackToolCommands.h"
#include "StackToolIO.h"
#include "StackToolRecipe.h"

namespace qvstack {

int RenderCommand(const QStringList& list) {
  Args args;
  if (!args.parse(list, SettingsValueOptions(), SettingsFlagOptions())) return Fail(args.error, 2);
  if (args.operands.size() != 1 || !args.has(QStringLiteral("--out"))) return Fail(QStringLiteral("render FILE --out OUT"), 2);
  QElapsedTimer clock;
  clock.start();
  QVRef<QVStackSource> source;
  QString error;
  if (int err = OpenSource(args.operands[0], source, error)) return Fail(error, err);
  QVStackRecipe recipe;
  if (!FillRecipe(args, source, recipe, error)) return Fail(error, 1005);
  QVStackRenderOptions options;
  options.threads = args.value(QStringLiteral("--threads"), QStringLiteral("0")).toInt();
  QVRef<QVStackRenderer> renderer(new QVStackRenderer());
  QVStackRenderReport report;
  QVDocRef doc = nullptr;
  if (int err = renderer->renderDoc(recipe, options, doc, &report)) return Fail(QStringLiteral("render failed"), err);
  QElapsedTimer writing;
  writing.start();
  const int err = WriteDoc(doc, args.value(QStringLiteral("--out")));
  const qint64 writeMs = writing.elapsed();
  const _QVRect bounds = QVDocGetBounds(doc);
  QVDocRelease(doc);
  if (err) return Fail(QStringLiteral("cannot write ") + args.value(QStringLiteral("--out")), err);
  if (args.flags.contains(QStringLiteral("--json")))
    Print(QJsonObject{{"width", bounds.width},
                      {"height", bounds.height},
                      {"recipe", RecipeSummary(recipe)},
                      {"decode", report.halfDecode ? "half" : "full"},
                      {"ms", QJsonObject{{"decode", report.decodeMs},
                                         {"mips", report.mipsMs},
                                         {"geometry", report.geometryMs},
                                         {"develop", report.developMs},
                                         {"output", report.outputMs},
                                         {"render", report.totalMs},
                                         {"write", double(writeMs)},
                                         {"total", double(clock.elapsed())}}}});
  return 0;
}

}  // namespace qvstack
