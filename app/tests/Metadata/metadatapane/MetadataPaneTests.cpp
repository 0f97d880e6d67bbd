// The metadata pane over a started browse of the real catalogue: its form (the field each widget
// edits, the sections kept in the settings), what it shows of a record (camera values, "<Mixed>"
// where the selection differs), and its edits (one undoable change of the selection, nothing for
// an unchanged field, GPS, altitude and direction checked, keywords added, presets applied).
#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QLabel>
#include <QLocale>
#include <QMimeData>
#include <QSignalSpy>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

#include <memory>

#include "BREditMetaDataMsg.h"
#include "BRKeywordsTextEdit.h"
#include "BRMapViewController.h"
#include "BRMetaDataPane.h"
#include "BRMetaDataPresets.h"
#include "BrowseEditSupport.h"
#include "KTZUndoStack.h"
#include "PresetServiceSupport.h"
#include "QVCoreDeleteStyleDialog.h"
#include "QVExploreAlbum.h"
#include "QVExploreItemLocker.h"
#include "QVExploreMediaItem.h"
#include "QVExploreMetadataLocker.h"
#include "QVExploreMetadataProperties.h"
#include "QVNDPresetWrapper.h"
#include "ZarvoComboBox.h"
#include "ZarvoKeyMimeType.h"
#include "ZarvoLineEdit.h"
#include "ZarvoMessageBox.h"
#include "ZarvoPane.h"
#include "ZarvoTextEdit.h"
#include "ZarvoTokenBox.h"

namespace {

struct RecordRelease {
  void operator()(QVExploreMetadataProperties* record) const {
    if (record) record->Release();
  }
};
using Record = std::unique_ptr<QVExploreMetadataProperties, RecordRelease>;

Record FromJson(const QJsonObject& object) {
  Record record(new QVExploreMetadataProperties());
  record->fromJson(object);
  return record;
}

// What the catalogue keeps for the photo.
Record Stored(const QVExploreKey& key) {
  int rc = 0;
  return Record(BREditMetaDataMsg::itemRecordCopy(QVExploreService::sharedInstance(), key, &rc));
}

class MetadataPane : public browsetest::BrowseEditsTest {
 protected:
  void SetUp() override {
    apptest::ConfigureEdition();  // before the settings are first made, so they have their store
    HMSettings* settings = HMSettings::sharedInstance();
    settings->setBrowseExifPaneVisible(false);
    settings->setBrowseIptcPaneVisible(false);
    settings->setBrowseLocationPaneVisible(false);
    ASSERT_EQ(presettest::StartPresetService(), 0);
    browsetest::BrowseEditsTest::SetUp();
    pane()->setExpanded(true);
    pane()->frame()->resize(400, 1600);
    pane()->frame()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pane()->frame()));
    ASSERT_TRUE(pane()->isVisible());
    history = BRPlugin::sharedInstance()->undoStack();
    ZarvoMessageBox::setResponder([this](const ZarvoMessageBoxRecord& record) {
      boxes << record.title + QStringLiteral(": ") + record.text;
      return answer;
    });
  }
  void TearDown() override {
    ZarvoMessageBox::setResponder({});
    pane()->frame()->hide();
    browsetest::BrowseEditsTest::TearDown();
    presettest::StopPresetService();
  }
  BRMetaDataPane* pane() { return controller().metaDataPane(); }
  ZarvoLineEdit* line(const char* name) { return qobject_cast<ZarvoLineEdit*>(pane()->field(name)); }
  // Selects the photos and lets the pane show their merged record.
  void show(const QList<int>& photos) {
    select(photos);
    controller().updateMetadataEditPane();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    const QString name = photos.size() == 1 ? QStringLiteral("p%1.jpg").arg(photos[0], 2, 10, QLatin1Char('0'))
                                            : QStringLiteral("<Mixed>");
    ASSERT_TRUE(browsetest::WaitFor([&] { return line("mFileNameEdit")->originalText() == name; }, 10000))
        << line("mFileNameEdit")->originalText().toStdString();
  }
  // Types text over a field and presses Return.
  void type(const char* name, const QString& text) {
    ZarvoLineEdit* edit = line(name);
    ASSERT_NE(edit, nullptr) << name;
    edit->setText(text);
    QTest::keyClick(edit, Qt::Key_Return);
    QApplication::processEvents();
  }
  QString stored(int photo, const char* key) {
    Record record = Stored(this->photo(photo));
    return record ? record->toJson(false).value(QLatin1String(key)).toVariant().toString() : QStringLiteral("?");
  }
  // Drags data over the text field and drops it in the middle (enter, move, drop), then lets the
  // drop's change run; whether the drop was taken.
  static bool dropOnto(QAbstractScrollArea* field, QMimeData* data) {
    QWidget* viewport = field->viewport();
    const QPoint at = viewport->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QDropEvent dropped(QPointF(at), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &dropped);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    return dropped.isAccepted();
  }
  QStringList keywords(int photo) {
    QStringList list;
    QVExploreService::sharedInstance()->keywordsOf(this->photo(photo), &list);
    return list;
  }
  KTZUndoStack* history = nullptr;
  QStringList boxes;
  QString answer = QStringLiteral("OK");
};

