// The time-lapse builder: the photos checked and thinned, one rendered frame per photo from the
// preview service, flicker evened out and shaken frames dropped, each frame fitted to the movie,
// encoded, and the movie put beside the first photo under a free name; run in the foreground
// under the progress window or as a background task.
#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "QVExploreKey.h"
#include "QVProgress.h"
#include "QVQtPath.h"
#include "QVVideoTimeLapseSettings.h"

class HMTimelapseParams;
class QVBackgroundTaskMgr;
class QVExploreMediaItem;
class QVPreviewSvcParams;
class QWidget;

class HMTimelapse {
 public:
  // A frame the preview service has not given within this long counts as failed.
  static constexpr int kFrameWaitMs = 120000;
  // Preview jobs queued ahead of the encoder, per processor.
  static constexpr int kJobsAheadPerProcessor = 2;
  // The longest side of the frames measured for flicker and shake.
  static constexpr int kMeasureSide = 640;

  HMTimelapse();
  ~HMTimelapse();
  HMTimelapse(const HMTimelapse&) = delete;
  HMTimelapse& operator=(const HMTimelapse&) = delete;

  // ---- the photo filter ----
  // The photos of `photos` that may go into a movie whose source photo is `first`: same
  // orientation and proportions (within 0.01) as it, in their order. A photo of the sync service
  // stops the filter with 1088; a photo that cannot be read stops it with the catalogue's code.
  // `message` says what the user is told: the sync refusal, or, with no photo accepted, "There
  // are not enough valid photos to create a Time-Lapse.".
  static int filterPhotos(const QVExploreKey& first, const QList<QVExploreKey>& photos, QList<QVExploreKey>& valid,
                          QString& message);
  // The photo's width over height as it will appear (after the edit's crop and the
  // orientation), and its orientation; the file's metadata is read when the catalogue has no
  // size, and a file whose metadata gives none has ratio 0 (its proportions are not known, and
  // the filter does not hold it to the others'). 0 or a code.
  static int getAspectRatio(const QVExploreMediaItem* photo, int32_t& orientation, double& ratio);
  static bool compareAspectRatio(double a, double b, double tolerance) { return tolerance > std::abs(a - b); }
  static QString notEnoughValidPhotosText();
  static QString syncRefusedText();

  // ---- frame formatting ----
  // Where the whole source lies in the frame with letterbox bars, centred.
  static QRect letterboxRect(const QSize& source, const QSize& frame);
  // The part of the source that fills the frame when cropped to its proportions (ratios
  // rounded to three decimals).
  static QRect cropRect(const QSize& source, const QSize& frame);
  // Draws source into destination's rectangle rect (at the origin), fitted with bars or
  // cropped to fill. 1005 for a null image, 0 otherwise.
  static int formatFrame(const QImage& source, QImage& destination, bool letterbox, const QRect& rect);
  // The same with the record's letterbox flag and frame.
  static int formatFrame(const QImage& source, QImage& destination, const HMTimelapseParams& params);
  // Every channel of an 8-bit RGB image times factor (x factor + 0.5, clamped), in place.
  static void adjustExposure(QImage& image, float factor);
  // out = second x weight + first x (1 - weight), byte by byte over length bytes.
  static void blend(const uint8_t* first, const uint8_t* second, uint8_t* out, size_t length, float weight);

  // ---- naming, settings and frame arithmetic ----
  // The movie of a source photo: its folder and base name, " 1", " 2" ... while a file has the
  // name, then "." and the codec's extension.
  static QVQtPath createOutputPath(const QVQtPath& source, const HMTimelapseParams& params);
  // The encoder's settings of the record: 0, or 1025 for a codec, quality, resolution or rate
  // outside its list (the other fields still filled).
  static int createSettings(QVVideoTimeLapseSettings& settings, const HMTimelapseParams& params);
  // Below speed 1 every k-th photo is kept, k = 1 / speed rounded half away from zero.
  static int thinningStep(double speed);
  // The movie's frames for `photos` photos at a speed: photos x speed, truncated.
  static int totalFrames(int photos, double speed);
  // The photo (0-based) a frame shows: frame / speed, truncated above speed 1 and rounded half
  // away from zero at or below it; always within the list.
  static int photoOfFrame(int frame, double speed, int photos);

  // ---- the build ----
  // Makes the movie at params->outputFile (its final name written back when a free name next
  // to it was taken): 0; 1005 without a record, output path or valid speed; 1088 a photo of the
  // sync service; 1106 fewer than two usable photos; 1025 a setting outside its list; 1001 the
  // encoder did not start; 1002 the movie could not be written in its folder; 1079 its folder
  // has not the room a ProRes movie needs; 1003 fewer than two frames made or the encoder failed
  // (a full disk among them); 1007 cancelled through progress. threads: the
  // processors the build may use (1 in the background).
  int build(const QVExploreKey& first, const QList<QVExploreKey>& photos, int threads, HMTimelapseParams* params,
            QVProgressRef progress);
  // What the last build could not do, for the user (empty: nothing more than its code).
  QString failureText() const { return fFailureText; }
  // Of the last build: the frames encoded, the photos left out because no frame came or it
  // did not format, and the most frames held at once.
  int framesEncoded() const { return fFramesEncoded; }
  int framesSkipped() const { return fFramesSkipped; }
  int peakFramesHeld() const { return fPeakFramesHeld; }

  // The bytes a movie of `frames` frames will need where its size does not depend on the
  // pictures (ProRes); 0 where it cannot be told before (H.264).
  static uint64_t estimatedMovieBytes(const HMTimelapseParams& params, int frames);

  // The preview job of one photo at a size: one reference for the caller. 0, 1025 for an input
  // type outside 1 to 3, or the catalogue's code.
  static int createPreviewParams(const QVExploreKey& key, const HMTimelapseParams& params, const QSize& size,
                                 QVPreviewSvcParams*& out);

  // ---- run modes ----
  // Builds in the background (a task of taskMgr) when the record says so, else in the
  // foreground on a thread of its own under the progress window, whose failures are shown.
  static int run(const QVExploreKey& first, const QList<QVExploreKey>& photos, HMTimelapseParams* params,
                 QVBackgroundTaskMgr* taskMgr, QWidget* parent);
  static int runForeground(const QVExploreKey& first, const QList<QVExploreKey>& photos, HMTimelapseParams* params,
                           QWidget* parent);
  static int runBackground(const QVExploreKey& first, const QList<QVExploreKey>& photos, HMTimelapseParams* params,
                           QVBackgroundTaskMgr* taskMgr);
  // The foreground mode's message of a build's code and failure text (empty for 0 and 1007).
  static QString errorText(int code, const QString& failure);
  static void showErrorDialog(const QString& text, QWidget* parent);

 private:
  int runBuild(const QList<QVExploreKey>& photos, int threads, HMTimelapseParams* params, QVProgressRef progress);

  QString fFailureText;
  int fFramesEncoded = 0;
  int fFramesSkipped = 0;
  int fPeakFramesHeld = 0;
};
