// The edit controller's utility well: its export button, made at each activation and taken away
// at deactivation, opening the export of the open photo.
#include <QCoreApplication>
#include <QTimer>

#include "HMUtils.h"
#include "KTZHost.h"
#include "PCController.h"
#include "ZarvoToolButton.h"

void PCController::setupUtilityToolWellButtons() {
  if (fExportButton || !fHost) return;
  fExportButton = new ZarvoToolButton();
  fExportButton->setObjectName(QStringLiteral("Export"));
  fExportButton->setText(QCoreApplication::translate("PCController", "Export"));
  fExportButton->setToolTip(QCoreApplication::translate("PCController", "Export..."));
  connect(fExportButton, &ZarvoToolButton::clicked, this, [this] { onExport(); });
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
