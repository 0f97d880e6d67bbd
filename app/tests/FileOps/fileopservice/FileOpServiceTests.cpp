// The file-operation service's photo commands on real files and a real catalogue: a photo with its
// companions to the Trash after one question and back by undo byte for byte with its record
// (rating, label, keywords, edits), never over what lies at its place now; the permanent-delete
// question where there is no Trash; duplicates beside the photo and their undo into the Trash
// (never of a copy changed since); a rename with its sidecars, the names it refuses, and its undo;
// the kinds of file refused; and the browse history's step acting only for its own operation.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QCheckBox>
#include <QFileInfo>
#include <QImage>
#include <QMap>

#include <sys/stat.h>

#include "BRFileOpUndoCmdProxy.h"
#include "CatalogueSuite.h"
#include "FileBytes.h"
#include "HMConstants.h"
#include "HMFileOpService.h"
#include "HMFileOpUndoCmd.h"
#include "HMFileUtils.h"
#include "PresetServiceSupport.h"
#include "QVExploreItemLocker.h"
#include "QVExploreMediaItem.h"
#include "QVExploreService.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "QVQtPathFilter.h"
#include "SettingsTestSupport.h"
#include "ZarvoMessageBox.h"

namespace {

using apptest::ReadAll;
using apptest::WriteAll;

QStringList Sorted(QStringList list) {
  list.sort();
  return list;
}

class FileOpService : public apptest::CatalogueSuite {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sStarted);
    apptest::ConfigureEdition();
    ASSERT_EQ(presettest::StartPresetService(), 0);
    fHome = qEnvironmentVariable("ZELK_HOME");
    fShoot = fHome + "/Shoot";
    ASSERT_TRUE(QDir().mkpath(fShoot));
    service = HMFileOpService::sharedInstance();
    service->dropHistory();
    ZarvoMessageBox::setResponder([this](const ZarvoMessageBoxRecord& record) {
      boxes << record.title + ": " + record.text;
      records << record;
      if (record.checkBox && tickAll) record.checkBox->setChecked(true);
      return answer;
    });
  }
  void TearDown() override {
    ZarvoMessageBox::setResponder({});
    HMFileUtils::setCanTrashForTesting({});
    service->dropHistory();
    presettest::StopPresetService();
  }
  // A small generated JPEG named name in the shoot, with its XMP and settings sidecars beside it
  // when asked; its bytes.
  QByteArray photo(const QString& name, bool sidecars = true, Qt::GlobalColor colour = Qt::darkCyan) {
    QImage image(48, 32, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = fShoot + "/" + name;
    EXPECT_TRUE(image.save(path, "JPEG"));
    if (sidecars) {
      const QString stem = fShoot + "/" + HMFileUtils::stemOf(name);
      EXPECT_TRUE(WriteAll(stem + ".xmp", "<x:xmpmeta>" + name.toUtf8() + "</x:xmpmeta>"));
      EXPECT_TRUE(WriteAll(stem + ".zelk", "settings of " + name.toUtf8()));
    }
    return ReadAll(path);
  }
  // Catalogues the shoot's tree.
  void catalogue() {
    QVExploreService::ExploreParams params;
    params.catalogTree = true;
    QVExploreKey root;
    ASSERT_EQ(QVExploreService::sharedInstance()->explore(QVQtPath(fShoot, true), QVQtPathFilter(), params, nullptr,
                                                          &root),
              0);
  }
  // The key of the catalogued photo at path (invalid for a path the catalogue only knows by name).
  static QVExploreKey keyOf(const QString& path) {
    QVExploreKey key;
    int32_t type = 0;
    if (QVExploreService::sharedInstance()->keyFromPath(QVQtPath(path), &key) != 0 ||
        QVExploreService::sharedInstance()->typeFromKey(key, &type) != 0 || !QVExploreService::isKeyPhotoType(type))
      return QVExploreKey();
    return key;
  }
  // The photo's rating, label, keywords and settings record under the current key, as one text.
  static QString recordOf(const QString& path) {
    const QVExploreKey key = keyOf(path);
    if (!key.isValid()) return QStringLiteral("none");
    QVExploreService* catalogue = QVExploreService::sharedInstance();
    QVExploreBaseItem* item = nullptr;
    if (catalogue->readCopy(key, 0, &item) != 0 || !item) return QStringLiteral("unread");
    QString text;
    if (auto* media = dynamic_cast<QVExploreMediaItem*>(item)) {
      QVExploreItemLocker lock(media);
      text = QStringLiteral("rating %1 label %2").arg(media->rating()).arg(media->label());
    }
    item->Release();
    QStringList keywords;
    catalogue->keywordsOf(key, &keywords);
    keywords.sort();
    QString guid;
    catalogue->guidForKey(key, &guid);
    QVNDPresetWrapper* settings = nullptr;
    QVNDService::sharedInstance()->getSettingForPhotoCopy(guid, HMConstants::currentNDESettingsKey(), false, settings);
    const QByteArray edit = settings ? settings->data() : QByteArray("no edit");
    if (settings) settings->Release();
    return text + " keywords " + keywords.join(',') + " edit " + QString::fromUtf8(edit);
  }
  // Gives the catalogued photo at path a rating, label, keyword and edit.
  static void mark(const QString& path) {
    const QVExploreKey key = keyOf(path);
    ASSERT_TRUE(key.isValid()) << path.toStdString();
    QVExploreService* catalogue = QVExploreService::sharedInstance();
    CBaseCore* read = nullptr;
    ASSERT_EQ(catalogue->readPhotoCopy(key, &read), 0);
    QVRef<CBaseCore> owned(read);
    auto* media = dynamic_cast<QVExploreMediaItem*>(read);
    ASSERT_NE(media, nullptr);
    {
      QVExploreItemLocker lock(media);
      media->setRating(4);
      media->setLabel(2);
    }
    ASSERT_EQ(catalogue->update(read, QVExploreService::kUpdateMarksOnly, QStringLiteral("test")), 0);
    ASSERT_EQ(catalogue->addKeyword(QList<QVExploreKey>{key}, QStringLiteral("Harbour"), QStringLiteral("test")), 0);
    QString guid;
    ASSERT_EQ(catalogue->guidForKey(key, &guid), 0);
    QVRef<QVNDPresetWrapper> edit(new QVNDPresetWrapper(QByteArray("exposure +0.7"), guid));
    edit->setUsage(QVNDPresetWrapper::kUsagePhotoSettings);
    ASSERT_EQ(QVNDService::sharedInstance()->setSettingForPhoto(guid, HMConstants::currentNDESettingsKey(), edit.get(),
                                                               false, false, QStringLiteral("test")),
              0);
  }
  // The files of the Trash named name (its "files" folder under this home).
  QStringList trashed(const QString& name) const {
    QStringList found;
    QDirIterator it(fHome, {name}, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      if (path.contains("/Trash/files/")) found << path;
    }
    return found;
  }

  HMFileOpService* service = nullptr;
  QString fHome, fShoot;
  QStringList boxes;
  QList<ZarvoMessageBoxRecord> records;
  QString answer = QStringLiteral("Move to Trash");
  // Whether the responder ticks a box's check box ("Apply to all") before it answers.
  bool tickAll = false;
};