TEST_F(MetadataPane, TheFormsEditableFieldsEachChangeTheirFieldAndTheSectionIsKept) {
  const struct {
    const char* field;
    bool editable;
  } rows[] = {{"mAuthorEdit", true},    {"mTitleEdit", true},        {"mContactEmailEdit", true},
              {"mLocationGpsEdit", true}, {"mLocationAltitudeEdit", true}, {"mExposureEdit", false},
              {"mISOEdit", false},       {"mFileNameEdit", false},    {"mIPTCCaptureDateEdit", false}};
  for (const auto& row : rows) {
    auto* edit = line(row.field);
    ASSERT_NE(edit, nullptr) << row.field;
    EXPECT_EQ(edit->isReadOnly(), !row.editable) << row.field;
  }
  // The tab chain: 45 widgets, the info block's first (the added keyword before the list), the
  // capture dates among the fields one can type into, the location block, the copyright box
  // last; no other shown-only field in it.
  QStringList chain;
  for (QWidget* w : pane()->tabFocusList()) chain << w->objectName();
  EXPECT_EQ(chain.size(), 45);
  EXPECT_EQ(chain.mid(0, 9),
            QStringList({"mAuthorEdit", "mDescriptionText", "mAddKeywordEdit", "mKeywordsText", "mAIKeywords",
                         "mEXIFCaptureDateEdit", "mUserCommentEdit", "mGpsEdit", "mLabelTextEdit"}));
  EXPECT_EQ(chain.indexOf("mIPTCCaptureDateEdit"), chain.indexOf("mDescriptionWriterEdit") + 1);
  EXPECT_EQ(chain.mid(chain.indexOf("mCopyrightUrlEdit")),
            QStringList({"mCopyrightUrlEdit", "mLocationSublocationEdit", "mLocationLocationCityEdit",
                         "mLocationLocationStateProvinceEdit", "mLocationLocationCountryEdit", "mLocationAltitudeEdit",
                         "mLocationDirectionEdit", "mLocationGpsEdit", "mCopyrightStatus"}));
  for (const char* shownOnly : {"mExposureEdit", "mISOEdit", "mFileNameEdit", "mLocationSpeedEdit"})
    EXPECT_FALSE(chain.contains(shownOnly)) << shownOnly;
  // The labels' texts and tips, the groups' names, the copyright status opening its group, the
  // speed row never shown.
  const struct {
    const char* label;
    const char* text;
    const char* tip;
  } labels[] = {{"mCreditlineLabel", "Creditline", ""},
                {"mCopyrightUrlLabel", "URL", ""},
                {"mCopyrightLabel2", "Copyright", ""},
                {"mDescriptionWriterLabel", "Desc. Writer", "Description Writer"},
                {"mIntellectualGenreLabel", "Intellect. Genre", "Intellectual Genre"},
                {"mExposureProgramLabel", "Exposure Prog.", "Exposure Program"},
                {"mContactLabel", "Contact:", ""},
                {"mStatusLabel", "Status:", ""},
                {"mCopyrightLabel1", "Copyright:", ""}};
  for (const auto& l : labels) {
    auto* label = pane()->findChild<QLabel*>(QString::fromLatin1(l.label));
    ASSERT_NE(label, nullptr) << l.label;
    EXPECT_EQ(label->text(), QString::fromUtf8(l.text)) << l.label;
    EXPECT_EQ(label->toolTip(), QString::fromUtf8(l.tip)) << l.label;
  }
  auto* status = pane()->findChild<QWidget*>(QStringLiteral("mCopyrightStatus"));
  QWidget* copyright = line("mCopyrightEdit");
  ASSERT_TRUE(status && copyright);
  auto* group = qobject_cast<QFormLayout*>(copyright->parentWidget()->layout());
  ASSERT_NE(group, nullptr);
  // Each group of the EXIF and IPTC sections is a form widget of its own name.
  const struct {
    const char* field;
    const char* group;
  } groups[] = {{"mFileNameEdit", "mExif1InfoWidget"},  {"mExposureEdit", "mExif2ExposureWidget"},
                {"mLensEdit", "mExif3ExposureWidget"},  {"mContactCityEdit", "mIptcContactWidget"},
                {"mHeadlineEdit", "mIptcContentWidget"}, {"mSceneCodeEdit", "mIptcLocationWidget"},
                {"mTitleEdit", "mIptcStatusWidget"},     {"mCopyrightEdit", "mIptcCopyrightWidget"}};
  for (const auto& g : groups)
    EXPECT_EQ(line(g.field)->parentWidget()->objectName(), QString::fromLatin1(g.group)) << g.field;
  int statusRow = -1, copyrightRow = -1;
  QFormLayout::ItemRole role;
  group->getWidgetPosition(status, &statusRow, &role);
  group->getWidgetPosition(copyright, &copyrightRow, &role);
  EXPECT_GE(statusRow, 0);
  EXPECT_EQ(statusRow + 1, copyrightRow);
  auto* speed = pane()->findChild<QWidget*>(QStringLiteral("mLocationSpeedEdit"));
  ASSERT_NE(speed, nullptr);
  EXPECT_TRUE(speed->isHidden());
  // Nothing stored: no section shown; a click on IPTC stores the choice and shows it.
  QWidget* exif = pane()->findChild<QWidget*>(QStringLiteral("mExifWidget"));
  QWidget* iptc = pane()->findChild<QWidget*>(QStringLiteral("mIptcWidget"));
  ASSERT_TRUE(exif && iptc);
  EXPECT_FALSE(exif->isVisible());
  EXPECT_FALSE(iptc->isVisible());
  auto* iptcButton = qobject_cast<QAbstractButton*>(pane()->field(QStringLiteral("mIptcButton")));
  ASSERT_NE(iptcButton, nullptr);
  // Without a selection the blocks are disabled, the section buttons with them.
  EXPECT_FALSE(iptcButton->isEnabled());
  show({1});
  EXPECT_TRUE(iptcButton->isEnabled());
  QSignalSpy clicks(iptcButton, &QAbstractButton::clicked);
  iptcButton->click();
  EXPECT_EQ(clicks.count(), 1);
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  EXPECT_TRUE(HMSettings::sharedInstance()->browseIptcPaneVisible());
  EXPECT_FALSE(HMSettings::sharedInstance()->browseExifPaneVisible());
  EXPECT_TRUE(iptc->isVisible());
  qobject_cast<QAbstractButton*>(pane()->field(QStringLiteral("mNoneButton")))->click();
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  EXPECT_FALSE(HMSettings::sharedInstance()->browseIptcPaneVisible());
  EXPECT_FALSE(iptc->isVisible());
}

