// The log line format as seen by an external sink: time stamp and source,
// thread mark, indentation, error numbers, levels and the event text.
#include <gtest/gtest.h>

#include <time.h>

#include <chrono>
#include <cstring>
#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>
#include "StdRegex.h"

#include "BaseLogStamp.h"
#include "QVLog.h"
#include "QVProcess.h"
#include "ZelkTestSupport.h"

namespace {

using zelktest::LogCapture;

const char* kStamp = R"(\d{4}-\d{2}-\d{2} \d{1,2}:\d{2}:\d{2} )";

}  // namespace

TEST(LogLine, EventLineHasTheDefaultFormat) {
  LogCapture sink;
  QVLogEvent(1005, "/some/folder/x.cpp", 52);
  QVLogEvent(7, "plain.cpp", 3);
  ASSERT_EQ(sink.Lines().size(), 2u);
  EXPECT_TRUE(std::regex_match(
      sink.Lines()[0],
      std::regex(R"(^\d{4}-\d{2}-\d{2} \d{1,2}:\d{2}:\d{2} Zelk - Event \(1005\) on line 52 of x\.cpp\n$)")))
      << sink.Lines()[0];
  EXPECT_TRUE(std::regex_match(
      sink.Lines()[1], std::regex(std::string("^") + kStamp + "Zelk - Event \\(7\\) on line 3 of plain\\.cpp\n$")))
      << sink.Lines()[1];
}

TEST(LogLine, StampCutsTheFractionOfASecond) {
  // Late in a second, late in a minute and at a minute's end: the stamp names the second the
  // moment lies in (rounding wrote second 60), and it reads back as the same local time.
  const time_t minuteEnd = 1700000039;  // some second 59 of a minute, whatever the zone's offset
  for (const time_t base : {minuteEnd - 30, minuteEnd}) {
    for (const long microseconds : {0L, 499999L, 500000L, 999999L}) {
      SCOPED_TRACE(std::to_string(base) + "." + std::to_string(microseconds));
      struct timeval tv = {base, microseconds};
      const std::string stamp = BaseLogStamp(tv);
      ASSERT_TRUE(std::regex_match(stamp, std::regex(std::string("^") + kStamp + "$"))) << stamp;
      struct tm parsed = {};
      ASSERT_NE(strptime(stamp.c_str(), "%Y-%m-%d %H:%M:%S", &parsed), nullptr) << stamp;
      struct tm expected;
      localtime_r(&base, &expected);
      EXPECT_EQ(parsed.tm_sec, expected.tm_sec) << stamp;
      EXPECT_EQ(parsed.tm_min, expected.tm_min) << stamp;
      EXPECT_LT(parsed.tm_sec, 60) << stamp;
    }
  }
}

TEST(LogLine, SourceAndErrorNumber) {
  LogCapture sink;
  QVLogWithParams(1, CFSTR("Helper"), -3, CFSTR("open %@ failed"), CFSTR("a.txt"));
  QVLogWithParams(2, nullptr, 0, CFSTR("count %d"), 12);
  QVLogSetSource(CFSTR("Proxy"));
  QVLogNoArgs(CFSTR("100% plain"));
  QVLogSetSource(nullptr);
  QVLogError(CFSTR("Comp"), 1003, "a/b/c.cpp", 9);
  ASSERT_EQ(sink.Lines().size(), 4u);
  EXPECT_TRUE(std::regex_match(
      sink.Lines()[0], std::regex(std::string("^") + kStamp + "Helper - open a\\.txt failed Error Number = -3\n$")))
      << sink.Lines()[0];
  EXPECT_TRUE(std::regex_match(sink.Lines()[1], std::regex(std::string("^") + kStamp + "Zelk - count 12\n$")))
      << sink.Lines()[1];
  EXPECT_TRUE(std::regex_match(sink.Lines()[2], std::regex(std::string("^") + kStamp + "Proxy - 100% plain\n$")))
      << sink.Lines()[2];
  EXPECT_TRUE(std::regex_match(
      sink.Lines()[3], std::regex(std::string("^") + kStamp + "Comp - Event \\(1003\\) on line 9 of c\\.cpp\n$")))
      << sink.Lines()[3];
}

