// For tests, fuzz checks and benchmarks: the run context of the test
// options and configuration (config/test_settings.h) as they stand.
#pragma once

#include "config/test_settings.h"
#include "quote/message/quote_session.h"
#include "quote/styles/run_context.h"

inline RunContext TestRun() { return MakeRunContext(TestOptions(), TestConfiguration()); }

// The same where a session or a job can point at it: made again at every
// call, at one address.
inline const RunContext* TestRunNow() {
  static RunContext run;
  run = TestRun();
  return &run;
}

// A session in that context.
inline QuoteSession TestSession() {
  QuoteSession session;
  session.run = TestRunNow();
  return session;
}
