// The controller of one module's tool well, its nested tools and its option bars: it puts the
// buttons into its well and the bars into its options stack, keeps which tool each button
// selects, shows a clicked tool's bar and, for a tool of a nested group, the group's row of tool
// buttons in the nested-tools stack; it remembers the sub-tool last picked from each group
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
#include "ZarvoVToolbar.h"

class QStackedWidget;
class QWidget;
class ZarvoToolOptionsBar;

// One registered tool button: the bar it shows, the row of its nested group (none for a button
// of the well) and the tool it selects (its code is the button's object name, 'PTun' for any
// other name).
struct HMToolViewEntry {
  QPointer<ZarvoToolButton> button;
  QPointer<ZarvoToolOptionsBar> bar;
  QPointer<ZarvoVToolbar> row;
  KTZPreviewerToolName tool = kKTZPreviewerToolUnknown;
};

class HMToolViewCtrlr : public QObject {
 public:
  HMToolViewCtrlr(QWidget* toolWell, QStackedWidget* nestedTools, QStackedWidget* toolOptions, QObject* parent);
  ~HMToolViewCtrlr() override;

  QWidget* toolWell() const { return fToolWell; }
  QStackedWidget* nestedTools() const { return fNestedTools; }
  QStackedWidget* toolOptions() const { return fToolOptions; }

  // The button into the well, or into the nested group's row when one is given (the row joins
  // the nested-tools stack); the bar into the options stack. A click shows the bar, and the row
  // (none: the nested-tools stack hides).
  void addTool(ZarvoToolButton* button, ZarvoToolOptionsBar* bar, ZarvoVToolbar* row = nullptr);
  void removeTool(ZarvoToolButton* button, ZarvoToolOptionsBar* bar);
  // One button in the well named after the group stands for the group's tools, whose buttons
  // stand in the group's row: a click on it picks the sub-tool picked last (the first enabled
  // when that one is off) and shows the row; it is checked while one of the group's tools is.
  void addNestedTool(KTZToolList* tools, const QString& name);
  void removeNestedTool(KTZToolList* tools);
  // The bar becomes the stack's current page when the stack holds it; a bar already shown has its
  // controls refreshed instead. Skipped once after a quiet setCurrentToolButton.
  void setCurrentToolOptions(QWidget* bar);
  // A nested group's row becomes the nested-tools stack's page and the stack shows; none hides
  // the stack.
  void setNestedTools(QWidget* row);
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
  // The button that stands for a nested group, by the group's first tool button.
  ZarvoToolButton* nestedButtonFor(ZarvoToolButton* first) const { return fNested.value(first); }
  // A nested group's row, by the group's button (none for another button).
  ZarvoVToolbar* rowFor(ZarvoToolButton* opener) const { return fRows.value(opener); }

 private:
  void AddBar(ZarvoToolOptionsBar* bar);
  void RemoveBar(ZarvoToolOptionsBar* bar);
  // Where the row's buttons are on the screen, for the program's scripts.
  void traceRow(ZarvoVToolbar* row, const QString& name);
  // The group's button picks its sub-tool.
  void pickNested(ZarvoToolButton* opener);

  QWidget* fToolWell;
  QStackedWidget* fNestedTools;
  QStackedWidget* fToolOptions;
  QHash<ZarvoToolButton*, QPointer<ZarvoToolButton>> fNested;
  QHash<ZarvoToolButton*, QPointer<ZarvoVToolbar>> fRows;
  QList<HMToolViewEntry> fEntries;
  // The opener of each nested group: its name and the sub-tool picked last.
  QHash<ZarvoToolButton*, KTZPreviewerToolName> fNestedCurrent;
  bool fSkip = false;
};
