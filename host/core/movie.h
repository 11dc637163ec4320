// Key-stroke movie: the recorder taps every PutKeyEvent, the player feeds the
// queue from the file at the recorded 50-ms ticks. The desktop's menu commands
// and the headless tool's --movie both run this code.
//
// File: headerless 5-byte records, the HostKeyCode's low byte and the
// MovieTick as 32-bit little-endian. Opened and closed for every access.
#pragma once
#include <cstdint>
#include <string>

enum MovieStateValue : int32_t { MovieIdle = 0, MovieRecording = 1, MoviePlaying = 2 };
extern int32_t MovieState;
extern uint32_t MovieTick;
extern std::string MovieFilePath;   // "ZOLMARmv.dat" in the working directory
// At the end of the file the player starts over (switching the instrument
// off). Without looping it goes idle instead, for a headless run that plays a
// movie once before its script.
extern bool MovieLoops;

void MovieRecordHook(uint32_t code);
void MoviePlayerStep();

void MovieRecordCommand();   // "&Record"
void MoviePlayCommand();     // "&Play"
void MovieDeleteCommand();   // "&Delete"

// Starts playback without the menu (headless --movie).
void MovieStartPlayback();

void MovieResetForNewRun();
