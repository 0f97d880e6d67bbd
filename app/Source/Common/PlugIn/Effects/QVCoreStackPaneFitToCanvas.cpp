// The fit-to-canvas box's hand toggle and its delayed refresh.
#include "QVCoreStackPaneFitToCanvas.h"

#include <QAbstractButton>
#include <QPointer>
#include <QSignalBlocker>
#include <QTimer>

#include "HMUtils.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackPane.h"
#include "QVCoreStackPaneItemDesc.h"
#include "QVQtCF.h"

namespace QVCoreStackPaneFitToCanvas {

namespace {
// How long the box waits while the bundle may still be fitting by itself.
constexpr int kAutoFitDelayMs = 500;
}  // namespace

void aboutToChange(QVCoreStackPane& pane, const QVCoreStackPaneItemDesc* desc, const QAbstractButton* box) {
  if (!desc || !box || desc->widget != box) return;
  if (QVCoreStackBundle* bundle = pane.bundle()) bundle->setAutoFitToCanvas(false);
}

void scheduleRefresh(QVCoreStackPane& pane, QAbstractButton* box, const char* filter, const char* key) {
  QVCoreStackBundle* bundle = pane.bundle();
  const int delay = bundle && bundle->autoFitToCanvas() ? kAutoFitDelayMs : 0;
  QPointer<QAbstractButton> shown(box);
  QTimer::singleShot(delay, &pane, [&pane, shown, filter, key] {
    QVCoreStackBundle* now = pane.bundle();
    const QVCoreStackItem* item = now ? now->stackItemWithClassID(QString::fromLatin1(filter)) : nullptr;
    if (!item || !shown) return;
    QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(QString::fromLatin1(key)));
    const QSignalBlocker blocker(shown.data());
    const bool fit = item->paramBool(name.get());
    shown->setChecked(fit);
    // Where the program's trace tells scripts what the box shows.
    if (HMUtils::startupTraceEnabled())
      HMUtils::extraLoggingForStartupCrash(QStringLiteral("pane: fit to canvas %1").arg(fit ? "on" : "off"));
  });
}

}  // namespace QVCoreStackPaneFitToCanvas
