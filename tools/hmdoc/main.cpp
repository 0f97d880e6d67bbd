// hmdoc: the layered document from the command line. It runs a Qt application on the offscreen
// platform unless one is set, and in a temporary home of its own (removed at exit) unless
// ZELK_HOME names one, so it never touches the user's.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "Commands.h"
#include "HMEditModuleParts.h"
#include "HMHostConfig.h"
#include "HmdocSupport.h"

namespace {

// Prepares the process environment, starts Qt and the edition, then hands the remaining words to
// the one function that carries out the named command. The order matters: the environment
// variables are set before the application object exists, and the edition and edit module parts
// are in place before any command runs. The command's status becomes the exit code, unless the
// final flush of the output fails after a success. The command names in this text are matched by
// hand in main, so a new command needs a change in both places.
const char kUsage[] =
    "usage: hmdoc info FILE... --json [--cache-mb M]\n"
    "       hmdoc open FILE... [--ask] [--answer BUTTON] [--save-as FORMAT OUT [--flatten] [--quality Q]]\n"
    "                  [--stack-save OUT]\n"
    "       hmdoc new --size WxH --depth 8|16 --layer NAME:OPACITY:VISIBLE[:mask=ramp][:bugmask=disc] ... OUT\n"
    "       hmdoc args ARG...\n"
    "       hmdoc edit-session FILE [--set KEY=VALUE]... [--crop X,Y,W,H[,A]] [--save settings|file]\n"
    "                  [--print-settings] [--render OUT] [--render-after OUT] [--repeat-save N]\n"
    "                  [--reset PART]... [--add-layer FILE]... [--duplicate-layer] [--delete-layer I]\n"
    "                  [--layer-opacity I:PERCENT] [--layer-mode I:NAME] [--move-layer I:J]\n"
    "                  [--merge down|visible|stamp]... [--align] [--mask invert|reset|luminosity]...\n"
    "                  [--fill-layer R,G,B]... [--preset SETTINGS]... [--hover-preset SETTINGS]...\n"
    "                  [--undo N]\n"
    "                  [--redo N] [--print-layers] [--leave] [--run-filter NAME [--cancel-after MS]] [--sky]\n"
    "       hmdoc settings-cmd paste --from PHOTO [--parts all|develop,effects,crop,...] [--sync] PHOTO...\n"
    "       hmdoc settings-cmd reset --part PART PHOTO... | rotate cw|ccw PHOTO... | version PHOTO...\n"
    "       hmdoc settings-cmd preset --from PHOTO PHOTO... (PHOTO's settings as a preset, applied)\n"
    "       hmdoc settings-cmd snapshot create|apply NAME PHOTO... (a user snapshot made, or applied)\n"
    "                  [--then-undo] [--then-redo]...\n"
    "       hmdoc mip FILE (--layer INDEX | --all-layers) --level N [--mask KIND] --out OUT.pam [--cache-mb M]\n"
    "info loads each FILE into a layered document and prints it as a line of JSON (with its \"file\"\n"
    "when there are several; only the \"file\" and \"code\" of one that fails); mip writes level N\n"
    "(0-19) of a layer's image, or of its mask of KIND (0 brush, 1 bug, 2 hidden), as a PAM file; --cache-mb sets\n"
    "the paging budget of the images; open opens the files through the document manager (the\n"
    "originals, no question unless --ask; --answer answers every box and prints \"asked: ...\"),\n"
    "prints each document as info does and saves one document as FORMAT (jpeg, tiff, png, psd,\n"
    "psb, qvphoto); new builds a document in code and saves it; args prints the open request the\n"
    "start-up arguments make; edit-session opens FILE as the edit module does (catalogued when it is\n"
    "not), renders it as opened to OUT (--render: a 16-bit ProPhoto TIFF unless the extension says\n"
    "otherwise), applies the settings, saves them as the photo's settings record or as a layered file\n"
    "beside it, and prints the stored record's values as JSON (--print-settings); the layer options\n"
    "run the edit module's layer operations (indexes from the bottom layer, 0; --mask on the target\n"
    "layer's mask; --align lines up the shown layers; --fill-layer adds a colour fill layer over the\n"
    "target) and --print-layers (with each layer's mask\n"
    "and transform [tx, ty, scale, angle])\n"
    "prints the layers bottom first as JSON; --run-filter runs the filter plug-in of that name from the\n"
    "plug-in folders on the target layer through the filter emulator, as the Filters menu does, and\n"
    "prints what became of the run (--cancel-after: its dialog cancelled after MS ms; --render then\n"
    "renders the document after the filter; --render-after renders it after every step, in the same\n"
    "form); --preset applies a settings file (as \"Save Settings\n"
    "to file...\" writes it) as the preset browser applies a preset, --hover-preset shows it live and\n"
    "leaves the browser, printing whether a copy was shown and the document kept; --sky swaps the sky\n"
    "as the Sky tab's first visit does (\"Swapping Sky...\" on the standard error, one step, nothing\n"
    "when the photo has a sky already); settings-cmd runs\n"
    "one settings command over catalogued photos, then the undo and redo steps in the order given,\n"
    "and after each step prints a line per photo: path, step, result, the stored settings that\n"
    "differ from the defaults (null without settings), orientation, width and height.\n";

}  // namespace

