// zolmar-demo: the instrument's front panel on the desktop. "-d" as the
// whole command line (besides "--memory FILE") selects the debug layout;
// "--memory FILE" keeps the instrument's memory in a memory image.
#include "desktop.h"
#include "host.h"
#include <QApplication>
#include <cstring>
#include <optional>
#include <string>

int main(int argc, char** argv) {
    std::optional<std::string> memory;
    int others = 0;
    bool dashD = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--memory") == 0 && i + 1 < argc) {
            memory = argv[++i];
        } else {
            ++others;
            dashD = std::strcmp(argv[i], "-d") == 0;
        }
    }
    bool debug = others == 1 && dashD;
    DesktopPrepareApplication();
    QApplication app(argc, argv);
    KeepMemoryImageThroughShutdown();
    if (!CreateMainWindow(debug)) return 0;
    OpenMemoryImageAtStart(memory);
    RunLoop();   // ends only through DesktopExit
}
