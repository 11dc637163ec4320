// Key-stroke movie recorder and player.
#include "movie.h"
#include "host.h"
#include "platform.h"
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int32_t MovieState = MovieIdle;
uint32_t MovieTick = 0;
std::string MovieFilePath = "ZOLMARmv.dat";
bool MovieLoops = true;

static struct {
    int64_t position = 0;   // byte offset of the next record; 0 = at the start
    uint32_t code = 0;      // read in advance
    uint32_t dueTick = 0;
    // The end of the file was reached on the tick that delivered the last key.
    // Switching off on that same tick would reset the queue before the
    // firmware read the key, so the movie starts over one tick later.
    bool restartPending = false;
} Player;

// Back to the first record, the movie's clock at 0.
static void RewindPlayer() {
    Player = {};
    MovieTick = 0;
}


static ModuleState<MovieState, MovieLoops, MovieTick, Player> MovieModule;

void MovieResetForNewRun() { MovieModule.Reset(); }

// The movie's file is the host's choice and stays over new runs.
void MovieCopyState(StateCopyOp op) {
    MovieModule.Copy(op);
    CopyState<MovieFilePath>(op);
}

// ---- the file ----

static const char* const NotRegularFile = "not a regular file";

// Opens the movie without blocking (a FIFO would wait for a writer) and only
// when it is a regular file. -1 with *why set otherwise.
static int OpenMovie(int flags, const char** why) {
    int fd = ::open(MovieFilePath.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        *why = std::strerror(errno);
        return -1;
    }
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        *why = NotRegularFile;
        return -1;
    }
    return fd;
}

// Something of that name is there, a dangling link included.
static bool MovieFileExists() {
    struct stat st{};
    return ::lstat(MovieFilePath.c_str(), &st) == 0;
}

// Every box names its command and, after the text, the cause.
static void Warn(const char* title, const char* text, const char* why) {
    std::string message = text;
    message += ": ";
    message += why;
    message += '.';
    PlatformWarn(title, message.c_str());
}

static void StopRecording(const char* why) {
    MovieState = MovieIdle;
    MovieTick = 0;
    PlatformMovieStateChanged();
    Warn(MovieRecordingTitle, MovieRecordingStoppedText, why);
}

static bool WriteWhole(int fd, const unsigned char* data, size_t size, int* err) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            *err = n < 0 ? errno : ENOSPC;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

void MovieRecordHook(uint32_t code) {
    if (MovieState != MovieRecording) return;
    const char* why = nullptr;
    int fd = OpenMovie(O_WRONLY | O_APPEND | O_CREAT, &why);
    if (fd < 0) {
        StopRecording(why);
        return;
    }
    // A record cut short earlier (a full disk, a crash) is dropped, so that
    // this one starts on a record boundary.
    struct stat st{};
    int err = 0;
    off_t whole = 0;
    if (::fstat(fd, &st) != 0) err = errno;
    else whole = st.st_size - st.st_size % static_cast<off_t>(MovieRecordSize);
    if (err == 0 && whole != st.st_size && ::ftruncate(fd, whole) != 0) err = errno;
    const unsigned char rec[MovieRecordSize] = {
        static_cast<unsigned char>(code & 0xff),
        static_cast<unsigned char>(MovieTick & 0xff),
        static_cast<unsigned char>((MovieTick >> 8) & 0xff),
        static_cast<unsigned char>((MovieTick >> 16) & 0xff),
        static_cast<unsigned char>((MovieTick >> 24) & 0xff),
    };
    if (err == 0 && !WriteWhole(fd, rec, sizeof rec, &err)) {
        // Back to the records written before; what a full disk let through
        // of this one would put every later record out of step.
        (void)::ftruncate(fd, whole);
    }
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err != 0) StopRecording(std::strerror(err));
}

void MoviePlayerStep() {
    MovieTick += 1;
    if (MovieState != MoviePlaying || MovieTick < Player.dueTick) return;
    if (Player.restartPending) {
        RewindPlayer();
        if (RunState == RunRunning) PutKeyEvent(0);
        return;
    }
    if (Player.position != 0) {
        PutKeyEvent(Player.code);
        PlatformMovieKeyPlayed(Player.code);
    }
    const char* why = nullptr;
    int fd = OpenMovie(O_RDONLY, &why);
    if (fd < 0) return;   // tried again on the next tick
    unsigned char rec[MovieRecordSize] = {0, 0, 0, 0, 0};
    ssize_t got = ::pread(fd, rec, sizeof rec, Player.position);
    ::close(fd);
    if (got < 0) return;
    if (got > 0) {
        // A short last record reads its missing tick bytes as 0.
        Player.code = rec[0];
        Player.dueTick = rec[1] | (rec[2] << 8) | (rec[3] << 16) | (static_cast<uint32_t>(rec[4]) << 24);
        Player.position += got;
    } else if (!MovieLoops) {
        MovieState = MovieIdle;
        RewindPlayer();
        PlatformMovieStateChanged();
    } else if (Player.position != 0) {
        Player.restartPending = true;
    }
}

uint32_t MovieTicksUntilDue() {
    if (MovieState != MoviePlaying) return 0;
    return Player.dueTick > MovieTick + 1 ? Player.dueTick - MovieTick : 1;
}

// ---- reading and checking a whole movie ----

