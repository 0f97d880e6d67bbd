// module_table --edition N: starts the modules of edition N with the placeholder modules and a
// recording host, in a home of its own, and prints the edition's line of the module table
// (tab-separated: id, records, tool bar, nested default, its icon, lower right well, keys of the
// personality table; lists joined with ",", "-" for none).
#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "HMHostConfig.h"
#include "HMPluginMgr.h"
#include "ModuleTable.h"
#include "PlaceholderModules.h"
#include "RecordingHost.h"
#include "ToolHome.h"
#include "ZarvoVToolbar.h"

int main(int argc, char** argv) {
  int edition = 0;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--edition") == 0) edition = std::atoi(argv[i + 1]);
  if (edition <= 0) {
    std::fprintf(stderr, "usage: module_table --edition N\n");
    return 2;
  }
  QTemporaryDir home;
  if (!moduletest::UseToolHome(home)) return 1;
  const QByteArray descriptor = QStringLiteral("<------,%1,03,00,------>").arg(edition).toLatin1();
  setenv("ZELK_TEST_HOSTCONFIG", descriptor.constData(), 1);
  if (!getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);

  if (HMHostConfig::sharedInstance()->initialize() != 0) {
    std::fprintf(stderr, "module_table: edition %d is not known\n", edition);
    return 1;
  }
  moduletest::PlaceholderModuleSet modules;
  moduletest::RecordingHost host;
  ZarvoVToolbar toolBar;
  HMPluginMgr* manager = HMPluginMgr::sharedInstance();
  if (manager->initialize() != 0 || manager->loadPlugins() != 0 || manager->startupPlugins(&host, &toolBar) != 0)
    return 1;
  const QString line = moduletest::EditionLine(moduletest::DescribeEdition(*manager, toolBar, host));
  std::printf("%s\n", line.toUtf8().constData());
  std::fflush(stdout);
  // The placeholders go with this scope; the manager, which holds records of them, is left to
  // the end of the process like the program's.
  return 0;
}
