// qvpresets: the preset categories and presets of the settings database under ZELK_HOME, as the
// program opens it; every answer is one JSON object a line.
//
//   qvpresets tree [--usage N]        (a line per category in display order: uuid, parent, depth,
//                                      name, presets)
//   qvpresets category add NAME [--parent UUID] [--usage N] [--plugin ID]
//                                     (without --usage and --plugin: a category of the user's
//                                      presets, as the browse module lists them)
//   qvpresets category rename UUID NAME [--usage N]
//   qvpresets category move UUID PARENT|- [--usage N]
//   qvpresets category delete UUID
//   qvpresets preset add --category UUID --name NAME --data FILE [--usage N]
//   qvpresets preset list UUID [--usage N] [--members]
//                                     (a line per preset: uuid, name, usage, sha256 of its data;
//                                      --members: single-filter presets too, as resize presets are)
//   qvpresets export-category UUID FILE
//                                     (the category as a preset package: {"package", "presets",
//                                      "extras"})
//   qvpresets install FILE            (the package installer without its question and report:
//                                      {"installed", "notInstalled": [...]}; exit 1 when a file
//                                      was not installed)
//   qvpresets legacy FILE|FOLDER... [--category NAME]
//                                     (old effects presets converted: a file into NAME, by default
//                                      its folder's name; a folder of category folders in one run.
//                                      A line per file {"file", "preset", "result", "bundles",
//                                      "skipped", "reason"}, then {"found", "converted", "errors"})
//   qvpresets time [--runs N]         (benchmark tooling: per run, the category model's preload and
//                                      the time until a rename by another sender shows in it)
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QThread>
#include <QUuid>

#include <cstdio>
#include <functional>

#include "HMHostConfig.h"
#include "HMMainWindow.h"
#include "HMPresetPkgMgr.h"
#include "HMUndoCmdExportPresetCategory.h"
#include "QVAssetItem.h"
#include "QVAssetModelCategory.h"
#include "QVNDPresetCategory.h"
#include "QVNDService.h"
#include "QVNDServiceParams.h"
#include "QVPresetConverter.h"
#include "ZelkToolDisplay.h"

