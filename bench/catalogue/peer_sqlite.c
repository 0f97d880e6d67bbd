/* The benchmark's plain SQLite peer over the catalogue file. */
#include "peer_sqlite.h"

#include <sqlite3.h>
#include <stdlib.h>
#include <string.h>

/* Runs catalogue queries straight on SQLite over one connection. Opening prepares six statements
   that later calls bind, step and reset; closing finalizes them before the connection goes.
   Searches prepare their own SQL on each call and can use SQL functions registered on the
   connection. Keyword lists are built once per keyword as bitmaps, stay in the struct until it
   closes, and are read by an SQL function that gets the peer as its user data. Statements and
   lists are shared state, so calls on one peer must not overlap. */
struct PeerCatalogue {
  sqlite3* db;
  sqlite3_stmt* rating;
  sqlite3_stmt* children;
  sqlite3_stmt* row;
  sqlite3_stmt* file;
  sqlite3_stmt* file_at;
  sqlite3_stmt* guid;
  /* Keyword photo lists (peer_keyword_list): a bit per item id. */
  struct PeerKeywordList {
    /* An owned copy, compared byte for byte, so lookups must use the same spelling. */
    char* keyword;
    /* Item id sits at bit id % 64 of word id / 64: id 130 is bit 2 of word 2. */
    uint64_t* bits;
    /* Allocated length of bits; ids from words * 64 upwards count as not in the list. */
    int64_t words;
  } lists[16];
  int list_count;
};

/* The persistent flag tells SQLite that the statement will be kept and reused many times. An error
   becomes null, which peer_open tests for all statements together. */
static sqlite3_stmt* peer_prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* statement = NULL;
  return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, NULL) == SQLITE_OK ? statement : NULL;
}

PeerCatalogue* peer_open(const char* path) {
  /* Zeroed memory lets peer_close run on a half-opened peer: unprepared statements are null and
     list_count is 0. */
  PeerCatalogue* peer = calloc(1, sizeof(PeerCatalogue));
  if (!peer) return NULL;
  if (sqlite3_open_v2(path, &peer->db, SQLITE_OPEN_READWRITE, NULL) != SQLITE_OK) {
    /* SQLite usually hands back a handle even when opening fails, and it has to be closed; closing
       null does nothing. */
    sqlite3_close(peer->db);
    free(peer);
    return NULL;
  }
  sqlite3_exec(peer->db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;", NULL, NULL,
               NULL);
  /* Waits up to 5000 ms for a lock held by another connection before giving SQLITE_BUSY. */
  sqlite3_busy_timeout(peer->db, 5000);
  peer->rating = peer_prepare(peer->db, "UPDATE photo SET rating = ?2 WHERE item_id = ?1");
  /* The mask drops rows with bit 0 or bit 2 set: flags 4 is left out, flags 2 is kept. Ordering by
     id as well fixes the order of equal names. */
  peer->children =
      peer_prepare(peer->db, "SELECT id FROM item WHERE parent_id = ?1 AND (flags & 5) = 0 ORDER BY name, id");
  /* The left join keeps items that have no photo row; their photo columns come back null. */
  peer->row = peer_prepare(
      peer->db,
      "SELECT i.type, i.guid, i.parent_id, i.volume_id, i.name, i.rel_path, i.flags, i.sync_state, i.sync_policy, "
      "i.sort_type, i.sort_asc, i.sort_folders_top, i.rev, i.added_at, i.changed_at, p.item_id, p.file_size, "
      "p.mtime, p.file_type, p.capture_date, p.edit_date, p.rating, p.label, p.user_flags, p.settings_state, "
      "p.width, p.height, p.orientation, (SELECT value FROM dict WHERE id = p.camera_id), "
      "(SELECT value FROM dict WHERE id = p.lens_id), p.iso, p.raw_tier, p.duration_ms "
      "FROM item i LEFT JOIN photo p ON p.item_id = i.id WHERE i.id = ?1");
  peer->file = peer_prepare(peer->db, "SELECT id FROM item WHERE parent_id = ?1 AND name = ?2 AND type <> 1");
  /* Starts from the volume's UUID, finds the type 1 item with the given path on it, then that
     item's child by name, so no item id is needed beforehand. */
  peer->file_at = peer_prepare(peer->db,
                               "SELECT i.id FROM volume v JOIN item f ON f.volume_id = v.id AND f.type = 1 AND "
                               "f.rel_path = ?2 JOIN item i ON i.parent_id = f.id AND i.name = ?3 AND i.type <> 1 "
                               "WHERE v.uuid = ?1");
  peer->guid = peer_prepare(peer->db, "SELECT guid FROM item WHERE id = ?1");
  if (!peer->rating || !peer->children || !peer->row || !peer->file || !peer->file_at || !peer->guid) {
    peer_close(peer);
    return NULL;
  }
  return peer;
}

