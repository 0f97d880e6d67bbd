// The develop panes' tests' helpers: a pane bound to a bundle as the pane column binds it, and
// small raws made by the fixture script (tests that use them define DNG_FIXTURE_SCRIPT) opened
// as edit documents with their pixels decoded.
#pragma once

#include <CoreFoundation/CFURL.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include "KTZUndoStack.h"
#include "PaneTestSupport.h"
#include "QVCoreStackDocBuilder.h"
#include "QVImageFormat.h"
#include "RawEngineTestSupport.h"

namespace developtest {

// A new pane of class P initialised over the bundle, the stack and the undo stack.
template <class P>
QVRef<P> BindPane(QVCoreStackBundle* bundle, PCStackCtrlr* stack, KTZUndoStack* undo) {
  QVRef<P> pane(new P());
  _QVCoreStackPaneParams params;
  params.bundle = bundle;
  params.stackCtrlr = stack;
  params.undoStack = undo;
  EXPECT_EQ(pane->initialize(params), 0);
  return pane;
}

#ifdef DNG_FIXTURE_SCRIPT
// A 96 x 64 raw of one flat camera colour under the as-shot neutral 0.5, 1, 0.8 (made once per
// name), with the script's further arguments (its embedded preview, say).
inline QString FlatRaw(const QString& name, const QString& fill, const QStringList& more = {}) {
  static QTemporaryDir dir;  // removed when the binary ends
  const QString path = dir.path() + QLatin1Char('/') + name + QStringLiteral(".dng");
  if (QFile::exists(path)) return path;
  EXPECT_EQ(QProcess::execute(QStringLiteral("/usr/bin/python3"),
                              QStringList{QStringLiteral(DNG_FIXTURE_SCRIPT), QStringLiteral("cfa"), path,
                                          QStringLiteral("--size"), QStringLiteral("96x64"), QStringLiteral("--fill"),
                                          fill, QStringLiteral("--neutral"), QStringLiteral("0.5,1,0.8")} +
                                  more),
            0);
  return path;
}

// The raw engine's camera descriptions, handed over as the application hands them at its start.
using rawenginetest::UseRawEngineFiles;

// The raw as an edit document whose pixels are decoded for editing.
inline QVRef<PCStackDocCtrlr> OpenForEditing(const QString& path) {
  QVCoreStackDocBuilder builder;
  EXPECT_EQ(builder.loadDoc(path), 0);
  PCStackDocCtrlr* made = nullptr;
  EXPECT_EQ(builder.createDocCtrlr(made), 0);
  QVRef<PCStackDocCtrlr> doc(made);
  if (doc) EXPECT_EQ(doc->targetStackCtrlr()->configureForEditing(nullptr, 0.25f), 0);
  return doc;
}
#endif

}  // namespace developtest
