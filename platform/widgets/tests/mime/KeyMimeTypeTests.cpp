// The catalogue-key payload: what building puts on MIME data, that parsing gives the same
// keys back, and that every malformed payload is refused with no keys.
#include "ZarvoKeyMimeType.h"

#include <QDataStream>
#include <QIODevice>
#include <QMimeData>

#include <gtest/gtest.h>

namespace {

const QString kType = QString::fromLatin1(kZarvoMimeTypeId);

// Taking ints lets the tables write 0xff without a narrowing error; the cast keeps the low eight
// bits. Zero bytes are kept too, where a C string would end at the first one.
QByteArray Bytes(std::initializer_list<int> values) {
  QByteArray bytes;
  for (int v : values) bytes.append(char(v));
  return bytes;
}

// The stream form of key (1, 5) while no catalogue is open (the null GUID).
QByteArray KeyForm() { return Bytes({2, 1}) + QByteArray(16, 0) + Bytes({0, 0, 0, 0, 0, 0, 0, 5}); }

}  // namespace

TEST(KeyMimeType, BuildsAndParsesKeysInOrder) {
  const QList<QVExploreKey> keys{QVExploreKey(1, 42), QVExploreKey(QVExploreKey::kOriginSync, QStringLiteral("r7")),
                                 QVExploreKey(1, 0x0102030405060708)};
  QMimeData mime;
  ASSERT_TRUE(ZarvoKeyMimeType::constructMimePayload(&mime, keys));
  EXPECT_EQ(mime.formats(), QStringList{kType});
  const QByteArray payload = mime.data(kType);
  // Version, count, then one length byte and the key's form: 26 bytes, 30 for the sync key with its text.
  EXPECT_EQ(payload.size(), 5 + 27 + 31 + 27);
  // Version 1, then the count 3 as four bytes with the highest first.
  EXPECT_EQ(payload.left(5), Bytes({1, 0, 0, 0, 3}));
  // The third entry starts at 5 + 27 + 31 = 63. Its length byte 26 covers the form version 2, the
  // origin 1, sixteen GUID bytes and an eight-byte identifier, highest byte first.
  EXPECT_EQ(payload.mid(63, 27), Bytes({26, 2, 1}) + QByteArray(16, 0) + Bytes({1, 2, 3, 4, 5, 6, 7, 8}));

  QList<QVExploreKey> parsed;
  ASSERT_TRUE(ZarvoKeyMimeType::parseMimePayload(&mime, parsed));
  EXPECT_EQ(parsed, keys);
}

TEST(KeyMimeType, RefusesToBuildWhatCannotBeParsed) {
  QMimeData mime;
  EXPECT_FALSE(ZarvoKeyMimeType::constructMimePayload(&mime, {}));
  // One invalid key refuses the whole list; the valid key before it is not written alone. The same
  // MIME object serves the calls above and below, so the final check shows that no refusal left a
  // format behind.
  EXPECT_FALSE(ZarvoKeyMimeType::constructMimePayload(&mime, {QVExploreKey(1, 1), QVExploreKey()}));
  EXPECT_FALSE(ZarvoKeyMimeType::constructMimePayload(nullptr, {QVExploreKey(1, 1)}));
  EXPECT_TRUE(mime.formats().isEmpty());
}

