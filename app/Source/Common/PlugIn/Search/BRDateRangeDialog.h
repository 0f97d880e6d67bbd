// A small modal dialog picking a start and an end date-time; an end before the start is refused
// with a warning, and OK is enabled only after an edit that left a valid range.
#pragma once

#include <QDateTime>
#include <QDialog>

class QDateTimeEdit;
class QPushButton;

class BRDateRangeDialog : public QDialog {
  Q_OBJECT

 public:
  explicit BRDateRangeDialog(QWidget* parent = nullptr);

  // Set without a check (OK keeps its state).
  void setStartDate(const QDateTime& when);
  void setEndDate(const QDateTime& when);
  QDateTime startDate() const;
  QDateTime endDate() const;
  // False, after a warning, when end lies before start; equal values are valid.
  bool validDateRange(const QDateTime& start, const QDateTime& end);
  QPushButton* okButton() const { return fOk; }
  QDateTimeEdit* startEdit() const { return fStart; }
  QDateTimeEdit* endEdit() const { return fEnd; }

 private:
  QDateTimeEdit* fStart;
  QDateTimeEdit* fEnd;
  QPushButton* fOk;
};
