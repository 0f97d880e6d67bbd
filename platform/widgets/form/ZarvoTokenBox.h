// A box of keyword tokens, each drawn as "+ text ×": a click on the plus or the cross says which
// token it was, with the data the token was given; a token dragged away carries its text. A list
// view underneath, so thousands of tokens are drawn only as they scroll into view.
#pragma once

#include <QListView>
#include <QString>

class QMimeData;
class QStandardItemModel;

// What a token carries: its text, its category (where it came from) and an identifier there.
struct ZarvoTokenBoxUserData {
  QString text;
  QString category;
  QString identifier;
};

class ZarvoTokenBox : public QListView {
  Q_OBJECT

 public:
  explicit ZarvoTokenBox(QWidget* parent = nullptr);
  ~ZarvoTokenBox() override;

  void addToken(const ZarvoTokenBoxUserData& data);
  void removeAllTokens();
  int tokenCount() const;
  ZarvoTokenBoxUserData token(int row) const;
  // The rectangles of a token's plus and cross, in the viewport's coordinates.
  QRect leftIconRect(int row) const;
  QRect rightIconRect(int row) const;
  void setPlaceholderText(const QString& text);
  QString placeholderText() const { return fPlaceholder; }
  // Tokens can be dragged away once a type is set: the drag's data holds the token's text under
  // it, in the keyword drag form (ZarvoKeyMimeType::encodeKeywords). Empty: no drags.
  void setDragMimeType(const QString& type) { fDragMimeType = type; }
  QString dragMimeType() const { return fDragMimeType; }
  // What a drag of the token of row carries (a new object; null without a type or such a row).
  QMimeData* dragData(int row) const;

 signals:
  void leftIconClicked(const QPoint& pos, ZarvoTokenBoxUserData* data);
  void rightIconClicked(const QPoint& pos, ZarvoTokenBoxUserData* data);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QStandardItemModel* fModel;
  QString fPlaceholder;
  QString fDragMimeType;
  int fPressedRow = -1;  // the token a left press began on, while it may become a drag
  QPoint fPressedAt;
};
