// edit_view_demo: the edit view beside the developed photo in a main window, over the module's
// controller: --file F [--persona develop|effects|local|portrait|nr] [--select-tab NAME] [--click-reset]
// [--delete-face I]
// [--add-filter-search TEXT [--picker-shot P.png]] [--shot S.png] [--json]
// [--bench reset|hover|picker|previews|persona [--rounds N]] (reset: each round an edit, then the
// develop reset and its undo, each timed from the command to the frame that shows it; hover: each
// round the pointer over twenty presets in a row, each preview timed to its frame, then leaving the
// browser, one applied and undone (needs ZELK_HOME); picker: one search of the add-filter picker
// per round; previews: twenty style pictures of the open photo per round; persona: the Effects
// persona shown after Develop, first and again, and its photo's small copy).
// The persona is chosen by clicking its tab (nr: the stand-alone noise-reduction edition, its one
// persona). --select-tab: the user opens that left tab, switches to Develop and back: the JSON's
// "effects_tab" is the tab selected then. --add-filter-search: the Filters button opens the
// add-filter picker, TEXT is typed, the list settles ("picker": the names it lists) and Enter adds
// the selected filter. --delete-face: the portrait toolbar's face button I (from 0) is deleted
// through its "Delete Face" action ("faces_before" and "faces": index and checked state of each
// face button before and after). One JSON line gives the tab texts in order, the pane titles of the current
// column, the reset tool tip and the undo history.
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cstdio>
#include <cstdlib>

#include "HMConstants.h"
#include "HMHostConfig.h"
#include "HMSettingsWrapper.h"
#include "KTZHostTestBase.h"
#include "KTZRunInfo.h"
#include "KTZUndoStack.h"
#include "PCController.h"
#include "PCModalFilters.h"
#include "PCScratchDoc.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "PCSubView.h"
#include "PCView.h"
#include "QVCoreStackPaneOverallSettings.h"
#include "QVCoreStackBundleColorTone.h"
#include "QVCoreStackItem.h"
#include "QVCoreStatics.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "QVQtCF.h"
#include "StackToolSettings.h"
#include "TWStylePreviewCtrlr.h"
#include "TWStylePreviewRenderer.h"
#include "TWStyleSource.h"
#include "WYSubView.h"
#include "ZarvoFilterBrowser.h"
#include "ZarvoMainWindow.h"
#include "ZarvoResetToolButton.h"
#include "ZarvoSearchEdit.h"
#include "ZarvoTabbedWidget.h"
#include "ZarvoToolButton.h"
#include "ZelkHomeSettings.h"
#include "ZelkPercentile.h"
#include "ZelkRawEngineFiles.h"

