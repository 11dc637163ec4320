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

// fileSizeLimit, when not 0, stands in for a disk that fills up after that
// many bytes of any one file.
inline ToolResult RunProgram(const std::string& exe, const std::vector<std::string>& args, rlim_t fileSizeLimit = 0) {
    static int counter = 0;
    std::string base = ::testing::TempDir() + "/tool_" + std::to_string(getpid()) + "_" + std::to_string(counter++);
    std::string outPath = base + ".out", errPath = base + ".err";
    pid_t pid = fork();
    if (pid == 0) {
        if (!freopen(outPath.c_str(), "w", stdout) || !freopen(errPath.c_str(), "w", stderr)) _exit(127);
        if (fileSizeLimit != 0) {
            std::signal(SIGXFSZ, SIG_IGN);   // a short write then fails as on a full disk
            rlimit limit{fileSizeLimit, fileSizeLimit};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        std::string path = exe;
        std::vector<std::string> copy = args;
        std::vector<char*> argv{path.data()};
        for (std::string& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(path.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ToolResult r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadWholeFile(outPath), ReadWholeFile(errPath)};
    std::remove(outPath.c_str());
    std::remove(errPath.c_str());
    return r;
}

#ifdef ZOLMAR_HEADLESS_EXE
inline ToolResult RunHeadlessTool(const std::vector<std::string>& args, rlim_t fileSizeLimit = 0) {
    return RunProgram(ZOLMAR_HEADLESS_EXE, args, fileSizeLimit);
}
#endif
