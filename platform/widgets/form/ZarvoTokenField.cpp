// The token field: boxes are object characters of the document whose format carries the key and
// the display name; the field draws them itself and writes them back as "{key}" wherever text
// leaves it (text(), copy, drag).
#include "ZarvoTokenField.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextLayout>

#include <algorithm>
#include <limits>

namespace {
// Keeps each key as one object character in the document, with key and name in its character
// format, and converts between that and the braced text. insertBraced is the way in for setText,
// insertToken and pasting, and applies fMaxLength; bracedRange is the way out for text(), copying
// and drags. The document's layout asks intrinsicSize for a box's size and drawObject to paint it,
// and the token rectangles reuse that size for clicks on the arrow. Document positions count a box
// as one, while lengths count its braced form.
constexpr int kTokenObjectType = QTextFormat::UserObject + 17;
constexpr int kTokenKeyProperty = QTextFormat::UserProperty + 1;
constexpr int kTokenNameProperty = QTextFormat::UserProperty + 2;
// Inside a box: the space either side of the name and the width of the arrow at its right.
constexpr qreal kTokenPadding = 5.0;
constexpr qreal kTokenArrowWidth = 12.0;

bool IsToken(const QTextFormat& format) { return format.objectType() == kTokenObjectType; }

// A character the field keeps: no control characters, no paragraph or line separators.
bool TokenFieldKeeps(QChar c) {
  // Line breaks and tabs are control characters, so pasted text stays in one paragraph: "a", a
  // newline and "b" become "ab". A bare object character is dropped because it would have no key.
  const QChar::Category category = c.category();
  return category != QChar::Other_Control && category != QChar::Separator_Line &&
         category != QChar::Separator_Paragraph && c != QChar::ObjectReplacementCharacter;
}
}  // namespace

ZarvoTokenField::ZarvoTokenField(QWidget* parent) : QTextEdit(parent) {
  setAcceptRichText(false);
  setTabChangesFocus(true);
  setLineWrapMode(QTextEdit::WidgetWidth);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setFrameShape(QFrame::StyledPanel);
  setMinimumHeight(48);
  setMaximumHeight(75);
  document()->documentLayout()->registerHandler(kTokenObjectType, this);
  // Text typed after a box is text, not another box (with a selection the format would be the
  // selection's, so only the bare cursor's is reset).
  connect(this, &QTextEdit::cursorPositionChanged, this, [this] {
    if (!textCursor().hasSelection() && IsToken(currentCharFormat())) setCurrentCharFormat(QTextCharFormat());
  });
}

ZarvoTokenField::~ZarvoTokenField() = default;

// Set this before the text: a box keeps the name it got when inserted, and nothing here renames
// boxes already there.
void ZarvoTokenField::setDisplayNameFunction(DisplayNameFunc names) { fNames = std::move(names); }

QString ZarvoTokenField::displayName(const QString& key) const {
  const QString name = fNames ? fNames(key) : QString();
  return name.isEmpty() ? key : name;
}

void ZarvoTokenField::setText(const QString& braced) {
  clear();
  QTextCursor cursor(document());
  insertBraced(cursor, braced);
  setTextCursor(cursor);
}

void ZarvoTokenField::insertTokenAt(QTextCursor& cursor, const QString& key) {
  QTextCharFormat format;
  format.setObjectType(kTokenObjectType);
  // The box's bottom on the text's descent, so that it stands around the text beside it.
  format.setVerticalAlignment(QTextCharFormat::AlignBaseline);
  format.setProperty(kTokenKeyProperty, key);
  format.setProperty(kTokenNameProperty, displayName(key));
  cursor.insertText(QString(QChar::ObjectReplacementCharacter), format);
  // Resets the format so that text inserted next through this cursor is not taken for a box.
  cursor.setCharFormat(QTextCharFormat());
}

