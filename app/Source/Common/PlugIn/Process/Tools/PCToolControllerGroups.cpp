// The tool controller's tool groups: a button per tool, named by the tool's code and labelled
// with its name, each making its tool current under its number with its bar; the masking brush
// serves the adjustment and portrait brushes, the mask bug the adjustable gradient.
#include <QCoreApplication>
#include <QVariant>

#include <cstddef>
#include <iterator>

#include "HMCropToolCtrlr2.h"
#include "HMHostConfig.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "HMTextToolCtrlr2.h"
#include "HMTransformToolCtrlr2.h"
#include "IPCMaskEditing.h"
#include "IQVModuleCtrlr.h"
#include "IQVModuleView.h"
#include "PCLiquifyOptionsBar.h"
#include "PCPanAndZoomOptionsBar.h"
#include "PCToolController.h"
#include "QVCoreView.h"
#include "QVShortcutManager.h"
#include "ZarvoToolButton.h"
#include "ZarvoToolOptionsBar.h"

namespace {

// Builds the tool buttons group by group and keeps each finished list. toolGroup() makes a group
// at its first request through makeToolGroup(), which picks a static table, creates the bar some
// groups need and gets a button per row from makeToolButton(). Clicks go to onToolSignal() with
// the tool's number, and the same number sits on the button as "toolNumber", by which
// enableToolButton() finds it. The current tool and the liquify values live in the controller, so
// a group built late starts from their present state.
struct ToolGroupsTool {
  const char* code;
  const char* name;
};

// The buttons the keyboard shortcuts know (and list under "Tools"): the brushes, masks, crop,
// retouch tools, portrait, pan and zoom, transform and text; not the liquify or super select ones.
bool ToolGroupsHasUserShortcut(const char* code) {
  static const char* const kCodes[] = {"P2ab", "PTm2", "PTq2", "AIqm", "PTb2", "P2ag", "P2lm",
                                       "P2rf", "P2ch", "P2bb", "P2cr", "P2bl", "P2pe", "P2cs",
                                       "P2he", "P2pb", "PTpz", "P2tr", "PTte"};
  // The text is compared, not the pointer: equal literals in two tables need not share an address.
  // A new tool gets a user shortcut only when its code is added to this list as well.
  for (const char* known : kCodes)
    if (qstrcmp(known, code) == 0) return true;
  return false;
}

}  // namespace

// Makes the button and enters it in fToolButtons, the list enableToolButton() walks. With works
// false the button can be neither checked nor clicked. The button gets no parent here, and the
// list tracks it through a QPointer, which does not own it.
ZarvoToolButton* PCToolController::makeToolButton(const char* code, const QString& name, bool works) {
  auto* button = new ZarvoToolButton();
  button->setObjectName(QString::fromLatin1(code));
  button->setText(name);
  button->setToolTip(name);
  button->setCheckable(works);
  button->setEnabled(works);
  fToolButtons.append(button);
  if (ToolGroupsHasUserShortcut(code)) QVShortcutManager::instance()->registerButton(button);
  return button;
}

