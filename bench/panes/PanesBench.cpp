// bench_panes: the develop column's four panes (generated tables of 20 sliders each) made and
// bound to a document, then rebound to the next document (reinitialize and reload); a slider step,
// whole and from the widget's moving value to the return of the pane's handler, beside a plain
// QSlider whose valueChanged sets the parameter and tells the stack directly (the floor). JSON lines out.
#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSlider>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "KTZUndoStack.h"
#include "PaneTestSupport.h"
#include "QVCoreStackBundleColorTone.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackPaneCtrlr.h"
#include "QVQtCF.h"
#include "ZarvoPanes.h"
#include "ZelkPercentile.h"

namespace {

// The float keys of the raw filter, for the generated tables.
QStringList FloatKeys(QVCoreStackItem* item) {
  QStringList keys;
  auto params = static_cast<CFArrayRef>(CFDictionaryGetValue(item->filterInfo(), CFSTR("FilterParams")));
  for (CFIndex i = 0; params && i < CFArrayGetCount(params); ++i) {
    auto param = static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(params, i));
    const QString type = QVQtCF::toQString(CFDictionaryGetValue(param, CFSTR("FilterParameterType")));
    if (type.contains("float", Qt::CaseInsensitive))
      keys << QVQtCF::toQString(CFDictionaryGetValue(param, CFSTR("FilterParameterName")));
  }
  return keys;
}

QByteArray Table(const QStringList& keys, int pane, int entries) {
  QJsonArray table;
  for (int i = 0; i < entries; ++i) {
    QJsonObject entry;
    entry["widget"] = QStringLiteral("p%1s%2").arg(pane).arg(i);
    entry["label"] = QStringLiteral("p%1l%2").arg(pane).arg(i);
    entry["stack_item"] = "QVCoreFilterRAWDecodeStage2";
    entry["key"] = keys[(pane * entries + i) % keys.size()];
    entry["item_type"] = "sliderFloat";
    entry["range"] = "Automatic";
    table.append(entry);
  }
  return QJsonDocument(table).toJson(QJsonDocument::Compact);
}

double Ms(qint64 ns) { return double(ns) / 1e6; }

