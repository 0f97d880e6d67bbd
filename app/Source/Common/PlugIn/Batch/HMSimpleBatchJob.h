// One file of the simple batch: the file read, where its result goes (empty: as the host's
// options say, never over a raw), the preset's kind (the edit module's settings or the resize
// module's) and data; run renders the file with the preset and writes it through the writer.
#pragma once

#include <CoreFoundation/CFData.h>
#include <QByteArray>
#include <QString>

#include <functional>

#include "CBaseCore.h"
#include "HMConduitFileOptions.h"
#include "QVProgress.h"
#include "QVQtPath.h"

class QVCoreStackDocCtrlr;

class HMSimpleBatchJob : public CBaseCore {
 public:
  using Writer =
      std::function<int(QVCoreStackDocCtrlr* controller, const QVQtPath& readPath, const QString& writePathText,
                        const HMConduitFileOptions& options, QVQtPath& outWritten)>;
  HMSimpleBatchJob(const QVQtPath& path, const QString& writePathText, const QString& presetType,
                   const QByteArray& presetData, const HMConduitFileOptions& options);

  const QVQtPath& path() const { return fPath; }
  const QString& writePathText() const { return fWritePathText; }
  // Whether the preset is the resize module's.
  bool isResizePreset() const;
  // The path written by a run that succeeded (empty otherwise).
  const QVQtPath& resultPath() const { return fResult; }
  int result() const { return fCode; }
  bool hasErrors() const { return fCode != 0; }
  // Opens the file, applies the preset (the edit stack's settings, or a resize through the
  // resize stack), writes the result with writer: 0 or the first code (1007 when cancelled).
  int run(const Writer& writer, QVProgressRef progress);

 protected:
  ~HMSimpleBatchJob() override = default;

 private:
  QVQtPath fPath;
  QString fWritePathText;
  QString fPresetType;
  QByteArray fPresetData;
  HMConduitFileOptions fOptions;
  QVQtPath fResult;
  int fCode = 0;
};
