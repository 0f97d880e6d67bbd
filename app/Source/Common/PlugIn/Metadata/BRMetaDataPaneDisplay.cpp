// The metadata pane's display: the selection's merged record turned into each field's text (the
// camera values formatted, "<Mixed>" shown as the placeholder where the photos differ), and the
// start-up trace of what it shows.
#include <QComboBox>
#include <QCoreApplication>
#include <QHash>
#include <QLabel>
#include <QList>
#include <QLocale>
#include <QPair>
#include <QSet>
#include <QSignalBlocker>
#include <QTextDocumentFragment>

#include <algorithm>
#include <cmath>

#include "BRMetaDataPane.h"
#include "BRMetaDataPresets.h"
#include "BRUtils.h"
#include "HMPlaceTrace.h"
#include "HMRenameEngine.h"
#include "HMUtils.h"
#include "IBRController.h"
#include "QVExploreBaseItem.h"
#include "QVExploreItemLocker.h"
#include "QVExploreMediaItem.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVMetaData.h"
#include "QVQtCF.h"
#include "QVNaturalStringCompare.h"
#include "QVExploreMetadataLocker.h"
#include "QVExploreMetadataProperties.h"
#include "QVQtLocationUtils.h"
#include "QVTheme.h"
#include "ZarvoComboBox.h"
#include "ZarvoLineEdit.h"
#include "ZarvoTextEdit.h"

namespace {

using Record = QVExploreMetadataProperties;

// The mixed marks of the merged record for sizes and dates.
bool DisplayMixedSize(const Record* r) { return r->width() == -1 && r->height() == -1; }
// One millisecond after the epoch stands for dates that differ. Test for it before formatting, or
// it would be shown as a real date around the start of 1970.
bool DisplayMixedDate(const QDateTime& date) { return date.isValid() && date.toMSecsSinceEpoch() == 1; }

// An invalid date, or one before the year 1800, gives an empty text. Others are turned into local
// time and written in the short form of the user's locale.
QString DisplayDate(const QDateTime& date) {
  if (!date.isValid() || date.date().year() < 1800) return QString();
  return QLocale().toString(date.toLocalTime(), QLocale::ShortFormat);
}

// The record's text fields, as they are shown (the widgets' names with the record's getters).
struct DisplayTextRow {
  // Ties a widget's name to a pair of member functions of the record. Callers ask has first and
  // call get only when it answers true, so an absent field never reaches the widget as a value.
  const char* field;
  bool (Record::*has)() const;
  QString (Record::*get)() const;
};

// Both updateUI and setMetadata walk this table, so a field added here is shown by both. The names
// must match those that field() looks up: a name without a line or text edit behind it is passed
// over silently. The location and GPS getters appear twice because two widgets show the same
// value.
const DisplayTextRow kDisplayTexts[] = {
    {"mDescriptionText", &Record::hasDescription, &Record::description},
    {"mUserCommentEdit", &Record::hasUserComments, &Record::userComments},
    {"mLabelTextEdit", &Record::hasLabel, &Record::label},
    {"mGpsEdit", &Record::hasGPS, &Record::gps},
    {"mModelEdit", &Record::hasModel, &Record::model},
    {"mJobTitleEdit", &Record::hasJobTitle, &Record::jobTitle},
    {"mContactAddressEdit", &Record::hasContactAddress, &Record::contactAddress},
    {"mContactCityEdit", &Record::hasContactCity, &Record::contactCity},
    {"mContactStateEdit", &Record::hasContactState, &Record::contactState},
    {"mContactPostalCodeEdit", &Record::hasContactPostalCode, &Record::contactPostalCode},
    {"mContactCountryEdit", &Record::hasContactCountry, &Record::contactCountry},
    {"mContactPhoneEdit", &Record::hasContactPhone, &Record::contactPhone},
    {"mContactEmailEdit", &Record::hasContactEmail, &Record::contactEmail},
    {"mContactWebsiteEdit", &Record::hasContactWebsite, &Record::contactWebsite},
    {"mHeadlineEdit", &Record::hasHeadline, &Record::headline},
    {"mSubjectCodeEdit", &Record::hasSubjectCode, &Record::subjectCode},
    {"mDescriptionWriterEdit", &Record::hasDescriptionWriter, &Record::descriptionWriter},
    {"mIntellectualGenreEdit", &Record::hasIntellectualGenre, &Record::intellectualGenre},
    {"mSceneCodeEdit", &Record::hasSceneCode, &Record::sceneCode},
    {"mSublocationEdit", &Record::hasSublocation, &Record::sublocation},
    {"mLocationCityEdit", &Record::hasLocationCity, &Record::locationCity},
    {"mLocationStateProvinceEdit", &Record::hasLocationState, &Record::locationState},
    {"mLocationCountryEdit", &Record::hasLocationCountry, &Record::locationCountry},
    {"mTitleEdit", &Record::hasTitle, &Record::title},
    {"mJobIdentifierEdit", &Record::hasJobIdentifier, &Record::jobIdentifier},
    {"mInstructionsEdit", &Record::hasInstructions, &Record::instructions},
    {"mCreditlineEdit", &Record::hasCreditLine, &Record::creditLine},
    {"mSourceEdit", &Record::hasSource, &Record::source},
    {"mCopyrightEdit", &Record::hasCopyright, &Record::copyright},
    {"mUsageTermsEdit", &Record::hasUsageTerms, &Record::usageTerms},
    {"mCopyrightUrlEdit", &Record::hasCopyrightURL, &Record::copyrightURL},
    {"mLocationSublocationEdit", &Record::hasSublocation, &Record::sublocation},
    {"mLocationLocationCityEdit", &Record::hasLocationCity, &Record::locationCity},
    {"mLocationLocationStateProvinceEdit", &Record::hasLocationState, &Record::locationState},
    {"mLocationLocationCountryEdit", &Record::hasLocationCountry, &Record::locationCountry},
    {"mLocationGpsEdit", &Record::hasGPS, &Record::gps},
};

// The copyright-status row of a status code: 0 protected, 1 public domain, 2 unknown or none.
int DisplayCopyrightRow(const QString& status) {
  // The code is searched for anywhere in the text, so a bare code and a longer string containing
  // it give the same row. An empty status ends at row 2.
  if (status.contains(QLatin1String("CS-PRO"))) return 0;
  if (status.contains(QLatin1String("CS-PUB"))) return 1;
  return 2;
}

}  // namespace

