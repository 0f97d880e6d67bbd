// qvsources tree [--catalog|--drives] [--watch SECONDS]: starts the catalogue of ZELK_HOME's home,
// the shared sources model and the chosen tree (catalogued folders by default, or the local
// drives), prints each row as "row <depth> <guid> <name> <flags>" in display order once the rows
// have settled, and, watching, "added …" and "removed …" as the tree changes.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>
#include <memory>

#include "BRCatalogTreeViewModel.h"
#include "BRLocalDrivesTreeViewModel.h"
#include "BRSourcesSharedModel.h"
#include "BRSourcesTreeViewNode.h"
#include "HMHostConfig.h"
#include "QVExploreService.h"
#include "ZelkHomeCatalogue.h"
#include "ZelkToolDisplay.h"

namespace {

// The usage on standard error with code 2 (a usage error), or on standard output with 0 (asked for).
int Usage(FILE* to = stderr) {
  std::fprintf(to, "usage: qvsources tree [--catalog|--drives] [--watch SECONDS]\n");
  return to == stderr ? 2 : 0;
}

QString Flags(const QModelIndex& index) {
  QStringList flags;
  if (index.data(BRSourcesTreeViewModel::kRoleDimmed).toBool()) flags << "dimmed";
  flags << (index.data(BRSourcesTreeViewModel::kRoleOnline).toBool() ? "online" : "offline");
  if (index.data(BRSourcesTreeViewModel::kRoleBrowses).toBool()) flags << "browses";
  if (index.data(BRSourcesTreeViewModel::kRoleBadge).toInt() == BRSourcesTreeViewModel::kBadgeEject) flags << "eject";
  return flags.join(',');
}

void Print(const BRSourcesTreeViewModel& model, const QModelIndex& parent, int depth) {
  for (int row = 0; row < model.rowCount(parent); ++row) {
    const QModelIndex index = model.index(row, 0, parent);
    std::printf("row %d %s %s %s\n", depth, qPrintable(model.guidForIndex(index)),
                qPrintable(index.data(Qt::DisplayRole).toString()), qPrintable(Flags(index)));
    Print(model, index, depth + 1);
  }
}

// Expands every row (the tool shows the whole tree it knows).
void ExpandAll(BRSourcesTreeViewModel& model, const QModelIndex& parent) {
  for (int row = 0; row < model.rowCount(parent); ++row) {
    const QModelIndex index = model.index(row, 0, parent);
    if (!model.isExpanded(model.guidForIndex(index))) model.setExpanded(index, true);
    ExpandAll(model, index);
  }
}

// Serves events until the shared model and the queued results have been quiet for a while.
void Settle(BRSourcesSharedModel* shared, BRSourcesTreeViewModel& model) {
  QElapsedTimer clock;
  clock.start();
  int quiet = 0;
  while (quiet < 5 && clock.elapsed() < 30000) {
    shared->waitIdle(2000);
    const int before = model.rowCount();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ExpandAll(model, QModelIndex());
    quiet = shared->threadWorkToDo() || model.rowCount() != before ? 0 : quiet + 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (zelktools::AsksForHelp(argc, argv)) return Usage(stdout);
  QCoreApplication app(argc, argv);
  QStringList args = app.arguments().mid(1);
  if (args.isEmpty() || args.takeFirst() != QLatin1String("tree")) return Usage();
  bool drives = false;
  int watchSeconds = 0;
  while (!args.isEmpty()) {
    const QString arg = args.takeFirst();
    if (arg == QLatin1String("--catalog"))
      drives = false;
    else if (arg == QLatin1String("--drives"))
      drives = true;
    else if (arg == QLatin1String("--watch") && !args.isEmpty()) {
      bool ok = false;
      watchSeconds = args.takeFirst().toInt(&ok);
      if (!ok || watchSeconds < 0 || watchSeconds > 86400) return Usage();
    } else
      return Usage();
  }
  if (qEnvironmentVariableIsEmpty("ZELK_HOME")) {
    std::fprintf(stderr, "qvsources: ZELK_HOME must name the home to run in\n");
    return 2;
  }
  // The edition first: its product names the folder the program's catalogue lies in.
  if (HMHostConfig::sharedInstance()->initialize() != 0) {
    std::fprintf(stderr, "qvsources: cannot set up the edition\n");
    return 1;
  }
  if (!zelktools::OpenHomeCatalogue()) {
    std::fprintf(stderr, "qvsources: the catalogue did not start\n");
    return 1;
  }
  BRSourcesSharedModel::initialize();
  BRSourcesSharedModel* shared = BRSourcesSharedModel::singleton();
  std::unique_ptr<BRSourcesTreeViewModel> model;
  if (drives)
    model = std::make_unique<BRLocalDrivesTreeViewModel>(shared);
  else
    model = std::make_unique<BRCatalogTreeViewModel>(shared);
  QObject::connect(shared, &BRSourcesSharedModel::resultReady, model.get(), &BRSourcesTreeViewModel::onResultReady,
                   Qt::QueuedConnection);
  QObject::connect(shared, &BRSourcesSharedModel::removal, model.get(), &BRSourcesTreeViewModel::onRemoval,
                   Qt::QueuedConnection);
  model->refreshRootNodes();
  Settle(shared, *model);
  Print(*model, QModelIndex(), 0);
  std::fflush(stdout);
  if (watchSeconds > 0) {
    BRSourcesTreeViewModel* tree = model.get();
    QObject::connect(
        tree, &QAbstractItemModel::rowsInserted, tree, [tree](const QModelIndex& parent, int first, int last) {
          for (int row = first; row <= last; ++row) {
            const QModelIndex index = tree->index(row, 0, parent);
            std::printf("added %s %s\n", qPrintable(tree->guidForIndex(index)), qPrintable(index.data().toString()));
            if (!tree->isExpanded(tree->guidForIndex(index))) tree->setExpanded(index, true);
          }
          std::fflush(stdout);
        });
    QObject::connect(
        tree, &QAbstractItemModel::rowsAboutToBeRemoved, tree, [tree](const QModelIndex& parent, int first, int last) {
          for (int row = first; row <= last; ++row) {
            const QModelIndex index = tree->index(row, 0, parent);
            std::printf("removed %s %s\n", qPrintable(tree->guidForIndex(index)), qPrintable(index.data().toString()));
          }
          std::fflush(stdout);
        });
    QTimer::singleShot(watchSeconds * 1000, &app, &QCoreApplication::quit);
    app.exec();
  }
  shared->shutdown();
  model.reset();
  QVExploreService::shutdown();
  return 0;
}