void peer_close(PeerCatalogue* peer) {
  if (!peer) return;
  /* Finalizing null is harmless. Every statement must be gone before sqlite3_close, which
     otherwise refuses with SQLITE_BUSY and leaves the connection open. */
  sqlite3_finalize(peer->rating);
  sqlite3_finalize(peer->children);
  sqlite3_finalize(peer->row);
  sqlite3_finalize(peer->file);
  sqlite3_finalize(peer->file_at);
  sqlite3_finalize(peer->guid);
  for (int k = 0; k < peer->list_count; ++k) {
    free(peer->lists[k].keyword);
    free(peer->lists[k].bits);
  }
  sqlite3_close(peer->db);
  free(peer);
}

/* Taking the write lock at BEGIN makes contention show up before the update runs. An id without a
   photo row still succeeds, because an UPDATE that matches nothing also ends in SQLITE_DONE. */
int peer_set_rating(PeerCatalogue* peer, int64_t id, int rating) {
  int rc = sqlite3_exec(peer->db, "BEGIN IMMEDIATE", NULL, NULL, NULL);
  if (rc != SQLITE_OK) return rc;
  sqlite3_bind_int64(peer->rating, 1, id);
  sqlite3_bind_int(peer->rating, 2, rating);
  rc = sqlite3_step(peer->rating);
  sqlite3_reset(peer->rating);
  if (rc != SQLITE_DONE) {
    sqlite3_exec(peer->db, "ROLLBACK", NULL, NULL, NULL);
    return rc;
  }
  return sqlite3_exec(peer->db, "COMMIT", NULL, NULL, NULL);
}

/* Steps through all children even after ids is full, so the count returned can exceed max: 300
   children with max 100 store 100 ids and return 300. */
int peer_first_screen(PeerCatalogue* peer, int64_t folder, int64_t* ids, int max, int read) {
  int count = 0;
  sqlite3_bind_int64(peer->children, 1, folder);
  while (sqlite3_step(peer->children) == SQLITE_ROW) {
    if (count < max) ids[count] = sqlite3_column_int64(peer->children, 0);
    ++count;
  }
  sqlite3_reset(peer->children);
  /* Stops at the smallest of the three bounds, so only ids that were stored are read: read 50,
     count 20 and max 100 read 20 rows. */
  for (int i = 0; i < read && i < count && i < max; ++i)
    if (peer_read_row(peer, ids[i]) != 0) return -1;
  return count;
}

/* A missing item and an SQLite error both give -1. */
int peer_read_row(PeerCatalogue* peer, int64_t id) {
  sqlite3_bind_int64(peer->row, 1, id);
  if (sqlite3_step(peer->row) != SQLITE_ROW) {
    sqlite3_reset(peer->row);
    return -1;
  }
  /* The text columns are taken, as the service copies them. */
  for (int column = 0; column < sqlite3_column_count(peer->row); ++column) (void)sqlite3_column_text(peer->row, column);
  sqlite3_reset(peer->row);
  return 0;
}

int64_t peer_file_id(PeerCatalogue* peer, int64_t folder, const char* name) {
  sqlite3_bind_int64(peer->file, 1, folder);
  /* The string is not copied, so name must stay valid until the step is done; the next call binds
     afresh before stepping. */
  sqlite3_bind_text(peer->file, 2, name, -1, SQLITE_STATIC);
  int64_t id = 0;
  const int rc = sqlite3_step(peer->file);
  if (rc == SQLITE_ROW) id = sqlite3_column_int64(peer->file, 0);
  sqlite3_reset(peer->file);
  /* SQLITE_DONE means no match and returns the initial 0; other codes are errors. */
  return rc == SQLITE_ROW || rc == SQLITE_DONE ? id : -1;
}

int64_t peer_file_id_at(PeerCatalogue* peer, const char* volume_uuid, const char* folder_path, const char* name) {
  sqlite3_bind_text(peer->file_at, 1, volume_uuid, -1, SQLITE_STATIC);
  sqlite3_bind_text(peer->file_at, 2, folder_path, -1, SQLITE_STATIC);
  sqlite3_bind_text(peer->file_at, 3, name, -1, SQLITE_STATIC);
  int64_t id = 0;
  const int rc = sqlite3_step(peer->file_at);
  if (rc == SQLITE_ROW) id = sqlite3_column_int64(peer->file_at, 0);
  sqlite3_reset(peer->file_at);
  return rc == SQLITE_ROW || rc == SQLITE_DONE ? id : -1;
}