TEST(KeyMimeType, RefusesMalformedPayloads) {
  const QByteArray key = KeyForm();
  struct Case {
    const char* what;
    QByteArray payload;
  };
  // Each payload breaks one rule of the layout, mostly by changing the valid one-key payload
  // parsed at the end. Two length cases differ in what must catch them: "length past the end"
  // claims 27 bytes where 26 remain, while "length longer than the key form" has all 27 present,
  // so only the unused byte inside the entry gives it away. In "count above the keys present" the
  // second key has 25 of its 26 bytes, so the good first key must be dropped as well.
  const Case cases[] = {
      {"empty", QByteArray()},
      {"header cut short", Bytes({1, 0, 0, 0})},
      {"no keys", Bytes({1, 0, 0, 0, 0})},
      {"other version", Bytes({2, 0, 0, 0, 1, 26}) + key},
      {"count above the keys present", Bytes({1, 0, 0, 0, 2, 26}) + key + Bytes({26}) + key.left(25)},
      {"count far above the bytes", Bytes({1, 0xff, 0xff, 0xff, 0xff, 26}) + key},
      {"length past the end", Bytes({1, 0, 0, 0, 1, 27}) + key},
      {"length shorter than a key", Bytes({1, 0, 0, 0, 1, 25}) + key.left(25) + Bytes({0, 0})},
      {"length longer than the key form", Bytes({1, 0, 0, 0, 1, 27}) + key + Bytes({0})},
      {"bytes after the last key", Bytes({1, 0, 0, 0, 1, 26}) + key + Bytes({0})},
      {"key of another form version", Bytes({1, 0, 0, 0, 1, 26, 3}) + key.mid(1)},
      {"key of one run (form version 1)", Bytes({1, 0, 0, 0, 1, 10, 1, 1, 0, 0, 0, 0, 0, 0, 0, 5})},
      {"key of another catalogue", Bytes({1, 0, 0, 0, 1, 26, 2, 1, 9}) + key.mid(3)},
      {"invalid key (no origin)", Bytes({1, 0, 0, 0, 1, 26, 2, 0}) + key.mid(2)},
      {"invalid key (identifier 0)", Bytes({1, 0, 0, 0, 1, 26}) + key.left(18) + QByteArray(8, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QMimeData mime;
    mime.setData(kType, c.payload);
    // The list starts with a key in it, so finding it empty proves that a failed parse clears what
    // the caller passed in.
    QList<QVExploreKey> keys{QVExploreKey(3, 3)};
    EXPECT_FALSE(ZarvoKeyMimeType::parseMimePayload(&mime, keys));
    EXPECT_TRUE(keys.isEmpty());
  }
  // The well-formed neighbour of these cases parses.
  QMimeData mime;
  // Without this success the table would also pass against a parser that refuses everything.
  mime.setData(kType, Bytes({1, 0, 0, 0, 1, 26}) + key);
  QList<QVExploreKey> keys;
  EXPECT_TRUE(ZarvoKeyMimeType::parseMimePayload(&mime, keys));
  EXPECT_EQ(keys, QList<QVExploreKey>{QVExploreKey(1, 5)});
}

TEST(KeyMimeType, NoPayloadGivesNoKeys) {
  QMimeData mime;
  mime.setText("1 5");
  QList<QVExploreKey> keys{QVExploreKey(3, 3)};
  EXPECT_FALSE(ZarvoKeyMimeType::parseMimePayload(&mime, keys));
  EXPECT_TRUE(keys.isEmpty());
  // The list is already empty here, so this line checks only that a null pointer is accepted and
  // refused.
  EXPECT_FALSE(ZarvoKeyMimeType::parseMimePayload(nullptr, keys));
}

// Keyword paths travel as the data stream writes strings, one after another; the reader refuses a
// cut or odd length rather than guessing.
TEST(KeywordMimeType, PathsRoundTripAndMalformedPayloadsGiveNone) {
  // The paths cover separators, a letter outside ASCII and an empty string. The stream writes a
  // byte length and then UTF-16, so "Köln" takes 4 + 8 bytes and the empty path is just a zero
  // length.
  const QList<QString> paths{"Animals|Birds|Owl", "Köln", ""};
  QByteArray written;
  {
    QDataStream out(&written, QIODevice::WriteOnly);
    for (const QString& path : paths) out << path;
  }
  EXPECT_EQ(ZarvoKeyMimeType::encodeKeywords(paths), written);
  QMimeData mime;
  mime.setData(QString::fromLatin1(kZarvoKeywordMimeTypeId), written);
  EXPECT_EQ(ZarvoKeyMimeType::parseMimeKeywordsPayload(&mime), paths);
  // "Ab" is 0 0 0 4 0 'A' 0 'b'.
  const struct {
    const char* what;
    QByteArray payload;
  } cases[] = {
      {"cut count", QByteArray::fromHex("000000")},
      {"odd length", QByteArray::fromHex("0000000300410062")},
      {"length past the end", QByteArray::fromHex("0000000600410062")},
      {"too long a path", QByteArray::fromHex("00020000")},
  };
  // An empty list is the only sign of failure that decoding gives. The lengths claim 3 bytes,
  // which is no whole number of UTF-16 units, 6 bytes where 4 follow, and 0x20000 = 131072 bytes
  // where none follow.
  for (const auto& c : cases) EXPECT_TRUE(ZarvoKeyMimeType::decodeKeywords(c.payload).isEmpty()) << c.what;
  // The same text with its true length of 4 decodes, so the cases above fail for their lengths and
  // not for their letters.
  EXPECT_EQ(ZarvoKeyMimeType::decodeKeywords(QByteArray::fromHex("0000000400410062")), QList<QString>{"Ab"});
  EXPECT_TRUE(ZarvoKeyMimeType::parseMimeKeywordsPayload(nullptr).isEmpty());
}
