// A module's tool well controller: buttons, bars, nested groups and their memory.
#include "HMToolViewCtrlr.h"

#include <QAction>
#include <QList>
#include <QMenu>
#include <QStackedWidget>
#include <QStringList>
#include <QStyle>
#include <QToolButton>

#include <utility>

#include "HMSettings.h"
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

KTZPreviewerToolName HMToolViewCtrlr::toolOfButton(const ZarvoToolButton* button) {
  const QByteArray name = button ? button->objectName().toLatin1() : QByteArray();
  if (name.size() != 4) return kKTZPreviewerToolUnknown;
  return KTZPreviewerToolName((uint32_t(uint8_t(name[0])) << 24) | (uint32_t(uint8_t(name[1])) << 16) |
                              (uint32_t(uint8_t(name[2])) << 8) | uint32_t(uint8_t(name[3])));
}

int HMToolViewCtrlr::indexOfEntry(ZarvoToolButton* button) const {
  for (int i = 0; i < fEntries.size(); ++i)
    if (fEntries[i].button == button) return i;
  return -1;
}

int HMToolViewCtrlr::indexOfEntryWithToolName(KTZPreviewerToolName tool) const {
  for (int i = 0; i < fEntries.size(); ++i)
    if (fEntries[i].tool == tool) return i;
  return -1;
}

const HMToolViewEntry* HMToolViewCtrlr::entryWithToolName(KTZPreviewerToolName tool) const {
  const int i = indexOfEntryWithToolName(tool);
  return i < 0 ? nullptr : &fEntries[i];
}

const HMToolViewEntry* HMToolViewCtrlr::entryWithButton(ZarvoToolButton* button) const {
  if (fNestedCurrent.contains(button)) return entryWithToolName(fNestedCurrent.value(button));
  const int i = indexOfEntry(button);
  return i < 0 ? nullptr : &fEntries[i];
}

void HMToolViewCtrlr::addTool(ZarvoToolButton* button, ZarvoToolOptionsBar* bar, QWidget* toolbar) {
  calls << QStringLiteral("addTool");
  if (!button) return;
  fEntries.append({button, bar, toolOfButton(button)});
  // Nested buttons live in their group's list, not in the well.
  if (!toolbar)
    if (auto* well = qobject_cast<ZarvoVToolbar*>(fToolWell)) well->addButton(button);
  AddBar(bar);
  // A click shows the tool's bar (the tool's own click is its maker's).
  connect(button, &ZarvoToolButton::clicked, this, [this, bar = QPointer<ZarvoToolOptionsBar>(bar)] {
    if (bar) setCurrentToolOptions(bar);
  });
}

void HMToolViewCtrlr::removeTool(ZarvoToolButton* button, ZarvoToolOptionsBar* bar) {
  calls << QStringLiteral("removeTool");
  const int i = indexOfEntry(button);
  if (i >= 0) fEntries.removeAt(i);
  if (button) disconnect(button, nullptr, this, nullptr);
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
  // The sub-tool picked last from this group (the edition may lack it: then the first).
  const KTZPreviewerToolName remembered = HMSettings::sharedInstance()->currentNestedTool(name);
  KTZPreviewerToolName current = toolOfButton(first);
  for (const auto& tool : *tools) {
    if (!tool.first) continue;
    fEntries.append({tool.first, tool.second, toolOfButton(tool.first)});
    if (toolOfButton(tool.first) == remembered && remembered != kKTZPreviewerToolUnknown) current = remembered;
    QAction* entry = list->addAction(QString());
    entry->setObjectName(tool.first->objectName());
    connect(entry, &QAction::triggered, tool.first,
            [this, opener, button = QPointer<ZarvoToolButton>(tool.first), bar = QPointer<ZarvoToolOptionsBar>(tool.second)] {
              if (!button || !button->isEnabled()) return;
              fNestedCurrent.insert(opener, toolOfButton(button));
              HMSettings::sharedInstance()->setCurrentNestedTool(opener->text(), toolOfButton(button));
              button->click();
              if (bar) setCurrentToolOptions(bar);
            });
    entries.append({entry, tool.first});
  }
  fNestedCurrent.insert(opener, current);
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
    // The sub-tool picked last is kept for the group's next showing.
    if (fNestedCurrent.contains(opener.data()))
      HMSettings::sharedInstance()->setCurrentNestedTool(opener->text(), fNestedCurrent.take(opener.data()));
    if (auto* well = qobject_cast<ZarvoVToolbar*>(fToolWell)) well->removeButton(opener);
    delete opener.data();
  }
  for (const auto& tool : *tools) {
    const int i = indexOfEntry(tool.first);
    if (i >= 0) fEntries.removeAt(i);
    RemoveBar(tool.second);
  }
}

void HMToolViewCtrlr::setCurrentToolOptions(QWidget* bar) {
  calls << QStringLiteral("setCurrentToolOptions");
  if (fSkip) {
    fSkip = false;
    return;
  }
  if (!bar || !fToolOptions || fToolOptions->indexOf(bar) < 0) return;
  if (fToolOptions->currentWidget() == bar) {
    if (auto* options = qobject_cast<ZarvoToolOptionsBar*>(bar)) options->updateControls();
    return;
  }
  fToolOptions->setCurrentWidget(bar);
}

void HMToolViewCtrlr::setCurrentToolButton(ZarvoToolButton* button, bool quiet) {
  calls << QStringLiteral("setCurrentToolButton %1").arg(quiet ? 1 : 0);
  if (!button) return;
  if (!quiet) {
    button->setChecked(true);
    return;
  }
  // Quiet: the well hears nothing and the bar shown stays.
  const bool was = fToolWell ? fToolWell->blockSignals(true) : false;
  button->setChecked(true);
  if (fToolWell) fToolWell->blockSignals(was);
  fSkip = true;
}

void HMToolViewCtrlr::setCurrentTool(uint32_t tool) {
  calls << QStringLiteral("setCurrentTool %1").arg(tool);
  const HMToolViewEntry* entry = entryWithToolName(KTZPreviewerToolName(tool));
  if (!entry) return;
  if (entry->button) entry->button->setChecked(true);
  setCurrentToolOptions(entry->bar);
}
