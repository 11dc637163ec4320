// Output files are written whole or not at all: the bytes go to a temporary
// file in the target's folder, are flushed to the disk, and only then renamed
// over the target. A full disk or a write error leaves the old file as it was.
//
// The target is the file a path names once symbolic links are followed: a
// link to a shared file updates that file, the link stays. A file with more
// than one hard link, one nobody may write, or one the user may not replace
// (another user's, in a sticky folder) is refused rather than split, forced
// or left half done.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

// Writes size bytes to path through a temporary file in the same folder. On
// failure returns false, removes the temporary, leaves an existing file at
// path untouched and sets *error (when not null) to one line naming the path
// and the cause. A temporary left by a crashed earlier run is never taken for
// this one's: its name is skipped, or removed when it is this process's own,
// and after a successful write those of ended processes are removed.
bool WriteFileAtomically(const char* path, const void* data, size_t size, std::string* error);

// Removes the temporaries of path that processes which no longer run left
// behind (a crash or a power cut in the middle of a write). Those of running
// processes, this one included, stay: they may still be written.
void RemoveStaleTemporaries(const char* path);

// Whether WriteFileAtomically(path) could succeed, checked without touching
// path: not empty, not a folder or any other file than a regular one, one
// name only, writable, replaceable in its folder, and its folder takes a new
// file (made and removed again). False with one line in *error otherwise. A
// full disk is found only by the write itself.
bool CheckFileWritable(const char* path, std::string* error);

// The file path names once symbolic links are followed (at most 40); path
// itself when it is no link. A dangling link gives the missing target.
std::string FollowLinks(const std::string& path);

// Opens path for reading without blocking (a FIFO would wait for a writer)
// and only when it is a regular file: the descriptor, blocking again, or -1
// with errno set (EINVAL for anything but a regular file, EISDIR for a
// folder).
int OpenRegularFile(const char* path);

// Reads a regular file whole, at most limit bytes (more: false, EFBIG).
// False with errno set otherwise.
bool ReadRegularFile(const char* path, std::vector<unsigned char>& bytes, size_t limit);

// Whether a and b name the same file: the same device and inode when both
// exist, otherwise the same path once links are followed and the folders
// made absolute.
bool SameFile(const std::string& a, const std::string& b);
