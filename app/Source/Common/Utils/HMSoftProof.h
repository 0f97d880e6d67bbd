// The soft proof of one view: on or off, the screen it is shown on, and the stored proof settings
// (profile, intent, gamut warning, paper and ink) with what they build: the proof's colour cube,
// its profile and the paper's colour on screen.
#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>

#include "QVColorProfile.h"

class HMSettings;
class QVCoreStackSoftProof;

class HMSoftProof : public QObject {
 public:
  // The profile a fresh installation proofs against.
  static const char* const kDefaultProfileName;
  // The proof cube's points per axis.
  static constexpr int kCubeGrid = 32;

  explicit HMSoftProof(QObject* parent = nullptr);
  ~HMSoftProof() override;

  // The display's profile name (the screen's; empty: the colour layer's default display).
  void initialize(const QString& displayProfileName);
  bool isEnabled() const { return fEnabled; }
  void setEnabled(bool on) { fEnabled = on; }

  // The stored proof settings, shared by every object; each setter drops what was built.
  void setProofProfileName(const QString& name);
  // The stored name; none stored: the default if installed, else the first installed, else empty.
  QString proofProfileName() const;
  void setProofIntent(QVColorProfileRenderIntent intent);
  QVColorProfileRenderIntent proofIntent() const;
  // A gamut warning needs the paper and ink shown: on turns them on, and them off turns it off.
  void setGamutCheck(bool on);
  bool gamutCheck() const;
  void setSimulatePaperAndInk(bool on);
  bool simulatePaperAndInk() const;

  // Another screen drops what was built; the same name again keeps it.
  void setDisplayProfileName(const QString& name);
  QString displayProfileName() const { return fDisplayProfileName; }

  // The installed profiles' display names, then the printers' (a listing that fails is logged
  // and gives none).
  static QStringList profileNames();
  static QStringList iccProfileNames();
  static QStringList printerProfileNames();

  // Drops the built profile and cube; builds what is missing (a failure logged, what was built
  // kept): 0 or the colour layer's code.
  void resetProfiles();
  int updateProfiles();
  // The cube of kCubeGrid^3 entries of three floats (red fastest), null until built.
  CFDataRef proofCube() const { return fCube; }
  QVColorProfileRef proofProfile() const { return fProfile; }
  // White paper on screen through the proof (opaque white until built).
  QColor paperColor() const { return fPaper; }

  // Off: null and nothing built. On: what is missing built, and a new proof for the view (one
  // reference for the caller).
  QVCoreStackSoftProof* createStackSoftProof();

 private:
  int createDisplayProfile(QVColorProfileRef& out) const;

  bool fEnabled = false;
  CFDataRef fCube = nullptr;
  QVColorProfileRef fProfile = nullptr;
  QColor fPaper = QColor(255, 255, 255);
  HMSettings* fSettings;
  QString fDisplayProfileName;
};
