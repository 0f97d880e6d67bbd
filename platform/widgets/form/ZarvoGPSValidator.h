// The check of a position typed into a GPS field: a text the location reader takes is
// acceptable, anything else intermediate (the user may still be typing); empty is acceptable.
#pragma once

#include <QValidator>

class ZarvoGPSValidator : public QValidator {
  Q_OBJECT

 public:
  explicit ZarvoGPSValidator(QObject* parent = nullptr);
  State validate(QString& input, int& pos) const override;
  // Whether text is a position (or empty, which clears one).
  bool accepts(const QString& text) const;
};
