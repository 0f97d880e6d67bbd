// The widget set's numeric line edit for whole numbers: a line edit with an integer validator
// over a range.
#pragma once

#include <QLineEdit>

class QIntValidator;

class ZarvoIntLineEditBase : public QLineEdit {
  Q_OBJECT

 public:
  explicit ZarvoIntLineEditBase(QWidget* parent = nullptr);
  ~ZarvoIntLineEditBase() override;

  // The range the validator accepts while typing (default 0 to 2147483647).
  void setRange(int minimum, int maximum);
  int minimum() const;
  int maximum() const;
  // A flag its owners set; it is kept and changes nothing here.
  void setAllowEmptyText(bool allow) { fAllowEmptyText = allow; }
  bool allowEmptyText() const { return fAllowEmptyText; }

 private:
  QIntValidator* fValidator;
  bool fAllowEmptyText = false;
};
