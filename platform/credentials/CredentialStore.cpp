// The credential store: the backend chosen once per process, the names it accepts, and the
// values kept in memory (the memory backend's, and those a failed write could not store).
#include "CredentialStore.h"

#include <QMap>

#include <cstdlib>
#include <cstring>
#include <mutex>

#include "CredentialFiles.h"
#include "CredentialSecretService.h"
#include "QVLog.h"

namespace {

// Checks names, then routes each read, write and remove to the one backend of the process, with a
// map of held values in front of it. A read looks in that map first; a write puts the value there
// when the backend is memory or has failed, and clears it after a success; a remove clears it in
// either case. The backend comes from the environment: an explicit "memory" or "file" wins, and a
// request for "secret-service" overrides ZELK_HOME but still ends in files when no service
// answers.
CredentialStore::Backend ChooseCredentialBackend() {
  const char* asked = std::getenv("ZELK_CREDENTIAL_STORE");
  if (asked && std::strcmp(asked, "memory") == 0) return CredentialStore::kMemory;
  if (asked && std::strcmp(asked, "file") == 0) return CredentialStore::kFiles;
  const bool secretsAsked = asked && std::strcmp(asked, "secret-service") == 0;
  const bool privateHome = std::getenv("ZELK_HOME") != nullptr;
  if (secretsAsked || !privateHome) {
    if (credentialsecrets::Available()) return CredentialStore::kSecretService;
    if (secretsAsked) QV_LOG_EVENT(1026);
  }
  return CredentialStore::kFiles;
}

// Values held for the run: "<service>\n<item>" to the value.
struct HeldCredentials {
  std::mutex lock;
  QMap<QString, QByteArray> values;
};

HeldCredentials& Held() {
  static HeldCredentials held;
  return held;
}

// The newline cannot occur in a valid service or item name, so two different pairs never give the
// same key.
QString HeldKey(const QString& service, const QString& item) { return service + QLatin1Char('\n') + item; }

// The service name becomes the start of a file name, so a slash, a leading dot or a null character
// is refused. Spaces are allowed here, unlike in item names.
bool ValidServiceName(const QString& service) {
  return !service.isEmpty() && service.size() <= 128 && !service.startsWith(QLatin1Char('.')) &&
         !service.contains(QLatin1Char('/')) && !service.contains(QChar(0)) && !service.contains(QLatin1Char('\n'));
}

}  // namespace

CredentialStore::CredentialStore(const QString& service, const QString& root, const QString& folder)
    : fService(service), fRoot(root), fFolder(folder) {}

CredentialStore::Backend CredentialStore::backend() {
  // A function static is set once, even with several threads calling; later changes to the
  // environment have no effect.
  static const Backend chosen = ChooseCredentialBackend();
  return chosen;
}

bool CredentialStore::validItemName(const QString& item) {
  if (item.isEmpty() || item.size() > 128 || item.startsWith(QLatin1Char('.'))) return false;
  for (QChar c : item) {
    const char16_t u = c.unicode();
    const bool ok =
        (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '.' || u == '_' || u == '-';
    if (!ok) return false;
  }
  return true;
}

CredentialStore::ReadResult CredentialStore::read(const QString& item) const {
  ReadResult result;
  if (!validItemName(item) || !ValidServiceName(fService)) {
    result.code = kBadName;
    return result;
  }
  {
    // A held value is newer than what the backend has, because it stems from a write that failed
    // there, so it has to win. The lock is released before the backend is asked, which may take
    // seconds.
    HeldCredentials& held = Held();
    std::lock_guard<std::mutex> guard(held.lock);
    auto found = held.values.constFind(HeldKey(fService, item));
    if (found != held.values.constEnd()) {
      result.code = 0;
      result.bytes = found.value();
      return result;
    }
  }
  switch (backend()) {
    case kMemory:
      result.code = kAbsent;
      break;
    case kSecretService:
      result.code = credentialsecrets::Read(fService, item, result.bytes);
      break;
    case kFiles:
      result.code = credentialfiles::Read(fRoot, fFolder, fService + QLatin1Char('.') + item, kMaxBytes, result.bytes);
      if (result.code == ENOENT) result.code = kAbsent;
      break;
  }
  // An absent item is an ordinary answer and is not logged.
  if (result.code != 0 && result.code != kAbsent) QV_LOG_EVENT(result.code);
  return result;
}

int CredentialStore::write(const QString& item, const QByteArray& bytes) {
  if (!validItemName(item) || !ValidServiceName(fService) || bytes.size() > kMaxBytes) {
    QV_LOG_EVENT(kBadName);
    return kBadName;
  }
  int code = 0;
  if (backend() == kSecretService)
    code = credentialsecrets::Write(fService, item, bytes);
  else if (backend() == kFiles)
    code = credentialfiles::Write(fRoot, fFolder, fService + QLatin1Char('.') + item, bytes);
  HeldCredentials& held = Held();
  std::lock_guard<std::mutex> guard(held.lock);
  // After a successful write the older held value must go, or read would keep answering it instead
  // of the stored one.
  if (backend() == kMemory || code != 0)
    held.values.insert(HeldKey(fService, item), bytes);
  else
    held.values.remove(HeldKey(fService, item));
  if (code != 0) QV_LOG_EVENT(code);
  return code;
}

int CredentialStore::remove(const QString& item) {
  if (!validItemName(item) || !ValidServiceName(fService)) return kBadName;
  {
    // The held value is dropped before the backend runs, so it is gone even when the backend then
    // reports an error.
    HeldCredentials& held = Held();
    std::lock_guard<std::mutex> guard(held.lock);
    held.values.remove(HeldKey(fService, item));
  }
  int code = 0;
  if (backend() == kSecretService)
    code = credentialsecrets::Remove(fService, item);
  else if (backend() == kFiles)
    code = credentialfiles::Remove(fRoot, fFolder, fService + QLatin1Char('.') + item);
  if (code != 0) QV_LOG_EVENT(code);
  return code;
}
