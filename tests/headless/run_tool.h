// Runs a program (zolmar-headless, as a rule) as a child process and collects what it printed.
#pragma once
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

struct ToolResult {
    int status;
    std::string out, err;
};

inline std::string ReadWholeFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// How a child runs. fileSizeLimit, when not 0, stands in for a disk that
// fills up after that many bytes of any one file (the program must not die
// of SIGXFSZ). asUser, when not 0, is the user id it runs as (for a test run
// as root).
struct ChildOptions {
    rlim_t fileSizeLimit = 0;
    uid_t asUser = 0;
};

// A child started without waiting for it; its output goes to outPath and errPath.
struct StartedProgram {
    pid_t pid = -1;
    std::string outPath, errPath;
};

inline StartedProgram StartProgram(const std::string& exe, const std::vector<std::string>& args, ChildOptions options = {}) {
    static int counter = 0;
    std::string base = ::testing::TempDir() + "/tool_" + std::to_string(getpid()) + "_" + std::to_string(counter++);
    StartedProgram p{-1, base + ".out", base + ".err"};
    p.pid = fork();
    if (p.pid == 0) {
        if (!freopen(p.outPath.c_str(), "w", stdout) || !freopen(p.errPath.c_str(), "w", stderr)) _exit(127);
        if (options.fileSizeLimit != 0) {
            rlimit limit{options.fileSizeLimit, options.fileSizeLimit};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        if (options.asUser != 0 && (setgid(options.asUser) != 0 || setuid(options.asUser) != 0)) _exit(126);
        std::string path = exe;
        std::vector<std::string> copy = args;
        std::vector<char*> argv{path.data()};
        for (std::string& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(path.c_str(), argv.data());
        _exit(127);
    }
    return p;
}

// Waits for the child; status is its exit status, or 128 + the signal that
// ended it.
inline ToolResult FinishProgram(const StartedProgram& p) {
    int status = 0;
    waitpid(p.pid, &status, 0);
    ToolResult r{WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1,
                 ReadWholeFile(p.outPath), ReadWholeFile(p.errPath)};
    std::remove(p.outPath.c_str());
    std::remove(p.errPath.c_str());
    return r;
}

inline ToolResult RunProgram(const std::string& exe, const std::vector<std::string>& args, ChildOptions options = {}) {
    return FinishProgram(StartProgram(exe, args, options));
}

inline ToolResult RunProgram(const std::string& exe, const std::vector<std::string>& args, rlim_t fileSizeLimit) {
    return RunProgram(exe, args, ChildOptions{fileSizeLimit, 0});
}

#ifdef ZOLMAR_HEADLESS_EXE
inline ToolResult RunHeadlessTool(const std::vector<std::string>& args, rlim_t fileSizeLimit = 0) {
    return RunProgram(ZOLMAR_HEADLESS_EXE, args, fileSizeLimit);
}
#endif
