// Memory images: the instrument's retained state (firmware/retained_state.h)
// in a file, so that stored setups and results outlive a program run when the
// user asks for it. Without an image the memory starts empty, as always.
//
// The bytes are memory_image_format.h's; here the body is deflated and
// inflated by zlib, and files are read and written.
//
// An image is accepted only whole: its header must be one this program
// reads, the deflated body must give exactly the bytes the header says and
// the CRCs must match them. Its content is then taken as the instrument
// would find its memory after a power cut, its settings by id: the power-on
// checks repair what does not hold up.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>
#include "memory_image_format.h"
#include "../../firmware/firmware.h"   // StateCopyOp

// The live retained state as an image.
std::vector<uint8_t> EncodeMemoryImage();
// An image of a body (EncodeMemoryImageBody's, or one built otherwise).
std::vector<uint8_t> PackMemoryImage(std::span<const uint8_t> body);

// Checks an image. True: *body (when not null) holds the verified body, as
// ApplyMemoryImageBody takes it, nothing applied yet. False: *error says why
// in a few words ("is not a memory image", ...), to follow the file's name.
bool CheckMemoryImage(std::span<const uint8_t> image, std::vector<uint8_t>* body, std::string* error);

enum class MemoryImageRead { Loaded, Missing, Refused };
// Reads and checks the image at path. Loaded: *body holds its verified body.
// Missing: there is no file (an empty memory; the image is made at exit).
// Refused: *error is one line naming the path and the cause. The file is
// never changed.
MemoryImageRead ReadMemoryImageFile(const std::string& path, std::vector<uint8_t>* body, std::string* error);

// Writes the live retained state to path, whole or not at all; on failure
// *error is one line naming the path and the cause.
bool WriteMemoryImageFile(const std::string& path, std::string* error);

// ---- the program's image ----

// Where the memory is written back when the program ends normally; empty
// for none.
extern std::string MemoryImagePath;

// Replace the retained state with a verified body, or clear it. With the
// instrument off this happens at once. While the firmware runs, the
// instrument is switched off first, the change made once the firmware has
// returned, and the instrument switched on again: a power cycle into the new
// memory.
void LoadMemoryWhenOff(std::vector<uint8_t> body);
void ClearMemoryWhenOff();

// The run loop's part, after the firmware has returned: makes a change
// asked for while it ran. True when the instrument is to come on again.
bool ApplyPendingMemoryChange();
// A change asked for is waiting for the firmware to return: the memory is
// still the one before it.
bool MemoryChangePending();

void MemoryImageResetForNewRun();
void MemoryImageCopyState(StateCopyOp op);