int peer_folder_place(PeerCatalogue* peer, int64_t folder, char* uuid, int uuid_size, char* path, int path_size) {
  sqlite3_stmt* s = NULL;
  if (sqlite3_prepare_v2(peer->db,
                         "SELECT v.uuid, f.rel_path FROM item f JOIN volume v ON v.id = f.volume_id WHERE f.id = ?1",
                         -1, &s, NULL) != SQLITE_OK)
    return -1;
  sqlite3_bind_int64(s, 1, folder);
  int result = -1;
  /* Sizes of zero or less are refused, since the code below writes at size - 1. */
  if (sqlite3_step(s) == SQLITE_ROW && uuid_size > 0 && path_size > 0) {
    const char* u = (const char*)sqlite3_column_text(s, 0);
    const char* p = (const char*)sqlite3_column_text(s, 1);
    strncpy(uuid, u ? u : "", (size_t)uuid_size - 1);
    /* strncpy adds no terminator when it cuts: with size 4, "Photos" becomes "Pho" plus this zero. */
    uuid[uuid_size - 1] = 0;
    strncpy(path, p ? p : "", (size_t)path_size - 1);
    path[path_size - 1] = 0;
    result = 0;
  }
  sqlite3_finalize(s);
  return result;
}

int peer_guid(PeerCatalogue* peer, int64_t id, unsigned char* out) {
  sqlite3_bind_int64(peer->guid, 1, id);
  int result = -1;
  /* The length is checked before copying 16 bytes, and the copy comes before the reset, which
     invalidates the blob pointer. */
  if (sqlite3_step(peer->guid) == SQLITE_ROW && sqlite3_column_bytes(peer->guid, 0) == 16) {
    memcpy(out, sqlite3_column_blob(peer->guid, 0), 16);
    result = 0;
  }
  sqlite3_reset(peer->guid);
  return result;
}

int peer_define_function(PeerCatalogue* peer, const char* name, int arguments,
                         void (*function)(sqlite3_context*, int, sqlite3_value**)) {
  /* Deterministic lets SQLite reuse a result for equal arguments, so the function must depend on
     its arguments alone. It is registered without user data. */
  return sqlite3_create_function(peer->db, name, arguments, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                 NULL, function, NULL, NULL);
}

/* binds[0] goes to ?1, binds[1] to ?2 and so on. Text is bound without a copy, so the caller's
   strings must outlive the stepping. The caller finalizes the statement. */
static sqlite3_stmt* peer_search_prepare(PeerCatalogue* peer, const char* sql, const PeerBind* binds, int count) {
  sqlite3_stmt* statement = NULL;
  if (sqlite3_prepare_v2(peer->db, sql, -1, &statement, NULL) != SQLITE_OK) return NULL;
  for (int k = 0; k < count; ++k) {
    switch (binds[k].kind) {
      case PEER_BIND_INTEGER: sqlite3_bind_int64(statement, k + 1, binds[k].integer); break;
      case PEER_BIND_REAL: sqlite3_bind_double(statement, k + 1, binds[k].real); break;
      case PEER_BIND_TEXT: sqlite3_bind_text(statement, k + 1, binds[k].text, -1, SQLITE_STATIC); break;
      default: sqlite3_bind_null(statement, k + 1); break;
    }
  }
  return statement;
}

/* With no rows *ids stays null. After -1 it may still hold a block with the rows read so far,
   which the caller frees too. */
int64_t peer_search_ids(PeerCatalogue* peer, const char* sql, const PeerBind* binds, int count, int64_t** ids) {
  *ids = NULL;
  sqlite3_stmt* statement = peer_search_prepare(peer, sql, binds, count);
  if (!statement) return -1;
  int64_t rows = 0, size = 0;
  int rc;
  while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    if (rows == size) {
      /* Capacity runs 1024, 2048, 4096 and so on, keeping reallocations few. */
      size = size ? size * 2 : 1024;
      int64_t* grown = realloc(*ids, (size_t)size * sizeof(int64_t));
      if (!grown) {
        /* The old block is still valid and still in *ids; this code turns the result into -1. */
        rc = SQLITE_NOMEM;
        break;
      }
      *ids = grown;
    }
    (*ids)[rows++] = sqlite3_column_int64(statement, 0);
  }
  sqlite3_finalize(statement);
  return rc == SQLITE_DONE ? rows : -1;
}