TEST_F(MetadataPane, RecordsAreShownAsTheirFormattedTexts) {
  const struct {
    QJsonObject record;
    const char *exposure, *iso, *dimensions;
  } rows[] = {
      {{{"shutter", 0.004}, {"aperture", 5.6}, {"iso", 400}}, "1/250 s @ f/5.6", "400", ""},
      {{{"shutter", 2.5}}, "2.5 s", "", ""},
      {{{"aperture", 8.0}}, "f/8.0", "", ""},
      {{{"shutter", 0.0}, {"aperture", -2.0}, {"iso", 0}}, "", "", ""},  // out of range: empty
      {{{"width", 6000}, {"height", 4000}, {"resolutionUnit", 2}, {"xResolution", 300.0}}, "", "", "6000x4000 @ 300 ppi"},
      {{{"width", 640}, {"height", 480}, {"resolutionUnit", 1}, {"xResolution", 1.0}}, "", "", "640x480"},
      {{{"width", 0}, {"height", 480}}, "", "", ""},
  };
  for (const auto& row : rows) {
    Record record = FromJson(row.record);
    EXPECT_EQ(BRMetaDataPane::exposureText(record.get()), QString::fromUtf8(row.exposure)) << row.exposure;
    EXPECT_EQ(BRMetaDataPane::isoText(record.get()), QString::fromUtf8(row.iso));
    EXPECT_EQ(BRMetaDataPane::dimensionsText(record.get()), QString::fromUtf8(row.dimensions));
  }
  Record mixedSize(new QVExploreMetadataProperties());
  mixedSize->setWidth(-1);
  mixedSize->setHeight(-1);
  EXPECT_EQ(BRMetaDataPane::dimensionsText(mixedSize.get()), QStringLiteral("<Mixed>"));
  Record mixedDate(new QVExploreMetadataProperties());
  mixedDate->setCaptureDate(QDateTime::fromMSecsSinceEpoch(1));
  EXPECT_EQ(BRMetaDataPane::captureDateText(mixedDate.get()), QStringLiteral("<Mixed>"));
  mixedDate->setCaptureDate(QDateTime(QDate(1700, 1, 1), QTime(12, 0)));
  EXPECT_EQ(BRMetaDataPane::captureDateText(mixedDate.get()), QString());
  Record altitude = FromJson({{"gpsAltitude", 100.0}});
  EXPECT_EQ(BRMetaDataPane::altitudeText(altitude.get(), true), QStringLiteral("100"));
  EXPECT_EQ(BRMetaDataPane::altitudeText(altitude.get(), false), QStringLiteral("328"));
  Record keywords = FromJson({{"hierarchicalKeywords", QJsonArray{"Places|Europe"}},
                              {"keywords", QJsonArray{"Places", "Europe", "Loose"}}});
  EXPECT_EQ(BRMetaDataPane::keywordsText(keywords.get()), QStringLiteral("Loose, Places|Europe"));
  EXPECT_EQ(BRMetaDataPane::exposureText(nullptr), QString());
}

// The camera's settings in words: the EXIF codes as the document framework names them, and
// nothing for a code it does not know, a number out of range or a setting the record lacks.
TEST(MetadataPaneTexts, CameraSettingsInWords) {
  struct Case {
    const char* key;
    QJsonValue value;
    const char* field;
    const char* shown;
  };
  const Case cases[] = {
      {"exposureProgram", 3, "mExposureProgramEdit", "Aperture Priority AE"},
      {"exposureProgram", 1, "mExposureProgramEdit", "Manual"},
      {"exposureProgram", 42, "mExposureProgramEdit", ""},
      {"meteringMode", 5, "mMeteringModeEdit", "Multi Segment"},
      {"whiteBalance", 1, "mWhiteBalanceEdit", "Manual"},
      {"whiteBalance", 0, "mWhiteBalanceEdit", "Auto"},
      {"flash", 16, "mFlashModeEdit", "Off, Did not fire"},
      {"flash", 25, "mFlashModeEdit", "Auto, Fired"},
      {"flash", -3, "mFlashModeEdit", ""},
      {"flash", 70000, "mFlashModeEdit", ""},
      {"focusDistance", 0, "mFocusDistanceEdit", ""},
      {"whiteBalance", 1, "mFlashModeEdit", ""},  // a setting the record lacks
  };
  for (const Case& c : cases) {
    Record record = FromJson({{c.key, c.value}});
    EXPECT_EQ(BRMetaDataPane::cameraSettingText(record.get(), QString::fromLatin1(c.field)), QString::fromUtf8(c.shown))
        << c.key << " " << c.value.toDouble();
  }
  Record focus = FromJson({{"focusDistance", 2.5}});
  EXPECT_TRUE(BRMetaDataPane::cameraSettingText(focus.get(), "mFocusDistanceEdit").endsWith(" m"));
  EXPECT_EQ(BRMetaDataPane::cameraSettingText(nullptr, "mFlashModeEdit"), QString());
}

