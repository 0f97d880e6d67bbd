// The widget set's star rating of a photo (0 to 5 stars) in the info tab: the rating shown
// and the rating the user picks.
#pragma once

#include <QWidget>

class QLabel;

class ZarvoRatingWidget : public QWidget {
  Q_OBJECT

 public:
  explicit ZarvoRatingWidget(QWidget* parent = nullptr);
  ~ZarvoRatingWidget() override;
  // Clamped to 0..5.
  void setRating(int rating);
  int rating() const { return fRating; }

 signals:
  void ratingChanged(int rating);

 private:
  QLabel* fStars = nullptr;
  int fRating = 0;
};
