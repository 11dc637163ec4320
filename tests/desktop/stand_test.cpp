// The stand around the panel, on Qt's offscreen platform with two screens
// (1920 x 1080 for the panel, 1280 x 1024 for a projector): where the demo
// display goes, its sizes and screen in the View menu, files dropped and
// opened again from Open Recent, attract mode from the menu and the
// command line, and the menus in every language.
#include "desktop.h"
#include "attract.h"
#include "host.h"
#include "memory_image.h"
#include "movie.h"
#include "program_image.h"
#include "../../firmware/display/languages.h"
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <QUrl>
#include <QtTest>
#include <fstream>
#include <set>

namespace {

int ExitCalls = 0;
void CountExit() { ++ExitCalls; }

QStringList BoxTitles;
QMessageBox::StandardButton BoxAnswer = QMessageBox::Yes;
void AnswerOpenBox() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    BoxTitles << box->windowTitle();
    QAbstractButton* b = box->button(BoxAnswer);
    if (!b) b = box->buttons().value(0);
    b->click();
}

void WriteBytes(const QString& path, const std::string& bytes) {
    std::ofstream f(path.toStdString(), std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// POWER at tick 2, then ENTER far away: a movie that plays for long.
std::string LongMovie() { return std::string("\0\2\0\0\0\x0c\0\0\1\0", 10); }

void Drop(const QString& path) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Straight to the window: QApplication passes a drop on only to the
    // target of a drag it is running itself.
    Desktop.main->event(&drop);
    QTest::qWait(50);   // the file opens after the drop
}

// Every text a menu of ours shows, submenus included.
void MenuTexts(const QList<QAction*>& actions, QStringList& out) {
    for (QAction* a : actions) {
        if (a->isSeparator()) continue;
        out << a->text();
        if (a->menu()) MenuTexts(a->menu()->actions(), out);
    }
}

// A translator that notes every text of ours it has no translation for.
struct NotingTranslator : QTranslator {
    QTranslator catalogue;
    mutable std::set<QString> missing;
    QString translate(const char* context, const char* source, const char* disambiguation, int n) const override {
        QString t = catalogue.translate(context, source, disambiguation, n);
        const QString c = QString::fromLatin1(context);
        if (t.isEmpty() && (c == "Ui" || c == "MemoryImage" || c == "Movie" || c == "PcKey"))
            missing.insert(c + ": " + QString::fromUtf8(source));
        return t;
    }
    bool isEmpty() const override { return false; }
};

}  // namespace

class StandTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QTimer boxWatcher;

    QString Path(const char* name) const { return dir.filePath(name); }

    void Recreate() {
        DestroyMainWindow();
        QVERIFY(CreateMainWindow(false));
        QVERIFY(QTest::qWaitForWindowExposed(Desktop.main));
    }

