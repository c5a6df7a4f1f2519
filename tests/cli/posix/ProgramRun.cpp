// The real program started as a script starts it: its own process, its standard streams
// as pipes or files, its exit status.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>

#include "cli/CliTest.h"

// The test's own environment, copied into the program's unless clearEnvironment is set.
extern char** environ;

namespace {

// Reads both pipes until each reaches its end, so that neither fills while the other waits.
void ReadBoth(int outFd, int errFd, ProgramRun& run) {
  // poll skips entries whose fd is negative, so a pipe never made or already at its end is left
  // out.
  std::array<pollfd, 2> sources{{{outFd, POLLIN, 0}, {errFd, POLLIN, 0}}};
  std::array<std::string*, 2> into{&run.out, &run.err};
  char buffer[65536];
  // Counts the pipes still open: 2 normally, 1 when the output goes to a file or its read end was
  // closed; the loop ends when each has reached its end.
  for (int open = (outFd >= 0) + (errFd >= 0); open > 0;) {
    // A failed poll, an interrupted one for instance, is simply tried again.
    if (poll(sources.data(), sources.size(), -1) < 0) continue;
    for (size_t k = 0; k < sources.size(); ++k) {
      if (sources[k].fd < 0 || sources[k].revents == 0) continue;
      const ssize_t got = read(sources[k].fd, buffer, sizeof buffer);
      if (got > 0) {
        into[k]->append(buffer, static_cast<size_t>(got));
      } else {
        close(sources[k].fd);
        sources[k].fd = -1;
        --open;
      }
    }
  }
}

}  // namespace

ProgramRun RunProgram(const ProgramOptions& options) {
  std::array<int, 2> outPipe{-1, -1}, errPipe{-1, -1};
  EXPECT_EQ(pipe(errPipe.data()), 0);
  // Standard output is captured through a pipe only when no output file is named.
  const bool captured = options.output.empty();
  if (captured) {
    EXPECT_EQ(pipe(outPipe.data()), 0);
  }
  // The read end is closed before the spawn, so no process holds it and the program's writes fail
  // with EPIPE or SIGPIPE.
  if (options.closedOutput) {
    close(outPipe[0]);
    outPipe[0] = -1;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // File actions run in order, and this one comes before the chdir, so a relative input path is
  // taken from the test's own working directory.
  posix_spawn_file_actions_addopen(&actions, 0, options.input.c_str(), O_RDONLY, 0);
  if (captured) posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
  else posix_spawn_file_actions_addopen(&actions, 1, options.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
  // The program's copies of the pipe ends above 2 are closed; if it kept the read end of its own
  // output, a write to it would never fail even with closedOutput.
  for (int fd : {outPipe[0], outPipe[1], errPipe[0], errPipe[1]})
    if (fd > 2) posix_spawn_file_actions_addclose(&actions, fd);
  if (!options.directory.empty()) posix_spawn_file_actions_addchdir_np(&actions, options.directory.c_str());
  std::vector<std::string> arguments{FLUSHCFG_BINARY};
  arguments.insert(arguments.end(), options.arguments.begin(), options.arguments.end());
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  std::vector<std::string> variables = options.environment;
  if (!options.clearEnvironment)
    for (char** variable = environ; *variable; ++variable) variables.emplace_back(*variable);
  std::vector<char*> envp;
  for (std::string& variable : variables) envp.push_back(variable.data());
  envp.push_back(nullptr);
  // An ignored signal stays ignored in the program started; a caught one is reset.
  const auto previous = std::signal(SIGPIPE, options.ignorePipeSignal ? SIG_IGN : SIG_DFL);
  pid_t child = 0;
  EXPECT_EQ(posix_spawn(&child, FLUSHCFG_BINARY, &actions, nullptr, argv.data(), envp.data()), 0);
  // Restored right after the spawn, so the test process keeps its own handling of SIGPIPE.
  std::signal(SIGPIPE, previous);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's write ends must be closed, or ReadBoth would never see the end of either pipe and
  // would wait forever.
  close(errPipe[1]);
  if (captured) close(outPipe[1]);
  ProgramRun run;
  ReadBoth(outPipe[0], errPipe[0], run);
  int status = 0;
  waitpid(child, &status, 0);
  // A program ended by a signal gets 128 plus its number, as shells report it, so SIGPIPE gives
  // 141.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}
