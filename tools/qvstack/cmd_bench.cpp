// qvstack bench: a slider dragged over an open photo through the model (each value set, the stack
// told of a live change, the view's image requested), the time from each change to its image; and
// an export timed cold and with the photo open.
#include <sys/resource.h>

#include <QElapsedTimer>
#include <QJsonObject>
#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "QVColorProfile.h"
#include "QVCoreImage.h"
#include "QVCoreStackRenderStats.h"
#include "QVQtCF.h"
#include "StackToolArgs.h"
#include "StackToolCommands.h"
#include "StackToolIO.h"
#include "StackToolRender.h"
#include "StackToolSettings.h"
#include "ZelkPercentile.h"

namespace qvstack {

namespace {
// Adds user and system time over all threads of the process, so work spread over several cores can
// exceed the wall time. Only the difference of two readings means anything to a caller: 1.5 s user
// and 0.25 s system read as 1750.
double CpuMs() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// Waits for the view's image of one generation.
struct ViewWaiter {
  // Links the thread that asks for an image with the one that delivers it. The delivery closure
  // keeps a bare pointer to this object, so the waiter has to outlive each request made with it.
  std::mutex lock;
  std::condition_variable arrived;
  uint64_t generation = 0;
  int result = 0;

  // Returns once an image of the wanted generation or a newer one has arrived, or at once if it
  // came before the call, since the condition is tested before sleeping. With want 7, deliveries
  // of 5 and 6 leave it waiting and 7 or 8 ends it. A nonzero code ends the wait whatever its
  // generation, and is what the caller gets back.
  int wait(uint64_t want) {
    std::unique_lock<std::mutex> guard(lock);
    arrived.wait(guard, [&] { return generation >= want || result != 0; });
    return result;
  }
  QVCoreStackCtrlr::ImageDelivery delivery() {
    return [this](int code, QVCoreImage*, uint64_t g) {
      std::lock_guard<std::mutex> guard(lock);
      // The maximum keeps the count from going back when an older image is delivered after a newer
      // one.
      generation = std::max(generation, g);
      result = code;
      arrived.notify_all();
    };
  }
};

struct BenchOptions {
  int viewWidth = 0, viewHeight = 0;
  QString drag, zoom = QStringLiteral("fit"), exportPath;

