// The soft proof: its settings kept in the settings store, the proof's profile and cube built on
// demand from them through the colour layer, and the proof handed to a view.
#include "HMSoftProof.h"

#include <CoreFoundation/CoreFoundation.h>

#include "HMSettings.h"
#include "QVCoreStackSoftProof.h"
#include "QVLog.h"
#include "QVQtCF.h"

// Keeps the proof's choices in the shared settings store and caches here the profile and colour
// cube derived from them. Each setter writes the store and then drops the cache; updateProfiles
// rebuilds what is missing, and createStackSoftProof runs it before making a proof for a view. The
// cached profile and cube are references owned by this object and released in resetProfiles, which
// the destructor also calls. The store is common to all objects but the cache is not, so a setter
// clears only the cache of the object it is called on.
const char* const HMSoftProof::kDefaultProfileName = "sRGB IEC61966-2.1";

namespace {
// A failure of the colour layer is logged (a cancel is none).
void SoftProofLog(int err) {
  if (err != 0 && err != 1007) QV_LOG_EVENT(err);
}

// The display names of one profile list; its failure logged, that part left empty.
void SoftProofNames(int (*copyList)(CFArrayRef*), QStringList& names) {
  CFArrayRef listed = nullptr;
  const int err = copyList(&listed);
  // The listing may hand an array over even when it fails: it is ours.
  QVQtCF::Ref<CFArrayRef> list(listed);
  if (err) return SoftProofLog(err);
  for (CFIndex i = 0, count = list ? CFArrayGetCount(list.get()) : 0; i < count; ++i) {
    auto desc = static_cast<QVColorProfileDescRef>(const_cast<void*>(CFArrayGetValueAtIndex(list.get(), i)));
    const QString name = QVQtCF::toQString(QVColorProfileDescGetDisplayName(desc));
    // A profile without a display name is skipped, since the proof profile is stored and looked up
    // by name.
    if (!name.isEmpty()) names << name;
  }
}
}  // namespace

HMSoftProof::HMSoftProof(QObject* parent) : QObject(parent), fSettings(HMSettings::sharedInstance()) {}

HMSoftProof::~HMSoftProof() { resetProfiles(); }

void HMSoftProof::initialize(const QString& displayProfileName) { fDisplayProfileName = displayProfileName; }

QStringList HMSoftProof::iccProfileNames() {
  QStringList names;
  SoftProofNames(QVColorProfileGetICCProfilesCopy, names);
  return names;
}

QStringList HMSoftProof::printerProfileNames() {
  QStringList names;
  SoftProofNames(QVColorProfileGetPrinterProfilesCopy, names);
  return names;
}

QStringList HMSoftProof::profileNames() { return iccProfileNames() + printerProfileNames(); }

void HMSoftProof::setProofProfileName(const QString& name) {
  fSettings->setSoftProofProfileName(name);
  resetProfiles();
}

QString HMSoftProof::proofProfileName() const {
  const QString stored = fSettings->softProofProfileName();
  if (!stored.isEmpty()) return stored;
  const QStringList names = profileNames();
  if (names.contains(QString::fromLatin1(kDefaultProfileName))) return QString::fromLatin1(kDefaultProfileName);
  // On an empty list value(0) gives an empty string, where indexing would be out of range.
  return names.value(0);
}

void HMSoftProof::setProofIntent(QVColorProfileRenderIntent intent) {
  fSettings->setSoftProofRenderIntent(int(intent));
  resetProfiles();
}

QVColorProfileRenderIntent HMSoftProof::proofIntent() const {
  return QVColorProfileRenderIntent(fSettings->softProofRenderIntent());
}

void HMSoftProof::setGamutCheck(bool on) {
  fSettings->setSoftProofGamutCheck(on);
  // Only switching on reaches the other setting: switching the gamut check off leaves paper and
  // ink as they were.
  if (on) fSettings->setSoftProofSimulatePaperAndInk(true);
  resetProfiles();
}

