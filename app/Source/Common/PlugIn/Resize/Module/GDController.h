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
#include "GDStackPart.h"
#include "KTZUndoStack.h"
#include "QVDocumentTypes.h"

class GDStackCtrlr;
class QWidget;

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

  // The photo shown turned a quarter, clockwise or not, with its settings (its size, crop and
  // tiles turn with it) as one undo step "Rotate": 0; 1005 without a photo; the turn's code.
  int rotate(bool clockwise);
  // Quarter turns clockwise of the photo shown as its settings stand, from the picture as decoded
  // (0 … 3).
  int turns() const;
  // Quarter turns clockwise from the upright picture to an orientation (0 for a mirrored one).
  static int turnsOf(QVMetaDataOrientation orientation);
  // A settings stack of an archive (empty or unreadable: the defaults) standing on a photo of
  // width x height (upright, as decoded), or, given no size, on the picture the archive says its
  // settings were made on: its pixels are never loaded.
  static QVRef<GDStackCtrlr> makeStack(const QByteArray& archive, double width = 0.0, double height = 0.0);

  // --- Photo settings and presets (GDControllerPresets.cpp) ---
  // Whether data is a resize settings archive this module reads (an edit module's copy is not).
  static bool isResizeArchive(CFDataRef data);
  // The same of a preset's settings bytes (the preset import's test of resize presets).
  static bool isResizeSettings(const QByteArray& data);
  // The settings shown into the application's copy buffer: 0; 1002 without a buffer or archive.
  int copySettings();
  // The copy buffer holds resize settings.
  static bool canPasteSettings();
  // The copy buffer's settings, one reference; null when it holds none of this module's.
  static CFDataRef createCopiedSettings();
  // Settings pasted as one undo step (text): into the photo shown when toOpen, and into each
  // photo of ids (catalogue ids, not the one shown) on a worker under a progress over parent (null:
  // none). 0; 1016 for data that is not resize settings (nothing changes); 1007 cancelled (the
  // photos not open as they were); the store's code. skipped: photos no longer in the catalogue.
  int pasteSettings(const QString& text, CFDataRef archive, bool toOpen, const QStringList& ids, QWidget* parent,
                    int* skipped = nullptr);
  // One part of the settings back at its defaults as one undo step (All: every bundle, off).
  void resetPart(GDStackPart part);
  // The resize presets of the preset service: id and name, by name.
  static QList<QPair<QString, QString>> presets();
  // The preset's settings in place of the photo's as one step "Replace Preset 'NAME'": 0; 1005 for
  // an id without a preset; 1016 for a preset that is not resize settings.
  int applyPreset(const QString& id);
  // The category the module's presets are saved in (made when missing): its uuid, empty when it
  // cannot be kept.
  static QString presetCategory();
  // The settings shown saved as a new preset of that name, one undo step (its id in outID): 0;
  // 1005 for an empty name; the service's code.
  int saveAsPreset(const QString& name, QString* outID = nullptr);
  // A preset given the settings shown: 0; 1005 without it; the service's code.
  int updatePreset(const QString& id);

 signals:
  // The settings changed (an edit, an undo or redo, a photo opened).
  void changed();
  // A photo was opened: the panes bind to the new stack's bundles.
  void stackReplaced();

 private:
  // A new settings stack for the photo: the archive given (empty: the one stored for fGuid, else
  // the defaults) over the photo's rectangle.
  void loadStack(const QByteArray& archive);
  // A size of none (new or reset settings) made the photo's own size in pixels.
  static void nameOwnSize(GDBundleDocumentSize& bundle);
  void emitChanged();

  KTZUndoStack fUndo;
  QVRef<GDStackCtrlr> fStack;
  QString fGuid;
  double fWidth = 0.0, fHeight = 0.0;
  bool fOpen = false;
  QHash<QString, QByteArray> fPending;  // unapplied settings archives by catalogue id
};
