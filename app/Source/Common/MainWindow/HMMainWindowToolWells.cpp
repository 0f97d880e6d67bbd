// The main window's tool wells for the modules: the tools of the active module's well with
// their option bars, the five utility wells, and the choice of labels under the buttons.
#include <QLayout>
#include <QStackedWidget>
#include <QToolButton>

#include "HMDoc.h"
#include "HMDocMgr.h"
#include "HMMainWindow.h"
#include "HMPlugin.h"
#include "HMPluginMgr.h"
#include "HMSettings.h"
#include "HMToolManager.h"
#include "HMToolViewCtrlr.h"
#include "ZarvoHToolbar.h"
#include "ZarvoToolButton.h"
#include "ZarvoToolOptionsBar.h"
#include "ZarvoVToolbar.h"
#include "ui_HMMainWindow.h"

namespace {

// Button styles by place in the group, chosen in addTools: one tool gets 7, two get 8 and 10, four
// get 8, 9, 9 and 10.
constexpr int kToolWellsLoneStyle = 7;
constexpr int kToolWellsFirstStyle = 8;
constexpr int kToolWellsMiddleStyle = 9;
constexpr int kToolWellsLastStyle = 10;
constexpr int kToolWellsUtilityMinimumHeight = 48;

Qt::ToolButtonStyle ToolWellsLabelStyle(bool visible) {
  return visible ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly;
}

// The group's label on the button; its shortcut survives the new text (a text may carry a
// mnemonic that would replace it).
void ToolWellsSetLabel(ZarvoToolButton* button, const QString& label, Qt::ToolButtonStyle style) {
  // An empty label leaves the button's text, shortcut and style all as they were.
  if (label.isEmpty()) return;
  const QKeySequence shortcut = button->shortcut();
  button->setText(label);
  button->setShortcut(shortcut);
  button->setToolButtonStyle(style);
}

}  // namespace

// Gives null when no module is starting or current, or when it is none of the three kinds; callers
// must test for that. The well is worked out anew on each call, so the answer changes with the
// current module.
HMToolViewCtrlr* HMMainWindow::toolViewControllerFromPlugin() const {
  // A module starting up places its controls in its own well; otherwise the current module's.
  HMPluginMgr* modules = HMPluginMgr::sharedInstance();
  HMPlugin* plugin = modules->startingPlugin() ? modules->startingPlugin() : modules->curPlugin();
  if (!plugin) return nullptr;
  if (plugin->isBrowse()) return mToolViewCtrlrs[0];
  if (plugin->isProcess()) return mToolViewCtrlrs[1];
  if (plugin->isResize()) return mToolViewCtrlrs[2];
  return nullptr;
}

// Each list entry pairs a button with its options bar. The styles depend on the length of the
// list, so a group has to be added in one call to look joined.
void HMMainWindow::addTools(KTZToolList* tools, const QString& group) {
  HMToolViewCtrlr* controller = toolViewControllerFromPlugin();
  const Qt::ToolButtonStyle style = ToolWellsLabelStyle(toolWellButtonLabelsVisible());
  if (controller && tools) {
    const int count = int(tools->size());
    for (int i = 0; i < count; ++i) {
      ZarvoToolButton* button = (*tools)[i].first;
      ZarvoToolOptionsBar* bar = (*tools)[i].second;
      if (button) {
        // The group's label goes on one button only: the lone one, or the last of several. In a
        // group of three, the first two keep their own text.
        if (count == 1) {
          ToolWellsSetLabel(button, group, style);
          button->setButtonStyle(kToolWellsLoneStyle);
        } else if (i == 0) {
          button->setButtonStyle(kToolWellsFirstStyle);
        } else if (i + 1 < count) {
          button->setButtonStyle(kToolWellsMiddleStyle);
        } else {
          ToolWellsSetLabel(button, group, style);
          button->setButtonStyle(kToolWellsLastStyle);
        }
      }
      // Also runs for an entry without a button, so its options bar still reaches the controller.
      controller->addTool(button, bar, nullptr);
    }
  }
  updateLeftAndRightBumperMinimumWidth();
}

