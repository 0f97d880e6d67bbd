// One text area of a photo's edit: its HTML, its box as fractions of the canvas at 100 %, the
// text's opacity, the background box behind it, spacing, stacking and whether it is drawn.
#pragma once

#include <QColor>
#include <QJsonObject>
#include <QString>

#include "QVCoreTypes.h"

class QVCoreStackSettingsForTextElement {
 public:
  // Stored HTML above this many bytes (UTF-8) is refused.
  static constexpr qsizetype kMaxHtmlBytes = 1024 * 1024;

  QString uniqueTextAreaId() const { return fId; }
  void setUniqueTextAreaId(const QString& id) { fId = id; }

  QString html() const { return fHtml; }
  // Rebuilt to text and its formats only (nothing it names is loaded). Above kMaxHtmlBytes the
  // HTML is refused, the element left empty, with one log line; false then.
  bool setHtml(const QString& html);

  _QVRectF relativeRectAt100() const { return fRect; }
  // Kept inside 0 ... 1 (one log line when it was not).
  void setoRelativeRectAt100(const _QVRectF& rect);

  int textOpacity() const { return fTextOpacity; }
  void setTextOpacity(int percent) { fTextOpacity = qBound(0, percent, 100); }
  bool backgroundFill() const { return fBackgroundFill; }
  void setBackgroundFill(bool on) { fBackgroundFill = on; }
  QColor backgroundColor() const { return fBackgroundColor; }
  void setBackgroundColor(const QColor& color) { fBackgroundColor = color.isValid() ? color : QColor(Qt::white); }
  int backgroundOpacity() const { return fBackgroundOpacity; }
  void setBackgroundOpacity(int percent) { fBackgroundOpacity = qBound(0, percent, 100); }
  // Line spacing as a multiple of the line's height (0.5 ... 10); letter spacing in pixels at 100 %.
  float lineSpacing() const { return fLineSpacing; }
  void setLineSpacing(float spacing);
  int characterSpacing() const { return fCharacterSpacing; }
  void setCharacterSpacing(int pixels) { fCharacterSpacing = qBound(-100, pixels, 1000); }
  bool shown() const { return fShown; }
  void setShown(bool shown) { fShown = shown; }
  int stackingNumber() const { return fStackingNumber; }
  void setStackingNumber(int number) { fStackingNumber = number; }

  // Back to a fresh element's values.
  void clear() { *this = QVCoreStackSettingsForTextElement(); }
  // Every setting of the source into the target.
  static void detachedCopy(QVCoreStackSettingsForTextElement& target, const QVCoreStackSettingsForTextElement& source) {
    target = source;
  }

  // The element as a stored record and back (values checked as their setters check them; false
  // for a record that is not an object of a text element).
  QJsonObject toJson() const;
  static bool fromJson(const QJsonObject& record, QVCoreStackSettingsForTextElement& out);

  bool operator==(const QVCoreStackSettingsForTextElement& other) const;

 private:
  QString fId;
  QString fHtml;
  _QVRectF fRect{0, 0, 0, 0};
  int fTextOpacity = 100;
  bool fBackgroundFill = false;
  QColor fBackgroundColor = QColor(Qt::white);
  int fBackgroundOpacity = 50;
  float fLineSpacing = 1.0f;
  int fCharacterSpacing = 0;
  bool fShown = true;
  int fStackingNumber = -1;
};
