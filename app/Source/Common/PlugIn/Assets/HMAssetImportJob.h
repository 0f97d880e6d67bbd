// The import of files into one category of extras: pictures become a standard file and, for kinds
// with previews, a 512-pixel small file; colour tables and brush tips are copied; each file stored
// is told on the extras' bus, each refused one logged with its reason and counted.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <CoreFoundation/CFURL.h>

#include <atomic>
#include <functional>

#include "CBaseTask.h"
#include "KTZAssetMessage.h"
#include "KTZAssetPath.h"
#include "QVProgress.h"

class HMAssetImportJob : public CBaseTask {
 public:
  // 1 opaque picture (stored as JPEG), 2 picture with transparency (PNG), 3 file copied unchanged,
  // 4 brush file.
  enum ImportKind { kOpaqueImage = 1, kTransparentImage = 2, kCopiedFile = 3, kBrushFile = 4 };
  // What became of one source: the files stored (empty when refused), the code (0 stored, -1
  // refused with a reason, else the failing call's) and the reason shown to the user.
  struct Outcome {
    QString source;
    QString stored;
    QString small;
    int code = 0;
    QString reason;
  };

  // The import kind of a kind's standard support type, and whether its pictures may lack
  // transparency (watermarks).
  static ImportKind importKindForType(int32_t standardType, bool* transparencyOptional);
  // The picture budget: a picture whose declared size passes either bound is refused with the
  // format framework's code for a picture too large (kTooLarge) before it is decoded.
  static constexpr int64_t kMaxPictureSide = 16384;
  static constexpr int64_t kMaxPicturePixels = 100 * 1000 * 1000;
  static constexpr int kTooLarge = 1002;
  // The longest side a picture of a kind is stored at (its largest use); 0 for no bound.
  static int32_t largestUsedSide(int32_t standardType);

  HMAssetImportJob();

  // The category the files go to (its standard and small folders, its side); the kind and the
  // transparency rule follow its standard type.
  void setCategory(const KTZAssetPath& category);
  void setFiles(const QStringList& files) { fFiles = files; }
  // The bus the stored files are told on (borrowed; null: none).
  void setBus(KTZAssetMessageBus* bus) { fBus = bus; }
  // The progress window's progress object (one reference held; null: none): a stage over the
  // files, told after each file; its cancellation stops the run before the next file, and the
  // readers and writers of the file under way hear it too.
  void setProgress(QVProgressRef progress);
  // Called on the worker thread when the job is complete.
  void setOnComplete(std::function<void()> done) { fOnComplete = std::move(done); }
  // Called on the worker thread as each file begins, with the progress title "(K of N) NAME".
  void setOnProgress(std::function<void(const QString& title)> progress) { fOnProgress = std::move(progress); }
  // Called on the worker thread as each step of a picture begins: "Loading: NAME", "Saving
  // Large: NAME", "Saving Small: NAME" (the window's stage line beside the title).
  void setOnStep(std::function<void(const QString& step)> step) { fOnStep = std::move(step); }
  // The name a brush file's brush is stored under: a localisation reference keeps its text after
  // its last "/" and then its last "=", and of the name's "."-separated parts the longest (the
  // first of equals) is kept.
  static QString brushName(const QString& given);
  // The title of the k-th (1-based) of count files, named name.
  static QString progressTitle(int k, int count, const QString& name);

  void Run() override;
  void TaskComplete() override;

  ImportKind importKind() const { return fKind; }
  QList<Outcome> outcomes() const { return fOutcomes; }
  int failureCount() const { return fFailures.load(); }
  int importedCount() const { return fImported.load(); }
  // Whether the run was cancelled before its last file.
  bool cancelled() const { return fCancelled.load(); }

 protected:
  ~HMAssetImportJob() override;

 private:
  // 0 when the picture at url declares a size within the budget (its header read, no pixel
  // decoded); kTooLarge past it; else the reader's code.
  static int declaredSizeFits(CFURLRef url);
  // The refusal of a picture declaredSizeFits did not pass: too large, or not read.
  void refuseMeasured(Outcome& outcome, int measured);
  Outcome processImageFile(const QString& file);
  Outcome processCopiedFile(const QString& file);
  // A brush file: each named 8-bit brush a grey PNG tip (paint dark) copied into the category;
  // one outcome per brush stored, or one refusal when none could be.
  QList<Outcome> processBrushFile(const QString& file);
  // A free name for source's base name in folder with that extension (the source's own when
  // empty), made legal; empty when none.
  static QString destinationPath(const QString& folder, const QString& source, const QString& extension);
  void post(const QString& path);
  void step(const char* label, const QString& name);
  void fail(Outcome& outcome, int code, const QString& reason);
  // The readers' and writers' progress: an update tells the window's stage and hands back its
  // answer (a cancellation).
  static int ForwardProgress(QVProgressRef own, QVProgressCmdType command);

  KTZAssetPath fCategory;
  QStringList fFiles;
  ImportKind fKind = kOpaqueImage;
  bool fTransparencyOptional = false;
  KTZAssetMessageBus* fBus = nullptr;
  std::function<void()> fOnComplete;
  std::function<void(const QString&)> fOnProgress;
  std::function<void(const QString&)> fOnStep;
  QList<Outcome> fOutcomes;
  std::atomic<int> fFailures{0};
  std::atomic<int> fImported{0};
  std::atomic<bool> fCancelled{false};
  QVProgressRef fProgress = nullptr;     // the window's, one reference
  QVProgressRef fOwnProgress = nullptr;  // handed to the readers and writers
  int fCurrentFile = 0;                  // 1-based, while a file is under way
};
