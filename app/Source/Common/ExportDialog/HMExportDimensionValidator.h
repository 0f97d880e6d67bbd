// The export resize pane's whole-number validator: a number in its range is acceptable, anything
// else (the empty text and "0" included) is refused, so the field always holds a size.
#pragma once

#include <QValidator>

class HMExportDimensionValidator : public QValidator {
 public:
  HMExportDimensionValidator(int minimum, int maximum, QObject* parent = nullptr)
      : QValidator(parent), fMinimum(minimum), fMaximum(maximum) {}

  State validate(QString& text, int& /*position*/) const override {
    if (text.isEmpty() || text == QLatin1String("0")) return Invalid;
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok && value >= fMinimum && value <= fMaximum ? Acceptable : Invalid;
  }

 private:
  int fMinimum;
  int fMaximum;
};
