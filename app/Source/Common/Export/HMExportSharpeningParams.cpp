// The output-sharpening section and its JSON object.
#include "HMExportSharpeningParams.h"

#include "HMExportJsonRead.h"

HMExportSharpeningParams* HMExportSharpeningParams::copy() const {
  auto* made = new HMExportSharpeningParams();
  made->fEnabled = fEnabled;
  made->fExpanded = fExpanded;
  made->fManualPaneOpen = fManualPaneOpen;
  made->fAmount = fAmount;
  made->fRadius = fRadius;
  made->fThreshold = fThreshold;
  return made;
}

QJsonObject HMExportSharpeningParams::toJson() const {
  return QJsonObject{{QStringLiteral("enabled"), fEnabled},       {QStringLiteral("expanded"), fExpanded},
                     {QStringLiteral("manualPaneOpen"), fManualPaneOpen}, {QStringLiteral("amount"), fAmount},
                     {QStringLiteral("radius"), fRadius},         {QStringLiteral("threshold"), fThreshold}};
}

int HMExportSharpeningParams::fromJson(const QJsonObject& object) {
  using namespace HMExportJsonRead;
  fEnabled = flag(object, "enabled", false);
  fExpanded = flag(object, "expanded", false);
  fManualPaneOpen = flag(object, "manualPaneOpen", false);
  fAmount = integer(object, "amount", 100);
  fRadius = number(object, "radius", 1.0);
  fThreshold = integer(object, "threshold", 4);
  return 0;
}
