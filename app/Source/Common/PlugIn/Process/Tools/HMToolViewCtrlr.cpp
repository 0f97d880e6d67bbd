// A module's tool well controller: buttons, bars, nested groups with their rows and memory.
#include "HMToolViewCtrlr.h"

#include <QList>
#include <QStackedWidget>
#include <QStringList>
#include <QVariant>

#include "HMPlaceTrace.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "ZarvoVToolbar.h"
#include "ZarvoToolButton.h"
#include "ZarvoToolOptionsBar.h"

HMToolViewCtrlr::HMToolViewCtrlr(QWidget* toolWell, QStackedWidget* nestedTools, QStackedWidget* toolOptions,
                                 QObject* parent)
    : QObject(parent), fToolWell(toolWell), fNestedTools(nestedTools), fToolOptions(toolOptions) {
  // No group's row until one of its tools is picked.
  if (fNestedTools) fNestedTools->hide();
}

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

void HMToolViewCtrlr::addTool(ZarvoToolButton* button, ZarvoToolOptionsBar* bar, ZarvoVToolbar* row) {
  calls << QStringLiteral("addTool");
  if (!button) return;
  fEntries.append({button, bar, row, toolOfButton(button)});
  if (row) {
    row->addButton(button);
    if (fNestedTools && fNestedTools->indexOf(row) < 0) fNestedTools->addWidget(row);
  } else if (auto* well = qobject_cast<ZarvoVToolbar*>(fToolWell)) {
    well->addButton(button);
  }
  AddBar(bar);
  // A click shows the tool's bar and its group's row, or no row (the tool's own click is its
  // maker's).
  connect(button, &ZarvoToolButton::clicked, this,
          [this, bar = QPointer<ZarvoToolOptionsBar>(bar), row = QPointer<ZarvoVToolbar>(row)] {
            if (bar) setCurrentToolOptions(bar);
            setNestedTools(row);
          });
}

void HMToolViewCtrlr::removeTool(ZarvoToolButton* button, ZarvoToolOptionsBar* bar) {
  calls << QStringLiteral("removeTool");
  const int i = indexOfEntry(button);
  QPointer<ZarvoVToolbar> row;
  if (i >= 0) row = fEntries.takeAt(i).row;
  if (button) disconnect(button, nullptr, this, nullptr);
  if (row)
    row->removeButton(button);
  else if (auto* well = qobject_cast<ZarvoVToolbar*>(fToolWell))
    well->removeButton(button);
  RemoveBar(bar);
}

void HMToolViewCtrlr::addNestedTool(KTZToolList* tools, const QString& name) {
  calls << QStringLiteral("addNestedTool ") + name;
  if (!tools || tools->isEmpty()) return;
  ZarvoToolButton* first = tools->first().first;
  // The group's button in the well, checked while one of its tools is; its tools' buttons stand
  // in its row, which the nested-tools stack shows while one of them is picked.
  auto* opener = new ZarvoToolButton();
  opener->setObjectName(name);
  opener->setText(name);
  opener->setToolTip(name);
  opener->setCheckable(true);
  auto* row = new ZarvoVToolbar();
  row->setObjectName(name);
  row->setProperty("shown", 0);
  // The sub-tool picked last from this group (the edition may lack it: then the first).
  const KTZPreviewerToolName remembered = HMSettings::sharedInstance()->currentNestedTool(name);
  KTZPreviewerToolName current = toolOfButton(first);
  QList<QPointer<ZarvoToolButton>> buttons;
  for (const auto& tool : *tools) {
    if (!tool.first) continue;
    if (toolOfButton(tool.first) == remembered && remembered != kKTZPreviewerToolUnknown) current = remembered;
    addTool(tool.first, tool.second, row);
    buttons.append(tool.first);
    connect(tool.first, &ZarvoToolButton::clicked, this, [this, opener, button = QPointer<ZarvoToolButton>(tool.first)] {
      if (!button) return;
      fNestedCurrent.insert(opener, toolOfButton(button));
      HMSettings::sharedInstance()->setCurrentNestedTool(opener->text(), toolOfButton(button));
    });
  }
  auto follow = [opener, buttons] {
    bool any = false;
    for (const QPointer<ZarvoToolButton>& button : buttons) any = any || (button && button->isChecked());
    opener->setChecked(any);
  };
  for (const QPointer<ZarvoToolButton>& button : buttons) connect(button, &ZarvoToolButton::toggled, opener, follow);
  follow();
  fNestedCurrent.insert(opener, current);
  connect(opener, &ZarvoToolButton::clicked, this, [this, opener] { pickNested(opener); });
  if (auto* well = qobject_cast<ZarvoVToolbar*>(fToolWell)) well->addButton(opener);
  fNested.insert(first, opener);
  fRows.insert(opener, row);
  traceRow(row, name);
}

