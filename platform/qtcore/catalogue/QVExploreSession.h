// A catalogue session (QVExploreService::makeSession): a read session is one read transaction,
// so every read and search made through it sees the same snapshot however the writer commits
// meanwhile; a write session groups the writes made through it into one writer transaction that
// its commit ends. A session let go without commit rolls back and announces nothing. Counted;
// one thread at a time uses a session, and while a write session is open the writer waits for
// it, so its thread makes its writes through the session.
#pragma once

#include <memory>

#include "CBaseCore.h"

class QVExploreSession : public CBaseCore {
 public:
  bool isWrite() const;
  // Ends a write session: its writes are committed (and announced). 0, or the commit's code;
  // 1005 for a read session or one committed before.
  int commit();

  struct Impl;
  Impl* impl() const { return fImpl.get(); }
  explicit QVExploreSession(std::unique_ptr<Impl> impl);

 protected:
  ~QVExploreSession() override;

 private:
  std::unique_ptr<Impl> fImpl;
};