// A text that ends its own line gets no second break: no empty line follows it. A text without
// one gets it; an empty text is one line break.
TEST(LogLine, TextEndingInALineBreakGetsNoSecond) {
  LogCapture sink;
  QVLogUTF8("ends its line\n");
  QVLogUTF8("does not");
  QVLog(CFSTR("formatted %d\n"), 3);
  QVLogUTF8("%s", "");
  ASSERT_EQ(sink.Lines().size(), 4u);
  EXPECT_TRUE(std::regex_match(sink.Lines()[0], std::regex(std::string("^") + kStamp + "Zelk - ends its line\n$")))
      << sink.Lines()[0];
  EXPECT_TRUE(std::regex_match(sink.Lines()[1], std::regex(std::string("^") + kStamp + "Zelk - does not\n$")))
      << sink.Lines()[1];
  EXPECT_TRUE(std::regex_match(sink.Lines()[2], std::regex(std::string("^") + kStamp + "Zelk - formatted 3\n$")))
      << sink.Lines()[2];
  EXPECT_TRUE(std::regex_match(sink.Lines()[3], std::regex(std::string("^") + kStamp + "Zelk - \n$")))
      << sink.Lines()[3];
}

TEST(LogLine, StyleFlagsAndLevels) {
  LogCapture sink;
  QVLogStyle style = QVLogGetDefaultLogStyle();
  EXPECT_TRUE(style.newline);
  EXPECT_TRUE(style.timeStamp);
  EXPECT_FALSE(style.threadMark);
  EXPECT_FALSE(style.indentation);
  EXPECT_EQ(style.level, 4);

  style.timeStamp = false;
  style.newline = false;
  QVLogWithStyle(&style, CFSTR("bare"));
  style.threadMark = true;
  QVLogWithStyle(&style, CFSTR("marked"));
  std::thread([&] { QVLogWithStyle(&style, CFSTR("other")); }).join();
  style.level = 5;
  QVLogWithStyle(&style, CFSTR("too verbose"));
  QVLogWithParams(7, nullptr, 0, CFSTR("never"));

  ASSERT_EQ(sink.Lines().size(), 3u);
  EXPECT_EQ(sink.Lines()[0], "bare");
  EXPECT_EQ(sink.Lines()[1], "[m" + std::to_string(QVProcessGetCurrentThreadID()) + "] marked");
  EXPECT_TRUE(std::regex_match(sink.Lines()[2], std::regex(R"(^\[ \d+\] other$)"))) << sink.Lines()[2];
}

// Indentation is process-wide state, so one test walks it from the start.
TEST(LogLine, IndentationIsFixedPerThreadAndWrapsAfterAHundred) {
  LogCapture sink;
  QVLogStyle style = QVLogGetDefaultLogStyle();
  style.timeStamp = false;
  style.newline = false;
  style.indentation = true;
  QVLogWithStyle(&style, CFSTR("a"));
  std::thread([&] { QVLogWithStyle(&style, CFSTR("b")); }).join();
  std::thread([&] { QVLogWithStyle(&style, CFSTR("c")); }).join();
  QVLogWithStyle(&style, CFSTR("d"));
  EXPECT_EQ(sink.Lines(), (std::vector<std::string>{"a", " b", "  c", "d"}));

  // Threads 3..99 take the next values; the thread that meets 100 keeps it and
  // with the wrap flag the counter starts again at 1.
  style.indentationWrap = true;
  for (int i = 3; i < 100; ++i) std::thread([&] { QVLogWithStyle(&style, CFSTR("x")); }).join();
  std::thread([&] { QVLogWithStyle(&style, CFSTR("hundred")); }).join();
  std::thread([&] { QVLogWithStyle(&style, CFSTR("wrapped")); }).join();
  ASSERT_EQ(sink.Lines().size(), 4u + 97u + 2u);
  EXPECT_EQ(sink.Lines()[4 + 96], std::string(99, ' ') + "x");
  EXPECT_EQ(sink.Lines()[4 + 97], std::string(100, ' ') + "hundred");
  EXPECT_EQ(sink.Lines()[4 + 98], " wrapped");
}

TEST(LogLine, SinksStartAndStop) {
  LogCapture first;
  EXPECT_EQ(first.Startups(), 1);
  {
    LogCapture second;
    QVLogNoArgs(CFSTR("both"));
    EXPECT_EQ(second.Lines().size(), 1u);
  }
  QVLogNoArgs(CFSTR("first only"));
  EXPECT_EQ(first.Lines().size(), 2u);
  EXPECT_EQ(first.Shutdowns(), 0);

  QVLogRemoveAllLoggers();  // removes without calling Shutdown
  QVLogNoArgs(CFSTR("nobody"));
  EXPECT_EQ(first.Lines().size(), 2u);
  EXPECT_EQ(first.Shutdowns(), 0);
}

TEST(LogLine, CancelledIsNeverLogged) {
  LogCapture sink;
  QVLogEvent(1007, "x.cpp", 1);
  QV_LOG_EVENT(1007);
  QV_LOG_EVENT(0);
  QV_LOG_EVENT(1003);
  ASSERT_EQ(sink.Lines().size(), 1u);
  EXPECT_NE(sink.Lines()[0].find("Event (1003) on line"), std::string::npos);
}

