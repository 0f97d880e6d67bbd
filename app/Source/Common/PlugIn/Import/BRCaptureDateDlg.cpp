// The capture-date dialog: its controls, the corrected date as the choice changes, and the
// catalogue's photos read and written.
#include "BRCaptureDateDlg.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "HMSettings.h"
#include "HMUtils.h"
#include "QVExploreBaseItem.h"
#include "QVExploreMediaItem.h"
#include "QVExploreMetadataLocker.h"
#include "QVExploreMetadataProperties.h"
#include "QVExploreService.h"
#include "QVLog.h"

namespace {

// Lets the user choose a new capture date for a set of photos and writes it to the catalogue.
// run() reads the dates of one photo to fill the fields, shows the dialog, and passes the choice
// to applyToPhotos(), which works out the date afresh for each photo. The adjustment type, 1 to 3,
// ties the parts together: the radio buttons set it through choose(), showCorrected() previews it
// and adjustedDate() computes from it. The preview thus shows one photo's result, while a shift or
// creation date differs from photo to photo.
QString TrDate(const char* text) { return QCoreApplication::translate("BRCaptureDateDialog", text); }

// The choice's hours: "+12" … "+1", "-1" … "-12" (no zero), "-1" first shown.
const QStringList& HourChoices() {
  // Built once and kept, 24 entries in all. "+12" is at index 0, "+1" at 11 and "-1" at 12, which
  // is the index the constructor selects, so a change to the list must change that too.
  static const QStringList choices = [] {
    QStringList list;
    for (int h = 12; h >= 1; --h) list << QStringLiteral("+%1").arg(h);
    for (int h = 1; h <= 12; ++h) list << QStringLiteral("-%1").arg(h);
    return list;
  }();
  return choices;
}

void TraceRect(const char* kind, const QString& label, const QWidget* widget) {
  // Hidden controls leave no line in the trace, such as the original date of a photo that has
  // none.
  if (!widget || !widget->isVisible()) return;
  const QPoint at = widget->mapToGlobal(QPoint(0, 0));
  HMUtils::extraLoggingForStartupCrash(QStringLiteral("capturedate: %1 %2 %3 %4 %5 %6")
                                           .arg(QLatin1String(kind), label)
                                           .arg(at.x())
                                           .arg(at.y())
                                           .arg(widget->width())
                                           .arg(widget->height()));
}

}  // namespace

// Together with latestDate() this bounds both the date fields and what applyToPhotos() accepts as
// a specific date.
QDateTime BRCaptureDateDlg::earliestDate() { return QDateTime(QDate(1900, 1, 1), QTime(0, 0)); }

QDateTime BRCaptureDateDlg::latestDate() { return QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59)); }