KTZToolList PCToolController::makeToolGroup(ToolGroup group) {
  // QT_TRANSLATE_NOOP only marks a name for translation and leaves the plain literal in the table.
  // The lookup happens when the button is made, with the same "PCToolController" context; if the
  // two contexts differed, the translation would not be found.
  static const ToolGroupsTool kCrop[] = {{"P2cr", QT_TRANSLATE_NOOP("PCToolController", "Crop")}};
  static const ToolGroupsTool kTransform[] = {{"P2tr", QT_TRANSLATE_NOOP("PCToolController", "Transform")}};
  static const ToolGroupsTool kText[] = {{"PTte", QT_TRANSLATE_NOOP("PCToolController", "Text")}};
  static const ToolGroupsTool kSuper[] = {{"P2ss", QT_TRANSLATE_NOOP("PCToolController", "Super Select")}};
  static const ToolGroupsTool kLocal[] = {{"P2ab", QT_TRANSLATE_NOOP("PCToolController", "Adjustment Brush")},
                                          {"P2ag", QT_TRANSLATE_NOOP("PCToolController", "Adjustable Gradient")}};
  static const ToolGroupsTool kFaces[] = {{"P2pb", QT_TRANSLATE_NOOP("PCToolController", "Portrait Brush")}};
  static const ToolGroupsTool kMask[] = {{"PTm2", QT_TRANSLATE_NOOP("PCToolController", "Masking Brush")},
                                         {"PTb2", QT_TRANSLATE_NOOP("PCToolController", "Mask Bug")},
                                         {"AIqm", QT_TRANSLATE_NOOP("PCToolController", "AI Quick Mask")},
                                         {"PTq2", QT_TRANSLATE_NOOP("PCToolController", "Quick Mask")},
                                         {"P2lm", QT_TRANSLATE_NOOP("PCToolController", "Line Mask")}};
  static const ToolGroupsTool kRefine[] = {{"P2rf", QT_TRANSLATE_NOOP("PCToolController", "Refine Brush")},
                                           {"P2ch", QT_TRANSLATE_NOOP("PCToolController", "Chisel Brush")},
                                           {"P2bb", QT_TRANSLATE_NOOP("PCToolController", "Blur Brush")}};
  static const ToolGroupsTool kRetouch[] = {{"P2he", QT_TRANSLATE_NOOP("PCToolController", "Healing Brush")},
                                            {"P2pe", QT_TRANSLATE_NOOP("PCToolController", "Erase Brush")},
                                            {"P2bl", QT_TRANSLATE_NOOP("PCToolController", "Blemish Brush")},
                                            {"P2cs", QT_TRANSLATE_NOOP("PCToolController", "Clone Stamp")}};
  // The rows share one code, so only their position tells them apart: it is turned into the
  // LiquifyKind further down. Reordering them, or putting a row in between, changes the stroke
  // that the buttons give.
  static const ToolGroupsTool kLiquify[] = {{"PTlq", QT_TRANSLATE_NOOP("PCToolController", "Liquify Push")},
                                            {"PTlq", QT_TRANSLATE_NOOP("PCToolController", "Liquify Twirl")},
                                            {"PTlq", QT_TRANSLATE_NOOP("PCToolController", "Liquify Restore")},
                                            {"PTlq", QT_TRANSLATE_NOOP("PCToolController", "Liquify Pinch")},
                                            {"PTlq", QT_TRANSLATE_NOOP("PCToolController", "Liquify Bloat")}};
  static const ToolGroupsTool kView[] = {{"PTpz", QT_TRANSLATE_NOOP("PCToolController", "Pan and Zoom")}};
  struct Tools {
    const ToolGroupsTool* first;
    size_t count;
  };
  // Taking the table by reference keeps its array type, so std::size can count the rows: kMask
  // gives 5, kCrop gives 1. The pointer stays good after the call because the tables are static.
  auto tools = [](const auto& table) { return Tools{table, std::size(table)}; };
  // Starts with a null table and a count of 0, so a group without a case below yields an empty
  // list.
  Tools list{};
  switch (group) {
    case ToolGroup::kCrop:
      list = tools(kCrop);
      break;
    case ToolGroup::kTransform:
      list = tools(kTransform);
      break;
    case ToolGroup::kText:
      list = tools(kText);
      break;
    case ToolGroup::kSuper:
      list = tools(kSuper);
      break;
    case ToolGroup::kLocal:
      list = tools(kLocal);
      break;
    case ToolGroup::kFaces:
      list = tools(kFaces);
      break;
    case ToolGroup::kMask:
      list = tools(kMask);
      break;
    case ToolGroup::kRefine:
      list = tools(kRefine);
      break;
    case ToolGroup::kRetouch:
      list = tools(kRetouch);
      break;
    case ToolGroup::kLiquify:
      list = tools(kLiquify);
      break;
    case ToolGroup::kView:
      list = tools(kView);
      break;
  }
  const bool healing = HMHostConfig::sharedInstance()->supportsHealingBrushTool();
  // The liquify tools change the photo through one bar.
  PCLiquifyOptionsBar* liquifyBar = nullptr;
  if (group == ToolGroup::kLiquify) {
    liquifyBar = new PCLiquifyOptionsBar();
    fToolBars.append(liquifyBar);
    fLiquifyBar = liquifyBar;
    // The stored values go in before the signals are connected, so filling the bar cannot run the
    // handlers below. The pen switches and the marks switch follow the same order.
    liquifyBar->setValues(fLiquifySize, fLiquifyStrength);
    // With a stroke picked by its mark, the bar's size and strength are that stroke's too.
    connect(liquifyBar, &PCLiquifyOptionsBar::sizeChanged, this, [this](int size) {
      setLiquifyBrush(size, fLiquifyStrength);
      // The cast gives null for a missing controller and for one without mask editing. Stroke 0 is
      // a real pick; a negative index means none. The flag passed on tells size (true) from
      // strength (false), and the value is read back from the field after setLiquifyBrush().
      if (auto* controller = dynamic_cast<IPCMaskEditing*>(fController); controller && fLiquifyPicked >= 0)
        controller->setLiquifyStrokeBrush(fLiquifyPicked, true, fLiquifySize);
    });
    connect(liquifyBar, &PCLiquifyOptionsBar::strengthChanged, this, [this](int strength) {
      setLiquifyBrush(fLiquifySize, strength);
      if (auto* controller = dynamic_cast<IPCMaskEditing*>(fController); controller && fLiquifyPicked >= 0)
        controller->setLiquifyStrokeBrush(fLiquifyPicked, false, fLiquifyStrength);
    });
    // The pen-pressure switches, kept for the next session ("LiquifyBrushWacomSize" and
    // "LiquifyBrushWacomOpacity").
    liquifyBar->setPenPressure(fBrushes.entry(kToolLiquify).pressureSize, fBrushes.entry(kToolLiquify).pressureOpacity);
    connect(liquifyBar, &PCLiquifyOptionsBar::penSizeChanged, this, [this](bool on) {
      setToolWacomPressureBrushSize(kToolLiquify, on);
      liquifyPenTrace();
    });
    connect(liquifyBar, &PCLiquifyOptionsBar::penStrengthChanged, this, [this](bool on) {
      setToolWacomPressureBrushOpacity(kToolLiquify, on);
      liquifyPenTrace();
    });
    liquifyPenTrace();
    // Which marks show is kept for the next session.
    fLiquifySelectedOnly = HMSettings::sharedInstance()->liquifyOverlayShowSelectedOnly();
    liquifyBar->setSelectedOnly(fLiquifySelectedOnly);
    connect(liquifyBar, &PCLiquifyOptionsBar::selectedOnlyChanged, this, [this](bool selectedOnly) {
      fLiquifySelectedOnly = selectedOnly;
      HMSettings::sharedInstance()->setLiquifyOverlayShowSelectedOnly(selectedOnly);
      if (HMUtils::startupTraceEnabled())
        HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: liquify marks selected only %1").arg(selectedOnly));
      // Repaints the preview, so the choice of marks shows at once and not at the next redraw.
      if (QVCoreView* view = preview()) view->update();
    });
    connect(liquifyBar, &PCLiquifyOptionsBar::meshChanged, this, [this](bool shown) {
      fLiquifyMesh = shown;
      // The switch is remembered in any case, but the mesh is asked for only while liquify is the
      // current tool.
      showLiquifyMesh(fCurrentTool == kToolLiquify);
    });
    // Delete takes the stroke picked by its mark out.
    connect(liquifyBar, &PCLiquifyOptionsBar::deleteClicked, this, [this] {
      auto* controller = dynamic_cast<IPCMaskEditing*>(fController);
      // The index is copied because the pick is cleared before the stroke is deleted. Reading the
      // field afterwards would give -1, and clearing later would leave the pick on a stroke that
      // is gone.
      const int picked = fLiquifyPicked;
      if (!controller || picked < 0) return;
      pickLiquifyStroke(-1);
      controller->deleteLiquifyStroke(picked);
    });
  }
  KTZToolList made;
  for (size_t i = 0; i < list.count; ++i) {
    const ToolGroupsTool& tool = list.first[i];
    // On a host without healing support the row is skipped altogether, so the retouch group has
    // three buttons instead of four.
    if (!healing && qstrcmp(tool.code, "P2he") == 0) continue;
    const bool brush = group == ToolGroup::kMask && qstrcmp(tool.code, "PTm2") == 0;
    const bool bug = group == ToolGroup::kMask && qstrcmp(tool.code, "PTb2") == 0;
    const bool quick = group == ToolGroup::kMask && qstrcmp(tool.code, "PTq2") == 0;
    const bool chisel = group == ToolGroup::kRefine && qstrcmp(tool.code, "P2ch") == 0;
    const bool blur = group == ToolGroup::kRefine && qstrcmp(tool.code, "P2bb") == 0;
    const bool refine = group == ToolGroup::kRefine && qstrcmp(tool.code, "P2rf") == 0;
    const bool line = group == ToolGroup::kMask && qstrcmp(tool.code, "P2lm") == 0;
    const bool picks = group == ToolGroup::kMask && qstrcmp(tool.code, "AIqm") == 0;
    const bool super = group == ToolGroup::kSuper;
    // The masking brush and the mask bug under the numbers of the local adjustments and the
    // portrait; their buttons show those panes.
    toolEnumerations shared = 0;
    // Any code in this group other than "P2ab" becomes the adjustable gradient, so a third local
    // tool needs its own test here.
    if (group == ToolGroup::kLocal)
      shared = qstrcmp(tool.code, "P2ab") == 0 ? kToolAdjustmentBrush : kToolAdjustableGradient;
    if (group == ToolGroup::kFaces) shared = kToolPortraitBrush;
    // Zero stands for no retouch tool, as it does for shared above; both are tested against 0 when
    // deciding whether the button works, so no tool number used here may be 0.
    toolEnumerations retouch = 0;
    if (group == ToolGroup::kRetouch) {
      static const struct {
        const char* code;
        toolEnumerations tool;
      } kRetouchTools[] = {{"P2he", kToolHealingBrush},
                           {"P2pe", kToolEraseBrush},
                           {"P2bl", kToolBlemishBrush},
                           {"P2cs", kToolCloneStamp}};
      for (const auto& t : kRetouchTools)
        if (qstrcmp(tool.code, t.code) == 0) retouch = t.tool;
    }
    const bool liquify = group == ToolGroup::kLiquify;
    // A row added to the mask, refine or retouch table without a matching flag or number above
    // gets a disabled button that makes no tool current. The other groups count as working
    // whatever the code.
    const bool works = liquify || group == ToolGroup::kView || group == ToolGroup::kCrop || group == ToolGroup::kText ||
                       group == ToolGroup::kTransform || brush || bug || quick || line || picks || super || chisel ||
                       blur || refine || retouch != 0 || shared != 0;
    ZarvoToolButton* button =
        makeToolButton(tool.code, QCoreApplication::translate("PCToolController", tool.name), works);
    // The tool a checkable button makes current (the buttons show which one is).
    if (brush) button->setProperty("toolNumber", kToolMaskBrush);
    if (shared) {
      button->setProperty("toolNumber", shared);
      // The list may be built after the tool became current, so the button takes its checked state
      // from fCurrentTool now.
      button->setChecked(fCurrentTool == shared);
      connect(button, &ZarvoToolButton::clicked, this, [this, shared] {
        onToolSignal(shared);
        IQVModuleView* view = fController ? fController->view() : nullptr;
        // The tool may not have become current after the signal; the pane then stays as it is, as
        // it does without a view.
        if (!view || fCurrentTool != shared) return;
        if (shared == kToolPortraitBrush)
          view->selectPortraitTab();
        else
          view->selectLocalAdjustmentsTab();
      });
      // Their bars are the masking brush's and the mask bug's, shown as the tool becomes current.
      made.append({button, nullptr});
      continue;
    }
    if (bug) {
      button->setProperty("toolNumber", kToolMaskBug);
      connect(button, &ZarvoToolButton::clicked, this, [this] { onToolSignal(kToolMaskBug); });
    }
    if (chisel || blur) {
      // A click makes the brush current; a double click works on the whole mask.
      const toolEnumerations number = chisel ? kToolChiselBrush : kToolBlurBrush;
      button->setProperty("toolNumber", number);
      connect(button, &ZarvoToolButton::clicked, this, [this, number] { onToolSignal(number); });
      connect(button, &ZarvoToolButton::doubleClicked, this, [this, chisel] {
        if (chisel)
          chiselEntireMask();
        else
          blurEntireMask();
      });
    }
    if (liquify) {
      // The three share the tool's number; each picks its kind of stroke.
      const auto kind = LiquifyKind(int(i));
      button->setProperty("toolNumber", kToolLiquify);
      button->setProperty("liquifyKind", int(kind));
      // All the liquify buttons carry one tool number, so the number alone would check every one
      // of them; the kind singles out the right one.
      button->setChecked(fCurrentTool == kToolLiquify && fLiquifyKind == kind);
      connect(button, &ZarvoToolButton::clicked, this, [this, kind] {
        // The kind is set before the signal, so whatever runs on the tool change already sees the
        // new kind.
        fLiquifyKind = kind;
        onToolSignal(kToolLiquify);
      });
    }
    if (refine) {
      button->setProperty("toolNumber", kToolRefineBrush);
      button->setChecked(fCurrentTool == kToolRefineBrush);
      connect(button, &ZarvoToolButton::clicked, this, [this] { onToolSignal(kToolRefineBrush); });
    }
    if (quick) {
      button->setProperty("toolNumber", kToolQuickMask);
      connect(button, &ZarvoToolButton::clicked, this, [this] { onToolSignal(kToolQuickMask); });
    }
    if (line) {
      button->setProperty("toolNumber", kToolLineMask);
      connect(button, &ZarvoToolButton::clicked, this, [this] { onToolSignal(kToolLineMask); });
    }
    if (picks) {
      button->setProperty("toolNumber", kToolAIQuickMask);
      connect(button, &ZarvoToolButton::clicked, this, [this] { onToolSignal(kToolAIQuickMask); });
    }
    if (super) {
      button->setProperty("toolNumber", kToolSuperSelect);
      button->setChecked(fCurrentTool == kToolSuperSelect);
      connect(button, &ZarvoToolButton::clicked, this, [this] { onToolSignal(kToolSuperSelect); });
    }
    if (retouch) {
      button->setProperty("toolNumber", retouch);
      button->setChecked(fCurrentTool == retouch);
      connect(button, &ZarvoToolButton::clicked, this, [this, retouch] { onToolSignal(retouch); });
    }
    if (group == ToolGroup::kCrop) {
      fCropButton = button;
      button->setProperty("toolNumber", kToolCrop);
      button->setChecked(fCurrentTool == kToolCrop);
      connect(button, &ZarvoToolButton::clicked, this, [this] {
        onToolSignal(kToolCrop);
        // Qt flips a checkable button on the click itself, whether or not the tool changed. The
        // state is set again from fCurrentTool, so the button is not left checked when crop did
        // not start.
        if (fCropButton) fCropButton->setChecked(fCurrentTool == kToolCrop);
      });
      // fCrop has to exist before this group is built, as fText does for the text group, since the
      // bar is taken from it here. The continue keeps the button from being added a second time at
      // the end of the loop.
      made.append({button, fCrop->optionsBar()});
      continue;
    }
    if (group == ToolGroup::kText) {
      button->setProperty("toolNumber", kToolText);
      button->setChecked(fCurrentTool == kToolText);
      connect(button, &ZarvoToolButton::clicked, this, [this] { onToolSignal(kToolText); });
      made.append({button, fText->optionsBar()});
      continue;
    }
    if (group == ToolGroup::kTransform) {
      button->setProperty("toolNumber", kToolTransform);
      button->setChecked(fCurrentTool == kToolTransform);
      connect(button, &ZarvoToolButton::clicked, this, [this] { onToolSignal(kToolTransform); });
      made.append({button, transformToolController()->optionsBar()});
      continue;
    }
    if (brush) {
      connect(button, &ZarvoToolButton::clicked, this, [this] { onToolSignal(kToolMaskBrush); });
    } else if (group == ToolGroup::kView) {
      // The zoom bar goes with the button: the zoom in percent, the stop, a step out and in.
      if (!fPanZoomBar) {
        fPanZoomBar = new PCPanAndZoomOptionsBar(this);
        fToolBars.append(fPanZoomBar.data());
        attachToolManager();
      }
      made.append({button, fPanZoomBar});
      fPanZoomButton = button;
      button->setProperty("toolNumber", kToolPanZoom);
      button->setChecked(fCurrentTool == kToolPanZoom);
      connect(button, &ZarvoToolButton::clicked, this, [this] {
        onToolSignal(kToolPanZoom);
        // A click on the button while it is checked would uncheck it, so it is checked again after
        // each click.
        if (fPanZoomButton) fPanZoomButton->setChecked(true);
      });
      connect(button, &ZarvoToolButton::doubleClicked, this, &PCToolController::zoomDoubleClicked);
      continue;
    }
    // Reached by the mask, refine, retouch, super select and liquify rows. Only the liquify ones
    // have a bar here; for the others liquifyBar is still null. The AI quick mask, for one, hands
    // its bar to the host when it is shown.
    made.append({button, liquifyBar});
  }
  return made;
}

// Returns the stored list, building it at the first call only. Building again would add a second
// set of buttons to fToolButtons and, for liquify, another bar with its own connections. The list
// belongs to the controller, so the caller must not delete it.
KTZToolList* PCToolController::toolGroup(ToolGroup group) {
  auto found = fToolGroups.find(group);
  if (found == fToolGroups.end()) found = fToolGroups.emplace(group, makeToolGroup(group)).first;
  return &found->second;
}
