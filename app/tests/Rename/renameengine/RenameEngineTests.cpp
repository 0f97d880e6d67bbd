// The naming engine: templates over a photo record with metadata, the camera settings of a file
// the catalogue read, literal text that only looks like a field, failing keys, the length limit,
// subfolder paths and their levels, and the Add Token menu.
#include "CatalogueSuite.h"
#include "HMRenameEngine.h"
#include "QVExploreMetadataProperties.h"
#include "QVExploreService.h"
#include "QVQtPathFilter.h"
#include "QVExplorePhoto.h"
#include "QVExploreVersion.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QMenu>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

class RenameEngine : public apptest::CatalogueSuite {
 protected:
  // A photo "IMG_0012.jpg" in a folder "Trip" with a capture date, camera, exposure, rating,
  // keywords and a title holding a slash.
  QVRef<QVExplorePhoto> Photo() {
    QVRef<QVExplorePhoto> photo(new QVExplorePhoto(QVExploreKey(), QVQtPath("/photos/Trip/IMG_0012.jpg")));
    photo->setGuid("guid-1");
    QVRef<QVExploreMetadataProperties> m(new QVExploreMetadataProperties());
    m->setCaptureDate(QDateTime(QDate(2024, 1, 5), QTime(14, 30, 7)));
    m->setMake("Kamera");
    m->setModel("K1");
    m->setShutter(1.0 / 250);
    m->setAperture(8);
    m->setIso(400);
    m->setFlash(16);
    m->setFocusDistance(1.5);
    m->setWidth(6000);
    m->setHeight(4000);
    m->setKeywords({"sea", "boat"});
    m->setTitle("Sun/Sea: \"day\"");
    m->setArtists({"Ann", "Bo"});
    photo->setMetadata(m->toJson(true));
    photo->setRating(3);
    return photo;
  }
  HMRenameEngine::RenameEngineContext Context(QVExploreBaseItem* photo) {
    HMRenameEngine::RenameEngineContext context;
    context.setPhoto(photo);
    context.rect = _QVRect{0, 0, 1200, 800};
    return context;
  }
};

TEST_F(RenameEngine, TemplatesOverAPhoto) {
  QVRef<QVExplorePhoto> photo = Photo();
  HMRenameEngine engine;
  engine.mSequence.store(7);
  engine.mTotal = 12;
  const struct {
    const char* pattern;
    const char* expected;
  } cases[] = {
      {"{filename}-web", "IMG_0012-web"},
      {"{fnumsuffix}", "0012"},
      {"{date_YYYY}-{date_MM}-{date_DD}", "2024-01-05"},
      {"{date_DD_month_YYYY}", "05 Jan, 2024"},
      {"{date_month_DD_YYYY}", "January 05, 2024"},
      {"{date_HH_mm_ss}", "143007"},
      {"{seq_n}|{seq_nnn}|{seq_nnnnn}", "7|007|00007"},
      {"{seq_total_nn}", "12"},
      {"{camera_make} {camera_model}", "Kamera K1"},
      {"{exposure}", "1-250 @ f-8"},
      {"{iso}", "400"},
      {"{dimensions} {export_dimensions}", "6000x4000 1200x800"},
      {"{rating}", "\u2605\u2605\u2605\u2606\u2606"},
      {"{iptc_keywords}", "sea, boat"},
      {"{author}", "Ann, Bo"},
      // A value's characters that no file name may hold become "-".
      {"{iptc_title}", "Sun-Sea- -day-"},
      {"{guid}", "guid-1"},
      {"{flash}", "Off, Did not fire"},
      {"{focus_distance}", "1.50 m"},
      // Only braces around letters, digits and underscores make a field.
      {"{}{date-ISO}{ date_MM }{date_DD}", "{}{date-ISO}{ date_MM }05"},
  };
  for (const auto& c : cases) {
    QString out;
    EXPECT_EQ(engine.process(c.pattern, out, Context(photo.get())), 0) << c.pattern;
    EXPECT_EQ(out, QString::fromUtf8(c.expected)) << c.pattern;
  }
  // A wider number is never cut.
  engine.mSequence.store(12345);
  QString out;
  EXPECT_EQ(engine.process("{seq_nn}", out, Context(photo.get())), 0);
  EXPECT_EQ(out, "12345");
  engine.advance();
  EXPECT_EQ(engine.mSequence.load(), 12346);
}

