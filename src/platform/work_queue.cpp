#include "platform/work_queue.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <new>
#include <system_error>

#include "platform/exit.h"
#include "platform/idle_cpus.h"
#include "platform/signals.h"

namespace {

// How long the starting thread sleeps between looks at the signal flag
// while it waits: a signal ends the run well within 100 ms.
constexpr auto kSignalLook = std::chrono::milliseconds(10);

WorkQueue* liveQueue = nullptr;
// Workers that ran out of memory, one bit each: they wait for the end.
std::atomic<std::uint64_t> parkedWorkers{0};
thread_local int workerIndex = -1;
thread_local WorkQueue* workerQueue = nullptr;
int failingStart = 0;                           // tests: the start that fails, counting down
std::atomic<bool> failAllocationOnStop{false};  // tests

std::uint64_t Bit(std::size_t index) { return std::uint64_t{1} << index; }

// A signal, or a worker out of memory, ends the run; the end runs the exit
// steps, which stop the workers: not under the lock.
void EndIfSignalledUnlocked(std::unique_lock<std::mutex>& guard) {
  if (!SignalPending() && parkedWorkers.load() == 0) return;
  guard.unlock();
  EndIfSignalled();
  if (parkedWorkers.load() != 0) EndOnOutOfMemory();
  guard.lock();
}

void PushWaiting(WorkQueue& queue, WorkTask& task) {
  task.next = nullptr;
  if (queue.lastWaiting != nullptr) {
    queue.lastWaiting->next = &task;
  } else {
    queue.firstWaiting = &task;
  }
  queue.lastWaiting = &task;
  ++queue.waitingCount;
}

// Takes wanted out of the tasks waiting, or the oldest when wanted is
// null or not among them; null when none waits.
WorkTask* TakeWaiting(WorkQueue& queue, const WorkTask* wanted) {
  WorkTask* before = nullptr;
  WorkTask* taken = queue.firstWaiting;
  if (wanted != nullptr) {
    while (taken != nullptr && taken != wanted) {
      before = taken;
      taken = taken->next;
    }
    if (taken == nullptr) {
      before = nullptr;
      taken = queue.firstWaiting;
    }
  }
  if (taken == nullptr) return nullptr;
  (before != nullptr ? before->next : queue.firstWaiting) = taken->next;
  if (queue.lastWaiting == taken) queue.lastWaiting = before;
  taken->next = nullptr;
  --queue.waitingCount;
  return taken;
}

// Runs here task, or when it is not waiting any other task no worker has
// started; false when none waits.
bool RunWaitingTaskHere(WorkQueue& queue, WorkTask& task, std::unique_lock<std::mutex>& guard) {
  WorkTask* run = TakeWaiting(queue, &task);
  if (run == nullptr) return false;
  guard.unlock();
  run->run(run->context);
  guard.lock();
  run->done = true;
  return true;
}

// Tests: an allocation of this worker's fails a moment after the queue
// begins to stop, as operator new fails one.
[[noreturn]] void FailAllocationOnStop(WorkQueue& queue) {
  {
    std::unique_lock<std::mutex> guard(queue.lock);
    queue.taskWaiting.wait(guard, [&] { return queue.stopping; });
  }
  // A moment later: the stop waits for the workers by then.
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::new_handler handler = std::get_new_handler();
  if (handler != nullptr) handler();  // what operator new calls when it finds none
  ParkWorkerOutOfMemory();
}

void RunWorker(WorkQueue& queue, int index) {
  workerIndex = index;
  workerQueue = &queue;
  std::unique_lock<std::mutex> guard(queue.lock);
  for (;;) {
    queue.taskWaiting.wait(guard, [&] { return queue.stopping || queue.firstWaiting != nullptr; });
    if (queue.stopping) break;
    WorkTask* task = TakeWaiting(queue, nullptr);
    ++queue.working;
    guard.unlock();
    task->run(task->context);
    if (failAllocationOnStop.exchange(false)) FailAllocationOnStop(queue);
    guard.lock();
    --queue.working;
    task->done = true;
    queue.taskDone.notify_one();  // only the starting thread waits there
  }
  // Nothing after this takes memory: a worker that has ended never parks.
  queue.ended |= Bit(static_cast<std::size_t>(index));
  queue.taskDone.notify_one();
}

// A thread started with every signal blocked, so that the handlers run
// on the starting thread alone; false when it could not be started.
bool StartWorker(WorkQueue& queue, int index) {
  if (failingStart > 0 && --failingStart == 0) return false;
  sigset_t all;
  sigset_t before;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &before);
  bool started = true;
  // std::thread reports a thread the system refuses only by throwing.
  try {
    queue.workers.emplace_back(RunWorker, std::ref(queue), index);
  } catch (const std::system_error&) {
    started = false;
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return started;
}

// Stops the workers and waits until each has left its loop or parked
// (out of memory, it never will); in the exit, for kExitWait at most, as
// the exit that follows takes any worker still busy with the process.
// Then joins those that left and lets the others go. Returns the parked.
std::uint64_t Stop(WorkQueue& queue, bool inExit) {
  const auto giveUp = std::chrono::steady_clock::now() + kExitWait;
  const std::uint64_t all = queue.workers.size() >= kMostWorkers ? ~std::uint64_t{0} : Bit(queue.workers.size()) - 1;
  std::uint64_t ended = 0;
  std::uint64_t parked = 0;
  {
    std::unique_lock<std::mutex> guard(queue.lock);
    queue.stopping = true;
    queue.firstWaiting = queue.lastWaiting = nullptr;  // dropped
    queue.waitingCount = 0;
    queue.taskWaiting.notify_all();
    for (;;) {
      ended = queue.ended;
      parked = parkedWorkers.load() & all;
      if (((ended | parked) & all) == all) break;
      if (inExit && std::chrono::steady_clock::now() >= giveUp) break;
      queue.taskDone.wait_for(guard, kSignalLook);
    }
  }
  for (std::size_t i = 0; i < queue.workers.size(); ++i) {
    std::thread& worker = queue.workers[i];
    if (!worker.joinable()) continue;
    // One that has left its loop ends at once; one parked never does,
    // and the end takes it with the process, as it does one still busy.
    if (ended & Bit(i)) {
      worker.join();
    } else {
      worker.detach();
    }
  }
  queue.workers.clear();
  if (liveQueue == &queue) liveQueue = nullptr;
  return parked;
}

// The exit's step: the run is ending already, with its own exit code.
void StopLiveQueue() {
  if (liveQueue != nullptr) Stop(*liveQueue, true);
}

}  // namespace

