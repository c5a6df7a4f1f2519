// How each exception that reaches main ends the program.
#include "dos/ProgramStop.h"

#include <cstdio>
#include <functional>
#include <new>
#include <regex>
#include <stdexcept>

#include "support/Fixtures.h"

namespace {
// StopForHandledException gets no argument, so it is called inside catch (...), where the thrown
// exception is still current; an empty report keeps the case failing when nothing is thrown.
ProgramStopReport StopOf(const std::function<void()>& fault) {
  try {
    fault();
  } catch (...) {
    return StopForHandledException();
  }
  ADD_FAILURE() << "nothing was thrown";
  return {};
}
}  // namespace

// In these cases RuntimeError keeps its own code and ProgramEnd its own status and farewell, while
// standard exceptions, OutOfKeys and a thrown int all end as runtime error 201. Farewells are
// regex patterns because the location's hex digits vary.
TEST(ProgramStop, EveryFaultThatReachesMainStopsWithARuntimeErrorLineOrItsOwnEnd) {
  const struct {
    const char* fault;
    std::function<void()> thrower;
    int status;
    const char* farewell;  // a pattern
  } cases[] = {
      {"runtime error", [] { throw RuntimeError(ErrorAccessDenied); }, 5,
       "Runtime error 005 at [0-9A-F]{4}:[0-9A-F]{4}\\.\r\n"},
      {"program end",
       [] {
         throw ProgramEnd{255, "^C\r\n"};
       },
       255, "\\^C\r\n"},
      {"string index", [] { std::string().erase(3, 1); }, 201, "Runtime error 201 at [0-9A-F]{4}:[0-9A-F]{4}\\.\r\n"},
      {"no memory", [] { throw std::bad_alloc(); }, 201, "Runtime error 201 at [0-9A-F]{4}:[0-9A-F]{4}\\.\r\n"},
      {"test script end", [] { throw OutOfKeys(); }, 201, "Runtime error 201 at [0-9A-F]{4}:[0-9A-F]{4}\\.\r\n"},
      {"no exception class", [] { throw 42; }, 201, "Runtime error 201 at [0-9A-F]{4}:[0-9A-F]{4}\\.\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    const ProgramStopReport stop = StopOf(c.thrower);
    EXPECT_EQ(stop.exitStatus, c.status);
    EXPECT_TRUE(std::regex_match(stop.farewell, std::regex(c.farewell))) << stop.farewell;
  }
}

TEST(ProgramStop, TheLocationNamesTheLineThatStops) {
  const int line = __LINE__ + 1;  // the next line
  const RuntimeError failure(ErrorDiskFull);
  char offset[16];
  std::snprintf(offset, sizeof offset, ":%04X.", line);
  EXPECT_TRUE(failure.Message().ends_with(offset)) << failure.Message();
  // A RuntimeError made on another line has another message, so the location is not a fixed text.
  EXPECT_NE(failure.Message(), RuntimeError(ErrorDiskFull).Message());
}
