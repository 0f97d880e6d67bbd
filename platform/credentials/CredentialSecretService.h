// The Secret Service backend of the credential store (the desktop's key store, over qtkeychain).
#pragma once

#include <QByteArray>
#include <QString>

namespace credentialsecrets {

// Whether a session bus and a Secret Service answer.
bool Available();
// Each job runs in a local event loop for at most 5 s; 0, CredentialStore::kAbsent, or an
// error code (ETIMEDOUT when the service did not answer in time).
int Read(const QString& service, const QString& item, QByteArray& out);
int Write(const QString& service, const QString& item, const QByteArray& bytes);
int Remove(const QString& service, const QString& item);

}  // namespace credentialsecrets
