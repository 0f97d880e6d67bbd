// The import sources: cards are the volumes with a DCIM folder (the same card back is the same
// source), the hand-picked folder, what a scan takes and skips, the record of earlier imports
// (a damaged one set aside and said once), download sessions and listeners; the path utilities they use (the
// volume holding a path, the eject, free names).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include "ImportCardSupport.h"
#include "BRDownloadSessionPrivate.h"
#include "BRImportItem.h"
#include "BRImportSource.h"
#include "IBRImporterListener.h"
#include "QVImportDuplicateDetector.h"
#include "QVQtPathUtils.h"
#include "QVStorageVolumes.h"

namespace {

// A listener that ignores what it is told; the listener checks need two distinct objects to
// register, not the callbacks.
class NullListener : public IBRImporterListener {
 public:
  void importerListenerCallback(const BRImporterItemContext&) override {}
};

// Returns the display names in the order the manager lists its sources, so callers check order as
// well as content. Each source comes with a reference that the caller must give back, and the name
// is copied out before that release.
QStringList SourceNames(IBRImportSourceManager* manager) {
  QList<BRImportSource*> sources;
  manager->getImportSources(sources);
  QStringList names;
  for (BRImportSource* source : sources) {
    names << source->displayName;
    source->Release();
  }
  return names;
}

// The test volumes are set through a static call and outlive a test's own manager, so TearDown
// clears them even after a failed ASSERT. Otherwise the next test would start with paths inside a
// temporary folder that is already deleted.
class ImportSources : public ::testing::Test {
 protected:
  void TearDown() override { BRImportSourceManagerLinux::setTestVolumes({}); }
  QTemporaryDir fDir;
};

}  // namespace

TEST_F(ImportSources, CardsAreVolumesWithDcim) {
  const QString card = importcard::MakeCard(fDir.path());
  // A volume without a DCIM folder, which must not show up as a source.
  QDir().mkpath(fDir.path() + "/USB/Documents");
  BRImportSourceManagerLinux::setTestVolumes({card, fDir.path() + "/USB"});
  QVRef<BRImportSourceManagerLinux> manager(new BRImportSourceManagerLinux());
  EXPECT_EQ(SourceNames(manager.get()), QStringList{"CARD"});
  // These references are held until the card has been pulled and put back, so the old id can still
  // be read for the comparison.
  QList<BRImportSource*> first;
  manager->getImportSources(first);
  ASSERT_EQ(first.size(), 1);
  EXPECT_TRUE(first[0]->removable);
  // Pulled out, then put back: the same source.
  BRImportSourceManagerLinux::setTestVolumes({fDir.path() + "/USB"});
  // The return value tells whether the list changed: true here, as CARD has gone and USB does not
  // count as a card.
  EXPECT_TRUE(manager->refreshSources());
  EXPECT_TRUE(SourceNames(manager.get()).isEmpty());
  BRImportSourceManagerLinux::setTestVolumes({card});
  manager->refreshSources();
  EXPECT_FALSE(manager->refreshSources()) << "nothing changed the second time";
  QList<BRImportSource*> again;
  manager->getImportSources(again);
  ASSERT_EQ(again.size(), 1);
  // The id is what must survive the card's absence; whether the object is the same one is not
  // checked.
  EXPECT_EQ(again[0]->id, first[0]->id);
  for (BRImportSource* s : first + again) s->Release();
  // A card's root is already a source; another folder becomes the hand-picked one, listed first.
  EXPECT_EQ(manager->addManuallySelectedSource(QVQtPath(card, true)), 1057);
  QDir().mkpath(fDir.path() + "/Shots");
  ASSERT_EQ(manager->addManuallySelectedSource(QVQtPath(fDir.path() + "/Shots", true)), 0);
  EXPECT_EQ(SourceNames(manager.get()), (QStringList{"Shots", "CARD"}));
  EXPECT_EQ(manager->addManuallySelectedSource(QVQtPath(fDir.path() + "/Shots", true)), 1057);
  // A folder that does not exist gets a different code from one that is already listed.
  EXPECT_EQ(manager->addManuallySelectedSource(QVQtPath(fDir.path() + "/missing", true)), 1005);
}

