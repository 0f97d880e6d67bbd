// A host for the browse module's tests: a window with the grid page as view 0, a task manager
// of two workers, and records of the views, tabs, greetings and features it was asked for.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

#include "BRGridView.h"
#include "KTZHostTestBase.h"
#include "KTZHostTypes.h"
#include "QVBackgroundTaskMgr.h"
#include "QVQtCF.h"
#include "ZarvoSmallBigSliderWidget.h"

namespace browsetest {

// A host with a window, the grid page as view 0 and a task manager of two workers.
class WindowHost : public KTZHostTestBase {
 public:
  WindowHost() : view(new BRGridView(&window)), tasks(new QVBackgroundTaskMgr()) {
    tasks->setThreads(2);
    window.resize(1200, 800);
    view->resize(1200, 800);
    window.show();
  }
  ~WindowHost() override {
    tasks->shutdown();
    tasks->Release();
  }
  QWidget* hostWindow() override { return &window; }
  QWidget* getViewByIndex(KTZViewIndex index) override { return index == kKTZViewGrid ? view : nullptr; }
  QVBackgroundTaskMgr* taskMgr() const override { return tasks; }
  void setViewByIndex(KTZViewIndex index, bool) override { shownViews.append(int(index)); }
  void doShowStartupGreeting(EKTZStartupGreeting kind, KTZStartupGreetingContext context, bool force) override {
    greetings.append(QStringLiteral("%1 %2 %3 %4").arg(int(kind)).arg(context.text).arg(context.flag).arg(force));
    greetingCallbacks.append(context.callback);
  }
  QStringList greetings;
  // What each greeting asked to be run at its end (the window runs it once the greeting is over).
  QList<std::function<void()>> greetingCallbacks;
  void trackFeature(const __CFString* feature) override { features.append(QVQtCF::toQString(feature)); }
  void setLeftTabWidgetVisible(const QString& name, bool visible) override {
    tabs.append(QStringLiteral("%1 %2").arg(name, visible ? "shown" : "hidden"));
  }
  void selectLeftTabWidget(const QString& name) override { tabs.append(name + " selected"); }
  // Browsing needs no document: the window's wells and bars follow this switch (its own test is
  // over the real window).
  void setToolWellAlwaysOn(bool on) override { toolWellsAlwaysOn.append(on); }
  QList<bool> toolWellsAlwaysOn;
  ZarvoSmallBigSliderWidget* smallBigSliderWidget() const override { return &sizeSlider; }
  mutable ZarvoSmallBigSliderWidget sizeSlider;
  QStringList features;
  QStringList tabs;

  QWidget window;
  BRGridView* view;
  QVBackgroundTaskMgr* tasks;
  QList<int> shownViews;
};

}  // namespace browsetest