// The camera settings exiftool wrote into a JPEG, read by the catalogue, each named as the
// Metadata pane names it; a file without them gives empty text for each. (The JPEG reader keeps
// no flash nor focus distance; those two are tried over a record that holds them.)
TEST_F(RenameEngine, CameraSettingsOfAFileTheCatalogueRead) {
  ASSERT_TRUE(sStarted);
  ASSERT_TRUE(QFileInfo::exists("/usr/bin/exiftool")) << "exiftool is not installed (scripts/install-packages.sh)";
  const QString folder = sDir->path() + "/Camera";
  ASSERT_TRUE(QDir().mkpath(folder));
  for (const char* name : {"set.jpg", "bare.jpg"}) {
    QImage image(16, 12, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    ASSERT_TRUE(image.save(folder + "/" + name, "JPEG"));
  }
  QProcess exiftool;
  exiftool.start("/usr/bin/exiftool",
                 {"-q", "-overwrite_original", "-ExposureProgram#=3", "-Flash#=16", "-MeteringMode#=5",
                  "-WhiteBalance#=1", "-SubjectDistance=1.5", "-SerialNumber=SN 0042/7", folder + "/set.jpg"});
  ASSERT_TRUE(exiftool.waitForFinished(60000) && exiftool.exitCode() == 0)
      << "exiftool: " << exiftool.readAllStandardError().toStdString();
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  QVExploreService::ExploreParams params;
  params.catalogTree = true;
  QVExploreKey root;
  ASSERT_EQ(catalogue->explore(QVQtPath(folder, true), QVQtPathFilter(), params, nullptr, &root), 0);
  auto record = [&](const char* name) {
    QVExploreKey key;
    QVExploreBaseItem* item = nullptr;
    EXPECT_EQ(catalogue->keyFromPath(QVQtPath(folder + "/" + name), &key), 0) << name;
    EXPECT_EQ(catalogue->readCopy(key, QVExploreService::kReadMetadata, &item), 0) << name;
    return QVRef<QVExploreBaseItem>(item);
  };
  QVRef<QVExploreBaseItem> set = record("set.jpg");
  QVRef<QVExploreBaseItem> bare = record("bare.jpg");
  ASSERT_TRUE(set && bare);
  const struct {
    const char* key;
    const char* value;
  } rows[] = {
      {"exposure_program", "Aperture Priority AE"},
      {"metering_mode", "Multi Segment"},
      {"white_balance", "Manual"},
      // A slash in the value becomes "-".
      {"sn", "SN 0042-7"},
  };
  HMRenameEngine engine;
  for (const auto& row : rows) {
    QString out;
    EXPECT_EQ(engine.processField(row.key, out, Context(set.get())), 0) << row.key;
    EXPECT_EQ(out.toStdString(), row.value) << row.key;
    out = "unset";
    EXPECT_EQ(engine.processField(row.key, out, Context(bare.get())), 0) << row.key;
    EXPECT_EQ(out, "") << row.key << " of a file without it";
  }
}

// The fields' edge cases, one row each: what one record setting gives, and what needs no photo.
TEST_F(RenameEngine, EdgeCasesOfTheFields) {
  const struct {
    const char* pattern;
    std::function<void(QVExplorePhoto*, QVExploreMetadataProperties*)> set;
    const char* expected;
  } rows[] = {
      {"{rating}", [](QVExplorePhoto* p, QVExploreMetadataProperties*) { p->setRating(0); }, "\u2606\u2606\u2606\u2606\u2606"},
      {"{rating}", [](QVExplorePhoto* p, QVExploreMetadataProperties*) { p->setRating(-1); }, "\u2606\u2606\u2606\u2606\u2606"},
      {"{rating}", [](QVExplorePhoto* p, QVExploreMetadataProperties*) { p->setRating(5); }, "\u2605\u2605\u2605\u2605\u2605"},
      {"{likes}", [](QVExplorePhoto* p, QVExploreMetadataProperties*) { p->setUserFlags(4); }, "Liked"},
      {"{likes}", [](QVExplorePhoto* p, QVExploreMetadataProperties*) { p->setUserFlags(2); }, "Disliked"},
      {"{likes}", [](QVExplorePhoto* p, QVExploreMetadataProperties*) { p->setUserFlags(0); }, "Not Set"},
      {"{exposure}", [](QVExplorePhoto*, QVExploreMetadataProperties* m) { m->setAperture(5.6); }, "f-5.6"},
      {"{exposure}x", [](QVExplorePhoto*, QVExploreMetadataProperties*) {}, "x"},
      {"{date_month}", [](QVExplorePhoto*, QVExploreMetadataProperties* m) {
         m->setCaptureDate(QDateTime(QDate(2024, 9, 5), QTime(8, 0)));
       }, "September"},
      {"{date_DD_month_YYYY}", [](QVExplorePhoto*, QVExploreMetadataProperties* m) {
         m->setCaptureDate(QDateTime(QDate(2024, 9, 5), QTime(8, 0)));
       }, "05 Sep, 2024"},
  };
  for (const auto& row : rows) {
    QVRef<QVExplorePhoto> photo(new QVExplorePhoto(QVExploreKey(), QVQtPath("/photos/IMG_1.jpg")));
    QVRef<QVExploreMetadataProperties> m(new QVExploreMetadataProperties());
    row.set(photo.get(), m.get());
    photo->setMetadata(m->toJson(true));
    HMRenameEngine engine;
    QString out;
    EXPECT_EQ(engine.process(row.pattern, out, Context(photo.get())), 0) << row.pattern;
    EXPECT_EQ(out.toStdString(), row.expected) << row.pattern;
  }
  // The file's number suffix: the last four digits, or nothing.
  const struct {
    const char* path;
    const char* expected;
  } suffixes[] = {{"/p/IMG12345.jpg", "2345"}, {"/p/IMG123.jpg", ""}};
  for (const auto& row : suffixes) {
    QVRef<QVExplorePhoto> photo(new QVExplorePhoto(QVExploreKey(), QVQtPath(row.path)));
    HMRenameEngine engine;
    QString out;
    EXPECT_EQ(engine.processField("fnumsuffix", out, Context(photo.get())), 0) << row.path;
    EXPECT_EQ(out.toStdString(), row.expected) << row.path;
  }
  // Without a photo: the counters and the export size still work, the photo's fields fail.
  HMRenameEngine engine;
  HMRenameEngine::RenameEngineContext none;
  QString out;
  EXPECT_EQ(engine.process("{seq_total_nn}-{export_dimensions}", out, none), 0);
  EXPECT_EQ(out, "00-0x0");
  for (const char* key : {"filename", "date_YYYY", "iso"}) EXPECT_EQ(engine.processField(key, out, none), 1026) << key;
}

TEST_F(RenameEngine, FailingFieldsAndTheLengthLimit) {
  QVRef<QVExplorePhoto> photo = Photo();
  HMRenameEngine engine;
  QString out = "before";
  EXPECT_EQ(engine.process("{foo}", out, Context(photo.get())), 1025);
  EXPECT_EQ(engine.process("{Filename}", out, Context(photo.get())), 1025);
  EXPECT_EQ(out, "before");
  // Without a photo the sequence still counts, a photo's field fails.
  HMRenameEngine::RenameEngineContext empty;
  EXPECT_EQ(engine.process("{seq_nnn}", out, empty), 0);
  EXPECT_EQ(out, "001");
  EXPECT_EQ(engine.process("{filename}", out, empty), 1026);
  EXPECT_EQ(engine.process("{export_dimensions}", out, empty), 0);
  EXPECT_EQ(out, "0x0");
  // 300 characters give their first 250.
  EXPECT_EQ(engine.process(QString(300, 'a'), out, Context(photo.get())), 0);
  EXPECT_EQ(out.size(), 250);
  // A version is named by its catalogue name, its suffix by its file.
  QVRef<QVExploreVersion> version(new QVExploreVersion());
  version->setPath(QVQtPath("/photos/DSC_1234.jpg"));
  version->setName("Black and white");
  EXPECT_EQ(engine.process("{filename} {fnumsuffix}", out, Context(version.get())), 0);
  EXPECT_EQ(out, "Black and white 1234");
  // A file's name that looks like a field is inserted once, never expanded again.
  QVRef<QVExplorePhoto> odd(new QVExplorePhoto(QVExploreKey(), QVQtPath("/photos/(a {filename}).jpg")));
  EXPECT_EQ(engine.process("{filename}", out, Context(odd.get())), 0);
  EXPECT_EQ(out, "(a {filename})");
  // A context that keeps failing fields as typed keeps them in its copies too.
  HMRenameEngine::RenameEngineContext keeping = Context(photo.get());
  keeping.keepFailedFields = true;
  keeping.maxLength = 1000;
  HMRenameEngine::RenameEngineContext copied(keeping);
  HMRenameEngine::RenameEngineContext assigned;
  assigned = keeping;
  for (const HMRenameEngine::RenameEngineContext* c : {&copied, &assigned}) {
    EXPECT_EQ(engine.process("{foo}-{fnumsuffix}", out, *c), 1025);
    EXPECT_EQ(out, "{foo}-0012");
  }
}

TEST_F(RenameEngine, SubfolderPathsAndTheirLevels) {
  ASSERT_TRUE(sStarted);
  QVRef<QVExplorePhoto> photo = Photo();
  HMRenameEngine engine;
  const struct {
    const char* pattern;
    const char* levels;
    int code;
  } cases[] = {
      {"{date_YYYY}{date_MM}", "2024/01", 0},
      {"{date_YYYY} {date_MM}", "2024/01", 0},
      {"Trip {date_YYYY}", "Trip/2024", 0},
      {"(Trip {date_YYYY})", "Trip 2024", 0},
      {"({date_YYYY}-{date_MM})", "2024-01", 0},
      {"({date_YYYY} Trip)", "(/2024/Trip)", 0},
      {"{foldername}", "Trip", 0},
      // A key nobody has adds no level; the others stay.
      {"{foo} {date_YYYY}", "2024", 1025},
      // Levels that would leave the folder are left out.
      {".. {date_YYYY} .", "2024", 0},
      // A "/" separates levels and is none itself, in a piece or in a group's text.
      {"{date_YYYY}/{date_MM}", "2024/01", 0},
      {"/ {date_YYYY} / / {date_MM}/", "2024/01", 0},
      {"Trips/Summer {date_YYYY}", "Trips/Summer/2024", 0},
      {"{date_YYYY}/({date_YYYY}-{date_MM})", "2024/2024-01", 0},
      {"Trip/../../{date_YYYY}", "Trip/2024", 0},
  };
  for (const auto& c : cases) {
    QVQtPath path;
    EXPECT_EQ(engine.processPath(c.pattern, path, Context(photo.get())), c.code) << c.pattern;
    EXPECT_EQ(path.path(), QString::fromUtf8(c.levels)) << c.pattern;
    EXPECT_TRUE(path.isEmpty() || path.isFolder()) << c.pattern;
  }
}

TEST_F(RenameEngine, TheAddTokenMenu) {
  QWidget parent;
  QMenu* menu = HMRenameEngine::createFieldMenu(&parent, {});
  QStringList tops;
  int offered = 0;
  std::function<void(QMenu*)> count = [&](QMenu* m) {
    for (QAction* action : m->actions()) {
      if (action->menu())
        count(action->menu());
      else
        ++offered;
    }
  };
  for (QAction* action : menu->actions()) tops << action->text();
  count(menu);
  EXPECT_EQ(tops, QStringList({"Filename", "Date/Time", "Sequence Number", "Metadata"}));
  EXPECT_EQ(offered, 84);
  EXPECT_EQ(HMRenameEngine::createNameTable().size(), 85u);
  QStringList subs;
  for (QAction* action : menu->actions().last()->menu()->actions()) subs << action->text();
  EXPECT_EQ(subs, QStringList({"Camera", "Ratings & Labels", "IPTC-Contact", "IPTC-Content", "IPTC-Image"}));
  QMenu* without = HMRenameEngine::createFieldMenu(&parent, {"filename", "fnumsuffix", "foldername"});
  EXPECT_EQ(without->actions().first()->text(), "Date/Time");
  QAction* first = menu->actions().first()->menu()->actions().first();
  EXPECT_EQ(HMRenameEngine::fieldFromAction(first), "filename");
  EXPECT_EQ(HMRenameEngine::fieldFromAction(nullptr), "");
  EXPECT_EQ(HMRenameEngine::nameFromField("date_ISO"), "Date (YYYY-MM-DD)");
  EXPECT_EQ(HMRenameEngine::nameFromField("nothing"), "");
  EXPECT_EQ(HMRenameEngine::formatRating(0), QString(5, QChar(0x2606)));
  EXPECT_EQ(HMRenameEngine::formatRating(6), QString(6, QChar(0x2605)));
}

}  // namespace
