// qvfindsimilar: the find-similar window's searches and resolving commands without a window, over
// the catalogue and preview service of the home (ZELK_HOME), one JSON object a line.
//
//   qvfindsimilar run --method 1|2|3|4 (--folder DIR [--no-recursive] | --all | PATH...)
//                     [--match-level N] [--time-gap S] [--gps M] [--dimensions -1|1|2]
//                     [--automark] [--threads N]
//       the groups in display order: {"groups": [{"name", "photos": [{"path", "score",
//       "checked"}]}], "photos", "result", "ms"}
//   qvfindsimilar resolve (--reject | --trash | --move NAME) [--undo] PATH...
//       the window's reject, Trash or move into the subfolder NAME beside the first photo (the
//       photos' companions going along), then with --undo its undo: a line for each,
//       {"command", "result", "photos", "ms"}
// Exit 0; 1 when the services do not start or a search or command failed; 2 for a usage error.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <cstdio>
#include <future>
#include <memory>

#include "BRFindSimilarCmd.h"
#include "BRFindSimilarMoveCmd.h"
#include "BRFindSimilarRecycleUndoCmd.h"
#include "BRFindSimilarRejectUndoCmd.h"
#include "HMFileUtils.h"
#include "HMHostConfig.h"
#include "HMSettings.h"
#include "QVExploreService.h"
#include "QVNDService.h"
#include "QVPreviewSvc.h"
#include "QVQtPath.h"
#include "ZarvoMessageBox.h"
#include "ZelkHomeCatalogue.h"
#include "ZelkHomeServices.h"
#include "ZelkHomeSettings.h"
#include "ZelkToolDisplay.h"

