// The expected a derived model (the resize module's) replaces: declared virtual in the order it
// relies on, and reached through the base classes by a recording subclass.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "QVCoreImage.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackCreateImageParams.h"
#include "QVCoreStackMips.h"
#include "QVCoreViewDataProvider.h"
#include "StackModelTestSupport.h"

using namespace stackmodeltest;

namespace {

// The virtual-table offset a pointer to a virtual member holds (the Itanium C++ ABI of GCC and
// clang: the offset plus one); -1 for a member that is not virtual.
template <class Member>
long SlotOffset(Member member) {
  static_assert(sizeof(Member) == 2 * sizeof(long), "a pointer to a member function of two words");
  long words[2];
  std::memcpy(words, &member, sizeof words);
  return (words[0] & 1) ? words[0] - 1 : -1;
}

void ExpectRising(const std::vector<std::pair<const char*, long>>& expected) {
  long previous = -1;
  for (const auto& [name, offset] : expected) {
    SCOPED_TRACE(name);
    EXPECT_GE(offset, 0) << "not virtual";
    EXPECT_GT(offset, previous) << "out of order";
    previous = offset;
  }
}

TEST(StackSlotOrder, TheSlotsADerivedModelReplacesStandInItsOrder) {
  using C = QVCoreStackCtrlr;
  ExpectRising({
      {"createImage", SlotOffset(&C::createImage)},
      {"origImageRectAt100", SlotOffset(&C::origImageRectAt100)},
      {"filteredImageRectAt100", SlotOffset(&C::filteredImageRectAt100)},
      {"primeBaseImages", SlotOffset(&C::primeBaseImages)},
      {"orientation", SlotOffset(&C::orientation)},
      {"applyImageToBaseImage", SlotOffset(&C::applyImageToBaseImage)},
      {"rotate", SlotOffset(&C::rotate)},
      {"rotateDirection", SlotOffset(&C::rotateDirection)},
      {"createCopy", SlotOffset(&C::createCopy)},
      {"baseImageForMag", SlotOffset(&C::baseImageForMag)},
      {"makeCropBundle", SlotOffset(&C::makeCropBundle)},
      {"cropBundle", SlotOffset(&C::cropBundle)},
      {"makeUnique", SlotOffset(&C::makeUnique)},
      {"configureModel", SlotOffset(&C::configureModel)},
      {"configureImage", SlotOffset(&C::configureImage)},
      {"configureNonRaw", SlotOffset(&C::configureNonRaw)},
      {"configureInfo", SlotOffset(&C::configureInfo)},
      {"didConfigure", SlotOffset(&C::didConfigure)},
      {"createNamedImage", SlotOffset(&C::createNamedImage)},
  });
  // The data provider's five expected come first, after the destructor and the counting.
  using P = QVCoreViewDataProvider;
  ExpectRising({{"AddRef", SlotOffset(&P::AddRef)},
                {"Release", SlotOffset(&P::Release)},
                {"createImage", SlotOffset(&P::createImage)},
                {"origImageRectAt100", SlotOffset(&P::origImageRectAt100)},
                {"filteredImageRectAt100", SlotOffset(&P::filteredImageRectAt100)},
                {"imageLoaded", SlotOffset(&P::imageLoaded)},
                {"invalidateCache", SlotOffset(&P::invalidateCache)},
                {"primeBaseImages", SlotOffset(&C::primeBaseImages)}});
  ExpectRising({{"layer createCopy", SlotOffset(&QVCoreStackLayer::createCopy)},
                {"layer createDuplicate", SlotOffset(&QVCoreStackLayer::createDuplicate)}});
  EXPECT_GE(SlotOffset(&QVCoreStackMips::createNewEntry), 0);
  EXPECT_GE(SlotOffset(&QVCoreStackBundle::canDisable), 0);
}

// Records each replaced slot it is reached through, then does what the base does.
class RecordingStack : public PCStackCtrlr {
 public:
  std::vector<std::string>* calls = nullptr;
  explicit RecordingStack(std::vector<std::string>* out) : calls(out) {}

  int createImage(QVCoreStackCreateImageParams& p, QVCoreImage*& i) override {
    return log("createImage", PCStackCtrlr::createImage(p, i));
  }
  _QVRectF origImageRectAt100() override {
    log("origImageRectAt100", 0);
    return PCStackCtrlr::origImageRectAt100();
  }
  _QVRectF filteredImageRectAt100() override {
    log("filteredImageRectAt100", 0);
    return PCStackCtrlr::filteredImageRectAt100();
  }
  int primeBaseImages() override { return log("primeBaseImages", PCStackCtrlr::primeBaseImages()); }
  QVMetaDataOrientation orientation() const override {
    const_cast<RecordingStack*>(this)->log("orientation", 0);
    return PCStackCtrlr::orientation();
  }
  int makeCropBundle(QVCoreStackBundle*& b) override { return log("makeCropBundle", PCStackCtrlr::makeCropBundle(b)); }
  int configureModel() override { return log("configureModel", PCStackCtrlr::configureModel()); }
  int didConfigure() override { return log("didConfigure", PCStackCtrlr::didConfigure()); }
  int createCopy(QVCoreStackCtrlr*& out) const override {
    const_cast<RecordingStack*>(this)->log("createCopy", 0);
    return PCStackCtrlr::createCopy(out);
  }

 private:
  int log(const char* name, int result) {
    calls->push_back(name);
    return result;
  }
};

class RecordingLayer : public QVCoreStackLayer {
 public:
  RecordingLayer(PCStackCtrlr* stack, std::vector<std::string>* out) : QVCoreStackLayer(stack), calls(out) {}
  int createCopy(QVCoreStackLayer*& out) const override {
    calls->push_back("layer createCopy");
    return QVCoreStackLayer::createCopy(out);
  }
  std::vector<std::string>* calls;
};

TEST(StackSlotOrder, ARecordingSubclassIsReachedThroughTheBaseClasses) {
  std::vector<std::string> calls;
  QVRef<RecordingStack> stack(new RecordingStack(&calls));
  QVCoreStackCtrlr* base = stack.get();
  base->configureModel();
  base->didConfigure();
  QVCoreStackCropInfo crop;
  crop.rect = {0, 0, 10, 10};
  base->setCropInfo(crop);  // makes the crop bundle through the slot
  QVCoreViewDataProvider* provider = base;
  provider->origImageRectAt100();
  provider->filteredImageRectAt100();
  QVCoreStackCreateImageParams params;
  QVCoreImage* image = nullptr;
  EXPECT_EQ(provider->createImage(params, image), 1026);  // no pixels
  QVRef<PCStackDocCtrlr> doc(new PCStackDocCtrlr());
  QVRef<RecordingLayer> layer(new RecordingLayer(stack.get(), &calls));
  doc->addLayer(layer.get(), -1);
  QVCoreStackDocCtrlr* copy = nullptr;
  ASSERT_EQ(doc->createCopy(true, &copy), 0);
  QVRef<QVCoreStackDocCtrlr> keep(copy);
  for (const char* slot : {"configureModel", "didConfigure", "makeCropBundle", "origImageRectAt100",
                           "filteredImageRectAt100", "createImage", "layer createCopy", "createCopy"}) {
    EXPECT_NE(std::find(calls.begin(), calls.end(), slot), calls.end()) << slot;
  }
}

}  // namespace
