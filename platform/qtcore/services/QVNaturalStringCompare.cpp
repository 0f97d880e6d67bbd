// The natural text order over Qt's collator.
#include "QVNaturalStringCompare.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

namespace {

// A collator is not safe to share between threads: one per thread and case rule. The language
// is fixed so that the order does not change with the user's locale between runs.
QCollator& NaturalCollator(Qt::CaseSensitivity sensitivity) {
  thread_local QCollator collators[2] = {QCollator(QLocale(QLocale::English, QLocale::UnitedStates)),
                                         QCollator(QLocale(QLocale::English, QLocale::UnitedStates))};
  QCollator& collator = collators[sensitivity == Qt::CaseSensitive ? 1 : 0];
  collator.setNumericMode(true);
  collator.setCaseSensitivity(sensitivity);
  return collator;
}

}  // namespace

int NaturalStringCompare(const QString& a, const QString& b, Qt::CaseSensitivity sensitivity) {
  const int order = NaturalCollator(sensitivity).compare(a, b);
  return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

std::optional<QCollatorSortKey> NaturalStringSortKey(const QString& text) {
  QCollator& collator = NaturalCollator(Qt::CaseInsensitive);
  // Without the language's collation the collator compares the texts themselves and its keys are
  // empty: no keys then.
  thread_local const bool keyed = [&] {
    const QCollatorSortKey a = collator.sortKey(QStringLiteral("a9")), b = collator.sortKey(QStringLiteral("A10"));
    return a.compare(b) < 0 && b.compare(a) > 0;
  }();
  if (!keyed) return std::nullopt;
  return collator.sortKey(text);
}

bool NaturalStringCompareLessThan(const QString& a, const QString& b) {
  return NaturalStringCompare(a, b, Qt::CaseInsensitive) < 0;
}

void NaturalStringSort(QStringList& list, Qt::CaseSensitivity sensitivity) {
  QCollator& collator = NaturalCollator(sensitivity);
  std::stable_sort(list.begin(), list.end(),
                   [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
}
