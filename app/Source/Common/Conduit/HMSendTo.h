// How photos are opened to be handed to another editor: edit a copy or the original, in which
// format, colour profile and bit depth, and where copies go when the photos' folders cannot be
// written. The base of the edit-in options dialog and of the add-as-layer question.
#pragma once

#include <QList>
#include <functional>
#include <QString>

#include "KTZRunInfo.h"
#include "QVQtPath.h"

class HMDocEditOptions;
class QWidget;

class HMSendTo {
 public:
  // What the options proposal holds.
  struct SendToData {
    int action = 0;      // 0 a copy with the settings applied, 1 the original, 2 a layer
    int fileFormat = 4;  // 2 JPEG, 3 TIFF, 4 layered PSD
    QString colorProfile;
    int bitDepth = 16;
    bool keepPSDLayers = false;
    bool hasNonWritable = false;
  };

  explicit HMSendTo(QWidget* parent);
  virtual ~HMSendTo();

  // Without a dialog: proposes the options, settles the save folders and writes both into
  // options; false when the photos cannot be opened so (no folder for copies).
  static bool run(const QList<_KTZRunInfoPhoto>& photos, const QString& pluginID, HMDocEditOptions& options);

  void load(const QList<_KTZRunInfoPhoto>& photos, const QString& pluginID, const HMDocEditOptions& options,
            SendToData& out);
  // Where copies may be written for the action, asking the user for a folder when the photos'
  // own cannot be written; false when no usable folder was obtained.
  bool setImageSaveDir(int action);
  // The folders settled, into the options.
  void save(HMDocEditOptions& options) const;

  bool hasNonWriteableFiles(const QList<_KTZRunInfoPhoto>& photos);
  static bool hasPicturesDirFiles(const QList<_KTZRunInfoPhoto>& photos);
  static bool hasRAWOrPhotoshopFiles(const QList<_KTZRunInfoPhoto>& photos);

  const QVQtPath& copyFolder() const { return fCopyFolder; }
  const QVQtPath& alternateSaveFolder() const { return fAlternateSaveFolder; }
  const QVQtPath& problemPath() const { return fProblemPath; }

  // The folder the user is asked for, for tests (empty: cancelled); the folder dialog without one.
  static void setFolderChooserForTesting(std::function<QString()> chooser);
  // The layered documents open, as the document manager counts them (none when unset).
  static inline std::function<int()> openDocumentCount;

 protected:
  bool fSandboxPermission = false;
  bool fSyncItem = false;
  QVQtPath fAlternateSaveFolder;
  QVQtPath fCopyFolder;
  QVQtPath fProblemPath;
  QList<_KTZRunInfoPhoto> fPhotos;
  QWidget* fParent = nullptr;
};
