// A text document that loads nothing: every resource it is asked for (images, style sheets, any
// URL) answers empty, and stored HTML is rebuilt keeping only text and its formats.
#pragma once

#include <QString>
#include <QTextDocument>

class QVStackTextDocument : public QTextDocument {
 public:
  explicit QVStackTextDocument(QObject* parent = nullptr) : QTextDocument(parent) {}

  // HTML laid in through a scratch document, then copied block by block and fragment by
  // fragment: paragraphs, spans and their character and paragraph formats stay; images, anchors
  // and background images are dropped.
  void setSafeHtml(const QString& html);
  // The same rebuild as HTML.
  static QString sanitizedHtml(const QString& html);

 protected:
  QVariant loadResource(int type, const QUrl& name) override;
};
