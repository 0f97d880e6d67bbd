/* The paste benchmark's floor: a plain SQLite program over the settings database, writing the rows
   a paste of resize settings writes the way the store writes them (one statement prepared once,
   write-ahead log, synchronous=NORMAL, each photo's former row read, then its row replaced and
   committed on its own), and the same rows in one transaction.
   usage: peer_settings DATABASE KEY   (the rows under KEY are the ones rewritten; prints
   {"rows":N,"eachMs":...,"oneMs":...}) */
#include <sqlite3.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

struct PeerRow {
  char* guid;
  void* data;
  int size;
};

static double peer_now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec * 1000.0 + (double)t.tv_nsec / 1e6;
}

/* Each row's former data read, then the row replaced; committed per row or once. */
static int peer_write(sqlite3* db, const char* key, struct PeerRow* rows, int count, int each) {
  sqlite3_stmt* former = NULL;
  sqlite3_stmt* insert = NULL;
  int rc = sqlite3_prepare_v2(db, "SELECT data FROM photo_settings WHERE photo_guid = ?1 AND key = ?2", -1, &former,
                              NULL);
  if (rc == SQLITE_OK)
    rc = sqlite3_prepare_v2(db,
                            "INSERT OR REPLACE INTO photo_settings(photo_guid, key, data, usage, uuid, name, "
                            "plugin_ids, modified) VALUES(?1, ?2, ?3, 1, '', '', ?2, ?4)",
                            -1, &insert, NULL);
  if (rc == SQLITE_OK && !each) rc = sqlite3_exec(db, "BEGIN IMMEDIATE;", NULL, NULL, NULL);
  for (int i = 0; rc == SQLITE_OK && i < count; ++i) {
    sqlite3_bind_text(former, 1, rows[i].guid, -1, SQLITE_STATIC);
    sqlite3_bind_text(former, 2, key, -1, SQLITE_STATIC);
    while ((rc = sqlite3_step(former)) == SQLITE_ROW) (void)sqlite3_column_blob(former, 0);
    rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
    sqlite3_reset(former);
    if (rc == SQLITE_OK && each) rc = sqlite3_exec(db, "BEGIN IMMEDIATE;", NULL, NULL, NULL);
    if (rc != SQLITE_OK) break;
    sqlite3_bind_text(insert, 1, rows[i].guid, -1, SQLITE_STATIC);
    sqlite3_bind_text(insert, 2, key, -1, SQLITE_STATIC);
    sqlite3_bind_blob(insert, 3, rows[i].data, rows[i].size, SQLITE_STATIC);
    sqlite3_bind_int64(insert, 4, (sqlite3_int64)time(NULL) * 1000);
    rc = sqlite3_step(insert) == SQLITE_DONE ? SQLITE_OK : SQLITE_ERROR;
    sqlite3_reset(insert);
    if (rc == SQLITE_OK && each) rc = sqlite3_exec(db, "COMMIT;", NULL, NULL, NULL);
  }
  if (rc == SQLITE_OK && !each) rc = sqlite3_exec(db, "COMMIT;", NULL, NULL, NULL);
  sqlite3_finalize(former);
  sqlite3_finalize(insert);
  return rc;
}

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: peer_settings DATABASE KEY\n");
    return 2;
  }
  sqlite3* db = NULL;
  if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, NULL) != SQLITE_OK) {
    fprintf(stderr, "peer_settings: cannot open %s\n", argv[1]);
    return 1;
  }
  sqlite3_busy_timeout(db, 5000);
  sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", NULL, NULL, NULL);
  /* The rows to write again, kept in memory. */
  struct PeerRow* rows = NULL;
  int count = 0, room = 0;
  sqlite3_stmt* read = NULL;
  if (sqlite3_prepare_v2(db, "SELECT photo_guid, data FROM photo_settings WHERE key = ?1", -1, &read, NULL) !=
      SQLITE_OK) {
    fprintf(stderr, "peer_settings: %s\n", sqlite3_errmsg(db));
    return 1;
  }
  sqlite3_bind_text(read, 1, argv[2], -1, SQLITE_STATIC);
  while (sqlite3_step(read) == SQLITE_ROW) {
    if (count == room) {
      room = room ? room * 2 : 64;
      rows = realloc(rows, sizeof(struct PeerRow) * (size_t)room);
      if (!rows) return 1;
    }
    const int size = sqlite3_column_bytes(read, 1);
    rows[count].guid = strdup((const char*)sqlite3_column_text(read, 0));
    rows[count].data = malloc((size_t)size + 1);
    if (!rows[count].guid || !rows[count].data) return 1;
    memcpy(rows[count].data, sqlite3_column_blob(read, 1), (size_t)size);
    rows[count].size = size;
    ++count;
  }
  sqlite3_finalize(read);
  double ms[2] = {0, 0};
  for (int pass = 0; pass < 2; ++pass) {
    /* The rows gone first (untimed), as before a paste into photos without settings. */
    sqlite3_stmt* drop = NULL;
    sqlite3_prepare_v2(db, "DELETE FROM photo_settings WHERE key = ?1", -1, &drop, NULL);
    sqlite3_bind_text(drop, 1, argv[2], -1, SQLITE_STATIC);
    sqlite3_step(drop);
    sqlite3_finalize(drop);
    const double start = peer_now_ms();
    if (peer_write(db, argv[2], rows, count, pass == 0) != SQLITE_OK) {
      fprintf(stderr, "peer_settings: %s\n", sqlite3_errmsg(db));
      return 1;
    }
    ms[pass] = peer_now_ms() - start;
  }
  printf("{\"rows\":%d,\"eachMs\":%.1f,\"oneMs\":%.1f}\n", count, ms[0], ms[1]);
  for (int i = 0; i < count; ++i) {
    free(rows[i].guid);
    free(rows[i].data);
  }
  free(rows);
  sqlite3_close(db);
  return 0;
}
