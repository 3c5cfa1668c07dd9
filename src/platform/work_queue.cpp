#include "platform/work_queue.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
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
int failingStart = 0;  // tests: the start that fails, counting down

// A signal, or a worker out of memory, ends the run; the end runs the exit
// steps, which stop the workers: not under the lock.
void EndIfSignalledUnlocked(std::unique_lock<std::mutex>& guard) {
  if (!SignalPending() && parkedWorkers.load() == 0) return;
  guard.unlock();
  EndIfSignalled();
  if (parkedWorkers.load() != 0) EndOnOutOfMemory();
  guard.lock();
}

// Runs here task, or when it is not waiting any other task no worker has
// started; false when none waits.
bool RunWaitingTaskHere(WorkQueue& queue, WorkTask& task, std::unique_lock<std::mutex>& guard) {
  if (queue.waiting.empty()) return false;
  auto chosen = std::find(queue.waiting.begin(), queue.waiting.end(), &task);
  if (chosen == queue.waiting.end()) chosen = queue.waiting.begin();
  WorkTask* run = *chosen;
  queue.waiting.erase(chosen);
  guard.unlock();
  run->run(run->context);
  guard.lock();
  run->done = true;
  return true;
}

void StopLiveQueue() {
  if (liveQueue != nullptr) StopWorkers(*liveQueue);
}

void RunWorker(WorkQueue& queue, int index) {
  workerIndex = index;
  std::unique_lock<std::mutex> guard(queue.lock);
  for (;;) {
    queue.taskWaiting.wait(guard, [&] { return queue.stopping || !queue.waiting.empty(); });
    if (queue.stopping) return;
    WorkTask* task = queue.waiting.front();
    queue.waiting.pop_front();
    ++queue.working;
    guard.unlock();
    task->run(task->context);
    guard.lock();
    --queue.working;
    task->done = true;
    queue.taskDone.notify_one();  // only the starting thread waits there
  }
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
  queue.stopping = false;
  liveQueue = &queue;
  for (int i = 0; i < count && i < kMaxThreads; ++i) {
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
    queue.waiting.push_back(&task);
    wake = queue.waiting.size() > static_cast<std::size_t>(queue.working);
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
  {
    std::lock_guard<std::mutex> guard(queue.lock);
    queue.stopping = true;
    queue.waiting.clear();
  }
  queue.taskWaiting.notify_all();
  std::uint64_t parked = parkedWorkers.load();
  for (std::size_t i = 0; i < queue.workers.size(); ++i) {
    std::thread& worker = queue.workers[i];
    if (!worker.joinable()) continue;
    // One that waits for the end never returns; the end takes it with the process.
    if (parked >> i & 1) {
      worker.detach();
    } else {
      worker.join();
    }
  }
  queue.workers.clear();
  if (liveQueue == &queue) liveQueue = nullptr;
}

bool OnWorkerThread() { return workerIndex >= 0; }

void ParkWorkerOutOfMemory() {
  parkedWorkers.fetch_or(std::uint64_t{1} << workerIndex);
  // The starting thread sees the bit at its next look and ends the run.
  for (;;) pause();
}

void FailThreadStartForTests(int nth) { failingStart = nth; }