// A photo's companions by name: a raw takes its JPEG twin and both sidecars, a JPEG alone its
// sidecars (the XMP not into the Trash), a raw's twin alone nothing, a folder or a link itself.
TEST_F(FileOpService, APhotoGoesWithItsCompanions) {
  for (const char* name : {"r.CR2", "r.JPG", "r.xmp", "r.zelk", "j.jpg", "j.XMP", "j.zelk", "lone.png"})
    ASSERT_TRUE(WriteAll(fShoot + "/" + name, name));
  ASSERT_EQ(::symlink("j.jpg", QFile::encodeName(fShoot + "/link.jpg").constData()), 0);
  const struct {
    const char* path;
    bool forTrash;
    QStringList group;
  } rows[] = {
      {"r.CR2", false, {"r.CR2", "r.JPG", "r.xmp", "r.zelk"}},
      {"r.CR2", true, {"r.CR2", "r.JPG", "r.xmp", "r.zelk"}},
      {"r.JPG", false, {"r.JPG"}},
      {"j.jpg", false, {"j.jpg", "j.XMP", "j.zelk"}},
      {"j.jpg", true, {"j.jpg", "j.zelk"}},
      {"lone.png", false, {"lone.png"}},
      {"link.jpg", false, {"link.jpg"}},
      {"", false, {""}},
  };
  QHash<QString, QStringList> listings;
  for (const auto& row : rows) {
    QStringList expected;
    for (const QString& name : row.group) expected << (name.isEmpty() ? fShoot : fShoot + "/" + name);
    const QString path = *row.path ? fShoot + "/" + row.path : fShoot;
    EXPECT_EQ(HMFileUtils::groupOf(path, row.forTrash), expected) << row.path << " trash " << row.forTrash;
    // The same with the folder's listing shared by all the groups of an operation.
    EXPECT_EQ(HMFileUtils::groupOf(path, row.forTrash, &listings), expected) << row.path << " shared listing";
  }
}

// Delete: one question, then the photo and its settings sidecar in the Trash, out of the
// catalogue; undo puts them back byte for byte with the record; redo trashes them again.
// A caller that keeps a history of its own takes each step: the service's is empty then, and
// the older step undoes after the newer one, each putting back exactly its own files.
TEST_F(FileOpService, StepsHandedToACallerUndoInAnyOrder) {
  const QByteArray a = photo("a.jpg"), b = photo("b.jpg");
  catalogue();
  answer = "Move to Trash";
  ASSERT_EQ(service->recycleSelection({fShoot + "/a.jpg"}), 0);
  std::unique_ptr<HMFileOpUndoCmd> first = service->takeLastStep();
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(service->canUndo());
  EXPECT_EQ(service->takeLastStep(), nullptr);
  // Asked by the caller already: no second question.
  boxes.clear();
  ASSERT_EQ(service->recycleSelection({fShoot + "/b.jpg"}, false), 0);
  EXPECT_TRUE(boxes.isEmpty()) << boxes.join('\n').toStdString();
  std::unique_ptr<HMFileOpUndoCmd> second = service->takeLastStep();
  ASSERT_NE(second, nullptr);
  QString reason;
  QStringList notes;
  ASSERT_EQ(service->undoStep(*first, &reason, &notes), 0) << reason.toStdString();
  EXPECT_EQ(ReadAll(fShoot + "/a.jpg"), a);
  EXPECT_FALSE(QFile::exists(fShoot + "/b.jpg"));
  ASSERT_EQ(service->undoStep(*second, &reason, &notes), 0) << reason.toStdString();
  EXPECT_EQ(ReadAll(fShoot + "/b.jpg"), b);
  EXPECT_TRUE(keyOf(fShoot + "/b.jpg").isValid());
  ASSERT_EQ(service->redoStep(*first, &reason, &notes), 0) << reason.toStdString();
  EXPECT_FALSE(QFile::exists(fShoot + "/a.jpg"));
  EXPECT_TRUE(QFile::exists(fShoot + "/b.jpg"));
  EXPECT_FALSE(service->canUndo()) << "the caller's steps are not the service's";
}

