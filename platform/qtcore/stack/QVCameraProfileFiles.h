// The user's imported camera profiles: the folder they live in, the names it holds, the checked
// copy of a chosen ICC file into it and the colour matrix a held profile gives the develop.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include <QByteArray>
#include <QString>
#include <QStringList>

struct QVStackProfileTable;

class QVCameraProfileFiles {
 public:
  // Files larger than this are never read as a profile.
  static constexpr int64_t kMaxProfileBytes = int64_t(16) << 20;
  // Answers of importFile besides 0 and an errno code (EEXIST for a name the folder holds).
  enum : int {
    kNotInputOrDisplay = -1,  // not an input ('scnr') or display ('mntr') profile, or not named .icc/.icm
    kNotValid = -2            // damaged, too large, or not in an RGB colour space
  };

  // The folder of imported profiles: "CameraProfiles" in the user's data folder (under
  // ZELK_HOME when it is set), unless setFolder named another. Not created here.
  static QString folder();
  static void setFolder(const QString& path);

  // The names (file names) of the profiles the folder holds, sorted; none when it is missing.
  static QStringList names();

  // Checks ICC bytes: 0, kNotValid or kNotInputOrDisplay.
  static int checkProfile(const QByteArray& bytes);

  // Copies the ICC file at path into the folder under its own file name, never replacing a file
  // there: the file is read once (a regular file, no link, at most kMaxProfileBytes), checked,
  // written as a 0600 temporary file in the 0700 folder and linked under its name. 0 with the
  // name in outName, or the answer that refused it.
  static int importFile(const QString& path, QString& outName);

  // The matrix (row-major) from white-balanced camera RGB to XYZ under D50 of the held profile
  // named name, read through Little CMS at the three primaries, and, when the profile is more
  // than that matrix (its curves or tables bend it anywhere by more than 1/10,000), its whole
  // transform sampled on a cube (outTable, when asked for; null for a plain matrix profile). False
  // when the folder holds no usable profile of that name.
  static bool cameraToXYZ(const QString& name, std::array<double, 9>& outMatrix,
                          std::shared_ptr<const QVStackProfileTable>* outTable = nullptr);
};
