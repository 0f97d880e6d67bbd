// The date range dialog: two date-time editors checked against each other on every edit.
#include "BRDateRangeDialog.h"

#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "ZarvoMessageBox.h"

// Builds a modal form of two date-time editors and ties OK to their order. A change in either
// editor sends its new value, with the other's current one, through validDateRange, whose answer
// switches OK on or off. The setters hold those signals back, so a range put in by code is neither
// checked nor able to enable OK by itself.
BRDateRangeDialog::BRDateRangeDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("BRDateRangeDialog"));
  setWindowTitle(tr("Date Range"));
  setModal(true);
  resize(481, 213);
  auto* layout = new QVBoxLayout(this);
  layout->setObjectName(QStringLiteral("verticalLayout"));
  layout->setSpacing(8);
  auto* title = new QLabel(tr("Set the Date and Time Range"), this);
  title->setObjectName(QStringLiteral("label"));
  title->setMaximumHeight(21);
  layout->addWidget(title);
  auto* frame = new QFrame(this);
  frame->setObjectName(QStringLiteral("frame"));
  frame->setMinimumWidth(350);
  frame->setFrameShape(QFrame::StyledPanel);
  frame->setFrameShadow(QFrame::Raised);
  auto* form = new QFormLayout(frame);
  form->setObjectName(QStringLiteral("formLayout"));
  int top = 0, right = 0, bottom = 0;
  form->getContentsMargins(nullptr, &top, &right, &bottom);
  // Takes away the left margin alone; the style's other three are read first and put back.
  form->setContentsMargins(0, top, right, bottom);
  auto row = [form](const QString& text, const QString& tip, const char* labelName, const char* editName) {
    auto* label = new QLabel(text);
    label->setObjectName(QLatin1String(labelName));
    label->setMaximumWidth(50);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setToolTip(tip);
    auto* edit = new QDateTimeEdit();
    edit->setObjectName(QLatin1String(editName));
    edit->setMinimumWidth(300);
    edit->setCalendarPopup(true);
    edit->setToolTip(tip);
    // Qt hands out a calendar widget only while the popup is switched on, so
    // setCalendarPopup(true) has to come before this.
    if (QCalendarWidget* calendar = edit->calendarWidget())
      calendar->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    form->addRow(label, edit);
    return edit;
  };
  fStart = row(tr("Start"), tr("Set the Start Date"), "label_2", "startDate");
  fEnd = row(tr("End"), tr("Set the End Date"), "label_3", "endDate");
  layout->addWidget(frame);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->setObjectName(QStringLiteral("mButtonBox"));
  layout->addWidget(buttons);
  fOk = buttons->button(QDialogButtonBox::Ok);
  fOk->setEnabled(false);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Connected once both editors exist, because each handler also reads the other one.
  connect(fStart, &QDateTimeEdit::dateTimeChanged, this,
          [this](const QDateTime& start) { fOk->setEnabled(validDateRange(start, fEnd->dateTime())); });
  connect(fEnd, &QDateTimeEdit::dateTimeChanged, this,
          [this](const QDateTime& end) { fOk->setEnabled(validDateRange(fStart->dateTime(), end)); });
}

void BRDateRangeDialog::setStartDate(const QDateTime& when) {
  // Without the blocker, setting the two ends one after the other could raise the warning in
  // between, while one editor still holds its old value.
  const QSignalBlocker quiet(fStart);
  fStart->setDateTime(when);
}

void BRDateRangeDialog::setEndDate(const QDateTime& when) {
  const QSignalBlocker quiet(fEnd);
  fEnd->setDateTime(when);
}

QDateTime BRDateRangeDialog::startDate() const { return fStart->dateTime(); }
QDateTime BRDateRangeDialog::endDate() const { return fEnd->dateTime(); }

bool BRDateRangeDialog::validDateRange(const QDateTime& start, const QDateTime& end) {
  // Time counts as well as date: 10:00 to 10:00 passes, 10:00 to 09:59 on the same day warns. The
  // refused value stays in its editor, and OK stays off until an edit gives a valid pair.
  if (end >= start) return true;
  ZarvoMessageBox::warning(this, tr("Date Range Warning"), tr("The start date cannot be after the end date."));
  return false;
}
