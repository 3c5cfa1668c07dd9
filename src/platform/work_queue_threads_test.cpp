// The work queue: every task runs once and its result is seen by the
// starting thread; a refused thread means no workers; a signal or a
// worker out of memory ends the run from the starting thread, with the
// unfinished quote gone and no worker left behind.
#include "platform/work_queue.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "platform/exit.h"
#include "platform/files.h"
#include "platform/output.h"
#include "platform/signals.h"
#include "support/run_program.h"

namespace {

struct Sum {
  WorkTask task;
  int upTo = 0;
  long result = 0;
};

void RunSum(void* context) {
  Sum& sum = *static_cast<Sum*>(context);
  for (int i = 1; i <= sum.upTo; ++i) sum.result += i;
}

TEST(WorkQueue, EveryTaskRunsOnceAndItsResultIsSeen) {
  for (int workers : {1, 2, 4, 16}) {
    WorkQueue queue;
    ASSERT_TRUE(StartWorkers(queue, workers));
    std::vector<Sum> sums(300);
    for (std::size_t i = 0; i < sums.size(); ++i) {
      sums[i].upTo = static_cast<int>(i) * 37;
      sums[i].task = {RunSum, &sums[i]};
      SubmitTask(queue, sums[i].task);
    }
    // Awaited in an order of their own, not the order they finish in.
    for (std::size_t i = sums.size(); i-- > 0;) {
      AwaitTask(queue, sums[i].task);
      long n = sums[i].upTo;
      EXPECT_EQ(sums[i].result, n * (n + 1) / 2) << workers << " workers, task " << i;
    }
    StopWorkers(queue);
    EXPECT_TRUE(queue.workers.empty());
  }
}

TEST(WorkQueue, AQueueStopsWithTasksStillWaiting) {
  WorkQueue queue;
  ASSERT_TRUE(StartWorkers(queue, 2));
  std::vector<Sum> sums(50);
  for (Sum& sum : sums) {
    sum.upTo = 100000;
    sum.task = {RunSum, &sum};
    SubmitTask(queue, sum.task);
  }
  StopWorkers(queue);
  EXPECT_TRUE(queue.workers.empty());
  // And the queue starts again afterwards.
  ASSERT_TRUE(StartWorkers(queue, 2));
  Sum last;
  last.upTo = 10;
  last.task = {RunSum, &last};
  SubmitTask(queue, last.task);
  AwaitTask(queue, last.task);
  EXPECT_EQ(last.result, 55);
  StopWorkers(queue);
}

// A task no worker has started is run by the thread that awaits it.
TEST(WorkQueue, AnAwaitedTaskNotStartedYetRunsOnTheAwaitingThread) {
  WorkQueue queue;
  ASSERT_TRUE(StartWorkers(queue, 1));
  struct Blocker {
    WorkTask task;
    std::atomic<bool> release{false};
  } blocker;
  blocker.task = {[](void* context) {
                    auto& b = *static_cast<Blocker*>(context);
                    while (!b.release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                  },
                  &blocker};
  SubmitTask(queue, blocker.task);
  struct Where {
    WorkTask task;
    std::thread::id ranOn;
  } where;
  where.task = {[](void* context) { static_cast<Where*>(context)->ranOn = std::this_thread::get_id(); }, &where};
  SubmitTask(queue, where.task);
  // The one worker is held by the blocker, or the task is run here anyway.
  AwaitTask(queue, where.task);
  EXPECT_EQ(where.ranOn, std::this_thread::get_id());
  blocker.release = true;
  AwaitTask(queue, blocker.task);
  StopWorkers(queue);
}

// While a worker runs the awaited task, the awaiting thread takes the
// tasks no worker has started: here the one that lets the awaited end.
TEST(WorkQueue, TheAwaitingThreadRunsTheTasksNoWorkerHasStarted) {
  WorkQueue queue;
  ASSERT_TRUE(StartWorkers(queue, 1));
  struct Blocker {
    WorkTask task;
    std::atomic<bool> started{false};
    std::atomic<bool> release{false};
  } blocker;
  blocker.task = {[](void* context) {
                    auto& b = *static_cast<Blocker*>(context);
                    b.started = true;
                    // Not for ever: a failure must not hang the suite.
                    for (int i = 0; i < 5000 && !b.release; ++i)
                      std::this_thread::sleep_for(std::chrono::milliseconds(1));
                  },
                  &blocker};
  SubmitTask(queue, blocker.task);
  while (!blocker.started) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  struct Releaser {
    WorkTask task;
    Blocker* blocker = nullptr;
    std::thread::id ranOn;
  } releaser;
  releaser.blocker = &blocker;
  releaser.task = {[](void* context) {
                     auto& r = *static_cast<Releaser*>(context);
                     r.ranOn = std::this_thread::get_id();
                     r.blocker->release = true;
                   },
                   &releaser};
  SubmitTask(queue, releaser.task);
  AwaitTask(queue, blocker.task);
  EXPECT_EQ(releaser.ranOn, std::this_thread::get_id());
  EXPECT_TRUE(blocker.release.load());
  AwaitTask(queue, releaser.task);
  StopWorkers(queue);
}

// A task that holds its worker until released (ten seconds at most: a
// failure must not hang the suite), and one that notes where it ran;
// neither is awaited, so the queue alone must see them run.
struct Held {
  WorkTask task;
  std::atomic<bool> started{false};
  std::atomic<bool> release{false};
};

void RunHeld(void* context) {
  auto& held = *static_cast<Held*>(context);
  held.started = true;
  for (int i = 0; i < 100000 && !held.release; ++i) std::this_thread::sleep_for(std::chrono::microseconds(100));
}

struct Noted {
  WorkTask task;
  std::atomic<bool> ranOnWorker{false};
};

void RunNoted(void* context) { static_cast<Noted*>(context)->ranOnWorker = OnWorkerThread(); }

// Polls for what a worker does, for at most five seconds.
template <typename Condition>
bool Eventually(Condition condition) {
  for (int i = 0; i < 50000 && !condition(); ++i) std::this_thread::sleep_for(std::chrono::microseconds(100));
  return condition();
}

// What SubmitTask promises: a task that makes the tasks waiting outnumber
// the workers at work wakes a sleeping worker, and the tasks behind a
// worker at work run when it finishes, with nobody awaiting them. Whether
// a sleeping worker takes the others sooner depends on when it last
// looked (it may have taken one and gone back to sleep), and is not
// promised: the thread that awaits a task runs it then.
TEST(WorkQueue, TasksWaitingForAWorkerAtWorkStillRun) {
  for (int workers : {1, 2, 3, 4}) {
    WorkQueue queue;
    ASSERT_TRUE(StartWorkers(queue, workers));
    // One worker at work, held; then two more held tasks: the second of
    // them leaves two waiting for the one at work, so a sleeping worker
    // takes one (a worker still awake may have taken either already).
    Held held[3];
    for (Held& h : held) h.task = {RunHeld, &h};
    SubmitTask(queue, held[0].task);
    ASSERT_TRUE(Eventually([&] { return held[0].started.load(); })) << workers << " workers";
    SubmitTask(queue, held[1].task);
    SubmitTask(queue, held[2].task);
    if (workers > 1) {
      EXPECT_TRUE(Eventually([&] { return held[1].started || held[2].started; }))
          << workers << " workers: none woken while the tasks waiting outnumber the workers at work";
    }
    // Quick tasks behind them all.
    std::vector<Noted> noted(3);
    for (Noted& n : noted) {
      n.task = {RunNoted, &n};
      SubmitTask(queue, n.task);
    }
    for (Held& h : held) h.release = true;
    EXPECT_TRUE(Eventually([&] {
      for (Noted& n : noted) {
        if (!n.ranOnWorker) return false;
      }
      return held[1].started && held[2].started;
    })) << workers
        << " workers: a task waiting behind the workers at work did not run";
    StopWorkers(queue);
  }
}

TEST(WorkQueue, AThreadThatCannotStartMeansNoWorkers) {
  for (int nth : {1, 3}) {
    WorkQueue queue;
    FailThreadStartForTests(nth);
    EXPECT_FALSE(StartWorkers(queue, 4)) << nth;
    EXPECT_TRUE(queue.workers.empty()) << nth;
    FailThreadStartForTests(0);
  }
}

TEST(WorkQueue, TheDefaultIsTheUsableCpusAtMostFour) {
  int workers = DefaultThreadCount();
  EXPECT_GE(workers, 1);
  EXPECT_LE(workers, 4);
  EXPECT_LE(workers, static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
}

std::atomic<bool> taskStarted{false};

void Sleep30(void*) { std::this_thread::sleep_for(std::chrono::milliseconds(30)); }

void Raise(void*) {
  taskStarted = true;
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  kill(getpid(), SIGTERM);  // to the process: the starting thread takes it
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
}

void RunOutOfMemory(void*) {
  taskStarted = true;
  std::get_new_handler()();
}

// In a child: a quote registered as unfinished, workers busy, one of them
// on run, awaited; the run must end from the await.
void EndWhileWorking(const std::string& quote, void (*run)(void*)) {
  std::string ignored;
  ConsoleCaptureBegin(&ignored);
  ConsoleInit();
  static ByteWriter writer;
  if (CreateByteFile(quote, FileRole::kQuote, writer) != 0) _exit(9);
  RemoveUnlessFinished(quote, writer.fd);
  static WorkQueue queue;
  if (!StartWorkers(queue, 4)) _exit(8);
  static WorkTask last;
  last = {run, nullptr};
  SubmitTask(queue, last);
  static WorkTask tasks[8];
  for (WorkTask& task : tasks) {
    task = {Sleep30, nullptr};
    SubmitTask(queue, task);
  }
  // On a worker, not taken over by the await.
  while (!taskStarted) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  AwaitTask(queue, last);
  _exit(7);  // not reached: the await ends the run
}

TEST(WorkQueueDeathTest, ASignalOrAWorkerOutOfMemoryEndsTheRun) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    const char* name;
    void (*run)(void*);
    int exitCode;
  } cases[] = {{"signal", Raise, 255}, {"out of memory", RunOutOfMemory, 203}};
  for (const Case& c : cases) {
    TempDir dir;
    const std::string quote = dir.At("quote.txt");
    EXPECT_EXIT(EndWhileWorking(quote, c.run), testing::ExitedWithCode(c.exitCode), "") << c.name;
    EXPECT_FALSE(PathExists(quote)) << c.name;
  }
}

// The exit's own stop: a worker that runs out of memory once the run has
// begun to end (FailWorkerAllocationOnStopForTests) is not waited for,
// nor is one whose task never ends, and the run ends with its own exit
// code within a second, the quote and the record gone.
enum class EndCause { kOwnOutOfMemory, kSignal, kRuntimeError, kStopWorkers };

constexpr int kHung = 99;

// Ends the child, whatever its other threads do, a second from now.
void StartWatchdog() {
  sigset_t all;
  sigset_t before;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &before);  // the handlers stay on the run's own thread
  std::thread([] {
    std::this_thread::sleep_for(std::chrono::seconds(1));
    _exit(kHung);
  }).detach();
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

Held foreverHeld;  // never released: its worker stays busy to the end

void EndWhileAWorkerFailsOnStop(const std::string& dir, EndCause cause, bool busyForEver) {
  std::string ignored;
  ConsoleCaptureBegin(&ignored);
  ConsoleInit();
  static ByteWriter quote;
  static ByteWriter record;
  if (CreateByteFile(dir + "/quote.txt", FileRole::kQuote, quote) != 0) _exit(9);
  if (CreateByteFile(dir + "/QUOTES.CRC", FileRole::kRecord, record) != 0) _exit(9);
  RemoveUnlessFinished(dir + "/quote.txt", quote.fd);
  RemoveUnlessFinished(dir + "/QUOTES.CRC", record.fd);
  static WorkQueue queue;
  if (!StartWorkers(queue, 4)) _exit(8);
  if (busyForEver) {
    foreverHeld.task = {RunHeld, &foreverHeld};
    SubmitTask(queue, foreverHeld.task);
    while (!foreverHeld.started) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Two, so that they outnumber the worker at work and a sleeping one is
  // woken (SubmitTask); the first to finish is followed by the failure.
  static WorkTask noted[2];
  FailWorkerAllocationOnStopForTests();
  for (WorkTask& task : noted) {
    task = {[](void*) { taskStarted = true; }, nullptr};
    SubmitTask(queue, task);
  }
  while (!taskStarted) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  StartWatchdog();
  switch (cause) {
    case EndCause::kOwnOutOfMemory: std::get_new_handler()(); break;
    case EndCause::kSignal:
      kill(getpid(), SIGTERM);
      while (!SignalPending()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      EndIfSignalled();
      break;
    case EndCause::kRuntimeError: EndOnRuntimeError(101, FileRole::kQuote, FileOp::kWrite); break;
    case EndCause::kStopWorkers: StopWorkers(queue); break;
  }
  _exit(7);  // not reached
}

TEST(WorkQueueDeathTest, AWorkerOutOfMemoryOnceTheRunEndsIsNotWaitedFor) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    const char* name;
    EndCause cause;
    bool busyForEver;
    int exitCode;
  } cases[] = {
      {"the run's own thread out of memory", EndCause::kOwnOutOfMemory, false, 203},
      {"a signal", EndCause::kSignal, false, 255},
      {"a run-time error", EndCause::kRuntimeError, false, 101},
      {"the end of a parallel stretch", EndCause::kStopWorkers, false, 203},
      {"a signal, a worker busy for ever", EndCause::kSignal, true, 255},
      {"out of memory, a worker busy for ever", EndCause::kOwnOutOfMemory, true, 203},
  };
  for (const Case& c : cases) {
    TempDir dir;
    EXPECT_EXIT(EndWhileAWorkerFailsOnStop(dir.path, c.cause, c.busyForEver), testing::ExitedWithCode(c.exitCode), "")
        << c.name << " (" << kHung << ": still running a second later)";
    EXPECT_FALSE(PathExists(dir.At("quote.txt"))) << c.name;
    EXPECT_FALSE(PathExists(dir.At("QUOTES.CRC"))) << c.name;
  }
}

}  // namespace
