// The memory image a program keeps its memory in while it runs (the
// headless tool's --memory, the desktop's --memory and File > Memory):
// locked against a second program for as long as it is held, checked at
// the start for what writing it back needs, written back whenever the
// memory has changed, at the end and on a shutdown signal, and kept as a
// backup beside it before the power-on check repairs what it holds.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>
#include "file_lock.h"
#include "memory_image.h"

// What opening a file as the program's image found.
struct ProgramImageOpening {
    MemoryImageRead read = MemoryImageRead::Missing;
    std::vector<uint8_t> body;   // Loaded: the verified body
    std::string error;           // Refused: one line naming the file and the cause
    // Opened, but never to be written: readOnlyWhy says why in one line.
    bool readOnly = false;
    std::string readOnlyWhy;
    // The power-on check will change the stored results' directory or the
    // setups: the file as it was is kept here first.
    std::string backupPath;
    FileLock lock;
};

// Opens path to become the program's image. An image another program
// holds, or one that cannot be written back, is refused, or with
// mayBeReadOnly opened read-only (no lock, no backup, never written).
ProgramImageOpening OpenProgramImage(const std::string& path, bool mayBeReadOnly);

// The name of the backup kept before a repair: "NAME.bak" beside the file
// that links lead to.
std::string ImageBackupPath(const std::string& path);

// Whether the power-on check would change the result directory or the setup
// count of this body. The live memory is put back as it was.
bool PowerOnCheckRepairs(std::span<const uint8_t> body);

// Makes the opening the program's image (MemoryImagePath too), with its lock;
// the image held before is let go. The memory as it is now counts as what
// the file holds.
void HoldProgramImage(const std::string& path, ProgramImageOpening& opening);
// Lets go of the image: no path, no lock.
void ReleaseProgramImage();
const std::string& ProgramImagePath();
bool ProgramImageReadOnly();
const std::string& ProgramImageReadOnlyWhy();

// Writes the memory to the program's image (nothing without one or while it
// is read-only); on failure *error is one line.
bool WriteProgramImage(std::string* error);
// The same, only when the memory differs from what was last written or
// loaded; true when nothing needed writing.
bool WriteProgramImageIfChanged(std::string* error);
// The memory as it is now counts as what the file holds (after loading).
void NoteProgramImageInStep();