namespace {

class DemoHost : public KTZHostTestBase {
 public:
  DemoHost() {
    window.resize(1200, 760);
    window.setCentralWidget(new QWidget(&window));
    auto* row = new QHBoxLayout(window.centralWidget());
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    view = new QVCoreView(window.centralWidget());
    row->addWidget(view, 1);
    panel = new QWidget(window.centralWidget());
    panel->setObjectName(QStringLiteral("rightPanel"));
    panel->setFixedWidth(320);
    new QVBoxLayout(panel);
    row->addWidget(panel, 0);
    controller.setView(view);
  }
  QWidget* hostWindow() override { return &window; }
  QWidget* rightWidgetNDE() override { return panel; }
  QVCoreViewController* coreViewController() override { return &controller; }
  // The left panel's tabs as the effects persona asks for them; the settings as its memory.
  void selectLeftTabWidget(const QString& name) override { selectedLeftTab = name; }
  bool isLeftTabWidgetSelected(const QString& name) const override { return selectedLeftTab == name; }
  IQVPreferences* getSharedPreferences() override { return HMSettingsWrapper::sharedInstance(); }
  ZarvoMainWindow window;
  QVCoreView* view = nullptr;
  QWidget* panel = nullptr;
  QVCoreViewController controller;
  QString selectedLeftTab;
};

void ClickTab(PCView* view, const QString& text) {
  for (QToolButton* button : view->tabStrip()->findChildren<QToolButton*>())
    if (button->text() == text) button->click();
}

int Fail(const QString& text, int code) {
  std::fprintf(stderr, "edit_view_demo: %s (%d)\n", text.toUtf8().constData(), code);
  return code;
}

// Until the view shows the stack's current settings; the milliseconds since timer started, or -1
// when a minute passed first.
double UntilPainted(QVCoreView* view, PCStackCtrlr* stack, const QElapsedTimer& timer) {
  QElapsedTimer bound;
  bound.start();
  while (view->paintedGeneration() != stack->generation()) {
    if (bound.elapsed() > 60000) return -1;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
  }
  return double(timer.nsecsElapsed()) / 1e6;
}

void Wait(int ms) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QString file, persona = QStringLiteral("develop"), shot;
  bool json = false, clickReset = false;
  QString bench, selectTab, pickerSearch, pickerShot;
  bool addFilter = false;
  int deleteFace = -1;
  int rounds = 20;
  const QStringList args = QCoreApplication::arguments();
  for (int i = 1; i < args.size(); ++i) {
    const QString& a = args[i];
    if (a == QLatin1String("--file") && i + 1 < args.size())
      file = args[++i];
    else if (a == QLatin1String("--persona") && i + 1 < args.size())
      persona = args[++i];
    else if (a == QLatin1String("--shot") && i + 1 < args.size())
      shot = args[++i];
    else if (a == QLatin1String("--json"))
      json = true;
    else if (a == QLatin1String("--click-reset"))
      clickReset = true;
    else if (a == QLatin1String("--select-tab") && i + 1 < args.size())
      selectTab = args[++i];
    else if (a == QLatin1String("--delete-face") && i + 1 < args.size())
      deleteFace = args[++i].toInt();
    else if (a == QLatin1String("--add-filter-search") && i + 1 < args.size()) {
      pickerSearch = args[++i];
      addFilter = true;
    } else if (a == QLatin1String("--picker-shot") && i + 1 < args.size())
      pickerShot = args[++i];
    else if (a == QLatin1String("--bench") && i + 1 < args.size())
      bench = args[++i];
    else if (a == QLatin1String("--rounds") && i + 1 < args.size())
      rounds = qBound(1, args[++i].toInt(), 1000);
    else
      return Fail(QStringLiteral("unknown argument ") + a, 1005);
  }
  if (file.isEmpty()) return Fail(QStringLiteral("--file F"), 1006);
  const QMap<QString, QString> tabs{
      {"develop", "Develop"}, {"effects", "Effects"}, {"local", "Local"}, {"portrait", "Portrait"}, {"nr", ""}};
  if (!tabs.contains(persona))
    return Fail(QStringLiteral("--persona takes develop, effects, local, portrait or nr"), 1005);
  const bool noiseReduction = persona == QLatin1String("nr");
  // The stand-alone noise-reduction edition (edition 18) for its persona.
  if (noiseReduction) setenv("ZELK_TEST_HOSTCONFIG", "<------,18,03,00,------>", 1);
  if (int err = HMHostConfig::sharedInstance()->initialize()) return Fail(QStringLiteral("edition"), err);
  zelktools::SetRawEngineFilesFrom(QStringLiteral(ZELK_LUMORA_DATA_DIR));
  PCStackDocCtrlr* opened = nullptr;
  if (int err = qvstack::OpenDocument(QFileInfo(file).absoluteFilePath(), opened))
    return Fail("cannot open " + file, err);
  QVRef<PCStackDocCtrlr> doc(opened);
  if (int err = doc->targetStackCtrlr()->configureForEditing(nullptr, 1.0f)) return Fail("cannot develop " + file, err);

