// The resize module's photo settings and presets over the real settings store and catalogue:
// settings pasted to the photo shown and to photos that are not open as one undo step that
// restores the former archives byte for byte (or removes those that were not there), photos no
// longer in the catalogue skipped and counted, another module's copy refused, a reset by part,
// and presets saved, listed, applied (one step) and updated; preset files from outside taken in
// whole or refused with why; the photo shown turned with its settings, one step each turn; settings
// without a size typed stored at the photo's own size.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QUuid>
#include <QImage>

#include "GDPaneTiling.h"
#include "GDStackBundleDocumentSize.h"
#include "GDStackBundleGalleryWrap.h"
#include "GDStackBundleTiling.h"
#include "GDUndoCmdPaste.h"
#include "GDStackDocBuilder.h"
#include "GDStackDocCtrlr.h"
#include "GDView.h"
#include "HMConstants.h"
#include "HMCopyPasteBuffer.h"
#include "HMImportPresetCmd.h"
#include "QVNDPresetFile.h"
#include "PhotoServicesSupport.h"
#include "QVExploreBaseItem.h"
#include "ResizeModuleSupport.h"
#include "QVNDUndoCmdSaveSettings.h"
#include "ZarvoDoubleLineEditBase.h"

namespace {

// Puts the photo catalogue and the copy buffer under the module fixture, so a test can compare two
// views of the same settings: Archive() is what the open photo's stack says now, Stored() is what
// the settings store holds for a photo's id. Comparing the two as bytes shows whether a step
// reached the store, only the open photo, or neither. A test gets its ids from Photo(), opens one
// of them, edits through the panes or the stack, and then runs the controller's command.
class ResizeModulePresets : public resizetest::ModuleFixture {
 protected:
  void SetUp() override {
    ModuleFixture::SetUp();
    apptest::StartCatalogue(QString::fromStdString(widgettest::HomePath()));
    HMCopyPasteBuffer::initialize();
  }
  // The module goes down first, while the buffer and the catalogue it works with are still up;
  // those two then close in the reverse of the order they were started in.
  void TearDown() override {
    ModuleFixture::TearDown();
    HMCopyPasteBuffer::shutdown();
    QVExploreService::shutdown();
  }
  // A catalogued photo of that size: its catalogue id.
  QString Photo(const QString& name, int width = 120, int height = 80) {
    // The file's name comes from the name given, so two photos in one test need different names: a
    // second with the same name would overwrite the first one's file.
    const QString dir = QString::fromStdString(widgettest::HomePath()) + "/Photos";
    QDir().mkpath(dir);
    const QString path = dir + "/" + name + ".jpg";
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(90, 140, 60));
    EXPECT_TRUE(image.save(path, "JPEG"));
    QVExploreKey key;
    // Cataloguing yields a key and the key yields the id. The settings calls here take the id,
    // while the export's builder in the last test takes the key.
    EXPECT_EQ(QVExploreService::sharedInstance()->catalogFileSync(QVQtPath(path), &key), 0);
    QString guid;
    EXPECT_EQ(QVExploreService::sharedInstance()->guidForKey(key, &guid), 0);
    return guid;
  }
  // What the store holds for the photo, byte for byte. An empty array means nothing is stored,
  // which is how the tests tell settings that were removed from settings stored at their defaults.
  static QByteArray Stored(const QString& guid) {
    CFDataRef data = nullptr;
    GDPhotoSettingsCache::sharedInstance()->settingForPhotoCopy(guid, data);
    // The copy handed out is the caller's to release. The reference lives until the function
    // returns, so the data is still there when its bytes are copied out.
    QVQtCF::Ref<CFDataRef> held(data);
    return data ? QVQtCF::toByteArray(data) : QByteArray();
  }
  // A stack over stored settings, to read what they say.
  static QVRef<GDStackCtrlr> StoredStack(const QString& guid) {
    // Goes through the store and a fresh stack, so what is read owes nothing to the photo open in
    // the controller. The model is configured before the archive is loaded into it.
    QVQtCF::Ref<CFDataRef> data(QVQtCF::createData(Stored(guid)));
    QVRef<GDStackCtrlr> stack(new GDStackCtrlr());
    stack->configureModel();
    EXPECT_EQ(stack->loadArchive(data.get()), 0);
    return stack;
  }
  // The photo shown given 2400 px, tiles 4 in wide and the wrap; its archive.
  QByteArray Edited() {
    // Value 0 of the pane is the output's width: after this the controller reports 2400.
    pane->setValue(0, 2400);
    view->tilingPane()->onOffChangedSlot(true);
    // The edit's signal is sent by hand, which takes the same path to the settings as a typed
    // value. The wrap below is set on the stack itself, past the panes.
    emit view->tilingPane()->widthEdit()->valueChanged(4);
    Stack()->galleryWrapBundle()->setEnabled(true);
    return Archive();
  }
};

