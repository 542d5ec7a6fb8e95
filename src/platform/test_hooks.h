// Failures on demand, for the test build of the program alone (compiled with INJGEN_TEST_HOOKS).
//
// The shipped program has none of this and reads no environment variable. The test build reads
// these once, when the handlers are installed:
//
//   INJGEN_TEST_FAIL=RULE[,RULE...]   fail chosen system calls, each rule reading
//       KIND[/FILE]@K[+]:OUTCOME
//     KIND     open, read, write, pwrite (a positioned write), truncate, close, lock, allocate
//              (the memory of a large table), thread (starting a file's writer), fstat (what an
//              opened file is), fcntl (making it blocking), lseek, getcwd (the directory a full
//              path starts from), spawn and wait (the command at the closing pause), sigaction
//              (installing a handler), rename (a written file renamed over its final name,
//              counted on the final name), unlink (removing a file) and sync (handing a file's
//              or a folder's content to the disk). Each platform routes its own calls of these kinds through
//              its table (posix/system_calls.h, windows/system_calls.h); a kind that a platform
//              never calls (lock and fcntl on Windows) never counts there.
//     FILE     count only the calls on this file: the base name of a file the program opened
//              ("inj.dat"), or stdin, stdout, stderr; a last "*" takes every name it begins
//              ("inj*"). Without it, every call of the kind counts.
//     K        the K-th such call, counting from 1; with "+", that call and every later one
//     OUTCOME  an errno name (ENOSPC, EFBIG, EIO, EINTR, EACCES, ...) or number: the call fails
//              with it, as the platform's code of that meaning (Windows knows the names of
//              windows/test_hooks.cpp, and no EINTR); a failing close has closed the handle all
//              the same; for allocate, any code means the memory cannot be had.
//              short: a read or write moves half of what it was asked, at least one byte.
//              none: a read or write moves nothing and names no error (a read that meets the
//              end of its input; a write that a device takes nothing of).
//              ERROR>N, for write and pwrite: the file may hold N bytes, as under a file-size
//              limit or on a file system with room for N: a write moves what fits, one that
//              begins at N fails with ERROR (a rule counts as having failed a call when it cuts
//              it short or refuses it).
//              segv, stack or fpe: a processor fault in place of the call (an access to
//              unmapped memory, unbounded recursion, an integer division by zero);
//              raise-CODE (Windows): the structured exception of that hexadecimal code.
//              INT, QUIT, HUP, TERM: the console event or termination request comes to the
//              process just before the call, which is then made: on POSIX the signal (taken by
//              the main thread alone), on Windows control-C, control-BREAK, window-CLOSE or
//              shutdown on a thread of its own, as the system sends them.
//     Each rule counts every call it names, whichever rule fails it; the first rule that
//     chooses a call decides it. "pwrite/inj*@1+:ENOSPC>6159" is a file system that takes
//     6159 bytes of each output file; "write/stdout@3:short,write/stdout@4+:EPIPE" a pipe
//     closed during the third write to standard output. A rule that cannot be read ends the
//     run at once with status 125. Rules are read by one portable parser (failure_rules.h).
//   INJGEN_TEST_TALLY=PATH       when the process ends through the platform, write to PATH
//                                "count KIND FILE CALLS" for each kind of call made on each
//                                file ("-" for no known file); "call KIND FILE BYTES" for each
//                                of the first 4096 calls, in the order made, with the bytes asked
//                                for (0 for calls that move none); and "fired N CALLS" for
//                                each rule N (from 1) of INJGEN_TEST_FAIL: the calls it failed
//   INJGEN_TEST_REPORT_ROOM=R    the report buffer cannot be had: R is line (room for the
//                                report line alone) or none (not even for the line)
//   INJGEN_TEST_WALK_FAULTS=1    walking the call chain faults after its last frame (POSIX;
//                                the Windows walk never faults)
#pragma once

#ifdef INJGEN_TEST_HOOKS

#include "platform/platform.h"

namespace platform::test_hooks {

// Reads the variables above. Not signal-safe: once, before anything else.
void load();
// The room INJGEN_TEST_REPORT_ROOM grants. Signal-safe.
ReportMemory report_memory();
// True when INJGEN_TEST_WALK_FAULTS asks the walk to fault. Signal-safe.
bool walk_faults();
// Writes the tally INJGEN_TEST_TALLY asks for; nothing when it asks for none. Signal-safe.
void write_tally();

}  // namespace platform::test_hooks

#endif
