// Parsing qvstack's options.
#include "StackToolArgs.h"

#include <cmath>

namespace qvstack {

bool Args::parse(const QStringList& args, const QSet<QString>& withValue, const QSet<QString>& flagNames) {
  for (int i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    if (a == QLatin1String("--set") || withValue.contains(a)) {
      if (i + 1 >= args.size()) {
        error = a + QStringLiteral(" needs a value");
        return false;
      }
      const QString v = args[++i];
      if (a == QLatin1String("--set")) {
        const int eq = v.indexOf(QLatin1Char('='));
        if (eq <= 0) {
          error = QStringLiteral("--set takes KEY=VALUE: ") + v;
          return false;
        }
        sets.emplace_back(v.left(eq), v.mid(eq + 1));
      } else {
        values.insert(a, v);
      }
    } else if (flagNames.contains(a)) {
      flags.insert(a);
    } else if (a.startsWith(QLatin1String("--"))) {
      error = QStringLiteral("unknown option ") + a;
      return false;
    } else {
      operands.append(a);
    }
  }
  return true;
}

QSet<QString> SettingsValueOptions() {
  return {QStringLiteral("--settings"), QStringLiteral("--wb"),    QStringLiteral("--crop"),
          QStringLiteral("--scale"),    QStringLiteral("--size"),  QStringLiteral("--profile"),
          QStringLiteral("--depth"),    QStringLiteral("--threads"), QStringLiteral("--out")};
}

QSet<QString> SettingsFlagOptions() { return {QStringLiteral("--kelvin"), QStringLiteral("--json")}; }

bool ParseSize(const QString& text, int& width, int& height) {
  const QStringList parts = text.split(QLatin1Char('x'));
  if (parts.size() != 2) return false;
  bool okW = false, okH = false;
  width = parts[0].toInt(&okW);
  height = parts[1].toInt(&okH);
  return okW && okH && width >= 1 && height >= 1 && width <= 65535 && height <= 65535;
}

bool ParseCrop(const QString& text, float values[5], bool& hasAngle) {
  const QStringList parts = text.split(QLatin1Char(','));
  if (parts.size() != 4 && parts.size() != 5) return false;
  for (int i = 0; i < parts.size(); ++i) {
    bool ok = false;
    values[i] = parts[i].toFloat(&ok);
    if (!ok || !std::isfinite(values[i])) return false;
  }
  hasAngle = parts.size() == 5;
  if (!hasAngle) values[4] = 0;
  return values[2] > 0 && values[3] > 0;
}

}  // namespace qvstack
