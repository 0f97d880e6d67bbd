// The edit controller's tool wells: the edition's tool groups handed to the host once, and the
// utility well's export button, made at each activation and taken away at deactivation, opening
// the export of the open photo.
#include <QAbstractButton>
#include <QCoreApplication>
#include <QPoint>
#include <QPointer>
#include <QTimer>

#include "HMHostConfig.h"
#include "HMPlaceTrace.h"
#include "HMUtils.h"
#include "KTZHost.h"
#include "PCController.h"
#include "PCEditDocsLog.h"
#include "PCToolController.h"
#include "ZarvoToolButton.h"
#include "ZarvoVToolbar.h"

int PCController::addTools() {
  if (fToolsAdded || !fHost) return 0;
  using Group = PCToolController::ToolGroup;
  const HMHostConfig* config = HMHostConfig::sharedInstance();
  struct Row {
    Group group;
    const char* title;
    bool nested;
    bool wanted;
  };
  const Row rows[] = {
      {Group::kCrop, QT_TRANSLATE_NOOP("QObject", "Crop"), false, config->supportsCropTool()},
      {Group::kTransform, QT_TRANSLATE_NOOP("QObject", "Transform"), false, config->supportsMoveTool()},
      {Group::kText, QT_TRANSLATE_NOOP("QObject", "Text"), false, config->supportsTextTool()},
      {Group::kSuper, QT_TRANSLATE_NOOP("QObject", "Super"), false, config->supportsSuperSelectTool()},
      {Group::kLocal, QT_TRANSLATE_NOOP("QObject", "Local"), true, config->supportsAdjustmentTools()},
      {Group::kFaces, QT_TRANSLATE_NOOP("QObject", "Faces"), false, config->supportsPortraitTools()},
      {Group::kMask, QT_TRANSLATE_NOOP("QObject", "Mask"), true, config->supportsMaskTools()},
      {Group::kRefine, QT_TRANSLATE_NOOP("QObject", "Refine"), true, config->supportsRefineMaskTool()},
      {Group::kRetouch, QT_TRANSLATE_NOOP("QObject", "Retouch"), true, config->supportsRetouchTools()},
      {Group::kLiquify, QT_TRANSLATE_NOOP("QObject", "Liquify"), true, config->supportsLiquifyTool()},
      {Group::kView, QT_TRANSLATE_NOOP("QObject", "View"), false, true},
  };
  for (const Row& row : rows) {
    if (!row.wanted) continue;
    KTZToolList* tools = fToolController->toolGroup(row.group);
    if (!tools || tools->isEmpty()) {
      PC_LOG_FAILURE(1003);
      return 1003;
    }
    const QString title = QCoreApplication::translate("QObject", row.title);
    if (row.nested)
      fHost->addNestedTools(tools, title);
    else
      fHost->addTools(tools, title);
  }
  fToolsAdded = true;
  // The View tool is current as the photo opens: its zoom bar shows at once.
  fToolController->showCurrentToolBar();
  if (HMUtils::startupTraceEnabled()) traceToolWell(fToolController->toolGroup(Group::kView)->first().first);
  return 0;
}

void PCController::traceToolWell(ZarvoToolButton* panZoom) {
  // Once shown: each button of the well that holds pan and zoom, top first, with its place on the
  // screen, for the program's scripts (looked at every 100 ms for 60 s, the timer going with the
  // button); then again each time it is painted at a new place or changes its state (the well is
  // laid out anew when a group's row is shown under it).
  if (!panZoom) return;
  auto* poll = new QTimer(panZoom);
  poll->setInterval(100);
  poll->setProperty("left", 600);
  connect(poll, &QTimer::timeout, panZoom, [panZoom, poll] {
    const int left = poll->property("left").toInt() - 1;
    poll->setProperty("left", left);
    if (left > 0 && !panZoom->isVisible()) return;
    poll->stop();
    poll->deleteLater();
    auto* well = qobject_cast<ZarvoVToolbar*>(panZoom->parentWidget());
    if (!well || !panZoom->isVisible()) return;
    for (QAbstractButton* button : well->buttons()) {
      if (!button->isVisible()) continue;
      const QString prefix = QStringLiteral("edit: tool well ") + button->objectName();
      const auto state = [button = QPointer<QAbstractButton>(button)] {
        return button && button->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled");
      };
      HMPlaceTrace::watch(button, prefix, state);
      HMPlaceTrace::now(button, prefix, state());
    }
  });
  poll->start();
}

void PCController::setupUtilityToolWellButtons() {
  if (fExportButton || !fHost) return;
  fExportButton = new ZarvoToolButton();
  fExportButton->setObjectName(QStringLiteral("Export"));
  fExportButton->setText(QCoreApplication::translate("PCController", "Export"));
  fExportButton->setToolTip(QCoreApplication::translate("PCController", "Export..."));
  connect(fExportButton, &ZarvoToolButton::clicked, this, [this] { onExport(); });
  fExportButton->setEnabled(fModalState == kKTZModalNone);
  fHost->addUtilityTool(fExportButton, kKTZUtilityToolWellRightBottom);
  if (!HMUtils::startupTraceEnabled()) return;
  // Once shown: where the button lies on the screen, for the program's scripts (looked at every
  // 100 ms for 20 s, the timer going with the button).
  auto* poll = new QTimer(fExportButton);
  poll->setInterval(100);
  poll->setProperty("left", 200);
  connect(poll, &QTimer::timeout, fExportButton, [button = fExportButton, poll] {
    const int left = poll->property("left").toInt() - 1;
    poll->setProperty("left", left);
    if (left <= 0 || button->isVisible()) {
      poll->stop();
      if (button->isVisible()) {
        const QPoint at = button->mapToGlobal(QPoint(0, 0));
        HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: utility Export %1 %2 %3 %4")
                                                 .arg(at.x())
                                                 .arg(at.y())
                                                 .arg(button->width())
                                                 .arg(button->height()));
      }
    }
  });
  poll->start();
}

void PCController::tearDownUtilityToolWellButtons() {
  if (!fExportButton) return;
  if (fHost) fHost->removeUtilityTool(fExportButton, kKTZUtilityToolWellRightBottom);
  delete fExportButton;
  fExportButton = nullptr;
}