TEST_F(FileOpService, TrashAndUndoKeepTheFilesAndTheRecord) {
  const QByteArray bytes = photo("a.jpg");
  photo("b.jpg");
  catalogue();
  mark(fShoot + "/a.jpg");
  const QString before = recordOf(fShoot + "/a.jpg");
  ASSERT_EQ(before, "rating 4 label 2 keywords Harbour edit exposure +0.7");
  const QByteArray settings = ReadAll(fShoot + "/a.zelk");

  ASSERT_EQ(service->recycleSelection({fShoot + "/a.jpg"}), 0) << service->lastReport.toStdString();
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_TRUE(boxes[0].startsWith("Delete Item(s): Move \u201ca.jpg\u201d to the Trash?")) << boxes[0].toStdString();
  EXPECT_FALSE(QFile::exists(fShoot + "/a.jpg"));
  EXPECT_FALSE(QFile::exists(fShoot + "/a.zelk"));
  EXPECT_TRUE(QFile::exists(fShoot + "/a.xmp")) << "a JPEG's XMP stays out of the Trash";
  EXPECT_EQ(trashed("a.jpg").size(), 1);
  ASSERT_EQ(trashed("a.zelk").size(), 1);
  EXPECT_EQ(ReadAll(trashed("a.jpg").value(0)), bytes);
  EXPECT_FALSE(keyOf(fShoot + "/a.jpg").isValid()) << "out of the catalogue";
  EXPECT_TRUE(keyOf(fShoot + "/b.jpg").isValid());
  EXPECT_TRUE(service->canUndo());

  boxes.clear();
  ASSERT_EQ(service->undo(), 0) << service->lastReport.toStdString();
  EXPECT_TRUE(boxes.isEmpty()) << boxes.join('\n').toStdString();
  EXPECT_EQ(ReadAll(fShoot + "/a.jpg"), bytes);
  EXPECT_EQ(ReadAll(fShoot + "/a.zelk"), settings);
  EXPECT_TRUE(trashed("a.jpg").isEmpty());
  EXPECT_EQ(recordOf(fShoot + "/a.jpg"), before);
  EXPECT_FALSE(service->canUndo());
  EXPECT_TRUE(service->canRedo());

  ASSERT_EQ(service->redo(), 0);
  EXPECT_FALSE(QFile::exists(fShoot + "/a.jpg"));
  EXPECT_EQ(trashed("a.jpg").size(), 1);
  ASSERT_EQ(service->undo(), 0);
  EXPECT_EQ(recordOf(fShoot + "/a.jpg"), before);
}

// A catalogued folder to the Trash and back: the records of the photos below it come back too.
TEST_F(FileOpService, AFolderComesBackWithItsPhotosRecords) {
  ASSERT_TRUE(QDir().mkpath(fShoot + "/Day"));
  QImage image(48, 32, QImage::Format_RGB32);
  image.fill(Qt::darkRed);
  ASSERT_TRUE(image.save(fShoot + "/Day/d.jpg", "JPEG"));
  const QByteArray bytes = ReadAll(fShoot + "/Day/d.jpg");
  catalogue();
  mark(fShoot + "/Day/d.jpg");
  const QString before = recordOf(fShoot + "/Day/d.jpg");
  ASSERT_EQ(service->recycleSelection({fShoot + "/Day"}), 0) << service->lastReport.toStdString();
  EXPECT_FALSE(QFileInfo::exists(fShoot + "/Day"));
  EXPECT_FALSE(keyOf(fShoot + "/Day/d.jpg").isValid());
  ASSERT_EQ(service->undo(), 0) << service->lastReport.toStdString();
  EXPECT_EQ(ReadAll(fShoot + "/Day/d.jpg"), bytes);
  EXPECT_EQ(recordOf(fShoot + "/Day/d.jpg"), before);
  // The catalogued root itself: a root again, its photos' records back.
  ASSERT_EQ(service->recycleSelection({fShoot}), 0) << service->lastReport.toStdString();
  EXPECT_FALSE(keyOf(fShoot + "/Day/d.jpg").isValid());
  ASSERT_EQ(service->undo(), 0) << service->lastReport.toStdString();
  EXPECT_EQ(recordOf(fShoot + "/Day/d.jpg"), before);
  bool cataloged = false;
  EXPECT_EQ(QVExploreService::sharedInstance()->isFolderCataloged(QVQtPath(fShoot, true), &cataloged), 0);
  EXPECT_TRUE(cataloged);
}

// Put back never replaces: a file that took the place meanwhile stays, the photo and its sidecar
// come back under one free name beside it, and the user is told.
TEST_F(FileOpService, PutBackBesideWhatLiesThereNow) {
  const QByteArray bytes = photo("a.jpg");
  ASSERT_EQ(service->recycleSelection({fShoot + "/a.jpg"}), 0);
  ASSERT_TRUE(WriteAll(fShoot + "/a.jpg", "newcomer"));
  boxes.clear();
  ASSERT_EQ(service->undo(), 0);
  EXPECT_EQ(ReadAll(fShoot + "/a.jpg"), "newcomer");
  EXPECT_EQ(ReadAll(fShoot + "/a 2.jpg"), bytes);
  EXPECT_EQ(ReadAll(fShoot + "/a 2.zelk"), "settings of a.jpg");
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_TRUE(boxes[0].contains("a 2.jpg")) << boxes[0].toStdString();
}

