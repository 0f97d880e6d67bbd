// The portrait batch: the photos of a folder (and its direct subfolders) gathered as jobs,
// then retouched one after another on a worker under the progress window, each saved as a new
// copy "name_Zelk.ext" (then "name_Zelk_1.ext" ...) and its edit stored as the photo's settings
// once the user agreed to replace them.
#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <vector>

#include "BRBatchStatus.h"
#include "IBRBatchHost.h"
#include "QVProgress.h"
#include "QVQtPath.h"

class BRPortraitBatchJob;
class QWidget;

class BRPortraitBatchMgr : public QObject, public IBRBatchHost {
  Q_OBJECT

 public:
  explicit BRPortraitBatchMgr(QObject* parent = nullptr);
  ~BRPortraitBatchMgr() override;

  // The whole batch: the dialog, the replace question, gathering and creating. 0; 1003 with
  // jobs left from a run; 1007 cancelled; 1034 without a source or destination; a stage's code.
  int runPortraitBatch();
  // Source photos of the jobs that succeeded, after a run.
  QList<QVQtPath> finishedSources() const { return fFinished; }
  BRBatchStatus& status() { return fStatus; }

  // ---- the batch host ----
  QVQtPath getSavePath(const QVQtPath& source) override;
  QVImageFormatType getSaveFileType() override;
  int getSaveJpegQuality() const override { return fJpegQuality; }
  QVImageFormatType getFileTypeForPath(const QVQtPath& path) override;

  // ---- the stages without the dialog (tools and tests) ----
  // The run's answers: source folders, subfolders, destination (empty: beside each photo), the
  // format type (the four the dialog offers; another leaves the extension empty), JPEG quality.
  void setRootFolders(const QList<QVQtPath>& roots) { fRoots = roots; }
  void setIncludeSubfolders(bool include) { fIncludeSubfolders = include; }
  void setDestination(const QVQtPath& destination) { fDestination = destination; }
  void setFileType(QVImageFormatType type);
  void setJpegQuality(int quality) { fJpegQuality = quality; }
  // Whether the jobs replace the sources' stored settings (the answer to the question).
  void setReplaceSettings(bool replace) { fReplaceSettings = replace; }
  // Gathering and creating on the caller's thread (the stages' worker steps): 0 or a code.
  int createPortraitBatchJobs();
  int createAndSavePortraitPhotos();
  // The jobs gathered, in order (borrowed).
  const std::vector<BRPortraitBatchJob*>& jobs() const { return fJobs; }
  void removePortraitBatchJob(BRPortraitBatchJob* job);
  // Every job released, the list emptied.
  void clearJobs();
  // The question before any photo's settings are replaced (Yes/No through the message box and
  // its responder): true for Yes.
  static bool askReplaceSettings(QWidget* parent, int photos);
  // Whether a file's base name is one the batch gives its copies ("<name>_Zelk", "<name>_Zelk_<n>").
  bool isBatchCopy(const QString& baseName) const;
  // The summary as logged.
  QString summary() const;

  static void portraitCancelCallback(QVProgressRef progress, void* context, bool cancelled);

 private:
  int runBatchSaveDlg();
  int gatherPortraitBatchWork();
  int doPortraitBatchSaveWork();
  int runStage(const QString& title, bool cancellable, const std::function<int()>& work);
  int createPortraitBatchJobsForFolderTree(const QVQtPath& root, int depthLimit);
  int createPortraitBatchJobsForFolder(const QVQtPath& folder, QList<QVQtPath>& subfolders);

  QVProgressRef fProgress = nullptr;
  BRBatchStatus fStatus;
  QList<QVQtPath> fFinished;
  QList<QVQtPath> fRoots;
  QVQtPath fDestination;
  std::vector<BRPortraitBatchJob*> fJobs;  // one reference each
  bool fIncludeSubfolders = false;
  bool fReplaceSettings = true;
  QString fNameSuffix = QStringLiteral("_Zelk");
  QString fExtension = QStringLiteral("psd");
  int fJpegQuality = 80;
};
