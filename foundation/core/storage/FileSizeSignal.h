#pragma once

// A write beyond the file-size limit (ulimit -f) raises SIGXFSZ, whose
// default action ends the process, with unsaved work in every other window.
// The program ignores the signal from its start, so that such a write fails
// with EFBIG and the saving code reports it as the error it is, keeping the
// old file (the safe save). main() calls this before anything else; calling
// it again changes nothing.
void IgnoreFileSizeSignal();
