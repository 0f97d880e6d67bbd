// The keywords text field's drops.
#include "BRKeywordsTextEdit.h"

#include <QMimeData>

#include "QVExploreHierarchicalKeywordsModel.h"
#include "ZarvoKeyMimeType.h"

BRKeywordsTextEdit::BRKeywordsTextEdit(QWidget* parent) : ZarvoTextEdit(parent) {}

BRKeywordsTextEdit::~BRKeywordsTextEdit() = default;

bool BRKeywordsTextEdit::canInsertFromMimeData(const QMimeData* source) const {
  if (source && source->hasFormat(QString::fromLatin1(kZarvoKeywordMimeTypeId))) return true;
  return ZarvoTextEdit::canInsertFromMimeData(source);
}

void BRKeywordsTextEdit::insertFromMimeData(const QMimeData* source) {
  if (!source || !source->hasFormat(QString::fromLatin1(kZarvoKeywordMimeTypeId))) {
    ZarvoTextEdit::insertFromMimeData(source);
    return;
  }
  // Each dropped path condensed (levels still joined by "|", as the field's text is read back),
  // joined as the field joins keywords.
  QStringList dropped;
  for (const QString& path : ZarvoKeyMimeType::parseMimeKeywordsPayload(source)) {
    const QString condensed = QVExploreHierarchicalKeywordsModel::condenseHierarchicalKeyword(path);
    if (!condensed.isEmpty()) dropped.append(condensed);
  }
  if (dropped.isEmpty()) return;
  QString text = toPlainText();
  if (!text.isEmpty()) text += QStringLiteral(", ");
  setPlainText(text + dropped.join(QStringLiteral(", ")));
  emit keywordsDropped(dropped);
}