// A record of 10,000 keywords (and a path of them) is listed whole, each once, in natural order.
TEST(MetadataPaneTexts, TenThousandKeywordsAreListedEachOnce) {
  QJsonArray flat;
  for (int i = 10000; i >= 1; --i) flat.append(QStringLiteral("k%1").arg(i));
  flat.append("Places");
  flat.append("k7");
  Record record = FromJson({{"keywords", flat}, {"hierarchicalKeywords", QJsonArray{"Places|Europe|"}}});
  const QStringList shown = BRMetaDataPane::keywordsText(record.get()).split(QStringLiteral(", "));
  ASSERT_EQ(shown.size(), 10001);
  EXPECT_TRUE(shown.contains(QStringLiteral("Places|Europe")));
  EXPECT_FALSE(shown.contains(QStringLiteral("Places")));  // a level of the path shown
  EXPECT_EQ(shown.count(QStringLiteral("k7")), 1);
  EXPECT_EQ(shown.indexOf(QStringLiteral("k2")), shown.indexOf(QStringLiteral("k1")) + 1);
  EXPECT_EQ(shown.indexOf(QStringLiteral("k10")), shown.indexOf(QStringLiteral("k9")) + 1);
}

// The lens: its maker before its model, unless the model names the maker already.
TEST(MetadataPaneTexts, TheLensNamesItsMakerOnce) {
  const struct {
    QJsonObject record;
    const char* shown;
  } rows[] = {
      {{{"lens", "50mm F1.8"}, {"lensMake", "Zelk"}}, "Zelk 50mm F1.8"},
      {{{"lens", "Zelk 50mm"}, {"lensMake", "Zelk"}}, "Zelk 50mm"},
      {{{"lens", "50mm F1.8"}}, "50mm F1.8"},
      {{{"lensMake", "Zelk"}}, ""},
      {{{"lens", "<Mixed>"}, {"lensMake", "Zelk"}}, "<Mixed>"},
      {{{"lens", "50mm"}, {"lensMake", "<Mixed>"}}, "50mm"},
  };
  for (const auto& row : rows) {
    Record record = FromJson(row.record);
    EXPECT_EQ(BRMetaDataPane::lensText(record.get()), QString::fromUtf8(row.shown)) << row.shown;
  }
}

// The colour space and the last edit date are the most selected photo's own, also when the
// selected photos differ; without a colour space of its own the photo shows none.
TEST_F(MetadataPane, TheColourSpaceAndLastEditDateAreTheMostSelectedPhotos) {
  const struct {
    int photo;
    QJsonValue space;
    const char* edited;
  } photos[] = {{1, "Adobe RGB (1998)", "2024-05-06T07:08:09"},
                {2, "Display P3", "2023-01-02T03:04:05"},
                {3, QJsonValue(), nullptr}};
  for (const auto& p : photos) {
    QVExploreBaseItem* item = nullptr;
    ASSERT_EQ(QVExploreService::sharedInstance()->readCopy(photo(p.photo), QVExploreService::kReadMetadata, &item), 0);
    auto* media = dynamic_cast<QVExploreMediaItem*>(item);
    ASSERT_NE(media, nullptr);
    {
      QVExploreItemLocker lock(media);
      QJsonObject record = media->metadata();
      record.remove("colorSpace");
      record.remove("editDate");
      if (p.space.isString()) record.insert("colorSpace", p.space);
      if (p.edited) record.insert("editDate", p.edited);
      media->setMetadata(record);
    }
    ASSERT_EQ(QVExploreService::sharedInstance()->update(item, 0, QStringLiteral("test")), 0);
    item->Release();
  }
  auto* lastEdit = pane()->findChild<QLabel*>(QStringLiteral("mLastEditDate"));
  ASSERT_NE(lastEdit, nullptr);
  const QString may2024 =
      QLocale().toString(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9), Qt::UTC).toLocalTime(), QLocale::ShortFormat);
  show({1});
  EXPECT_EQ(line("mColorSpaceEdit")->text(), QStringLiteral("Adobe RGB (1998)"));
  EXPECT_EQ(lastEdit->text(), may2024);
  show({3});
  EXPECT_EQ(line("mColorSpaceEdit")->text(), QString());
  EXPECT_EQ(line("mColorSpaceEdit")->placeholderText(), QString());
  EXPECT_EQ(lastEdit->text(), QString());
  show({1, 2});
  const bool first = controller().mostSelectedKey() == photo(1);
  ASSERT_TRUE(first || controller().mostSelectedKey() == photo(2));
  EXPECT_EQ(line("mColorSpaceEdit")->text(), first ? QStringLiteral("Adobe RGB (1998)") : QStringLiteral("Display P3"));
  EXPECT_TRUE(line("mColorSpaceEdit")->placeholderText().isEmpty());
  EXPECT_EQ(lastEdit->text(),
            first ? may2024
                  : QLocale().toString(QDateTime(QDate(2023, 1, 2), QTime(3, 4, 5), Qt::UTC).toLocalTime(),
                                       QLocale::ShortFormat));
}

TEST_F(MetadataPane, ASelectionThatDiffersShowsMixedAndOnePhotoItsValue) {
  show({1});
  type("mTitleEdit", QStringLiteral("Harbour"));
  ASSERT_EQ(stored(1, "title"), QStringLiteral("Harbour"));
  show({1, 2});
  EXPECT_TRUE(line("mTitleEdit")->text().isEmpty());
  EXPECT_EQ(line("mTitleEdit")->placeholderText(), QStringLiteral("<Mixed>"));
  EXPECT_EQ(line("mFileNameEdit")->placeholderText(), QStringLiteral("<Mixed>"));
  show({1});
  EXPECT_EQ(line("mTitleEdit")->text(), QStringLiteral("Harbour"));
  EXPECT_EQ(line("mFileNameEdit")->text(), QStringLiteral("p01.jpg"));
  EXPECT_EQ(line("mDimensionsEdit")->text().left(7), QStringLiteral("640x480"));
}