void HMToolViewCtrlr::pickNested(ZarvoToolButton* opener) {
  ZarvoVToolbar* row = fRows.value(opener);
  if (!row) return;
  // The sub-tool picked last, or the first of the row that is on.
  ZarvoToolButton* pick = nullptr;
  const KTZPreviewerToolName last = fNestedCurrent.value(opener, kKTZPreviewerToolUnknown);
  for (int pass = 0; pass < 2 && !pick; ++pass)
    for (QAbstractButton* button : row->buttons()) {
      auto* tool = qobject_cast<ZarvoToolButton*>(button);
      if (!pick && tool && tool->isEnabled() && (pass == 1 || toolOfButton(tool) == last)) pick = tool;
    }
  // A click on a tool of the row shows the row itself; once per pick, so that each showing is
  // one trace line.
  if (pick && !pick->isChecked()) {
    pick->click();
  } else {
    if (const HMToolViewEntry* entry = pick ? entryWithButton(pick) : nullptr) setCurrentToolOptions(entry->bar);
    setNestedTools(row);
  }
  // Checked exactly while one of the group's tools is.
  bool any = false;
  for (QAbstractButton* button : row->buttons()) any = any || button->isChecked();
  opener->setChecked(any);
}

void HMToolViewCtrlr::traceRow(ZarvoVToolbar* row, const QString& name) {
  if (!HMUtils::startupTraceEnabled()) return;
  // Each button's place with its state and the row's showing, so that a script finds the place
  // after each showing even where the row stands where it stood before.
  int index = 0;
  for (QAbstractButton* button : row->buttons()) {
    ++index;
    HMPlaceTrace::watch(button, QStringLiteral("tools: row %1 %2 %3").arg(name).arg(index).arg(button->objectName()),
                        [button, row = QPointer<ZarvoVToolbar>(row)] {
                          return (button->isEnabled() ? QStringLiteral("enabled ") : QStringLiteral("disabled ")) +
                                 QString::number(row ? row->property("shown").toInt() : 0);
                        });
  }
}

void HMToolViewCtrlr::setNestedTools(QWidget* row) {
  calls << QStringLiteral("setNestedTools");
  if (!fNestedTools) return;
  if (!row || fNestedTools->indexOf(row) < 0) {
    fNestedTools->hide();
    return;
  }
  if (fNestedTools->currentWidget() != row) fNestedTools->setCurrentWidget(row);
  fNestedTools->show();
  row->setProperty("shown", row->property("shown").toInt() + 1);
  if (!HMUtils::startupTraceEnabled()) return;
  // Painted again, so that the trace has each button's place for this showing.
  for (QWidget* child : row->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) child->update();
  QStringList shown;
  if (auto* buttons = qobject_cast<ZarvoVToolbar*>(row))
    for (QAbstractButton* button : buttons->buttons())
      shown << button->objectName() + (button->isEnabled() ? QStringLiteral(":enabled") : QStringLiteral(":disabled"));
  HMUtils::extraLoggingForStartupCrash(QStringLiteral("tools: row shown %1 %2").arg(row->objectName(), shown.join(' ')));
}

void HMToolViewCtrlr::removeNestedTool(KTZToolList* tools) {
  calls << QStringLiteral("removeNestedTool");
  if (!tools || tools->isEmpty()) return;
  QPointer<ZarvoToolButton> opener = fNested.take(tools->first().first);
  // The sub-tool picked last is kept for the group's next showing.
  if (opener && fNestedCurrent.contains(opener.data()))
    HMSettings::sharedInstance()->setCurrentNestedTool(opener->text(), fNestedCurrent.take(opener.data()));
  for (const auto& tool : *tools) removeTool(tool.first, tool.second);
  if (opener) {
    if (QPointer<ZarvoVToolbar> row = fRows.take(opener.data())) {
      if (fNestedTools) fNestedTools->removeWidget(row);
      delete row.data();
    }
    if (auto* well = qobject_cast<ZarvoVToolbar*>(fToolWell)) well->removeButton(opener);
    delete opener.data();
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
