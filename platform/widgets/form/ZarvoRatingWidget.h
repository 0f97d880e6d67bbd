// The widget set's star rating of a photo (0 to 5 stars) in the info tab: the rating shown
// and the rating the user picks by clicking a star.
#pragma once

#include <QRect>
#include <QWidget>

class QLabel;
class QMouseEvent;

class ZarvoRatingWidget : public QWidget {
  Q_OBJECT

 public:
  explicit ZarvoRatingWidget(QWidget* parent = nullptr);
  ~ZarvoRatingWidget() override;
  // Clamped to 0..5; ends a mixed display.
  void setRating(int rating);
  int rating() const { return fRating; }
  // The ratings of several photos that differ: five dimmed stars, the rating 0 (a click on a
  // star gives every photo that many).
  void setMixed();
  bool isMixed() const { return fMixed; }
  // The star under a point of the widget (1..5; 0: left of the first), and star n's box.
  int starAt(int x) const;
  QRect starRect(int n) const;

 signals:
  void ratingChanged(int rating);

 protected:
  // A click on star n gives n stars; a click on the highest star lit clears the rating.
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QLabel* fStars = nullptr;
  int fRating = 0;
  bool fMixed = false;
};