// The open photo and the stored ones take different paths in a paste: a is checked through its
// live archive, b, c and d through the store. b has settings beforehand and c and d have none, so
// the undo must both put back old bytes and remove new entries.
TEST_F(ResizeModulePresets, APasteToTheOpenPhotoAndThreeOthersIsOneStepUndoneByteForByte) {
  const QString a = Photo("a"), b = Photo("b"), c = Photo("c"), d = Photo("d");
  // b had settings of its own before.
  {
    Open(120, 80, b);
    pane->setValue(0, 60);
    ASSERT_EQ(controller.apply(), 0);
  }
  const QByteArray formerB = Stored(b);
  ASSERT_FALSE(formerB.isEmpty());
  Open(120, 80, a);
  // Taken before the cancel below, which throws these edits away; it is what the paste must bring
  // back to a.
  const QByteArray pasted = Edited();
  ASSERT_EQ(controller.copySettings(), 0);
  EXPECT_TRUE(GDController::canPasteSettings());
  controller.cancel();  // the photo shown is back at its defaults
  const QByteArray before = Archive();
  KTZUndoStack* undo = controller.undoStack();
  const int steps = undo->count();
  QVQtCF::Ref<CFDataRef> copied(GDController::createCopiedSettings());
  // Starts at -1 so that the 0 expected later proves the paste wrote the count.
  int skipped = -1;
  // The true includes the photo shown, which is also named in the list as a. It must still come to
  // one step, not one for the photo shown and another for the rest.
  ASSERT_EQ(controller.pasteSettings("Paste Settings", copied.get(), true, {a, b, c, d}, nullptr, &skipped), 0);
  EXPECT_EQ(skipped, 0);
  EXPECT_EQ(undo->count(), steps + 1);
  EXPECT_EQ(Archive(), pasted);
  EXPECT_EQ(controller.outputWidth(), 2400);
  EXPECT_TRUE(view->tilingPane()->onOffChecked());  // the panes show what was pasted
  for (const QString& id : {b, c, d}) {
    QVRef<GDStackCtrlr> stored = StoredStack(id);
    EXPECT_TRUE(stored->tilingBundle()->enabled()) << id.toStdString();
    EXPECT_DOUBLE_EQ(stored->tilingBundle()->storedTileWidth(), 4.0);
    EXPECT_TRUE(stored->galleryWrapBundle()->enabled());
  }
  // One undo has to reach all four photos. c and d must end with no entry at all: default settings
  // left behind would be a non-empty array and fail here.
  undo->undo();
  EXPECT_EQ(Archive(), before);
  EXPECT_EQ(Stored(b), formerB);
  EXPECT_TRUE(Stored(c).isEmpty());
  EXPECT_TRUE(Stored(d).isEmpty());
  undo->redo();
  EXPECT_TRUE(StoredStack(c)->tilingBundle()->enabled());
}

