// The output-sharpening section and its JSON object.
#include "HMExportSharpeningParams.h"

#include <QJsonValue>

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
  const auto flag = [&](const char* key) {
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isBool() && value.toBool();
  };
  const auto number = [&](const char* key, double fallback) {
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isDouble() ? value.toDouble() : fallback;
  };
  fEnabled = flag("enabled");
  fExpanded = flag("expanded");
  fManualPaneOpen = flag("manualPaneOpen");
  fAmount = static_cast<int>(number("amount", 100));
  fRadius = number("radius", 1.0);
  fThreshold = static_cast<int>(number("threshold", 4));
  return 0;
}