TEST_F(ImportSources, ScanTakesRegularFilesOnly) {
  const QString card = importcard::MakeCard(fDir.path());
  const QString dcim = card + "/DCIM";
  QDir().mkpath(dcim + "/101TEST");
  // The same name in two folders is two photos: IMG_0101.jpg has to come out twice, once from
  // 100TEST and once from 101TEST.
  QFile::copy(importcard::Fixture("IMG_0101.jpg"), dcim + "/101TEST/IMG_0101.jpg");  // a second of one name
  // The pipe carries a photo's extension, so the name cannot rule it out, just the file type can.
  // Opening a pipe for reading would block until something writes to it.
  ASSERT_EQ(::mkfifo(QFile::encodeName(dcim + "/100TEST/pipe.jpg").constData(), 0600), 0);
  // A real photo outside DCIM, so the link to it is refused for where it leads and not for what it
  // holds.
  QFile::copy(importcard::Fixture("IMG_0102.jpg"), fDir.path() + "/outside.jpg");
  ASSERT_TRUE(QFile::link(fDir.path() + "/outside.jpg", dcim + "/100TEST/out.jpg"));
  ASSERT_TRUE(QFile::link(dcim, dcim + "/101TEST/loop"));  // a folder link back up
  // Opening for writing creates the empty file, and the temporary QFile closes it at the end of
  // the statement.
  QFile(dcim + "/100TEST/notes.txt").open(QIODevice::WriteOnly);
  const BRImportContent::ScanResult scan = BRImportContent::scan(QVQtPath(dcim, true), true);
  QStringList names;
  for (BRImportItem* item : scan.items) {
    names << item->name;
    EXPECT_TRUE(item->key.isValid());
    EXPECT_GT(item->size, 0);
    item->Release();
  }
  EXPECT_EQ(names, (QStringList{"IMG_0101.jpg", "IMG_0102.jpg", "IMG_0103.jpg", "IMG_0101.jpg"}));
  // Pipe, outside link and loop make three; notes.txt is neither taken nor reported.
  ASSERT_EQ(scan.skipped.size(), 3) << scan.skipped.join("\n").toStdString();
  EXPECT_TRUE(scan.skipped.join("\n").contains("pipe.jpg: not a regular file"));
  EXPECT_TRUE(scan.skipped.join("\n").contains("out.jpg: a link out of the source"));
  EXPECT_TRUE(scan.skipped.join("\n").contains("a loop"));
}

TEST_F(ImportSources, EarlierImportsAreMarked) {
  const QString card = importcard::MakeCard(fDir.path());
  BRImportSourceManagerLinux::setTestVolumes({card});
  QVRef<BRImportSourceManagerLinux> manager(new BRImportSourceManagerLinux());
  const QString id = "volume:" + card;
  // Starts as true so that the check below proves the call wrote false, even though it returned an
  // error because no record is open yet.
  bool before = true;
  EXPECT_EQ(manager->alreadyImported("IMG_0101.jpg", QDateTime::currentDateTimeUtc(), before), 1026);
  EXPECT_FALSE(before);
  ASSERT_EQ(manager->initImportDuplicateDetector(fDir.path() + "/data/AlreadyImportedDB"), 0);
  ASSERT_EQ(manager->loadSourceContent(id, false, true), 0);
  QList<BRImportItem*> items;
  manager->getSourceItems(id, items);
  ASSERT_EQ(items.size(), 3);
  // The record is keyed by name and creation date. The content is then loaded again, and the items
  // fetched again, so that the flags read below were set with this entry present.
  ASSERT_EQ(manager->setAlreadyImported(items[1]->name, items[1]->creationDate), 0);
  for (BRImportItem* item : items) item->Release();
  ASSERT_EQ(manager->loadSourceContent(id, false, true), 0);
  manager->getSourceItems(id, items);
  // Item 1 is the one recorded, so it alone is unchecked and marked as already imported; the two
  // flags are opposites here.
  const bool checked[] = {true, false, true};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(items[i]->importChecked.load(), checked[i]) << i;
    EXPECT_EQ(items[i]->alreadyImported.load(), !checked[i]) << i;
  }
  // The filter off checks it again; on, unchecks it.
  manager->doNotImportDuplicates(id, false);
  // Read through the item fetched earlier, without another load: the filter changes the loaded
  // items in place.
  EXPECT_TRUE(items[1]->importChecked.load());
  manager->doNotImportDuplicates(id, true);
  EXPECT_FALSE(items[1]->importChecked.load());
  // Only checked keys are handed out by a session.
  ASSERT_EQ(manager->openImportSession(id), 0);
  QList<QVExploreKey> keys;
  ASSERT_EQ(manager->getAvailableItemsForImport(id, keys), 0);
  EXPECT_EQ(keys, (QList<QVExploreKey>{items[0]->key, items[2]->key}));
  EXPECT_EQ(manager->getListOfDevicesDoingDownload(), QStringList{id});
  // A source holds one listener at a time. The second is refused while the first is registered,
  // and removal needs just the source's id.
  QVRef<NullListener> one(new NullListener()), two(new NullListener());
  EXPECT_EQ(manager->addImporterListener(id, one.get()), 0);
  EXPECT_EQ(manager->addImporterListener(id, two.get()), 1005);
  EXPECT_EQ(manager->removeImporterListener(id), 0);
  EXPECT_EQ(manager->closeImportSession(id), 0);
  EXPECT_TRUE(manager->getListOfDevicesDoingDownload().isEmpty());
  for (BRImportItem* item : items) item->Release();
}

