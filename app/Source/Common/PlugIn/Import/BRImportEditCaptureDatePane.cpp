// The Edit Capture Date pane's controls, its choice in the import record and its kept state.
#include "BRImportEditCaptureDatePane.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>

#include "BRCaptureDateDlg.h"
#include "BRImportParams.h"
#include "HMUtils.h"
#include "IAddPhotosPrefs.h"
#include "ZarvoResetToolButton.h"

namespace {

// Builds the pane's controls and keeps the chosen date adjustment in step with them, the import
// record and the stored pane state. fChosen remembers the adjustment type (1 specific date, 2 hour
// shift, 3 creation date) even while the switch is off, whereas fAdjustmentType is the type in
// force and becomes 0 when it is off. User actions update these fields, run showChoice() to redraw
// and then emit paramsChanged(). Loading through setParams() or setUIPrefs() ends in showChoice()
// too, but does not emit paramsChanged() itself.
QString TrCaptureDatePane(const char* text) { return QCoreApplication::translate("BRImportEditCaptureDatePane", text); }

// Position of "-1" in the hour list: "+12" to "+1" take rows 0 to 11, so "-1" is row 12. It
// depends on the order in which the constructor fills fHours.
constexpr int kMinusOneIndex = 12;

}  // namespace

BRImportEditCaptureDatePane::BRImportEditCaptureDatePane(QWidget* parent)
    : ZarvoPaneControlsWidget(parent),
      fSpecific(new QRadioButton(TrCaptureDatePane("Set Specific Date"), this)),
      fTimeZone(new QRadioButton(TrCaptureDatePane("Adjust TimeZone"), this)),
      fCreation(new QRadioButton(TrCaptureDatePane("Set To Creation Date"), this)),
      fHours(new QComboBox(this)),
      fOriginalLabel(new QLabel(TrCaptureDatePane("Original:"), this)),
      fOriginal(new QDateTimeEdit(this)),
      fCorrectedLabel(new QLabel(TrCaptureDatePane("Corrected:"), this)),
      fCorrected(new QDateTimeEdit(this)) {
  setObjectName(QStringLiteral("BRImportEditCaptureDatePane"));
  setWindowTitle(TrCaptureDatePane("Edit Capture Date"));
  setHeaderName(TrCaptureDatePane("Edit Capture Date"));
  setOnOffVisible(true);
  setOnOffCheckedAndBlockSignals(false);
  fSpecific->setObjectName(QStringLiteral("specificDateRadioButton"));
  fTimeZone->setObjectName(QStringLiteral("timezoneRadioButton"));
  fCreation->setObjectName(QStringLiteral("createDateRadioButton"));
  fHours->setObjectName(QStringLiteral("timezoneComboBox"));
  fOriginal->setObjectName(QStringLiteral("origDateTimeEdit"));
  fCorrected->setObjectName(QStringLiteral("correctedDateTimeEdit"));
  for (int h = 12; h >= 1; --h) fHours->addItem(QStringLiteral("+%1").arg(h));
  for (int h = 1; h <= 12; ++h) fHours->addItem(QStringLiteral("-%1").arg(h));
  fHours->setCurrentIndex(kMinusOneIndex);
  fHours->setFixedWidth(56);
  for (QDateTimeEdit* field : {fOriginal, fCorrected}) {
    field->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    field->setDateTimeRange(BRCaptureDateDlg::earliestDate(), BRCaptureDateDlg::latestDate());
  }
  fOriginal->setReadOnly(true);
  fOriginal->setEnabled(false);
  // The handlers are connected further down, so neither this check nor the first date runs
  // choose() or emits paramsChanged().
  fSpecific->setChecked(true);
  fSpecificDate = QDateTime::currentDateTime();
  fCorrected->setDateTime(fSpecificDate);

  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(8, 4, 8, 6);
  grid->addWidget(new QLabel(TrCaptureDatePane("Adjustment Type:"), this), 0, 0);
  grid->addWidget(fSpecific, 0, 1, 1, 2);
  grid->addWidget(fTimeZone, 1, 1);
  grid->addWidget(fHours, 1, 2);
  grid->addWidget(fCreation, 2, 1, 1, 2);
  grid->addWidget(fOriginalLabel, 3, 0);
  grid->addWidget(fOriginal, 3, 1, 1, 2);
  grid->addWidget(fCorrectedLabel, 4, 0);
  grid->addWidget(fCorrected, 4, 1, 1, 2);
  setEnabled(true);
  // The controls start disabled to match the switch, which starts off; showChoice() enables the
  // ones that fit the choice. fOriginal is left out because it only displays a date and stays
  // disabled.
  for (QWidget* control : QList<QWidget*>{fSpecific, fTimeZone, fCreation, fHours, fCorrected})
    control->setEnabled(false);

  // Moving from one radio button to another toggles both; acting only on the one turned on runs
  // choose() once for each change.
  connect(fSpecific, &QRadioButton::toggled, this, [this](bool on) {
    if (on) choose(1);
  });
  connect(fTimeZone, &QRadioButton::toggled, this, [this](bool on) {
    if (on) choose(2);
  });
  connect(fCreation, &QRadioButton::toggled, this, [this](bool on) {
    if (on) choose(3);
  });
  connect(fHours, &QComboBox::currentIndexChanged, this, [this] {
    showChoice();
    emit paramsChanged();
  });
  // Only an edit made while the specific date is in force becomes fSpecificDate. In the other
  // modes the field shows a computed date, which must not overwrite the one the user entered.
  connect(fCorrected, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& date) {
    if (fAdjustmentType != 1 || date == fSpecificDate) return;
    fSpecificDate = date;
    emit paramsChanged();
  });
  // Switching off sets the type in force to 0 but leaves fChosen alone, so switching on again
  // brings back the earlier choice: with fChosen 2 the type goes 2, 0, 2.
  connect(this, &ZarvoPaneControlsWidget::onOffChanged, this, [this](bool on) {
    fAdjustmentType = on ? fChosen : 0;
    showChoice();
    emit paramsChanged();
  });
}

