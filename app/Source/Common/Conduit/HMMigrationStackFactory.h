// The factory of edit stacks migrated from a host catalogue application: it turns the develop
// settings the host handed over for one photo into the bundles of the photo's edit stack.
#pragma once

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <atomic>
#include <string>

class LRDataPayload;
class PCStackCtrlr;
class QVBezierCurve;
class QVConfig;
class QVCoreStackBundle;

class HMMigrationStackFactory {
 public:
  // The global tone solved by matching the photo's render to the host's copy: exposure in stops,
  // the others on the tone bundle's -1..1 scale.
  struct ToneMatch {
    float exposure = 0.0f;
    float highlights = 0.0f;
    float midtones = 0.0f;
    float shadows = 0.0f;
    float contrast = 0.0f;
    float whites = 0.0f;
    float blacks = 0.0f;
  };

  static inline const QString kConfigLrMigration = QStringLiteral("LrMigration");
  static inline const QString kConfigLrMigrationLogging = QStringLiteral("LrMigration_LogLevel");

  // Registers loadConfig with the debug configuration; 0. The main window's start-up calls it once.
  static int init();
  // Takes the migration's log level from the configuration (null: unchanged).
  static void loadConfig(QVConfig* config);
  static int logLevel() { return sLogLevel.load(std::memory_order_relaxed); }

  // White balance, global colour, per-colour hue, saturation and luminance, and detail, from the
  // host's settings (the host's tone sliders are not read: the match decides the tone). rawTier1:
  // the photo is a raw the engine decodes with its camera's colour data (Kelvin white balance);
  // reference: the host's rendering (may be null). 0 or a maker's code.
  static int applyDevelop(PCStackCtrlr* stack, const LRDataPayload& payload, bool rawTier1, const QImage& reference);
  // The solved tone into the tone and colour bundle; 0 without a match, else 0 or a maker's code.
  static int applyRawMatch(PCStackCtrlr* stack, const ToneMatch* match);

  // Maps value linearly from fromA..fromB onto toA..toB (either range may descend; values outside
  // are extrapolated); -1 for an empty range.
  static float remap(float value, float fromA, float fromB, float toA, float toB);
  // The host's absolute white (Kelvin, tint on -1..1) as the relative temperature and tint of a
  // photo without camera colour data, measured on the reference: each clamped to -1..1 and cut to
  // three decimals. 0; 1005 for a null reference (both results 0).
  static int relativeTempTintFromKelvinTempTint(const QImage& reference, float kelvin, float tint, float& relTemp,
                                                float& relTint);
  // A relative value clamped to -1..1 and cut (toward zero) to three decimals.
  static float relativeValue(float value);

  // --- Geometry (HMMigrationStackFactoryCrop.cpp) ---
  // The host's crop ("isCropped", "CropLeft" ... as fractions of the photo as stored, "CropAngle"
  // in degrees, "pixelWidth" and "pixelHeight", the XMP "orientation") as the stack's crop record:
  // the rectangle in pixels of the photo as displayed, the straightening angle. 0 when the host
  // did not crop or gave no usable size (nothing changed), else the stack's code.
  static int applyCrop(PCStackCtrlr* stack, const LRDataPayload& payload);
  // The host's crop corners (fractions of the photo as stored, size its stored pixels), turned by
  // angle degrees about centre (fractions), as a rectangle of the photo as displayed in the
  // orientation; kept inside the displayed photo.
  static QRectF lrCropToZelkCrop(QSizeF size, int orientation, float left, float top, float right, float bottom,
                                 float angle, QPointF centre);
  // The orientation map every host position goes through: a point of the photo as stored (size
  // its stored pixels) where the photo as displayed in an EXIF orientation shows it. Codes
  // outside 1..8 count as 1.
  static QPointF orientedPoint(QPointF stored, QSizeF size, int orientation);
  // The displayed size of a stored size, and a turn of the stored photo as the displayed photo
  // shows it (a mirrored orientation turns the other way).
  static QSizeF orientedSize(QSizeF size, int orientation);
  static float orientedAngle(float degrees, int orientation);
  // The XMP orientation of the payload (1..8; anything else 1).
  static int xmpOrientation(const LRDataPayload& payload);

  // --- Looks (HMMigrationStackFactoryLooks.cpp) ---
  // Each makes its bundle only when the host's settings hold something to bring over; 0 or the
  // maker's code.
  // The host's tone curves (master, red, green, blue) into the tone-enhancer bundle's curves;
  // nothing for the "Linear" curve or the corner-to-corner identity.
  static int applyToneEnhancer(PCStackCtrlr* stack, const LRDataPayload& payload);
  // Black and white with its colour mix and grain, or the grain of a colour photo.
  static int applyBWAndFilmGrain(PCStackCtrlr* stack, const LRDataPayload& payload);
  static int applySplitTone(PCStackCtrlr* stack, const LRDataPayload& payload);
  // The host's vignette after the crop.
  static int applyVignette(PCStackCtrlr* stack, const LRDataPayload& payload);
  // A curve of the host's x, y pairs (0..255, y up) as a curve of the model (one reference); null
  // for fewer than two points or more than kMaxCurvePoints.
  static constexpr int kMaxCurvePoints = 200;
  static QVBezierCurve* loadLrCurve(int curveType, const QVariantList& points);
  // The grain picture the host's grain is shown with: the library's "Kodak® T-Max 3200" when it
  // holds it, else its first grain (empty without a library).
  static QString hostGrainName();