TEST_F(ImportSources, DamagedRecordIsSetAside) {
  const QString path = fDir.path() + "/AlreadyImportedDB";
  {
    // The inner scope closes the file, so its bytes are on disk before the detector opens it.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
  }
  QVImportDuplicateDetector detector;
  // Damage does not make open fail: the bad file is moved to the .damaged name and an empty record
  // takes its place.
  ASSERT_EQ(detector.open(path), 0);
  EXPECT_TRUE(QFile::exists(path + ".damaged"));
  // Said once: photos imported before are offered again.
  const QString note = detector.takeDamageNote();
  EXPECT_TRUE(note.contains("offered again") && note.contains(path + ".damaged")) << note.toStdString();
  EXPECT_TRUE(detector.takeDamageNote().isEmpty());
  const QDateTime when = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
  EXPECT_FALSE(detector.alreadyImported("a.jpg", when));
  ASSERT_EQ(detector.setAlreadyImported("a.jpg", when), 0);
  EXPECT_TRUE(detector.alreadyImported("a.jpg", when));
  // One second's difference in the date makes it another photo, even under the same name.
  EXPECT_FALSE(detector.alreadyImported("a.jpg", when.addSecs(1)));
  detector.close();
  QVImportDuplicateDetector reopened;
  ASSERT_EQ(reopened.open(path), 0);
  EXPECT_TRUE(reopened.alreadyImported("a.jpg", when)) << "kept across opens";
  EXPECT_TRUE(reopened.takeDamageNote().isEmpty()) << "a sound record says nothing";
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
  // The mask drops the file type bits; what remains must be read and write for the owner and
  // nothing for others.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(ImportSources, SessionTakesItemsByKey) {
  QList<BRImportItem*> items;
  for (int i = 0; i < 3; ++i) {
    auto* item = new BRImportItem();
    // The keys come out as 1, 2, 1 for i = 0, 1, 2, and the middle item is the unchecked one.
    item->key = QVExploreKey(BRImportItem::kOriginImport, i == 2 ? 1 : i + 1);  // key 1 twice
    item->importChecked = i != 1;
    items << item;
  }
  BRDownloadSessionPrivate session("volume:/x");
  session.setItemsToDownload(items);
  QList<QVExploreKey> keys;
  session.getItemsToDownload(keys);
  // Both checked items are listed although they share key 1; the unchecked key 2 is left out.
  EXPECT_EQ(keys.size(), 2);
  // Each call removes one item from the session, the earliest with that key first. Key 1 therefore
  // gives items[0], then items[2], then null.
  BRImportItem* a = session.takeItem(items[0]->key);
  BRImportItem* b = session.takeItem(items[0]->key);
  EXPECT_EQ(a, items[0]);
  EXPECT_EQ(b, items[2]);
  EXPECT_EQ(session.takeItem(items[0]->key), nullptr);
  BRImportItem* unchecked = session.takeItem(items[1]->key);
  EXPECT_EQ(unchecked, items[1]) << "an unchecked item is still taken by key";
  // The list still holds two keys from the earlier call, so an empty result also shows that the
  // call replaces the contents instead of appending.
  session.getItemsToDownload(keys);
  EXPECT_TRUE(keys.isEmpty());
  // Two loops for two sets of references: one handed out by takeItem, the other from creating the
  // items.
  for (BRImportItem* item : {a, b, unchecked}) item->Release();
  for (BRImportItem* item : items) item->Release();
}