bool HMSoftProof::gamutCheck() const { return fSettings->softProofGamutCheck(); }

void HMSoftProof::setSimulatePaperAndInk(bool on) {
  fSettings->setSoftProofSimulatePaperAndInk(on);
  if (!on) fSettings->setSoftProofGamutCheck(false);
  resetProfiles();
}

bool HMSoftProof::simulatePaperAndInk() const { return fSettings->softProofSimulatePaperAndInk(); }

void HMSoftProof::setDisplayProfileName(const QString& name) {
  // Returning early for the same name spares a rebuild of the cube, which does not depend on
  // anything else that changes here.
  if (name == fDisplayProfileName) return;
  fDisplayProfileName = name;
  resetProfiles();
}

// Both pointers are nulled after release, so repeated calls do no harm and updateProfiles sees
// what has to be built. The paper colour keeps its last value until a later build replaces it.
void HMSoftProof::resetProfiles() {
  if (fProfile) QVColorProfileRelease(fProfile);
  fProfile = nullptr;
  if (fCube) CFRelease(fCube);
  fCube = nullptr;
}

// A profile put in out belongs to the caller, who releases it. Success can still leave out null,
// when no display is named.
int HMSoftProof::createDisplayProfile(QVColorProfileRef& out) const {
  out = nullptr;
  // None named: the colour layer's own display profile.
  if (fDisplayProfileName.isEmpty()) return 0;
  QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(fDisplayProfileName));
  out = QVColorProfileCreateDeviceNamed(name.get());
  if (!out) {
    QV_LOG_EVENT(1002);
    return 1002;
  }
  return 0;
}

int HMSoftProof::updateProfiles() {
  QVColorProfileRef display = nullptr;
  // A display that cannot be made ends the call before anything is built, and there is nothing to
  // release yet.
  if (int err = createDisplayProfile(display)) return err;
  int err = 0;
  QVColorProfileRef working = nullptr;
  // The two are tested separately because a cube failure leaves the profile in place: the next
  // call then retries only the cube.
  if (!fProfile || !fCube) {
    if (!fProfile) {
      QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(proofProfileName()));
      err = QVColorProfileCreateWithName(name.get(), &fProfile);
      SoftProofLog(err);
    }
    working = QVColorProfileCreateStandard(kQVColorProfileStandardProPhoto22);
    // Without a proof profile the cube is not attempted, and the profile's error is the one
    // returned.
    if (err == 0 && !fCube) {
      err = QVColorProfileCreateRGBColorCubeSoftProof(working, fProfile, proofIntent(), display, kQVColorSpaceRGB,
                                                      gamutCheck(), simulatePaperAndInk(), kCubeGrid, &fCube);
      SoftProofLog(err);
    }
    if (err == 0) {
      // White paper as the proof shows it on this display.
      _QVVec3F white{1.0f, 1.0f, 1.0f};
      // The colour is converted in place. A failure here is logged but does not change the
      // returned code, and the paper colour then stays as it was.
      const int paper = QVColorProfileConvertColorSoftProofQVVec3F(working, fProfile, proofIntent(), display,
                                                                   simulatePaperAndInk(), &white);
      SoftProofLog(paper);
      if (paper == 0) fPaper.setRgbF(white.x, white.y, white.z, fPaper.alphaF());
    }
  }
  // Both temporary profiles are released on success and failure alike; either may be null, working
  // when nothing had to be built and display when none is named.
  if (working) QVColorProfileRelease(working);
  if (display) QVColorProfileRelease(display);
  return err;
}

QVCoreStackSoftProof* HMSoftProof::createStackSoftProof() {
  if (!fEnabled) return nullptr;
  // The result is not needed: the proof below is made from the stored name, intent and switches
  // rather than the cube, so it is created even after a failed build.
  updateProfiles();
  return QVCoreStackSoftProof::create(proofProfileName(), proofIntent(), simulatePaperAndInk(), gamutCheck());
}