  // --- Lens and profile (HMMigrationStackFactoryLens.cpp) ---
  // The host's lens profile ("LensProfileFilename", the lens between parentheses) matched in the
  // lens database by maker and lens name, with the manual distortion, fall-off and fringe amounts.
  // 0 (also when nothing matches: the profile stays as it was), or the lookup's failure.
  static int applyLensCorrection(PCStackCtrlr* stack, const LRDataPayload& payload);
  // The host's camera profile ("CameraProfile", or the "Look" dictionary's "Name"; its maker
  // prefix read as ours) as the nearest of the profiles offered, else the standard rendering. 0.
  static int applyCameraProfile(PCStackCtrlr* stack, const LRDataPayload& payload);
  // The profile name applyCameraProfile chooses among the candidates for a host name (empty:
  // the standard rendering).
  static QString nearestCameraProfile(const QString& hostName, const QStringList& candidates);
  // Levenshtein distance of the upper-cased UTF-8 bytes.
  static unsigned int edit_distance(const QString& a, const QString& b);
  // Jaro similarity (0..1) of two byte strings, and Jaro-Winkler (a common prefix of up to four
  // bytes raises a similarity above 0.7).
  static double jaroDistance(const std::string& a, const std::string& b);
  static double jaroWinklerDistance(const std::string& a, const std::string& b);

  // --- Brushes (HMMigrationStackFactoryBrushes.cpp) ---
  // At most this many dabs of one mask are painted.
  static constexpr int kMaxDabs = 10000;
  // The host's brush corrections ("PaintBasedCorrections"): each an adjustment layer of its local
  // values whose mask is painted with the correction's dabs (placed in the photo as displayed, the
  // host's radius a share of the longer side, its centre weight as the brush's softness; a mask
  // value of 0 paints out). 0 or the first failing code.
  static int applyPaintBasedCorrections(PCStackCtrlr* stack, const LRDataPayload& payload);
  // The brush's feather (0 hard .. 1 soft) of the host's centre weight (1 .. 0).
  static float lrBrushCenterweightToFeather(float centerWeight);

  // --- Spots (HMMigrationStackFactoryRetouch.cpp) ---
  // The host's heal and clone spots ("RetouchAreas") as retouch strokes of the photo as stored: a
  // heal spot (or one of its dab strokes) fills from its surroundings, a clone spot (and a heal
  // of less than 90 % opacity) copies from the host's source point. 0 or the first failing code.
  static int applyRetouchCorrections(PCStackCtrlr* stack, const LRDataPayload& payload);

  // --- Radial and graduated filters (HMMigrationStackFactoryGradients.cpp) ---
  // At most this many corrections of one kind are brought over.
  static constexpr int kMaxCorrections = 1000;
  // A local correction's develop values (exposure in stops, the others on -1..1; the temperature
  // scaled down for a photo with relative white balance, absolute false) and its toning colour
  // as a new raw adjustment layer at the end of the adjustment group; 0 or the maker's code.
  static int makeAdjustmentsGroup(PCStackCtrlr* stack, const QVariantMap& correction, bool absolute,
                                  QVCoreStackBundle*& out);
  // Whether the host's white balance is absolute (a Kelvin temperature or tint, or a raw).
  static bool absoluteWhiteBalance(const LRDataPayload& payload);
  // The host's radial filters ("CircularGradientBasedCorrections": an ellipse of the photo as
  // stored, its angle and feather) and graduated filters ("GradientBasedCorrections": the points
  // of no and of full effect), each an adjustment layer masked by its bugs, placed in the photo as
  // displayed. 0 or the first failing code.
  static int applyRadialGradient(PCStackCtrlr* stack, const LRDataPayload& payload);
  static int applyHorizontalGradient(PCStackCtrlr* stack, const LRDataPayload& payload);
  // The photo's size as stored: "dimensions" of the EXIF ("4000x3000"), else "pixelWidth" and
  // "pixelHeight"; an empty size when neither is usable.
  static QSize hostPhotoSize(const LRDataPayload& payload);

  // Sets a number of the bundle's filter of the class (its first item when the class is empty),
  // clamped into the parameter's range; false when the bundle has no such filter or key.
  static bool setFilterFloat(QVCoreStackBundle* bundle, const QString& filterClass, const QString& key, float value);

 private:
  static inline std::atomic<int> sLogLevel{0};
};
