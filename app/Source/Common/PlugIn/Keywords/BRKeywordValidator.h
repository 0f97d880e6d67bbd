// A line edit's validator for a keyword the catalogue knows: a known keyword is acceptable, the
// beginning of one may still grow, anything else is refused with a short red flash and a beep.
#pragma once

#include <QStringList>
#include <QValidator>

class BRKeywordValidator : public QValidator {
  Q_OBJECT

 public:
  // parent: the line edit being validated; keywords: the known keywords (matched without regard
  // to letter case).
  BRKeywordValidator(QObject* parent, const QStringList& keywords);
  ~BRKeywordValidator() override;

  State validate(QString& input, int& position) const override;
  // A typed beginning completed to the first known keyword it begins.
  void fixup(QString& input) const override;

  static const char* const kRefusedStyle;

 private:
  bool contains(const QString& text) const;
  bool startsWith(const QString& text) const;
  QString suggest(const QString& text) const;

  QStringList fKeywords;
};
