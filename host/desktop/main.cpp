// zolmar-demo: the instrument's front panel on the desktop. The command
// line is read before any window exists (zolmar-demo --help).
#include "desktop.h"
#include "host.h"
#include <QApplication>
#include <QStringList>
#include <cstdio>

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    DesktopOptions options;
    QString text;
    switch (ParseCommandLine(arguments, options, text)) {
    case CommandLineResult::Help:
    case CommandLineResult::Version:
        std::fputs(text.toLocal8Bit().constData(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 2;
    case CommandLineResult::Error:
        std::fprintf(stderr, "zolmar-demo: %s\n", text.toLocal8Bit().constData());
        return 2;
    case CommandLineResult::Run:
        break;
    }
    DesktopPrepareApplication();
    QApplication app(argc, argv);
    KeepMemoryImageThroughShutdown();
    if (!CreateMainWindow(options.debug)) return 0;
    OpenMemoryImageAtStart(options.memory);
    RunLoop();   // ends only through DesktopExit
}
