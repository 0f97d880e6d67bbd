// The order a category's presets are listed in.
#include "HMPresetSortOrder.h"

#include <QString>
#include <QStringList>

#include "QVNaturalStringCompare.h"
#include "QVQtCF.h"

// Copies the names into Qt strings, sorts those with the case-sensitive natural sort and builds a
// new list from their UTF-16 units, leaving the input unchanged.
QVStringList HMPresetNaturalOrder(const QVStringList& names) {
  QStringList sorted;
  for (const QVString& name : names) sorted << QVQtCF::toQString(name.toCFString());
  NaturalStringSort(sorted, Qt::CaseSensitive);
  QVStringList out;
  for (const QString& name : sorted) out.emplace_back(reinterpret_cast<const UniChar*>(name.utf16()), int(name.size()));
  return out;
}
