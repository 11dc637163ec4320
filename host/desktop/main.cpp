// zolmar-demo: the instrument's front panel on the desktop. The command
// line is read before any window exists (zolmar-demo --help).
#include "desktop.h"
#include "host.h"
#include <QApplication>
#include <QStringList>
#include <cstdio>
#include <vector>

// Settles help, version and faulty arguments before Qt starts, then prepares the environment,
// builds the QApplication and the main window, applies the memory and start options, and enters
// the loop.
int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    DesktopOptions options;
    QString text;
    switch (ParseCommandLine(arguments, options, text)) {
    case CommandLineResult::Help:
    case CommandLineResult::Version:
        std::fputs(text.toLocal8Bit().constData(), stdout);
        // Flushing here brings out a failed write, such as to a full disk, as exit code 2.
        return std::fflush(stdout) == 0 ? 0 : 2;
    case CommandLineResult::Error:
        std::fprintf(stderr, "zolmar-demo: %s\n", text.toLocal8Bit().constData());
        return 2;
    case CommandLineResult::Run:
        break;
    }
    // Must precede the QApplication, which reads the environment variables and the scale rounding
    // policy set here as it is constructed.
    DesktopPrepareApplication();
    std::vector<QByteArray> qtArguments;
    for (const QString& a : QtArguments(arguments)) qtArguments.push_back(a.toLocal8Bit());
    std::vector<char*> qtArgv;
    // These pointers lead into the buffers of qtArguments, so that vector must stay unchanged
    // while app lives.
    for (QByteArray& a : qtArguments) qtArgv.push_back(a.data());
    qtArgv.push_back(nullptr);
    // QApplication keeps a reference to this count, which leaves out the closing null.
    int qtArgc = static_cast<int>(qtArguments.size());
    QApplication app(qtArgc, qtArgv.data());
    DesktopPcLanguage = options.pcLanguage;
    // Precedes CreateMainWindow, which translates menu texts and tooltips as it builds them.
    InstallTranslations();
    KeepMemoryImageThroughShutdown();
    if (!CreateMainWindow(options.debug)) return 0;
    OpenMemoryImageAtStart(options.memory);
    ApplyStartOptions(options);
    RunLoop();   // ends only through DesktopExit
}
