// The keyword validator.
#include "BRKeywordValidator.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

// Checks typed text against the known keywords, ignoring letter case. A whole match is accepted, a
// beginning is left to grow, and anything else is refused with a beep and a style put on the field
// for 40 ms; fixup completes a beginning from the same list.
const char* const BRKeywordValidator::kRefusedStyle =
    "background-color: rgba(250, 48, 28, 255); border: 2px solid rgba(65, 65, 65, 255)";

BRKeywordValidator::BRKeywordValidator(QObject* parent, const QStringList& keywords)
    : QValidator(parent), fKeywords(keywords) {}

BRKeywordValidator::~BRKeywordValidator() = default;

bool BRKeywordValidator::contains(const QString& text) const { return fKeywords.contains(text, Qt::CaseInsensitive); }

bool BRKeywordValidator::startsWith(const QString& text) const {
  for (const QString& keyword : fKeywords)
    if (keyword.startsWith(text, Qt::CaseInsensitive)) return true;
  return false;
}

QString BRKeywordValidator::suggest(const QString& text) const {
  for (const QString& keyword : fKeywords)
    if (keyword.startsWith(text, Qt::CaseInsensitive)) return keyword;
  return QString();
}

QValidator::State BRKeywordValidator::validate(QString& input, int&) const {
  auto* field = qobject_cast<QLineEdit*>(parent());
  const QString remembered = field ? field->styleSheet() : QString();
  // Tested before the beginnings, because a whole keyword also begins itself and would otherwise
  // come out as Intermediate.
  if (contains(input)) return Acceptable;
  if (startsWith(input)) return Intermediate;
  if (field) {
    field->setStyleSheet(QString::fromLatin1(kRefusedStyle));
    QPointer<QLineEdit> guarded(field);
    QTimer::singleShot(40, Qt::PreciseTimer, field, [guarded, remembered] {
      if (guarded) guarded->setStyleSheet(remembered);
    });
  }
  QApplication::beep();
  return Invalid;
}

void BRKeywordValidator::fixup(QString& input) const {
  // An empty text begins any keyword, so without this check an emptied field would be filled with
  // the first one.
  if (input.isEmpty()) return;
  const QString suggestion = suggest(input);
  if (!suggestion.isEmpty()) input = suggestion;
}
