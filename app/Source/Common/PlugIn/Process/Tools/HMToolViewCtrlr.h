// The controller of one module's tool well, its nested tools and its option bars: it puts the
// buttons into its well and the bars into its options stack, keeps which tool each button
// selects, shows a clicked tool's bar, remembers the sub-tool last picked from each nested group
// ("currentNestedTool"), and records every call.
#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <cstdint>

#include "KTZHost.h"
#include "KTZPreviewerToolName.h"
#include "ZarvoToolButton.h"

class QStackedWidget;
class QWidget;
class ZarvoToolOptionsBar;

// One registered tool button: the bar it shows and the tool it selects (its code is the button's
// object name, 'PTun' for any other name).
struct HMToolViewEntry {
  QPointer<ZarvoToolButton> button;
  QPointer<ZarvoToolOptionsBar> bar;
  KTZPreviewerToolName tool = kKTZPreviewerToolUnknown;
};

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
  // The bar becomes the stack's current page when the stack holds it; a bar already shown has its
  // controls refreshed instead. Skipped once after a quiet setCurrentToolButton.
  void setCurrentToolOptions(QWidget* bar);
  // Checks the button; quiet: without the well's signals, and the next setCurrentToolOptions
  // is skipped.
  void setCurrentToolButton(ZarvoToolButton* button, bool quiet);
  // The first button of the tool is checked and its bar shown; nothing for a tool without one.
  void setCurrentTool(uint32_t tool);
  int indexOfEntry(ZarvoToolButton* button) const;
  int indexOfEntryWithToolName(KTZPreviewerToolName tool) const;
  const HMToolViewEntry* entryWithToolName(KTZPreviewerToolName tool) const;
  // A nested group's opener stands for the sub-tool last picked from it.
  const HMToolViewEntry* entryWithButton(ZarvoToolButton* button) const;
  // The tool a button selects, by its object name.
  static KTZPreviewerToolName toolOfButton(const ZarvoToolButton* button);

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
  QList<HMToolViewEntry> fEntries;
  // The opener of each nested group: its name and the sub-tool picked last.
  QHash<ZarvoToolButton*, KTZPreviewerToolName> fNestedCurrent;
  bool fSkip = false;
};