TEST_F(MetadataPane, AnEditIsOneUndoableChangeAndAnUnchangedFieldSendsNothing) {
  QSignalSpy steps(history, &KTZUndoStack::undoCommandPushed);
  show({1});
  type("mTitleEdit", QString());  // as shown: nothing
  EXPECT_EQ(steps.count(), 0);
  type("mTitleEdit", QStringLiteral("Dawn"));
  EXPECT_EQ(steps.count(), 1);
  EXPECT_EQ(stored(1, "title"), QStringLiteral("Dawn"));
  history->undo();
  EXPECT_FALSE(Stored(photo(1))->hasTitle());  // absent again, not empty

  // Three photos: asked first; declined changes nothing and shows the stored values again.
  show({1, 2, 3});
  answer = QStringLiteral("Cancel");
  type("mHeadlineEdit", QStringLiteral("Storm"));
  EXPECT_EQ(steps.count(), 1);
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("Edit Metadata: Change Metadata on all the selected photos?")));
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  EXPECT_TRUE(line("mHeadlineEdit")->text().isEmpty());
  answer = QStringLiteral("OK");
  type("mHeadlineEdit", QStringLiteral("Storm"));
  EXPECT_EQ(steps.count(), 2);
  for (int i : {1, 2, 3}) EXPECT_EQ(stored(i, "headline"), QStringLiteral("Storm")) << i;
  history->undo();
  for (int i : {1, 2, 3}) EXPECT_FALSE(Stored(photo(i))->hasHeadline()) << i;

  // A text no record could keep: refused before any photo is written.
  show({1});
  auto* description = qobject_cast<ZarvoTextEdit*>(pane()->field(QStringLiteral("mDescriptionText")));
  ASSERT_NE(description, nullptr);
  boxes.clear();
  const QString line1k = QString(1023, QLatin1Char('x')) + QLatin1Char('\n');
  description->setPlainText(line1k.repeated(520));
  QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(description, &leave);
  EXPECT_EQ(steps.count(), 2);
  EXPECT_EQ(boxes.size(), 1);
  EXPECT_FALSE(Stored(photo(1))->hasDescription());
  EXPECT_TRUE(description->toPlainText().isEmpty());
}

// Typed into and not finished when another photo is selected: the edit is finished for the photo
// it began on, then the pane shows the new one.
TEST_F(MetadataPane, ASelectionChangeDuringAnEditFinishesItForThePhotosItBeganOn) {
  show({1});
  ZarvoLineEdit* title = line("mTitleEdit");
  QTest::keyClicks(title, QStringLiteral("Pier"));
  show({2});
  EXPECT_EQ(stored(1, "title"), QStringLiteral("Pier"));
  EXPECT_FALSE(Stored(photo(2))->hasTitle());
  EXPECT_TRUE(title->text().isEmpty());
  // Nothing typed: a selection change sends nothing.
  QSignalSpy steps(history, &KTZUndoStack::undoCommandPushed);
  show({1});
  EXPECT_EQ(title->text(), QStringLiteral("Pier"));
  show({3});
  EXPECT_EQ(steps.count(), 0);
}

TEST_F(MetadataPane, GPSAltitudeAndDirectionAreCheckedBeforeTheyAreStored) {
  QSignalSpy steps(history, &KTZUndoStack::undoCommandPushed);
  show({1});
  type("mLocationGpsEdit", QStringLiteral("48°51'N 2°21'E"));
  ASSERT_EQ(steps.count(), 1);
  Record record = Stored(photo(1));
  EXPECT_NEAR(record->gpsLatitude(), 48.85, 0.001);
  EXPECT_NEAR(record->gpsLongitude(), 2.35, 0.001);
  show({1});
  const QString before = line("mLocationGpsEdit")->text();
  EXPECT_EQ(before, QStringLiteral("48°51'N 2°21'E"));

  // Refused on Return and, with the format box, on leaving the field: the old text back.
  type("mLocationGpsEdit", QStringLiteral("48.85;2.35"));
  EXPECT_EQ(steps.count(), 1);
  ASSERT_FALSE(boxes.isEmpty());
  EXPECT_TRUE(boxes.last().contains(QStringLiteral("DMS"))) << boxes.last().toStdString();
  EXPECT_EQ(line("mLocationGpsEdit")->text(), before);
  boxes.clear();
  line("mLocationGpsEdit")->setText(QStringLiteral("nowhere"));
  QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(line("mLocationGpsEdit"), &leave);
  EXPECT_EQ(boxes.size(), 1);
  EXPECT_EQ(line("mLocationGpsEdit")->text(), before);
  EXPECT_NEAR(Stored(photo(1))->gpsLatitude(), 48.85, 0.001);

  boxes.clear();
  type("mLocationAltitudeEdit", QStringLiteral("abc"));
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_EQ(boxes[0], QStringLiteral("Edit Metadata: GPS altitude must be a value between -99999.0 to 99999.0"));
  EXPECT_FALSE(Stored(photo(1))->hasGPSAltitude());
  type("mLocationDirectionEdit", QStringLiteral("Up"));
  EXPECT_EQ(boxes.size(), 2);
  EXPECT_EQ(steps.count(), 1);
  type("mLocationDirectionEdit", QStringLiteral("NE"));
  EXPECT_EQ(stored(1, "gpsDirection"), QStringLiteral("45"));
  // Cleared: the text and the numbers go.
  show({1});
  type("mLocationGpsEdit", QString());
  record = Stored(photo(1));
  EXPECT_FALSE(record->hasGPS());
  EXPECT_FALSE(record->hasGPSLatitude());
}