// Replaces the cursor's selection with braced, turning each {key} into a box, as one undo step.
// With room for 7 characters, "ab{key}cd" gives "ab" and the box and stops there; with room for 6
// it gives only "ab", as a box goes in whole or not at all and nothing after it follows.
void ZarvoTokenField::insertBraced(QTextCursor& cursor, const QString& braced) {
  static const QRegularExpression kKey(QStringLiteral("\\{[A-Za-z0-9_]+\\}"));
  // What the field may still take, counted in the braced form.
  qsizetype room = fMaxLength > 0 ? fMaxLength - text().size() + bracedRange(cursor.selectionStart(), cursor.selectionEnd()).size()
                                  : braced.size() + 1;
  // room is taken before the selection goes, since the selected text counts as freed: a limit of
  // 20, a text of 15 and 4 selected give 9. With no limit it is one more than the input, so it
  // never reaches 0.
  cursor.beginEditBlock();
  if (cursor.hasSelection()) cursor.removeSelectedText();
  const auto insertPlain = [&](QStringView run) {
    QString kept;
    for (QChar c : run)
      if (TokenFieldKeeps(c)) kept += c;
    kept.truncate(std::max<qsizetype>(0, room));
    room -= kept.size();
    if (!kept.isEmpty()) cursor.insertText(kept, QTextCharFormat());
  };
  qsizetype at = 0;
  for (auto it = kKey.globalMatch(braced); it.hasNext() && room > 0;) {
    const QRegularExpressionMatch match = it.next();
    insertPlain(QStringView(braced).mid(at, match.capturedStart() - at));
    if (room < match.capturedLength()) {
      room = 0;
      break;
    }
    insertTokenAt(cursor, match.captured().mid(1, match.capturedLength() - 2));
    room -= match.capturedLength();
    at = match.capturedEnd();
  }
  if (room > 0) insertPlain(QStringView(braced).mid(at));
  cursor.endEditBlock();
}

// Walks the document and writes the positions of the range, its end not included, in the braced
// form. With "ab" followed by a box for key, the range 1 to 3 gives "b{key}". Paragraphs are
// joined without a separator.
QString ZarvoTokenField::bracedRange(int from, int to) const {
  QString out;
  for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      const QString run = fragment.text();
      const bool token = IsToken(fragment.charFormat());
      const QString key = fragment.charFormat().property(kTokenKeyProperty).toString();
      for (int i = 0; i < run.size(); ++i) {
        const int position = fragment.position() + i;
        if (position < from || position >= to) continue;
        if (token && run[i] == QChar::ObjectReplacementCharacter)
          out += QLatin1Char('{') + key + QLatin1Char('}');
        else if (TokenFieldKeeps(run[i]))
          out += run[i];
      }
    }
  }
  return out;
}

QString ZarvoTokenField::text() const { return bracedRange(0, std::numeric_limits<int>::max()); }

void ZarvoTokenField::insertToken(const QString& key) {
  if (key.isEmpty()) return;
  QTextCursor cursor = textCursor();
  insertBraced(cursor, QLatin1Char('{') + key + QLatin1Char('}'));
  setTextCursor(cursor);
}

// position is a document position, as tokenMenuClicked reports it; one that is not exactly at a
// box changes nothing and gives false.
bool ZarvoTokenField::replaceToken(int position, const QString& key) {
  if (key.isEmpty() || tokenKeys().isEmpty()) return false;
  const QStringList keys = tokenKeys();
  for (int i = 0; i < keys.size(); ++i) {
    if (tokenPosition(i) != position) continue;
    QTextCursor cursor(document());
    cursor.setPosition(position);
    cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    insertTokenAt(cursor, key);
    cursor.endEditBlock();
    return true;
  }
  return false;
}

void ZarvoTokenField::setCursorPosition(int position) {
  QTextCursor cursor = textCursor();
  // characterCount includes the final paragraph mark, so the last cursor position is one less; an
  // empty document counts 1 and allows only 0.
  cursor.setPosition(std::clamp(position, 0, std::max(0, document()->characterCount() - 1)));
  setTextCursor(cursor);
}

int ZarvoTokenField::cursorPosition() const { return textCursor().position(); }

QStringList ZarvoTokenField::tokenKeys() const {
  QStringList keys;
  for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!IsToken(fragment.charFormat())) continue;
      // Neighbouring boxes with the same format form one fragment, so {a}{a} must be counted by
      // character, not by fragment.
      for (QChar c : fragment.text())
        if (c == QChar::ObjectReplacementCharacter) keys << fragment.charFormat().property(kTokenKeyProperty).toString();
    }
  return keys;
}

