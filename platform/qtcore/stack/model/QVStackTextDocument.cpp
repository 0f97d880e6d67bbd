// The text document that loads nothing, and the rebuild of stored HTML.
#include "QVStackTextDocument.h"

#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextFragment>
#include <QUrl>
#include <QVariant>

namespace {

// Works on its own copy, so the caller's format stays as it was. Properties outside this list,
// such as weight or colour, pass through.
QTextCharFormat Clean(QTextCharFormat format) {
  format.clearProperty(QTextFormat::AnchorHref);
  format.clearProperty(QTextFormat::AnchorName);
  format.clearProperty(QTextFormat::IsAnchor);
  format.clearProperty(QTextFormat::BackgroundImageUrl);
  format.clearProperty(QTextFormat::ImageName);
  format.clearProperty(QTextFormat::ObjectType);
  format.clearProperty(QTextFormat::TextToolTip);
  return format;
}

QTextBlockFormat Clean(QTextBlockFormat format) {
  format.clearProperty(QTextFormat::BackgroundImageUrl);
  format.clearProperty(QTextFormat::ObjectType);
  return format;
}

}  // namespace

// The invalid variant answers every type and URL, so a picture or style sheet named in the HTML
// resolves to nothing, also while setSafeHtml() parses into its scratch document.
QVariant QVStackTextDocument::loadResource(int, const QUrl&) { return QVariant(); }

void QVStackTextDocument::setSafeHtml(const QString& html) {
  QVStackTextDocument scratch;
  scratch.setHtml(html);
  clear();
  QTextCursor cursor(this);
  bool first = true;
  for (QTextBlock block = scratch.begin(); block.isValid(); block = block.next()) {
    // A cleared document still holds one empty block. The first block reuses it: two paragraphs
    // give two blocks, where inserting both would leave an empty one on top.
    if (first)
      cursor.setBlockFormat(Clean(block.blockFormat()));
    else
      cursor.insertBlock(Clean(block.blockFormat()), Clean(block.charFormat()));
    first = false;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.isValid()) continue;
      const QTextCharFormat format = fragment.charFormat();
      if (format.isImageFormat() || format.objectType() != QTextFormat::NoObject) continue;
      QString text = fragment.text();
      // This character marks an inline object's place in the text; a fragment of nothing else ends
      // up empty and is skipped.
      text.remove(QChar::ObjectReplacementCharacter);
      if (!text.isEmpty()) cursor.insertText(text, Clean(format));
    }
  }
}

QString QVStackTextDocument::sanitizedHtml(const QString& html) {
  QVStackTextDocument doc;
  doc.setSafeHtml(html);
  return doc.toHtml();
}
