// Reading a user-named file whole as Qt bytes, as a regular file only: the open never waits on a
// FIFO or a device, and what is read is capped, so no outside name can hang or exhaust a reader.
#pragma once

#include <QByteArray>
#include <QString>

namespace QVQtRegularFile {

// The contents of path when it is a regular file (a link to one is followed) of at most maxBytes:
// 0 and *out; else the system error number with *out empty: EINVAL for a FIFO, a device or a
// socket, EISDIR for a folder, EFBIG for a file over maxBytes, the open's or read's errno.
int read(const QString& path, qint64 maxBytes, QByteArray* out);

}  // namespace QVQtRegularFile