// The controller keeps b's unapplied width of 60 while a is open. If the paste changed only the
// store, the later apply would write that 60 over it; the stored width of 2400 at the end shows
// the held edit was replaced too.
TEST_F(ResizeModulePresets, APasteReplacesWhatAPhotoHeldUnappliedHere) {
  const QString a = Photo("a"), b = Photo("b");
  Open(120, 80, b);
  pane->setValue(0, 60);  // b's unapplied edit
  Open(120, 80, a);
  const QByteArray pasted = Edited();
  QVQtCF::Ref<CFDataRef> data(QVQtCF::createData(pasted));
  // The false leaves the photo shown out of the paste, so b is its only target.
  ASSERT_EQ(controller.pasteSettings("Paste Settings", data.get(), false, {b}, nullptr), 0);
  ASSERT_EQ(controller.apply(), 0);
  // Apply stored a's settings and left b's pasted ones as they were.
  QVRef<GDStackCtrlr> stored = StoredStack(b);
  EXPECT_TRUE(stored->tilingBundle()->enabled());
  EXPECT_DOUBLE_EQ(stored->documentSizeBundle()->documentSize().resizeData().width, 2400.0);
}

TEST_F(ResizeModulePresets, PhotosNoLongerInTheCatalogueAreSkippedAndCounted) {
  QStringList ids;
  for (int i = 0; i < 6; ++i) ids << Photo(QStringLiteral("p%1").arg(i));
  ids << QStringLiteral("gone-1") << QStringLiteral("gone-2");
  Open(120, 80);
  const QByteArray pasted = Edited();
  QVQtCF::Ref<CFDataRef> data(QVQtCF::createData(pasted));
  // The command is pushed directly instead of through pasteSettings, to read its own counts.
  // Pushing runs it, so the result is there at once, and the stack keeps it for the undo below.
  auto* command = new GDUndoCmdPaste(data.get(), ids, nullptr);
  controller.undoStack()->pushCommand(command);
  EXPECT_EQ(command->result(), 0);
  EXPECT_EQ(command->pasted(), 6);
  EXPECT_EQ(command->skipped(), 2);
  // A skipped id must leave nothing in the store, or settings would collect under ids that no
  // photo has.
  EXPECT_TRUE(Stored(QStringLiteral("gone-1")).isEmpty());
  controller.undoStack()->undo();
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(Stored(ids[i]).isEmpty()) << i;
}

TEST_F(ResizeModulePresets, AnotherModulesCopyIsNotPasted) {
  Open(120, 80);
  QVRef<HMCopyPasteBuffer> buffer(HMCopyPasteBuffer::sharedInstanceAddRef());
  ASSERT_TRUE(buffer.get());
  // A well-formed property list whose one key is not a resize setting, so it is refused for what
  // it holds and not for being unreadable.
  const char* other = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>Exposure</key><real>1</real></dict></plist>";
  QVQtCF::Ref<CFDataRef> data(QVQtCF::createData(QByteArray(other)));
  buffer->setCopyOfSettings(data.get());
  EXPECT_FALSE(GDController::canPasteSettings());
  const int steps = controller.undoStack()->count();
  // The settings are handed over directly, although canPasteSettings has already said no: the
  // paste has to make the test itself. A refusal must not leave an empty step on the undo stack
  // either.
  EXPECT_EQ(controller.pasteSettings("Paste Settings", data.get(), true, {}, nullptr), 1016);
  EXPECT_EQ(controller.undoStack()->count(), steps);
}

TEST_F(ResizeModulePresets, AResetByPartIsOneStep) {
  Open(120, 80);
  const QByteArray defaults = Archive();
  Edited();
  const QByteArray edited = Archive();
  struct Case {
    GDStackPart part;
    bool tilingAfter;
    int widthAfter;
  } const cases[] = {{GDStackPartSize, true, 120}, {GDStackPartAll, false, 120}};
  // Resetting the size alone gives the width back as 120 and leaves the tiles on; resetting
  // everything turns them off as well. Each pass is undone, so both start from the same edited
  // settings.
  for (const Case& c : cases) {
    // The index is compared, not the count: the undo that ends the first pass leaves an undone
    // step which the next reset replaces, so the count could stay the same while the index still
    // rises by one.
    const int steps = controller.undoStack()->index();
    controller.resetPart(c.part);
    EXPECT_EQ(controller.undoStack()->index(), steps + 1) << c.part;
    EXPECT_EQ(Stack()->tilingBundle()->enabled(), c.tilingAfter) << c.part;
    EXPECT_EQ(controller.outputWidth(), c.widthAfter) << c.part;
    controller.undoStack()->undo();
    EXPECT_EQ(Archive(), edited) << c.part;
  }
  controller.resetPart(GDStackPartAll);
  EXPECT_EQ(Archive(), defaults);
}

