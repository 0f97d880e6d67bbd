// The key sequences of the application's commands that modules bind as shortcuts, chosen as a
// Linux desktop user expects them.
#pragma once

#include <QKeySequence>

namespace QVKeySequence {
// Deletes the selection.
inline QKeySequence kDeleteBackspace() { return QKeySequence(Qt::Key_Delete); }
// Removes the selection from the album shown.
inline QKeySequence kRemoveFromAlbumBackspace() { return QKeySequence(Qt::CTRL | Qt::Key_Backspace); }
// The developer's dialogs.
inline QKeySequence kShowDebugDialog() { return QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_D); }
inline QKeySequence kShowDebugDevivIzuvaraInfo() { return QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_I); }
// Switches to the browse module.
inline QKeySequence kModuleBrowse() { return QKeySequence(Qt::CTRL | Qt::Key_G); }
}  // namespace QVKeySequence
