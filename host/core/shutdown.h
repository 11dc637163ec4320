// Signals that end a program the way a PC's shutdown does: SIGTERM, SIGHUP
// (the terminal or the session gone) and SIGINT. The handler only notes the
// signal and wakes the program through a pipe; the program then writes what
// it keeps (the memory image) and ends by the same signal, so its parent
// still sees how it ended. SIGXFSZ is ignored, so that a write past a file
// size limit fails with EFBIG like one on a full disk and takes the usual
// error paths instead of killing the program.
#pragma once

void InstallShutdownSignals();
// The signal received, 0 while none was.
int ShutdownSignal();
// Readable once a signal arrived; -1 before InstallShutdownSignals.
int ShutdownSignalFd();
// Ends the process by sig as if it had not been caught.
[[noreturn]] void EndBySignal(int sig);
