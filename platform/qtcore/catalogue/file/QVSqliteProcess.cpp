// The process-wide SQLite settings, made once before the first connection.
#include "QVSqliteProcess.h"

#include <sqlite3.h>

#include <mutex>

void QVSqlitePrepareProcess() {
  static std::once_flag once;
  // sqlite3_config answers SQLITE_MISUSE once the library is initialised: then nothing changes.
  std::call_once(once, [] {
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    sqlite3_config(SQLITE_CONFIG_STMTJRNL_SPILL, kQVSqliteStatementJournalSpill);
  });
}
