// The output-sharpening section, its JSON object and its byte form.
#include "HMExportSharpeningParams.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include <algorithm>
#include <cmath>

#include "HMExportJsonRead.h"

// Carries the sharpening values between objects, JSON and bytes. toJson and fromJson hold the key
// names, and serialize and deserialize wrap them as text, so a new stored field needs both JSON
// methods to change together.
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
  // A missing key does not keep the constructor's default: without "amount" the section reads 0,
  // not 100.
  fEnabled = flag(object, "enabled", false);
  fExpanded = flag(object, "expanded", false);
  fManualPaneOpen = flag(object, "manualPaneOpen", false);
  // Whole numbers cut toward zero, within the range of an int.
  const auto whole = [&object](const char* key) {
    const double value = number(object, key, 0.0);
    // Clamped before the cast, since converting a double outside int's range is undefined: 3e9
    // reads 2147483647, and infinity or NaN reads 0.
    return std::isfinite(value) ? int(std::trunc(std::clamp(value, -2147483648.0, 2147483647.0))) : 0;
  };
  fAmount = whole("amount");
  fRadius = number(object, "radius", 0.0);
  fThreshold = whole("threshold");
  return 0;
}

QByteArray HMExportSharpeningParams::serialize() const {
  return QJsonDocument(toJson()).toJson(QJsonDocument::Indented);
}

int HMExportSharpeningParams::deserialize(const QByteArray& data) {
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(data, &error);
  if (error.error != QJsonParseError::NoError) return 1001;
  // Valid JSON that is no object, such as an array, reads as an empty object and so resets the
  // fields to false and 0.
  return fromJson(document.isObject() ? document.object() : QJsonObject());
}

bool HMExportSharpeningParams::operator==(const HMExportSharpeningParams& other) const {
  // The enabled and pane flags do not count towards equality.
  return fAmount == other.fAmount && fRadius == other.fRadius && fThreshold == other.fThreshold;
}
