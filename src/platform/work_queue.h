// A few worker threads. The thread that starts them keeps every write,
// every signal and every end of the program; a worker may read its own
// part of a file with positional reads (FileSystem::Pread) and hands a
// failure back for that thread to end the run with. Workers run with
// signals blocked, never end the run, and are stopped by the exit steps
// when the run ends while they work (which wait for none that ran out of
// memory, nor for a busy one past kExitWait). A task must be safe to run
// on the starting thread too (AwaitTask).
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

// The piece a large file is cut into for the workers, and how many of
// them a file must hold before threads pay.
inline constexpr std::size_t kThreadChunkBytes = 64 * 1024;
inline constexpr long long kChunksForThreads = 8;
// The most workers a queue runs (one bit each in a 64-bit mask), and so
// the most threads a run may ask for.
inline constexpr int kMostWorkers = 64;

// One piece of work: run(context) on some worker.
struct WorkTask {
  void (*run)(void* context) = nullptr;
  void* context = nullptr;
  bool done = false;         // under the queue's lock; set once run has returned
  WorkTask* next = nullptr;  // under the queue's lock: the next one waiting
};

// Nothing in it takes memory once the workers run (the tasks waiting are
// linked through themselves), so that no step of the queue can run out
// of memory while it holds the lock the exit takes.
struct WorkQueue {
  std::mutex lock;
  std::condition_variable taskWaiting;  // a worker waits here; one is woken at a time
  // The starting thread waits here: for a task, or for the workers to end.
  std::condition_variable taskDone;
  WorkTask* firstWaiting = nullptr;  // oldest first
  WorkTask* lastWaiting = nullptr;
  std::size_t waitingCount = 0;
  std::vector<std::thread> workers;
  int working = 0;          // workers running a task: each takes the next one waiting when done
  std::uint64_t ended = 0;  // one bit for each worker that has left its loop
  bool stopping = false;
};

// The threads a run uses by default, its own among them: one on a busy
// host, else the idle CPUs at most four (idle_cpus.h), read once a run.
int DefaultThreadCount();

// Starts count workers. Returns false, with none left running, when any
// of them could not be started: the caller then does the work itself. At
// most one queue runs at a time.
bool StartWorkers(WorkQueue& queue, int count);
// Hands task to the next free worker. A sleeping one is woken only when
// the tasks waiting outnumber the workers at work, who take the next one
// as they finish: waking a thread costs the caller more than a small task.
// So a task behind a long one may wait for it while a worker sleeps; the
// thread that awaits it runs it then (AwaitTask).
void SubmitTask(WorkQueue& queue, WorkTask& task);
// Returns once task is done: a task no worker has started yet is run
// here, and while a worker runs it, the others no worker has started,
// oldest first; then it blocks, and a signal meanwhile ends the run
// (within a few milliseconds), as does a worker that ran out of memory.
void AwaitTask(WorkQueue& queue, WorkTask& task);
// Lets each worker finish its task, drops the tasks still waiting, and
// joins them all. A worker that ran out of memory is not waited for: the
// run then ends with run-time error 203.
void StopWorkers(WorkQueue& queue);

// True on a worker. Running out of memory there parks the worker for
// good (ParkWorkerOutOfMemory), and the starting thread ends the run with
// run-time error 203 at its next look, as it would have itself; the
// exit's own stop (when the run ends for another reason first) waits for
// no parked worker either, nor for a busy one longer than kExitWait.
bool OnWorkerThread();
[[noreturn]] void ParkWorkerOutOfMemory();
inline constexpr auto kExitWait = std::chrono::milliseconds(50);

// For tests: the nth thread started from now on fails to start (0: none).
void FailThreadStartForTests(int nth);
// For tests: the next task a worker finishes is followed, 10 ms after the
// queue has begun to stop (at the end of a parallel stretch, or in the
// exit), by an allocation of that worker's that fails, as one may under a
// memory limit.
void FailWorkerAllocationOnStopForTests();