BRCaptureDateDlg::BRCaptureDateDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      fSpecific(new QRadioButton(TrDate("Set Specific Date"), this)),
      fTimeZone(new QRadioButton(TrDate("Adjust Timezone"), this)),
      fCreation(new QRadioButton(TrDate("Set to Create Date"), this)),
      fHours(new QComboBox(this)),
      fOriginal(new QDateTimeEdit(this)),
      fCorrected(new QDateTimeEdit(this)),
      fButtons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this)) {
  setWindowTitle(TrDate("Edit Capture Date"));
  setObjectName(QStringLiteral("BRCaptureDateDialog"));
  // Set by hand because the radio buttons are connected only at the end: checking fSpecific below
  // does not reach choose(). The type, the checked button and the disabled hours must therefore
  // agree here.
  fAdjustmentType = 1;
  fSpecific->setObjectName(QStringLiteral("specificDateRadioButton"));
  fTimeZone->setObjectName(QStringLiteral("timezoneRadioButton"));
  fCreation->setObjectName(QStringLiteral("createDateRadioButton"));
  fHours->setObjectName(QStringLiteral("timezoneComboBox"));
  fOriginal->setObjectName(QStringLiteral("origDateTimeEdit"));
  fCorrected->setObjectName(QStringLiteral("correctedDateTimeEdit"));
  fHours->addItems(HourChoices());
  fHours->setCurrentIndex(12);
  fHours->setMaximumWidth(60);
  fHours->setEnabled(false);
  fSpecific->setChecked(true);
  // The locale's short format serves only if it shows two-digit seconds; otherwise a fixed format
  // is used, so that the seconds of a capture date can be seen and edited.
  const QString format = QLocale().dateTimeFormat(QLocale::ShortFormat).contains(QLatin1String("ss"))
                             ? QLocale().dateTimeFormat(QLocale::ShortFormat)
                             : QStringLiteral("yyyy-MM-dd HH:mm:ss");
  for (QDateTimeEdit* field : {fOriginal, fCorrected}) {
    field->setDisplayFormat(format);
    field->setDateTimeRange(earliestDate(), latestDate());
    field->setCalendarPopup(false);
  }
  fOriginal->setReadOnly(true);
  fOriginal->setEnabled(false);
  fCorrected->setWrapping(true);

  auto* adjustment = new QGroupBox(TrDate("Adjustment Type"), this);
  auto* form = new QFormLayout(adjustment);
  form->setHorizontalSpacing(5);
  form->setVerticalSpacing(7);
  // Adding the three buttons to this form makes the group box their common parent, and radio
  // buttons exclude each other only among siblings.
  form->addRow(fSpecific);
  form->addRow(fTimeZone, fHours);
  form->addRow(fCreation);
  auto* original = new QGroupBox(TrDate("Original"), this);
  auto* originalLayout = new QVBoxLayout(original);
  originalLayout->setContentsMargins(20, 6, 20, 6);
  originalLayout->addWidget(fOriginal);
  auto* corrected = new QGroupBox(TrDate("Corrected"), this);
  auto* correctedLayout = new QVBoxLayout(corrected);
  correctedLayout->setContentsMargins(20, 6, 20, 6);
  correctedLayout->addWidget(fCorrected);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 20, 12, 12);
  // The dialog keeps the size its layout asks for and cannot be resized by the user.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->addWidget(adjustment);
  layout->addWidget(original);
  layout->addWidget(corrected);
  layout->addWidget(fButtons);

  // A switch toggles two buttons, one off and one on; acting only on the one turned on runs
  // choose() once per change.
  connect(fSpecific, &QRadioButton::toggled, this, [this](bool on) {
    if (on) choose(1);
  });
  connect(fTimeZone, &QRadioButton::toggled, this, [this](bool on) {
    if (on) choose(2);
  });
  connect(fCreation, &QRadioButton::toggled, this, [this](bool on) {
    if (on) choose(3);
  });
  connect(fHours, &QComboBox::currentTextChanged, this, [this] { showCorrected(); });
  connect(fButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(fButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

BRCaptureDateDlg::~BRCaptureDateDlg() = default;

// Returns whatever the corrected field shows, also for types 2 and 3; adjustedDate() uses it for
// type 1 only.
QDateTime BRCaptureDateDlg::getSpecificDate() { return fCorrected->dateTime(); }

int BRCaptureDateDlg::getAdjustTimeZoneValue() {
  bool number = false;
  // toInt() accepts the leading plus, so "+5" gives 5 and "-1" gives -1. Text that is no number
  // gives 0, no shift.
  const int hours = fHours->currentText().toInt(&number);
  return number && std::abs(hours) <= kMaxShiftHours ? hours : 0;
}

void BRCaptureDateDlg::choose(int type) {
  // Set first, since showCorrected() below reads it to decide what to show.
  fAdjustmentType = type;
  fHours->setEnabled(type == 2);
  fCorrected->setReadOnly(type != 1);
  fCorrected->setEnabled(type == 1);
  // Coming back to a specific date starts again from the photo's capture date, or from now if it
  // has none; a date typed before the switch is not kept.
  if (type == 1) {
    const QSignalBlocker block(fCorrected);
    fCorrected->setDateTime(fCaptureDate.isValid() ? fCaptureDate : QDateTime::currentDateTime());
  }
  showCorrected();
  if (isVisible()) QTimer::singleShot(0, this, [this] { traceControls(); });
}

// For type 1 the field is left alone, since it holds the user's own entry. It also stays as it was
// when the date a choice needs is missing. A capture at 00:30 with "-1" chosen shows 23:30 of the
// day before.
void BRCaptureDateDlg::showCorrected() {
  const QSignalBlocker block(fCorrected);
  if (fAdjustmentType == 2 && fCaptureDate.isValid())
    fCorrected->setDateTime(getDateTimeWithTimeZoneChanges(getAdjustTimeZoneValue(), fCaptureDate));
  else if (fAdjustmentType == 3 && fCreationDate.isValid())
    fCorrected->setDateTime(fCreationDate);
  if (HMUtils::startupTraceEnabled() && fAdjustmentType != 1)
    HMUtils::extraLoggingForStartupCrash(
        QStringLiteral("capturedate: corrected %1").arg(fCorrected->dateTime().toString(Qt::ISODate)));
}

void BRCaptureDateDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Put off to the next turn of the event loop, so that the positions are read after the show
  // event has been handled.
  QTimer::singleShot(0, this, [this] { traceControls(); });
}

void BRCaptureDateDlg::traceControls() const {
  if (!HMUtils::startupTraceEnabled()) return;
  TraceRect("field", QStringLiteral("Original"), fOriginal);
  TraceRect("field", QStringLiteral("Corrected"), fCorrected);
  TraceRect("field", QStringLiteral("Hours"), fHours);
  TraceRect("button", fSpecific->text(), fSpecific);
  TraceRect("button", fTimeZone->text(), fTimeZone);
  TraceRect("button", fCreation->text(), fCreation);
  TraceRect("button", QStringLiteral("OK"), fButtons->button(QDialogButtonBox::Ok));
  TraceRect("button", QStringLiteral("Cancel"), fButtons->button(QDialogButtonBox::Cancel));
}

bool BRCaptureDateDlg::run(const QVExploreKey& most, const QList<QVExploreKey>& photos) {
  if (photos.isEmpty()) return false;
  // The most selected photo supplies the dates shown, but only if it is among the photos to be
  // changed.
  const QVExploreKey shown = photos.contains(most) ? most : photos.first();
  // Without readable dates the dialog is not shown at all.
  if (readDates(shown, fCaptureDate, fCreationDate) != 0) return false;
  {
    const QSignalBlocker block(fCorrected);
    const QDateTime start = fCaptureDate.isValid() ? fCaptureDate : QDateTime::currentDateTime();
    fOriginal->setDateTime(start);
    fCorrected->setDateTime(start);
  }
  // The field was filled with the present time when the photo has no capture date, so it is hidden
  // rather than shown as the original.
  fOriginal->setVisible(fCaptureDate.isValid());
  if (exec() != QDialog::Accepted) return false;
  applyToPhotos(photos, fAdjustmentType, getSpecificDate(), getAdjustTimeZoneValue());
  // True means that the user accepted, not that a photo was written: the count from
  // applyToPhotos() is not used here.
  return true;
}

int BRCaptureDateDlg::readDates(const QVExploreKey& photo, QDateTime& outCapture, QDateTime& outCreation) {
  // Cleared first, so a failed read leaves both dates invalid instead of keeping the caller's
  // earlier values.
  outCapture = QDateTime();
  outCreation = QDateTime();
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  if (!catalogue || !photo.isValid()) return 1016;
  QVExploreBaseItem* read = nullptr;
  const int rc = catalogue->readCopy(photo, QVExploreService::kReadMetadata, &read);
  QVRef<QVExploreBaseItem> item(read);
  auto* media = dynamic_cast<QVExploreMediaItem*>(read);
  if (rc != 0) return rc;
  // An item that is not a media item has no capture date to read and is answered with 1016.
  if (!media) return 1016;
  outCapture = media->captureDate();
  // The metadata record's date wins over the item's own, which stands only when there is no record
  // or its date is invalid. The record is read under its locker.
  if (QVRef<QVExploreMetadataProperties> record(media->metadataCopy()); record) {
    QVExploreMetadataLocker lock(record.get());
    if (record->captureDate().isValid()) outCapture = record->captureDate();
  }
  // The file's own time stands for its creation.
  media->path().created(outCreation);
  return 0;
}

QDateTime BRCaptureDateDlg::adjustedDate(int type, const QDateTime& specific, int hours, const QDateTime& capture,
                                         const QDateTime& creation) {
  // An invalid result means that there is nothing to write, and applyToPhotos() skips the photo.
  // That covers a shift without a capture date, hours beyond 48 either way, a missing creation
  // date and an unknown type. A shift of 0 hours gives the same reading with its milliseconds
  // cleared.
  switch (type) {
    case 1:
      return specific;
    case 2:
      return capture.isValid() && std::abs(hours) <= kMaxShiftHours ? getDateTimeWithTimeZoneChanges(hours, capture)
                                                                    : QDateTime();
    case 3:
      return creation;
    default:
      return QDateTime();
  }
}

int BRCaptureDateDlg::applyToPhotos(const QList<QVExploreKey>& photos, int type, const QDateTime& specific, int hours,
                                    QStringList* outLines) {
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  if (!catalogue) return 0;
  // A specific date is the same for all photos, so one outside the range refuses the whole batch
  // before anything is read.
  if (type == 1 && (!specific.isValid() || specific < earliestDate() || specific > latestDate())) return 0;
  const bool sidecars = HMSettings::sharedInstance()->writeNonDestructiveSidecars();
  int written = 0;
  for (const QVExploreKey& key : photos) {
    QVExploreBaseItem* read = nullptr;
    int rc = catalogue->readCopy(key, QVExploreService::kReadMetadata, &read);
    QVRef<QVExploreBaseItem> item(read);
    auto* media = dynamic_cast<QVExploreMediaItem*>(read);
    if (rc != 0 || !media) {
      QVLogEvent(rc != 0 ? rc : 1016, __FILE__, __LINE__);
      // A photo that cannot be read is logged and skipped; the others are still handled.
      continue;
    }
    QDateTime capture, creation;
    // The code is not needed: after a failure both dates are invalid, so a shift or creation date
    // writes nothing, while a specific date can still be written.
    readDates(key, capture, creation);
    const QDateTime date = adjustedDate(type, specific, hours, capture, creation);
    // Nothing to give, or already that date: the photo is not written.
    if (!date.isValid() || date == capture) continue;
    QVRef<QVExploreMetadataProperties> record(media->metadataCopy());
    // A photo without a metadata record gets a new one to carry the date.
    if (!record) record = QVRef<QVExploreMetadataProperties>(new QVExploreMetadataProperties());
    {
      QVExploreMetadataLocker lock(record.get());
      record->setCaptureDate(date);
    }
    media->setMetadata(record->toJson(true));
    // The date goes into both places, the record and the item, because readDates() looks in both
    // and they would otherwise disagree.
    media->setCaptureDate(date);
    // The sidecar setting, read once for the whole batch, decides whether the update is asked to
    // write a file as well.
    rc = catalogue->update(media, sidecars ? QVExploreService::kUpdateWriteFile : 0, QString());
    if (rc != 0) {
      if (rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
      continue;
    }
    // Reached only after a successful update, so neither the count nor the lines include skipped
    // or failed photos.
    ++written;
    // Path, old date and new date, with "-" for a photo that had no capture date.
    const QString line =
        QStringLiteral("%1 %2 %3")
            .arg(media->path().path(), capture.isValid() ? capture.toString(Qt::ISODate) : QStringLiteral("-"),
                 date.toString(Qt::ISODate));
    if (outLines) *outLines << line;
    if (HMUtils::startupTraceEnabled()) HMUtils::extraLoggingForStartupCrash(QStringLiteral("capturedate: ") + line);
  }
  return written;
}
