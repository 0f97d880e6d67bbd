// The credential store over the desktop's key store: run by with-keyring.sh on a private
// session bus with a daemon of its own, never against the user's.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>

#include <cstdlib>

#include "CredentialStore.h"

namespace {

TEST(KeyringCredentials, StoresReadsReplacesAndRemovesTheSignInRecord) {
  ASSERT_STREQ(std::getenv("ZELK_CREDENTIAL_STORE"), "secret-service");
  ASSERT_EQ(CredentialStore::backend(), CredentialStore::kSecretService)
      << "the daemon of the private bus does not answer as a Secret Service";
  CredentialStore store(QStringLiteral("ZelkKeyringTest"), QDir::tempPath(), QStringLiteral("unused"));
  EXPECT_EQ(store.read("SmugMugAuth").code, CredentialStore::kAbsent);

  const QByteArray first("{\n    \"token\": \"one\"\n}\n");
  ASSERT_EQ(store.write("SmugMugAuth", first), 0);
  CredentialStore::ReadResult read = store.read("SmugMugAuth");
  EXPECT_EQ(read.code, 0);
  EXPECT_EQ(read.bytes, first);

  const QByteArray second(QByteArray("binary\0bytes\xff", 13));
  ASSERT_EQ(store.write("SmugMugAuth", second), 0);
  // A second object reads what the first stored: the value lives in the daemon, not here.
  CredentialStore other(QStringLiteral("ZelkKeyringTest"), QDir::tempPath(), QStringLiteral("unused"));
  EXPECT_EQ(other.read("SmugMugAuth").bytes, second);

  EXPECT_EQ(store.remove("SmugMugAuth"), 0);
  EXPECT_EQ(other.read("SmugMugAuth").code, CredentialStore::kAbsent);
  EXPECT_EQ(store.remove("SmugMugAuth"), 0) << "removing what is absent is no failure";
  // Nothing fell back to a plain file in the private home.
  EXPECT_TRUE(QDir(QDir::tempPath() + "/unused").isEmpty());
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);  // the key store's jobs run in local event loops
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