// The question answered no moves nothing; where there is no Trash the question is the permanent
// one, and a yes deletes with nothing to undo; a FIFO is refused before anything is asked.
TEST_F(FileOpService, NoQuestionNoTrashAndRefusedKinds) {
  const QByteArray bytes = photo("a.jpg");
  answer = "Cancel";
  EXPECT_EQ(service->recycleSelection({fShoot + "/a.jpg"}), 1007);
  EXPECT_EQ(ReadAll(fShoot + "/a.jpg"), bytes);
  EXPECT_FALSE(service->canUndo());

  HMFileUtils::setCanTrashForTesting([](const QString&) { return false; });
  boxes.clear();
  EXPECT_EQ(service->recycleSelection({fShoot + "/a.jpg"}), 1007);
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_EQ(boxes[0],
            "Delete Item(s): Are you sure you want to permanently delete \u201ca.jpg\u201d? You can not undo this "
            "operation.");
  EXPECT_TRUE(QFile::exists(fShoot + "/a.jpg"));
  answer = "Delete";
  EXPECT_EQ(service->recycleSelection({fShoot + "/a.jpg"}), 0);
  EXPECT_FALSE(QFile::exists(fShoot + "/a.jpg"));
  EXPECT_FALSE(QFile::exists(fShoot + "/a.zelk"));
  EXPECT_TRUE(trashed("a.jpg").isEmpty());
  EXPECT_FALSE(service->canUndo());
  HMFileUtils::setCanTrashForTesting({});

  ASSERT_EQ(::mkfifo(QFile::encodeName(fShoot + "/pipe.jpg").constData(), 0600), 0);
  boxes.clear();
  answer = "Move to Trash";
  EXPECT_EQ(service->recycleSelection({fShoot + "/pipe.jpg"}), 1006);
  EXPECT_EQ(service->duplicateSelection({fShoot + "/pipe.jpg"}), 1006);
  EXPECT_EQ(service->renameItems({fShoot + "/pipe.jpg"}, "other.jpg"), 1006);
  EXPECT_TRUE(QFileInfo(fShoot + "/pipe.jpg").exists());
  EXPECT_FALSE(QFileInfo::exists(fShoot + "/pipe copy.jpg"));
  ASSERT_GE(boxes.size(), 2);
  EXPECT_TRUE(boxes[0].contains("is not a file or folder")) << boxes[0].toStdString();
}

// Duplicate: byte-identical copies with their sidecars under the next free name, catalogued with
// the original's record; undo puts the copies in the Trash, but never a copy changed since.
TEST_F(FileOpService, DuplicateAndItsUndo) {
  const QByteArray bytes = photo("a.jpg");
  catalogue();
  mark(fShoot + "/a.jpg");
  const QString record = recordOf(fShoot + "/a.jpg");
  ASSERT_EQ(service->duplicateSelection({fShoot + "/a.jpg"}), 0) << service->lastReport.toStdString();
  EXPECT_EQ(ReadAll(fShoot + "/a copy.jpg"), bytes);
  EXPECT_EQ(ReadAll(fShoot + "/a copy.xmp"), ReadAll(fShoot + "/a.xmp"));
  EXPECT_EQ(ReadAll(fShoot + "/a copy.zelk"), ReadAll(fShoot + "/a.zelk"));
  EXPECT_EQ(recordOf(fShoot + "/a copy.jpg"), record);
  EXPECT_NE(keyOf(fShoot + "/a copy.jpg"), keyOf(fShoot + "/a.jpg"));
  ASSERT_EQ(service->duplicateSelection({fShoot + "/a.jpg"}), 0);
  EXPECT_EQ(ReadAll(fShoot + "/a copy 2.jpg"), bytes);

  ASSERT_EQ(service->undo(), 0);
  EXPECT_FALSE(QFile::exists(fShoot + "/a copy 2.jpg"));
  EXPECT_FALSE(QFile::exists(fShoot + "/a copy 2.zelk"));
  EXPECT_EQ(trashed("a copy 2.jpg").size(), 1) << "in the Trash, not away for good";
  EXPECT_FALSE(keyOf(fShoot + "/a copy 2.jpg").isValid());
  EXPECT_TRUE(QFile::exists(fShoot + "/a copy.jpg")) << "one step of history";
  EXPECT_EQ(ReadAll(fShoot + "/a.jpg"), bytes);

  // A copy changed after it was made stays, the undo says so and the history goes.
  ASSERT_EQ(service->duplicateSelection({fShoot + "/a.jpg"}), 0);
  ASSERT_TRUE(WriteAll(fShoot + "/a copy 2.xmp", "edited in another program"));
  boxes.clear();
  EXPECT_EQ(service->undo(), 516);
  EXPECT_TRUE(QFile::exists(fShoot + "/a copy 2.jpg"));
  EXPECT_EQ(ReadAll(fShoot + "/a copy 2.xmp"), "edited in another program");
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_TRUE(boxes[0].startsWith("Undo Error: ")) << boxes[0].toStdString();
  EXPECT_FALSE(service->canUndo());
}

