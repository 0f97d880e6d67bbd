// Fuzz target: arbitrary text as keywords. Condensing is idempotent and leaves no empty or
// untrimmed level; the hierarchical model takes any keyword, holds every level above it, and
// loses it again on removal.
#include <cstdint>
#include <cstdlib>

#include "QVExploreHierarchicalKeywordsModel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using Model = QVExploreHierarchicalKeywordsModel;
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  const QString condensed = Model::condenseHierarchicalKeyword(text);
  if (Model::condenseHierarchicalKeyword(condensed) != condensed) std::abort();
  const QStringList levels = condensed.split(QLatin1Char('|'));
  if (!condensed.isEmpty())
    for (const QString& level : levels)
      if (level.isEmpty() || level.trimmed() != level) std::abort();
  Model::formatHierarchicalKeyword(text);
  QVRef<Model> model(new Model());
  // Lines are keywords of one model.
  const QStringList lines = text.split(QLatin1Char('\n'));
  for (const QString& line : lines) model->add(line, 1);
  for (const QString& line : lines) {
    const QString path = Model::condenseHierarchicalKeyword(line);
    if (!Model::isValidKeyword(path)) continue;
    if (!model->contains(path)) std::abort();
    const QStringList parts = path.split(QLatin1Char('|'));
    for (qsizetype k = 1; k < parts.size(); ++k)
      if (!model->contains(parts.mid(0, k).join(QLatin1Char('|')))) std::abort();
    if (!Model::keywordInHierarchicalList(parts.last(), {path})) std::abort();
    QString normal;
    model->normalizeKeywordToMKL(line, &normal);
    if (normal.compare(path, Qt::CaseInsensitive) != 0) std::abort();
  }
  for (const QString& line : lines) {
    model->remove(line);
    const QString path = Model::condenseHierarchicalKeyword(line);
    if (Model::isValidKeyword(path) && model->contains(path)) std::abort();
  }
  return 0;
}
