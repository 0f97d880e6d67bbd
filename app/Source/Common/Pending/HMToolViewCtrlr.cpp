// Stand-in of a module's tool well controller.
#include "HMToolViewCtrlr.h"

#include <QStackedWidget>

#include "ZarvoToolButton.h"
#include "ZarvoToolOptionsBar.h"
#include "ZarvoVToolbar.h"

// Puts tool buttons into the tool well and their option bars into a stacked widget, and logs the
// tool calls as text in order. A nested group is found again by its first button, so
// removeNestedTool needs a list that still starts with the button it was added with. If the well
// is not a ZarvoVToolbar, no button is placed, but the bars are still handled.
HMToolViewCtrlr::HMToolViewCtrlr(QWidget* toolWell, QStackedWidget* nestedTools, QStackedWidget* toolOptions,
                                 QObject* parent)
    : QObject(parent), fToolWell(toolWell), fNestedTools(nestedTools), fToolOptions(toolOptions) {}

HMToolViewCtrlr::~HMToolViewCtrlr() = default;

void HMToolViewCtrlr::AddBar(ZarvoToolOptionsBar* bar) {
  // The index test lets several tools share one bar: it is added with the first tool and skipped
  // for the others.
  if (bar && fToolOptions && fToolOptions->indexOf(bar) < 0) fToolOptions->addWidget(bar);
}

void HMToolViewCtrlr::RemoveBar(ZarvoToolOptionsBar* bar) {
  if (!bar || !fToolOptions || fToolOptions->indexOf(bar) < 0) return;
  // removeWidget only takes the page out of the stack and leaves it a child widget, so the parent
  // is cleared as well. PCToolController's destructor deletes those of its bars that have no
  // parent.
  fToolOptions->removeWidget(bar);
  bar->hide();
  bar->setParent(nullptr);
}

void HMToolViewCtrlr::addTool(ZarvoToolButton* button, ZarvoToolOptionsBar* bar, QWidget*) {
  calls << QStringLiteral("addTool");
  if (auto* well = qobject_cast<ZarvoVToolbar*>(fToolWell)) well->addButton(button);
  AddBar(bar);
}

void HMToolViewCtrlr::removeTool(ZarvoToolButton* button, ZarvoToolOptionsBar* bar) {
  calls << QStringLiteral("removeTool");
  if (auto* well = qobject_cast<ZarvoVToolbar*>(fToolWell)) well->removeButton(button);
  RemoveBar(bar);
}

void HMToolViewCtrlr::addNestedTool(KTZToolList* tools, const QString& name) {
  calls << QStringLiteral("addNestedTool ") + name;
  if (!tools || tools->isEmpty()) return;
  ZarvoToolButton* first = tools->first().first;
  auto* opener = new ZarvoToolButton();
  opener->setText(name);
  if (auto* well = qobject_cast<ZarvoVToolbar*>(fToolWell)) well->addButton(opener);
  fNested.insert(first, opener);
  for (const auto& tool : *tools) AddBar(tool.second);
}

void HMToolViewCtrlr::removeNestedTool(KTZToolList* tools) {
  calls << QStringLiteral("removeNestedTool");
  if (!tools || tools->isEmpty()) return;
  // The entry is taken out of the map along with the lookup, so a second removal of the same group
  // finds no opener and skips the delete.
  if (QPointer<ZarvoToolButton> opener = fNested.take(tools->first().first)) {
    if (auto* well = qobject_cast<ZarvoVToolbar*>(fToolWell)) well->removeButton(opener);
    delete opener.data();
  }
  for (const auto& tool : *tools) RemoveBar(tool.second);
}

void HMToolViewCtrlr::setCurrentToolOptions(QWidget* bar) {
  calls << QStringLiteral("setCurrentToolOptions");
  // A bar that was not added before is ignored, as the stack can only show its own pages.
  if (bar && fToolOptions && fToolOptions->indexOf(bar) >= 0) fToolOptions->setCurrentWidget(bar);
}

void HMToolViewCtrlr::setCurrentToolButton(ZarvoToolButton* button, bool checked) {
  calls << QStringLiteral("setCurrentToolButton %1").arg(checked ? 1 : 0);
  if (button) button->setChecked(checked);
}

void HMToolViewCtrlr::setCurrentTool(uint32_t tool) { calls << QStringLiteral("setCurrentTool %1").arg(tool); }
