// The new canvas dialog: the new document dialog without profile and depth, whose OK writes a
// blank 16-bit ProPhoto document into the browse module's current folder under a free name,
// catalogues it and hands its location to the caller.
#pragma once

#include "HMNewFileDialog.h"

class QVPhotoLocation;

class HMNewCanvasDialog : public HMNewFileDialog {
  Q_OBJECT

 public:
  explicit HMNewCanvasDialog(QWidget* parent = nullptr);
  ~HMNewCanvasDialog() override;

  // Runs the dialog over a writable browse folder: 1 once the canvas is saved, 0 when the user
  // cancelled, the folder cannot be written (a message, no dialog) or the save failed (a
  // message, nothing left behind).
  int exec() override;

  // The saved canvas's location, null until a canvas is saved; the caller takes it over.
  QVPhotoLocation* mPhotoLocation = nullptr;

 public slots:
  void onAccepted() override;

 private:
  bool mSaveFailed = false;
};