namespace {

// The largest preset data read from a file.
constexpr qint64 kMaxDataBytes = 16 * 1024 * 1024;

// The usage on standard error with code 2 (a usage error), or on standard output with 0 (asked for).
int Usage(FILE* to = stderr) {
  std::fprintf(to,
               "usage: qvpresets tree [--usage N] | category add NAME [--parent UUID] [--usage N] [--plugin ID] |\n"
               "       category rename UUID NAME | category move UUID PARENT|- | category delete UUID |\n"
               "       preset add --category UUID --name NAME --data FILE [--usage N] | preset list UUID [--members] |\n"
               "       export-category UUID FILE | install FILE | legacy FILE|FOLDER... [--category NAME]\n");
  return to == stderr ? 2 : 0;
}

void Line(const QJsonObject& object) {
  std::printf("%s\n", QJsonDocument(object).toJson(QJsonDocument::Compact).constData());
}

int Fail(const char* what, int code) {
  std::fprintf(stderr, "qvpresets: %s (%d)\n", what, code);
  return 1;
}

// Takes "--name VALUE" out of the arguments (empty when absent); false when it lacks its value.
bool Option(QStringList& args, const QString& name, QString& value) {
  const qsizetype at = args.indexOf(name);
  if (at < 0) return true;
  if (at + 1 >= args.size()) return false;
  value = args.at(at + 1);
  args.remove(at, 2);
  return true;
}

QVNDPresetCategory* CategoryCopy(QVNDService* service, const QString& uuid, int usage) {
  QVNDPresetCategory* category = nullptr;
  service->getCategoryCopy(usage, uuid, QString(), category);
  return category;
}

int Tree(QVNDService* service, int usage) {
  QVAssetModelCategory model(nullptr, usage);
  model.preloadCategoriesWithFilterFunction([](const QVNDPresetCategory*) { return true; });
  std::function<void(const QModelIndex&, int)> walk = [&](const QModelIndex& parent, int depth) {
    for (int row = 0; row < model.rowCount(parent); ++row) {
      const QModelIndex at = model.index(row, 0, parent);
      QVRef<QVNDPresetCategory> category(CategoryCopy(service, model.uuid(at), usage));
      QList<QVNDPresetWrapper*> presets;
      if (category) service->presetsByCategoryCopy(category.get(), false, presets);
      Line({{"uuid", model.uuid(at)},
            {"parent", model.parentUUID(at)},
            {"depth", depth},
            {"name", at.data().toString()},
            {"presets", int(presets.size())}});
      for (QVNDPresetWrapper* preset : presets) preset->Release();
      walk(at, depth + 1);
    }
  };
  walk(QModelIndex(), 0);
  return 0;
}

int CategoryCommand(QVNDService* service, QStringList args, int usage) {
  if (args.isEmpty()) return Usage();
  const QString verb = args.takeFirst();
  if (verb == "add") {
    QString parent, plugin;
    if (!Option(args, "--parent", parent) || !Option(args, "--plugin", plugin) || args.size() != 1) return Usage();
    QVRef<QVNDPresetCategory> made(new QVNDPresetCategory());
    made->setUsage(usage);
    made->setUuid(QUuid::createUuid().toString(QUuid::WithoutBraces));
    made->setName(args.first());
    made->setParentUuid(parent);
    made->setType(QVNDPresetCategory::kTypeUser);
    made->setPluginIDs(plugin.isEmpty() ? QStringList() : QStringList{plugin});
    if (!parent.isEmpty() && !QVRef<QVNDPresetCategory>(CategoryCopy(service, parent, usage)))
      return Fail("no such parent category", 1016);
    if (const int err = service->saveCategory(made.get(), QString())) return Fail("the category is refused", err);
    Line({{"uuid", made->uuid()}});
    return 0;
  }
  if (verb == "delete") {
    if (args.size() != 1) return Usage();
    if (const int err = service->deleteCategory(args.first(), QString())) return Fail("not deleted", err);
    return 0;
  }
  if ((verb == "rename" || verb == "move") && args.size() == 2) {
    QVRef<QVNDPresetCategory> category(CategoryCopy(service, args.at(0), usage));
    if (!category) return Fail("no such category", 1016);
    if (verb == "rename") {
      category->setName(args.at(1));
    } else {
      const QString parent = args.at(1) == "-" ? QString() : args.at(1);
      if (!parent.isEmpty() && !QVRef<QVNDPresetCategory>(CategoryCopy(service, parent, usage)))
        return Fail("no such parent category", 1016);
      category->setParentUuid(parent);
    }
    if (const int err = service->saveCategory(category.get(), QString())) return Fail("the change is refused", err);
    return 0;
  }
  return Usage();
}

int PresetCommand(QVNDService* service, QStringList args, int usage) {
  if (args.isEmpty()) return Usage();
  const QString verb = args.takeFirst();
  if (verb == "add") {
    QString category, name, path;
    if (!Option(args, "--category", category) || !Option(args, "--name", name) || !Option(args, "--data", path) ||
        !args.isEmpty() || category.isEmpty() || name.isEmpty() || path.isEmpty())
      return Usage();
    if (!QVRef<QVNDPresetCategory>(CategoryCopy(service, category, usage))) return Fail("no such category", 1016);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return Fail("the data file cannot be read", 1003);
    if (file.size() > kMaxDataBytes) return Fail("the data file is too large", 1005);
    const QByteArray data = file.read(kMaxDataBytes + 1);
    if (data.isEmpty() || data.size() > kMaxDataBytes) return Fail("the data file is empty or too large", 1005);
    QVRef<QVNDPresetWrapper> preset(new QVNDPresetWrapper(data, QString()));
    preset->setUsage(usage);
    preset->setUuid(QUuid::createUuid().toString(QUuid::WithoutBraces));
    preset->setName(name);
    preset->setVisibleToUser(true);
    preset->setCategories({category});
    if (const int err = service->savePreset(preset.get(), true, QString())) return Fail("the preset is refused", err);
    Line({{"uuid", preset->uuid()}});
    return 0;
  }
  // --members: every preset the category holds, single-filter presets (the resize module's) too.
  const qsizetype members = args.indexOf("--members");
  if (members >= 0) args.remove(members);
  if (verb == "list" && args.size() == 1) {
    QVRef<QVNDPresetCategory> category(CategoryCopy(service, args.first(), usage));
    if (!category) return Fail("no such category", 1016);
    QList<QVNDPresetWrapper*> presets;
    if (const int err = members >= 0 ? service->categoryMembersCopy(category->uuid(), presets)
                                     : service->presetsByCategoryCopy(category.get(), false, presets))
      return Fail("not listed", err);
    for (QVNDPresetWrapper* preset : presets) {
      Line({{"uuid", preset->uuid()},
            {"name", preset->name()},
            {"usage", preset->usage()},
            {"sha256",
             QString::fromLatin1(QCryptographicHash::hash(preset->data(), QCryptographicHash::Sha256).toHex())}});
      preset->Release();
    }
    return 0;
  }
  return Usage();
}

// Per run one line: the preload's milliseconds, then the milliseconds from a rename stored by
// another sender until the open model shows it (a minute at most).
int Time(QVNDService* service, int usage, int runs) {
  for (int run = 0; run < runs; ++run) {
    QElapsedTimer clock;
    clock.start();
    QVAssetModelCategory model(nullptr, usage);
    model.preloadCategories();
    const double preloadMs = clock.nsecsElapsed() / 1e6;
    const QModelIndex first = model.index(0, 0);
    if (!first.isValid()) return Fail("no category to rename", 1016);
    QVRef<QVNDPresetCategory> category(CategoryCopy(service, model.uuid(first), usage));
    if (!category) return Fail("no such category", 1016);
    const QString was = category->name();
    category->setName(was + QStringLiteral(" renamed %1").arg(run));
    clock.restart();
    if (const int err = service->saveCategory(category.get(), QStringLiteral("elsewhere")))
      return Fail("not renamed", err);
    while (model.index(0, 0).data().toString() != category->name() && clock.elapsed() < 60000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
      QThread::usleep(200);
    }
    const double renameMs = clock.nsecsElapsed() / 1e6;
    if (model.index(0, 0).data().toString() != category->name()) return Fail("the rename never showed", 1002);
    Line({{"run", run}, {"rows", model.rowCount()}, {"preloadMs", preloadMs}, {"renameMs", renameMs}});
    category->setName(was);
    service->saveCategory(category.get(), QString());
  }
  return 0;
}

int ExportCategory(const QString& uuid, const QString& file) {
  HMUndoCmdExportPresetCategory command(nullptr, uuid.toStdString(), QVQtPath(file));
  if (const int err = command.exportNow())
    return Fail((command.errorMessage().isEmpty() ? QStringLiteral("not exported") : command.errorMessage()).toUtf8().constData(),
                err);
  Line({{"package", command.packagePath()}, {"presets", command.presetCount()}, {"extras", command.extraCount()}});
  return 0;
}

int Install(const QString& file) {
  const HMPresetPkgMgr::Report report = HMPresetPkgMgr::sharedInstance()->installPkg(QVQtPath(file), false);
  Line({{"package", report.package},
        {"installed", report.installed},
        {"notInstalled", QJsonArray::fromStringList(report.notInstalled)},
        {"code", report.code}});
  return report.notInstalled.isEmpty() && report.code == 0 ? 0 : 1;
}

void LegacyLine(const QVPresetConverter::FileResult& file) {
  Line({{"file", file.file},
        {"preset", file.preset},
        {"result", file.result},
        {"bundles", QJsonArray::fromStringList(file.bundles)},
        {"skipped", QJsonArray::fromStringList(file.skipped)},
        {"reason", file.reason}});
}

// Old effects presets converted into the store; exit 1 when any was refused.
int Legacy(QStringList args) {
  QString category;
  if (!Option(args, "--category", category) || args.isEmpty()) return Usage();
  int found = 0, converted = 0, errors = 0;
  for (const QString& path : std::as_const(args)) {
    const QFileInfo entry(path);
    QVPresetConverter converter;
    if (entry.isDir()) {
      converter.convert(entry.filePath());
      for (const QVPresetConverter::FileResult& file : converter.report().files) LegacyLine(file);
      found += converter.report().found;
      converted += converter.report().converted;
      errors += converter.report().errors;
      continue;
    }
    ++found;
    const QString into = category.isEmpty() ? entry.absoluteDir().dirName() : category;
    const int err = converter.convertAPreset(into, entry.fileName().section(QLatin1Char('.'), 0, 0), entry.filePath());
    LegacyLine(converter.lastFile());
    if (err == 0)
      ++converted;
    else
      ++errors;
  }
  Line({{"found", found}, {"converted", converted}, {"errors", errors}});
  return errors == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (zelktools::AsksForHelp(argc, argv)) return Usage(stdout);
  QCoreApplication app(argc, argv);
  QStringList args = app.arguments().mid(1);
  if (args.isEmpty()) return Usage();
  QString usageText;
  if (!Option(args, "--usage", usageText)) return Usage();
  bool number = true;
  const int usage = usageText.isEmpty() ? QVNDPresetCategory::kUsagePreset : usageText.toInt(&number);
  if (!number || usage <= 0) return Usage();
  if (const int configured = HMHostConfig::sharedInstance()->initialize())
    return Fail("the edition descriptor is refused", configured);
  QVNDService* service = QVNDService::sharedInstance();
  QVRef<QVNDServiceParams> params(new QVNDServiceParams());
  params->fDatastoreLocation = HMMainWindow::ndDatastoreLocation();
  if (const int err = service->initialize(params.get())) return Fail("the settings database cannot be opened", err);
  // A store the program would not write (newer, unreadable) is not written here either.
  if (service->storeRecovery().inMemory || service->storeRecovery().newerSchema)
    return Fail("the settings database is not one this version writes", 1005);
  const QString command = args.takeFirst();
  int result = 0;
  if (command == "tree" && args.isEmpty())
    result = Tree(service, usage);
  else if (command == "category")
    result = CategoryCommand(service, args, usage);
  else if (command == "preset")
    result = PresetCommand(service, args, usage);
  else if (command == "export-category" && args.size() == 2)
    result = ExportCategory(args.at(0), args.at(1));
  else if (command == "install" && args.size() == 1)
    result = Install(args.at(0));
  else if (command == "legacy")
    result = Legacy(args);
  else if (command == "time" && (args.isEmpty() || (args.size() == 2 && args.first() == "--runs")))
    result = Time(service, usage, args.isEmpty() ? 5 : qBound(1, args.at(1).toInt(), 100));
  else
    result = Usage();
  QVNDService::shutdown();
  return result;
}