int main(int argc, char** argv) {
  // Declared before the application so that it is destroyed after it: the temporary folder is
  // deleted only once Qt has been torn down. It stays null when ZELK_HOME is given, and then no
  // folder is removed.
  std::unique_ptr<QTemporaryDir> home;
  // True for an unset variable and also for one set to an empty string, so ZELK_HOME= gets a
  // temporary home as well.
  if (qEnvironmentVariableIsEmpty("ZELK_HOME")) {
    home = std::make_unique<QTemporaryDir>();
    if (!home->isValid()) {
      std::fprintf(stderr, "hmdoc: cannot make a temporary home (code 1009)\n");
      return 1;
    }
    // Put into the environment rather than kept in a variable, so that later code in the process
    // finds the home by the same name whether it was given or made here.
    qputenv("ZELK_HOME", home->path().toLocal8Bit());
  }
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
    // Qt's runtime folder inside the home, private to the user.
    const QString runtime = qEnvironmentVariable("ZELK_HOME") + QStringLiteral("/runtime");
    // Also succeeds when the folder is already there, as on a second run with the same home. If it
    // cannot be made, the variable stays unset and the start goes on.
    if (QDir().mkpath(runtime)) {
      // Qt expects its runtime folder to be open to the owner alone (mode 0700), while a newly
      // made folder gets its mode from the umask.
      QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
      qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    }
  }
  // Qt chooses its platform plug-in while the application object is constructed, so this has to
  // come before it. Offscreen needs no display, and a platform set by the caller is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // The edition first: its product names the boxes and its settings store opens for it.
  if (int err = HMHostConfig::sharedInstance()->initialize())
    return hmdoc::Fail(QStringLiteral("cannot set up the edition"), err);
  // The edit module's parts its controller makes, as the program's start installs them.
  HMEditModuleParts::install();
  QStringList words = QCoreApplication::arguments();
  // The first argument is the program's own name. The list is read after the application is
  // constructed, when Qt has already taken out the options it handles itself, such as -platform.
  words.removeFirst();
  // The empty test comes first because first() must not be called on an empty list. Help is
  // recognised only as the first word; in "info --help" the option goes to the info command.
  if (words.isEmpty() || words.first() == QStringLiteral("--help") || words.first() == QStringLiteral("-h")) {
    // Help that was asked for is normal output with exit code 0; a call without words is a usage
    // error, so the text goes to the error stream with exit code 2.
    std::fputs(kUsage, words.isEmpty() ? stderr : stdout);
    return words.isEmpty() ? 2 : 0;
  }
  // Taken off the list, so a command sees only its own words: "settings-cmd rotate cw a.jpg"
  // passes rotate, cw and a.jpg on, and SettingsCmd then takes rotate as its command name.
  const QString command = words.takeFirst();
  int status = 0;
  // The names are compared exactly, case included, so "Info" falls through to the unknown command
  // branch with 1005.
  if (command == QStringLiteral("info"))
    status = hmdoc::Info(words);
  else if (command == QStringLiteral("mip"))
    status = hmdoc::Mip(words);
  else if (command == QStringLiteral("open"))
    status = hmdoc::Open(words);
  else if (command == QStringLiteral("new"))
    status = hmdoc::New(words);
  else if (command == QStringLiteral("args"))
    status = hmdoc::Args(words);
  else if (command == QStringLiteral("edit-session"))
    status = hmdoc::EditSession(words);
  else if (command == QStringLiteral("settings-cmd"))
    status = hmdoc::SettingsCmd(words);
  else
    status = hmdoc::Fail(QStringLiteral("unknown command '%1'").arg(command), 1005);
  // Output is buffered, so a full disk or a closed pipe may show only here. The flush runs
  // whatever the status is, but its failure is reported only after a success, so that an earlier
  // error code is not replaced.
  if (std::fflush(stdout) != 0 && status == 0) status = hmdoc::Fail(QStringLiteral("cannot write the output"), 1009);
  return status;
}
