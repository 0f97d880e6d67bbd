// The widget set's filter bar above the browse grid: like and dislike flags, a rating with its
// operator, colour labels and a free text; its criteria as catalogue search parameters.
#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

#include "QVExploreSearchParams.h"

class QAbstractButton;
class QComboBox;
class QLineEdit;
class QToolButton;

class ZarvoBrowseFilter : public QWidget {
  Q_OBJECT

 public:
  // The catalogue's like flags and colour label names the bar offers.
  static constexpr int kFlagLike = 4;
  static constexpr int kFlagDislike = 2;
  static const QStringList& labelNames();

  explicit ZarvoBrowseFilter(QWidget* parent = nullptr);
  ~ZarvoBrowseFilter() override;

  // The criteria set (nothing for an empty bar) added to params.
  void getParams(QVExploreSearchParams& params) const;
  // Shows the criteria of params (the others cleared); criteriaChanged only with notify.
  void setParams(const QVExploreSearchParams& params, bool notify);
  // Clears every criterion; criteriaChanged only with notify.
  void reset(bool notify);

  void addFlag(int flag);
  void removeFlag(int flag);
  QList<int> flags() const;
  // 0 = no rating criterion; 1-5 stars.
  void setRating(int rating);
  int rating() const;
  // The operator of the rating (the catalogue's search operators: >=, = or <=).
  void setRatingOperator(int op);
  int ratingOperator() const { return fRatingOperator; }
  void addLabel(const QString& name);
  void removeLabel(const QString& name);
  QStringList labels() const;
  void setFilterText(const QString& text);
  QString filterText() const;
  void focusFilterText();
  // Enables the rating, label, like and text controls (off where another source sets them).
  void updateState(bool rating, bool labels, bool likes, bool text);
  bool ratingEnabled() const;
  bool labelsEnabled() const;
  bool likesEnabled() const;
  bool textEnabled() const;

 signals:
  void criteriaChanged();

 private:
  void changed();

  QToolButton* fLike = nullptr;
  QToolButton* fDislike = nullptr;
  QComboBox* fRatingOperatorBox = nullptr;
  QComboBox* fRatingBox = nullptr;
  QList<QToolButton*> fLabelButtons;
  QLineEdit* fText = nullptr;
  int fRatingOperator = kSearchOpGreaterThanOrEqual;
  bool fQuiet = false;
};
