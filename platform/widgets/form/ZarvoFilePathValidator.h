// The check of a folder or file name typed into a field: only characters a name may hold on
// every file system the photos may go to (no / \ : * ? " < > |); empty is acceptable.
#pragma once

#include <QValidator>

class ZarvoFilePathValidator : public QValidator {
  Q_OBJECT

 public:
  explicit ZarvoFilePathValidator(QObject* parent = nullptr);
  // Invalid as soon as the text holds a character a name may not (a paste is refused whole).
  State validate(QString& input, int& pos) const override;
  static bool isAllowed(QChar c);
};