TEST_F(ResizeModulePresets, PresetsSavedListedAppliedInOneStepAndUpdated) {
  Open(120, 80);
  const QByteArray poster = Edited();
  QString id;
  ASSERT_EQ(controller.saveAsPreset(QStringLiteral("Poster 200"), &id), 0);
  // A name of blanks only is refused, and the list of exactly one preset below shows that nothing
  // was saved under it.
  EXPECT_EQ(controller.saveAsPreset(QStringLiteral("  "), nullptr), 1005);
  const auto listed = GDController::presets();
  ASSERT_EQ(listed.size(), 1);
  EXPECT_EQ(listed[0].first, id);
  EXPECT_EQ(listed[0].second, QStringLiteral("Poster 200"));
  // Back to the defaults, so that applying the preset has something to change and its undo has a
  // different archive to return to.
  controller.cancel();
  const QByteArray before = Archive();
  const int steps = controller.undoStack()->index();
  ASSERT_EQ(controller.applyPreset(id), 0);
  EXPECT_EQ(controller.undoStack()->index(), steps + 1);
  EXPECT_EQ(controller.undoStack()->undoText(), QStringLiteral("Replace Preset 'Poster 200'"));
  EXPECT_EQ(Archive(), poster);
  controller.undoStack()->undo();
  EXPECT_EQ(Archive(), before);
  EXPECT_EQ(controller.applyPreset(QStringLiteral("no-such-preset")), 1005);
  // Updated with the defaults shown: applying it again gives them.
  ASSERT_EQ(controller.updatePreset(id), 0);
  // The preset now holds the defaults. The settings are changed away from them first, or the
  // comparison after applying would hold even if applying did nothing.
  Edited();
  ASSERT_EQ(controller.applyPreset(id), 0);
  EXPECT_EQ(Archive(), before);
}

TEST_F(ResizeModulePresets, APresetThatIsNotResizeSettingsIsRefusedAndChangesNothing) {
  Open(120, 80);
  const QByteArray before = Archive();
  // The key is one of the module's own, but its value comes from an entity declared in the
  // document. A check that looked only for a known key would let it through.
  const QByteArray entity =
      "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY big \"0123456789\">]><plist version=\"1.0\"><dict>"
      "<key>bundle_document_size_resize</key><string>&big;</string></dict></plist>";
  const QByteArray edit = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>Exposure</key><real>1</real>"
                          "</dict></plist>";
  // The settings shown with 2 << 20 = 2,097,152 blanks in front.
  const QByteArray large = QByteArray(2 << 20, ' ') + before;
  const QString category = GDController::presetCategory();
  ASSERT_FALSE(category.isEmpty());
  for (const QByteArray& data : {entity, edit, large}) {
    // The save command puts the data into the module's category directly, past saveAsPreset, and
    // the store accepts it. The refusal therefore has to come from applyPreset, each time it reads
    // a preset. The command is on no undo stack, so redo is called by hand.
    QVNDUndoCmdSaveSettings save(QStringLiteral("Hostile"), {HMConstants::kQVKTZPluginIDResize}, category, data,
                                 QString());
    save.redo();
    ASSERT_EQ(save.result(), 0);
    const int steps = controller.undoStack()->index();
    EXPECT_EQ(controller.applyPreset(save.presetID()), 1016) << data.left(60).toStdString();
    EXPECT_EQ(controller.undoStack()->index(), steps);
    EXPECT_EQ(Archive(), before);
  }
}

