// Key-stroke movie: the recorder taps every PutKeyEvent, the player feeds the
// queue from the file at the recorded 50-ms ticks. The desktop's menu commands
// and the headless tool's --movie both run this code.
//
// File: headerless 5-byte records, the HostKeyCode's low byte and the
// MovieTick as 32-bit little-endian. Opened and closed for every access,
// always without blocking and only when it is a regular file, so that a FIFO
// or a device of that name cannot hang the program.
#pragma once
#include <cstddef>
#include "../../firmware/firmware.h"   // StateCopyOp
#include <cstdint>
#include <string>
#include <vector>

enum MovieStateValue : int32_t { MovieIdle = 0, MovieRecording = 1, MoviePlaying = 2 };
extern int32_t MovieState;
extern uint32_t MovieTick;
extern std::string MovieFilePath;   // "ZOLMARmv.dat" in the working directory
// At the end of the file the player starts over (switching the instrument
// off). Without looping it goes idle instead, for a headless run that plays a
// movie once before its script.
extern bool MovieLoops;

constexpr size_t MovieRecordSize = 5;
constexpr uint32_t MovieTicksPerSecond = 20;

// What a movie may ask of a run that plays it once: at most 10 virtual days
// (its ticks) and at most 20 million records (the player takes one record a
// tick at most, so 11.6 days of ticks). Beyond them a run would not end in
// any useful time.
constexpr uint32_t MovieMaxTick = 10u * 86400u * MovieTicksPerSecond;
constexpr uint64_t MovieMaxRecords = 20000000;

struct MovieRecord {
    uint32_t code;   // the recorded HostKeyCode byte
    uint32_t tick;   // MovieTick at the key event
    bool operator==(const MovieRecord&) const = default;
};

// The records of a movie's bytes as the player reads them: a short last
// record reads its missing tick bytes as 0.
std::vector<MovieRecord> DecodeMovie(const uint8_t* data, size_t size);

// Checks a movie's bytes against the limits above. Empty when it may be
// played, otherwise one line saying why not.
std::string CheckMovie(const uint8_t* data, size_t size);

// Reads a movie file whole for checking: opened without blocking, refused
// unless it is a regular file of at most MovieMaxRecords records. False with
// one line in error (naming the path) otherwise.
bool ReadMovieFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error);

// Why the movie file at path may not be played, read and checked as above;
// empty when it may.
std::string MoviePlayProblem(const std::string& path);

// The texts of the commands' boxes, in English: a title, and a text that is
// one of these, or one of these, ": ", the cause and a full stop. The
// desktop translates them through MovieBoxTexts.
inline constexpr const char* MoviePlayTitle = "Play Movie";
inline constexpr const char* MovieRecordTitle = "Record Movie";
inline constexpr const char* MovieDeleteTitle = "Delete Movie";
inline constexpr const char* MovieRecordingTitle = "Movie Recording";
inline constexpr const char* MovieDeleteQuestion = "Delete existing movie?";
inline constexpr const char* MovieNotFoundText = "Movie not found";
inline constexpr const char* MovieCannotReadText = "Cannot read the movie file";
inline constexpr const char* MovieCannotPlayText = "Cannot play the movie file";
inline constexpr const char* MovieCannotDeleteText = "Cannot delete the movie file";
inline constexpr const char* MovieCannotRecordText = "Cannot record: cannot write the movie file";
inline constexpr const char* MovieRecordingStoppedText = "Recording stopped: cannot write the movie file";
inline constexpr const char* MovieBoxTexts[] = {
    MoviePlayTitle,        MovieRecordTitle,      MovieDeleteTitle,      MovieRecordingTitle,
    MovieDeleteQuestion,   MovieNotFoundText,     MovieCannotReadText,   MovieCannotPlayText,
    MovieCannotDeleteText, MovieCannotRecordText, MovieRecordingStoppedText,
};

void MovieRecordHook(uint32_t code);
void MoviePlayerStep();
// Ticks until the player step that has something to do (1: the next); 0
// while no movie plays.
uint32_t MovieTicksUntilDue();

void MovieRecordCommand();   // "&Record"
void MoviePlayCommand();     // "&Play"
void MovieDeleteCommand();   // "&Delete"

// Starts playback without the menu (headless --movie).
void MovieStartPlayback();

void MovieResetForNewRun();
void MovieCopyState(StateCopyOp op);
