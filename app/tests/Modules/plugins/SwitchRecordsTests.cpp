// The switch request, the deactivation record and the document update message: the
// references each holds on presets, contexts, controllers, locations and tiles.
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "HMPluginConfig.h"
#include "HMPluginDeactivateInfo.h"
#include "HMPluginEvent.h"
#include "HMPluginSwitchInfo.h"
#include "HMUpdateMsg.h"
#include "KTZDocContextMap.h"
#include "KTZPreset.h"
#include "QVCoreStackDocCtrlr.h"
#include "QVPhotoLocation.h"

namespace {

// One of each counted object a request can hold, each with the test's own reference.
struct Counted {
  // Each object is made with new and starts at a count of 1, this struct's reference. The expected
  // counts below are therefore 1 plus the number of records holding the object.
  Counted()
      : preset(new KTZPreset()),
        contexts(new KTZDocContextMap()),
        controller(new QVCoreStackDocCtrlr()),
        location(new QVPhotoLocation(QVExploreKey(), QVQtPath(QStringLiteral("/p/a.jpg")), false)) {}
  // Gives back only the struct's own references. In the tests, Counted is declared before the
  // records that use it, so it is destroyed after them and the objects are still alive when those
  // records release theirs.
  ~Counted() {
    preset->Release();
    contexts->Release();
    controller->Release();
    location->Release();
  }
  // Plain pointers, each standing for one reference. Use the struct in place: a copy would release
  // the same references a second time.
  KTZPreset* preset;
  KTZDocContextMap* contexts;
  QVCoreStackDocCtrlr* controller;
  QVPhotoLocation* location;
};

TEST(HMPluginSwitchInfo, ADefaultRequestHoldsNothing) {
  HMPluginSwitchInfo request;
  EXPECT_TRUE(request.pluginID.isEmpty());
  EXPECT_TRUE(request.personalityID.isEmpty());
  EXPECT_TRUE(request.homePluginID.isEmpty());
  EXPECT_TRUE(request.stackPath.isEmpty());
  EXPECT_EQ(request.plugin, nullptr);
  EXPECT_EQ(request.preset, nullptr);
  EXPECT_EQ(request.docContexts, nullptr);
  EXPECT_EQ(request.docCtrlr, nullptr);
  EXPECT_TRUE(request.photos.isEmpty());
  EXPECT_TRUE(request.files.isEmpty());
  EXPECT_FALSE(request.smartFilter || request.automation || request.personalityOnly);
  HMPluginSwitchInfo named(QStringLiteral("com.example.module"));
  EXPECT_EQ(named.pluginID, QStringLiteral("com.example.module"));
  // init() on a request that already has an ID replaces it.
  named.init(QStringLiteral("other"));
  EXPECT_EQ(named.pluginID, QStringLiteral("other"));
}

TEST(HMPluginSwitchInfo, HoldsOneReferenceEachAndReleasesThemAtTheEnd) {
  Counted counted;
  {
    // The inner block ends the request's life while counted still lives, so the counts after it
    // show what the destructor gave back.
    HMPluginSwitchInfo request;
    request.setPreset(counted.preset);
    request.setPreset(counted.preset);  // the held one again: count unchanged
    request.setDocContexts(counted.contexts);
    request.setDocCtrlr(counted.controller);
    request.addDoc(counted.location, true, false);
    request.addDoc(counted.location, false, true);  // twice: two references
    request.addDoc(nullptr, false, false);          // no location: no reference
    EXPECT_EQ(counted.preset->RefCount(), 2);
    EXPECT_EQ(counted.contexts->RefCount(), 2);
    EXPECT_EQ(counted.controller->RefCount(), 2);
    // The test's reference plus one for each of the two entries naming the location: 1 + 2 = 3.
    EXPECT_EQ(counted.location->RefCount(), 3);
    // The call without a location still adds an entry, so there are three entries but only two
    // references. ASSERT stops the test here rather than letting the lines below index past the
    // end.
    ASSERT_EQ(request.photos.size(), 3);
    EXPECT_TRUE(request.photos[0].target);
    EXPECT_TRUE(request.photos[1].asLayer);
    EXPECT_EQ(request.photos[2].location, nullptr);
  }
  EXPECT_EQ(counted.preset->RefCount(), 1);
  EXPECT_EQ(counted.contexts->RefCount(), 1);
  EXPECT_EQ(counted.controller->RefCount(), 1);
  EXPECT_EQ(counted.location->RefCount(), 1);
}

TEST(HMPluginSwitchInfo, ACopyKeepsItsOwnReferences) {
  Counted counted;
  // On the heap so that it can be deleted halfway, while the two copies made from it are still in
  // use.
  auto* first = new HMPluginSwitchInfo(QStringLiteral("com.example.module"));
  first->personalityID = QStringLiteral("persona");
  first->files = {QVQtPath(QStringLiteral("/p/f.jpg"))};
  first->personalityOnly = true;
  first->setPreset(counted.preset);
  first->setDocContexts(counted.contexts);
  first->setDocCtrlr(counted.controller);
  first->addDoc(counted.location, true, false);
  HMPluginSwitchInfo copy(*first);
  HMPluginSwitchInfo assigned;
  assigned = *first;
  // Going through a reference keeps the self-assignment from being written as one, which some
  // compilers warn about.
  const HMPluginSwitchInfo& alias = assigned;
  assigned = alias;  // assigning itself keeps everything
  // Four holders: the test, first, copy and assigned. The self-assignment has neither added nor
  // lost one.
  EXPECT_EQ(counted.preset->RefCount(), 4);
  EXPECT_EQ(counted.location->RefCount(), 4);
  delete first;
  EXPECT_EQ(counted.preset->RefCount(), 3);
  EXPECT_EQ(counted.contexts->RefCount(), 3);
  EXPECT_EQ(counted.controller->RefCount(), 3);
  EXPECT_EQ(counted.location->RefCount(), 3);
  for (const HMPluginSwitchInfo* request : {&copy, &assigned}) {
    EXPECT_EQ(request->pluginID, QStringLiteral("com.example.module"));
    EXPECT_EQ(request->personalityID, QStringLiteral("persona"));
    EXPECT_EQ(request->files.size(), 1);
    EXPECT_TRUE(request->personalityOnly);
    // The same pointer, not an equal object: copies share the preset and differ only in holding
    // their own reference to it.
    EXPECT_EQ(request->preset, counted.preset);
    ASSERT_EQ(request->photos.size(), 1);
    EXPECT_EQ(request->photos.first().location, counted.location);
  }
  // Assigning an empty request drops what was held.
  assigned = HMPluginSwitchInfo();
  // Left are the test's reference and the one in copy.
  EXPECT_EQ(counted.preset->RefCount(), 2);
  EXPECT_EQ(counted.location->RefCount(), 2);
  EXPECT_TRUE(assigned.photos.isEmpty());
}

TEST(HMPluginSwitchInfo, TravelsAsAMetaType) {
  Counted counted;
  HMPluginSwitchInfo request(QStringLiteral("com.example.module"));
  request.setPreset(counted.preset);
  {
    const QVariant value = QVariant::fromValue(request);
    // The variant stores a copy of the request, so the holders are the test, request and value.
    // The copy that value() returns on the next line is a temporary and ends with its statement.
    EXPECT_EQ(counted.preset->RefCount(), 3);
    EXPECT_EQ(value.value<HMPluginSwitchInfo>().pluginID, QStringLiteral("com.example.module"));
  }
  EXPECT_EQ(counted.preset->RefCount(), 2);
}

TEST(HMPluginDeactivateInfo, ACopyInAListenerOutlivesTheEmittersRecord) {
  Counted counted;
  // Declared outside the block so that it outlives record, as a listener's copy would.
  HMPluginDeactivateInfo kept;
  {
    HMPluginDeactivateInfo record;
    record.exitMode = kKTZExitModeApply;
    record.pluginID = QStringLiteral("com.example.module");
    record.setPreset(counted.preset);
    record.setDocCtrlr(counted.controller);
    EXPECT_EQ(record.docCtrlr(), counted.controller);
    EXPECT_EQ(counted.controller->RefCount(), 2);  // docCtrlr() takes no reference
    kept = record;
    HMPluginDeactivateInfo copied(record);
    // The test, record, kept and copied: 4. When the block ends, record and copied go, which
    // leaves 2.
    EXPECT_EQ(counted.preset->RefCount(), 4);
  }
  EXPECT_EQ(counted.preset->RefCount(), 2);
  EXPECT_EQ(counted.controller->RefCount(), 2);
  EXPECT_EQ(kept.exitMode, kKTZExitModeApply);
  EXPECT_EQ(kept.pluginID, QStringLiteral("com.example.module"));
  EXPECT_EQ(kept.preset, counted.preset);
  kept = HMPluginDeactivateInfo();
  EXPECT_EQ(counted.preset->RefCount(), 1);
  EXPECT_EQ(counted.controller->RefCount(), 1);
}

// The tile set's reference follows the same replace-and-retain step as the records above; the
// core makes no tile set for code outside it, so only the borrowed fields are checked here.
TEST(HMUpdateMsg, CopiesCarryTheDocumentAndRectangle) {
  // A made-up address with no document behind it. It works only because the message carries the
  // pointer without following it; taking a reference on doc in initialize(), a copy or the
  // destructor would touch invalid memory.
  HMDoc* document = reinterpret_cast<HMDoc*>(0x10);
  HMUpdateMsg message;
  EXPECT_EQ(message.doc, nullptr);
  EXPECT_EQ(message.tileSet, nullptr);
  // Four different numbers, so a mix-up of the checked fields would show.
  message.initialize(document, nullptr, _QVRect{1, 2, 30, 40});
  HMUpdateMsg first(message);
  HMUpdateMsg second;
  // Construction and assignment are chained and only the last message is checked, so a field lost
  // in either step fails below.
  second = first;
  EXPECT_EQ(second.doc, document);
  EXPECT_EQ(second.rect.x, 1);
  EXPECT_EQ(second.rect.height, 40);
  EXPECT_EQ(second.tileSet, nullptr);
  const QVariant value = QVariant::fromValue(second);
  EXPECT_EQ(value.value<HMUpdateMsg>().rect.width, 30);
}

TEST(HMPluginConfigAndEvent, StartWithTheirDefaults) {
  auto* config = new HMPluginConfig();
  EXPECT_FALSE(config->visibleModuleSelector());
  config->setVisibleModuleSelector(true);
  EXPECT_TRUE(config->visibleModuleSelector());
  config->Release();
  Counted counted;
  auto* event = new HMPluginEvent();
  EXPECT_EQ(event->type, 0);
  EXPECT_TRUE(event->info.pluginID.isEmpty());
  event->info.setPreset(counted.preset);
  // Drops the event's only reference. Its info member is destroyed with it, and that releases the
  // preset: 2 back to 1.
  event->Release();
  EXPECT_EQ(counted.preset->RefCount(), 1);
}

}  // namespace