  // Follows the same contract as the settings options: false leaves the index alone for the next
  // taker, true means the option was recognised, even when its value was bad and error is set.
  bool take(const QStringList& args, int* index, QString* error) {
    const QString option = args.value(*index);
    if (option != QLatin1String("--view") && option != QLatin1String("--drag") && option != QLatin1String("--zoom") &&
        option != QLatin1String("--export"))
      return false;
    QString value;
    if (!TakeValue(args, index, &value, error)) return true;
    if (option == QLatin1String("--view") && !ParseSize(value, viewWidth, viewHeight))
      *error = QStringLiteral("--view takes WxH");
    if (option == QLatin1String("--drag")) drag = value;
    if (option == QLatin1String("--zoom")) zoom = value;
    if (option == QLatin1String("--export")) exportPath = value;
    return true;
  }
};

// Sets the start value once as the cold render, then walks to the end value in equal steps, each
// waiting for its image before the next is set, so no two requests of the drag overlap.
// KEY:0:100:4 renders 0 cold, then times 25, 50, 75 and 100.
int Drag(PCStackDocCtrlr* doc, const BenchOptions& bench, const OutputOptions& output) {
  const QStringList drag = bench.drag.split(QLatin1Char(':'));
  // The width is 0 until --view is given, so this also catches a missing --view.
  if (drag.size() != 4 || bench.viewWidth <= 0) return Fail(QStringLiteral("--view WxH --drag KEY:FROM:TO:STEPS"), 2);
  const double from = drag[1].toDouble(), to = drag[2].toDouble();
  const int steps = drag[3].toInt();
  // The step count divides the range below, and text that is no number reads as 0, so both end
  // here.
  if (steps < 1) return Fail(QStringLiteral("--drag needs one step or more"), 2);
  PCStackCtrlr* stack = doc->targetStackCtrlr();
  // The screen's request: into the display profile, the fit or 100 % view.
  QVCoreStackCreateImageParams params(QStringLiteral("view"));
  // A machine whose display profile has no name (no screen) is taken as sRGB, as a view takes a
  // screen without a profile; a request without a name would skip the display conversion the
  // screen's frames go through.
  for (const QVColorProfileStandardProfile standard : {kQVColorProfileStandardDisplay, kQVColorProfileStandardSRGB}) {
    QVColorProfileRef display = QVColorProfileCreateStandard(standard);
    QVQtCF::Ref<CFStringRef> name(display ? QVColorProfileGetDisplayNameCopy(display) : nullptr);
    if (display) QVColorProfileRelease(display);
    params.displayProfileName = QVQtCF::toQString(name.get());
    if (!params.displayProfileName.isEmpty()) break;
  }
  params.applyDisplayProfile = true;
  params.threads = output.threads;
  // At zoom 1 the view is a window centred on the full-size picture. A 6000 x 4000 photo in a 1200
  // x 800 view gives the region 2400, 1600, 1200, 800; a photo smaller than the view starts at 0
  // and keeps its own size.
  if (bench.zoom == QLatin1String("1")) {
    const _QVRectF whole = doc->origImageRectAt100();
    const int w = int(whole.width), h = int(whole.height);
    params.region = {std::max(0, (w - bench.viewWidth) / 2), std::max(0, (h - bench.viewHeight) / 2),
                     std::min(bench.viewWidth, w), std::min(bench.viewHeight, h)};
  } else {
    params.fitBox = {bench.viewWidth, bench.viewHeight};
  }
  QVCoreStackRenderStats stats;
  // Each request writes its figures into this one object, so they have to be copied before the
  // next step if they are to be kept.
  params.stats = &stats;
  ViewWaiter waiter;
  QString error;
  auto step = [&](double value, double* ms) -> int {
    // The value travels as text through the same setter path as --set; nine significant digits are
    // enough to carry a float unchanged. The clock starts after this, so reading and setting the
    // value is not timed.
    if (int err = SetKey(stack, drag[0], QString::number(value, 'g', 9), &error)) return err;
    QElapsedTimer clock;
    clock.start();
    stack->stackChanged(false);
    // Read after the stack has been told of the change, so that the wait is for this value's image
    // and not for one left from the step before.
    const uint64_t want = stack->generation();
    if (int err = doc->requestImage(params, waiter.delivery())) return err;
    const int err = waiter.wait(want);
    *ms = double(clock.nsecsElapsed()) / 1e6;
    return err;
  };
  double cold = 0;
  // SetKey fills the error text for a bad key or value; when it is empty the failure came from the
  // request or the render.
  if (int err = step(from, &cold)) return Fail(error.isEmpty() ? QStringLiteral("view render failed") : error, err);
  // Copied now because the steps below overwrite the shared figures; after the loop they hold the
  // last step's alone.
  const QVCoreStackRenderStats coldStats = stats;
  std::vector<double> times;
  for (int i = 1; i <= steps; ++i) {
    double ms = 0;
    // Multiplying before dividing makes the last step land on the end value, and counting from 1
    // leaves the cold start out of the percentiles.
    if (int err = step(from + (to - from) * i / steps, &ms)) return Fail(QStringLiteral("view render failed"), err);
    times.push_back(ms);
  }
  Print(QJsonObject{{"steps", steps},
                    {"p50_ms", zelktools::Percentile(times, 0.5)},
                    {"p99_ms", zelktools::Percentile(times, 0.99)},
                    {"max_ms", zelktools::Percentile(times, 1.0)},
                    {"cold_ms", cold},
                    {"cold_stages", StageTimes(coldStats)},
                    {"step_stages", StageTimes(stats)},
                    {"geometry_cached", stats.geometryCached}});
  return 0;
}

// Runs the same export twice to the same output. The first pass counts opening the photo and
// applying the settings; the second finds the document already held and times the render and the
// write alone, so the difference shows what an open photo saves.
int Export(const QString& input, const SettingsOptions& settings, const OutputOptions& output) {
  QJsonObject result;
  QVRef<PCStackDocCtrlr> doc;
  QString error;
  for (const char* phase : {"cold", "open"}) {
    QElapsedTimer clock;
    clock.start();
    // Taken before the document is opened, like the clock, so both figures of a phase cover the
    // same work.
    const double cpu = CpuMs();
    if (!doc) {
      PCStackDocCtrlr* opened = nullptr;
      if (int err = OpenDocument(input, opened)) return Fail(QStringLiteral("cannot open ") + input, err);
      doc = QVRef<PCStackDocCtrlr>(opened);
      if (int err = settings.apply(doc.get(), &error)) return Fail(error, err);
    }
    // Made anew in each phase, so the second one's stage times do not mix with the first's.
    RenderResult rendered;
    if (int err = RenderToFile(doc.get(), output, rendered, &error)) return Fail(error, err);
    const QVCoreStackRenderStats& stats = rendered.stats;
    result.insert(QLatin1String(phase), QJsonObject{{"wall_ms", double(clock.nsecsElapsed()) / 1e6},
                                                    {"cpu_ms", CpuMs() - cpu},
                                                    {"stages", StageTimes(stats)}});
  }
  Print(result);
  return 0;
}
}  // namespace

int BenchCommand(const QStringList& args) {
  SettingsOptions settings;
  OutputOptions output;
  BenchOptions bench;
  QString input, error;
  const std::vector<OptionTaker> takers{
      [&](const QStringList& a, int* i, QString* e) { return settings.take(a, i, e); },
      [&](const QStringList& a, int* i, QString* e) { return output.take(a, i, e); },
      [&](const QStringList& a, int* i, QString* e) { return bench.take(a, i, e); }};
  if (int err = ParseArguments(args, takers, &input, &error)) return Fail(error, err);
  if (input.isEmpty()) return Fail(QStringLiteral("bench FILE ..."), 2);
  // An export path takes precedence: --drag, --view and --zoom are then read but have no effect,
  // and Export opens the photo itself so that opening falls inside its cold time.
  if (!bench.exportPath.isEmpty()) {
    output.out = bench.exportPath;
    return Export(input, settings, output);
  }
  PCStackDocCtrlr* opened = nullptr;
  if (int err = OpenDocument(input, opened)) return Fail(QStringLiteral("cannot open ") + input, err);
  QVRef<PCStackDocCtrlr> doc(opened);
  if (int err = settings.apply(doc.get(), &error)) return Fail(error, err);
  return Drag(doc.get(), bench, output);
}

}  // namespace qvstack