QStringList ZarvoTokenField::tokenNames() const {
  QStringList names;
  for (const QString& key : tokenKeys()) names << displayName(key);
  return names;
}

// Gives the document position of a box, counted from 0 in the same order as tokenKeys, or -1 when
// there are not that many; seen advances only at object characters.
int ZarvoTokenField::tokenPosition(int index) const {
  int seen = 0;
  for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!IsToken(fragment.charFormat())) continue;
      const QString run = fragment.text();
      for (int i = 0; i < run.size(); ++i)
        if (run[i] == QChar::ObjectReplacementCharacter && seen++ == index) return fragment.position() + i;
    }
  return -1;
}

QRectF ZarvoTokenField::tokenRectAt(int position) const {
  const QTextBlock block = document()->findBlock(position);
  if (!block.isValid() || !block.layout()) return {};
  QTextLayout* layout = block.layout();
  const int inBlock = position - block.position();
  const QTextLine line = layout->lineForTextPosition(inBlock);
  if (!line.isValid()) return {};
  QTextCursor cursor(document());
  // A cursor's format is that of the character before it, so the box at position is read from
  // position + 1.
  cursor.setPosition(position + 1);
  const QTextCharFormat format = cursor.charFormat();
  if (!IsToken(format)) return {};
  const QSizeF size = const_cast<ZarvoTokenField*>(this)->intrinsicSize(document(), position, format);
  const QPointF origin = layout->position();
  const qreal descent = QFontMetricsF(document()->defaultFont()).descent();
  // Works up from the bottom edge, which lies on the text's descent: a line at 4 with ascent 16,
  // descent 4 and box height 20 gives a top of 4, to which the block's origin is added.
  return QRectF(origin.x() + line.cursorToX(inBlock), origin.y() + line.y() + line.ascent() + descent - size.height(),
                size.width(), size.height());
}

QRect ZarvoTokenField::tokenRect(int index) const {
  const int position = tokenPosition(index);
  if (position < 0) return {};
  return tokenRectAt(position)
      .translated(-horizontalScrollBar()->value(), -verticalScrollBar()->value())
      .toAlignedRect();
}

QRect ZarvoTokenField::tokenMenuRect(int index) const {
  const QRect box = tokenRect(index);
  if (box.isEmpty()) return {};
  // right() is the last pixel inside, hence the + 1: a box from 10 to 69 gives the strip 58 to 69.
  return QRect(box.right() + 1 - int(kTokenArrowWidth), box.top(), int(kTokenArrowWidth), box.height());
}

// Only the arrow counts as a hit; a click on the name goes on to normal text editing.
int ZarvoTokenField::tokenIndexAt(const QPoint& viewportPos) const {
  const int count = int(tokenKeys().size());
  for (int i = 0; i < count; ++i)
    if (tokenMenuRect(i).contains(viewportPos)) return i;
  return -1;
}

QSizeF ZarvoTokenField::intrinsicSize(QTextDocument* doc, int, const QTextFormat& format) {
  const QFontMetricsF metrics(doc->defaultFont());
  const QString name = format.property(kTokenNameProperty).toString();
  // A name 40 wide asks for 62. tokenRectAt uses this size too, so the click areas change with it.
  return QSizeF(metrics.horizontalAdvance(name) + 2 * kTokenPadding + kTokenArrowWidth, metrics.height() + 4);
}