TEST_F(MetadataPane, TypedKeywordsAreNormalisedAndAddedInOneStepEach) {
  EXPECT_EQ(BRMetaDataPane::normalizeAddKeyword(QStringLiteral(" Beach << ")), QStringLiteral("Beach"));
  EXPECT_EQ(BRMetaDataPane::normalizeAddKeyword(QStringLiteral("a|b")), QStringLiteral("ab"));
  EXPECT_EQ(BRMetaDataPane::normalizeAddKeyword(QStringLiteral("|")), QString());
  QSignalSpy steps(history, &KTZUndoStack::undoCommandPushed);
  show({1, 2});
  type("mAddKeywordEdit", QStringLiteral(" Beach << "));
  EXPECT_EQ(steps.count(), 1);
  for (int i : {1, 2}) EXPECT_TRUE(keywords(i).contains("Beach")) << i;
  EXPECT_TRUE(line("mAddKeywordEdit")->text().isEmpty());
  type("mAddKeywordEdit", QStringLiteral("|"));
  EXPECT_EQ(steps.count(), 1);
  history->undo();
  for (int i : {1, 2}) EXPECT_FALSE(keywords(i).contains("Beach")) << i;
}

// The keywords field lists what the catalogue links each photo with (what the keyword edits
// change), not what the photo's record kept from its file.
TEST_F(MetadataPane, TheKeywordsFieldListsThePhotosCatalogueKeywords) {
  show({1});
  type("mAddKeywordEdit", QStringLiteral("Sea"));
  ASSERT_EQ(keywords(1), QStringList{"Sea"});
  auto* field = qobject_cast<ZarvoTextEdit*>(pane()->field(QStringLiteral("mKeywordsText")));
  ASSERT_NE(field, nullptr);
  show({2});
  EXPECT_TRUE(field->toPlainText().isEmpty());
  show({1});
  EXPECT_EQ(field->toPlainText(), QStringLiteral("Sea"));
  show({1, 2});
  EXPECT_TRUE(field->toPlainText().isEmpty());
  EXPECT_EQ(field->placeholderText(), QStringLiteral("<Mixed>"));
}

// Keyword paths dropped onto the keywords field as the keywords pane drags them: added to every
// selected photo in one step (a field showing "<Mixed>" keeps each photo's own), nothing more sent
// when the field is left; other text dropped adds no keyword.
TEST_F(MetadataPane, KeywordsDroppedOntoTheKeywordsFieldAreAddedInOneStep) {
  show({1});
  type("mAddKeywordEdit", QStringLiteral("Sea"));
  ASSERT_EQ(keywords(1), QStringList{"Sea"});
  QSignalSpy steps(history, &KTZUndoStack::undoCommandPushed);
  show({1, 2});
  auto* field = qobject_cast<BRKeywordsTextEdit*>(pane()->field(QStringLiteral("mKeywordsText")));
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->placeholderText(), QStringLiteral("<Mixed>"));
  auto drop = [&](QMimeData* data) { return dropOnto(field, data); };
  QMimeData payload;
  payload.setData(QString::fromLatin1(kZarvoKeywordMimeTypeId),
                  ZarvoKeyMimeType::encodeKeywords({QStringLiteral("Animals|Birds"), QStringLiteral("Loose")}));
  EXPECT_TRUE(drop(&payload));
  ASSERT_EQ(steps.count(), 1);
  ASSERT_EQ(boxes.size(), 1);  // several photos: asked first
  QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(field, &leave);
  EXPECT_EQ(steps.count(), 1);
  EXPECT_EQ(keywords(1), (QStringList{"Animals|Birds", "Loose", "Sea"}));
  EXPECT_EQ(keywords(2), (QStringList{"Animals|Birds", "Loose"}));
  show({2});
  EXPECT_EQ(field->toPlainText(), QStringLiteral("Animals|Birds, Loose"));
  history->undo();
  EXPECT_EQ(keywords(1), QStringList{"Sea"});
  EXPECT_TRUE(keywords(2).isEmpty());
  // Plain text is typed text: it goes in, and only leaving the field would send it.
  show({1});
  QMimeData text;
  text.setText(QStringLiteral("Dune"));
  drop(&text);
  EXPECT_TRUE(field->toPlainText().contains(QStringLiteral("Dune")));
  EXPECT_EQ(steps.count(), 1);
}

// A place filled from a position's answer (what Set Location From GPS Coordinates does for each
// photo) while a title is typed into the pane: the title and the place are both kept; a city
// already there stays.
TEST_F(MetadataPane, APlaceFilledFromAPositionKeepsATitleTypedMeanwhile) {
  show({1});
  type("mLocationCityEdit", QStringLiteral("Lutece"));
  ASSERT_EQ(stored(1, "city"), QStringLiteral("Lutece"));
  // The title is typed after the answer is read and before its fields are stored.
  BRMapViewController::beforeLocationStoredForTesting = [this](const QVExploreKey&) {
    type("mTitleEdit", QStringLiteral("Harbour"));
  };
  bool filled = false;
  const int rc = BRMapViewController::onLookupRequestComplete(
      photo(1), R"({"city":"Paris","state":"Ile-de-France","country":"France","isoCountryCode":"FR"})", &filled);
  BRMapViewController::beforeLocationStoredForTesting = {};
  EXPECT_EQ(rc, 0);
  EXPECT_TRUE(filled);
  EXPECT_EQ(stored(1, "title"), QStringLiteral("Harbour"));
  EXPECT_EQ(stored(1, "city"), QStringLiteral("Lutece"));
  EXPECT_EQ(stored(1, "state"), QStringLiteral("Ile-de-France"));
  EXPECT_EQ(stored(1, "country"), QStringLiteral("France"));
  EXPECT_EQ(stored(1, "isoCountryCode"), QStringLiteral("FR"));
  // Nothing missing any more: nothing written.
  EXPECT_EQ(BRMapViewController::onLookupRequestComplete(photo(1), R"({"city":"Lyon","country":"France"})", &filled), 0);
  EXPECT_FALSE(filled);
  EXPECT_EQ(stored(1, "city"), QStringLiteral("Lutece"));
  // The pane shows the filled place once it is told.
  show({2});
  show({1});
  EXPECT_EQ(line("mLocationLocationCountryEdit")->text(), QStringLiteral("France"));
}