TEST_F(ResizeModulePresets, PresetFilesFromOutsideAreTakenInWholeOrRefusedWithWhy) {
  HMImportPresetCmd::setResizeSettingsCheck(&GDController::isResizeSettings);  // as at start-up
  // Both choosers take the place of a question to the user. The first answers with the module's
  // category for resize presets and declines others; the second keeps the closing text, which the
  // test compares word for word.
  QString summary;
  HMImportPresetCmd::Choosers choosers;
  choosers.category = [](bool resize, QString& uuid, QString& name) {
    uuid = resize ? GDController::presetCategory() : QString();
    name = QStringLiteral("My Resize Presets");
    return resize;
  };
  choosers.summary = [&summary](const QString&, const QString& text) { summary = text; };
  HMImportPresetCmd::setChoosersForTesting(choosers);
  Open(120, 80);
  const QByteArray poster = Edited();
  controller.cancel();
  const QString dir = QString::fromStdString(widgettest::HomePath()) + "/Incoming";
  QDir().mkpath(dir);
  // A preset file of these settings, as the module exports them unless told otherwise.
  const auto file = [&dir](const QString& name, const QByteArray& data, int usage = QVNDPresetWrapper::kUsageFilterPreset,
                           const QString& plugin = HMConstants::kQVKTZPluginIDResize) {
    QVRef<QVNDPresetWrapper> preset(new QVNDPresetWrapper(data, QString()));
    preset->setUuid(QUuid::createUuid().toString(QUuid::WithoutBraces));
    // The name given is also the file's name, and the summary reports each refusal by that file
    // name.
    preset->setName(name);
    preset->setUsage(usage);
    preset->setPluginIDs({plugin});
    const QString path = dir + "/" + name + ".qvr";
    EXPECT_EQ(QVNDPresetFile::write(preset.get(), path, nullptr, {}), 0);
    return path;
  };
  const auto rewrite = [](const QString& path, const QByteArray& bytes) {
    QFile out(path);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(bytes);
  };
  const QString good = file(QStringLiteral("Poster 200"), poster);
  QFile read(good);
  ASSERT_TRUE(read.open(QIODevice::ReadOnly));
  const QByteArray goodBytes = read.readAll();
  // Every kind of file a stranger could hand over, each refused with its reason.
  const QString entity = file(QStringLiteral("Entity"),
                              "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY big \"0123456789\">]>"
                              "<plist version=\"1.0\"><dict><key>a</key><string>&big;</string></dict></plist>");
  const QString outside = file(QStringLiteral("Outside"),
                               "<?xml version=\"1.0\"?><!DOCTYPE plist SYSTEM \"file:///etc/passwd\">"
                               "<plist version=\"1.0\"><dict><key>a</key><string>&ext;</string></dict></plist>");
  const QString editSettings = file(QStringLiteral("Edit settings"),
                                    "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>Exposure</key>"
                                    "<real>1</real></dict></plist>");
  // The settings inside are good resize settings; only the usage and the module named are
  // another's. The file has to be refused by what it says it is, even though its contents would
  // pass.
  const QString editPreset = file(QStringLiteral("Edit preset"), poster, QVNDPresetCategory::kUsagePreset,
                                  HMConstants::kQVKTZPluginIDDevelop);
  const QString large = file(QStringLiteral("Large"), poster);
  // The blanks go in before the last two bytes, so the file still begins and ends as the good one
  // does. At over 2,097,152 bytes it is past the 1 MB limit the summary names.
  rewrite(large, goodBytes.left(goodBytes.size() - 2) + QByteArray(2 << 20, ' ') + goodBytes.right(2));
  const QString damaged = file(QStringLiteral("Damaged"), poster);
  rewrite(damaged, goodBytes.left(goodBytes.size() / 2));
  const QString category = GDController::presetCategory();
  // Counted before the import, so the checks below ask for one more than there were and do not
  // depend on an empty category.
  const int held = int(GDController::presets().size());

  // The good file comes last, after six that are refused: one bad file must not end the import.
  // The summary lists the refusals in the order the files are given here.
  HMImportPresetCmd command({QVQtPath(entity), QVQtPath(outside), QVQtPath(editSettings), QVQtPath(editPreset),
                             QVQtPath(large), QVQtPath(damaged), QVQtPath(good)});
  command.redo();
  EXPECT_EQ(command.importedCount(), 1);
  EXPECT_EQ(summary, QStringLiteral("Imported 1 presets with 6 errors.\n\n"
                                    "Entity.qvr: not a resize preset\n"
                                    "Outside.qvr: not a resize preset\n"
                                    "Edit settings.qvr: not a resize preset\n"
                                    "Edit preset.qvr: not a resize preset\n"
                                    "Large.qvr: larger than 1 MB\n"
                                    "Damaged.qvr: not a preset file this version reads"));
  const auto listed = GDController::presets();
  ASSERT_EQ(listed.size(), held + 1);
  QString imported;
  for (const auto& [id, name] : listed)
    if (name == QStringLiteral("Poster 200")) imported = id;
  ASSERT_FALSE(imported.isEmpty());
  // Only what was taken in reached the category, and it applies as one step.
  QList<QVNDPresetWrapper*> members;
  // The members are read from the service as well as from the module's list, so a refused preset
  // that was stored but not listed would show. Each one handed out has to be released by the
  // caller.
  QVNDService::sharedInstance()->categoryMembersCopy(category, members);
  EXPECT_EQ(members.size(), held + 1);
  for (QVNDPresetWrapper* member : members) member->Release();
  const int steps = controller.undoStack()->index();
  ASSERT_EQ(controller.applyPreset(imported), 0);
  EXPECT_EQ(controller.undoStack()->index(), steps + 1);
  EXPECT_EQ(Archive(), poster);

  // Without the module's test of its settings nothing comes in as resize presets.
  HMImportPresetCmd::setResizeSettingsCheck({});
  // The same file that was taken in above, so the only difference is the absent check: with none
  // set the import refuses instead of letting everything in.
  HMImportPresetCmd again({QVQtPath(good)});
  again.redo();
  EXPECT_EQ(again.importedCount(), 0);
  // The choosers are kept beyond this test, and one of them refers to the local summary, so they
  // are cleared before it goes.
  HMImportPresetCmd::setChoosersForTesting({});
}