void ZarvoTokenField::drawObject(QPainter* painter, const QRectF& rect, QTextDocument* doc, int, const QTextFormat& format) {
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, true);
  const QRectF box = rect.adjusted(0.5, 1.5, -0.5, -0.5);
  QColor fill = palette().color(QPalette::Highlight);
  fill.setAlpha(70);
  painter->setPen(QPen(palette().color(QPalette::Highlight), 1.0));
  painter->setBrush(fill);
  painter->drawRoundedRect(box, 4.0, 4.0);
  painter->setPen(palette().color(QPalette::Text));
  painter->setFont(doc->defaultFont());
  // The 2 makes up for the pixel taken off the box: a name 40 wide has a box of 61 and a label of
  // 41, so its end is not cut.
  const QRectF label(box.left() + kTokenPadding, box.top(), box.width() - 2 * kTokenPadding - kTokenArrowWidth + 2,
                     box.height());
  painter->drawText(label, Qt::AlignVCenter | Qt::AlignLeft, format.property(kTokenNameProperty).toString());
  // The arrow that opens the box's menu.
  const QPointF centre(box.right() - kTokenArrowWidth / 2.0 - 1.0, box.center().y());
  QPainterPath arrow;
  arrow.moveTo(centre + QPointF(-3.5, -1.5));
  arrow.lineTo(centre + QPointF(3.5, -1.5));
  arrow.lineTo(centre + QPointF(0.0, 2.5));
  arrow.closeSubpath();
  painter->setPen(Qt::NoPen);
  painter->setBrush(palette().color(QPalette::Text));
  painter->drawPath(arrow);
  painter->restore();
}

void ZarvoTokenField::keyPressEvent(QKeyEvent* event) {
  // One paragraph: Return belongs to the dialog.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->ignore();
    return;
  }
  // Drops a printing key that would pass the limit, while shortcuts go through. A key typed over a
  // selection goes through as well, since it takes the place of at least one character.
  if (fMaxLength > 0 && !event->text().isEmpty() && event->text().front().isPrint() &&
      !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && !textCursor().hasSelection() &&
      text().size() + event->text().size() > fMaxLength) {
    event->accept();
    return;
  }
  QTextEdit::keyPressEvent(event);
  // A key typed out in braces becomes its box as the closing brace is typed.
  if (event->text() == QLatin1String("}")) {
    static const QRegularExpression kTypedKey(QStringLiteral("\\{[A-Za-z0-9_]+\\}$"));
    QTextCursor cursor = textCursor();
    const QTextBlock block = cursor.block();
    const QString before = block.text().left(cursor.position() - block.position());
    const QRegularExpressionMatch match = kTypedKey.match(before);
    if (match.hasMatch() && !before.mid(match.capturedStart()).contains(QChar::ObjectReplacementCharacter)) {
      // Selects back to the opening brace: for "ab{key}" the cursor is at 7 and the match starts
      // at 2, and the box that replaces the five characters leaves the cursor at 3. The braced
      // length stays the same, so the limit needs no new check.
      cursor.setPosition(block.position() + int(match.capturedStart()), QTextCursor::KeepAnchor);
      cursor.beginEditBlock();
      cursor.removeSelectedText();
      insertTokenAt(cursor, match.captured().mid(1, match.capturedLength() - 2));
      cursor.endEditBlock();
      setTextCursor(cursor);
    }
  }
}

void ZarvoTokenField::mousePressEvent(QMouseEvent* event) {
  const int index = event->button() == Qt::LeftButton ? tokenIndexAt(event->position().toPoint()) : -1;
  if (index >= 0) {
    event->accept();
    // Sends the box's document position, the form replaceToken takes. Returning before the base
    // class leaves the text cursor where it was.
    emit tokenMenuClicked(viewport()->mapToGlobal(event->position().toPoint()), tokenPosition(index));
    return;
  }
  QTextEdit::mousePressEvent(event);
}

QMimeData* ZarvoTokenField::createMimeDataFromSelection() const {
  const QTextCursor cursor = textCursor();
  auto* data = new QMimeData();
  // Only braced plain text is handed out, which insertFromMimeData turns back into boxes.
  data->setText(bracedRange(cursor.selectionStart(), cursor.selectionEnd()));
  return data;
}

bool ZarvoTokenField::canInsertFromMimeData(const QMimeData* source) const { return source && source->hasText(); }

void ZarvoTokenField::insertFromMimeData(const QMimeData* source) {
  if (!source || !source->hasText()) return;
  QTextCursor cursor = textCursor();
  insertBraced(cursor, source->text());
  setTextCursor(cursor);
  ensureCursorVisible();
}

// The height follows the minimum set in the constructor, so the field asks for 48 and a layout may
// stretch it to 75.
QSize ZarvoTokenField::sizeHint() const { return QSize(240, minimumHeight()); }

QSize ZarvoTokenField::minimumSizeHint() const { return QSize(80, minimumHeight()); }