TEST_F(MetadataPane, TheCopyrightBoxStoresItsCodeAndAPresetFromTheComboIsOneStep) {
  QSignalSpy steps(history, &KTZUndoStack::undoCommandPushed);
  show({1});
  auto* status = qobject_cast<QComboBox*>(pane()->findChild<QComboBox*>(QStringLiteral("mCopyrightStatus")));
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->currentIndex(), 2);  // Unknown
  status->setCurrentIndex(1);            // Public Domain
  EXPECT_EQ(stored(1, "copyrightStatus"), QStringLiteral("CS-PUB"));
  EXPECT_EQ(steps.count(), 1);

  Record agency = FromJson({{"contactCity", "Oslo"}, {"jobTitle", "Photographer"}});
  std::string guid;
  ASSERT_EQ(BRMetaDataPresets().savePreset(QStringLiteral("Agency"), agency.get(), guid), 0);
  pane()->scheduleRefreshPresetList();
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  show({2, 3});
  ZarvoComboBox* presets = pane()->presetsComboBox();
  const int row = presets->findText(QStringLiteral("Agency"));
  ASSERT_GT(row, 0);
  presets->setCurrentIndex(row);
  EXPECT_EQ(steps.count(), 2);
  for (int i : {2, 3}) {
    EXPECT_EQ(stored(i, "contactCity"), QStringLiteral("Oslo")) << i;
    EXPECT_EQ(stored(i, "metadataTemplateGUID"), QString::fromStdString(guid)) << i;
  }
  EXPECT_EQ(line("mContactCityEdit")->text(), QStringLiteral("Oslo"));
  history->undo();
  for (int i : {2, 3}) EXPECT_FALSE(Stored(photo(i))->hasContactCity()) << i;
}

// The combo's delete entry: the dialog lists the metadata presets; a cancel deletes none, a
// choice deletes that one only, and the shown photos that used it forget it.
TEST_F(MetadataPane, DeletePresetAsksWhichAndTheShownPhotosForgetIt) {
  Record fields = FromJson({{"contactCity", "Oslo"}});
  std::string agency, studio;
  ASSERT_EQ(BRMetaDataPresets().savePreset(QStringLiteral("Agency"), fields.get(), agency), 0);
  ASSERT_EQ(BRMetaDataPresets().savePreset(QStringLiteral("Studio"), fields.get(), studio), 0);
  QList<QVNDPresetWrapper*> listed;
  ASSERT_EQ(BRMetaDataPresets().createPresetIterator(listed), 0);
  QStringList names;
  for (QVNDPresetWrapper* preset : listed) {
    names << preset->name();
    preset->Release();
  }
  names.sort();
  EXPECT_EQ(names, QStringList({"Agency", "Studio"}));
  pane()->scheduleRefreshPresetList();
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  show({2});
  ZarvoComboBox* presets = pane()->presetsComboBox();
  presets->setCurrentIndex(presets->findText(QStringLiteral("Studio")));
  ASSERT_EQ(stored(2, "metadataTemplateGUID"), QString::fromStdString(studio));
  show({2});

  // choose: empty cancels, else the preset's name.
  auto runDelete = [&](const QString& choose, QStringList& offered) {
    QTimer::singleShot(0, [&offered, choose] {
      auto* shown = qobject_cast<QVCoreDeleteStyleDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(shown, nullptr);
      QComboBox* box = shown->styles();
      for (int i = 0; i < box->count(); ++i) offered << box->itemText(i);
      if (choose.isEmpty()) {
        shown->reject();
        return;
      }
      box->setCurrentIndex(box->findText(choose));
      shown->findChild<QDialogButtonBox*>("mButtonBox")->button(QDialogButtonBox::Ok)->click();
    });
    presets->setCurrentIndex(presets->findText(BRMetaDataPresets::kDeletePresetText));
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  };
  QStringList offered;
  runDelete(QString(), offered);
  EXPECT_EQ(offered, QStringList({" - Select Preset to Delete - ", "Agency", "Studio"}));
  EXPECT_GT(presets->findText(QStringLiteral("Studio")), 0);
  EXPECT_EQ(stored(2, "metadataTemplateGUID"), QString::fromStdString(studio));

  offered.clear();
  runDelete(QStringLiteral("Studio"), offered);
  QVNDPresetWrapper* gone = nullptr;
  EXPECT_EQ(BRMetaDataPresets().getPreset(studio, gone), 0);
  EXPECT_EQ(gone, nullptr);
  if (gone) gone->Release();
  EXPECT_LT(presets->findText(QStringLiteral("Studio")), 0);
  EXPECT_GT(presets->findText(QStringLiteral("Agency")), 0);
  EXPECT_EQ(stored(2, "metadataTemplateGUID"), QString());
  EXPECT_EQ(stored(2, "contactCity"), QStringLiteral("Oslo"));
}