TEST(LogLine, UTF8TraceIsCutAtItsBuffer) {
  LogCapture sink;
  std::string big(1048574 + 100, 'q');
  QVLogUTF8("%s", big.c_str());
  QVLogUTF8("value %d and %s", 5, "text");
  QVLogUTF8("%s", "\xff\xfe not utf-8");
  ASSERT_EQ(sink.Lines().size(), 2u);
  // The line holds the time stamp, the source, the text and a newline.
  const std::vector<std::string> lines = sink.Lines();
  const std::string& line = lines[0];
  size_t dash = line.find(" - ");
  ASSERT_NE(dash, std::string::npos);
  EXPECT_EQ(line.size() - (dash + 3) - 1, 1048574u);
  EXPECT_NE(sink.Lines()[1].find("value 5 and text\n"), std::string::npos);
}

TEST(LogLine, UTF8TraceCutInsideACharacterDropsOnlyThatCharacter) {
  // The cut falls after byte 1,048,574 of the output; a character that straddles it
  // is left out, the text before it is logged.
  struct Case {
    size_t prefix;          // ASCII bytes before the character
    const char* character;  // UTF-8 of one character
    size_t logged;          // bytes of text in the line
  } cases[] = {
      {1048573, "\xC3\xA9", 1048573},          // two-byte character cut after its lead byte
      {1048572, "\xE2\x82\xAC", 1048572},      // three-byte character cut after two bytes
      {1048571, "\xF0\x9F\x98\x80", 1048571},  // four-byte character cut after three bytes
      {1048572, "\xC3\xA9", 1048574},          // a whole character that ends at the cut stays
  };
  for (const Case& c : cases) {
    LogCapture sink;
    std::string text = std::string(c.prefix, 'q') + c.character + std::string(50, 'r');
    QVLogUTF8("%s", text.c_str());
    const std::vector<std::string> lines = sink.Lines();
    ASSERT_EQ(lines.size(), 1u) << c.prefix;
    const std::string& line = lines[0];
    size_t dash = line.find(" - ");
    ASSERT_NE(dash, std::string::npos);
    EXPECT_EQ(line.size() - (dash + 3) - 1, c.logged) << c.prefix;
    EXPECT_EQ(line.substr(dash + 3, c.logged), text.substr(0, c.logged)) << c.prefix;
  }
}

namespace {

// A sink that traces once more from inside its own Log, as a sink that reports its own
// trouble would.
struct TracingSink {
  std::vector<std::string> lines;
  bool inside = false;
  static void OnLog(void* context, CFStringRef line) {
    auto* self = static_cast<TracingSink*>(context);
    self->lines.push_back(zelktest::Text(line));
    if (self->inside) return;
    self->inside = true;
    QVLogUTF8("nested %d", 2);
    self->inside = false;
  }
};

void ThrowingLog(void*, CFStringRef) { throw std::runtime_error("sink failed"); }

}  // namespace

TEST(LogLine, SinkMayTraceFromItsOwnLog) {
  TracingSink state;
  QVLoggerRef sink = QVLoggerCreate();
  QVLoggerProcs procs{&TracingSink::OnLog, nullptr, nullptr};
  QVLoggerSetProcs(sink, &procs, &state);
  QVLogAddLogger(sink);
  std::thread([] { QVLogUTF8("outer %d", 1); }).join();  // would never return if the trace lock did not nest
  QVLogRemoveLogger(sink);
  QVLoggerRelease(sink);
  ASSERT_EQ(state.lines.size(), 2u);
  EXPECT_NE(state.lines[0].find("outer 1\n"), std::string::npos);
  EXPECT_NE(state.lines[1].find("nested 2\n"), std::string::npos);
}

namespace {

// A sink that, while it holds the line of another message, lets a second thread start a
// trace and then traces itself.
struct CrossingSink {
  std::vector<std::string> lines;
  std::mutex lock;
  std::promise<void> inside;
  std::shared_future<void> otherStarted;
  bool crossed = false;
  static void OnLog(void* context, CFStringRef line) {
    auto* self = static_cast<CrossingSink*>(context);
    bool first;
    {
      std::lock_guard<std::mutex> guard(self->lock);
      self->lines.push_back(zelktest::Text(line));
      first = !self->crossed;
      self->crossed = true;
    }
    if (!first) return;
    self->inside.set_value();
    self->otherStarted.wait();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the other trace is under way
    QVLogUTF8("nested %d", 3);
  }
};

}  // namespace

