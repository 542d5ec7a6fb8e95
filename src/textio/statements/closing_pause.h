// The pause at the end of a run, where the user may run commands before the program ends.
#pragma once

namespace textio {

// Writes the pause prompt, reads one raw reply of at most 1024 bytes from standard input and
// runs it through the system command processor, again and again, until a reply begins with a
// carriage return or a line feed. Exhausted or failing standard input ends the pause too.
// Reports nothing.
class ClosingPause {
 public:
  // Hands over whatever the files have gathered first (a refusal ends the run with
  // write_error), so that nothing is held back while the user looks at the files or runs
  // commands on them.
  void run();
};

}  // namespace textio
