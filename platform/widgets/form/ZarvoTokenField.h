// The token field of a naming template: a one-paragraph text field in which every "{key}" is one
// character drawn as a rounded box with its display name and a menu arrow; text() is the braced form.
#pragma once

#include <QRect>
#include <QString>
#include <QStringList>
#include <QTextEdit>
#include <QTextObjectInterface>

#include <functional>

class QMimeData;
class QTextCursor;

class ZarvoTokenField : public QTextEdit, public QTextObjectInterface {
  Q_OBJECT
  Q_INTERFACES(QTextObjectInterface)

 public:
  // The name a box shows for its key; an empty answer shows the key itself.
  using DisplayNameFunc = std::function<QString(const QString& key)>;

  explicit ZarvoTokenField(QWidget* parent = nullptr);
  ~ZarvoTokenField() override;

  void setDisplayNameFunction(DisplayNameFunc names);
  // The braced form: literal text with each "{key}" made a box.
  void setText(const QString& braced);
  QString text() const;
  // The longest braced text the field takes (typing and pasting stop there; 0: no limit).
  void setMaxLength(int length) { fMaxLength = length; }
  int maxLength() const { return fMaxLength; }

  // A box for key at the text cursor (replacing a selection), with its display name.
  void insertToken(const QString& key);
  // The box at position takes key and its name; false when no box lies there.
  bool replaceToken(int position, const QString& key);
  // Positions count a box as one character.
  void setCursorPosition(int position);
  int cursorPosition() const;

  // The keys of the boxes, left to right, and where each box is drawn (viewport coordinates):
  // the whole box and the arrow that opens its menu.
  QStringList tokenKeys() const;
  QStringList tokenNames() const;
  int tokenPosition(int index) const;
  QRect tokenRect(int index) const;
  QRect tokenMenuRect(int index) const;

  QSizeF intrinsicSize(QTextDocument* doc, int posInDocument, const QTextFormat& format) override;
  void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* doc, int posInDocument,
                  const QTextFormat& format) override;

 signals:
  // A box's arrow was clicked: where (global) and the box's position in the field.
  void tokenMenuClicked(const QPoint& globalPos, int position);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  QMimeData* createMimeDataFromSelection() const override;
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 private:
  QString displayName(const QString& key) const;
  // Braced text at the cursor: literal runs as text (control characters dropped), keys as boxes,
  // cut where the field's longest text would be passed.
  void insertBraced(QTextCursor& cursor, const QString& braced);
  void insertTokenAt(QTextCursor& cursor, const QString& key);
  QString bracedRange(int from, int to) const;
  // The box drawn at a document position (document coordinates; empty without one).
  QRectF tokenRectAt(int position) const;
  int tokenIndexAt(const QPoint& viewportPos) const;

  DisplayNameFunc fNames;
  int fMaxLength = 0;
};
