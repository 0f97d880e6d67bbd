// Stand-in of the controller of one module's tool well, its nested tools and its option bars
// until the tool framework lands: it puts the buttons into its well and the bars into its
// options stack, and records every call.
#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <cstdint>

#include "KTZHost.h"
#include "ZarvoToolButton.h"

class QStackedWidget;
class QWidget;
class ZarvoToolOptionsBar;

class HMToolViewCtrlr : public QObject {
 public:
  HMToolViewCtrlr(QWidget* toolWell, QStackedWidget* nestedTools, QStackedWidget* toolOptions, QObject* parent);
  ~HMToolViewCtrlr() override;

  QWidget* toolWell() const { return fToolWell; }
  QStackedWidget* nestedTools() const { return fNestedTools; }
  QStackedWidget* toolOptions() const { return fToolOptions; }

  // The button into the well (when it is a tool bar), the bar into the options stack.
  void addTool(ZarvoToolButton* button, ZarvoToolOptionsBar* bar, QWidget* toolbar = nullptr);
  void removeTool(ZarvoToolButton* button, ZarvoToolOptionsBar* bar);
  // One button named after the group opens a list of the tools at a click (an entry per tool
  // button, clicking it); their bars join the stack.
  void addNestedTool(KTZToolList* tools, const QString& name);
  void removeNestedTool(KTZToolList* tools);
  // The bar becomes the stack's current page when the stack holds it.
  void setCurrentToolOptions(QWidget* bar);
  void setCurrentToolButton(ZarvoToolButton* button, bool checked);
  void setCurrentTool(uint32_t tool);

  // The calls, one line each ("addTool", "removeTool", "addNestedTool <name>", ...).
  QStringList calls;
  // The button that opens a nested group, by the group's first tool button.
  ZarvoToolButton* nestedButtonFor(ZarvoToolButton* first) const { return fNested.value(first); }

 private:
  void AddBar(ZarvoToolOptionsBar* bar);
  void RemoveBar(ZarvoToolOptionsBar* bar);

  QWidget* fToolWell;
  QStackedWidget* fNestedTools;
  QStackedWidget* fToolOptions;
  QHash<ZarvoToolButton*, QPointer<ZarvoToolButton>> fNested;
};
