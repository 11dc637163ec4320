// zolmar-demo: the instrument's front panel on the desktop. "-d" as the
// whole command line selects the debug layout.
#include "desktop.h"
#include "host.h"
#include <QApplication>
#include <cstring>

int main(int argc, char** argv) {
    bool debug = argc == 2 && std::strcmp(argv[1], "-d") == 0;
    DesktopPrepareApplication();
    QApplication app(argc, argv);
    if (!CreateMainWindow(debug)) return 0;
    RunLoop();   // ends only through DesktopExit
}
