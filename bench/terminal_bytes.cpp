// Bytes that reach the terminal for the main menu's screens, drawn by the real menu code on
// the headless console and fed to the renderer. The figures are the `bytes` counters:
//   first menu <= 960, identical redraw 0, one marker move <= 24, "Nope" -> "Yup " reported.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/Console.h"
#include "console/Cursor.h"
#include "console/HeadlessConsole.h"
#include "console/MarkerMenu.h"
#include "console/terminal/Renderer.h"
#include "shell/MainMenu.h"
#include "support/Fixtures.h"

namespace {

// The main menu as the program shows it at start: cursor hidden, marker on row 9.
Screen MenuScreen(HeadlessConsole&) {
  ResetProgramState();
  SetBackground(Black);
  ClearScreen();
  HideCursor();
  DrawMainMenu();
  DrawSelectionMarker();
  return CurrentScreen();
}

Screen AfterMarkerDown(HeadlessConsole& console) {
  MenuScreen(console);
  console.PressExtended(ScanDown);
  MoveMarker(GetKey(), 9, 14);
  return CurrentScreen();
}

Screen WithWord(HeadlessConsole& console, const char* word) {
  MenuScreen(console);
  MoveCursor(30, 20);
  SetTextColor(White);
  WriteText(word);
  return CurrentScreen();
}

// Renders the frames in turn and reports the bytes of the last one.
void CountBytes(benchmark::State& state, const std::vector<Screen>& frames, RendererOptions options = {}) {
  size_t bytes = 0;
  for (auto _ : state) {
    Renderer renderer(options);
    renderer.SetTerminalSize(80, 25);
    std::string frame;
    for (const Screen& screen : frames) frame = renderer.Frame(screen);
    bytes = frame.size();
    if (std::getenv("SHOW_FRAMES")) fprintf(stderr, "%s\n", frame.c_str());
    benchmark::DoNotOptimize(frame);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

void FirstMenu(benchmark::State& state) {
  HeadlessConsole console;
  CountBytes(state, {MenuScreen(console)});
}

void FirstMenuLinuxConsole(benchmark::State& state) {
  HeadlessConsole console;
  CountBytes(state, {MenuScreen(console)}, RendererOptions{true, true, false});
}

void IdenticalRedraw(benchmark::State& state) {
  HeadlessConsole console;
  Screen menu = MenuScreen(console);
  CountBytes(state, {menu, menu});
}

void MarkerMove(benchmark::State& state) {
  HeadlessConsole console;
  Screen menu = MenuScreen(console);
  CountBytes(state, {menu, AfterMarkerDown(console)});
}

// Right after "Nope" was written the terminal's cursor stands just behind it.
void FourLetterChange(benchmark::State& state) {
  HeadlessConsole console;
  Screen nope = WithWord(console, "Nope");
  CountBytes(state, {nope, WithWord(console, "Yup ")});
}

// The same change with the terminal's cursor elsewhere (a marker move came in between).
void FourLetterChangeCursorElsewhere(benchmark::State& state) {
  HeadlessConsole console;
  Screen nope = WithWord(console, "Nope");
  console.PressExtended(ScanDown);
  MoveMarker(GetKey(), 9, 14);
  Screen moved = CurrentScreen();
  MoveCursor(30, 20);
  SetTextColor(White);
  WriteText("Yup ");
  CountBytes(state, {nope, moved, CurrentScreen()});
}

}  // namespace

BENCHMARK(FirstMenu);
BENCHMARK(FirstMenuLinuxConsole);
BENCHMARK(IdenticalRedraw);
BENCHMARK(MarkerMove);
BENCHMARK(FourLetterChange);
BENCHMARK(FourLetterChangeCursorElsewhere);
BENCHMARK_MAIN();