TEST_F(ResizeModulePresets, ThePhotoShownTurnsWithItsSettingsOneStepATurn) {
  EXPECT_EQ(controller.rotate(true), 1005);  // no photo
  const QString a = Photo("a");
  Open(120, 80, a);
  pane->setValue(0, 2400);
  view->tilingPane()->onOffChangedSlot(true);
  emit view->tilingPane()->widthEdit()->valueChanged(4);
  const QByteArray before = Archive();
  const int width = controller.outputWidth(), height = controller.outputHeight();
  const double tileWidth = Stack()->tilingBundle()->storedTileWidth(), tileHeight = Stack()->tilingBundle()->storedTileHeight();
  ASSERT_EQ(width, 2400);
  // With tiles of equal sides the swap checked below would pass without any turn having happened.
  ASSERT_NE(tileWidth, tileHeight);
  KTZUndoStack* undo = controller.undoStack();
  const int steps = undo->index();
  ASSERT_EQ(controller.rotate(true), 0);
  EXPECT_EQ(undo->index(), steps + 1);
  EXPECT_EQ(undo->undoText(), QStringLiteral("Rotate"));
  EXPECT_EQ(controller.turns(), 1);
  // The output stands on the picture turned; the tiles turn with it.
  EXPECT_EQ(controller.outputWidth(), height);
  EXPECT_EQ(controller.outputHeight(), width);
  EXPECT_DOUBLE_EQ(Stack()->tilingBundle()->storedTileWidth(), tileHeight);
  EXPECT_DOUBLE_EQ(Stack()->tilingBundle()->storedTileHeight(), tileWidth);
  // A second quarter turn makes a half turn, which puts the sides back as they were, so the width
  // alone could not tell it from no turn; the count of turns does. The turn back that follows
  // brings the count from 2 to 1 and is a step of its own, hence three undos.
  ASSERT_EQ(controller.rotate(true), 0);
  EXPECT_EQ(controller.turns(), 2);
  EXPECT_EQ(controller.outputWidth(), width);
  ASSERT_EQ(controller.rotate(false), 0);
  EXPECT_EQ(controller.turns(), 1);
  undo->undo();
  undo->undo();
  undo->undo();
  EXPECT_EQ(controller.turns(), 0);
  EXPECT_EQ(Archive(), before);
  // Applied, the turn is the photo's: opened again it stands turned, at the turned size.
  undo->redo();
  ASSERT_EQ(controller.apply(), 0);
  // Opened with the file's own 120 x 80, as before. That the output now has its sides swapped can
  // only come from the turn in the stored settings.
  Open(120, 80, a);
  EXPECT_EQ(controller.turns(), 1);
  EXPECT_EQ(controller.outputWidth(), height);
  EXPECT_EQ(controller.outputHeight(), width);

  // The view shows the picture as the settings stand: a quarter clockwise puts the left on top.
  GDView shown;
  // Two pixels are enough to tell the directions apart: red on the left and blue on the right
  // become red above blue after one turn clockwise.
  QImage picture(2, 1, QImage::Format_RGB32);
  picture.setPixel(0, 0, qRgb(255, 0, 0));
  picture.setPixel(1, 0, qRgb(0, 0, 255));
  shown.setImage(picture, QSize(200, 100));
  shown.setTurns(controller.turns());
  ASSERT_EQ(shown.image().size(), QSize(1, 2));
  EXPECT_EQ(shown.image().pixel(0, 0), qRgb(255, 0, 0));
  EXPECT_EQ(shown.image().pixel(0, 1), qRgb(0, 0, 255));
  // Turns are set, not added: 3 means three quarters clockwise from the picture as given, so its
  // right side, blue, is on top. Added to the 1 before it would make a full turn and show red
  // first.
  shown.setTurns(3);
  EXPECT_EQ(shown.image().pixel(0, 0), qRgb(0, 0, 255));
  shown.setTurns(0);
  EXPECT_EQ(shown.image(), picture);
}

