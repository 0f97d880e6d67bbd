// The export watermark entry's JSON object and its logo's path.
#include "HMExportWatermarkEntry.h"

#include <QFileInfo>

#include "HMExportJsonRead.h"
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
  using namespace HMExportJsonRead;
  fType = integer(object, "type", kText);
  fLogoName = HMExportJsonRead::text(object, "logoName");
  fLogoUser = flag(object, "logoUser", true);
  fSize = integer(object, "size", 50);
  fInset = integer(object, "inset", 0);
  fOpacity = integer(object, "opacity", 100);
  fLocation = integer(object, "location", 4);
  fRepeat = flag(object, "repeat", false);
  fText = HMExportJsonRead::text(object, "text");
  fFontFamily = HMExportJsonRead::text(object, "fontFamily");
  const QString color = HMExportJsonRead::text(object, "textColor");
  fTextColor = color.isEmpty() ? QColor(Qt::white) : QColor(color);
  const QString fill = HMExportJsonRead::text(object, "fillColor");
  fFillColor = fill.isEmpty() ? QColor() : QColor(fill);
  fAlignment = integer(object, "alignment", 0);
  fStyle = integer(object, "style", 0);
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