// Rename: the photo and its sidecars take one new base name (typed with or without the
// extension), the catalogue follows; a taken or illegal name is refused with nothing changed;
// undo gives the old names back; a raw and its twin are renamed as one.
TEST_F(FileOpService, RenameWithSidecarsAndTheNamesItRefuses) {
  const QByteArray bytes = photo("a.jpg");
  photo("c.jpg", false);
  catalogue();
  const QVExploreKey key = keyOf(fShoot + "/a.jpg");
  ASSERT_TRUE(key.isValid());
  const struct {
    const char* typed;
    int rc;
  } refused[] = {{"c.jpg", 1026}, {"c", 1026}, {"..", 1006}, {"x/y", 1006}, {"", 1007}};
  for (const auto& row : refused) {
    EXPECT_EQ(service->renameItems({fShoot + "/a.jpg"}, QString::fromUtf8(row.typed)), row.rc) << row.typed;
    EXPECT_EQ(ReadAll(fShoot + "/a.jpg"), bytes) << row.typed;
    EXPECT_TRUE(QFile::exists(fShoot + "/a.zelk")) << row.typed;
  }
  EXPECT_EQ(service->renameItems({fShoot + "/a.jpg"}, QString(300, QLatin1Char('n'))), 1006) << "too long";

  ASSERT_EQ(service->renameItems({fShoot + "/a.jpg"}, "harbour.jpg"), 0) << service->lastReport.toStdString();
  EXPECT_EQ(ReadAll(fShoot + "/harbour.jpg"), bytes);
  EXPECT_TRUE(QFile::exists(fShoot + "/harbour.xmp"));
  EXPECT_TRUE(QFile::exists(fShoot + "/harbour.zelk"));
  EXPECT_FALSE(QFile::exists(fShoot + "/a.jpg"));
  EXPECT_EQ(keyOf(fShoot + "/harbour.jpg"), key) << "the catalogue's row follows";
  ASSERT_EQ(service->undo(), 0);
  EXPECT_EQ(ReadAll(fShoot + "/a.jpg"), bytes);
  EXPECT_TRUE(QFile::exists(fShoot + "/a.xmp"));
  EXPECT_FALSE(QFile::exists(fShoot + "/harbour.zelk"));
  EXPECT_EQ(keyOf(fShoot + "/a.jpg"), key);

  // A settings sidecar written beside the renamed photo after the rename goes back with it; one
  // written after a move likewise.
  ASSERT_FALSE(QFile::exists(fShoot + "/c.zelk"));
  ASSERT_EQ(service->renameItems({fShoot + "/c.jpg"}, "quay.jpg"), 0) << service->lastReport.toStdString();
  ASSERT_TRUE(WriteAll(fShoot + "/quay.zelk", "written after"));
  ASSERT_EQ(service->undo(), 0);
  EXPECT_EQ(ReadAll(fShoot + "/c.zelk"), "written after");
  EXPECT_FALSE(QFile::exists(fShoot + "/quay.zelk"));
  ASSERT_TRUE(QFile::remove(fShoot + "/c.zelk"));
  ASSERT_TRUE(QDir().mkpath(fShoot + "/Sub"));
  QString reason;
  ASSERT_EQ(service->moveSelection({fShoot + "/c.jpg"}, fShoot + "/Sub", &reason), 0) << reason.toStdString();
  ASSERT_TRUE(WriteAll(fShoot + "/Sub/c.zelk", "written there"));
  ASSERT_EQ(service->undo(), 0);
  EXPECT_EQ(ReadAll(fShoot + "/c.zelk"), "written there");
  EXPECT_FALSE(QFile::exists(fShoot + "/Sub/c.zelk"));

  for (const char* name : {"r.NEF", "r.jpg", "r.xmp"}) ASSERT_TRUE(WriteAll(fShoot + "/" + name, name));
  ASSERT_EQ(service->renameItems({fShoot + "/r.NEF"}, "boat"), 0) << service->lastReport.toStdString();
  for (const char* name : {"boat.NEF", "boat.jpg", "boat.xmp"})
    EXPECT_TRUE(QFile::exists(fShoot + "/" + name)) << name;
}