// The controller is looked up at the time of the call, so the module that added the tools must
// still be the starting or current one; otherwise the request goes to another well, or nowhere.
void HMMainWindow::removeTools(KTZToolList* tools) {
  HMToolViewCtrlr* controller = toolViewControllerFromPlugin();
  if (!controller || !tools) return;
  for (const auto& tool : *tools) controller->removeTool(tool.first, tool.second);
}

// The controller builds the nested group itself; the bumper widths are updated even when there is
// no controller.
void HMMainWindow::addNestedTools(KTZToolList* tools, const QString& group) {
  if (HMToolViewCtrlr* controller = toolViewControllerFromPlugin()) controller->addNestedTool(tools, group);
  updateLeftAndRightBumperMinimumWidth();
}

void HMMainWindow::removeNestedTools(KTZToolList* tools) {
  if (HMToolViewCtrlr* controller = toolViewControllerFromPlugin()) controller->removeNestedTool(tools);
}

void HMMainWindow::setToolOptionsBar(ZarvoToolOptionsBar* bar) {
  // A bar handed without tool buttons (the browse module's bar above its grid) joins the module's
  // options stack here; the stack shows its current page whenever the module's views are shown.
  HMToolViewCtrlr* controller = toolViewControllerFromPlugin();
  if (!controller) return;
  QStackedWidget* stack = controller->toolOptions();
  // The indexOf test keeps a bar from being inserted twice when it is set again. addWidget makes
  // the stack the bar's parent, and with that its owner.
  if (bar && stack && stack->indexOf(bar) < 0) stack->addWidget(bar);
  // A null bar skips the stack but is still passed on as the current options.
  controller->setCurrentToolOptions(bar);
}

void HMMainWindow::setCurrentToolOptions(QWidget* bar) {
  if (HMToolViewCtrlr* controller = toolViewControllerFromPlugin()) controller->setCurrentToolOptions(bar);
}

void HMMainWindow::setCurrentToolButton(ZarvoToolButton* button, bool checked) {
  if (HMToolViewCtrlr* controller = toolViewControllerFromPlugin()) controller->setCurrentToolButton(button, checked);
}

void HMMainWindow::setCurrentTool(uint32_t tool) {
  if (HMToolViewCtrlr* controller = toolViewControllerFromPlugin()) controller->setCurrentTool(tool);
}

// The flag is stored before validateToolWell runs, so the check can work with the new value.
void HMMainWindow::setToolWellAlwaysOn(bool on) {
  mToolWellAlwaysOn = on;
  validateToolWell();
}

// An unknown well gives null. The add, insert and remove methods then do nothing to a toolbar, as
// qobject_cast turns null into null.
QWidget* HMMainWindow::utilityToolWell(int well) const {
  switch (well) {
    case kKTZUtilityToolWellBumper:
      return ui->mUtilityToolWell;
    case kKTZUtilityToolWellLeftBottom:
      return ui->mLeftBottomUtilityToolWell;
    case kKTZUtilityToolWellRightBottom:
      return ui->mRightBottomUtilityToolWell;
    case kKTZUtilityToolWellLeftFooter:
      return ui->mLeftFooterUtilityToolWell;
    case kKTZUtilityToolWellRightFooter:
      return ui->mRightFooterUtilityToolWell;
    default:
      return nullptr;
  }
}