// Translated once, on the first call, and kept for the life of the program. The same string is
// compared with the record's values and handed to the widgets as their mixed text, so both uses
// have to go through this function.
const QString& BRMetaDataPane::mixedText() {
  static const QString kMixed = QCoreApplication::translate("BRMetaDataPane", "<Mixed>");
  return kMixed;
}

// Joins shutter and aperture with " @ " only when both give a text. With just one of them that one
// stands alone, and with neither the result is empty.
QString BRMetaDataPane::exposureText(const QVExploreMetadataProperties* record) {
  if (!record) return QString();
  const QString shutter = record->hasShutter() ? BRUtils::formatShutterSpeed(record->shutter()) : QString();
  const QString aperture = record->hasAperture() ? BRUtils::formatAperture(record->aperture()) : QString();
  // Both values go into one arg call, so a percent sign in the first could not be taken for a
  // place marker of the second.
  if (!shutter.isEmpty() && !aperture.isEmpty())
    return QCoreApplication::translate("BRMetaDataPane", "%1 @ %2").arg(shutter, aperture);
  return shutter.isEmpty() ? aperture : shutter;
}

QString BRMetaDataPane::isoText(const QVExploreMetadataProperties* record) {
  if (!record || !record->hasIso() || record->iso() <= 0) return QString();
  return QString::number(record->iso());
}

