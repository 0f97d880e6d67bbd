// The file backend of the credential store: one private file per item in a private folder,
// reached without following links.
#pragma once

#include <QByteArray>
#include <QString>

namespace credentialfiles {

// Each returns 0 or a system error number (ENOENT for a missing item).
int Read(const QString& root, const QString& folder, const QString& name, qsizetype maxBytes, QByteArray& out);
int Write(const QString& root, const QString& folder, const QString& name, const QByteArray& bytes);
int Remove(const QString& root, const QString& folder, const QString& name);

}  // namespace credentialfiles
