// qvstack bench: a slider dragged over an open photo (the time from each change to its view's
// image), and an export timed cold and with the photo open.
#include <sys/resource.h>

#include <QElapsedTimer>
#include <QJsonObject>
#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "QVColorProfile.h"
#include "QVCoreImage.h"
#include "QVDoc.h"
#include "QVStackRenderer.h"
#include "StackToolCommands.h"
#include "StackToolIO.h"
#include "StackToolRecipe.h"

namespace qvstack {

namespace {
double CpuMs() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t index = std::min(values.size() - 1, size_t(std::ceil(p * double(values.size())) - 1));
  return values[index];
}

// Waits for the image of one generation of a view.
struct ViewWaiter {
  std::mutex lock;
  std::condition_variable arrived;
  uint64_t generation = 0;
  int result = 0;
  QVStackRenderReport report;

  QVStackRenderer::Delivery delivery() {
    return [this](int code, QVCoreImage*, uint64_t g, const QVStackRenderReport& r) {
      std::lock_guard<std::mutex> guard(lock);
      generation = g;
      result = code;
      report = r;
      arrived.notify_all();
    };
  }
  int wait(uint64_t want) {
    std::unique_lock<std::mutex> guard(lock);
    arrived.wait(guard, [&] { return generation >= want; });
    return result;
  }
};

int Drag(const Args& args, const QVRef<QVStackSource>& source) {
  int vw = 0, vh = 0;
  if (!ParseSize(args.value(QStringLiteral("--view")), vw, vh)) return Fail(QStringLiteral("--view takes WxH"), 2);
  const QStringList drag = args.value(QStringLiteral("--drag")).split(QLatin1Char(':'));
  if (drag.size() != 4) return Fail(QStringLiteral("--drag takes KEY:FROM:TO:STEPS"), 2);
  const double from = drag[1].toDouble(), to = drag[2].toDouble();
  const int steps = drag[3].toInt();
  if (steps < 1) return Fail(QStringLiteral("--drag needs one step or more"), 2);
  QVStackRecipe recipe;
  recipe.source = source;
  QString error;
  for (const auto& [key, value] : args.sets)
    if (!SetKey(recipe, key, value, error)) return Fail(error, 1005);
  QVColorProfileRef display = QVColorProfileCreateStandard(kQVColorProfileStandardDisplay);
  recipe.profile = QVStackRecipe::holdProfile(display);
  if (display) QVColorProfileRelease(display);
  recipe.toDisplay = true;
  recipe.depth = 8;
  if (args.value(QStringLiteral("--zoom"), QStringLiteral("fit")) == QLatin1String("1")) {
    const _QVSize full = source->fullSize();
    const bool turned = source->orientation() >= 5;
    const int32_t w = turned ? full.height : full.width, h = turned ? full.width : full.height;
    recipe.viewRegion = {std::max(0, (w - vw) / 2), std::max(0, (h - vh) / 2), std::min(vw, w), std::min(vh, h)};
  } else {
    recipe.box = {vw, vh};
  }
  QVStackRenderOptions options;
  options.threads = args.value(QStringLiteral("--threads"), QStringLiteral("0")).toInt();
  QVRef<QVStackRenderer> renderer(new QVStackRenderer());
  ViewWaiter waiter;
  QElapsedTimer clock;
  clock.start();
  recipe.generation = 1;
  if (!SetKey(recipe, drag[0], QString::number(from), error)) return Fail(error, 1005);
  renderer->request(recipe, options, waiter.delivery());
  if (int err = waiter.wait(1)) return Fail(QStringLiteral("view render failed"), err);
  const double cold = double(clock.nsecsElapsed()) / 1e6;
  const QVStackRenderReport coldReport = waiter.report;
  std::vector<double> times;
  QVStackRenderReport last;
  for (int i = 1; i <= steps; ++i) {
    SetKey(recipe, drag[0], QString::number(from + (to - from) * i / steps), error);
    recipe.generation = uint64_t(i) + 1;
    clock.restart();
    renderer->request(recipe, options, waiter.delivery());
    if (int err = waiter.wait(recipe.generation)) return Fail(QStringLiteral("view render failed"), err);
    times.push_back(double(clock.nsecsElapsed()) / 1e6);
    last = waiter.report;
  }
  Print(QJsonObject{{"steps", steps},
                    {"p50_ms", Percentile(times, 0.5)},
                    {"p99_ms", Percentile(times, 0.99)},
                    {"max_ms", Percentile(times, 1.0)},
                    {"cold_ms", cold},
                    {"cold_stages", QJsonObject{{"decode", coldReport.decodeMs},
                                                {"geometry", coldReport.geometryMs},
                                                {"develop", coldReport.developMs},
                                                {"output", coldReport.outputMs}}},
                    {"step_stages", QJsonObject{{"geometry_cached", last.geometryCached},
                                                {"develop", last.developMs},
                                                {"output", last.outputMs},
                                                {"render", last.totalMs}}}});
  return 0;
}

int Export(const Args& args, const QString& path) {
  QJsonObject result;
  QVRef<QVStackSource> source;
  for (const char* phase : {"cold", "open"}) {
    QElapsedTimer clock;
    clock.start();
    const double cpu = CpuMs();
    QString error;
    if (!source)
      if (int err = OpenSource(path, source, error)) return Fail(error, err);
    QVStackRecipe recipe;
    if (!FillRecipe(args, source, recipe, error)) return Fail(error, 1005);
    QVStackRenderOptions options;
    options.threads = args.value(QStringLiteral("--threads"), QStringLiteral("0")).toInt();
    QVRef<QVStackRenderer> renderer(new QVStackRenderer());
    QVStackRenderReport report;
    QVDocRef doc = nullptr;
    if (int err = renderer->renderDoc(recipe, options, doc, &report)) return Fail(QStringLiteral("render failed"), err);
    const int err = WriteDoc(doc, args.value(QStringLiteral("--out")));
    QVDocRelease(doc);
    if (err) return Fail(QStringLiteral("cannot write"), err);
    result.insert(QLatin1String(phase), QJsonObject{{"wall_ms", double(clock.nsecsElapsed()) / 1e6},
                                                    {"cpu_ms", CpuMs() - cpu},
                                                    {"decode_ms", report.decodeMs},
                                                    {"geometry_ms", report.geometryMs},
                                                    {"develop_ms", report.developMs},
                                                    {"output_ms", report.outputMs}});
  }
  Print(result);
  return 0;
}
}  // namespace

int BenchCommand(const QStringList& list) {
  Args args;
  QSet<QString> values = SettingsValueOptions();
  values += {QStringLiteral("--view"), QStringLiteral("--drag"), QStringLiteral("--zoom"), QStringLiteral("--export")};
  if (!args.parse(list, values, SettingsFlagOptions())) return Fail(args.error, 2);
  if (args.operands.size() != 1) return Fail(QStringLiteral("bench FILE ..."), 2);
  if (args.has(QStringLiteral("--export"))) {
    args.values.insert(QStringLiteral("--out"), args.value(QStringLiteral("--export")));
    return Export(args, args.operands[0]);
  }
  QVRef<QVStackSource> source;
  QString error;
  if (int err = OpenSource(args.operands[0], source, error)) return Fail(error, err);
  return Drag(args, source);
}

}  // namespace qvstack
