// qvassets: the extras under ZELK_HOME as the program reads them; every answer is one JSON
// object a line. KIND names an Extras Manager tab in lower case without blanks (backgrounds,
// borders, textures, luts, brushshapes, sunflares, watermarks, skies).
//
//   qvassets list KIND                      (a line per extra, the program's categories first:
//                                            category, name, user, file, small)
//   qvassets import KIND CATEGORY FILE...   (into the user's CATEGORY, made when missing: a line
//                                            per file with what was stored, or the reason it was
//                                            refused; exit status 1 when a file was refused)
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <cstdio>

#include "HMAssetImportJob.h"
#include "HMAssetMgr.h"
#include "HMAssetMgrDlg.h"
#include "KTZAssetCollection.h"
#include "ZelkToolDisplay.h"

namespace {

// The usage on standard error with code 2 (a usage error), or on standard output with 0 (asked for).
int Usage(FILE* to = stderr) {
  std::fprintf(to, "usage: qvassets list KIND | import KIND CATEGORY FILE...\n");
  return to == stderr ? 2 : 0;
}

void Line(const QJsonObject& object) {
  std::printf("%s\n", QJsonDocument(object).toJson(QJsonDocument::Compact).constData());
}

int List(KTZAssetMgr::Kind kind) {
  HMAssetMgr* manager = HMAssetMgr::sharedInstance();
  KTZAssetCollection* collection = manager->acquireCollection(kind);
  if (!collection) return 1;
  for (const QVRef<KTZAssetItem>& item : collection->items())
    Line({{"category", item->category()},
          {"name", item->name()},
          {"user", item->user()},
          {"file", item->filePath()},
          {"small", item->smallFilePath()}});
  manager->releaseCollection(kind);
  return 0;
}

int Import(KTZAssetMgr::Kind kind, const QString& name, const QStringList& files) {
  const QString category = HMAssetMgrDlg::legalCategoryName(name);
  if (category.isEmpty()) {
    std::fprintf(stderr, "qvassets: \"%s\" cannot be the name of a category\n", qPrintable(name));
    return 2;
  }
  HMAssetMgr* manager = HMAssetMgr::sharedInstance();
  const KTZAssetPath path = manager->userCategoryPath(kind, category);
  if (path.standardPath().isEmpty()) {
    std::fprintf(stderr, "qvassets: no extras folder for the user\n");
    return 1;
  }
  QVRef<HMAssetImportJob> job(new HMAssetImportJob());
  job->setCategory(path);
  job->setFiles(files);
  job->setBus(manager->messageBus());
  job->Run();
  job->TaskComplete();
  for (const HMAssetImportJob::Outcome& outcome : job->outcomes())
    Line({{"file", outcome.source},
          {"stored", outcome.stored},
          {"small", outcome.small},
          {"code", outcome.code},
          {"reason", outcome.reason}});
  // The messages of the stored files go out before the process ends.
  if (KTZAssetMessageBus* bus = manager->messageBus()) bus->flush();
  return job->failureCount() > 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (zelktools::AsksForHelp(argc, argv)) return Usage(stdout);
  QCoreApplication app(argc, argv);
  QStringList args = app.arguments().mid(1);
  if (args.size() < 2) return Usage();
  const QString command = args.takeFirst();
  const int tab = HMAssetMgrDlg::tabOfName(args.takeFirst());
  const KTZAssetMgr::Kind kind = HMAssetMgrDlg::kindOfTab(tab);
  if (kind == KTZAssetMgr::kKinds) return Usage();
  if (command == QLatin1String("list") && args.isEmpty()) return List(kind);
  if (command == QLatin1String("import") && args.size() >= 2) {
    const QString category = args.takeFirst();
    return Import(kind, category, args);
  }
  return Usage();
}
