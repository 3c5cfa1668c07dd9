// What a run decides once, before its first screen or quote: the options
// of the command line, the configuration and what follows from both. The
// driver makes it; the quote jobs and the screens take it as a parameter
// and read nothing global for these.
#pragma once

#include "config/config.h"
#include "options/program_options.h"
#include "quote/styles/style_table.h"

struct RunContext {
  ProgramOptions options;            // as the command line gave them
  ConfigFile configFile;             // where the configuration is, and its charset
  Configuration config;              // what it holds
  Reflow reflow = Reflow::kClassic;  // --reflow, else the configuration's reflow=
  int quoteDepth = 0;                // --quote-depth, else quote-depth=; 0: no limit
  bool dropSignature = false;        // --signature, else signature=
  int threads = 1;                   // --threads, else the idle CPUs when the run starts (RunThreads)
  BuiltStyles styles;                // the style table built in the configured colours, charset and --width
};

// The context of a run with options whose configuration is config.
RunContext MakeRunContext(const ProgramOptions& options, const Configuration& config);