std::vector<MovieRecord> DecodeMovie(const uint8_t* data, size_t size) {
    std::vector<MovieRecord> records;
    records.reserve((size + MovieRecordSize - 1) / MovieRecordSize);
    for (size_t at = 0; at < size; at += MovieRecordSize) {
        uint8_t rec[MovieRecordSize] = {0, 0, 0, 0, 0};
        for (size_t i = 0; i < MovieRecordSize && at + i < size; ++i) rec[i] = data[at + i];
        records.push_back({rec[0], rec[1] | (rec[2] << 8) | (rec[3] << 16) | (static_cast<uint32_t>(rec[4]) << 24)});
    }
    return records;
}

std::string CheckMovie(const uint8_t* data, size_t size) {
    const uint64_t records = (static_cast<uint64_t>(size) + MovieRecordSize - 1) / MovieRecordSize;
    if (records > MovieMaxRecords)
        return std::to_string(records) + " records, more than the " + std::to_string(MovieMaxRecords) + " a movie may hold";
    for (size_t at = 0; at < size; at += MovieRecordSize) {
        uint32_t tick = 0;
        for (size_t i = 1; i < MovieRecordSize && at + i < size; ++i) tick |= static_cast<uint32_t>(data[at + i]) << (8 * (i - 1));
        if (tick > MovieMaxTick) {
            return "record " + std::to_string(at / MovieRecordSize + 1) + " is due at tick " + std::to_string(tick) +
                   ", past the limit of " + std::to_string(MovieMaxTick) + " (10 virtual days)";
        }
    }
    return "";
}

bool ReadMovieFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
    auto fail = [&](const std::string& why) {
        error = "cannot read movie file '" + path + "': " + why;
        return false;
    };
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return fail(std::strerror(errno));
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(NotRegularFile);
    }
    const uint64_t limit = MovieMaxRecords * MovieRecordSize;
    if (static_cast<uint64_t>(st.st_size) > limit) {
        ::close(fd);
        return fail(std::to_string(st.st_size) + " bytes, more than the " + std::to_string(MovieMaxRecords) +
                    " records a movie may hold");
    }
    bytes.resize(static_cast<size_t>(st.st_size));
    size_t have = 0;
    while (have < bytes.size()) {
        ssize_t n = ::read(fd, bytes.data() + have, bytes.size() - have);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int e = errno;
            ::close(fd);
            return fail(std::strerror(e));
        }
        if (n == 0) break;   // shrank meanwhile
        have += static_cast<size_t>(n);
    }
    bytes.resize(have);
    ::close(fd);
    return true;
}

std::string MoviePlayProblem(const std::string& path) {
    std::vector<uint8_t> bytes;
    std::string error;
    if (!ReadMovieFile(path, bytes, error)) return error;
    return CheckMovie(bytes.data(), bytes.size());
}

// ---- menu commands ----

void MovieStartPlayback() {
    MovieState = MoviePlaying;
    RewindPlayer();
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
        if (!PlatformConfirm(MovieRecordTitle, MovieDeleteQuestion)) return;
        // unlink, not remove: a folder of that name is not emptied away.
        if (::unlink(MovieFilePath.c_str()) != 0) {
            Warn(MovieRecordTitle, MovieCannotDeleteText, std::strerror(errno));
            return;   // appending to the old movie would run its ticks backwards
        }
    }
    // The file must take records before Record shows its check mark. The
    // trial leaves no empty file behind: the first record creates it.
    const char* why = nullptr;
    int fd = OpenMovie(O_WRONLY | O_APPEND | O_CREAT, &why);
    if (fd < 0) {
        Warn(MovieRecordTitle, MovieCannotRecordText, why);
        return;
    }
    struct stat st{};
    if (::fstat(fd, &st) == 0 && st.st_size == 0) ::unlink(MovieFilePath.c_str());
    ::close(fd);
    if (RunState == RunRunning) PutKeyEvent(0);   // not recorded: recording starts after
    MovieState = MovieRecording;
    MovieTick = 0;
    PlatformMovieStateChanged();
}

void MoviePlayCommand() {
    if (MovieState == MovieRecording) return;
    if (MovieState == MovieIdle) {
        if (!MovieFileExists()) {
            Warn(MoviePlayTitle, MovieNotFoundText, MovieFilePath.c_str());
            return;
        }
        const char* why = nullptr;
        int fd = OpenMovie(O_RDONLY, &why);
        if (fd < 0) {
            Warn(MoviePlayTitle, MovieCannotReadText, why);
            return;
        }
        ::close(fd);
        // What the headless tool refuses is not played either: a movie the
        // player would take days to get through, or no movie at all.
        std::string problem = MoviePlayProblem(MovieFilePath);
        if (!problem.empty()) {
            Warn(MoviePlayTitle, MovieCannotPlayText, problem.c_str());
            return;
        }
    }
    if (RunState == RunRunning) PutKeyEvent(0);
    MovieState = (MovieState == MovieIdle) ? MoviePlaying : MovieIdle;
    RewindPlayer();
    PlatformMovieStateChanged();
}

void MovieDeleteCommand() {
    if (MovieState != MovieIdle) return;
    if (!MovieFileExists()) return;
    if (!PlatformConfirm(MovieDeleteTitle, MovieDeleteQuestion)) return;
    if (::unlink(MovieFilePath.c_str()) != 0) Warn(MovieDeleteTitle, MovieCannotDeleteText, std::strerror(errno));
}
