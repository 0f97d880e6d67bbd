// The graphics checks' program as its caller sees it: the answers' lines written and read back,
// and what a program that fails, is ended, says too much or cannot be run gives.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <string>

#include "QVGraphicsCheckProcess.h"
#include "QVGraphicsProbe.h"
#include "ZelkTestSupport.h"

namespace {

// Exercises the line format directly through encode and decode, then runs small shell scripts that
// print the same lines in place of the real program. Results are preset to values the call must
// change, or must leave alone, so a call that writes nothing cannot pass for one that wrote the
// right answer. The scripts live in a temporary directory, and a log capture made for each run
// ties the log lines to it.
TEST(GraphicsCheckLines, AnswersComeBackAsTheyWereWritten) {
  QVGraphicsProbeAnswers mesa;
  mesa.openGLUsable = true;
  mesa.vendor = QStringLiteral("Mesa/X.org");
  mesa.renderer = QStringLiteral("llvmpipe (LLVM 15.0.6,\n256 bits)");
  mesa.version = QStringLiteral("4.5 (Core Profile) Mesa 22.3.6");
  mesa.vulkan11 = true;
  QVGraphicsProbeAnswers none;
  for (const QVGraphicsProbeAnswers& written : {mesa, none}) {
    QVGraphicsProbeAnswers read;
    read.vulkan11 = !written.vulkan11;
    ASSERT_TRUE(QVGraphicsProbe::decode(QVGraphicsProbe::encode(written), read));
    EXPECT_EQ(read.openGLUsable, written.openGLUsable);
    EXPECT_EQ(read.vulkan11, written.vulkan11);
    EXPECT_EQ(read.vendor, written.vendor);
    EXPECT_EQ(read.version, written.version);
    // A null and an empty QString compare equal, so the comparisons above would not notice a null
    // text coming back as an empty one.
    EXPECT_EQ(read.vendor.isNull(), written.vendor.isNull()) << "no context: no texts";
  }
  QVGraphicsProbeAnswers read;
  ASSERT_TRUE(QVGraphicsProbe::decode(QVGraphicsProbe::encode(mesa), read));
  EXPECT_EQ(read.renderer, "llvmpipe (LLVM 15.0.6, 256 bits)") << "a line break in a text is a space";
}

TEST(GraphicsCheckLines, LinesWithoutBothAnswersAreRefused) {
  // In turn: nothing, one answer without the other (both ways), a value other than 0 or 1, a key
  // without a value, and texts without any answer.
  const char* refused[] = {"", "opengl 1\n", "vulkan 1\n", "opengl 2\nvulkan 1\n", "opengl\nvulkan 1\n",
                           "vendor Mesa\nrenderer x\n"};
  for (const char* lines : refused) {
    QVGraphicsProbeAnswers read;
    read.vendor = QStringLiteral("untouched");
    EXPECT_FALSE(QVGraphicsProbe::decode(lines, read)) << lines;
    EXPECT_EQ(read.vendor, "untouched") << lines;
  }
  QVGraphicsProbeAnswers read;
  // The answers also count in either order, here vulkan first, and across a blank line.
  EXPECT_TRUE(QVGraphicsProbe::decode("colour 7\nvulkan 1\n\nopengl 0\n", read)) << "unknown keys are skipped";
  EXPECT_TRUE(read.vulkan11);
  EXPECT_FALSE(read.openGLUsable);
}

TEST(GraphicsCheckProgram, WhatAProgramGivesIsItsAnswersOnlyWhenItEndsWell) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  struct Case {
    const char* name;
    const char* script;  // the body of a shell script
    // Whether run() reports the program as run, which stays true for one that fails; usable tells
    // whether its answers were taken. The failing status and the signal cases print both answers
    // as 1 and must still give 0 for both. The 9 bytes logged are "opengl 1" and its line break.
    // In the last case 70000 bytes precede complete answers, which are past the limit of 65536 and
    // do not count.
    bool ran;
    bool usable;
    const char* logged;  // "" for no log line
  } cases[] = {
      {"answers", "printf 'opengl 1\\nvendor Mesa\\nvulkan 1\\n'", true, true, ""},
      {"a failing status", "printf 'opengl 1\\nvulkan 1\\n'; exit 3", true, false, "ended with status 3"},
      {"ended by a signal", "printf 'opengl 1\\nvulkan 1\\n'; kill -SEGV $$", true, false, "ended by signal 11"},
      {"half the answers", "printf 'opengl 1\\n'", true, false, "ended with status 0, 9 bytes"},
      {"too much", "head -c 70000 /dev/zero | tr '\\0' x; printf '\\nopengl 1\\nvulkan 1\\n'", true, false,
       "more than 65536 bytes"},
  };
  for (const Case& c : cases) {
    const QString path = dir.filePath(QString::fromUtf8(c.name).replace(' ', '-'));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("#!/bin/sh\n") + c.script + "\n");
    // Closing writes out the buffered script and ends the write access; Linux refuses to execute a
    // file that is still open for writing.
    file.close();
    ASSERT_TRUE(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    zelktest::LogCapture log;
    QVGraphicsProbeAnswers answers;
    // Starts as the opposite of what is expected, so a failed run has to clear the flag itself
    // rather than leave it alone.
    answers.openGLUsable = !c.usable;
    EXPECT_EQ(QVGraphicsCheckProcess::run(path, answers), c.ran) << c.name;
    EXPECT_EQ(answers.openGLUsable, c.usable) << c.name;
    EXPECT_EQ(answers.vulkan11, c.usable) << c.name;
    // An expected message must appear exactly once, while a good run must log nothing at all.
    if (*c.logged)
      EXPECT_EQ(log.Count(c.logged), 1) << c.name << ": " << log.All();
    else
      EXPECT_TRUE(log.Lines().empty()) << c.name << ": " << log.All();
  }
  zelktest::LogCapture log;
  QVGraphicsProbeAnswers answers;
  EXPECT_FALSE(QVGraphicsCheckProcess::run(dir.filePath(QStringLiteral("missing")), answers))
      << "a program that is not there was not run: the caller probes itself";
  EXPECT_EQ(log.Count("not run"), 1) << log.All();
}

}  // namespace