BRImportEditCaptureDatePane::~BRImportEditCaptureDatePane() = default;

// The header is created without a parent, so the caller has to place it in a widget or delete it.
// The reset button belongs to the header and goes with it.
QWidget* BRImportEditCaptureDatePane::createHeader() {
  auto* header = new QWidget();
  header->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  auto* row = new QHBoxLayout(header);
  row->setContentsMargins(0, 0, 0, 0);
  auto* reset = new ZarvoResetToolButton(header);
  reset->setObjectName(QStringLiteral("mCaptureDateResetButton"));
  reset->setToolTip(TrCaptureDatePane("Reset"));
  row->addWidget(reset);
  connect(reset, &QToolButton::clicked, this, &BRImportEditCaptureDatePane::onReset);
  return header;
}

// Reads the hours from the row's text, so "+5" gives 5 and "-3" gives -3. Text that is no number,
// such as that of an empty selection, gives 0.
int BRImportEditCaptureDatePane::getAdjustTimeZoneValue() {
  bool number = false;
  const int hours = fHours->currentText().toInt(&number);
  return number ? hours : 0;
}

QDateTime BRImportEditCaptureDatePane::correctedDate() const { return fCorrected->dateTime(); }

// Records the type even while the switch is off, but puts it in force only when the switch is on.
// The fields are set before showChoice(), which reads them.
void BRImportEditCaptureDatePane::choose(int type) {
  fChosen = type;
  if (onOffChecked()) fAdjustmentType = type;
  showChoice();
  emit paramsChanged();
}

void BRImportEditCaptureDatePane::showChoice() {
  const bool on = onOffChecked();
  for (QRadioButton* button : {fSpecific, fTimeZone, fCreation}) button->setEnabled(on);
  fHours->setEnabled(on && fChosen == 2);
  fCorrected->setEnabled(on && fChosen == 1);
  fCorrected->setReadOnly(fChosen != 1);
  {
    // Dates set here are the program's own; with the signals blocked they do not come back through
    // the dateTimeChanged handler as edits by the user.
    const QSignalBlocker block(fCorrected);
    if (fChosen == 1)
      fCorrected->setDateTime(fSpecificDate.isValid() ? fSpecificDate : QDateTime::currentDateTime());
    else if (fChosen == 2 && fCaptureDate.isValid())
      fCorrected->setDateTime(getDateTimeWithTimeZoneChanges(getAdjustTimeZoneValue(), fCaptureDate));
    else if (fChosen == 3 && fCreationDate.isValid())
      fCorrected->setDateTime(fCreationDate);
  }
  // A photo without a capture date: only a specific date has something to show.
  const bool dated = fCaptureDate.isValid();
  fOriginal->setVisible(dated);
  fOriginalLabel->setVisible(dated);
  // With type 2 or 3 and no capture date the field may still hold an older date, so it is hidden
  // rather than shown as a result.
  fCorrected->setVisible(dated || fChosen == 1);
  fCorrectedLabel->setVisible(dated || fChosen == 1);
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("import: capture date %1 %2 %3")
                                             .arg(fAdjustmentType)
                                             .arg(getAdjustTimeZoneValue())
                                             .arg(fCorrected->dateTime().toString(Qt::ISODate)));
}

// An invalid capture date leaves the old value in fOriginal, but showChoice() then hides that
// field and its label.
void BRImportEditCaptureDatePane::setShownItem(const QDateTime& capture, const QDateTime& creation) {
  fCaptureDate = capture;
  fCreationDate = creation;
  if (capture.isValid()) {
    const QSignalBlocker block(fOriginal);
    fOriginal->setDateTime(capture);
  }
  showChoice();
}

