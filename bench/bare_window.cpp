// zolmar-barewindow: the yardstick for the desktop figures, a plain Qt
// window of the front panel's size (a menu bar above a 340 x 500 area)
// that paints one colour. With "--timers" it also runs the 50-ms and the
// 1-s timer the desktop program needs, doing nothing.
#include <QApplication>
#include <QMenuBar>
#include <QPainter>
#include <QVBoxLayout>
#include <QWidget>
#include <cstring>

namespace {

struct Area : QWidget {
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(40, 40, 40)); }
};

struct Window : QWidget {
    void timerEvent(QTimerEvent*) override {}
};

}  // namespace

int main(int argc, char** argv) {
    bool timers = argc == 2 && std::strcmp(argv[1], "--timers") == 0;
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION")) qputenv("QT_XCB_GL_INTEGRATION", "none");
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    QApplication app(argc, argv);
    Window w;
    auto* layout = new QVBoxLayout(&w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QMenuBar(&w);
    bar->addMenu("&File");
    layout->setMenuBar(bar);
    auto* area = new Area;
    area->setFixedSize(340, 500);
    layout->addWidget(area);
    if (timers) {
        w.startTimer(50);
        w.startTimer(1000);
    }
    w.show();
    return app.exec();
}
