// The "Time-Lapse Options" dialog: one frame of the future movie at a time with a frame slider,
// the frame count and running time in its title, and the movie's options; its last settings
// and geometry are kept between runs.
#pragma once

#include <QDialog>
#include <QImage>
#include <QList>
#include <QString>
#include <QUrl>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>

#include "IPreviewSvcListener.h"
#include "QVExploreKey.h"

class HMTimelapseParams;
class QLabel;
class QPushButton;
class ZarvoButton;
class ZarvoCheckBox;
class ZarvoCloseCancelButton;
class ZarvoComboBox;
class ZarvoHSliderEditWidget;
class ZarvoLabel;
class ZarvoResetToolButton;
class ZarvoSteppedHSliderDoubleEditWidget;
class ZarvoToolButton;

class HMTimelapseDlg : public QDialog, public IPreviewSvcListener {
  Q_OBJECT

 public:
  // The dialog over photos (first the current one): true when the user chose "Create Video",
  // params then a new record (one reference for the caller). False otherwise, params null; a
  // selection without a usable photo is told so in a warning first.
  static bool run(const QVExploreKey& first, const QList<QVExploreKey>& photos, HMTimelapseParams*& params,
                  QWidget* parent);

  // Tests: called with the dialog once it is shown (an empty function: none).
  using Driver = std::function<void(HMTimelapseDlg*)>;
  static void setDriverForTesting(Driver driver);

  HMTimelapseDlg(const QList<QVExploreKey>& photos, QWidget* parent);
  // Stores the geometry and the control values (also when cancelled).
  ~HMTimelapseDlg() override;

  // The controls' values into a record, and a record into the controls.
  void getParams(HMTimelapseParams& params) const;
  void setParams(const HMTimelapseParams& params);
  // Frames of the movie at the chosen speed, and the title "Time-Lapse (F frames -- hh:mm:ss:f)".
  int calculateTotalFrames() const;
  QString titleText() const;
  // The photo a 0-based frame shows.
  QVExploreKey previewKey(int frame) const;
  // The frame last drawn (0-based), -1 before the first.
  int shownFrame() const;
  // Tests: the controls as the user works them.
  ZarvoComboBox* codecBox() const { return mCodec; }
  ZarvoComboBox* qualityBox() const { return mQuality; }
  ZarvoComboBox* rateBox() const { return mFPS; }
  ZarvoComboBox* sizeBox() const { return mSize; }
  ZarvoComboBox* inputBox() const { return mInputType; }
  ZarvoSteppedHSliderDoubleEditWidget* speedSlider() const { return mTimeDilation; }
  ZarvoHSliderEditWidget* frameSlider() const { return mPreviewFrame; }
  ZarvoCheckBox* letterboxBox() const { return mLetterbox; }
  ZarvoCheckBox* movementBox() const { return mDetectMovement; }
  ZarvoResetToolButton* resetButton() const { return mReset; }
  QLabel* previewLabel() const { return mPreview; }

 signals:
  void frameReady(int frame);

 protected:
  void showEvent(QShowEvent* event) override;

 private slots:
  void onReset();
  void onCancel();
  void onOK();
  void onFPSChange(int index);
  void onCodecChange(int index);
  void onHelp();
  void onFrameChanged(int value);
  void onFrameChanging(int value);
  void onSpeedChanged(double value);
  void onFrameReady(int frame);
  void updatePreview();

 private:
  void previewReady(const QVPreviewSvcInfo& info) override;
  void previewError(const QVPreviewSvcInfo& info) override;
  void buildForm();
  void loadFrame(int frame, bool cacheOnly);
  void keepFrame(const QImage& image);
  void updateWindowTitle();
  void updateQualityState();
  void updatePreviewSlider();
  void traceControls() const;
  static bool setComboBoxValue(ZarvoComboBox* box, int value);
  static int comboValue(const ZarvoComboBox* box);

  QUrl fHelpAddress;
  QList<QVExploreKey> fPhotos;
  int fPhotoCount = 0;
  const int fPreviewWidth = 320;
  const int fPreviewHeight = 180;
  std::atomic<int> fPendingJob{-1};

  mutable std::mutex fImageLock;
  QImage fKeptFrame;        // guarded by fImageLock
  int fCurrentFrame = -1;   // guarded by fImageLock
  bool fLetterbox = false;  // the letterbox the preview shows (main thread)

  QLabel* mPreview = nullptr;
  ZarvoHSliderEditWidget* mPreviewFrame = nullptr;
  ZarvoLabel* mLabel = nullptr;
  ZarvoResetToolButton* mReset = nullptr;
  ZarvoComboBox* mInputType = nullptr;
  ZarvoComboBox* mSize = nullptr;
  ZarvoCheckBox* mLetterbox = nullptr;
  ZarvoComboBox* mCodec = nullptr;
  ZarvoComboBox* mQuality = nullptr;
  ZarvoComboBox* mFPS = nullptr;
  ZarvoSteppedHSliderDoubleEditWidget* mTimeDilation = nullptr;
  ZarvoCheckBox* mDetectMovement = nullptr;
  ZarvoCheckBox* mReduceFlicker = nullptr;
  QLabel* mCodecNote = nullptr;
  ZarvoToolButton* mHelp = nullptr;
  ZarvoCheckBox* mBackground = nullptr;
  ZarvoCloseCancelButton* mCancel = nullptr;
  ZarvoButton* mOK = nullptr;
};