namespace {

// The stream decides the exit code: help that was asked for goes to stdout with 0, and a usage
// error goes to stderr with 2, so callers can return this call's value directly.
int FindSimilarUsage(FILE* to = stderr) {
  std::fputs(
      "usage: qvfindsimilar run --method 1|2|3|4 (--folder DIR [--no-recursive] | --all | PATH...)\n"
      "                     [--match-level N] [--time-gap S] [--gps M] [--dimensions -1|1|2] [--automark] [--threads N]\n"
      "       qvfindsimilar resolve (--reject | --trash | --move NAME) [--undo] PATH...\n"
      "  the find-similar searches and the commands that resolve their groups, over the catalogue of\n"
      "  the home (ZELK_HOME): methods 1 duplicates, 2 similar appearance, 3 same time, 4 same place\n",
      to);
  return to == stdout ? 0 : 2;
}

// The flush hands over each line as soon as it is complete. On a pipe stdout is block buffered,
// and a reader would otherwise see the line of a resolve only after its undo had also finished.
void FindSimilarPrint(const QJsonObject& line) {
  std::printf("%s\n", QJsonDocument(line).toJson(QJsonDocument::Compact).constData());
  std::fflush(stdout);
}

// An integer option's value, or false.
bool FindSimilarNumber(QStringList& args, int* out) {
  // The value is taken off the list even when it is no number. In FindSimilarRun the failed
  // condition then falls through the remaining branches to the usage error: "--method two"
  // consumes "two", matches no other option and exits with 2.
  if (args.isEmpty()) return false;
  bool ok = false;
  *out = args.takeFirst().toInt(&ok);
  return ok;
}

// The catalogued photos at the paths (catalogued now where they are not).
bool FindSimilarKeys(const QStringList& paths, QList<QVExploreKey>* keys) {
  for (const QString& path : paths) {
    QVExploreKey key;
    // The first path that cannot be catalogued ends the loop with false, and keys may already hold
    // the earlier photos. Both callers then return 1 before any search or command starts, so a bad
    // path never leads to a partial run.
    if (zelktools::CataloguePhoto(QVQtPath(QFileInfo(path).absoluteFilePath()), &key) != 0) {
      std::fprintf(stderr, "qvfindsimilar: %s is not a photo\n", qPrintable(path));
      return false;
    }
    keys->append(key);
  }
  return true;
}

// Parses the options into one parameter set, resolves the source to catalogue keys, runs the
// search on a worker thread and prints the groups as a single JSON line. Options and paths may
// come in any order, and a repeated option overrides the earlier one.
int FindSimilarRun(QStringList args) {
  BRFindSimilarParams params;
  params.threadCount = std::max(1, QThread::idealThreadCount());
  // Plain paths are the default source; --folder and --all replace it, and paths given beside them
  // are then not used.
  params.source_type = BRFindSimilarParams::kSourcePhotos;
  QString folder;
  QStringList paths;
  while (!args.isEmpty()) {
    const QString option = args.takeFirst();
    int value = 0;
    if (option == "--method" && FindSimilarNumber(args, &value)) {
      params.algorithm = BRFindSimilarParams::FindAlgorithm(value);
    } else if (option == "--folder" && !args.isEmpty()) {
      folder = QFileInfo(args.takeFirst()).absoluteFilePath();
      params.source_type = BRFindSimilarParams::kSourceFolder;
    } else if (option == "--no-recursive") {
      params.search_recursive = false;
    } else if (option == "--all") {
      params.source_type = BRFindSimilarParams::kSourceCatalog;
    } else if (option == "--match-level" && FindSimilarNumber(args, &value)) {
      params.match_level = value;
    } else if (option == "--time-gap" && FindSimilarNumber(args, &value)) {
      params.time_gap = value;
    } else if (option == "--gps" && FindSimilarNumber(args, &value)) {
      params.gps_distance = value;
    } else if (option == "--dimensions" && FindSimilarNumber(args, &value)) {
      params.dimensions = value;
    } else if (option == "--automark") {
      params.automark = true;
    } else if (option == "--threads" && FindSimilarNumber(args, &value) && value > 0) {
      // Zero or a negative count fails this condition after its value was taken, so "--threads 0"
      // ends in the usage error and does not reach the search.
      params.threadCount = value;
    } else if (option == "--json") {
      // Always JSON.
    } else if (!option.startsWith("--")) {
      paths << option;
    } else {
      return FindSimilarUsage();
    }
  }
  // The method has no default, so a run without --method is a usage error, found before any photo
  // is catalogued.
  if (params.algorithm == BRFindSimilarParams::kNotChosen) return FindSimilarUsage();
  if (params.source_type == BRFindSimilarParams::kSourceFolder) {
    // A zero result alone is not enough here: the key must also be valid before it can serve as
    // the parent of the search.
    if (QVExploreService::sharedInstance()->keyFromPath(QVQtPath(folder, true), &params.parent_key) != 0 ||
        !params.parent_key.isValid()) {
      std::fprintf(stderr, "qvfindsimilar: %s is not a catalogued folder\n", qPrintable(folder));
      return 1;
    }
  } else if (params.source_type == BRFindSimilarParams::kSourcePhotos) {
    if (paths.isEmpty()) return FindSimilarUsage();
    if (!FindSimilarKeys(paths, &params.photos)) return 1;
  }
  std::vector<HMAutoMarkRule> rules = HMAutoMarkRule::defaultRules();
  // The default rules are filled in first, so they remain in force when there is no settings
  // instance.
  if (HMSettings* settings = HMSettings::sharedInstance()) settings->getAutoMarkRules(rules);
  BRFindSimilarCmd command(params, rules);
  // The clock starts after the paths were catalogued, so "ms" covers the search and the building
  // of the JSON but not the cataloguing.
  QElapsedTimer clock;
  clock.start();
  // The search on a worker: this thread keeps serving the preview service, as the program's does.
  auto run = std::async(std::launch::async, [&] { return command.run(nullptr); });
  while (run.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) QCoreApplication::processEvents();
  // The loop ends only when the worker is done, so this does not wait, and the results can be read
  // below without a lock. An exception thrown in the worker would surface here.
  const int rc = run.get();
  QJsonArray groups;
  int photos = 0;
  // After a failed search the groups stay an empty array; the line is still printed, with the code
  // in "result", and the exit code is 1.
  if (rc == 0 && command.results())
    for (const auto& group : command.results()->groups()) {
      QJsonArray members;
      for (const QVExploreKey& key : group->photos()) {
        QVQtPath path;
        QVExploreService::sharedInstance()->pathFromKey(key, &path);
        members.append(QJsonObject{{"path", path.path()}, {"score", group->score(key)}, {"checked", group->isChecked(key)}});
        // This counts memberships, not distinct photos: groups of 3 and 2 members give 5.
        ++photos;
      }
      groups.append(QJsonObject{{"name", group->name()}, {"photos", members}});
    }
  FindSimilarPrint(QJsonObject{{"groups", groups}, {"photos", photos}, {"result", rc}, {"ms", double(clock.elapsed())}});
  return rc == 0 ? 0 : 1;
}

// Builds one undo command for the chosen action and calls its redo, and on request its undo,
// directly, without an undo stack. The unique_ptr therefore owns the command until the function
// returns.
int FindSimilarResolve(QStringList args) {
  QString kind, name;
  bool undo = false;
  QStringList paths;
  while (!args.isEmpty()) {
    const QString option = args.takeFirst();
    if (option == "--reject" || option == "--trash") {
      // Dropping the two dashes turns "--trash" into "trash", the word compared below and printed
      // as "command". When several actions are given, the last one counts.
      kind = option.mid(2);
    } else if (option == "--move" && !args.isEmpty()) {
      kind = QStringLiteral("move");
      name = args.takeFirst();
    } else if (option == "--undo") {
      undo = true;
    } else if (!option.startsWith("--")) {
      paths << QFileInfo(option).absoluteFilePath();
    } else {
      return FindSimilarUsage();
    }
  }
  if (kind.isEmpty() || paths.isEmpty()) return FindSimilarUsage();
  QList<QVExploreKey> keys;
  if (!FindSimilarKeys(paths, &keys)) return 1;
  QElapsedTimer clock;
  clock.start();
  std::unique_ptr<QUndoCommand> command;
  // The lambda captures command by reference, so it can be defined before the command exists and
  // reads the current state at each call. The three classes are told apart by cast because
  // QUndoCommand itself has no result(); 1025 is the answer if none matches.
  const auto result = [&]() -> int {
    if (auto* reject = dynamic_cast<BRFindSimilarRejectUndoCmd*>(command.get())) return reject->result();
    if (auto* trash = dynamic_cast<BRFindSimilarRecycleUndoCmd*>(command.get())) return trash->result();
    if (auto* move = dynamic_cast<BRFindSimilarMoveCmd*>(command.get())) return move->result();
    return 1025;
  };
  if (kind == "reject") {
    command = std::make_unique<BRFindSimilarRejectUndoCmd>(nullptr, keys);
  } else if (kind == "trash") {
    auto trash = std::make_unique<BRFindSimilarRecycleUndoCmd>(nullptr, keys);
    // As with Shift held: no question where every file can go to a Trash.
    if (!trash->preflight(true)) {
      // A refused preflight prints 1007 with 0 photos and returns before redo, so the action is
      // not carried out.
      FindSimilarPrint(QJsonObject{{"command", kind}, {"result", 1007}, {"photos", 0}, {"ms", double(clock.elapsed())}});
      return 1;
    }
    command = std::move(trash);
  } else {
    // The hook is static and outlives this call, so it holds its own copy of the name and is
    // cleared straight after the preflight, before the answer is looked at. Returning early
    // without clearing it would leave it set for later moves.
    BRFindSimilarMoveCmd::askNameForTesting = [name](const QString&, const QString&) { return name; };
    auto move = std::make_unique<BRFindSimilarMoveCmd>(nullptr, keys);
    const bool go = move->preflight(false);
    BRFindSimilarMoveCmd::askNameForTesting = {};
    if (!go) {
      FindSimilarPrint(QJsonObject{{"command", kind}, {"result", 1007}, {"photos", 0}, {"ms", double(clock.elapsed())}});
      return 1;
    }
    command = std::move(move);
  }
  command->redo();
  // The code belongs to the step just carried out, so it is read after redo and again after undo.
  int rc = result();
  FindSimilarPrint(QJsonObject{{"command", kind}, {"result", rc}, {"photos", int(keys.size())}, {"ms", double(clock.elapsed())}});
  // The undo runs only after a successful action; a failed one exits with 1 even when --undo was
  // given.
  if (rc != 0 || !undo) return rc == 0 ? 0 : 1;
  clock.restart();
  command->undo();
  rc = result();
  FindSimilarPrint(
      QJsonObject{{"command", "undo " + kind}, {"result", rc}, {"photos", int(keys.size())}, {"ms", double(clock.elapsed())}});
  return rc == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (zelktools::AsksForHelp(argc, argv)) return FindSimilarUsage(stdout);
  // This has to come before QApplication is constructed, since Qt chooses its platform plugin
  // there.
  zelktools::UseOffscreenWithoutDisplay();
  QApplication app(argc, argv);
  QStringList args = app.arguments().mid(1);
  if (args.isEmpty()) return FindSimilarUsage();
  const QString command = args.takeFirst();
  // An unknown command is turned away before any service is started, so nothing needs shutting
  // down on this path.
  if (command != "run" && command != "resolve") return FindSimilarUsage();
  if (!zelktools::StartHomeServices("qvfindsimilar")) return 1;
  if (QVPreviewSvc::initialize("Zelk Lumora", "sRGB") != 0) {
    std::fprintf(stderr, "qvfindsimilar: the preview service does not start\n");
    return 1;
  }
  QVPreviewSvcClientConfig config;
  config.fThreads.insert(3, std::max(1, QThread::idealThreadCount()));
  QVPreviewSvc::sharedInstance()->setFSMConfig(config);
  // The questions a person answers: the permanent delete is never agreed to here.
  ZarvoMessageBox::setResponder([](const ZarvoMessageBoxRecord& record) {
    // Questions go to stderr, which keeps them out of the JSON lines on stdout. A box without a
    // "Move to Trash" button gets an empty answer.
    std::fprintf(stderr, "qvfindsimilar: %s\n", qPrintable(record.title + ": " + record.text));
    return record.buttons.contains(QStringLiteral("Move to Trash")) ? QStringLiteral("Move to Trash") : QString();
  });
  // Both functions destroy their commands and results before they return, so none of these objects
  // outlives the services shut down below.
  const int result = command == "run" ? FindSimilarRun(args) : FindSimilarResolve(args);
  ZarvoMessageBox::setResponder({});
  QVPreviewSvc::shutdown();
  QVNDService::shutdown();
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  // The data sources and the cataloger stop before the message bus is flushed and closed, and the
  // catalogue service itself goes last.
  catalogue->shutdownDataSources();
  catalogue->shutdownCataloger();
  catalogue->flushMessagesAndShutdownBus();
  QVExploreService::sRunning = false;
  QVExploreService::shutdown();
  return result;
}