int64_t peer_search(PeerCatalogue* peer, const char* sql, const PeerBind* binds, int count) {
  sqlite3_stmt* statement = peer_search_prepare(peer, sql, binds, count);
  if (!statement) return -1;
  int64_t rows = 0;
  int rc;
  /* The columns the service takes: id, type, the grouped JPEG and the name. */
  while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    (void)sqlite3_column_int64(statement, 0);
    (void)sqlite3_column_int(statement, 1);
    (void)sqlite3_column_int64(statement, 2);
    (void)sqlite3_column_text(statement, 3);
    ++rows;
  }
  sqlite3_finalize(statement);
  /* A search that breaks off midway gives -1, not a partial count. */
  return rc == SQLITE_DONE ? rows : -1;
}

/* qv_keyword_list(keyword, id) over the lists peer_keyword_list read. */
static void peer_keyword_list_function(sqlite3_context* context, int arguments, sqlite3_value** values) {
  (void)arguments;
  const PeerCatalogue* peer = (const PeerCatalogue*)sqlite3_user_data(context);
  const char* keyword = (const char*)sqlite3_value_text(values[0]);
  const int64_t id = sqlite3_value_int64(values[1]);
  for (int k = 0; keyword && k < peer->list_count; ++k) {
    if (strcmp(peer->lists[k].keyword, keyword) != 0) continue;
    const struct PeerKeywordList* list = &peer->lists[k];
    /* Negative ids and ids past the bitmap give 0 without touching bits: with 2 words, id 130
       falls in word 2 and is out of range. */
    sqlite3_result_int(context, id >= 0 && id / 64 < list->words && ((list->bits[id / 64] >> (id % 64)) & 1));
    return;
  }
  /* An unloaded or null keyword fails the query instead of reading as "no match", so
     peer_keyword_list has to run before the search. */
  sqlite3_result_error(context, "no list for this keyword", -1);
}

int peer_keyword_list(PeerCatalogue* peer, const char* keyword) {
  /* A keyword already loaded is not read again, so later changes to the catalogue don't reach its
     list. */
  for (int k = 0; k < peer->list_count; ++k)
    if (strcmp(peer->lists[k].keyword, keyword) == 0) return SQLITE_OK;
  if (peer->list_count >= 16) return SQLITE_FULL;
  sqlite3_stmt* statement = NULL;
  /* Preparing fails unless qv_fold is already defined on this connection. */
  int rc = sqlite3_prepare_v2(peer->db,
                              "SELECT pk.item_id FROM photo_keyword pk WHERE pk.keyword_id IN (SELECT k.id FROM "
                              "keyword k WHERE qv_fold(k.path) = ?1 OR substr(qv_fold(k.path), 1, length(?2)) = ?2)",
                              -1, &statement, NULL);
  if (rc != SQLITE_OK) return rc;
  const size_t length = strlen(keyword);
  char* below = malloc(length + 2);
  memcpy(below, keyword, length);
  /* The separator confines the prefix test to descendants: "animal" matches itself and
     "animal|cat", but not "animals". */
  below[length] = '|';
  below[length + 1] = 0;
  sqlite3_bind_text(statement, 1, keyword, -1, SQLITE_TRANSIENT);
  /* SQLite takes its own copy here, which is why below can be freed before stepping. */
  sqlite3_bind_text(statement, 2, below, -1, SQLITE_TRANSIENT);
  free(below);
  struct PeerKeywordList list = {NULL, NULL, 0};
  while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    const int64_t id = sqlite3_column_int64(statement, 0);
    if (id < 0) continue;
    if (id / 64 >= list.words) {
      /* Grows to the larger of the need and double the size: id 1000 makes 16 words, then id 1030
         needs 17 and gets 32. */
      const int64_t words = id / 64 + 1 > list.words * 2 ? id / 64 + 1 : list.words * 2;
      list.bits = realloc(list.bits, (size_t)words * sizeof(uint64_t));
      memset(list.bits + list.words, 0, (size_t)(words - list.words) * sizeof(uint64_t));
      list.words = words;
    }
    /* The cast makes the shift 64 bits wide; a plain int could not reach the upper bits. An item
       matched through several keywords just sets the same bit again. */
    list.bits[id / 64] |= (uint64_t)1 << (id % 64);
  }
  sqlite3_finalize(statement);
  if (rc != SQLITE_DONE) {
    free(list.bits);
    return rc;
  }
  list.keyword = malloc(strlen(keyword) + 1);
  strcpy(list.keyword, keyword);
  /* The struct copy hands the bitmap and keyword over to the peer, and peer_close frees them. */
  peer->lists[peer->list_count++] = list;
  /* Registering again for each new list replaces the function with the same one; the peer passed
     as user data gives it access to all lists. */
  return sqlite3_create_function(peer->db, "qv_keyword_list", 2, SQLITE_UTF8, peer, peer_keyword_list_function, NULL,
                                 NULL);
}
