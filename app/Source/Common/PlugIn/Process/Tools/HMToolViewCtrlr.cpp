// Stand-in of a module's tool well controller.
#include "HMToolViewCtrlr.h"

#include <QAction>
#include <QList>
#include <QMenu>
#include <QStackedWidget>
#include <QStringList>
#include <QStyle>
#include <QToolButton>

#include <utility>

#include "HMUtils.h"
#include "ZarvoToolButton.h"
#include "ZarvoToolOptionsBar.h"
#include "ZarvoVToolbar.h"

HMToolViewCtrlr::HMToolViewCtrlr(QWidget* toolWell, QStackedWidget* nestedTools, QStackedWidget* toolOptions,
                                 QObject* parent)
    : QObject(parent), fToolWell(toolWell), fNestedTools(nestedTools), fToolOptions(toolOptions) {}

HMToolViewCtrlr::~HMToolViewCtrlr() = default;

void HMToolViewCtrlr::AddBar(ZarvoToolOptionsBar* bar) {
  if (bar && fToolOptions && fToolOptions->indexOf(bar) < 0) fToolOptions->addWidget(bar);
}

void HMToolViewCtrlr::RemoveBar(ZarvoToolOptionsBar* bar) {
  if (!bar || !fToolOptions || fToolOptions->indexOf(bar) < 0) return;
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
  // The group's button opens a list of its tools at a click: an entry per tool button, which
  // stays its maker's, showing its text and state each time the list opens and clicking it.
  auto* opener = new ZarvoToolButton();
  opener->setObjectName(name);
  opener->setText(name);
  opener->setToolTip(name);
  auto* list = new QMenu(opener);
  QList<std::pair<QPointer<QAction>, QPointer<ZarvoToolButton>>> entries;
  for (const auto& tool : *tools) {
    if (!tool.first) continue;
    QAction* entry = list->addAction(QString());
    entry->setObjectName(tool.first->objectName());
    connect(entry, &QAction::triggered, tool.first, [button = QPointer<ZarvoToolButton>(tool.first)] {
      if (button && button->isEnabled()) button->click();
    });
    entries.append({entry, tool.first});
  }
  auto follow = [entries] {
    for (const auto& [entry, button] : entries) {
      if (!entry) continue;
      entry->setVisible(!button.isNull());
      if (!button) continue;
      entry->setText(button->text());
      entry->setToolTip(button->toolTip());
      entry->setEnabled(button->isEnabled());
      entry->setCheckable(button->isCheckable());
      entry->setChecked(button->isChecked());
    }
  };
  follow();
  connect(list, &QMenu::aboutToShow, list, follow);
  if (HMUtils::startupTraceEnabled())
    connect(list, &QMenu::aboutToShow, list, [name, entries] {
      QStringList shown;
      for (const auto& entry : entries)
        if (entry.first && entry.first->isVisible())
          shown << entry.first->objectName() +
                       (entry.first->isEnabled() ? QStringLiteral(":enabled") : QStringLiteral(":disabled"));
      HMUtils::extraLoggingForStartupCrash(QStringLiteral("tools: list shown %1 %2").arg(name, shown.join(' ')));
    });
  opener->setMenu(list);
  opener->setPopupMode(QToolButton::InstantPopup);
  // The list's arrow is drawn inside the button, which leaves it no room of its own: the label
  // stays whole beside it.
  opener->setMinimumWidth(opener->sizeHint().width() + opener->style()->pixelMetric(QStyle::PM_MenuButtonIndicator));
  if (auto* well = qobject_cast<ZarvoVToolbar*>(fToolWell)) well->addButton(opener);
  fNested.insert(first, opener);
  for (const auto& tool : *tools) AddBar(tool.second);
}

void HMToolViewCtrlr::removeNestedTool(KTZToolList* tools) {
  calls << QStringLiteral("removeNestedTool");
  if (!tools || tools->isEmpty()) return;
  if (QPointer<ZarvoToolButton> opener = fNested.take(tools->first().first)) {
    if (auto* well = qobject_cast<ZarvoVToolbar*>(fToolWell)) well->removeButton(opener);
    delete opener.data();
  }
  for (const auto& tool : *tools) RemoveBar(tool.second);
}

void HMToolViewCtrlr::setCurrentToolOptions(QWidget* bar) {
  calls << QStringLiteral("setCurrentToolOptions");
  if (bar && fToolOptions && fToolOptions->indexOf(bar) >= 0) fToolOptions->setCurrentWidget(bar);
}

void HMToolViewCtrlr::setCurrentToolButton(ZarvoToolButton* button, bool checked) {
  calls << QStringLiteral("setCurrentToolButton %1").arg(checked ? 1 : 0);
  if (button) button->setChecked(checked);
}

void HMToolViewCtrlr::setCurrentTool(uint32_t tool) { calls << QStringLiteral("setCurrentTool %1").arg(tool); }
