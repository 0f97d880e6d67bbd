// host_views [--edition N] [--screenshots DIR]: builds the main window offscreen in a home of its
// own with the browse test module active, then asks for each view 0 to 6, the filmstrip first
// allowed then not (14 calls), collapsing the filmstrip and showing every view-mode button
// before each. After each call it prints one tab-separated line: the current pages of the right
// panel, preview, size slider ("-" while hidden), middle footer and tool well stacks, the visible
// view-mode buttons, the checked one and whether the filmstrip is expanded. With --screenshots
// the window is shown and views 0, 2, 4 and 5 (filmstrip allowed) are saved there as PNG.
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "HMConstants.h"
#include "HMMainWindow.h"
#include "HostWindowHarness.h"
#include "ToolHome.h"
#include "ZarvoViewModeWidget.h"
#include "ui_HMMainWindow.h"

int main(int argc, char** argv) {
  int edition = 1;
  QString screenshots;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--edition") == 0) edition = std::atoi(argv[i + 1]);
    if (std::strcmp(argv[i], "--screenshots") == 0) screenshots = QString::fromLocal8Bit(argv[i + 1]);
  }
  if (edition <= 0) {
    std::fprintf(stderr, "usage: host_views [--edition N] [--screenshots DIR]\n");
    return 2;
  }
  QTemporaryDir home;
  if (!moduletest::UseToolHome(home)) return 1;
  if (!getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);

  int result = 0;
  {
    moduletest::HostWindowHarness harness(edition);
    if (!harness.started() || !harness.activate(HMConstants::kQVKTZPluginIDBrowse)) {
      std::fprintf(stderr, "host_views: edition %d did not start with the browse test module\n", edition);
      return 1;
    }
    HMMainWindow& window = *harness.window();
    if (!screenshots.isEmpty()) {
      QDir().mkpath(screenshots);
      window.show();
    }
    std::printf("%s\n", moduletest::HostViewHeader().toUtf8().constData());
    for (int index = 0; index <= 6; ++index) {
      for (bool allowed : {true, false}) {
        window.setFilmstripExpanded(false);
        for (int mode = 0; mode < ZarvoViewModeWidget::kModeCount; ++mode)
          window.form()->mViewModeWidget->setViewModeVisible(mode, true);
        window.setViewByIndex(KTZViewIndex(index), allowed);
        std::printf("%s\n", moduletest::HostViewLine(window, index, allowed).toUtf8().constData());
        if (!screenshots.isEmpty() && allowed && (index == 0 || index == 2 || index == 4 || index == 5)) {
          QApplication::processEvents();
          const QString file = QStringLiteral("%1/host_views_%2.png").arg(screenshots).arg(index);
          if (!window.grab().save(file)) result = 1;
        }
      }
    }
    std::fflush(stdout);
  }
  return result;
}
