// The user's store of secrets (sign-in records): the desktop's key store over the Secret
// Service when there is one, else a private file per item, or memory for tests.
#pragma once

#include <QByteArray>
#include <QString>

// The backend is chosen once per process. ZELK_CREDENTIAL_STORE may ask for one:
// "secret-service", "file" or "memory". Without it: the Secret Service when a session bus and
// a Secret Service answer, else files; with ZELK_HOME set the Secret Service is used only when
// asked for, so tests never reach the user's key store.
//
// Files: one 0600 file "<service>.<item>" per item in a 0700 folder, opened without following
// links and written to a temporary name that is then renamed over the item.
// A write that fails keeps the value in memory for the rest of the run, nowhere else.
// Values are never logged; failures are logged by code only.
class CredentialStore {
 public:
  enum Backend { kSecretService, kFiles, kMemory };
  // A missing item.
  static constexpr int kAbsent = 2;
  // An item or service name that is not allowed.
  static constexpr int kBadName = 1026;
  // The most an item may hold.
  static constexpr qsizetype kMaxBytes = 1024 * 1024;

  struct ReadResult {
    int code = kAbsent;  // 0: present
    QByteArray bytes;
  };

  // service names this program's items (the product's preference name); root and folder say
  // where the file backend keeps them: folder is a relative path below root, each of its
  // components made 0700 and opened without following links.
  CredentialStore(const QString& service, const QString& root, const QString& folder);

  ReadResult read(const QString& item) const;
  int write(const QString& item, const QByteArray& bytes);
  // 0, also when nothing was stored.
  int remove(const QString& item);

  // The process's backend (chosen on the first call).
  static Backend backend();
  // Item names: 1 to 128 of A-Z a-z 0-9 . _ -, not starting with '.'.
  static bool validItemName(const QString& item);

 private:
  QString fService;
  QString fRoot;
  QString fFolder;
};