// The albums label: the most selected photo's albums as links in natural name order (one of
// another photo's not among them); a link opens its album in the browser.
TEST_F(MetadataPane, TheAlbumsLabelLinksThePhotosAlbumsAndALinkOpensOne) {
  QVExploreService* service = QVExploreService::sharedInstance();
  const auto makeAlbum = [&](const QString& name, const QList<QVExploreKey>& members) {
    auto* album = new QVExploreAlbum();
    album->setName(name);
    for (const QVExploreKey& key : members) album->addItem(key);
    EXPECT_EQ(service->update(album, 0, "test"), 0);
    const QVExploreKey key = album->key();
    album->Release();
    return key;
  };
  const QVExploreKey trips10 = makeAlbum(QStringLiteral("Trips 10"), {photo(1)});
  makeAlbum(QStringLiteral("Trips 9 <b>"), {photo(1), photo(2)});
  makeAlbum(QStringLiteral("Other"), {photo(3)});
  show({1});
  auto* label = pane()->findChild<QLabel*>(QStringLiteral("mAlbumsLabel"));
  ASSERT_NE(label, nullptr);
  QTextDocument shown;
  shown.setHtml(label->text());
  EXPECT_EQ(shown.toPlainText(), QStringLiteral("Trips 9 <b>,\nTrips 10"));
  EXPECT_EQ(label->text().count(QStringLiteral("<a href=")), 2);
  show({3});
  shown.setHtml(label->text());
  EXPECT_EQ(shown.toPlainText(), QStringLiteral("Other"));

  show({1});
  QVRef<QVExploreBaseItem> album;
  {
    QVExploreBaseItem* read = nullptr;
    ASSERT_EQ(service->readCopy(trips10, 0, &read), 0);
    album = QVRef<QVExploreBaseItem>(read);
  }
  emit label->linkActivated(album->guid());
  EXPECT_TRUE(browsetest::WaitFor([&] { return controller().currentViewKey() == trips10; }, 10000));
  emit label->linkActivated(QStringLiteral("no-such-guid"));  // nothing happens
  EXPECT_EQ(controller().currentViewKey(), trips10);
}

TEST_F(MetadataPane, RecognisedKeywordsAreTokensToAddOrHideAndTheAreaKeepsItsState) {
  // Photo 4 carries three results of two classifiers, one of them hidden; photo 5 none at all.
  {
    QVExploreBaseItem* item = nullptr;
    ASSERT_EQ(QVExploreService::sharedInstance()->readCopy(photo(4), QVExploreService::kReadMetadata, &item), 0);
    auto* media = dynamic_cast<QVExploreMediaItem*>(item);
    ASSERT_NE(media, nullptr);
    {
      QVExploreItemLocker lock(media);
      QJsonObject record = media->metadata();
      record.insert("aiKeywords",
                    QJsonObject{{"objects", QJsonArray{QJsonObject{{"id", "o1"}, {"value", "sea"}, {"visible", true}},
                                                       QJsonObject{{"id", "o2"}, {"value", "gull"}, {"visible", false}},
                                                       QJsonObject{{"id", "o3"}, {"value", "Boat"}, {"visible", true}}}},
                                {"mapbox_data", QJsonArray{QJsonObject{{"id", "m1"}, {"value", "Bergen"}}}}});
      media->setMetadata(record);
    }
    ASSERT_EQ(QVExploreService::sharedInstance()->update(item, 0, QStringLiteral("test")), 0);
    item->Release();
  }
  ZarvoTokenBox* box = pane()->aiKeywordsBox();
  ASSERT_NE(box, nullptr);
  auto texts = [&] {
    QStringList list;
    for (int i = 0; i < box->tokenCount(); ++i) list << box->token(i).text;
    return list;
  };
  show({5});
  EXPECT_EQ(box->tokenCount(), 0);
  EXPECT_EQ(box->placeholderText(), QStringLiteral("Not scanned"));
  show({4});
  EXPECT_EQ(texts(), QStringList({"Bergen", "Boat", "sea"}));

  // The cross hides a token (one step, undone), the plus adds it as a keyword, Add All all three.
  QSignalSpy steps(history, &KTZUndoStack::undoCommandPushed);
  QApplication::processEvents();
  QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, box->rightIconRect(1).center());
  EXPECT_EQ(steps.count(), 1);
  EXPECT_EQ(texts(), QStringList({"Bergen", "sea"}));
  history->undo();
  show({4});
  EXPECT_EQ(texts(), QStringList({"Bergen", "Boat", "sea"}));
  // A token dragged onto the keywords field is a keyword of the photo.
  {
    std::unique_ptr<QMimeData> dragged(box->dragData(1));
    ASSERT_NE(dragged, nullptr);
    EXPECT_TRUE(dropOnto(qobject_cast<QAbstractScrollArea*>(pane()->field(QStringLiteral("mKeywordsText"))),
                         dragged.get()));
    EXPECT_TRUE(keywords(4).contains("Boat"));
    show({4});
  }
  QApplication::processEvents();
  QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, box->leftIconRect(0).center());
  EXPECT_TRUE(keywords(4).contains("Bergen"));
  qobject_cast<QAbstractButton*>(pane()->field(QStringLiteral("mAddAllButton")))->click();
  for (const char* keyword : {"Bergen", "Boat", "sea"}) EXPECT_TRUE(keywords(4).contains(keyword)) << keyword;
  EXPECT_FALSE(keywords(4).contains("gull"));

  // Closed, the area is one header high and stays closed in the saved state.
  auto* disclosure = qobject_cast<QAbstractButton*>(pane()->field(QStringLiteral("mAIKeywordsDisclosure")));
  ASSERT_NE(disclosure, nullptr);
  disclosure->click();
  QJsonObject state;
  pane()->saveState(state);
  EXPECT_EQ(state.value("ai_keywords_expanded"), false);
  EXPECT_EQ(pane()->findChild<QWidget*>(QStringLiteral("aiKeywordsHolder"))->maximumHeight(), 20);
  pane()->restoreState(QJsonObject());
  EXPECT_TRUE(disclosure->isChecked());
}

}  // namespace
