// Filters made from the registry's descriptions, the kinds with calls of their own included.
#include "QVCoreFilter.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

#include "QVCoreFilterColorEnhancer.h"
#include "QVCoreFilterRAWDecodeStage2.h"
#include "QVCoreStackMaskGroup.h"
#include "model/QVCoreFilterDesc.h"

// Turns a filter description into an object of the class that handles its id, and lists a folder's
// picture files by name for a caller. The constructor reads desc without a check, so
// createWithDesc() tests for null before making anything. Ids that match none of the special
// classes become a plain QVCoreFilter. loadFiles() stands apart from the objects and uses only the
// natural ordering defined here.
QVCoreFilter::QVCoreFilter(const QVCoreFilterDesc* desc) : QVCoreStackItem(desc->id, desc) {}
QVCoreFilter::~QVCoreFilter() = default;

// Makes a plain QVCoreFilter, so a derived class keeps its type only through a createCopy of its
// own.
QVCoreStackItem* QVCoreFilter::createCopy() const { return new QVCoreFilter(*this); }

QVCoreFilter* QVCoreFilter::createWithDesc(const QVCoreFilterDesc* desc) {
  if (!desc) return nullptr;
  if (desc->id == QLatin1String(QVCoreFilterRAWDecodeStage2::kFilterID)) return new QVCoreFilterRAWDecodeStage2(desc);
  if (desc->id == QLatin1String(QVCoreFilterColorEnhancer::kFilterID)) return new QVCoreFilterColorEnhancer(desc);
  if (desc->id == QLatin1String(QVCoreStackMaskGroup::kFilterID)) return new QVCoreStackMaskGroup(desc);
  return new QVCoreFilter(desc);
}

namespace {
// Natural order, case-sensitive: runs of digits compare by their numbers ("Grain 2" before "Grain 10").
bool FilterNaturalLess(const QString& a, const QString& b) {
  qsizetype i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (a[i].isDigit() && b[j].isDigit()) {
      qsizetype ei = i, ej = j;
      while (ei < a.size() && a[ei].isDigit()) ++ei;
      while (ej < b.size() && b[ej].isDigit()) ++ej;
      // Leading zeros aside, the longer run is the larger number; equal lengths compare by digits.
      QStringView x = QStringView(a).mid(i, ei - i), y = QStringView(b).mid(j, ej - j);
      while (x.size() > 1 && x.front() == QLatin1Char('0')) x = x.mid(1);
      while (y.size() > 1 && y.front() == QLatin1Char('0')) y = y.mid(1);
      if (x.size() != y.size()) return x.size() < y.size();
      // Equal numbers, such as "07" and "7", decide nothing and the comparison goes on behind both
      // runs.
      if (const int order = x.compare(y)) return order < 0;
      i = ei;
      j = ej;
      continue;
    }
    if (a[i] != b[j]) return a[i] < b[j];
    ++i;
    ++j;
  }
  // One name is used up: the one with less left comes first, so "Grain" precedes "Grain 2".
  return a.size() - i < b.size() - j;
}
}  // namespace

void QVCoreFilter::loadFiles(const QString& folder, QStringList& outNames, QString& outSuffix) {
  outNames.clear();
  outSuffix.clear();
  // Empty for a folder that does not exist, which leaves both outputs empty.
  const QString inside = folder.isEmpty() ? QString() : QFileInfo(folder).canonicalFilePath();
  if (inside.isEmpty()) return;
  static const QStringList kPictures = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                        QStringLiteral("tif"), QStringLiteral("tiff")};
  for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files)) {
    const QString real = file.canonicalFilePath();
    // Links are resolved first, so one leading out of the folder is skipped. The added slash keeps
    // "/a/b2" from passing as inside "/a/b".
    if (real.isEmpty() || !real.startsWith(inside + QLatin1Char('/'))) continue;
    if (!kPictures.contains(file.suffix().toLower())) continue;
    // Set by the first accepted file in listing order, before the sort, with its letter case kept.
    if (outSuffix.isEmpty()) outSuffix = QLatin1Char('.') + file.suffix();
    outNames << file.completeBaseName();
  }
  std::sort(outNames.begin(), outNames.end(), FilterNaturalLess);
}
