// The resize module's controller: the photo shown, its resize settings (a settings stack of the six
// bundles) and their undo steps, each photo's unapplied settings kept while the module is open,
// and Apply (the settings stored for every photo edited, through the process-wide store) and Cancel.
#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <QByteArray>

#include "CBaseCore.h"
#include "GDBundleDocumentSize.h"
#include "KTZUndoStack.h"

class GDStackCtrlr;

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

  // The settings stack of the photo shown: its pixels are never loaded, only its rectangle; the
  // panes bind to its bundles. A new stack is made for each photo opened (stackReplaced).
  GDStackCtrlr* stack() const { return fStack.get(); }
  GDBundleDocumentSize& bundle();
  const GDBundleDocumentSize& bundle() const;
  // The settings shown as one archive (one reference), null when it cannot be made.
  CFDataRef createArchive() const;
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
  // A photo was opened: the panes bind to the new stack's bundles.
  void stackReplaced();

 private:
  // A new settings stack for the photo: the archive given (empty: the one stored for fGuid, else
  // the defaults) over the photo's rectangle.
  void loadStack(const QByteArray& archive);
  void emitChanged();

  KTZUndoStack fUndo;
  QVRef<GDStackCtrlr> fStack;
  QString fGuid;
  double fWidth = 0.0, fHeight = 0.0;
  bool fOpen = false;
  QHash<QString, QByteArray> fPending;  // unapplied settings archives by catalogue id
};
