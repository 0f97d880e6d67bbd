// The export of a preset category as one preset package: its presets and those of every category
// below it, the categories' preview pictures and the user's extras those presets use, in the
// layout the package installer reads. A one-shot command: redo runs it on its own thread under
// a progress window and reports; it never goes on an undo stack.
#pragma once

#include <QMap>
#include <QString>
#include <QThread>
#include <QUndoCommand>

#include <string>

#include "CBaseCore.h"
#include "QVNDPresetCategory.h"
#include "QVQtPath.h"

class QWidget;
class QVNDPresetWrapper;

class HMUndoCmdExportPresetCategory : public QThread, public QUndoCommand {
  Q_OBJECT

 public:
  // The category of that uuid goes to a package named by destination's base name (characters
  // past ASCII become "A"): "<folder of destination>/<name>/<name>.QVPreset".
  HMUndoCmdExportPresetCategory(QWidget* parent, const std::string& category, const QVQtPath& destination);
  ~HMUndoCmdExportPresetCategory() override;

  // Runs the export on the command's thread under a progress window, then tells the user how it
  // ended. User-interface thread.
  void redo() override;
  void undo() override {}
  // The export itself on the calling thread, without any window: result().
  int exportNow();

  // 0, or the last failure: 1016 no such category or no preset service, 1002 a folder or the
  // package cannot be made (also: the package's folder exists already), 1003 a file cannot be
  // read or written; the store's code.
  int result() const { return fResult; }
  // What the user is told of that failure (empty: the general text).
  const QString& errorMessage() const { return fError; }
  // The package written (empty until one is).
  const QString& packagePath() const { return fPackage; }
  int presetCount() const { return fPresets; }
  int extraCount() const { return fExtras; }
  // redo of a command for that category and path over parent: its result.
  static int runInteractive(QWidget* parent, const QString& category, const QString& path);
  // The package name a destination gives.
  static QString packageName(const QVQtPath& destination);

 protected:
  void run() override;

 private:
  int exportCategory(const QString& uuid, QVNDPresetCategory* parentCopy);
  int outputPreset(QVNDPresetWrapper* preset, QVNDPresetCategory* categoryCopy);
  int outputAssets(const QByteArray& settings);
  int packageExportFolder();
  int fail(int code, const QString& message = QString());

  QWidget* fParent = nullptr;
  QString fCategory;
  QVQtPath fDestination;
  QString fName;
  QString fExportFolder;
  QString fStaging;
  QString fPackage;
  int fResult = 0;
  QString fError;
  int fPresets = 0;
  int fExtras = 0;
  QMap<QString, QVRef<QVNDPresetCategory>> fCategoryMap;
};
