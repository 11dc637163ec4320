// Key-stroke movie recorder and player.
#include "movie.h"
#include "host.h"
#include "platform.h"
#include <cstdio>

int32_t MovieState = MovieIdle;
uint32_t MovieTick = 0;
std::string MovieFilePath = "ZOLMARmv.dat";
bool MovieLoops = true;

static long PlayerPosition = 0;   // byte offset of the next record; 0 = at the start
static uint32_t PlayerCode = 0;   // read in advance
static uint32_t PlayerDueTick = 0;
// The end of the file was reached on the tick that delivered the last key.
// Switching off on that same tick would reset the queue before the firmware
// read the key, so the movie starts over one tick later.
static bool PlayerRestartPending = false;

static const char* const MovieWarningTitle = "Warning";
static const char* const MovieDeleteQuestion = "Delete existing movie?";
static const char* const MovieNotFoundText = "Movie not found.";

void MovieResetForNewRun() {
    MovieState = MovieIdle;
    MovieTick = 0;
    MovieLoops = true;
    PlayerPosition = 0;
    PlayerCode = 0;
    PlayerDueTick = 0;
    PlayerRestartPending = false;
}

static bool MovieFileExists() {
    FILE* f = std::fopen(MovieFilePath.c_str(), "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
}

void MovieRecordHook(uint32_t code) {
    if (MovieState != MovieRecording) return;
    FILE* f = std::fopen(MovieFilePath.c_str(), "ab");
    if (!f) return;   // the record is lost silently
    unsigned char rec[5] = {
        static_cast<unsigned char>(code & 0xff),
        static_cast<unsigned char>(MovieTick & 0xff),
        static_cast<unsigned char>((MovieTick >> 8) & 0xff),
        static_cast<unsigned char>((MovieTick >> 16) & 0xff),
        static_cast<unsigned char>((MovieTick >> 24) & 0xff),
    };
    std::fwrite(rec, 1, sizeof rec, f);
    std::fclose(f);
}

void MoviePlayerStep() {
    MovieTick += 1;
    if (MovieState != MoviePlaying || MovieTick < PlayerDueTick) return;
    if (PlayerRestartPending) {
        PlayerRestartPending = false;
        PlayerPosition = 0;
        MovieTick = 0;
        PlayerDueTick = 0;
        if (RunState == RunRunning) PutKeyEvent(0);
        return;
    }
    if (PlayerPosition != 0) {
        PutKeyEvent(PlayerCode);
        PlatformMovieKeyPlayed(PlayerCode);
    }
    FILE* f = std::fopen(MovieFilePath.c_str(), "rb");
    if (!f) return;   // tried again on the next tick
    int c = EOF;
    if (std::fseek(f, PlayerPosition, SEEK_SET) == 0) c = std::fgetc(f);
    if (c != EOF) {
        // A short last record reads its missing tick bytes as 0.
        unsigned char t[4] = {0, 0, 0, 0};
        size_t got = std::fread(t, 1, 4, f);
        PlayerCode = static_cast<uint32_t>(c);
        PlayerDueTick = t[0] | (t[1] << 8) | (t[2] << 16) | (static_cast<uint32_t>(t[3]) << 24);
        PlayerPosition += 1 + static_cast<long>(got);
    } else if (!MovieLoops) {
        MovieState = MovieIdle;
        PlayerPosition = 0;
        PlatformMovieStateChanged();
    } else if (PlayerPosition != 0) {
        PlayerRestartPending = true;
    }
    std::fclose(f);
}

void MovieStartPlayback() {
    MovieState = MoviePlaying;
    MovieTick = 0;
    PlayerPosition = 0;
    PlayerDueTick = 0;
    PlayerRestartPending = false;
    PlatformMovieStateChanged();
}

void MovieRecordCommand() {
    if (MovieState == MoviePlaying) return;
    if (MovieState == MovieRecording) {
        MovieState = MovieIdle;
        MovieTick = 0;
        PlatformMovieStateChanged();
        return;
    }
    if (MovieFileExists()) {
        if (!PlatformConfirm(MovieWarningTitle, MovieDeleteQuestion)) return;
        std::remove(MovieFilePath.c_str());
    }
    if (RunState == RunRunning) PutKeyEvent(0);   // not recorded: recording starts after
    MovieState = MovieRecording;
    MovieTick = 0;
    PlatformMovieStateChanged();
}

void MoviePlayCommand() {
    if (MovieState == MovieRecording) return;
    if (MovieState == MovieIdle && !MovieFileExists()) {
        PlatformWarn(MovieWarningTitle, MovieNotFoundText);
        return;
    }
    if (RunState == RunRunning) PutKeyEvent(0);
    MovieState = (MovieState == MovieIdle) ? MoviePlaying : MovieIdle;
    MovieTick = 0;
    PlayerPosition = 0;
    PlayerDueTick = 0;
    PlayerRestartPending = false;
    PlatformMovieStateChanged();
}

void MovieDeleteCommand() {
    if (MovieState != MovieIdle) return;
    if (!MovieFileExists()) return;
    if (PlatformConfirm(MovieWarningTitle, MovieDeleteQuestion)) std::remove(MovieFilePath.c_str());
}
