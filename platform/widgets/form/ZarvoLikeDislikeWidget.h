// The widget set's like and dislike marks of a photo in the info tab, in the browser's flag
// values: 0 none, 1 disliked (rejected), 2 liked.
#pragma once

#include <QWidget>

class QToolButton;

class ZarvoLikeDislikeWidget : public QWidget {
  Q_OBJECT

 public:
  explicit ZarvoLikeDislikeWidget(QWidget* parent = nullptr);
  ~ZarvoLikeDislikeWidget() override;
  // Any value but 1 and 2 shows none.
  void setFlag(int flag);
  int flag() const { return fFlag; }

 signals:
  void flagChanged(int flag);

 private:
  QToolButton* fLike = nullptr;
  QToolButton* fDislike = nullptr;
  int fFlag = 0;

 public:
  QToolButton* likeButton() const { return fLike; }
  QToolButton* dislikeButton() const { return fDislike; }
};