TEST_F(ResizeModulePresets, SettingsAppliedWithoutASizeTypedRenderThePhotoAtItsOwnSize) {
  // A turn alone, or tiles alone: the settings stored name the photo's own size, which the
  // export's builder reads (a size of none it refuses as damaged).
  const QString turned = Photo("turned"), tiled = Photo("tiled");
  // Each photo gets one change that types no size, then goes the whole way to the export: applied,
  // looked up by its key, and built from what was stored.
  for (const QString& id : {turned, tiled}) {
    Open(120, 80, id);
    if (id == turned)
      ASSERT_EQ(controller.rotate(true), 0);
    else
      view->tilingPane()->onOffChangedSlot(true);
    ASSERT_EQ(controller.apply(), 0);
    QVExploreKey key;
    ASSERT_EQ(QVExploreService::sharedInstance()->keyForGuid(id, &key), 0);
    GDStackDocBuilder builder;
    ASSERT_EQ(builder.loadDoc(key), 0);
    GDStackDocCtrlr* built = nullptr;
    ASSERT_EQ(builder.createDocCtrlr(built), 0) << id.toStdString();
    // The builder hands the document over through a plain pointer; the reference takes it and
    // releases it at the end of the pass.
    QVRef<GDStackDocCtrlr> held(built);
    const _QVRect out = built->outputBounds();
    // The turned photo comes out as 80 x 120 and the tiled one as 120 x 80, so the size stored is
    // that of the picture as it stands after the turn.
    EXPECT_EQ(out.width, id == turned ? 80 : 120);
    EXPECT_EQ(out.height, id == turned ? 120 : 80);
  }
}

}  // namespace
