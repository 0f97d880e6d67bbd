// The catalogue service's start-up parameters.
#include "QVExploreParams.h"

void QVExploreParams::set(const QString& name, const QVariant& value) {
  // The scan keeps each name once and in its first place: after A, B and A again, the list holds A
  // with the new value, then B.
  for (auto& entry : fValues) {
    if (entry.first == name) {
      entry.second = value;
      return;
    }
  }
  fValues.append({name, value});
}

QVariant QVExploreParams::value(const QString& name) const {
  for (const auto& entry : fValues)
    if (entry.first == name) return entry.second;
  return {};
}

QStringList QVExploreParams::names() const {
  QStringList names;
  for (const auto& entry : fValues) names << entry.first;
  return names;
}
