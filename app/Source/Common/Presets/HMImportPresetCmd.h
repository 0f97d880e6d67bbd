// The import of preset files into the preset store: the chosen (or given) files sorted by kind,
// a category asked for the presets and one for the resize presets, the import on the command's
// own thread, then a summary naming what was not imported. A one-shot command: redo runs it; it
// never goes on an undo stack.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QUndoCommand>

#include <functional>

#include "QVQtPath.h"

class QVNDPresetWrapper;
class QWidget;

class HMImportPresetCmd : public QThread, public QUndoCommand {
  Q_OBJECT

 public:
  explicit HMImportPresetCmd(const QList<QVQtPath>& paths = {});
  ~HMImportPresetCmd() override;

  // Which files the file dialog offers: 0 presets, 1 resize presets, 2 both.
  void setImportMode(int mode) { fMode = mode; }
  int importMode() const { return fMode; }
  const QList<QVQtPath>& paths() const { return fPaths; }
  // Runs the import with its questions and its summary. User-interface thread.
  void redo() override;
  void undo() override { fResult = 1025; }

  int result() const { return fResult; }
  int importedCount() const { return fImported; }
  // The files not imported, "NAME: why".
  const QStringList& notImported() const { return fNotImported; }

  // A run of a mode with no files over parent (the file dialog asks).
  static void runForMode(QWidget* parent, int mode);
  // Every run, in order (paths given, mode) (tests).
  static QList<QPair<QList<QVQtPath>, int>>& journal();
  // Tests: the file dialog (the filter in, the chosen files out), the category picker (whether
  // resize presets are asked for, the uuid and name out; false: cancelled) and the summary (its
  // title and text) in place of the windows; empty functions put the windows back.
  struct Choosers {
    std::function<QStringList(const QString& filter)> files;
    std::function<bool(bool resize, QString& uuid, QString& name)> category;
    std::function<void(const QString& title, const QString& text)> summary;
  };
  static void setChoosersForTesting(const Choosers& choosers);
  // The file dialog's filter of a mode.
  static QString fileFilter(int mode);
  // The largest resize preset file taken in (its settings are a few kilobytes).
  static constexpr qint64 kMaxResizePresetFileBytes = 1 << 20;
  // Whether a preset's settings data is resize settings the resize module reads, set at start-up
  // by that module (asked on the command's thread). Without it no resize preset is taken in.
  static void setResizeSettingsCheck(std::function<bool(const QByteArray& settings)> check);
  // Why a resize preset read from a file is not taken in; empty when it is one.
  static QString whyNotResizePreset(const QVNDPresetWrapper& preset);

 protected:
  void run() override;

 private:
  bool chooseCategory(bool resize, QString& uuid, QString& name);
  void showSummary();

  QList<QVQtPath> fPaths;
  int fMode = 2;
  int fResult = 0;
  int fImported = 0;
  QStringList fNotImported;
  QStringList fPresets;
  QStringList fResizePresets;
  QStringList fLegacy;
  QString fPresetCategory;
  QString fPresetCategoryName;
  QString fResizeCategory;
};