// The mixed test must come before the range test: a mixed size is -1 by -1, which the check for
// values below 1 would turn into an empty text.
QString BRMetaDataPane::dimensionsText(const QVExploreMetadataProperties* record) {
  if (!record) return QString();
  if (DisplayMixedSize(record)) return mixedText();
  if (record->width() < 1 || record->height() < 1) return QString();
  QString text = QStringLiteral("%1x%2").arg(record->width()).arg(record->height());
  // A resolution only where the file gives its unit (inches, or centimetres turned into inches).
  const int unit = record->hasResolutionUnit() ? record->resolutionUnit() : 0;
  // Unit 3 counts per centimetre and is multiplied by 2.54; unit 2 is taken as it is. The result
  // is cut to a whole number: 120 per centimetre gives 304.8 and is shown as 304 ppi.
  const double ppi = record->hasXResolution() ? record->xResolution() * (unit == 3 ? 2.54 : 1.0) : 0;
  // The range test also protects the conversion to int below, which is undefined for a value that
  // is not finite or does not fit.
  if ((unit == 2 || unit == 3) && std::isfinite(ppi) && ppi >= 1 && ppi < 1e6)
    text += QStringLiteral(" @ %1 ppi").arg(int(ppi));
  return text;
}

QString BRMetaDataPane::captureDateText(const QVExploreMetadataProperties* record) {
  if (!record || !record->hasCaptureDate()) return QString();
  // Asked before DisplayDate, which would accept the mixed mark as an ordinary date.
  if (DisplayMixedDate(record->captureDate())) return mixedText();
  return DisplayDate(record->captureDate());
}

// Puts the maker in front of the model where that adds something. Maker "Abc" with model "50mm"
// gives "Abc 50mm", while model "Abc 50mm" stays as it is. A mixed model is returned alone, and a
// mixed maker is treated as absent.
QString BRMetaDataPane::lensText(const QVExploreMetadataProperties* record) {
  if (!record || !record->hasLens()) return QString();
  const QString model = record->lens();
  if (model == mixedText()) return model;
  // The maker before the model, unless the model names it already.
  const QString make = record->hasLensMake() && record->lensMake() != mixedText() ? record->lensMake() : QString();
  // The comparison is case sensitive, so a model that spells the maker in another case still gets
  // it in front.
  if (make.isEmpty() || model.startsWith(make)) return model;
  return make + QLatin1Char(' ') + model;
}