private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);   // QSettings away from the user's own
        QVERIFY(dir.isValid());
        QVERIFY(QDir::setCurrent(dir.path()));
        QObject::connect(&boxWatcher, &QTimer::timeout, AnswerOpenBox);
        boxWatcher.start(10);
        DesktopExit = CountExit;
        QCOMPARE(QGuiApplication::screens().size(), 2);
    }

    void init() {
        QSettings().clear();
        QSettings().setValue("zoom", 1);
        HostResetForNewRun();
        MovieFilePath = "ZOLMARmv.dat";
        BoxTitles.clear();
        BoxAnswer = QMessageBox::Yes;
        Recreate();
    }

    void cleanup() { DestroyMainWindow(); }

    void placementKeepsBothInsideTheFreeArea_data() {
        QTest::addColumn<QRect>("free");
        QTest::addColumn<bool>("panelScreen");
        QTest::addColumn<QSize>("display");
        QTest::addColumn<QRect>("displayAt");
        QTest::addColumn<QPoint>("panelAt");
        QTest::addColumn<bool>("fits");
        const QSize panel(340, 525);
        // 1080p with a desktop panel of 40 at the top: not over it, nor over
        // the panel's menu bar and keys.
        QTest::newRow("3x beside the panel") << QRect(0, 40, 1920, 1040) << true << QSize(960, 720)
                                             << QRect(0, 40, 960, 720) << QPoint(960, 40) << true;
        QTest::newRow("2x on 1024 x 768") << QRect(0, 0, 1024, 768) << true << QSize(640, 480)
                                          << QRect(0, 0, 640, 480) << QPoint(640, 0) << true;
        QTest::newRow("3x on 1024 x 768 does not fit") << QRect(0, 0, 1024, 768) << true << QSize(960, 720)
                                                       << QRect(0, 0, 960, 720) << QPoint(960, 0) << false;
        QTest::newRow("on the projector, centred") << QRect(1920, 0, 1280, 1024) << false << QSize(960, 720)
                                                   << QRect(2080, 152, 960, 720) << QPoint(500, 300) << true;
        (void)panel;
    }

    void placementKeepsBothInsideTheFreeArea() {
        QFETCH(QRect, free);
        QFETCH(bool, panelScreen);
        QFETCH(QSize, display);
        QFETCH(QRect, displayAt);
        QFETCH(QPoint, panelAt);
        QFETCH(bool, fits);
        const StandPlacement p = PlaceStand(free, panelScreen, display, QSize(340, 525), QPoint(500, 300));
        QCOMPARE(p.display, displayAt);
        QCOMPARE(p.panel, panelAt);
        QCOMPARE(p.fits, fits);
        if (fits && panelScreen) {
            QVERIFY(free.contains(p.display));
            QVERIFY(free.contains(QRect(p.panel, QSize(340, 525))));
            QVERIFY(!p.display.intersects(QRect(p.panel, QSize(340, 525))));
        }
    }

    void theDemoDisplayGoesToTheChosenScreenAndIsRemembered() {
        QMenu* screens = Desktop.screens;
        QCOMPARE(screens->actions().size(), 2);
        QVERIFY(screens->actions()[0]->isChecked());
        Desktop.displaySizes[1]->trigger();   // 3x, beside the panel
        QVERIFY(Desktop.display);
        QCOMPARE(Desktop.display->geometry().topLeft(), QPoint(0, 0));
        QCOMPARE(Desktop.main->frameGeometry().left(), 960);
        QVERIFY(Desktop.displaySizes[1]->isChecked());
        screens->actions()[1]->trigger();   // the projector
        QVERIFY(screens->actions()[1]->isChecked());
        QCOMPARE(Desktop.display->screen()->name(), QString("projector"));
        QCOMPARE(Desktop.display->geometry(), QRect(2080, 152, 960, 720));
        QCOMPARE(QSettings().value("display/screen").toString(), QString("projector"));
        QCOMPARE(QSettings().value("display/scale").toInt(), 3);
        // F11: full screen on the projector, and back to 3x.
        Desktop.fullScreen->trigger();
        QVERIFY(Desktop.display->isFullScreen());
        QVERIFY(Desktop.displaySizes[2]->isChecked());
        Desktop.fullScreen->trigger();
        QVERIFY(!Desktop.display->isFullScreen());
        QCOMPARE(Desktop.display->size(), QSize(960, 720));

        // A new program run takes the remembered screen and size.
        Recreate();
        ApplyStartOptions(DesktopOptions{});
        QVERIFY(Desktop.screens->actions()[1]->isChecked());
        QVERIFY(Desktop.displaySizes[1]->isChecked());
        QCOMPARE(Desktop.display, nullptr);   // opened by the menu or --display
    }

    void zoomStepsThatDoNotFitAreDisabled() {
        // 1080 less the menu bar holds 2x (1000) but not 3x (1500).
        QVERIFY(Desktop.zoom[1]->isEnabled());
        QVERIFY(!Desktop.zoom[2]->isEnabled());
        SetPanelZoom(3, true);
        QCOMPARE(PanelZoom, 2);
    }

    void droppedFilesOpenByWhatTheyHoldAndComeBackInOpenRecent() {
        const QString movie = Path("show.dat"), image = Path("stand.img");
        WriteBytes(movie, LongMovie());
        HostResetForNewRun();
        const std::vector<uint8_t> bytes = EncodeMemoryImage();
        WriteBytes(image, std::string(bytes.begin(), bytes.end()));

        Drop(movie);
        QCOMPARE(BoxTitles, QStringList{});
        QCOMPARE(MovieState, int32_t{MoviePlaying});
        QCOMPARE(QString::fromStdString(MovieFilePath), QFileInfo(movie).absoluteFilePath());
        QCOMPARE(QSettings().value("movie").toString(), QFileInfo(movie).absoluteFilePath());

        BoxAnswer = QMessageBox::No;   // an image asks before it replaces the memory
        Drop(image);
        QCOMPARE(BoxTitles, QStringList{"Open Memory Image"});
        QVERIFY(MemoryImagePath.empty());
        BoxAnswer = QMessageBox::Yes;
        Drop(image);
        QCOMPARE(QString::fromStdString(MemoryImagePath), image);

        QStringList recent;
        MenuTexts(Desktop.recent->actions(), recent);
        QCOMPARE(recent.size(), 3);   // the image, the movie, "Clear Menu"
        QVERIFY(recent[0].endsWith("stand.img"));
        QVERIFY(recent[1].endsWith("show.dat"));
        Desktop.play->trigger();   // stop
        QCOMPARE(MovieState, int32_t{MovieIdle});
        Desktop.recent->actions()[1]->trigger();
        QCOMPARE(MovieState, int32_t{MoviePlaying});
        Desktop.play->trigger();
        ReleaseProgramImage();
    }

    void attractModeFromTheMenuAndTheCommandLine() {
        QVERIFY(!Desktop.attract->isChecked());
        Desktop.attract->trigger();
        QVERIFY(AttractEnabled);
        QVERIFY(Desktop.attract->isChecked());
        QCOMPARE(QSettings().value("attract/on").toBool(), true);
        Desktop.attract->trigger();
        QVERIFY(!AttractEnabled);

        const QString movie = Path("attract.dat");
        WriteBytes(movie, LongMovie());
        DesktopOptions options;
        options.play = movie;
        options.attractSeconds = 30;
        options.display = 2;
        options.screen = 2;
        ApplyStartOptions(options);
        QVERIFY(AttractEnabled);
        QCOMPARE(AttractSeconds, 30u);
        QCOMPARE(Desktop.attract->text(), QString("A&ttract Mode (after 30 s)"));
        QCOMPARE(MovieState, int32_t{MoviePlaying});
        QVERIFY(Desktop.display);
        QCOMPARE(Desktop.display->screen()->name(), QString("projector"));
        QCOMPARE(QSettings().value("attract/seconds").toUInt(), 60u);   // the command line's is this run's

        // A visitor's key stops the loop and goes no further.
        QTest::keyClick(Desktop.main, Qt::Key_Right);
        QCOMPARE(MovieState, int32_t{MovieIdle});
        QCOMPARE(KeyEventQueue.slots[KeyEventQueue.head], 0u);   // switched on afresh
        AttractSet(false, AttractDefaultSeconds);
    }

    void everyMenuTextIsTranslated_data() {
        QTest::addColumn<QString>("code");
        for (const LanguageRow& row : LanguageTable)
            if (&row != &LanguageTable[0]) QTest::newRow(row.locale) << QString::fromLatin1(row.locale);
    }

    void everyMenuTextIsTranslated() {
        QFETCH(QString, code);
        QStringList english;
        MenuTexts(Desktop.menuBar->actions(), english);
        MenuTexts(Desktop.helpBar->actions(), english);

        NotingTranslator noting;
        QVERIFY(noting.catalogue.load(":/i18n/zolmar-demo_" + code));
        QCoreApplication::installTranslator(&noting);
        DestroyMainWindow();
        QVERIFY(CreateMainWindow(true));   // the debug layout has every entry
        ShowAttractInMenu();
        RebuildRecentMenu();
        QStringList translated;
        MenuTexts(Desktop.menuBar->actions(), translated);
        MenuTexts(Desktop.helpBar->actions(), translated);
        std::unique_ptr<QDialog> keyboard(CreateKeyboardDialog(Desktop.main));
        for (const char* text : MovieBoxTexts) QCoreApplication::translate("Movie", text);
        QCoreApplication::removeTranslator(&noting);
        QStringList missing;
        for (const QString& m : noting.missing) missing << m;
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join("\n")));
        QVERIFY(translated != english);
    }
};

QTEST_MAIN(StandTest)
#include "stand_test.moc"
