// The resize module's Sharpening pane and its reduced form for an image-editor host.
#include "GDPaneSharpening.h"

#include "QVLog.h"
#include "ZarvoHSliderEditWidgetBase.h"
#include "ZarvoSteppedHSliderDoubleEditWidgetBase.h"

// Adds to the shared sharpening pane a reduced form for an image-editor host, hiding controls by
// object name and narrowing two unsharp mask sliders.
GDPaneSharpening::GDPaneSharpening(QWidget* parent) : QVCoreStackPaneSharpening(parent) {}

int GDPaneSharpening::configureForPhotoshop() {
  if (!mUi) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  for (const char* name :
       {"styleGroupWidget", "pgDetailSlider", "pgThresholdSlider", "umThresholdSlider", "hpHaloSlider", "skinSlider", "line"})
    if (QWidget* widget = findChild<QWidget*>(QString::fromLatin1(name))) widget->hide();
  if (auto* amount = findChild<ZarvoHSliderEditWidgetBase*>(QStringLiteral("umAmountSlider"))) amount->setMaximum(200);
  if (auto* halo = findChild<ZarvoSteppedHSliderDoubleEditWidgetBase*>(QStringLiteral("umHaloSlider"))) {
    // The array is static, so it outlives this call. The starting value 2.0 is one of the steps
    // and is set without signalling an edit.
    static const double kSteps[] = {1.0, 2.0, 3.0, 4.0};
    halo->setSteppedValues(kSteps, 4, 2);
    halo->setValueAndBlockSignals(2.0);
  }
  return 0;
}