// A photo moved into a folder takes its sidecars with it, the catalogue's row following; undo
// brings them back, beside a file that took the place meanwhile; a copy (Ctrl) copies the group
// and its undo puts the copies in the Trash. A name taken there asks Keep Both or Stop.
TEST_F(FileOpService, MoveAndCopyIntoAFolderWithCompanions) {
  const QByteArray bytes = photo("a.jpg");
  ASSERT_TRUE(QDir().mkpath(fShoot + "/Sub"));
  catalogue();
  const QVExploreKey key = keyOf(fShoot + "/a.jpg");
  ASSERT_TRUE(key.isValid());
  QString reason;
  ASSERT_EQ(service->moveSelection({fShoot + "/a.jpg"}, fShoot + "/Sub", &reason), 0) << reason.toStdString();
  for (const char* name : {"a.jpg", "a.xmp", "a.zelk"}) {
    EXPECT_TRUE(QFile::exists(fShoot + "/Sub/" + name)) << name;
    EXPECT_FALSE(QFile::exists(fShoot + "/" + name)) << name;
  }
  EXPECT_EQ(keyOf(fShoot + "/Sub/a.jpg"), key) << "the catalogue's row follows";
  ASSERT_TRUE(service->canUndo());
  ASSERT_TRUE(WriteAll(fShoot + "/a.xmp", "another program's"));
  ASSERT_EQ(service->undo(), 0);
  EXPECT_EQ(ReadAll(fShoot + "/a 2.jpg"), bytes) << "beside what took a sidecar's place";
  EXPECT_EQ(ReadAll(fShoot + "/a.xmp"), "another program's");
  EXPECT_TRUE(QFile::exists(fShoot + "/a 2.zelk"));
  EXPECT_FALSE(QFile::exists(fShoot + "/Sub/a.jpg"));
  EXPECT_EQ(keyOf(fShoot + "/a 2.jpg"), key);

  ASSERT_EQ(service->copySelection({fShoot + "/a 2.jpg"}, fShoot + "/Sub", &reason), 0) << reason.toStdString();
  EXPECT_EQ(ReadAll(fShoot + "/Sub/a 2.jpg"), bytes);
  EXPECT_TRUE(QFile::exists(fShoot + "/Sub/a 2.zelk"));
  EXPECT_EQ(ReadAll(fShoot + "/a 2.jpg"), bytes);
  ASSERT_EQ(service->undo(), 0);
  EXPECT_FALSE(QFile::exists(fShoot + "/Sub/a 2.jpg"));
  EXPECT_EQ(trashed("a 2.jpg").size(), 1);

  // A companion's name taken there: one question; Stop moves nothing, Keep Both moves the group
  // under the first free name, nothing there replaced.
  ASSERT_TRUE(WriteAll(fShoot + "/Sub/a 2.zelk", "taken"));
  boxes.clear();
  answer = "Stop";
  EXPECT_EQ(service->moveSelection({fShoot + "/a 2.jpg"}, fShoot + "/Sub", &reason), 1007);
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_EQ(boxes[0], "Move: An item named \"a 2.zelk\" already exists in \"" + fShoot + "/Sub\".");
  EXPECT_EQ(ReadAll(fShoot + "/a 2.jpg"), bytes) << "nothing of the group moved";
  answer = "Keep Both";
  ASSERT_EQ(service->moveSelection({fShoot + "/a 2.jpg"}, fShoot + "/Sub", &reason), 0) << reason.toStdString();
  EXPECT_EQ(ReadAll(fShoot + "/Sub/a 2 2.jpg"), bytes);
  EXPECT_TRUE(QFile::exists(fShoot + "/Sub/a 2 2.zelk"));
  EXPECT_EQ(ReadAll(fShoot + "/Sub/a 2.zelk"), "taken");
  EXPECT_FALSE(QFile::exists(fShoot + "/a 2.jpg"));
  ASSERT_EQ(service->undo(), 0);
  EXPECT_EQ(ReadAll(fShoot + "/a 2.jpg"), bytes);
  EXPECT_FALSE(QFile::exists(fShoot + "/Sub/a 2 2.jpg"));
}

// Three photos moved into a folder where the middle one's name (and its XMP's) is taken, answered
// Replace: the one there goes to the Trash, the newcomer takes its place; undo brings both back
// byte for byte, redo replaces again.
TEST_F(FileOpService, ReplaceInTheMiddleOfABatchAndItsUndo) {
  QMap<QString, QByteArray> bytes;
  for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) bytes[name] = photo(name);
  const QString sub = fShoot + "/Sub";
  ASSERT_TRUE(QDir().mkpath(sub));
  const QByteArray older = [&] {
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    EXPECT_TRUE(image.save(sub + "/b.jpg", "JPEG"));
    return ReadAll(sub + "/b.jpg");
  }();
  ASSERT_TRUE(WriteAll(sub + "/b.xmp", "the older XMP"));
  catalogue();
  const QVExploreKey moving = keyOf(fShoot + "/b.jpg");
  ASSERT_TRUE(moving.isValid());
  answer = "Replace";
  QString reason;
  ASSERT_EQ(service->moveSelection({fShoot + "/a.jpg", fShoot + "/b.jpg", fShoot + "/c.jpg"}, sub, &reason), 0)
      << reason.toStdString();
  ASSERT_EQ(records.size(), 1) << "one question for the one colliding photo";
  EXPECT_EQ(Sorted(records[0].buttons), QStringList({"Keep Both", "Replace", "Stop"}));
  EXPECT_NE(records[0].checkBox, nullptr) << "two names collide: Apply to all is offered";
  for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) {
    EXPECT_EQ(ReadAll(sub + "/" + name), bytes[name]) << name;
    EXPECT_FALSE(QFile::exists(fShoot + "/" + name)) << name;
  }
  EXPECT_EQ(ReadAll(sub + "/b.xmp"), "<x:xmpmeta>b.jpg</x:xmpmeta>");
  EXPECT_EQ(keyOf(sub + "/b.jpg"), moving) << "the catalogue's row follows the newcomer";
  ASSERT_EQ(trashed("b.jpg").size(), 1);
  EXPECT_EQ(ReadAll(trashed("b.jpg").first()), older) << "the one replaced is in the Trash";
  EXPECT_EQ(ReadAll(trashed("b.xmp").first()), "the older XMP");
  EXPECT_TRUE(QDir(sub).entryList({".*arriving*"}, QDir::Files | QDir::Hidden).isEmpty()) << "nothing left beside";

  ASSERT_TRUE(service->canUndo());
  ASSERT_EQ(service->undo(), 0) << service->lastReport.toStdString();
  for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) EXPECT_EQ(ReadAll(fShoot + "/" + name), bytes[name]) << name;
  EXPECT_EQ(ReadAll(sub + "/b.jpg"), older) << "the replaced photo is back at its place";
  EXPECT_EQ(ReadAll(sub + "/b.xmp"), "the older XMP");
  EXPECT_EQ(QDir(sub).entryList(QDir::Files | QDir::Hidden), QStringList({"b.jpg", "b.xmp"}));
  EXPECT_EQ(keyOf(fShoot + "/b.jpg"), moving);

  ASSERT_EQ(service->redo(), 0) << service->lastReport.toStdString();
  EXPECT_EQ(ReadAll(sub + "/b.jpg"), bytes["b.jpg"]);
  EXPECT_EQ(trashed("b.jpg").size(), 1);
}

