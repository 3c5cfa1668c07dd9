// A few worker threads. The thread that starts them keeps every write,
// every signal and every end of the program; a worker may read its own
// part of a file with positional reads (FileSystem::Pread) and hands a
// failure back for that thread to end the run with. Workers run with
// signals blocked, never end the run, and are stopped and joined by the
// exit steps when the run ends while they work. A task must be safe to
// run on the starting thread too (AwaitTask).
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

// The piece a large file is cut into for the workers, and how many of
// them a file must hold before threads pay.
inline constexpr std::size_t kThreadChunkBytes = 64 * 1024;
inline constexpr long long kChunksForThreads = 8;

// One piece of work: run(context) on some worker.
struct WorkTask {
  void (*run)(void* context) = nullptr;
  void* context = nullptr;
  bool done = false;  // under the queue's lock; set once run has returned
};

struct WorkQueue {
  std::mutex lock;
  std::condition_variable taskWaiting;  // a worker waits here; one is woken at a time
  std::condition_variable taskDone;     // the starting thread waits here
  std::deque<WorkTask*> waiting;
  std::vector<std::thread> workers;
  int working = 0;  // workers running a task: each takes the next one waiting when done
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
void SubmitTask(WorkQueue& queue, WorkTask& task);
// Returns once task is done: a task no worker has started yet is run
// here, and while a worker runs it, the others no worker has started,
// oldest first; then it blocks, and a signal meanwhile ends the run
// (within a few milliseconds), as does a worker that ran out of memory.
void AwaitTask(WorkQueue& queue, WorkTask& task);
// Lets each worker finish its task, drops the tasks still waiting, and
// joins them all.
void StopWorkers(WorkQueue& queue);

// True on a worker. Running out of memory there parks the worker for
// good (ParkWorkerOutOfMemory), and the starting thread ends the run with
// run-time error 203 at its next look, as it would have itself.
bool OnWorkerThread();
[[noreturn]] void ParkWorkerOutOfMemory();

// For tests: the nth thread started from now on fails to start (0: none).
void FailThreadStartForTests(int nth);