void Print(const QJsonObject& object) {
  std::printf("%s\n", QJsonDocument(object).toJson(QJsonDocument::Compact).constData());
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int runs = 20;
  const int steps = 1000;

  // --- The column for a new photo, and rebound to the next ---
  std::vector<double> build, rebind;
  for (int run = 0; run < runs; ++run) {
    QVRef<PCStackDocCtrlr> doc = panetest::MakeDoc();
    QVRef<PCStackDocCtrlr> next = panetest::MakeDoc();
    const QStringList keys = FloatKeys(doc->targetStackCtrlr()->colorToneBundle()->stackItemAtIndex(0));
    KTZUndoStack undo;
    ZarvoPanes column;
    column.resize(320, 2000);
    column.show();
    std::vector<QVRef<QVCoreStackPaneCtrlr>> ctrlrs;
    QElapsedTimer timer;
    timer.start();
    for (int pane = 0; pane < 4; ++pane) {
      QVRef<QVCoreStackPaneCtrlr> ctrlr(new QVCoreStackPaneCtrlr());
      ctrlr->mStackCtrlr = doc->targetStackCtrlr();
      ctrlr->mUndoStack = &undo;
      ctrlr->mGroupID = "develop";
      ctrlr->mPanes = &column;
      ctrlr->mOrderByPaneID = true;
      const QByteArray table = Table(keys, pane, 20);
      ctrlr->registerPane("color_tone", [table] { return new panetest::TablePane(table); }, false, false);
      if (ctrlr->createPane(doc->targetStackCtrlr()->colorToneBundle(), -1, true) != 0) return 1;
      ctrlrs.push_back(ctrlr);
    }
    QApplication::processEvents();  // laid out and shown
    build.push_back(Ms(timer.nsecsElapsed()));
    timer.restart();
    for (auto& ctrlr : ctrlrs) {
      ctrlr->mStackCtrlr = next->targetStackCtrlr();
      if (ctrlr->reinitializePane(ctrlr->paneAtIndex(0), next->targetStackCtrlr()->colorToneBundle()) != 0) return 1;
    }
    rebind.push_back(Ms(timer.nsecsElapsed()));
    for (auto& ctrlr : ctrlrs) ctrlr->destroyPanels();
    for (auto& ctrlr : ctrlrs) {
      // The fixed panes were only shut down; the column goes with them.
      for (int i = 0; i < ctrlr->panesCount(); ++i) ctrlr->paneAtIndex(i)->setParent(nullptr);
    }
  }
  std::sort(build.begin(), build.end());
  std::sort(rebind.begin(), rebind.end());
  Print({{"bench", "column"}, {"panes", 4}, {"entries", 20}, {"runs", runs},
         {"build_p50_ms", build[build.size() / 2]}, {"build_max_ms", build.back()},
         {"rebind_p50_ms", rebind[rebind.size() / 2]}, {"rebind_max_ms", rebind.back()}});

  // --- A slider step: the pane's handler beside the plain slider ---
  QVRef<PCStackDocCtrlr> doc = panetest::MakeDoc();
  PCStackCtrlr* stack = doc->targetStackCtrlr();
  QVCoreStackItem* raw = stack->colorToneBundle()->stackItemAtIndex(0);
  KTZUndoStack undo;
  QVRef<panetest::TablePane> pane(new panetest::TablePane(QByteArray(
      R"([{"widget":"s","label":"l","stack_item":"QVCoreFilterRAWDecodeStage2","key":"ToneEnhancerExposure","item_type":"sliderFloat","range":"Automatic"}])")));
  // Connected before the pane binds the slider, so it runs first: the pane's share of a step
  // starts where the widget hands the moving value on (after it showed the value in its field).
  QElapsedTimer handOver;
  QObject::connect(pane->findChild<ZarvoHSliderEditWidgetBase*>("s"), &ZarvoHSliderEditWidgetBase::valueChanging,
                   [&handOver](int) { handOver.start(); });
  _QVCoreStackPaneParams params;
  params.bundle = stack->colorToneBundle();
  params.stackCtrlr = stack;
  params.undoStack = &undo;
  if (pane->initialize(params) != 0) return 1;
  auto* slider = pane->findChild<ZarvoHSliderEditWidgetBase*>("s");
  QSlider peer(Qt::Horizontal);
  peer.setRange(-500, 500);
  CFStringRef key = panetest::Key("ToneEnhancerExposure");
  QObject::connect(&peer, &QSlider::valueChanged, [raw, stack, key](int position) {
    if (raw->setParamFloat(key, float(position) / 100.0f)) stack->stackChanged(false);
  });
  std::vector<double> ours, handler, floor;
  ours.reserve(steps);
  handler.reserve(steps);
  floor.reserve(steps);
  slider->slider()->setSliderDown(true);
  peer.setSliderDown(true);
  QElapsedTimer timer;
  for (int i = 0; i < steps; ++i) {
    const int position = -400 + (i % 800);
    timer.start();
    slider->slider()->setValue(position);
    ours.push_back(Ms(timer.nsecsElapsed()));
    handler.push_back(Ms(handOver.nsecsElapsed()));
    timer.start();
    peer.setValue(position);
    floor.push_back(Ms(timer.nsecsElapsed()));
  }
  slider->slider()->setSliderDown(false);
  const double p50 = zelktools::Percentile(ours, 0.5), p99 = zelktools::Percentile(ours, 0.99);
  const double f50 = zelktools::Percentile(floor, 0.5), f99 = zelktools::Percentile(floor, 0.99);
  const double h50 = zelktools::Percentile(handler, 0.5), h99 = zelktools::Percentile(handler, 0.99);
  // step_*: the whole step, the widget's number field included; pane_*: from valueChanging to
  // the return of the pane's handler (the goal's span); peer_*: the plain slider writing the model.
  Print({{"bench", "slider_step"}, {"steps", steps}, {"step_p50_ms", p50}, {"step_p99_ms", p99},
         {"pane_p50_ms", h50}, {"pane_p99_ms", h99}, {"peer_p50_ms", f50}, {"peer_p99_ms", f99},
         {"p99_ratio", f99 > 0 ? h99 / f99 : 0.0}, {"step_p99_ratio", f99 > 0 ? p99 / f99 : 0.0},
         {"undo_steps", undo.count()}});
  return 0;
}