// The answers to two colliding photos among three, with and without "Apply to all": Keep Both
// numbers the newcomers, Replace trashes what lies there, Stop does nothing at all; a box is asked
// for each colliding photo unless the first is applied to all. A copy into the folder the photo
// lies in keeps both without a question; a volume without a Trash offers no Replace.
TEST_F(FileOpService, CollisionAnswersForTheRestOfTheBatch) {
  struct Case {
    const char* answer;
    bool all;
    int questions;
    int rc;
    const char* bLands;  // where the moved b lands in Sub ("" nowhere)
    const char* cLands;
  } cases[] = {
      {"Keep Both", true, 1, 0, "b 2.jpg", "c 2.jpg"},
      {"Keep Both", false, 2, 0, "b 2.jpg", "c 2.jpg"},
      {"Replace", true, 1, 0, "b.jpg", "c.jpg"},
      {"Stop", false, 1, 1007, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.answer) + (c.all ? " to all" : ""));
    QDir(fShoot).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(fShoot + "/Sub"));
    QMap<QString, QByteArray> bytes;
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) bytes[name] = photo(name, false);
    for (const char* name : {"b.jpg", "c.jpg"}) ASSERT_TRUE(WriteAll(fShoot + "/Sub/" + name, "there before"));
    records.clear();
    answer = c.answer;
    tickAll = c.all;
    QString reason;
    EXPECT_EQ(service->moveSelection({fShoot + "/a.jpg", fShoot + "/b.jpg", fShoot + "/c.jpg"}, fShoot + "/Sub",
                                     &reason),
              c.rc);
    EXPECT_EQ(records.size(), c.questions);
    EXPECT_EQ(QFile::exists(fShoot + "/Sub/a.jpg"), c.rc == 0) << "the photo without a collision";
    if (*c.bLands) EXPECT_EQ(ReadAll(fShoot + "/Sub/" + c.bLands), bytes["b.jpg"]);
    if (*c.cLands) EXPECT_EQ(ReadAll(fShoot + "/Sub/" + c.cLands), bytes["c.jpg"]);
    if (c.rc != 0)
      for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) EXPECT_EQ(ReadAll(fShoot + "/" + name), bytes[name]);
  }
  tickAll = false;

  // Into its own folder: a copy beside it, no question.
  records.clear();
  QString reason;
  ASSERT_EQ(service->copySelection({fShoot + "/a.jpg"}, fShoot, &reason), 0) << reason.toStdString();
  EXPECT_TRUE(records.isEmpty());
  EXPECT_EQ(ReadAll(fShoot + "/a 2.jpg"), ReadAll(fShoot + "/a.jpg"));

  // One name taken on a volume without a Trash: Keep Both or Stop only, no Apply to all.
  HMFileUtils::setCanTrashForTesting([](const QString&) { return false; });
  photo("d.jpg", false);
  ASSERT_TRUE(WriteAll(fShoot + "/Sub/d.jpg", "there before"));
  answer = "Stop";
  EXPECT_EQ(service->copySelection({fShoot + "/d.jpg"}, fShoot + "/Sub", &reason), 1007);
  ASSERT_EQ(records.size(), 1);
  EXPECT_EQ(Sorted(records[0].buttons), QStringList({"Keep Both", "Stop"}));
  EXPECT_EQ(records[0].checkBox, nullptr);
  EXPECT_EQ(ReadAll(fShoot + "/Sub/d.jpg"), "there before");
}

// Two folders whose names are taken in the destination and a photo: "Don't Replace" applied to
// all leaves both folders (and what lies there) alone and moves the photo; a folder is never
// offered Keep Both.
TEST_F(FileOpService, DontReplaceLeavesCollidingFoldersOut) {
  photo("a.jpg", false);
  for (const char* folder : {"/F1", "/F2", "/Sub/F1", "/Sub/F2"}) ASSERT_TRUE(QDir().mkpath(fShoot + folder));
  ASSERT_TRUE(WriteAll(fShoot + "/F1/mine.txt", "mine"));
  ASSERT_TRUE(WriteAll(fShoot + "/Sub/F1/theirs.txt", "theirs"));
  answer = "Don't Replace";
  tickAll = true;
  QString reason;
  ASSERT_EQ(service->moveSelection({fShoot + "/F1", fShoot + "/F2", fShoot + "/a.jpg"}, fShoot + "/Sub", &reason), 0)
      << reason.toStdString();
  ASSERT_EQ(records.size(), 1);
  EXPECT_EQ(Sorted(records[0].buttons), QStringList({"Don't Replace", "Replace", "Stop"}));
  EXPECT_EQ(ReadAll(fShoot + "/F1/mine.txt"), "mine");
  EXPECT_EQ(ReadAll(fShoot + "/Sub/F1/theirs.txt"), "theirs");
  EXPECT_FALSE(QFile::exists(fShoot + "/Sub/F1/mine.txt"));
  EXPECT_TRUE(QFile::exists(fShoot + "/Sub/a.jpg"));
  EXPECT_FALSE(QFile::exists(fShoot + "/a.jpg"));
}

