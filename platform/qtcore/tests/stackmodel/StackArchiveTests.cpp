// Settings archives: a default archive and one with a newer model's bundle kind, group and keys
// read and written again byte for byte; values applied; every outside fault refused with the
// stack left as it was; the mark of the groups a preset brought; and archives of the nodes a
// delegate chooses.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include <functional>
#include <utility>

#include "IQVCoreStackCreateArchiveDelegate.h"
#include "PCStackArchive.h"
#include "PCStackDocSnapShot.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackGroupSky.h"
#include "QVCoreStackSettingsFlags.h"
#include "QVCoreStatics.h"
#include "StackModelTestSupport.h"

using namespace stackmodeltest;

namespace {

// The archive's top dictionary, mutable throughout, for a test to put a newer model's keys in.
CFMutableDictionaryRef MutableRoot(const QByteArray& bytes) {
  // The Ref frees the CFData on return; the parsed list holds its own contents. The caller owns
  // the result and has to release it, which the tests do through a Ref. Mutable containers and
  // leaves are asked for because the tests write into nested arrays and dictionaries, not just the
  // root.
  QVQtCF::Ref<CFDataRef> data(QVQtCF::createData(bytes));
  return static_cast<CFMutableDictionaryRef>(const_cast<void*>(
      CFPropertyListCreateWithData(nullptr, data.get(), kCFPropertyListMutableContainersAndLeaves, nullptr, nullptr)));
}

// Goes through PCStackArchive::write rather than a bare serializer, so an edited archive has the
// writer's own layout and can be compared byte for byte with one the model writes. It is also used
// for contents the loader must refuse, so write has to accept those.
QByteArray Written(CFDictionaryRef root) {
  CFDataRef data = nullptr;
  EXPECT_EQ(PCStackArchive::write(root, data), 0);
  QByteArray bytes = Bytes(data);
  if (data) CFRelease(data);
  return bytes;
}

// Returns a pointer borrowed from root, good only while root lives and not to be released. The
// casts to mutable hold because MutableRoot parsed every container as mutable. Without a groups
// array, or without a group of that class id, the result is null.
CFMutableDictionaryRef GroupForm(CFMutableDictionaryRef root, const char* classID) {
  CFMutableArrayRef groups =
      static_cast<CFMutableArrayRef>(const_cast<void*>(CFDictionaryGetValue(root, CFSTR("groups"))));
  for (CFIndex i = 0; groups && i < CFArrayGetCount(groups); ++i) {
    auto* group = static_cast<CFMutableDictionaryRef>(const_cast<void*>(CFArrayGetValueAtIndex(groups, i)));
    // CFEqual takes no null, so each group in the array must carry a classID.
    if (CFEqual(CFDictionaryGetValue(group, CFSTR("classID")), Key(classID))) return group;
  }
  return nullptr;
}

// The caller owns the result. The value callbacks retain what is put in and retain the dictionary
// when a container built with them takes it, so a caller releases its own hold after adding it.
CFMutableDictionaryRef Dict() {
  return CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
}

// A delegate that leaves out the nodes of one class id and marks what it is handed.
class LeavingOut : public IQVCoreStackCreateArchiveDelegate {
 public:
  explicit LeavingOut(QString classID) : fClassID(std::move(classID)) {}
  // One test serves groups and bundles alike, since both are nodes with a class id. Refusing a
  // group takes its bundles with it.
  bool shouldCreateInfo(const QVCoreStackNode* node) const override { return node->classID() != fClassID; }
  void didCreateInfo(const QVCoreStackNode* node, CFMutableDictionaryRef info) const override {
    (void)node;
    // The key goes into the form that is about to be written, so finding it in the archive's bytes
    // proves that the delegate's edits reach the output.
    CFDictionarySetValue(info, CFSTR("chosen"), kCFBooleanTrue);
    ++told;
  }
  // Mutable because the interface's methods are const; it counts the nodes that were really given
  // a form.
  mutable int told = 0;