// Reads values of one single photo or video, apart from the merged record of the selection. The
// read flag tells updateUI whether to use them: it stays false for an invalid key, another kind of
// item or a failed read.
BRMetaDataPane::PhotoValues BRMetaDataPane::photoValues(const QVExploreKey& key) {
  PhotoValues values;
  QVExploreService* service = QVExploreService::sharedInstance();
  if (!service || !key.isValid() || !(service->isPhotoAnalog(key) || service->isVideoAnalog(key))) return values;
  QVExploreBaseItem* item = nullptr;
  const int rc = service->readCopy(key, QVExploreService::kReadMetadata, &item);
  if (rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
  if (!item) return values;
  // Set as soon as there is an item, even if it holds no metadata; empty values then mean that the
  // photo has none.
  values.read = true;
  // The item lock lives inside this block, so it is given up before the item is released below.
  if (auto* media = dynamic_cast<QVExploreMediaItem*>(item)) {
    QVExploreItemLocker lock(media);
    if (QVExploreMetadataProperties* record = media->metadataCopy()) {
      if (record->hasColorSpace()) values.colorSpace = record->colorSpace();
      if (record->hasEditDate()) values.lastEditDate = record->editDate();
      record->Release();
    }
    // The catalogue's own date of the photo's last edit, before the one its file records.
    if (media->editDate().isValid()) values.lastEditDate = media->editDate();
  }
  item->Release();
  return values;
}

// Maps a widget's name to the token name that the rename engine knows. A widget that is not in the
// table gives an empty text; a new camera setting needs a row here and its name in the loop of
// updateUI.
QString BRMetaDataPane::cameraSettingText(const QVExploreMetadataProperties* record, const QString& field) {
  // One naming of the codes for the pane and the naming tokens.
  static const QHash<QString, QString> keys{{QStringLiteral("mExposureProgramEdit"), QStringLiteral("exposure_program")},
                                            {QStringLiteral("mMeteringModeEdit"), QStringLiteral("metering_mode")},
                                            {QStringLiteral("mFlashModeEdit"), QStringLiteral("flash")},
                                            {QStringLiteral("mWhiteBalanceEdit"), QStringLiteral("white_balance")},
                                            {QStringLiteral("mFocusDistanceEdit"), QStringLiteral("focus_distance")}};
  const auto key = keys.constFind(field);
  return key == keys.cend() ? QString() : HMRenameEngine::CameraSettingText(record, key.value());
}

// The altitude is held in metres and multiplied by 3.28084 to give feet when metric is false. The
// text carries no unit.
QString BRMetaDataPane::altitudeText(const QVExploreMetadataProperties* record, bool metric) {
  if (!record || !record->hasGPSAltitude() || !std::isfinite(record->gpsAltitude())) return QString();
  const double value = metric ? record->gpsAltitude() : record->gpsAltitude() * 3.28084;
  // Rounds to the nearest whole number, halves away from zero, by shifting by 0.5 and cutting. 100
  // m in feet is 328.084, shifted to 328.584 and shown as 328; -2.7 becomes -3.2 and is shown as
  // -3.
  return QString::number(int(std::trunc(value + (value < 0 ? -0.5 : 0.5))));
}

// Builds one sorted, comma-separated line from both keyword lists. Hierarchical "Animals|Birds|"
// with plain "Birds" and "Sea" gives "Animals|Birds, Sea": "Birds" is already a level of the path,
// so it is not repeated.
QString BRMetaDataPane::keywordsText(const QVExploreMetadataProperties* record) {
  if (!record) return QString();
  QStringList shown;
  const QStringList hierarchical = record->hierarchicalKeywords();
  // A list that differs between the photos holds the mixed text as its only entry; if either list
  // does, the whole field is mixed.
  if (hierarchical.size() == 1 && hierarchical.first() == mixedText()) return mixedText();
  if (record->keywords().size() == 1 && record->keywords().first() == mixedText()) return mixedText();
  // A hierarchical keyword shows as its path's levels; the plain list adds what it lacks. Sets,
  // so that a record of thousands of keywords is shown at once.
  QSet<QString> listed, levels;  // what is shown; every level of what is shown
  for (const QString& keyword : hierarchical) {
    QString display = keyword;
    // A single closing bar is cut off before the duplicate test, so "Animals|" and "Animals" count
    // as one keyword.
    if (display.endsWith(QLatin1Char('|'))) display.chop(1);
    if (display.isEmpty() || listed.contains(display)) continue;
    shown << display;
    listed.insert(display);
    for (const QString& level : display.split(QLatin1Char('|'))) levels.insert(level);
  }
  for (const QString& keyword : record->keywords()) {
    // The plain keyword is also looked up among the levels, which is why the hierarchical list has
    // to be gone through first.
    if (keyword.isEmpty() || listed.contains(keyword) || levels.contains(keyword)) continue;
    shown << keyword;
    listed.insert(keyword);
    for (const QString& level : keyword.split(QLatin1Char('|'))) levels.insert(level);
  }
  // Sorting comes last because the two lists were appended one after the other; the sets have no
  // order of their own.
  std::sort(shown.begin(), shown.end(), NaturalStringCompareLessThan);
  return shown.join(QStringLiteral(", "));
}

// The caller has to release the record it gets. Without a controller the result is null, the same
// as when nothing is shown.
QVExploreMetadataProperties* BRMetaDataPane::currentMetadata() {
  return fController ? fController->selectedMetaDataPropertiesCopy() : nullptr;
}

// Fetches a record of its own, copies the GUID out under the lock and releases the record after
// the lock has ended. The result is therefore independent of the record's lifetime.
std::string BRMetaDataPane::currentMetadataTemplateGUID() {
  QVExploreMetadataProperties* record = currentMetadata();
  if (!record) return std::string();
  std::string guid;
  {
    QVExploreMetadataLocker lock(record);
    if (record->hasMetadataTemplateGUID()) guid = record->metadataTemplateGUID().toStdString();
  }
  record->Release();
  return guid;
}

// Refills the whole pane from the merged record of the selection. With no record the sections are
// disabled and the same calls run with empty texts, so nothing of the previous selection stays
// behind.
void BRMetaDataPane::updateUI() {
  // Comes before any field is written, since the texts set below would replace what is still being
  // edited.
  finishPendingEdit();
  QVExploreMetadataProperties* record = currentMetadata();
  const QVExploreKey shown = fController ? fController->mostSelectedKey() : QVExploreKey();
  for (QWidget* section : {fInfoWidget, fExifWidget, fIptcWidget, fLocationWidget}) section->setEnabled(record);
  if (record) {
    // Done before this method takes its own lock; the call fetches and locks records itself
    // through currentMetadata.
    setPresetControl(fPresets, currentMetadataTemplateGUID(), true);
  } else {
    fPresets->setCurrentIndexAndBlockSignals(0);
  }
  QVExploreMetadataLocker lock(record);
  // Hands over the text together with the mixed text, so the widget can tell a mixed value from a
  // real one. A name whose widget is neither kind of edit is ignored.
  auto put = [this](const char* name, const QString& text) {
    QWidget* widget = field(QString::fromLatin1(name));
    if (auto* line = qobject_cast<ZarvoLineEdit*>(widget))
      line->setOriginalText(text, mixedText());
    else if (auto* edit = qobject_cast<ZarvoTextEdit*>(widget))
      edit->setOriginalText(text, mixedText());
  };
  const bool metric = QLocale().measurementSystem() == QLocale::MetricSystem;
  const QString creator = record && record->hasArtists() ? record->artists().join(QStringLiteral(", ")) : QString();
  put("mAuthorEdit", creator);
  put("mCreatorEdit", creator);
  put("mAddKeywordEdit", QString());
  put("mKeywordsText", keywordsText(record));
  // The argument is true when another photo is now the most selected one. fShownKey still holds
  // the key of the previous run here and may be replaced only after this call.
  setAIKeywords(!(fShownKey == shown));
  for (const DisplayTextRow& row : kDisplayTexts)
    put(row.field, record && (record->*row.has)() ? (record->*row.get)() : QString());
  put("mDimensionsEdit", dimensionsText(record));
  // The colour space and the last edit date are the most selected photo's (the record's when it
  // cannot be read).
  const PhotoValues own = record ? photoValues(shown) : PhotoValues();
  const QString recordSpace = record && record->hasColorSpace() ? record->colorSpace() : QString();
  // Once the photo has been read its own value is used even when empty; the merged record's value
  // is only the fallback for a failed read.
  put("mColorSpaceEdit", own.read ? own.colorSpace : recordSpace);
  for (const char* setting :
       {"mExposureProgramEdit", "mFlashModeEdit", "mMeteringModeEdit", "mWhiteBalanceEdit", "mFocusDistanceEdit"})
    put(setting, cameraSettingText(record, QString::fromLatin1(setting)));
  put("mEXIFCaptureDateEdit", captureDateText(record));
  put("mIPTCCaptureDateEdit", captureDateText(record));
  put("mFileNameEdit", fController && record ? fController->fileName() : QString());
  put("mExposureEdit", exposureText(record));
  put("mISOEdit", isoText(record));
  // Three significant digits, so a bias of 0.333333 is shown as 0.333 with the locale's decimal
  // sign. A bias of 0 is shown too, unlike a focal length of 0, which leaves its field empty.
  put("mExposureBiasEdit", record && record->hasExposureBias() && std::isfinite(record->exposureBias())
                               ? QLocale().toString(record->exposureBias(), 'g', 3)
                               : QString());
  put("mFocalLengthEdit", record && record->hasFocalLength() && record->focalLength() > 0
                              ? QLocale().toString(record->focalLength(), 'g', 4) + QStringLiteral(" mm")
                              : QString());
  put("mLensEdit", lensText(record));
  put("mLocationAltitudeEdit", altitudeText(record, metric));
  double direction = 0;
  // The text is parsed into a number and written again as a label. A mixed direction cannot be
  // parsed as a number, so it is recognised in the second branch; other unreadable text leaves the
  // field empty.
  put("mLocationDirectionEdit",
      record && record->hasGPSDirection() && QVQtLocationUtils::directionTextToValue(record->gpsDirection(), direction)
          ? QVQtLocationUtils::directionValueToLabel(direction)
          : (record && record->gpsDirection() == mixedText() ? mixedText() : QString()));
  fLastEditDate->setText(own.read                          ? DisplayDate(own.lastEditDate)
                         : record && record->hasEditDate() ? DisplayDate(record->editDate())
                                                           : QString());
  fAlbumsLabel->setText(record ? albumLinksText(shown) : QString());
  fCameraSerial->setText(record && record->hasCameraSerial() ? record->cameraSerial() : QString());
  {
    // Blocked so that setting the row from the record is not reported as a choice by the user.
    const QSignalBlocker quiet(fCopyrightStatus);
    fCopyrightStatus->setCurrentIndex(
        DisplayCopyrightRow(record && record->hasCopyrightStatus() ? record->copyrightStatus() : QString()));
  }
  fShownKey = shown;
  if (record) record->Release();
  traceShown();
}

// Builds the HTML for the label: one link per album that holds the photo, sorted by name, with the
// album's GUID as its target. An item that is no photo or video gives an empty text.
QString BRMetaDataPane::albumLinksText(const QVExploreKey& key) {
  QVExploreService* service = QVExploreService::sharedInstance();
  if (!service || !key.isValid() || !(service->isPhotoAnalog(key) || service->isVideoAnalog(key))) return QString();
  QList<QVExploreKey> albums;
  if (const int rc = service->albumsOf(key, &albums); rc != 0) {
    if (rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
    return QString();
  }
  QList<QPair<QString, QString>> named;  // name, GUID
  for (const QVExploreKey& albumKey : std::as_const(albums)) {
    QVExploreBaseItem* read = nullptr;
    const int rc = service->readAlbumCopy(albumKey, &read);
    if (rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
    // An album that cannot be read is left out and the others are still listed.
    if (!read) continue;
    {
      // Name and GUID are copied under the lock, so the item can be released at once and the
      // sorting works on plain strings.
      QVExploreItemLocker lock(read);
      named.append({read->name(), read->guid()});
    }
    read->Release();
  }
  std::sort(named.begin(), named.end(),
            [](const auto& a, const auto& b) { return NaturalStringCompareLessThan(a.first, b.first); });
  const QString colour = QVTheme::color(QVTheme::TEXT_COLOR).name();
  QString text;
  for (const auto& [name, guid] : std::as_const(named)) {
    if (!text.isEmpty()) text += QStringLiteral(",<br/>");
    // The name and GUID are escaped because the label reads its text as HTML; a name such as "A &
    // B" would otherwise not come out as written. All three values go in with one arg call, so a
    // "%2" inside an album's name is not replaced.
    text += QStringLiteral("<a href=\"%1\" style=\"color: %2\">%3</a>")
                .arg(guid.toHtmlEscaped(), colour, name.toHtmlEscaped());
  }
  return text;
}

// Turns the GUID of a link made by albumLinksText back into a key. A GUID that no longer leads to
// a valid key, for instance after the album was deleted, is ignored without a message.
void BRMetaDataPane::openAlbumLink(const QString& guid) {
  QVExploreService* service = QVExploreService::sharedInstance();
  if (!service || !fController || guid.isEmpty()) return;
  QVExploreKey key;
  if (service->keyForGuid(guid, &key) != 0 || !key.isValid()) return;
  fController->selectAlbum(key, true, true, QVExploreKey());
}

// Gives what the user sees rather than the stored text: an empty edit with a placeholder gives the
// placeholder, which is how mixed fields appear. A name without a matching widget gives an empty
// text.
QString BRMetaDataPane::drawnText(const QString& name) const {
  QWidget* widget = field(name);
  if (auto* line = qobject_cast<ZarvoLineEdit*>(widget))
    return line->text().isEmpty() && !line->placeholderText().isEmpty() ? line->placeholderText() : line->text();
  if (auto* edit = qobject_cast<ZarvoTextEdit*>(widget))
    return edit->toPlainText().isEmpty() && !edit->placeholderText().isEmpty() ? edit->placeholderText()
                                                                                : edit->toPlainText();
  if (auto* combo = qobject_cast<QComboBox*>(widget)) return combo->currentText();
  // A label's text as drawn (the album links' names), on one line.
  if (auto* label = qobject_cast<QLabel*>(widget))
    return QTextDocumentFragment::fromHtml(label->text()).toPlainText().replace(QLatin1Char('\n'), QLatin1Char(' '));
  return QString();
}

// Writes the shown fields and their texts to the start-up trace; does nothing unless that trace is
// on and the pane is visible.
void BRMetaDataPane::traceShown() {
  if (!HMUtils::startupTraceEnabled() || !isVisible()) return;
  // The watches are set up once per pane, at the first traced display; repeating this on later
  // updates would register the same fields again.
  if (!fPlacesWatched) {
    // From now on each field's line again whenever it is drawn at a new place (a scrolled column).
    fPlacesWatched = true;
    for (const QString& name : fFieldOrder)
      HMPlaceTrace::watch(field(name), QStringLiteral("metadata: field ") + name, [this, name] { return drawnText(name); });
  }
  const int photos = fController ? int(fController->getSelectedKeysForView(false, true).size()) : 0;
  // Once the column is laid out again (a place read before would be one it is about to leave):
  // the fields of the info block and the section shown, in form order, with their texts.
  QMetaObject::invokeMethod(
      this,
      [this, photos] {
        // Runs from the event loop after the current update. The number of photos was captured
        // when the call was queued, but the texts and places are read only now. With the pane as
        // context object, the call is dropped if the pane is destroyed first.
        HMUtils::extraLoggingForStartupCrash(QStringLiteral("metadata: shown %1 photos").arg(photos));
        for (const QString& name : fFieldOrder) {
          QWidget* widget = field(name);
          // Leaves out fields that are hidden themselves or sit in a hidden section; the test goes
          // up to the window, so it does not depend on the window itself being shown.
          if (widget->isVisibleTo(window()))
            HMPlaceTrace::now(widget, QStringLiteral("metadata: field ") + name, drawnText(name));
        }
      },
      Qt::QueuedConnection);
}

// Lays a record's values over what the pane already shows. Unlike updateUI, which empties absent
// fields, it leaves a text field of the table alone when the record lacks it. The flag is not
// used, and a null record changes nothing.
void BRMetaDataPane::setMetadata(QVExploreMetadataProperties* record, bool) {
  if (!record) return;
  QVExploreMetadataLocker lock(record);
  auto put = [this](const char* name, const QString& text) {
    QWidget* widget = field(QString::fromLatin1(name));
    if (auto* line = qobject_cast<ZarvoLineEdit*>(widget))
      line->setOriginalText(text, mixedText());
    else if (auto* edit = qobject_cast<ZarvoTextEdit*>(widget))
      edit->setOriginalText(text, mixedText());
  };
  // Written without a has test, so the keyword field is replaced even when the record holds no
  // keywords.
  put("mKeywordsText", keywordsText(record));
  for (const DisplayTextRow& row : kDisplayTexts)
    if ((record->*row.has)()) put(row.field, (record->*row.get)());
  if (record->hasArtists()) put("mCreatorEdit", record->artists().join(QStringLiteral(", ")));
  // Held until the method returns, so the change of row below emits no signal; without a status in
  // the record the row becomes 2.
  const QSignalBlocker quiet(fCopyrightStatus);
  fCopyrightStatus->setCurrentIndex(
      DisplayCopyrightRow(record->hasCopyrightStatus() ? record->copyrightStatus() : QString()));
}