int DefaultThreadCount() {
  // Read once: a run's quote and its fingerprint use the same count.
  static const int threads = ThreadsForIdleCpus(ReadCpuCounts());
  return threads;
}

bool StartWorkers(WorkQueue& queue, int count) {
  static bool stepAdded = false;
  if (!stepAdded) {
    AddExitStep(StopLiveQueue);
    stepAdded = true;
  }
  count = std::min(count, kMostWorkers);
  queue.stopping = false;
  queue.ended = 0;
  queue.workers.reserve(static_cast<std::size_t>(std::max(count, 0)));
  liveQueue = &queue;
  for (int i = 0; i < count; ++i) {
    if (!StartWorker(queue, i)) {
      StopWorkers(queue);
      return false;
    }
  }
  return true;
}

void SubmitTask(WorkQueue& queue, WorkTask& task) {
  bool wake = false;
  {
    std::lock_guard<std::mutex> guard(queue.lock);
    task.done = false;
    PushWaiting(queue, task);
    wake = queue.waitingCount > static_cast<std::size_t>(queue.working);
  }
  if (wake) queue.taskWaiting.notify_one();
}

void AwaitTask(WorkQueue& queue, WorkTask& task) {
  std::unique_lock<std::mutex> guard(queue.lock);
  // Not started yet: done here rather than waited for, so that a worker
  // slow to get a CPU on a busy machine costs no time. While a worker has
  // it, this thread works as one more, on the tasks none has started.
  while (!task.done && RunWaitingTaskHere(queue, task, guard)) EndIfSignalledUnlocked(guard);
  while (!task.done) {
    queue.taskDone.wait_for(guard, kSignalLook);
    if (task.done) break;
    EndIfSignalledUnlocked(guard);
  }
}

void StopWorkers(WorkQueue& queue) {
  // A worker that ran out of memory, even while it stopped, ends the run
  // as the run's own thread would have.
  if (Stop(queue, false) != 0) EndOnOutOfMemory();
}

bool OnWorkerThread() { return workerIndex >= 0; }

void ParkWorkerOutOfMemory() {
  parkedWorkers.fetch_or(Bit(static_cast<std::size_t>(workerIndex)));
  // The starting thread sees the bit at its next look (or now, when it
  // waits for the workers to stop) and ends the run. The queue outlives
  // this: the thread that sees the bit never returns to free it.
  if (workerQueue != nullptr) workerQueue->taskDone.notify_one();
  for (;;) pause();
}

void FailThreadStartForTests(int nth) { failingStart = nth; }

void FailWorkerAllocationOnStopForTests() { failAllocationOnStop = true; }
