// qvstack: the edit stack from the command line. JSON on standard output, one object per line;
// exit 0, or the failing code (1 when there is none).
#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>

#include "QVProcess.h"
#include "QVImage.h"
#include "StackToolCommands.h"
#include "StackToolIO.h"
#include "ZelkRawEngineFiles.h"
#include "ZelkToolDisplay.h"

namespace {
// The usage on standard error with code 2 (a usage error), or on standard output with 0 (asked for).
int Usage(FILE* to = stderr) {
  std::fputs(
      "usage: qvstack COMMAND\n"
      "  render FILE [--settings S.plist] [--set KEY=VALUE]... [--wb 0-8] [--kelvin] [--crop X,Y,W,H[,ANGLE]]\n"
      "         [--scale S | --size WxH] [--profile linear|pp22|srgb|PATH.icc] [--depth 8|16|32] [--threads N]\n"
      "         [--json] --out OUT.(tif|png|jpg)\n"
      "  compare A B --max-lsb N\n"
      "  bench FILE --view WxH --drag KEY:FROM:TO:STEPS [--zoom fit|1] [--threads N] --json\n"
      "  bench FILE --export OUT [settings options] --json\n"
      "  archive FILE [--settings S.plist] [--set KEY=VALUE]... [--wb 0-8] [--kelvin] [--crop X,Y,W,H[,ANGLE]]\n"
      "          --out S.plist\n"
      "  dump S.plist\n"
      "  compose --size WxH --layer FILE[:mode=NAME][:opacity=P][:mask=FILE][:density=D][:feather=R][:hidden]...\n"
      "          [--mask-view cmSN|cmSG|cmSO --target N] [--threads N] [--drag-opacity STEPS]\n"
      "          --depth 8|16 [--json] --out OUT.(tif|png)\n"
      "          (NAME: normal, multiply, screen, overlay, softlight, darken, lighten, difference)\n"
      "  lens makers | lens models MAKER | lens match FILE\n",
      to);
  return to == stderr ? 2 : 0;
}
}  // namespace

int main(int argc, char** argv) {
  if (zelktools::AsksForHelp(argc, argv)) return Usage(stdout);
  // The commands that develop raws: LibRaw's loops run on OpenMP threads, which then sleep
  // between loops instead of spinning beside the bands.
  if (argc > 1 && (std::strcmp(argv[1], "render") == 0 || std::strcmp(argv[1], "bench") == 0))
    QVProcessPassiveOpenMPWaits(argv);
  // A home of its own unless ZELK_HOME names one: nothing the tool does reaches the user's.
  QTemporaryDir home;
  if (qEnvironmentVariableIsEmpty("ZELK_HOME") && home.isValid()) qputenv("ZELK_HOME", home.path().toUtf8());
  QCoreApplication app(argc, argv);
  zelktools::SetRawEngineFilesFrom(QStringLiteral(ZELK_LUMORA_DATA_DIR));
  QStringList args = app.arguments().mid(1);
  if (args.isEmpty()) return Usage();
  const QString command = args.takeFirst();
  int rc = 2;
  if (command == QLatin1String("render"))
    rc = qvstack::RenderCommand(args);
  else if (command == QLatin1String("compare"))
    rc = qvstack::CompareCommand(args);
  else if (command == QLatin1String("bench"))
    rc = qvstack::BenchCommand(args);
  else if (command == QLatin1String("archive"))
    rc = qvstack::ArchiveCommand(args);
  else if (command == QLatin1String("compose"))
    rc = qvstack::ComposeCommand(args);
  else if (command == QLatin1String("dump"))
    rc = qvstack::DumpCommand(args);
  else if (command == QLatin1String("lens"))
    rc = qvstack::LensCommand(args);
  else
    return Usage();
  QVImageShutdown();
  return rc;
}