// The path utilities the import stands on: the volume that holds a path is the deepest mount
// holding it; a volume without a block device is not ejected (nobody is asked); a free name
// beside a taken one keeps its extension and never names an existing file.
TEST(ImportPathUtilities, FullVolumeRemoveDriveAndUniqueNames) {
  QTemporaryDir dir;
  const QString media = dir.path() + "/media";
  const QString card = media + "/CARD";
  QDir().mkpath(card + "/DCIM/100TEST");
  // CARD is mounted inside media, so a path on the card lies under both and the deeper mount has
  // to win. CARD also has an empty device, which the eject check below relies on.
  QVStorageVolumes::setSource([media, card] {
    return QList<QVStorageVolume>{QVStorageVolume("disk", media, "ext4", "/dev/sda2"),
                                  QVStorageVolume("CARD", card, "vfat", "")};
  });
  struct Case {
    QString path;
    QString volume;
  };
  // The card/../CARD path must be resolved before matching. CARDS begins with the same letters as
  // CARD but is another folder, so a plain text prefix would wrongly pick the card. A path under
  // neither mount, or an empty one, gives an empty volume.
  const QList<Case> cases{{card + "/DCIM/100TEST/IMG_0101.jpg", card},
                          {card + "/", card},
                          {card + "/../CARD/DCIM", card},
                          {media + "/other/file.jpg", media},
                          {media + "/CARDS/x.jpg", media},
                          {dir.path() + "/elsewhere", QString()},
                          {QString(), QString()}};
  for (const Case& c : cases)
    EXPECT_EQ(QVQtPathUtils::fullVolume(QVQtPath(c.path)).path(), c.volume) << c.path.toStdString();
  EXPECT_TRUE(QVQtPathUtils::fullVolume(QVQtPath(card + "/DCIM")).isFolder());
  EXPECT_FALSE(QVQtPathUtils::removeDrive(QVQtPath(card, true))) << "no block device: nothing to eject";
  EXPECT_FALSE(QVQtPathUtils::removeDrive(QVQtPath(dir.path() + "/elsewhere", true)));
  // The volume source is shared by the process and this test has no fixture to restore it. The
  // checks above are all EXPECT, which do not leave the test, so this line is reached even when
  // one fails.
  QVStorageVolumes::setSource({});

  const QString folder = card + "/DCIM/100TEST";
  EXPECT_EQ(QVQtPathUtils::createPathWithUniqueName(QVQtPath(folder, true), "IMG_0101.jpg", true).path(),
            folder + "/IMG_0101.jpg")
      << "a free name is itself";
  // Creates the file so that the same request now meets a taken name.
  QFile taken(folder + "/IMG_0101.jpg");
  ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
  taken.close();
  const QVQtPath other = QVQtPathUtils::createPathWithUniqueName(QVQtPath(folder, true), "IMG_0101.jpg", true);
  // The exact form of the new name is left open: it must differ, keep the stem and extension, and
  // not exist yet.
  EXPECT_NE(other.path(), folder + "/IMG_0101.jpg");
  EXPECT_TRUE(other.path().startsWith(folder + "/IMG_0101")) << other.path().toStdString();
  EXPECT_TRUE(other.path().endsWith(".jpg")) << other.path().toStdString();
  EXPECT_FALSE(QFileInfo::exists(other.path()));
  // An empty name, the folder itself, its parent and a name with a separator are not plain file
  // names; each gives an empty path, so callers must check for that.
  for (const QString& bad : {QString(), QString("."), QString(".."), QString("a/b.jpg")})
    EXPECT_TRUE(QVQtPathUtils::createPathWithUniqueName(QVQtPath(folder, true), bad, true).path().isEmpty())
        << bad.toStdString();
  EXPECT_TRUE(QVQtPathUtils::createPathWithUniqueName(QVQtPath(), "IMG.jpg", true).path().isEmpty());
}
