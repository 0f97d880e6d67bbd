// The preferences dialog offscreen: construction with initializeControls to the first paint,
// and OK with no change, beside the floor: a plain QDialog with a QTabWidget and as many plain
// Qt controls (labels, check boxes, combo boxes, line edits) as the dialog holds, built in code.
// Run once per edition: ZELK_TEST_HOSTCONFIG="<------,19,03,00,------>" bench_prefsdialog
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include "HMHostConfig.h"
#include "HMPreferencesDialog.h"
#include "HMSettings.h"

namespace {

struct ControlCounts {
  int labels = 0, checks = 0, combos = 0, edits = 0, widgets = 0;
};
ControlCounts gCounts;

void Paint(QWidget& widget) {
  widget.show();
  QPixmap target(widget.size());
  widget.render(&target);
  benchmark::DoNotOptimize(target);
}

// After the first paint, outside the timing: the events the open posted are handled (as the
// dialog's own event loop does) and the dialog goes. Destroying it belongs to no open; with
// the events left unhandled every widget deletion would also search all of them.
template <class Dialog>
void CloseOutsideTiming(benchmark::State& state, Dialog* dialog) {
  state.PauseTiming();
  QCoreApplication::sendPostedEvents();
  delete dialog;
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  state.ResumeTiming();
}

void BM_PreferencesOpen(benchmark::State& state) {
  for (auto _ : state) {
    auto* dialog = new HMPreferencesDialog;
    Paint(*dialog);
    CloseOutsideTiming(state, dialog);
  }
}

void BM_PreferencesOkUnchanged(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto* dialog = new HMPreferencesDialog;
    state.ResumeTiming();
    dialog->accept();
    CloseOutsideTiming(state, dialog);
  }
}

// The same number of plain controls on eight plain pages.
QDialog* BuildFloor() {
  auto* dialog = new QDialog;
  auto* layout = new QVBoxLayout(dialog);
  auto* tabs = new QTabWidget(dialog);
  layout->addWidget(tabs);
  QFormLayout* forms[8];
  for (int i = 0; i < 8; ++i) {
    auto* page = new QWidget;
    forms[i] = new QFormLayout(page);
    tabs->addTab(page, QStringLiteral("Page %1").arg(i));
  }
  int n = 0;
  for (int i = 0; i < gCounts.labels; ++i) forms[n++ % 8]->addRow(new QLabel(QStringLiteral("Label")));
  for (int i = 0; i < gCounts.checks; ++i) forms[n++ % 8]->addRow(new QCheckBox(QStringLiteral("Check")));
  for (int i = 0; i < gCounts.combos; ++i) {
    auto* combo = new QComboBox;
    combo->addItems({"One", "Two", "Three"});
    forms[n++ % 8]->addRow(combo);
  }
  for (int i = 0; i < gCounts.edits; ++i) forms[n++ % 8]->addRow(new QLineEdit(QStringLiteral("300")));
  Paint(*dialog);
  return dialog;
}

void BM_FloorOpen(benchmark::State& state) {
  for (auto _ : state) {
    CloseOutsideTiming(state, BuildFloor());
  }
}

BENCHMARK(BM_PreferencesOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreferencesOkUnchanged)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorOpen)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("QT_QPA_OFFSCREEN_NO_GLX", "1", 0);
  QTemporaryDir home;
  if (!getenv("ZELK_HOME")) setenv("ZELK_HOME", home.path().toLocal8Bit().constData(), 1);
  QApplication app(argc, argv);
  if (HMHostConfig::sharedInstance()->initialize() != 0) return 1;
  HMSettings::sharedInstance()->saveToDisk();
  {
    HMPreferencesDialog dialog;
    gCounts.labels = int(dialog.findChildren<QLabel*>().size());
    gCounts.checks = int(dialog.findChildren<QCheckBox*>().size());
    gCounts.combos = int(dialog.findChildren<QComboBox*>().size());
    gCounts.edits = int(dialog.findChildren<QLineEdit*>().size());
    gCounts.widgets = int(dialog.findChildren<QWidget*>().size());
  }
  benchmark::AddCustomContext("edition", HMHostConfig::sharedInstance()->productName().toStdString());
  benchmark::AddCustomContext("controls", std::to_string(gCounts.labels + gCounts.checks + gCounts.combos + gCounts.edits));
  benchmark::AddCustomContext("widgets", std::to_string(gCounts.widgets));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