// With force and the switch off, the type is written as 0 while the hours and date are still
// stored: a chosen shift of -3 gives type 0 with timeZoneAdjustment -3. The result is true on
// every path, a null record included.
bool BRImportEditCaptureDatePane::getParams(BRImportParams* params, bool force) {
  if (!params || (!onOffChecked() && !force)) return true;
  params->captureDateAdjustmentType = onOffChecked() ? fChosen : 0;
  params->timeZoneAdjustment = getAdjustTimeZoneValue();
  params->specificCaptureDate = fSpecificDate;
  return true;
}

void BRImportEditCaptureDatePane::setParams(const BRImportParams* params) {
  if (!params) return;
  const int type = params->captureDateAdjustmentType;
  // Type 0 means off and names no choice, so fChosen keeps its value for the next time the switch
  // is turned on.
  if (type >= 1 && type <= 3) fChosen = type;
  if (params->specificCaptureDate.isValid()) fSpecificDate = params->specificCaptureDate;
  const int hours = params->timeZoneAdjustment;
  // The list has no zero: a record of 0 hours leaves the choice as it was.
  const int at = fHours->findText(hours > 0 ? QStringLiteral("+%1").arg(hours) : QString::number(hours));
  // Hours are matched by their text: 3 looks for "+3" and finds row 9, -3 finds row 14. A value
  // outside the list, such as 15, gives -1 and leaves the row alone.
  if (hours != 0 && at >= 0) {
    const QSignalBlocker block(fHours);
    fHours->setCurrentIndex(at);
  }
  {
    // Unblocked, the newly checked button would run choose(), which emits paramsChanged() and
    // reads the switch before it is set from the record below.
    const QSignalBlocker block(fSpecific);
    const QSignalBlocker blockZone(fTimeZone);
    const QSignalBlocker blockCreation(fCreation);
    (fChosen == 1 ? fSpecific : fChosen == 2 ? fTimeZone : fCreation)->setChecked(true);
  }
  setOnOffCheckedAndBlockSignals(type != 0);
  fAdjustmentType = type;
  showChoice();
}

void BRImportEditCaptureDatePane::setUIPrefs(IAddPhotosPrefs* prefs) {
  if (!prefs) return;
  QVariant value;
  if (prefs->get(IAddPhotosPrefs::kCaptureDate, QStringLiteral("PaneEnabled"), value))
    setOnOffCheckedAndBlockSignals(value.toBool());
  // A missing "PaneExpanded" entry collapses the pane, while a missing "PaneEnabled" entry leaves
  // the switch as it was.
  setExpanded(prefs->get(IAddPhotosPrefs::kCaptureDate, QStringLiteral("PaneExpanded"), value) && value.toBool());
  fAdjustmentType = onOffChecked() ? fChosen : 0;
  showChoice();
}

void BRImportEditCaptureDatePane::getUIPrefs(IAddPhotosPrefs* prefs) const {
  if (!prefs) return;
  prefs->set(IAddPhotosPrefs::kCaptureDate, QStringLiteral("PaneExpanded"), isExpanded());
  prefs->set(IAddPhotosPrefs::kCaptureDate, QStringLiteral("PaneEnabled"), onOffChecked());
}

void BRImportEditCaptureDatePane::onReset() {
  {
    const QSignalBlocker block(fHours);
    fHours->setCurrentIndex(kMinusOneIndex);
  }
  // The specific date goes back to the shown photo's own capture time, or to now without one. It
  // is set before the button is checked because choose() displays it.
  fSpecificDate = fCaptureDate.isValid() ? fCaptureDate : QDateTime::currentDateTime();
  fSpecific->setChecked(true);
  // If fSpecific was already checked, setChecked() emits nothing, so this call does the redraw and
  // the notification. Coming from another type, choose(1) has already run and repeats with the
  // same result. The switch itself is not changed.
  choose(1);
}

// Writes each visible control's screen position and size, followed by "enabled" or "disabled".
// Hidden controls get no line, for instance the corrected date of an undated photo under type 2.
void BRImportEditCaptureDatePane::traceControls() const {
  if (!HMUtils::startupTraceEnabled()) return;
  const struct {
    const char* name;
    const QWidget* widget;
  } controls[] = {{"specific", fSpecific},
                  {"timezone", fTimeZone},
                  {"creation", fCreation},
                  {"hours", fHours},
                  {"corrected", fCorrected}};
  for (const auto& c : controls) {
    if (!c.widget->isVisible()) continue;
    const QPoint at = c.widget->mapToGlobal(QPoint(0, 0));
    HMUtils::extraLoggingForStartupCrash(
        QStringLiteral("import: control capturedate-%1 %2 %3 %4 %5 %6")
            .arg(QLatin1String(c.name))
            .arg(at.x())
            .arg(at.y())
            .arg(c.widget->width())
            .arg(c.widget->height())
            .arg(c.widget->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled")));
  }
}
