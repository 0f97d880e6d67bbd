// The resize module's controller: the photo shown, its document-size settings and their undo
// steps, each photo's unapplied settings kept while the module is open, and Apply (the settings
// stored for every photo edited, through the process-wide store) and Cancel (all dropped).
#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include "GDBundleDocumentSize.h"
#include "KTZUndoStack.h"

class GDController : public QObject {
  Q_OBJECT

 public:
  explicit GDController(QObject* parent = nullptr);
  ~GDController() override;

  // Shows a photo: guid its catalogue id (empty: a photo without one, whose settings live only
  // here), its size in pixels. The photo left keeps its unapplied settings; the new one takes
  // its own unapplied ones, else its stored ones, else the defaults. The undo steps start anew. 0;
  // 1005 for a size that is not positive.
  int open(const QString& guid, double width, double height);
  const QString& guid() const { return fGuid; }
  bool isOpen() const { return fOpen; }

  GDBundleDocumentSize& bundle() { return fBundle; }
  const GDBundleDocumentSize& bundle() const { return fBundle; }
  KTZUndoStack* undoStack() { return &fUndo; }
  // One undo step from the settings as they are to after (its text the step's name); nothing
  // when after holds the same size, units and resolution.
  void pushEdit(const QString& text, const GDBundleDocumentSize& after);

  // The output's size in whole pixels.
  int outputWidth() const;
  int outputHeight() const;
  // The estimated size of the output as an 8-bit RGB file, in megabytes (2^20 bytes).
  double estimatedMegabytes() const;

  // Stores the settings of every photo edited since the module opened (the catalogued ones in
  // the process-wide store, the others kept here), the current one last. 0, or the store's code.
  int apply();
  // Drops every unapplied setting; the current photo shows its stored ones again.
  void cancel();

 signals:
  // The settings changed (an edit, an undo or redo, a photo opened).
  void changed();

 private:
  // The settings stored for fGuid over the defaults.
  void loadStored();
  void emitChanged();

  KTZUndoStack fUndo;
  GDBundleDocumentSize fBundle;
  QString fGuid;
  double fWidth = 0.0, fHeight = 0.0;
  bool fOpen = false;
  QHash<QString, GDBundleDocumentSize> fPending;  // unapplied settings by catalogue id
};
