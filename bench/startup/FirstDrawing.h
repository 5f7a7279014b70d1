#pragma once
// Watches a program start on an X server until its first drawing: the first time the X server
// sees something drawn into a top-level window after that window was mapped (an XDamage event).
// It measures the time from the start of the process to that drawing and the process's peak
// memory at that moment, or has the program run under callgrind and reads its instruction
// count up to there. It starts no X server itself, and it ends the program once it has drawn.

#include <chrono>
#include <cstdint>
#include <string>

#include "tests/e2e/ChildProcess.h"

struct _XDisplay;

struct FirstDrawing {
    bool Drawn = false;
    double Milliseconds = 0;         // from just before the process starts to its first drawing
    long PeakKiB = 0;                // the process's peak resident memory at its first drawing
    std::uint64_t Instructions = 0;  // under callgrind: the program's instructions until then
};

class DrawingWatch {
  public:
    explicit DrawingWatch(const std::string& display);
    ~DrawingWatch();
    DrawingWatch(const DrawingWatch&) = delete;
    DrawingWatch& operator=(const DrawingWatch&) = delete;

    // Starts the program and waits for its first drawing, at most `timeout`; the program is
    // ended afterwards.
    FirstDrawing Run(const ChildProcess::Options& options, std::chrono::milliseconds timeout);
    // The same with the program under callgrind, whose count of instructions stops when the
    // program is ended right after its first drawing.
    FirstDrawing RunCounted(ChildProcess::Options options, std::chrono::milliseconds timeout);

  private:
    bool WaitForDrawing(std::chrono::steady_clock::time_point deadline);

    _XDisplay* m_display = nullptr;
    int m_damageEvent = 0;
};
