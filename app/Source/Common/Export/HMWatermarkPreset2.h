// Placeholder for the export engine's watermark preset until it lands: it keeps its JSON
// description (a version, the settings and an optional style identifier) and nothing else.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

class HMWatermarkPreset2 {
 public:
  // The JSON description; with includeStyleID and a style identifier, the identifier too. 0.
  int createInfo(bool includeStyleID, QByteArray& out) const;
  // Fills the preset from a JSON description; text that is no JSON object is logged and
  // answered 1005, the preset unchanged.
  int loadInfo(const QByteArray& info);

  QJsonObject settings() const { return fSettings; }
  void setSettings(const QJsonObject& settings) { fSettings = settings; }
  QString styleID() const { return fStyleID; }
  void setStyleID(const QString& styleID) { fStyleID = styleID; }
  bool operator==(const HMWatermarkPreset2&) const = default;

 private:
  QJsonObject fSettings;
  QString fStyleID;
};