TEST(LogLine, SinkTracingInsideAnotherMessageDoesNotDeadlockATraceOfAnotherThread) {
  CrossingSink state;
  std::promise<void> started;
  state.otherStarted = started.get_future().share();
  std::future<void> inside = state.inside.get_future();
  QVLoggerRef sink = QVLoggerCreate();
  QVLoggerProcs procs{&CrossingSink::OnLog, nullptr, nullptr};
  QVLoggerSetProcs(sink, &procs, &state);
  QVLogAddLogger(sink);
  std::thread message([] { QVLogNoArgs(CFSTR("message")); });
  inside.wait();
  std::thread trace([&] {
    started.set_value();
    QVLogUTF8("trace %d", 4);
  });
  message.join();
  trace.join();
  QVLogRemoveLogger(sink);
  QVLoggerRelease(sink);
  std::string all;
  for (const std::string& l : state.lines) all += l;
  EXPECT_EQ(state.lines.size(), 3u) << all;
  EXPECT_NE(all.find("message\n"), std::string::npos);
  EXPECT_NE(all.find("nested 3\n"), std::string::npos);
  EXPECT_NE(all.find("trace 4\n"), std::string::npos);
}

TEST(LogLine, ExceptionOfASinkStaysInsideTheLogFunctions) {
  QVLoggerRef thrower = QVLoggerCreate();
  QVLoggerProcs procs{&ThrowingLog, nullptr, nullptr};
  QVLoggerSetProcs(thrower, &procs, nullptr);
  QVLogAddLogger(thrower);
  EXPECT_NO_THROW(QVLogNoArgs(CFSTR("plain")));
  EXPECT_NO_THROW(QVLog(CFSTR("formatted %d"), 1));
  EXPECT_NO_THROW(QVLogWithParams(1, nullptr, 5, CFSTR("with params")));
  EXPECT_NO_THROW(QVLogUTF8("trace %d", 2));
  EXPECT_NO_THROW(QVLogEvent(1003, "x.cpp", 1));
  EXPECT_NO_THROW(QVLogError(CFSTR("Src"), 1003, "x.cpp", 2));
  QVLogRemoveLogger(thrower);
  QVLoggerRelease(thrower);

  // The manager's lock was given back each time: another thread still logs.
  LogCapture sink;
  std::thread([] { QVLogNoArgs(CFSTR("after")); }).join();
  ASSERT_EQ(sink.Lines().size(), 1u);
  EXPECT_NE(sink.Lines()[0].find("after"), std::string::npos);
}

namespace {

// Records which sink saw each line and each shutdown, in one shared order.
struct OrderRecord {
  std::vector<std::string> events;
};
struct OrderedSink {
  OrderRecord* record;
  const char* name;
  static void OnLog(void* context, CFStringRef) {
    auto* self = static_cast<OrderedSink*>(context);
    self->record->events.push_back(std::string(self->name) + " log");
  }
  static void OnShutdown(void* context) {
    auto* self = static_cast<OrderedSink*>(context);
    self->record->events.push_back(std::string(self->name) + " shutdown");
  }
};

}  // namespace

TEST(LogLine, SinksSeeLinesInTheOrderAddedAndShutDownWhenRemoved) {
  OrderRecord record;
  OrderedSink first{&record, "first"}, second{&record, "second"};
  QVLoggerRef a = QVLoggerCreate();
  QVLoggerRef b = QVLoggerCreate();
  QVLoggerRef never = QVLoggerCreate();  // not registered
  QVLoggerProcs procs{&OrderedSink::OnLog, nullptr, &OrderedSink::OnShutdown};
  QVLoggerSetProcs(a, &procs, &first);
  QVLoggerSetProcs(b, &procs, &second);
  QVLoggerSetProcs(never, &procs, &second);
  QVLogAddLogger(b);
  QVLogAddLogger(a);
  QVLogNoArgs(CFSTR("one"));
  QVLogRemoveLogger(never);  // ignored: no shutdown
  QVLogRemoveLogger(b);
  QVLogNoArgs(CFSTR("two"));
  QVLogRemoveLogger(a);
  QVLogRemoveLogger(a);  // already gone: ignored
  EXPECT_EQ(record.events,
            (std::vector<std::string>{"second log", "first log", "second shutdown", "first log", "first shutdown"}));
  QVLoggerRelease(a);
  QVLoggerRelease(b);
  QVLoggerRelease(never);
}

TEST(LogLine, DebugAssertSwitchIsOnUntilTurnedOff) {
  EXPECT_NE(QVLogGetDebugAssert(), 0);
  QVLogSetDebugAssert(0);
  EXPECT_EQ(QVLogGetDebugAssert(), 0);
  QVLogSetDebugAssert(5);  // any non-zero value is on
  EXPECT_NE(QVLogGetDebugAssert(), 0);
}