void HMMainWindow::addUtilityTool(ZarvoToolButton* button, KTZUtilityToolWell well) {
  if (!button) return;
  // Only a button with text follows the label setting; one without keeps the style it came with.
  if (!button->text().isEmpty()) button->setToolButtonStyle(ToolWellsLabelStyle(toolWellButtonLabelsVisible()));
  QWidget* target = utilityToolWell(well);
  if (!target) return;
  // Buttons in these two wells are made at least 48 pixels high and may grow taller; buttons for
  // the other wells keep their own size rules.
  if (well == kKTZUtilityToolWellBumper || well == kKTZUtilityToolWellRightBottom) {
    button->setMinimumHeight(kToolWellsUtilityMinimumHeight);
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::MinimumExpanding);
  }
  // The well's actual class decides the call, since the vertical and horizontal toolbars are cast
  // to separately. A widget of neither class takes no button.
  if (auto* vertical = qobject_cast<ZarvoVToolbar*>(target))
    vertical->addButton(button);
  else if (auto* horizontal = qobject_cast<ZarvoHToolbar*>(target))
    horizontal->addButton(button);
}

// Unlike addUtilityTool, this leaves the button's minimum height and size policy alone in every
// well. The position is handed to the toolbar unchecked.
void HMMainWindow::addUtilityToolAt(ZarvoToolButton* button, KTZUtilityToolWell well, int position) {
  if (!button) return;
  if (!button->text().isEmpty()) button->setToolButtonStyle(ToolWellsLabelStyle(toolWellButtonLabelsVisible()));
  QWidget* target = utilityToolWell(well);
  if (auto* vertical = qobject_cast<ZarvoVToolbar*>(target))
    vertical->insertButtonAt(position, button);
  else if (auto* horizontal = qobject_cast<ZarvoHToolbar*>(target))
    horizontal->insertButtonAt(position, button);
}

// The caller must name the well the button was added to, because only that toolbar is asked to
// remove it.
void HMMainWindow::removeUtilityTool(ZarvoToolButton* button, KTZUtilityToolWell well) {
  if (!button) return;
  QWidget* target = utilityToolWell(well);
  if (auto* vertical = qobject_cast<ZarvoVToolbar*>(target))
    vertical->removeItem(button);
  else if (auto* horizontal = qobject_cast<ZarvoHToolbar*>(target))
    horizontal->removeItem(button);
}

bool HMMainWindow::toolWellButtonLabelsVisible() const {
  return HMSettings::sharedInstance()->toolWellButtonLabelsVisible();
}

// Restyles the buttons already in place and then stores the choice, which addTools and the utility
// methods read for buttons added later.
void HMMainWindow::setToolWellButtonLabelsVisible(bool visible) {
  const Qt::ToolButtonStyle style = ToolWellsLabelStyle(visible);
  QWidget* const wells[] = {ui->mPluginsWell,
                            ui->mUtilityToolWell,
                            ui->mLeftBottomUtilityToolWell,
                            ui->mRightBottomUtilityToolWell,
                            ui->mLeftFooterUtilityToolWell,
                            ui->mRightFooterUtilityToolWell,
                            ui->mToolWellBrowse,
                            ui->mToolWellNDE,
                            ui->mToolWellResize};
  for (QWidget* well : wells) {
    // findChildren searches all levels below the well, so buttons inside nested containers are
    // reached too. Those without text are passed over, as when they are added.
    for (QToolButton* button : well->findChildren<QToolButton*>())
      if (!button->text().isEmpty()) button->setToolButtonStyle(style);
    // The new style changes the buttons' size hints. Invalidating drops the sizes the layout has
    // cached, and updateGeometry tells the parent layout that the well itself may need other
    // space.
    if (QLayout* layout = well->layout()) layout->invalidate();
    well->updateGeometry();
  }
  HMSettings::sharedInstance()->setToolWellButtonLabelsVisible(visible);
  // Comes last so that the minimum widths are worked out with the buttons in their new style.
  updateLeftAndRightBumperMinimumWidth();
}

// The changer belongs to the current document's tool manager, so fetch it again after the document
// changes. It is null without a document or a tool manager.
KTZCursorChanger* HMMainWindow::cursorChanger() {
  HMDoc* doc = HMDocMgr::sharedInstance()->current();
  HMToolManager* tools = doc ? doc->toolManager() : nullptr;
  return tools ? tools->CursorChanger() : nullptr;
}
