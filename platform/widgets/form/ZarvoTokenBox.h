// A box of keyword tokens, each drawn as "+ text ×": a click on the plus or the cross says which
// token it was, with the data the token was given. A list view underneath, so thousands of
// tokens are drawn only as they scroll into view; a placeholder text while it holds none.
#pragma once

#include <QListView>
#include <QString>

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

 signals:
  void leftIconClicked(const QPoint& pos, ZarvoTokenBoxUserData* data);
  void rightIconClicked(const QPoint& pos, ZarvoTokenBoxUserData* data);

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QStandardItemModel* fModel;
  QString fPlaceholder;
};
