// The main window as the modules' host, offscreen, with the browse test module active: a view
// switch grid -> edit -> grid through setViewByIndex, its peer making the same page, visibility
// and stretch changes straight on the same Qt widgets, and relabelling the tool wells with 200
// buttons in them.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>
#include <vector>

#include "HMConstants.h"
#include "HMMainWindow.h"
#include "HostWindowHarness.h"
#include "ToolHome.h"
#include "ZarvoToolButton.h"
#include "ZarvoVToolbar.h"
#include "ZarvoViewModeWidget.h"
#include "ui_HMMainWindow.h"

namespace {

moduletest::HostWindowHarness* sHarness = nullptr;

void BM_ViewSwitchHost(benchmark::State& state) {
  HMMainWindow& window = *sHarness->window();
  for (auto _ : state) {
    window.setViewByIndex(kKTZViewGrid, true);
    window.setViewByIndex(kKTZViewEdit, true);
    window.setViewByIndex(kKTZViewGrid, true);
  }
}

// The widget changes of the grid and edit rows, made directly.
void PeerRow(Ui::HMMainWindow* ui, bool edit) {
  QHBoxLayout* top = ui->mPreviewTopAreaLayout;
  top->setStretch(0, edit ? 100 : 0);
  top->setStretch(1, edit ? 0 : 100);
  top->setStretch(2, edit ? 100 : 0);
  ui->mLeftPanelStackedWidget->setCurrentWidget(ui->mLeftWidgetBrowseAndNDE);
  ui->mLeftFooterStackedWidget->setCurrentWidget(ui->mLeftFooterWidgetBrowseAndNDE);
  ui->mRightPanelStackedWidget->setCurrentWidget(edit ? ui->mRightWidgetNDE : ui->mRightWidgetBrowse);
  ui->mPreviewStackedWidget->setCurrentWidget(edit ? ui->mPreviewPage : ui->mGridViewPage);
  if (!edit) {
    const QSignalBlocker blocker(ui->mGridViewPage);
    ui->mGridViewPage->show();
  }
  ui->mSmallBigStackedWidget->show();
  ui->mSmallBigStackedWidget->setCurrentWidget(edit ? ui->mSmoothZoomSliderPage : ui->mGridViewSliderPage);
  ui->mMiddleFooterStackedWidget->setCurrentWidget(edit ? ui->mMiddleFooterWidgetNDE : ui->mMiddleFooterWidgetBrowse);
  ZarvoViewModeWidget* modes = ui->mViewModeWidget;
  if (edit) {
    ui->mDisplayModeButton->show();
    ui->mPreviewButton->show();
    ui->mButtonResetAll->show();
    for (int mode : {0, 3, 4}) modes->setViewModeVisible(mode, false);
    modes->setViewModeVisible(1, true);
    modes->setViewMode(1, false);
  } else {
    ui->mMiddleFooterWidgetCompareControls->hide();
    for (int mode : {0, 1, 3, 4}) modes->setViewModeVisible(mode, true);
    modes->setViewMode(0, false);
  }
  ui->mToolWellStackedWidget->setCurrentWidget(edit ? ui->mToolWellPageNDE : ui->mToolWellPageBrowse);
  ui->mToolOptionsStackedWidget->setCurrentWidget(edit ? ui->mToolOptionsPageNDE : ui->mToolOptionsPageBrowse);
  modes->setViewModeVisible(2, true);
}

void BM_ViewSwitchPeer(benchmark::State& state) {
  Ui::HMMainWindow* ui = sHarness->ui();
  for (auto _ : state) {
    PeerRow(ui, false);
    PeerRow(ui, true);
    PeerRow(ui, false);
  }
}

void BM_RelabelWells(benchmark::State& state) {
  HMMainWindow& window = *sHarness->window();
  std::vector<std::unique_ptr<ZarvoToolButton>> buttons;
  ZarvoVToolbar* wells[] = {sHarness->ui()->mToolWellBrowse, sHarness->ui()->mToolWellNDE,
                            sHarness->ui()->mToolWellResize};
  for (int i = 0; i < 200; ++i) {
    auto button = std::make_unique<ZarvoToolButton>();
    button->setText(QStringLiteral("Tool %1").arg(i));
    wells[i % 3]->addButton(button.get());
    buttons.push_back(std::move(button));
  }
  bool visible = false;
  for (auto _ : state) {
    window.setToolWellButtonLabelsVisible(visible);
    visible = !visible;
  }
  for (ZarvoVToolbar* well : wells)
    for (auto& button : buttons) well->removeButton(button.get());
}

BENCHMARK(BM_ViewSwitchHost)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ViewSwitchPeer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RelabelWells)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir home;
  if (!moduletest::UseToolHome(home)) return 1;
  if (!getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  // The window and the process-wide module manager holding its buttons are left to the end of
  // the process, like the program's.
  auto* harness = new moduletest::HostWindowHarness(1);
  if (!harness->started() || !harness->activate(HMConstants::kQVKTZPluginIDBrowse)) return 1;
  sHarness = harness;
  // Shown (offscreen), so layouts and geometry updates do their work.
  harness->window()->show();
  QApplication::processEvents();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
