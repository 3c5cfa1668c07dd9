/*
 * Settles once, for a whole run, which value each setting takes: an option given on the command
 * line wins, and value_or falls back to the configuration for those left unset.
 */
#include "quote/styles/run_context.h"

RunContext MakeRunContext(const ProgramOptions& options, const Configuration& config) {
  RunContext run;
  run.options = options;
  run.configFile = ConfigFileOf(options);
  run.config = config;
  run.reflow = options.reflow.value_or(config.reflow);
  run.quoteDepth = options.quoteDepth.value_or(config.quoteDepth);
  run.dropSignature = options.dropSignature.value_or(config.dropSignature);
  run.threads = RunThreads(options);
  run.styles = BuildStyles(config.colors, options.charset, options.width);
  return run;
}