// A new subfolder with the selection moved or copied into it is one step: a raw with its JPEG twin
// and sidecars and a second photo go in; undo takes them back and then the folder (removed when
// empty, into the Trash with what was put in it since); redo does both again.
TEST_F(FileOpService, AddSubfolderWithTheSelectionAndItsUndo) {
  struct Case {
    const char* name;
    int transfer;
    bool somethingPutInSince;
  } cases[] = {{"move", 1, false}, {"copy", 2, false}, {"move, a file added since", 1, true}, {"empty", 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QDir(fShoot).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(fShoot));
    ASSERT_TRUE(WriteAll(fShoot + "/r.NEF", "raw bytes"));
    const QByteArray twin = photo("r.jpg", false);
    ASSERT_TRUE(WriteAll(fShoot + "/r.xmp", "xmp of r"));
    ASSERT_TRUE(WriteAll(fShoot + "/r.zelk", "settings of r"));
    const QByteArray b = photo("b.jpg");
    const QStringList all = {"b.jpg", "b.xmp", "b.zelk", "r.NEF", "r.jpg", "r.xmp", "r.zelk"};
    QString made, reason;
    ASSERT_EQ(service->addSubfolder(fShoot, "Picks", {fShoot + "/r.NEF", fShoot + "/b.jpg"}, c.transfer, &made, &reason), 0)
        << reason.toStdString();
    EXPECT_EQ(made, fShoot + "/Picks");
    EXPECT_EQ(QDir(made).entryList(QDir::Files, QDir::Name), c.transfer ? all : QStringList());
    EXPECT_EQ(QFile::exists(fShoot + "/r.NEF"), c.transfer != 1);
    if (c.transfer) EXPECT_EQ(ReadAll(made + "/r.jpg"), twin);
    if (c.somethingPutInSince) ASSERT_TRUE(WriteAll(made + "/note.txt", "mine"));
    ASSERT_TRUE(service->canUndo());
    ASSERT_EQ(service->undo(), 0) << service->lastReport.toStdString();
    EXPECT_EQ(QDir(fShoot).entryList(QDir::Files, QDir::Name), all) << "every file back where it lay";
    EXPECT_EQ(ReadAll(fShoot + "/b.jpg"), b);
    EXPECT_FALSE(QFileInfo::exists(made)) << "the folder taken back";
    EXPECT_EQ(trashed("note.txt").size(), c.somethingPutInSince ? 1 : 0) << "what it held kept in the Trash";
    ASSERT_EQ(service->redo(), 0) << service->lastReport.toStdString();
    EXPECT_TRUE(QFileInfo(made).isDir());
    EXPECT_EQ(QFile::exists(made + "/r.jpg"), c.transfer != 0);
    EXPECT_EQ(QFile::exists(made + "/note.txt"), c.somethingPutInSince) << "put back from the Trash";
    QDir(fHome + "/.local/share/Trash").removeRecursively();
    service->dropHistory();
  }
}

// The rename entry's text by what is selected, only writable items counted: one photo, two folders,
// a photo and a folder, three photos, nothing writable; enabled for one item, or for several files
// without a folder (the batch rename dialog).
TEST_F(FileOpService, TheRenameEntrysTextFollowsTheSelection) {
  for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) photo(name, false);
  for (const char* folder : {"/F1", "/F2", "/Locked"}) ASSERT_TRUE(QDir().mkpath(fShoot + folder));
  catalogue();
  auto key = [&](const QString& name) {
    QVExploreKey found;
    EXPECT_EQ(QVExploreService::sharedInstance()->keyFromPath(QVQtPath(fShoot + "/" + name, !name.endsWith(".jpg")), &found), 0);
    return found;
  };
  ASSERT_TRUE(QFile::setPermissions(fShoot + "/Locked", QFileDevice::ReadOwner | QFileDevice::ExeOwner));
  const bool lockedRefuses = !QFileInfo(fShoot + "/Locked").isWritable();
  const struct {
    QStringList names;
    const char* text;
    bool enabled;
  } rows[] = {
      {{"a.jpg"}, "Rename File...", true},
      {{"F1"}, "Rename Folder...", true},
      {{"F1", "F2"}, "Rename Folders...", false},
      {{"a.jpg", "F1"}, "Rename Files...", false},
      {{"a.jpg", "b.jpg", "c.jpg"}, "Rename 3 Items...", true},
      {{}, "Rename...", false},
  };
  for (const auto& row : rows) {
    QList<QVExploreKey> keys;
    for (const QString& name : row.names) keys << key(name);
    QString text;
    EXPECT_EQ(service->getMenuRenameStatus(keys, text), row.enabled) << row.names.join(' ').toStdString();
    EXPECT_EQ(text, row.text) << row.names.join(' ').toStdString();
  }
  if (lockedRefuses) {
    QString text;
    EXPECT_FALSE(service->getMenuRenameStatus({key("Locked")}, text)) << "nothing writable";
    EXPECT_EQ(text, "Rename...");
  }
  QFile::setPermissions(fShoot + "/Locked", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// A step of the browse history acts only for its own operation: after a newer one it does
// nothing.
TEST_F(FileOpService, AnOlderHistoryStepDoesNothing) {
  photo("a.jpg");
  ASSERT_EQ(service->duplicateSelection({fShoot + "/a.jpg"}), 0);
  BRFileOpUndoCmdProxy older;
  ASSERT_EQ(service->renameItems({fShoot + "/a.jpg"}, "b.jpg"), 0);
  BRFileOpUndoCmdProxy newer;
  older.undo();
  EXPECT_TRUE(QFile::exists(fShoot + "/b.jpg"));
  EXPECT_TRUE(QFile::exists(fShoot + "/a copy.jpg"));
  newer.undo();
  EXPECT_TRUE(QFile::exists(fShoot + "/a.jpg"));
  newer.redo();
  EXPECT_TRUE(QFile::exists(fShoot + "/b.jpg"));
}

}  // namespace