 private:
  QString fClassID;
};

TEST(StackArchive, ADelegateChoosesTheNodesAnArchiveHolds) {
  QVRef<PCStackDocCtrlr> doc = MakeDoc();
  QVCoreStackCtrlr* stack = doc->targetStackCtrlr();
  const QByteArray plain = ArchiveOf(stack);
  QVCoreStackGroup* develop = stack->groupWithClassID(QStringLiteral("develop"));
  ASSERT_NE(develop, nullptr);
  ASSERT_GT(develop->numBundles(), 0);
  const QString bundleKind = develop->bundleAtIndex(0)->classID();
  int nodes = 0;
  // Each group counts as one node plus one for each of its bundles, so two groups with one bundle
  // each give 4. That is the number of calls expected when nothing is left out.
  for (int g = 0; g < stack->numGroups(); ++g) nodes += 1 + stack->groupAtIndex(g)->numBundles();
  // The expected counts follow from the tree: leaving out a bundle kind costs one call, leaving
  // out a group costs the group and all its bundles. With 4 nodes and one bundle in develop, the
  // three cases give 4, 3 and 2. The second case needs the kind to occur just once in the default
  // stack.
  const struct {
    const char* what;
    QString leftOut;
    bool groupThere, bundleThere;
    int told;  // nodes handed to the delegate
  } cases[] = {{"every node", QStringLiteral("none of them"), true, true, nodes},
               {"a bundle kind", bundleKind, true, false, nodes - 1},
               {"a group", QStringLiteral("develop"), false, false, nodes - 1 - develop->numBundles()}};
  for (const auto& c : cases) {
    LeavingOut delegate(c.leftOut);
    CFDataRef data = nullptr;
    ASSERT_EQ(stack->createArchive(data, &delegate), 0) << c.what;
    const QByteArray bytes = Bytes(data);
    CFRelease(data);
    EXPECT_EQ(delegate.told, c.told) << c.what;
    // This must hold even with develop left out, so the default stack needs at least one node
    // outside that group.
    EXPECT_TRUE(bytes.contains("<key>chosen</key>")) << c.what;
    QVQtCF::Ref<CFMutableDictionaryRef> root(MutableRoot(bytes));
    ASSERT_TRUE(root) << c.what;
    CFMutableDictionaryRef group = GroupForm(root.get(), "develop");
    EXPECT_EQ(group != nullptr, c.groupThere) << c.what;
    // The kind is looked for as a string value anywhere in the archive, which also catches a
    // bundle written in the wrong place.
    const QByteArray kind = "<string>" + bundleKind.toUtf8() + "</string>";
    EXPECT_EQ(bytes.contains(kind), c.bundleThere) << c.what;
  }
  // Without a delegate the archive is what it always was.
  CFDataRef data = nullptr;
  ASSERT_EQ(stack->createArchive(data, nullptr), 0);
  EXPECT_EQ(Bytes(data), plain);
  CFRelease(data);
}

TEST(StackArchive, DefaultArchiveLoadsBackToTheSameBytes) {
  QVRef<PCStackDocCtrlr> doc = MakeDoc();
  const QByteArray first = ArchiveOf(doc->targetStackCtrlr());
  ASSERT_FALSE(first.isEmpty());
  EXPECT_TRUE(first.startsWith("<?xml"));
  // The load goes into a second, fresh document, so equal bytes come from the archive and not from
  // state the first document still holds.
  QVRef<PCStackDocCtrlr> other = MakeDoc();
  ASSERT_EQ(LoadArchive(other->targetStackCtrlr(), first), 0);
  EXPECT_EQ(ArchiveOf(other->targetStackCtrlr()), first);
  // The document's archive too.
  CFDataRef docArchive = nullptr;
  ASSERT_EQ(doc->createArchive(docArchive), 0);
  // Holds the archive to the end of the test, since it is loaded and then compared again below.
  QVQtCF::Ref<CFDataRef> keep(docArchive);
  ASSERT_EQ(other->loadArchive(docArchive), 0);
  CFDataRef again = nullptr;
  ASSERT_EQ(other->createArchive(again), 0);
  EXPECT_EQ(Bytes(again), Bytes(docArchive));
  CFRelease(again);
}

TEST(StackArchive, NewerKindsAndKeysRoundTripByteForByteAndKnownValuesApply) {
  QVRef<PCStackDocCtrlr> doc = MakeDoc();
  QVQtCF::Ref<CFMutableDictionaryRef> root(MutableRoot(ArchiveOf(doc->targetStackCtrlr())));
  ASSERT_TRUE(root);
  // A key of the archive itself, a bundle kind in the develop group with a key of its own, a key
  // of the raw filter and an item of a filter this model does not know, and a whole group.
  CFDictionarySetValue(root.get(), CFSTR("FutureArchiveKey"), CFSTR("kept"));
  CFMutableDictionaryRef develop = GroupForm(root.get(), "develop");
  ASSERT_NE(develop, nullptr);
  CFMutableArrayRef bundles =
      static_cast<CFMutableArrayRef>(const_cast<void*>(CFDictionaryGetValue(develop, CFSTR("bundles"))));
  // A bundle form with an unknown classID and settings of two types, text and number. The array
  // retains it on append, so the release that follows leaves the array as its owner.
  CFMutableDictionaryRef future = Dict();
  CFDictionarySetValue(future, CFSTR("classID"), CFSTR("future_bundle"));
  CFDictionarySetValue(future, CFSTR("FutureSetting"), CFSTR("x"));
  const double level = 0.25;
  QVQtCF::Ref<CFNumberRef> number(CFNumberCreate(nullptr, kCFNumberDoubleType, &level));
  CFDictionarySetValue(future, CFSTR("FutureLevel"), number.get());
  CFArrayAppendValue(bundles, future);
  CFRelease(future);
  // Index 0 is the tone and colour bundle, the one that holds the raw filter; the unknown bundle
  // was appended behind it.
  auto* tone = static_cast<CFMutableDictionaryRef>(const_cast<void*>(CFArrayGetValueAtIndex(bundles, 0)));
  auto* items = static_cast<CFMutableDictionaryRef>(const_cast<void*>(CFDictionaryGetValue(tone, CFSTR("items"))));
  auto* raw = static_cast<CFMutableDictionaryRef>(
      const_cast<void*>(CFDictionaryGetValue(items, CFSTR("QVCoreFilterRAWDecodeStage2"))));
  CFDictionarySetValue(raw, CFSTR("RAWDecodeFutureKey"), number.get());
  // 0.7 has no exact float form: as a float it is about 0.69999999. The model reads it as a float,
  // yet the archive must come out with the same bytes, so the number written has to be the one
  // that was read.
  const double exposure = 0.7;
  QVQtCF::Ref<CFNumberRef> exposureNumber(CFNumberCreate(nullptr, kCFNumberDoubleType, &exposure));
  CFDictionarySetValue(raw, CFSTR("ToneEnhancerExposure"), exposureNumber.get());
  QVQtCF::Ref<CFMutableDictionaryRef> futureItem(Dict());
  CFDictionarySetValue(futureItem.get(), CFSTR("Strength"), number.get());
  CFDictionarySetValue(items, CFSTR("QVCoreFilterFuture"), futureItem.get());
  CFMutableArrayRef groups =
      static_cast<CFMutableArrayRef>(const_cast<void*>(CFDictionaryGetValue(root.get(), CFSTR("groups"))));
  CFMutableDictionaryRef futureGroup = Dict();
  CFDictionarySetValue(futureGroup, CFSTR("classID"), CFSTR("future_group"));
  CFMutableArrayRef none = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
  CFDictionarySetValue(futureGroup, CFSTR("bundles"), none);
  CFRelease(none);
  CFDictionarySetValue(futureGroup, CFSTR("enabled"), kCFBooleanTrue);
  // Index 1 puts the unknown group behind the first one and ahead of the rest, so the round trip
  // has to keep its place in the order as well as its contents.
  CFArrayInsertValueAtIndex(groups, 1, futureGroup);
  CFRelease(futureGroup);
  const QByteArray written = Written(root.get());

  QVRef<PCStackDocCtrlr> other = MakeDoc();
  PCStackCtrlr* stack = other->targetStackCtrlr();
  ASSERT_EQ(LoadArchive(stack, written), 0);
  EXPECT_FLOAT_EQ(RawFilter(stack)->paramFloat(Key("ToneEnhancerExposure")), 0.7f);
  // The unknown kind is not dropped: it becomes a bundle object in its group, marked opaque, and
  // can be found by its class id like any other.
  QVCoreStackBundle* kept = stack->developGroup()->bundleWithClassID(QStringLiteral("future_bundle"));
  ASSERT_NE(kept, nullptr);
  EXPECT_TRUE(kept->isOpaque());
  EXPECT_EQ(ArchiveOf(stack), written);
  // A copy keeps them as well.
  QVCoreStackCtrlr* copy = nullptr;
  ASSERT_EQ(stack->createCopy(copy), 0);
  QVRef<QVCoreStackCtrlr> keepCopy(copy);
  EXPECT_EQ(ArchiveOf(copy), written);
}

TEST(StackArchive, OutsideFaultsAreRefusedAndTheStackStaysAsItWas) {
  QVRef<PCStackDocCtrlr> doc = MakeDoc();
  PCStackCtrlr* stack = doc->targetStackCtrlr();
  // A value away from its default makes a stack that was reset by a refused load differ from the
  // good archive, not only one that took in part of it.
  RawFilter(stack)->setParamFloat(Key("ToneEnhancerShadows"), 0.3f);
  const QByteArray good = ArchiveOf(stack);
  // The archive with one key's value replaced (blanks between the tags as the writer made them).
  auto replace = [&good](const char* key, const char* value, const char* by) {
    QString text = QString::fromUtf8(good);
    // The first group captures the key tag and the blanks behind it, and the old value is escaped
    // so that it matches literally. Only the value is swapped: for ToneEnhancerContrast, a real of
    // 0 becomes nan while the key and the layout stay.
    const QRegularExpression pattern(QStringLiteral("(<key>%1</key>\\s*)%2")
                                         .arg(QLatin1String(key), QRegularExpression::escape(QLatin1String(value))));
    // Without a match the text would come back unchanged as a valid archive, and the case would
    // test nothing.
    EXPECT_TRUE(pattern.match(text).hasMatch()) << key;
    return text.replace(pattern, QStringLiteral("\\1") + QLatin1String(by)).toUtf8();
  };
  auto insertBefore = [&good](const char* at, const char* text) {
    QByteArray bytes = good;
    return bytes.insert(bytes.indexOf(at), text);
  };
  // Replacing a whole array is easier on the parsed form than in the text, so this case is built
  // there and written out again.
  QVQtCF::Ref<CFMutableDictionaryRef> changed(MutableRoot(good));
  CFDictionarySetValue(changed.get(), CFSTR("groups"), CFSTR("none"));
  const QByteArray groupsAsText = Written(changed.get());
  // Each case has one thing wrong and is otherwise the good archive, apart from the last two,
  // which are no archive at all. The values replaced are the defaults as the writer spells them,
  // so a changed default has to be changed here too. Orientations run from 1 to 8, which makes 9
  // the first one past the range. The oversized case only adds blanks, so its length is the fault
  // and not its contents.
  struct Case {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"a float parameter as text", replace("ToneEnhancerContrast", "<real>0</real>", "<string>0.5</string>")},
      {"not a number", replace("ToneEnhancerContrast", "<real>0</real>", "<real>nan</real>")},
      {"infinite", replace("ToneEnhancerExposure", "<real>0</real>", "<real>+infinity</real>")},
      {"a bool as a number", replace("RAWDecodePickKey", "<false/>", "<integer>1</integer>")},
      {"an int with a fraction", replace("WhiteBalance", "<integer>0</integer>", "<real>2.5</real>")},
      {"the groups not a list", groupsAsText},
      {"an invalid orientation", replace("orientation", "<integer>1</integer>", "<integer>9</integer>")},
      {"entity declarations", insertBefore("<plist", "<!DOCTYPE plist [<!ENTITY e \"x\">]>\n")},
      {"no version", replace("QVStackArchiveVersion", "<integer>1</integer>", "<string>1</string>")},
      {"larger than the cap", good + QByteArray(int(PCStackArchive::kMaxArchiveBytes), ' ')},
      {"not a property list", QByteArray("settings bytes")},
      {"empty", QByteArray()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one stack, and it is compared after each load, so a change that slips in is
    // reported under the case that made it.
    EXPECT_EQ(LoadArchive(stack, c.bytes), 1005);
    EXPECT_EQ(ArchiveOf(stack), good);
  }
  // A binary property list of the same settings is no settings archive either.
  CFDictionaryRef root = nullptr;
  QVQtCF::Ref<CFDataRef> data(QVQtCF::createData(good));
  ASSERT_EQ(PCStackArchive::read(data.get(), root), 0);
  // The dictionary comes from a successful read of the good archive, so only the encoding differs
  // and the refusal must rest on the format.
  QVQtCF::Ref<CFDataRef> binary(CFPropertyListCreateData(nullptr, root, kCFPropertyListBinaryFormat_v1_0, 0, nullptr));
  CFRelease(root);
  EXPECT_EQ(stack->loadArchive(binary.get()), 1005);
  EXPECT_EQ(ArchiveOf(stack), good);
}

// Settings that would make an archive larger than the cap read takes are never written: the
// archive would not load again. Just under the cap, the archive is written and reads back.
TEST(StackArchive, AnArchivePastTheReadersCapIsNotWritten) {
  // Each x takes one byte in the file. Text 4096 bytes short of the cap leaves room for the header
  // and tags, so the archive fits. Text as long as the cap fills it alone, and the tags push the
  // archive past it, giving 1002.
  struct Case {
    CFIndex extra;  // bytes of text beside the version
    int written;
  } cases[] = {{PCStackArchive::kMaxArchiveBytes - 4096, 0}, {PCStackArchive::kMaxArchiveBytes, 1002}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extra);
    QVQtCF::Ref<CFMutableDictionaryRef> root(
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    int version = PCStackArchive::kVersion;
    QVQtCF::Ref<CFNumberRef> number(CFNumberCreate(nullptr, kCFNumberIntType, &version));
    // read refuses an archive without a proper version, so the case that fits needs one to load
    // back.
    CFDictionarySetValue(root.get(), PCStackArchive::kVersionKey, number.get());
    QVQtCF::Ref<CFStringRef> text(QVQtCF::createString(QString(qsizetype(c.extra), QLatin1Char('x'))));
    CFDictionarySetValue(root.get(), CFSTR("text"), text.get());
    CFDataRef archive = nullptr;
    EXPECT_EQ(PCStackArchive::write(root.get(), archive), c.written);
    // On refusal the out parameter must stay null, so a caller has nothing to release.
    EXPECT_EQ(archive != nullptr, c.written == 0);
    if (!archive) continue;
    CFDictionaryRef back = nullptr;
    EXPECT_EQ(PCStackArchive::read(archive, back), 0);
    if (back) CFRelease(back);
    CFRelease(archive);
  }
}

TEST(StackArchive, ASnapshotTakesOutAgainAGroupTheLayerHadNot) {
  QVRef<PCStackDocCtrlr> doc = MakeDoc();
  PCStackCtrlr* stack = doc->targetStackCtrlr();
  ASSERT_EQ(stack->effectsGroup(), nullptr);
  const QByteArray before = ArchiveOf(stack);
  PCStackDocSnapShot* snapshot = nullptr;
  // The snapshot names the effects group while the layer has none, so it has to record the
  // absence; that is what lets applying it remove the group later.
  ASSERT_EQ(doc->createSnapShot(0, {QStringLiteral("develop"), QStringLiteral("effects")}, snapshot), 0);
  QVRef<PCStackDocSnapShot> keep(snapshot);
  QVCoreStackBundle* curves = nullptr;
  // Making the curves bundle also creates the effects group that holds it, which is checked before
  // the snapshot is applied.
  ASSERT_EQ(stack->makeCurvesBundle(curves), 0);
  RawFilter(stack)->setParamFloat(Key("ToneEnhancerContrast"), 0.5f);
  ASSERT_NE(stack->effectsGroup(), nullptr);
  ASSERT_EQ(doc->applySnapShot(0, snapshot), 0);
  EXPECT_EQ(stack->effectsGroup(), nullptr);
  EXPECT_EQ(ArchiveOf(stack), before) << "the layer as it was, byte for byte";
  // Applied again over a layer without the group: nothing to take out.
  ASSERT_EQ(doc->applySnapShot(0, snapshot), 0);
  EXPECT_EQ(ArchiveOf(stack), before);
}

TEST(StackArchive, MergeKeepsWhatTheArchiveDoesNotHoldAndLoadReplacesIt) {
  QVRef<PCStackDocCtrlr> source = MakeDoc();
  PCStackCtrlr* preset = source->targetStackCtrlr();
  RawFilter(preset)->setParamFloat(Key("ToneEnhancerContrast"), 0.5f);
  const QByteArray presetArchive = ArchiveOf(preset);

  QVRef<PCStackDocCtrlr> doc = MakeDoc();
  PCStackCtrlr* stack = doc->targetStackCtrlr();
  // The curves bundle sits in an effects group that the preset archive lacks. It is what tells the
  // two calls apart: a merge leaves it, a load removes the group.
  QVCoreStackBundle* curves = nullptr;
  ASSERT_EQ(stack->makeCurvesBundle(curves), 0);
  QVQtCF::Ref<CFDataRef> data(QVQtCF::createData(presetArchive));
  ASSERT_EQ(doc->mergeArchive(0, data.get()), 0);
  EXPECT_FLOAT_EQ(RawFilter(stack)->paramFloat(Key("ToneEnhancerContrast")), 0.5f);
  EXPECT_NE(stack->effectsGroup(), nullptr);
  EXPECT_EQ(stack->effectsGroup()->numBundles(), 1);
  ASSERT_EQ(doc->loadArchive(data.get()), 0);
  EXPECT_EQ(stack->effectsGroup(), nullptr);
  EXPECT_EQ(ArchiveOf(stack), presetArchive);
  // The tone and colour bundle kept its object through both (panes hold it).
  EXPECT_EQ(stack->colorToneBundle(), stack->developGroup()->bundleAtIndex(0));
}

TEST(StackArchive, APresetsBundlesMarkTheirGroupAsAPresetsAndOtherSettingsClearTheMark) {
  // A preset holding a sky (and the develop settings every archive holds), and one without a sky.
  QVRef<PCStackDocCtrlr> source = MakeDoc();
  PCStackCtrlr* from = source->targetStackCtrlr();
  const QByteArray withoutSky = ArchiveOf(from);
  QVCoreStackGroupSky* sourceSky = nullptr;
  ASSERT_EQ(from->makeSkyGroup(sourceSky), 0);
  QVCoreStackBundle* bundle = nullptr;
  ASSERT_EQ(from->createBundleInstance(PCModel::kBundleSky, bundle), 0);
  ASSERT_EQ(from->insertBundleAtIndex(sourceSky, bundle, -1), 0);
  // The creating call's reference is dropped once the group holds the bundle.
  bundle->Release();
  const QByteArray withSky = ArchiveOf(from);

  QVRef<PCStackDocCtrlr> doc = MakeDoc();
  PCStackCtrlr* stack = doc->targetStackCtrlr();
  QVCoreStackGroupSky* sky = nullptr;
  ASSERT_EQ(stack->makeSkyGroup(sky), 0);
  // The snapshots cover the sky group alone, so undo and redo below act on its bundles and its
  // mark.
  const QVCoreStackDocGroupIDs groups{PCModel::groupClassID(PCModel::kGroupSky)};
  PCStackDocSnapShot* before = nullptr;
  ASSERT_EQ(doc->createSnapShot(0, groups, before), 0);
  QVRef<PCStackDocSnapShot> keepBefore(before);
  QVQtCF::Ref<CFDataRef> preset(QVQtCF::createData(withSky)), plain(QVQtCF::createData(withoutSky));
  ASSERT_EQ(doc->mergeArchive(0, preset.get()), 0);
  ASSERT_EQ(sky->numBundles(), 1);
  EXPECT_TRUE(sky->isPreset());
  // The preset's archive holds develop settings too, so that group is marked along with the sky.
  EXPECT_TRUE(stack->developGroup()->isPreset());
  PCStackDocSnapShot* after = nullptr;
  ASSERT_EQ(doc->createSnapShot(0, groups, after), 0);
  QVRef<PCStackDocSnapShot> keepAfter(after);

  // The steps run in this order on one stack, each starting from what the last one left. The
  // preset without a sky keeps the mark that redo brought back, since it does not touch that
  // group. Pasting and loading use the very bytes of the preset and still clear the mark: the way
  // the settings arrive decides, not their contents.
  const struct {
    const char* step;
    std::function<int()> run;
    bool marked;
  } steps[] = {
      {"undone", [&] { return doc->applySnapShot(0, before); }, false},
      {"redone", [&] { return doc->applySnapShot(0, after); }, true},
      {"a preset without a sky", [&] { return doc->mergeArchive(0, plain.get()); }, true},
      {"pasted", [&] { return doc->mergeArchiveFiltered(0, kQVSettingsAll, preset.get()); }, false},
      {"a preset again", [&] { return doc->mergeArchive(0, preset.get()); }, true},
      {"a photo's settings loaded", [&] { return doc->loadArchive(preset.get()); }, false},
  };
  for (const auto& s : steps) {
    ASSERT_EQ(s.run(), 0) << s.step;
    // sky is a borrowed pointer taken before the first step, so this check comes before it is used
    // again and ends the test if the group was replaced.
    ASSERT_EQ(stack->skyGroup(), sky) << s.step << ": the group object stays";
    EXPECT_EQ(sky->isPreset(), s.marked) << s.step;
  }
}

}  // namespace
