// qvview: a photo opened as an edit-stack document in the viewer, with plain sliders bound to the
// develop keys. `qvview --file F [--size WxH] [--zoom fit|1|STOP|M] [--drag KEY:FROM:TO:STEPS |
// --text-commits N] [--shot-before B.png] [--shot A.png] [--json]`; or a photo through the preview service's
// full-size road: `qvview --image F [--zoom fit|M] [--center X,Y] [--size WxH] [--dpr N]
// [--shot OUT.png] [--pan DX,DY --over MS] [--wheel fit,0.25,4,fit]`; exit 0, or the failing code.
#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>

#include "ImageRun.h"
#include "QVCoreStackDocBuilder.h"
#include "QVCoreView.h"
#include "QVImage.h"
#include "ViewToolRun.h"
#include "ViewToolWindow.h"
#include "ZelkRawEngineFiles.h"
#include "ZelkToolDisplay.h"

namespace {

// Reads the command line and makes one of two runs: --image goes to ImageRun, anything else opens
// a document in a ViewToolWindow that ViewToolRun drives until the event loop ends. Environment
// variables are set before the QApplication is constructed, because it reads them then. The option
// parsers return null or a message, which Usage() prints before giving exit code 2. The document,
// its window and the run live in an inner scope, so they are gone before QVImageShutdown().
constexpr const char* kUsage =
    "usage: qvview --file F [--size WxH] [--zoom fit|1|STOP|M] [--drag KEY:FROM:TO:STEPS | --text-commits N]\n"
    "              [--zoom-steps Z,Z...] [--shot-before B.png] [--shot A.png]\n"
    "              [--shot-undo U.png] [--shot-window W.png] [--json]\n"
    "       qvview --image F [--zoom fit|M] [--center X,Y] [--size WxH] [--dpr N] [--shot OUT.png]\n"
    "              [--pan DX,DY --over MS] [--wheel Z,Z...]\n"
    "  KEY: ToneEnhancerExposure ColorEnhancerTemp ColorEnhancerTint ToneEnhancerContrast\n"
    "       ToneEnhancerHilites ToneEnhancerShadows ColorEnhancerSaturation (model units)\n";

// Writes to standard error, since standard output carries the JSON lines; a null reason prints the
// usage alone.
int Usage(const char* why) {
  if (why) std::fprintf(stderr, "qvview: %s\n", why);
  std::fputs(kUsage, stderr);
  return 2;
}

bool ParseSize(const QString& text, int* width, int* height) {
  const QStringList parts = text.split(QLatin1Char('x'));
  if (parts.size() != 2) return false;
  bool okW = false, okH = false;
  *width = parts[0].toInt(&okW);
  *height = parts[1].toInt(&okH);
  // The outputs are written even when this is false, so a caller must not go on with them.
  // "1920x1080" passes; "1920x" fails because the empty part does not read as a number.
  return okW && okH && *width > 0 && *height > 0 && *width <= 16384 && *height <= 16384;
}

// Null: the options read; otherwise what is wrong with them.
const char* Parse(const QStringList& args, ViewToolOptions& options) {
  for (int i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    const bool hasValue = i + 1 < args.size();
    // Tested before the check for a value because it is the one option without one; each branch
    // below may then take args[++i] freely.
    if (a == QLatin1String("--json")) {
      options.json = true;
    } else if (!hasValue) {
      return "an option lacks its value";
    } else if (a == QLatin1String("--file")) {
      options.file = args[++i];
    } else if (a == QLatin1String("--size")) {
      if (!ParseSize(args[++i], &options.width, &options.height)) return "--size takes WxH";
    } else if (a == QLatin1String("--zoom")) {
      options.zoom = args[++i];
      float m = 0;
      // Only checks the text. ViewToolRun parses it again at the start without looking at the
      // result, so a bad zoom has to be stopped here.
      if (!ViewToolRun::ParseZoom(options.zoom, &m)) return "--zoom takes fit, 1, a stop code or a magnification";
    } else if (a == QLatin1String("--drag")) {
      const QStringList d = args[++i].split(QLatin1Char(':'));
      bool okFrom = false, okTo = false, okSteps = false;
      if (d.size() == 4) {
        options.dragKey = d[0];
        options.dragFrom = d[1].toDouble(&okFrom);
        options.dragTo = d[2].toDouble(&okTo);
        options.dragSteps = d[3].toInt(&okSteps);
      }
      // The flags stay false when there are not four parts, so a wrong count fails here too. At
      // least one step is needed because the run divides by the number: 0:2:4 visits 0.5, 1, 1.5
      // and 2.
      if (!okFrom || !okTo || !okSteps || options.dragSteps < 1 || options.dragSteps > 100000)
        return "--drag takes KEY:FROM:TO:STEPS";
      bool known = false;
      for (const auto& k : ViewToolWindow::keys()) known = known || options.dragKey == QLatin1String(k.name);
      // The run uses the slider of this key without a null check, so an unknown name must not get
      // through.
      if (!known) return "--drag names a key without a slider";
    } else if (a == QLatin1String("--text-commits")) {
      bool ok = false;
      options.textCommits = args[++i].toInt(&ok);
      // Zero stands for no text commits in the run, so it is not accepted as a count.
      if (!ok || options.textCommits < 1 || options.textCommits > 10000) return "--text-commits takes 1 to 10000";
    } else if (a == QLatin1String("--zoom-steps")) {
      options.zoomSteps = args[++i].split(QLatin1Char(','));
      float m = 0;
      for (const QString& z : options.zoomSteps)
        if (!ViewToolRun::ParseZoom(z, &m)) return "--zoom-steps takes zooms separated by commas";
    } else if (a == QLatin1String("--shot-before")) {
      options.shotBefore = args[++i];
    } else if (a == QLatin1String("--shot-window")) {
      options.shotWindow = args[++i];
    } else if (a == QLatin1String("--shot-undo")) {
      options.shotUndo = args[++i];
    } else if (a == QLatin1String("--shot")) {
      options.shotAfter = args[++i];
    } else {
      return "unknown option";
    }
  }
  // With both set, the run would hold the slider down while its steps made text commits instead of
  // moving it.
  if (options.textCommits > 0 && !options.dragKey.isEmpty()) return "--drag and --text-commits exclude each other";
  return options.file.isEmpty() ? "--file is required" : nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (zelktools::AsksForHelp(argc, argv)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (!zelktools::CanShowWindows("qvview")) return 1;
  // A home of its own unless ZELK_HOME names one: nothing the tool does reaches the user's.
  QTemporaryDir home;
  // The temporary directory is removed when main returns, after the application and window that
  // may use it are gone.
  if (qEnvironmentVariableIsEmpty("ZELK_HOME") && home.isValid()) qputenv("ZELK_HOME", home.path().toUtf8());
  QVCoreView::setup();
  bool imageRoad = false;
  for (int i = 1; i < argc; ++i) {
    // Reads argv directly because the QApplication, which supplies arguments(), does not exist
    // yet. --dpr is picked up here in either mode, but Parse() then refuses it for a document.
    imageRoad = imageRoad || std::strcmp(argv[i], "--image") == 0;
    // The screen's device pixel ratio, before the application reads it.
    if (std::strcmp(argv[i], "--dpr") == 0 && i + 1 < argc) qputenv("QT_SCALE_FACTOR", argv[i + 1]);
  }
  QApplication app(argc, argv);
  zelktools::SetRawEngineFilesFrom(QStringLiteral(ZELK_LUMORA_DATA_DIR));
  if (imageRoad) {
    ImageRunOptions image;
    // arguments() comes without the options Qt itself consumed; mid(1) drops the program's name.
    if (const char* why = ImageRun::Parse(app.arguments().mid(1), image)) return Usage(why);
    const int rc = ImageRun::Main(image);
    QVImageShutdown();
    return rc;
  }
  ViewToolOptions options;
  if (const char* why = Parse(app.arguments().mid(1), options)) return Usage(why);

  int rc = 0;
  {
    QVCoreStackDocBuilder builder;
    PCStackDocCtrlr* doc = nullptr;
    // A failure to open is reported as JSON whether or not --json was given, and the builder's
    // code becomes the exit code.
    if (int err = builder.loadDoc(options.file)) {
      std::fprintf(stdout, "{\"error\":\"cannot open the file\",\"code\":%d}\n", err);
      return err;
    }
    if (int err = builder.createDocCtrlr(doc)) {
      std::fprintf(stdout, "{\"error\":\"cannot make the document\",\"code\":%d}\n", err);
      return err;
    }
    QVRef<PCStackDocCtrlr> document(doc);
    // The window takes a reference of its own. Locals die in reverse order, so the run goes before
    // the window it points to, and the window before this document reference.
    ViewToolWindow window(document.get());
    window.resize(options.width, options.height);
    window.show();
    ViewToolRun run(&window, options);
    // Only asks for the zoom and starts the timers; the frames are awaited inside exec(), which
    // returns the code that finish() passes to QApplication::exit().
    run.start();
    rc = app.exec();
  }
  QVImageShutdown();
  return rc;
}
