// Super select's diagnostics: the segment map and the mask written into the home folder's "+raw"
// under the document's name made safe (no separator, NUL or leading full stop), never through a
// link planted under that name (its target unchanged; a free name is taken instead), 0600.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include "HMSuperSelectDiagnostics.h"
#include "HMSuperSelectToolCtrlr.h"
#include "SuperSelectFixture.h"
#include "PCController.h"

namespace {

TEST(SuperSelectDiagnostics, TheDocumentsNameIsMadeOneSafeFileName) {
  const struct {
    // The NUL case is built with an explicit length of 7 (a, NUL, b and the four characters of
    // .tif), since without it fromUtf16 would stop at the NUL and the case would test just "a".
    QString given;
    QString made;
  } cases[] = {
      {QStringLiteral("disc.png"), QStringLiteral("disc.png")},
      {QStringLiteral("../../etc/passwd"), QStringLiteral("__.._etc_passwd")},
      {QStringLiteral(".profile"), QStringLiteral("_profile")},
      {QString::fromUtf16(u"a\u0000b.tif", 7), QStringLiteral("a_b.tif")},
      {QString(), QStringLiteral("segments")},
  };
  for (const auto& c : cases) {
    const QString made = HMSuperSelectDiagnostics::safeName(c.given);
    EXPECT_FALSE(made.contains(QLatin1Char('/'))) << made.toStdString();
    EXPECT_FALSE(made.contains(QChar(0)));
    EXPECT_FALSE(made.startsWith(QLatin1Char('.'))) << made.toStdString();
    EXPECT_FALSE(made.isEmpty());
    // The plain name must come through unchanged and the empty one must get its fallback, so these
    // two are compared exactly; the other cases are held to the rules above.
    if (c.given == QStringLiteral("disc.png") || c.given.isEmpty()) EXPECT_EQ(made, c.made);
  }
}

class SuperSelectDumps : public superselecttest::Halves {
 protected:
  void SetUp() override {
    Halves::SetUp();
    // A failed ASSERT in the base SetUp only returns from that function, so without this check the
    // tool would be started on an edit that was never set up.
    if (HasFatalFailure()) return;
    ASSERT_EQ(tool.start(), 0);
    raw = HMSuperSelectDiagnostics::folder();
    ASSERT_FALSE(raw.isEmpty());
    // Made the same way as the dump's own file name, because a planted link tests something only
    // if it occupies the very name the dump would take first.
    name = HMSuperSelectDiagnostics::safeName(edit.controller->superSelectDocumentName());
  }
  // A link named like the dump, to a file outside the folder: the file's path.
  QString Planted(const QString& file) {
    const QString target = dir.filePath(QStringLiteral("target of ") + file);
    QFile out(target);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("kept");
    out.close();
    // QFile::link does not replace an existing entry, so this also fails if the name is already
    // taken in the folder.
    EXPECT_TRUE(QFile::link(target, raw + QLatin1Char('/') + file));
    return target;
  }
  // An unreadable file gives an empty array, which fails the comparisons with "kept" instead of
  // passing unnoticed.
  static QByteArray Bytes(const QString& path) {
    QFile in(path);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
  }

  QString raw, name;
};

TEST_F(SuperSelectDumps, TheSegmentMapGoesBesideALinkNamedLikeIt) {
  EXPECT_TRUE(QFileInfo(raw).isDir());
  EXPECT_EQ(QFileInfo(raw).absolutePath(), QDir(qEnvironmentVariable("ZELK_HOME")).absolutePath())
      << "in the home folder";
  const QString target = Planted(name + QStringLiteral(".data"));
  ASSERT_EQ(tool.dumpSegmentInfo(), 0);
  EXPECT_EQ(Bytes(target), QByteArray("kept")) << "the link's target unchanged";
  // The link itself must survive too: a dump that replaced it with a regular file would leave the
  // target unchanged and pass the check before.
  EXPECT_TRUE(QFileInfo(raw + QLatin1Char('/') + name + QStringLiteral(".data")).isSymLink());
  const QString written = tool.diagnosticsPath();
  ASSERT_FALSE(written.isEmpty()) << tool.diagnosticsNote().toStdString();
  EXPECT_NE(written, raw + QLatin1Char('/') + name + QStringLiteral(".data"));
  EXPECT_FALSE(QFileInfo(written).isSymLink());
  EXPECT_EQ(QFileInfo(written).absolutePath(), raw);
  EXPECT_EQ(QFile::permissions(written) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
  // Its content: a line with the size and count, then two bytes a pixel.
  const QByteArray bytes = Bytes(written);
  // The pixel data may hold newline bytes as well, so only the first one ends the header.
  const int line = bytes.indexOf('\n');
  ASSERT_GT(line, 0);
  const QList<QByteArray> head = bytes.left(line).split(' ');
  ASSERT_EQ(head.size(), 4);
  EXPECT_EQ(head[0], QByteArray("segments"));
  const int w = head[1].toInt(), h = head[2].toInt();
  EXPECT_GE(head[3].toInt(), 2) << "two parts of colour";
  // The product is widened to qsizetype before multiplying; a 60 by 40 map, for instance, needs
  // 4800 bytes after the newline.
  EXPECT_EQ(bytes.size() - line - 1, qsizetype(w) * h * 2);
  // A second dump: another free name, the first kept.
  ASSERT_EQ(tool.dumpSegmentInfo(), 0);
  EXPECT_NE(tool.diagnosticsPath(), written);
  EXPECT_TRUE(QFileInfo::exists(written));
}

TEST_F(SuperSelectDumps, TheMaskIsATiffBesideALinkNamedLikeIt) {
  // This has to run before the click below, while the selection is still empty.
  EXPECT_NE(tool.dumpRefineMask(), 0) << "nothing picked: no mask";
  EXPECT_TRUE(tool.diagnosticsNote().contains(QStringLiteral("not written")));
  EXPECT_TRUE(tool.diagnosticsPath().isEmpty());
  const QString target = Planted(name + QStringLiteral(".TIFF"));
  // The point lies in the fixture's blue left half, so a part is picked and a mask exists to
  // write.
  ASSERT_TRUE(tool.clickAt(QPointF(1, 1)));
  ASSERT_EQ(tool.dumpRefineMask(), 0);
  EXPECT_EQ(Bytes(target), QByteArray("kept"));
  const QString written = tool.diagnosticsPath();
  ASSERT_FALSE(written.isEmpty());
  EXPECT_FALSE(QFileInfo(written).isSymLink());
  EXPECT_TRUE(written.endsWith(QStringLiteral(".TIFF")));
  // A TIFF begins with its byte order mark, II for little endian or MM for big endian.
  EXPECT_TRUE(Bytes(written).startsWith("II") || Bytes(written).startsWith("MM")) << "a TIFF";
  // Nothing left aside.
  for (const QString& entry : QDir(raw).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
    EXPECT_FALSE(entry.startsWith(QLatin1Char('.'))) << entry.toStdString();
}

}  // namespace
