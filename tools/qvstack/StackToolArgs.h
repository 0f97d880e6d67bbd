// The options qvstack's commands share: "--name value" pairs (some repeatable), flags and
// operands, and the settings options of a develop (settings file, key values, white balance,
// crop, size, profile, depth, threads).
#pragma once

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace qvstack {

struct Args {
  QMap<QString, QString> values;
  std::vector<std::pair<QString, QString>> sets;  // every "--set KEY=VALUE", in order
  QSet<QString> flags;
  QStringList operands;
  QString error;

  // The names that take a value, the flags; "--set" may repeat. False (error set) otherwise.
  bool parse(const QStringList& args, const QSet<QString>& withValue, const QSet<QString>& flagNames);
  QString value(const QString& name, const QString& fallback = QString()) const { return values.value(name, fallback); }
  bool has(const QString& name) const { return values.contains(name) || flags.contains(name); }
};

// The names of the develop's settings options, for parse.
QSet<QString> SettingsValueOptions();
QSet<QString> SettingsFlagOptions();

// "WxH" with both sides 1..65535.
bool ParseSize(const QString& text, int& width, int& height);
// "X,Y,W,H[,ANGLE]".
bool ParseCrop(const QString& text, float values[5], bool& hasAngle);

}  // namespace qvstack
