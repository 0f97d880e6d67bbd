// The export watermark entry's JSON object and its logo's path.
#include "HMExportWatermarkEntry.h"

#include <QFileInfo>
#include <QJsonValue>

#include "HMWatermarkPreset2.h"

HMExportWatermarkEntry* HMExportWatermarkEntry::copy() const {
  auto* made = new HMExportWatermarkEntry();
  made->fType = fType;
  made->fLogoName = fLogoName;
  made->fLogoUser = fLogoUser;
  made->fSize = fSize;
  made->fInset = fInset;
  made->fOpacity = fOpacity;
  made->fLocation = fLocation;
  made->fRepeat = fRepeat;
  made->fText = fText;
  made->fFontFamily = fFontFamily;
  made->fTextColor = fTextColor;
  made->fFillColor = fFillColor;
  made->fAlignment = fAlignment;
  made->fStyle = fStyle;
  return made;
}

QJsonObject HMExportWatermarkEntry::toJson() const {
  QJsonObject object{{QStringLiteral("type"), fType},         {QStringLiteral("logoName"), fLogoName},
                     {QStringLiteral("logoUser"), fLogoUser}, {QStringLiteral("size"), fSize},
                     {QStringLiteral("inset"), fInset},       {QStringLiteral("opacity"), fOpacity},
                     {QStringLiteral("location"), fLocation}, {QStringLiteral("repeat"), fRepeat},
                     {QStringLiteral("text"), fText},         {QStringLiteral("fontFamily"), fFontFamily},
                     {QStringLiteral("alignment"), fAlignment}, {QStringLiteral("style"), fStyle}};
  if (fTextColor.isValid()) object.insert(QStringLiteral("textColor"), fTextColor.name(QColor::HexArgb));
  if (fFillColor.isValid()) object.insert(QStringLiteral("fillColor"), fFillColor.name(QColor::HexArgb));
  return object;
}

int HMExportWatermarkEntry::fromJson(const QJsonObject& object) {
  const auto number = [&](const char* key, int fallback) {
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isDouble() ? value.toInt(fallback) : fallback;
  };
  const auto text = [&](const char* key) {
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isString() ? value.toString() : QString();
  };
  const QJsonValue user = object.value(QLatin1String("logoUser"));
  const QJsonValue repeat = object.value(QLatin1String("repeat"));
  fType = number("type", kText);
  fLogoName = text("logoName");
  fLogoUser = user.isBool() ? user.toBool() : true;
  fSize = number("size", 50);
  fInset = number("inset", 0);
  fOpacity = number("opacity", 100);
  fLocation = number("location", 4);
  fRepeat = repeat.isBool() && repeat.toBool();
  fText = text("text");
  fFontFamily = text("fontFamily");
  const QString color = text("textColor");
  fTextColor = color.isEmpty() ? QColor(Qt::white) : QColor(color);
  const QString fill = text("fillColor");
  fFillColor = fill.isEmpty() ? QColor() : QColor(fill);
  fAlignment = number("alignment", 0);
  fStyle = number("style", 0);
  return 0;
}

QVQtPath HMExportWatermarkEntry::logoFullPath() const {
  if (fLogoName.isEmpty()) return QVQtPath();
  if (QFileInfo(fLogoName).isAbsolute()) return QVQtPath(fLogoName);
  // A bare file name only: no separator or parent step leaves the watermark folder.
  if (fLogoName.contains(QLatin1Char('/')) || fLogoName == QLatin1String("..") || fLogoName == QLatin1String("."))
    return QVQtPath();
  QVQtPath folder;
  if (HMWatermarkPreset2::watermarkPath(fLogoUser, false, folder) != 0) return QVQtPath();
  return folder.append(fLogoName, false);
}
