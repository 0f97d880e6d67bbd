// The hierarchical keywords model: normal forms and the tree.
#include "QVExploreHierarchicalKeywordsModel.h"

#include <QSet>

// Reduces keywords to one condensed path form and keeps a sorted map from path to photo count that
// is read as a tree. The tree exists only in the key text: one key lies below another when it
// starts with that key plus "|", so remove, children and totalCount are prefix scans over the
// whole map. They and add condense their argument first, so " a | | b " reaches the entry "a|b".
// withoutKeywords and keywordInHierarchicalList compare text exactly as given and need condensed
// paths.
QString QVExploreHierarchicalKeywordsModel::condenseHierarchicalKeyword(const QString& keyword) {
  QStringList levels;
  for (const QString& level : keyword.split(QLatin1Char('|'))) {
    const QString trimmed = level.trimmed();
    if (!trimmed.isEmpty()) levels.append(trimmed);
  }
  return levels.join(QLatin1Char('|'));
}

QString QVExploreHierarchicalKeywordsModel::formatHierarchicalKeyword(const QString& keyword) {
  return condenseHierarchicalKeyword(keyword).split(QLatin1Char('|')).join(QStringLiteral(" > "));
}

bool QVExploreHierarchicalKeywordsModel::isValidKeyword(const QString& condensed) {
  // 63 separators already make 64 levels, hence the strict comparison. The byte limit is on the
  // UTF-8 form, where an accented letter takes more than one byte.
  return !condensed.isEmpty() && condensed.count(QLatin1Char('|')) < kMaxLevels &&
         condensed.toUtf8().size() <= kMaxBytes;
}

bool QVExploreHierarchicalKeywordsModel::keywordInHierarchicalList(const QString& flat, const QStringList& list) {
  for (const QString& entry : list)
    if (entry.split(QLatin1Char('|')).contains(flat)) return true;
  return false;
}

QStringList QVExploreHierarchicalKeywordsModel::withoutKeywords(const QStringList& carried, const QStringList& removed,
                                                                bool below) {
  // The separator added to path keeps a removed "cat" from also taking "category".
  const auto gone = [&](const QString& keyword) {
    for (const QString& path : removed)
      if (keyword == path || (below && keyword.startsWith(path + QLatin1Char('|')))) return true;
    return false;
  };
  QStringList kept;
  QStringList levelled;
  for (const QString& keyword : carried) {
    if (gone(keyword)) continue;
    kept.append(keyword);
    if (keyword.contains(QLatin1Char('|'))) levelled.append(keyword);
  }
  QSet<QString> words;
  for (const QString& path : removed)
    for (const QString& level : path.split(QLatin1Char('|'))) words.insert(level);
  QStringList out;
  // With "Animals|Cat" removed, a plain "Cat" goes too, but it stays if "Places|Cat" is kept,
  // since that path still has the word as a level.
  for (const QString& keyword : std::as_const(kept))
    if (keyword.contains(QLatin1Char('|')) || !words.contains(keyword) || keywordInHierarchicalList(keyword, levelled))
      out.append(keyword);
  return out;
}

void QVExploreHierarchicalKeywordsModel::add(const QString& keyword, int count) {
  const QString path = condenseHierarchicalKeyword(keyword);
  if (!isValidKeyword(path)) return;
  const QStringList levels = path.split(QLatin1Char('|'));
  // For "a|b|c" this enters "a" and "a|b" with 0, so that children can reach the path level by
  // level. A level already present keeps its count.
  for (qsizetype k = 1; k < levels.size(); ++k) {
    const QString above = levels.mid(0, k).join(QLatin1Char('|'));
    if (!fCounts.contains(above)) fCounts.insert(above, 0);
  }
  fCounts[path] += count;
}

void QVExploreHierarchicalKeywordsModel::remove(const QString& keyword) {
  const QString path = condenseHierarchicalKeyword(keyword);
  const QString below = path + QLatin1Char('|');
  for (auto it = fCounts.begin(); it != fCounts.end();) {
    if (it.key() == path || it.key().startsWith(below))
      it = fCounts.erase(it);
    else
      ++it;
  }
}

bool QVExploreHierarchicalKeywordsModel::isHierarchicalKeyword(const QString& keyword) const {
  const QString path = condenseHierarchicalKeyword(keyword);
  return path.contains(QLatin1Char('|'));
}

bool QVExploreHierarchicalKeywordsModel::normalizeKeywordToMKL(const QString& keyword, QString* normalized) const {
  const QString path = condenseHierarchicalKeyword(keyword);
  if (normalized) *normalized = path;
  // An exact entry wins over one in another case; true then means that keyword itself was not in
  // condensed form.
  if (fCounts.contains(path)) return path != keyword;
  for (auto it = fCounts.constBegin(); it != fCounts.constEnd(); ++it) {
    if (it.key().compare(path, Qt::CaseInsensitive) == 0) {
      if (normalized) *normalized = it.key();
      return true;
    }
  }
  return false;
}

QStringList QVExploreHierarchicalKeywordsModel::children(const QString& keyword) const {
  const QString prefix = keyword.isEmpty() ? QString() : condenseHierarchicalKeyword(keyword) + QLatin1Char('|');
  QStringList out;
  // For "a" this yields "a|b" but not "a|b|c"; an empty prefix yields the top levels.
  for (auto it = fCounts.constBegin(); it != fCounts.constEnd(); ++it)
    if (it.key().startsWith(prefix) && !it.key().mid(prefix.size()).contains(QLatin1Char('|'))) out.append(it.key());
  return out;
}

int QVExploreHierarchicalKeywordsModel::totalCount(const QString& keyword) const {
  const QString path = condenseHierarchicalKeyword(keyword);
  int total = 0;
  for (auto it = fCounts.constBegin(); it != fCounts.constEnd(); ++it)
    if (it.key() == path || it.key().startsWith(path + QLatin1Char('|'))) total += it.value();
  return total;
}
