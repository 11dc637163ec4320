// Output files are written whole or not at all: the bytes go to a temporary
// file in the target's folder, are flushed to the disk, and only then renamed
// over the target. A full disk or a write error leaves the old file as it was.
#pragma once
#include <cstddef>
#include <string>

// Writes size bytes to path through a temporary file in the same folder. On
// failure returns false, removes the temporary, leaves an existing file at
// path untouched and sets *error (when not null) to one line naming the path
// and the cause. A temporary left by a crashed earlier run is never taken for
// this one's: its name is skipped, or removed when it is this process's own.
bool WriteFileAtomically(const char* path, const void* data, size_t size, std::string* error);

// Removes the temporaries of path that processes which no longer run left
// behind (a crash or a power cut in the middle of a write). Those of running
// processes, this one included, stay: they may still be written.
void RemoveStaleTemporaries(const char* path);

// Whether WriteFileAtomically(path) could succeed, checked without touching
// path: not empty, not a folder or any other file than a regular one, and
// its folder takes a new file (made and removed again). False with one line
// in *error otherwise. A full disk is found only by the write itself.
bool CheckFileWritable(const char* path, std::string* error);
