// A text area's settings: their checks and their stored record.
#include "QVCoreStackSettingsForTextElement.h"

#include <QJsonValue>
#include <QtGlobal>
#include <cmath>

#include "QVLog.h"
#include "QVStackTextDocument.h"

namespace {

// Keeps a text area's values within their limits as they are set, and turns the whole into a JSON
// record and back. fromJson passes the stored values through the setters of a fresh object, so the
// box, spacing and HTML of a stored record meet the same checks as live edits. The caller's object
// is replaced only once the record has been read. Non-finite box values become 0.
float Unit(float v) { return std::isfinite(v) ? qBound(0.0f, v, 1.0f) : 0.0f; }

}  // namespace

bool QVCoreStackSettingsForTextElement::setHtml(const QString& html) {
  // UTF-8 never takes fewer bytes than the string has UTF-16 units, so the first test spares an
  // oversized text the conversion.
  if (html.size() > kMaxHtmlBytes || html.toUtf8().size() > kMaxHtmlBytes) {
    QVLogUTF8("Text area %s: its HTML of %lld characters is too large, left empty", qUtf8Printable(fId),
              static_cast<long long>(html.size()));
    fHtml.clear();
    return false;
  }
  fHtml = html.isEmpty() ? QString() : QVStackTextDocument::sanitizedHtml(html);
  return true;
}

void QVCoreStackSettingsForTextElement::setoRelativeRectAt100(const _QVRectF& rect) {
  _QVRectF r{Unit(rect.x), Unit(rect.y), 0, 0};
  // The width is limited to the room right of x: x 0.75 with width 0.5 leaves 0.25. The position
  // must therefore be settled first.
  r.width = std::isfinite(rect.width) ? qBound(0.0f, rect.width, 1.0f - r.x) : 0.0f;
  r.height = std::isfinite(rect.height) ? qBound(0.0f, rect.height, 1.0f - r.y) : 0.0f;
  // NaN differs from everything, itself included, so a non-finite value is logged here too.
  if (r.x != rect.x || r.y != rect.y || r.width != rect.width || r.height != rect.height)
    QVLogUTF8("Text area %s: its box (%g, %g, %g, %g) lies outside the photo, kept inside it", qUtf8Printable(fId),
              double(rect.x), double(rect.y), double(rect.width), double(rect.height));
  fRect = r;
}

void QVCoreStackSettingsForTextElement::setLineSpacing(float spacing) {
  fLineSpacing = std::isfinite(spacing) ? qBound(0.5f, spacing, 10.0f) : 1.0f;
}

bool QVCoreStackSettingsForTextElement::operator==(const QVCoreStackSettingsForTextElement& o) const {
  return fId == o.fId && fHtml == o.fHtml && fRect.x == o.fRect.x && fRect.y == o.fRect.y &&
         fRect.width == o.fRect.width && fRect.height == o.fRect.height && fTextOpacity == o.fTextOpacity &&
         fBackgroundFill == o.fBackgroundFill && fBackgroundColor == o.fBackgroundColor &&
         fBackgroundOpacity == o.fBackgroundOpacity && fLineSpacing == o.fLineSpacing &&
         fCharacterSpacing == o.fCharacterSpacing && fShown == o.fShown && fStackingNumber == o.fStackingNumber;
}

// The key names must match those fromJson reads: apart from id and html, a key it does not find
// quietly becomes a default.
QJsonObject QVCoreStackSettingsForTextElement::toJson() const {
  return QJsonObject{{"id", fId},
                     {"html", fHtml},
                     {"x", double(fRect.x)},
                     {"y", double(fRect.y)},
                     {"width", double(fRect.width)},
                     {"height", double(fRect.height)},
                     {"opacity", fTextOpacity},
                     {"backgroundFill", fBackgroundFill},
                     {"backgroundColor", fBackgroundColor.name(QColor::HexArgb)},
                     {"backgroundOpacity", fBackgroundOpacity},
                     {"lineSpacing", double(fLineSpacing)},
                     {"characterSpacing", fCharacterSpacing},
                     {"shown", fShown},
                     {"stacking", fStackingNumber}};
}

bool QVCoreStackSettingsForTextElement::fromJson(const QJsonObject& r, QVCoreStackSettingsForTextElement& out) {
  // Only the id and the HTML are required; without either as a string the record is refused and
  // out stays as it was.
  if (!r.value("id").isString() || !r.value("html").isString()) return false;
  QVCoreStackSettingsForTextElement e;
  e.setUniqueTextAreaId(r.value("id").toString());
  // The result is not checked: a record with oversized HTML still loads, with its text empty.
  e.setHtml(r.value("html").toString());
  e.setoRelativeRectAt100({float(r.value("x").toDouble()), float(r.value("y").toDouble()),
                           float(r.value("width").toDouble()), float(r.value("height").toDouble())});
  // The defaults here and below stand in for a missing value and for one of the wrong type alike.
  e.setTextOpacity(r.value("opacity").toInt(100));
  e.setBackgroundFill(r.value("backgroundFill").toBool(false));
  e.setBackgroundColor(QColor::fromString(r.value("backgroundColor").toString()));
  e.setBackgroundOpacity(r.value("backgroundOpacity").toInt(50));
  e.setLineSpacing(float(r.value("lineSpacing").toDouble(1.0)));
  e.setCharacterSpacing(r.value("characterSpacing").toInt(0));
  e.setShown(r.value("shown").toBool(true));
  e.setStackingNumber(r.value("stacking").toInt(-1));
  out = e;
  return true;
}