  int status = 0;
  {
    DemoHost host;
    KTZUndoStack history;
    QVRef<PCController> controller(new PCController(history));
    // The stand-alone noise-reduction edition has its one persona; the others the usual set.
    if (noiseReduction)
      controller->setupPersonas({HMConstants::kQVKTZPluginIDStelvo});
    else
      controller->setupPersonas({HMConstants::kQVKTZPluginIDDevelop, HMConstants::kQVKTZPluginIDDovraEffects,
                                 HMConstants::kQVKTZPluginIDDovraPortrait,
                                 HMConstants::kQVKTZPluginIDLocalAdjustments});
    controller->setupUI(&host);
    KTZRunInfo run;
    run.personalityID = noiseReduction ? HMConstants::kQVKTZPluginIDStelvo : HMConstants::kQVKTZPluginIDDevelop;
    if ((status = controller->activate(&host, run, nullptr, true, doc.get(), false)) == 0)
      status = controller->reload(false);
    if (status != 0) return Fail(QStringLiteral("the edit module does not take the photo"), status);
    host.controller.setDataProvider(doc.get());
    host.window.show();
    host.window.activateWindow();
    PCView* view = PCView::of(controller.get());
    // The persona is chosen as a person does: a click on its tab.
    if (!noiseReduction) ClickTab(view, tabs.value(persona));
    QCoreApplication::processEvents();
    if (!selectTab.isEmpty()) {
      // The user opens a left tab, goes to Develop and comes back.
      host.selectedLeftTab = selectTab;
      ClickTab(view, QStringLiteral("Develop"));
      ClickTab(view, tabs.value(persona));
    }
    QStringList pickerNames;
    auto* portrait = dynamic_cast<WYSubView*>(view->subViewWithPeronalityID(HMConstants::kQVKTZPluginIDDovraPortrait));
    const auto faces = [portrait] {
      QJsonArray out;
      if (!portrait) return out;
      const QList<ZarvoToolButton*> buttons = portrait->faceButtons();
      for (int i = 0; i < buttons.size(); ++i)
        out.append(QJsonObject{{"index", i}, {"checked", buttons[i]->isChecked()}});
      return out;
    };
    const QJsonArray facesBefore = faces();
    if (deleteFace >= 0) {
      if (!portrait || deleteFace >= portrait->faceButtons().size())
        return Fail(QStringLiteral("no face button %1").arg(deleteFace), 1005);
      portrait->deleteFace(portrait->faceButtons()[deleteFace]);
      QCoreApplication::processEvents();
    }
    if (addFilter) {
      PCSubView* current = view->currentSubView();
      if (!current || !current->overallSettingsPane() || current->overallSettingsPane()->filtersButton()->isHidden())
        return Fail(QStringLiteral("no Filters button in this persona"), 1016);
      // The picker runs its own loop: it is driven from a timer once it is on the screen. The timer
      // looks again rather than waiting, since a progress loop may run before the picker shows.
      auto* look = new QTimer(&app);
      QElapsedTimer until;
      until.start();
      look->setInterval(10);
      QObject::connect(look, &QTimer::timeout, [&, look, until] {
        PCModalFilters* picker = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
          if (auto* p = qobject_cast<PCModalFilters*>(w); p && p->isVisible()) picker = p;
        if (!picker && until.elapsed() < 30000) return;
        look->stop();
        look->deleteLater();
        if (!picker) return;
        picker->searchBox()->setFocus();
        QTest::keyClicks(picker->searchBox(), pickerSearch, Qt::NoModifier, 20);
        while (picker->searchTimer()->isActive() && until.elapsed() < 30000)
          QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        Wait(200);
        pickerNames = picker->listedNames();
        if (!pickerShot.isEmpty()) picker->grab().save(pickerShot);
        QTest::keyClick(picker->searchBox(), Qt::Key_Return);
      });
      look->start();
      current->overallSettingsPane()->filtersButton()->click();
    }
    if (clickReset)
      if (PCSubView* current = view->currentSubView(); current && current->overallSettingsPane())
        current->overallSettingsPane()->resetButton()->click();
    // Until the photo is drawn at its current settings (generously bounded).
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 60000 && host.view->paintedGeneration() != doc->targetStackCtrlr()->generation())
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    Wait(200);
    if (!shot.isEmpty() && !host.window.grab().save(shot)) status = Fail(QStringLiteral("cannot write ") + shot, 1026);
    if (bench == QLatin1String("picker")) {
      // The add-filter picker's search over every offered filter: one keystroke batch each.
      PCSubView* effects = view->subViewWithPeronalityID(HMConstants::kQVKTZPluginIDDovraEffects);
      PCModalFilters picker(nullptr);
      picker.prepare(effects ? effects->paneController() : nullptr);
      const QStringList texts{"w", "wa", "warm", "warm gr", "warm grain", "b & w", "vig", "sepia tone", "zzz", ""};
      std::vector<double> searchMs;
      for (int round = 0; round < rounds; ++round) {
        picker.searchBox()->setText(texts[round % texts.size()]);
        QElapsedTimer timer;
        timer.start();
        picker.runSearch();
        searchMs.push_back(double(timer.nsecsElapsed()) / 1e6);
      }
      std::printf("%s\n", QJsonDocument(QJsonObject{{"bench", "picker"},
                                                    {"filters", PCModalFilters::offeredFilterIDs().size()},
                                                    {"rounds", int(searchMs.size())},
                                                    {"search_p50_ms", zelktools::Percentile(searchMs, 0.5)},
                                                    {"search_p99_ms", zelktools::Percentile(searchMs, 0.99)}})
                              .toJson(QJsonDocument::Compact)
                              .constData());
    }
    if (bench == QLatin1String("previews")) {
      // Twenty style pictures of the vignette (an effect with its own renderer) from the open
      // photo's small copy: until all are in, with the longest stretch the main thread went
      // without turning its event loop.
      ZarvoFilterBrowser browser(nullptr, 0, false);
      TWStylePreviewCtrlr previews(&browser, 30, PCModel::kEffectsFilterList);
      previews.initializePreviewData();
      const QImage photo = TWStyleSource::render(doc.get(), TWStylePreviewRenderer::kPictureSide);
      if (photo.isNull()) return Fail(QStringLiteral("no small copy of the photo"), 1026);
      std::vector<double> fillMs, gapMs;
      for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        previews.setSourceImage(photo);
        ZarvoFilterStylePreview::Options options;
        options.name = QStringLiteral("Vignette");
        for (int i = 0; i < 20; ++i) options.styleNames << QStringLiteral("Style %1").arg(i + 1);
        bool done = false;
        QMetaObject::Connection c =
            QObject::connect(previews.renderer(), &TWStylePreviewRenderer::requestDone, [&done](int) { done = true; });
        emit browser.showStylePreview(options);
        double gap = 0, last = double(timer.nsecsElapsed()) / 1e6;
        gap = last;
        while (!done && timer.elapsed() < 60000) {
          QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
          const double now = double(timer.nsecsElapsed()) / 1e6;
          gap = std::max(gap, now - last);
          last = now;
        }
        QObject::disconnect(c);
        fillMs.push_back(double(timer.nsecsElapsed()) / 1e6);
        gapMs.push_back(gap);
        emit browser.closeStylePreview();
      }
      std::printf("%s\n",
                  QJsonDocument(QJsonObject{{"bench", "previews"},
                                            {"source", QStringLiteral("%1x%2").arg(photo.width()).arg(photo.height())},
                                            {"rounds", int(fillMs.size())},
                                            {"fill_p50_ms", zelktools::Percentile(fillMs, 0.5)},
                                            {"fill_p99_ms", zelktools::Percentile(fillMs, 0.99)},
                                            {"main_gap_max_ms", *std::max_element(gapMs.begin(), gapMs.end())}})
                      .toJson(QJsonDocument::Compact)
                      .constData());
    }
    if (bench == QLatin1String("persona")) {
      // The Effects persona shown after Develop, the first time and again: the click until the
      // window has painted (synchronously), and the small copy of the photo its style pictures
      // start from, made on the main thread when it shows.
      std::vector<double> showMs, sourceMs;
      for (int round = 0; round < rounds; ++round) {
        ClickTab(view, QStringLiteral("Develop"));
        QCoreApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        ClickTab(view, tabs.value(QStringLiteral("effects")));
        host.window.repaint();
        showMs.push_back(double(timer.nsecsElapsed()) / 1e6);
        timer.restart();
        const QImage source = TWStyleSource::render(doc.get(), TWStylePreviewRenderer::kPictureSide);
        sourceMs.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (source.isNull()) return Fail(QStringLiteral("no small copy of the photo"), 1026);
        QCoreApplication::processEvents();
      }
      const std::vector<double> later(showMs.begin() + 1, showMs.end());
      std::printf("%s\n",
                  QJsonDocument(QJsonObject{{"bench", "persona"},
                                            {"rounds", int(showMs.size())},
                                            {"first_show_ms", showMs.front()},
                                            {"show_p50_ms", later.empty() ? 0.0 : zelktools::Percentile(later, 0.5)},
                                            {"show_p99_ms", later.empty() ? 0.0 : zelktools::Percentile(later, 0.99)},
                                            {"source_first_ms", sourceMs.front()},
                                            {"source_p50_ms", zelktools::Percentile(sourceMs, 0.5)}})
                      .toJson(QJsonDocument::Compact)
                      .constData());
    }
    if (bench == QLatin1String("hover")) {
      if (qEnvironmentVariableIsEmpty("ZELK_HOME")) return Fail(QStringLiteral("--bench hover needs ZELK_HOME"), 1006);
      if (int err = zelktools::OpenHomeSettingsService()) return Fail(QStringLiteral("the preset store"), err);
      // Twenty presets, each the photo's settings with another vibrance.
      QStringList ids;
      for (int n = 0; n < 20; ++n) {
        PCStackDocCtrlr* made = nullptr;
        if (int err = doc->createCopyPC(made)) return Fail(QStringLiteral("copy"), err);
        QVRef<PCStackDocCtrlr> copy(made);
        QVCoreStackItem* tone =
            copy->targetStackCtrlr()->colorToneBundle()->stackItemWithClassID("QVCoreFilterColorEnhancer");
        const float value = -0.9f + 0.09f * float(n);
        QVQtCF::Ref<CFNumberRef> number(CFNumberCreate(nullptr, kCFNumberFloatType, &value));
        if (tone) tone->setParamValue(CFSTR("ColorEnhancerVibrance"), number.get(), nullptr);
        QByteArray bytes;
        if (int err = PCScratchDocBytes(copy.get(), bytes)) return Fail(QStringLiteral("preset bytes"), err);
        const QString id = QStringLiteral("bench-hover-%1").arg(n);
        QVRef<QVNDPresetWrapper> preset(new QVNDPresetWrapper(bytes, QStringLiteral("presets")));
        preset->setUsage(QVNDPresetWrapper::kUsageFilterPreset);
        preset->setUuid(id);
        preset->setName(id);
        preset->setPluginIDs({HMConstants::currentNDESettingsKey()});
        if (int err = QVNDService::sharedInstance()->setSettingForPhoto(QStringLiteral("presets"), id, preset.get(),
                                                                        false, false, QString()))
          return Fail(QStringLiteral("preset store"), err);
        ids << id;
      }
      PCStackCtrlr* stack = doc->targetStackCtrlr();
      std::vector<double> hoverMs, leaveMs, applyMs, undoMs;
      for (int round = 0; round < rounds; ++round) {
        for (const QString& id : ids) {
          QElapsedTimer timer;
          timer.start();
          controller->PresetPreview(id, true, 0);
          PCStackDocCtrlr* shown = controller->presetPreviewDoc();
          if (!shown) return Fail(QStringLiteral("no preview of ") + id, 1026);
          hoverMs.push_back(UntilPainted(host.view, shown->targetStackCtrlr(), timer));
        }
        QElapsedTimer timer;
        timer.start();
        controller->PresetLeave();
        stack->stackChanged(true);
        leaveMs.push_back(UntilPainted(host.view, stack, timer));
        timer.restart();
        controller->PresetChanged(ids[round % ids.size()], 0);
        applyMs.push_back(UntilPainted(host.view, stack, timer));
        timer.restart();
        history.undo();
        undoMs.push_back(UntilPainted(host.view, stack, timer));
      }
      std::printf("%s\n", QJsonDocument(QJsonObject{{"bench", "hover"},
                                                    {"rounds", rounds},
                                                    {"hover_p50_ms", zelktools::Percentile(hoverMs, 0.5)},
                                                    {"hover_p99_ms", zelktools::Percentile(hoverMs, 0.99)},
                                                    {"leave_p50_ms", zelktools::Percentile(leaveMs, 0.5)},
                                                    {"apply_p50_ms", zelktools::Percentile(applyMs, 0.5)},
                                                    {"apply_p99_ms", zelktools::Percentile(applyMs, 0.99)},
                                                    {"undo_p50_ms", zelktools::Percentile(undoMs, 0.5)},
                                                    {"undo_p99_ms", zelktools::Percentile(undoMs, 0.99)}})
                              .toJson(QJsonDocument::Compact)
                              .constData());
      QVNDService::shutdown();
    }
    if (bench == QLatin1String("reset")) {
      PCStackCtrlr* stack = doc->targetStackCtrlr();
      QVCoreStackItem* item = stack->colorToneBundle()->stackItemWithClassID("QVCoreFilterColorEnhancer");
      std::vector<double> resetMs, undoMs;
      for (int round = 0; item && round < rounds; ++round) {
        const float value = 0.1f + 0.8f * float(round % 5) / 5.0f;
        QVQtCF::Ref<CFNumberRef> number(CFNumberCreate(nullptr, kCFNumberFloatType, &value));
        item->setParamValue(CFSTR("ColorEnhancerVibrance"), number.get(), nullptr);
        stack->stackChanged(true);
        QElapsedTimer timer;
        timer.start();
        if (UntilPainted(host.view, stack, timer) < 0) break;
        timer.restart();
        controller->resetDevelop();
        resetMs.push_back(UntilPainted(host.view, stack, timer));
        timer.restart();
        history.undo();
        undoMs.push_back(UntilPainted(host.view, stack, timer));
      }
      std::printf("%s\n", QJsonDocument(QJsonObject{{"bench", "reset"},
                                                    {"rounds", int(resetMs.size())},
                                                    {"reset_p50_ms", zelktools::Percentile(resetMs, 0.5)},
                                                    {"reset_p99_ms", zelktools::Percentile(resetMs, 0.99)},
                                                    {"undo_p50_ms", zelktools::Percentile(undoMs, 0.5)},
                                                    {"undo_p99_ms", zelktools::Percentile(undoMs, 0.99)}})
                              .toJson(QJsonDocument::Compact)
                              .constData());
    }
    if (json) {
      QJsonArray history_texts;
      for (int n = 0; n < history.index(); ++n) history_texts.append(history.text(n));
      QJsonObject out{{"tabs", QJsonArray::fromStringList(view->tabTitles())},
                      {"selected", view->tabStrip() ? view->tabStrip()->selectedTab() : QString()},
                      {"persona", controller->currentPersonalityID()},
                      {"panes", QJsonArray::fromStringList(view->currentPaneTitles())},
                      {"reset_tooltip", view->resetToolTip()},
                      {"history", history_texts},
                      {"effects_tab", host.selectedLeftTab},
                      {"faces_before", facesBefore},
                      {"faces", faces()},
                      {"picker", QJsonArray::fromStringList(pickerNames)},
                      {"painted", host.view->paintedGeneration() == doc->targetStackCtrlr()->generation()}};
      std::printf("%s\n", QJsonDocument(out).toJson(QJsonDocument::Compact).constData());
    }
    controller->deactivate(false);
    controller->cleanup(true);
  }
  return status;
}
