// File > Memory and --memory in the desktop program: the image named in the
// title, written back at exit, opened, saved elsewhere and cleared, with the
// instrument off and while it runs.
#include "desktop.h"
#include "host.h"
#include "memory_image.h"
#include "memory_image_format.h"
#include "file_lock.h"
#include "program_image.h"
#include "../../firmware/memory/memory.h"
#include "../../firmware/firmware.h"
#include "../../firmware/host_ops.h"
#include "../../firmware/params/params.h"
#include "../../firmware/retained_state.h"
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <csignal>
#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <iterator>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Drives the desktop program's main window through its menu actions and checks the title, the
// message boxes, the files in a temporary directory and the firmware's memory. The file dialog and
// the program's exit are replaced through hooks, so a test hands in a path and counts exits, while
// a timer answers message boxes. These answers and counts are globals that init() resets before
// each test; cleanup() destroys the window and puts the power-on hook back. The CABLE parameter is
// the marker that tells one memory from another: it goes into an image and is read back from a
// file or from live memory.
int ExitCalls = 0;
void CountExit() { ++ExitCalls; }

// Modal boxes are answered from inside their loop; the file dialog's
// answer is given in advance.
QStringList BoxTexts;
QMessageBox::StandardButton BoxAnswer = QMessageBox::Yes;
QString DialogAnswer;   // empty: cancel
std::vector<bool> DialogsAsked;   // forSaving of each
QString AnswerDialog(bool forSaving) {
    DialogsAsked.push_back(forSaving);
    return DialogAnswer;
}

// Called by the watcher timer, which keeps firing inside the nested event loop of a modal box.
// With no message box open it does nothing. The text is kept before the click, so a test can count
// the boxes and check their wording afterwards.
void AnswerModal() {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        BoxTexts << box->text();
        QAbstractButton* b = box->button(BoxAnswer);
        // A box that lacks the wanted button gets its first one clicked; left unanswered, it would
        // hold the test in its loop.
        if (!b) b = box->buttons().value(0);
        b->click();
    }
}

// A file that cannot be opened gives an empty vector, not an error.
Bytes Slurp(const QString& path) {
    std::ifstream f(path.toStdString(), std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// Truncation keeps the tail of a longer old file out of the new one, and the stream closes on
// return, so the bytes are in the file before the program opens it.
void Spit(const QString& path, const Bytes& bytes) {
    std::ofstream f(path.toStdString(), std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// An image whose CABLE is the given option.
Bytes ImageWithCable(uint32_t cable) {
    // The first reset keeps the previous memory out of the image. The one after encoding removes
    // the option again, so a test that later finds it in live memory knows it came from the image.
    FirmwareResetForNewRun();
    ParamsInit(false);
    ParamSet(ParamIdCable, cable);
    Bytes image = EncodeMemoryImage();
    FirmwareResetForNewRun();
    return image;
}

// Reads the option as a power-on would: the body is applied to reset memory, then ParamsInit runs.
// This overwrites the live firmware memory, so a test must look at that memory before it calls
// this.
bool ImageHasCable(const Bytes& image, uint32_t cable) {
    Bytes body;
    if (!CheckMemoryImage(image, &body, nullptr)) return false;
    FirmwareResetForNewRun();
    ApplyMemoryImageBody(body);
    ParamsInit(false);
    return ParamGet(ParamIdCable) == cable;
}

constexpr uint32_t Loaded = OptCableLoaded, NonLoaded = OptCableNonLoaded;

// An image whose result directory the power-on check empties: three
// results, the first of them zero words long, the CRC right.
Bytes ImageToRepair() {
    FirmwareResetForNewRun();
    ParamsInit(false);
    CheckSetupMemory();
    for (int r = 0; r < 3; ++r) {
        StartResult(false);
        std::array<uint16_t, 8> chunk{8, TagTrace};
        AppendChunk(chunk.data());
        SetResultState(ResultSaved);
    }
    ResultDirectory[0].end = ResultDirectory[0].start;
    Bytes image = EncodeMemoryImage();
    FirmwareResetForNewRun();
    return image;
}

// A real zolmar-demo on the offscreen platform, with a home of its own so
// that it never touches the user's settings.
// Its error output goes to home/demo.err, for the failure message.
pid_t StartDemo(const QString& home, const QStringList& args, rlim_t fileSizeLimit = 0) {
    const std::string errors = (home + "/demo.err").toStdString();
    pid_t pid = fork();
    if (pid == 0) {
        if (fileSizeLimit != 0) {
            rlimit limit{fileSizeLimit, fileSizeLimit};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        setenv("HOME", home.toLocal8Bit().constData(), 1);
        setenv("XDG_CONFIG_HOME", (home + "/.config").toLocal8Bit().constData(), 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        // A program that Qt ends with exit() from inside the pump keeps its
        // windows: nothing to report as a leak under the sanitizers.
        setenv("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1", 1);
        std::vector<std::string> copy{ZOLMAR_DEMO_EXE};
        for (const QString& a : args) copy.push_back(a.toStdString());
        std::vector<char*> argv;
        for (std::string& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        freopen(errors.c_str(), "w", stderr);
        execv(ZOLMAR_DEMO_EXE, argv.data());
        _exit(127);
    }
    return pid;
}

// Waits for the program to take its image's lock. A loaded machine can
// take long to start it, so the wait is generous; a program that ended
// instead is not waited for, and what it said becomes the failure message.
QString WaitForLock(pid_t pid, const QString& home, const QString& lock) {
    for (int i = 0; i < 120 * 100; ++i) {
        if (QFile::exists(lock)) return {};
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            QFile errors(home + "/demo.err");
            errors.open(QIODevice::ReadOnly);
            return QString("zolmar-demo ended (status %1) before taking the lock: %2")
                .arg(status).arg(QString::fromLocal8Bit(errors.readAll()));
        }
        usleep(10000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return "zolmar-demo took no lock in 120 s";
}
#define VERIFY_LOCKED(pid, lock) do { \
        const QString why = WaitForLock(pid, dir.path(), lock); \
        QVERIFY2(why.isEmpty(), qPrintable(why)); \
    } while (false)

// The power-on stand-in of the running-instrument test: at its first power-on
// it runs the test's step while "on", then reads keys until POWER; at the
// second it notes what it found and ends the run loop.
struct StopRunLoop {};
std::function<void()> WhileOn;
// CABLE as found at each power-on, in order; its size also serves as the count of power-ons.
std::vector<uint32_t> CableAtPowerOn;
void SteppingPowerOn() {
    CableAtPowerOn.push_back(ParamGet(ParamIdCable));
    // The exception is the way out of RunLoop; the test catches it.
    if (CableAtPowerOn.size() == 2) throw StopRunLoop{};
    if (WhileOn) WhileOn();
    while (GetKeyEvent() != 0) {
    }
}

}  // namespace

class MemoryMenuTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QTimer watcher;

    QString Path(const char* name) const { return dir.filePath(name); }

    void Start(const QString& memory) {
        DestroyMainWindow();
        QVERIFY(CreateMainWindow(false));
        OpenMemoryImageAtStart(memory.isEmpty() ? std::nullopt : std::optional<std::string>(memory.toStdString()));
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(dir.isValid());
        QObject::connect(&watcher, &QTimer::timeout, AnswerModal);
        watcher.start(10);
        // Counting in place of exiting lets the test process live on after an exit command.
        DesktopExit = CountExit;
        ChooseImageFile = AnswerDialog;
    }

    void init() {
        HostResetForNewRun();
        FirmwareResetForNewRun();
        BoxTexts.clear();
        BoxAnswer = QMessageBox::Yes;
        DialogAnswer.clear();
        DialogsAsked.clear();
        ExitCalls = 0;
    }

    void cleanup() {
        UseVirtualTime(false);
        DestroyMainWindow();
        RunLoopPowerOn = FirmwarePowerOn;
        WhileOn = nullptr;
        CableAtPowerOn.clear();
    }

    void theMenuHoldsItsCommands() {
        Start("");
        QCOMPARE(Desktop.main->windowTitle(), QString("ZOLMAR  Demo"));
        QMenu* memory = qobject_cast<QMenu*>(Desktop.openImage->associatedObjects().value(0));
        QVERIFY(memory);
        QCOMPARE(memory->title(), QString("M&emory"));
        QStringList texts;
        for (QAction* a : memory->actions()) texts << a->text();
        QCOMPARE(texts, (QStringList{"&Open Image...", "Save Image &As...", "Open &Demonstration", "&Clear"}));
    }

    // The installed (here: the source's) demonstration becomes the memory,
    // kept in no image, after a question; the image in use is left first.
    void openDemonstrationTakesItsMemoryAndKeepsNoImage() {
        const QString course = Path("demo-course.img");
        Spit(course, ImageWithCable(Loaded));
        Start(course);
        const QString demo = DemonstrationImagePath();
        QVERIFY(!demo.isEmpty());
        std::vector<uint8_t> body;
        std::string error;
        QCOMPARE(ReadMemoryImageFile(demo.toStdString(), &body, &error), MemoryImageRead::Loaded);
        BoxTexts.clear();
        BoxAnswer = QMessageBox::Yes;
        Desktop.openDemo->trigger();
        QCOMPARE(BoxTexts.size(), qsizetype{1});
        QVERIFY(MemoryImagePath.empty());
        QCOMPARE(Desktop.main->windowTitle(), QString("ZOLMAR  Demo"));
        const Bytes taken = EncodeMemoryImageBody();
        QVERIFY(ImageHasCable(Slurp(course), Loaded));   // written back before it was left
        FirmwareResetForNewRun();
        ApplyMemoryImageBody(body);
        QVERIFY(EncodeMemoryImageBody() == taken);
    }

    void aMissingImageIsNamedInTheTitleAndMadeAtExit() {
        Start(Path("course.img"));
        QCOMPARE(Desktop.main->windowTitle(), QString("ZOLMAR  Demo - course.img"));
        // Naming the image does not create it; the file appears only with the exit below.
        QVERIFY(!QFile::exists(Path("course.img")));
        ParamsInit(false);
        ParamSet(ParamIdCable, Loaded);
        Desktop.exit->trigger();
        QCOMPARE(ExitCalls, 1);
        QVERIFY(ImageHasCable(Slurp(Path("course.img")), Loaded));
    }

    void aLoadedImageIsTheMemoryAtTheFirstPowerOn() {
        Spit(Path("loaded.img"), ImageWithCable(Loaded));
        Start(Path("loaded.img"));
        QVERIFY(BoxTexts.isEmpty());
        ParamsInit(false);   // what the power-on does first
        QCOMPARE(ParamGet(ParamIdCable), Loaded);
    }

    void aRefusedImageIsReportedNeverWrittenAndTheMemoryStartsEmpty() {
        Bytes damaged = ImageWithCable(Loaded);
        // One flipped bit near the end leaves the length and the beginning as they were, so the
        // expected report is "damaged" and not "not a memory image".
        damaged[damaged.size() - 10] ^= 1;
        Spit(Path("damaged.img"), damaged);
        Start(Path("damaged.img"));
        QCOMPARE(BoxTexts.size(), 1);
        QVERIFY2(BoxTexts[0].contains("damaged.img' is damaged"), qPrintable(BoxTexts[0]));
        QVERIFY(BoxTexts[0].contains("empty memory"));
        QCOMPARE(Desktop.main->windowTitle(), QString("ZOLMAR  Demo"));
        // A zero first byte in the stored stamp shows that nothing of the refused image reached
        // the memory.
        QCOMPARE(StoredBuildStamp[0], '\0');
        Desktop.main->close();
        QCOMPARE(ExitCalls, 1);
        QCOMPARE(Slurp(Path("damaged.img")), damaged);
    }

    void openingWhileOffWritesTheOldImageBackAndLoadsTheNewAtOnce() {
        Spit(Path("other.img"), ImageWithCable(Loaded));
        Start(Path("first.img"));
        // CABLE stays at NonLoaded here while other.img holds Loaded, so a mix-up of the two
        // memories would show in the files below.
        ParamsInit(false);
        DialogAnswer = Path("other.img");
        Desktop.openImage->trigger();
        QCOMPARE(Desktop.main->windowTitle(), QString("ZOLMAR  Demo - other.img"));
        QVERIFY(ImageHasCable(Slurp(Path("first.img")), NonLoaded));   // the memory before, written back
        QVERIFY(ImageHasCable(Slurp(Path("other.img")), Loaded));
        QCOMPARE(DialogsAsked, std::vector<bool>{false});
    }

    void aRefusedOpenKeepsTheMemoryAndTheImage() {
        Start(Path("kept.img"));
        ParamsInit(false);
        // Loaded differs from what ParamsInit sets, so a refused open that reset the memory would
        // be noticed.
        ParamSet(ParamIdCable, Loaded);
        Spit(Path("text.img"), {'h', 'i', '\n'});
        DialogAnswer = Path("text.img");
        Desktop.openImage->trigger();
        QCOMPARE(BoxTexts.size(), 1);
        QVERIFY2(BoxTexts[0].contains("is not a memory image"), qPrintable(BoxTexts[0]));
        QCOMPARE(ParamGet(ParamIdCable), Loaded);
        QCOMPARE(Desktop.main->windowTitle(), QString("ZOLMAR  Demo - kept.img"));
        QCOMPARE(Slurp(Path("text.img")), (Bytes{'h', 'i', '\n'}));
        DialogAnswer.clear();   // cancelled: nothing happens
        Desktop.openImage->trigger();
        QCOMPARE(BoxTexts.size(), 1);
    }

    void openingOrClearingWhileOnIsAPowerCycleIntoTheNewMemory_data() {
        QTest::addColumn<bool>("clear");
        QTest::newRow("open") << false;
        QTest::newRow("clear") << true;
    }

    void openingOrClearingWhileOnIsAPowerCycleIntoTheNewMemory() {
        QFETCH(bool, clear);
        Spit(Path("running.img"), ImageWithCable(Loaded));
        Start("");
        ParamsInit(false);
        // NonLoaded differs both from the image's Loaded and from the 0 of a cleared memory, so
        // each outcome can be told apart.
        ParamSet(ParamIdCable, NonLoaded);
        RunLoopPowerOn = SteppingPowerOn;
        WhileOn = [this, clear] {
            DialogAnswer = Path("running.img");
            if (clear)
                Desktop.clearMemory->trigger();
            else
                Desktop.openImage->trigger();
            QCOMPARE(ParamGet(ParamIdCable), NonLoaded);   // not under the running firmware's feet
            // The command only asks the loop to stop; the memory is exchanged after the power-on
            // function has returned.
            QCOMPARE(RunState, int32_t{RunStopping});
        };
        PutKeyEvent(0);
        try {
            RunLoop();
        } catch (const StopRunLoop&) {
        }
        // On again without POWER, into the new memory (cleared: zero, as at
        // program start).
        QCOMPARE(CableAtPowerOn, (std::vector<uint32_t>{NonLoaded, clear ? 0u : Loaded}));
    }

    void saveAsWritesTheMemoryAndMakesItTheImage() {
        Start(Path("before.img"));
        ParamsInit(false);
        ParamSet(ParamIdCable, Loaded);
        DialogAnswer = Path("saved.img");
        Desktop.saveImage->trigger();
        QCOMPARE(DialogsAsked, std::vector<bool>{true});
        QCOMPARE(Desktop.main->windowTitle(), QString("ZOLMAR  Demo - saved.img"));
        QVERIFY(ImageHasCable(Slurp(Path("saved.img")), Loaded));
        // Saving elsewhere moves the name to the new file without writing the old one.
        QVERIFY(!QFile::exists(Path("before.img")));
    }

    void clearingAsksFirst() {
        Start("");
        ParamsInit(false);
        BoxAnswer = QMessageBox::No;
        Desktop.clearMemory->trigger();
        QCOMPARE(BoxTexts.size(), 1);
        QVERIFY(BoxTexts[0].contains("stored setups and stored results will be lost"));
        // After No the stamp is still in place; after Yes, below, its first byte and the first
        // parameter id are zero.
        QCOMPARE(StoredBuildStamp[0], BuildStamp[0]);
        BoxAnswer = QMessageBox::Yes;
        Desktop.clearMemory->trigger();
        QCOMPARE(StoredBuildStamp[0], '\0');
        QCOMPARE(ParamStore[0].id, 0u);
    }

    void anImageThatCannotBeWrittenAsksBeforeExit() {
        QDir(dir.path()).mkdir("gone");
        Start(Path("gone/course.img"));
        QDir(Path("gone")).removeRecursively();   // its lock file with it
        BoxAnswer = QMessageBox::No;
        Desktop.exit->trigger();
        QCOMPARE(ExitCalls, 0);   // stays, so the memory can be saved elsewhere
        QCOMPARE(BoxTexts.size(), 1);
        QVERIFY2(BoxTexts[0].contains("gone/course.img"), qPrintable(BoxTexts[0]));
        BoxAnswer = QMessageBox::Yes;
        Desktop.main->close();
        QCOMPARE(ExitCalls, 1);
    }

    // Another program holds the image, or it cannot be written: it opens
    // read-only, the box names why and the title says so; nothing is
    // written to it, at exit neither.
    void anImageThatCannotBeKeptOpensReadOnly_data() {
        QTest::addColumn<QString>("why");
        QTest::newRow("held") << "is in use by zolmar (process " + QString::number(getpid()) + ")";
        QTest::newRow("write-protected") << "it is read-only";
    }
    void anImageThatCannotBeKeptOpensReadOnly() {
        QFETCH(QString, why);
        const QString image = Path("shared.img");
        const Bytes kept = ImageWithCable(Loaded);
        Spit(image, kept);
        FileLock held;
        std::string text;
        if (why.contains("in use")) QCOMPARE(LockFile(image.toStdString(), held, text), LockResult::Taken);
        else chmod(image.toLocal8Bit().constData(), 0444);
        Start(image);
        QCOMPARE(BoxTexts.size(), 1);
        QVERIFY2(BoxTexts[0].contains(why) && BoxTexts[0].contains("read-only"), qPrintable(BoxTexts[0]));
        QCOMPARE(Desktop.main->windowTitle(), QString("ZOLMAR  Demo - shared.img (read-only)"));
        ParamsInit(false);
        QCOMPARE(ParamGet(ParamIdCable), Loaded);   // the memory is the image's
        ParamSet(ParamIdCable, NonLoaded);
        UseVirtualTime(true);
        LookAtImageSoon();
        AdvanceVirtualTime(2500);
        Desktop.exit->trigger();
        QCOMPARE(ExitCalls, 1);
        QCOMPARE(Slurp(image), kept);
        UnlockFile(held);
        chmod(image.toLocal8Bit().constData(), 0644);
    }

    void aRepairIsToldWithTheBackupItKept() {
        const Bytes image = ImageToRepair();
        Spit(Path("repair.img"), image);
        Start(Path("repair.img"));
        QCOMPARE(BoxTexts.size(), 1);
        QVERIFY2(BoxTexts[0].contains("'" + Path("repair.img") + ".bak'"), qPrintable(BoxTexts[0]));
        QCOMPARE(Slurp(Path("repair.img.bak")), image);
    }

    // FIFOs are refused without waiting for a writer: at start, in Open
    // Image and as a screenshot.
    void aFifoIsNeverOpened() {
        mkfifo(Path("fifo.img").toLocal8Bit().constData(), 0644);
        Start(Path("fifo.img"));
        QCOMPARE(BoxTexts.size(), 1);
        QVERIFY2(BoxTexts[0].contains("is not a regular file"), qPrintable(BoxTexts[0]));
        DialogAnswer = Path("fifo.img");
        Desktop.openImage->trigger();
        QCOMPARE(BoxTexts.size(), 2);
        QVERIFY2(BoxTexts[1].contains("is not a regular file"), qPrintable(BoxTexts[1]));
        std::string error;
        QVERIFY(!SaveLcdScreenshot(Path("fifo.img"), 1, &error));
        QVERIFY2(error.find("not a regular file") != std::string::npos, error.c_str());
    }

    // What the firmware changes in answer to a key reaches the image within
    // seconds, with no exit: a change at once (F1) and one made a delay
    // after the key (F2).
    void theImageKeepsUpWithTheMemory() {
        const QString image = Path("kept-up.img");
        Start(image);
        UseVirtualTime(true);
        RunLoopPowerOn = [] {
            ParamsInit(false);
            for (;;) {
                const uint32_t code = GetKeyEvent();
                if (code == 1) ParamSet(ParamIdCable, Loaded);
                if (code == 2) {
                    DelayMs(2500);
                    ParamSet(ParamIdCable, NonLoaded);
                }
                if (code == 3) throw StopRunLoop{};
            }
        };
        // Virtual ms from now: keys put, and the image as it is then.
        struct Step {
            uint64_t at;
            int key;   // -1: take the image
        };
        const std::vector<Step> steps = {{100, 0}, {200, 1}, {2500, -1}, {2600, 2}, {7500, -1}, {7600, 3}};
        std::vector<Bytes> seen;
        size_t next = 0;
        const uint64_t start = DesktopClockMs();
        SetVirtualTimeStep(100, [&] {
            if (next == steps.size() || DesktopClockMs() - start < steps[next].at) return;
            if (steps[next].key >= 0) PutKeyEvent(static_cast<uint32_t>(steps[next].key));
            else seen.push_back(Slurp(image));
            ++next;
        });
        try {
            RunLoop();
        } catch (const StopRunLoop&) {
        }
        SetVirtualTimeStep(0, nullptr);
        QCOMPARE(seen.size(), size_t{2});
        QVERIFY(ImageHasCable(seen[0], Loaded));
        QVERIFY(ImageHasCable(seen[1], NonLoaded));
    }

    void saveAsOverAnImageAnotherProgramHoldsIsRefused() {
        Spit(Path("theirs.img"), ImageWithCable(Loaded));
        FileLock held;
        std::string text;
        QCOMPARE(LockFile(Path("theirs.img").toStdString(), held, text), LockResult::Taken);
        Start("");
        DialogAnswer = Path("theirs.img");
        Desktop.saveImage->trigger();
        QCOMPARE(BoxTexts.size(), 1);
        QVERIFY2(BoxTexts[0].contains("is in use by"), qPrintable(BoxTexts[0]));
        QVERIFY(ImageHasCable(Slurp(Path("theirs.img")), Loaded));
        UnlockFile(held);
    }

    // A real program: a shutdown signal writes the memory to the image and
    // the program ends by that signal; a second program meanwhile finds the
    // image held.
    void aShutdownSignalWritesTheImage_data() {
        QTest::addColumn<int>("sig");
        QTest::newRow("SIGTERM") << int{SIGTERM};
        QTest::newRow("SIGHUP") << int{SIGHUP};
        QTest::newRow("SIGINT") << int{SIGINT};
    }
    void aShutdownSignalWritesTheImage() {
        QFETCH(int, sig);
        const QString image = Path("signal.img"), lock = Path(".signal.img.lock");
        QFile::remove(image);
        pid_t pid = StartDemo(dir.path(), {"--memory", image});
        VERIFY_LOCKED(pid, lock);
        // An empty memory that does not change is not written before the
        // signal: what is there afterwards, the signal wrote.
        QVERIFY(!QFile::exists(image));
        kill(pid, sig);
        int status = 0;
        waitpid(pid, &status, 0);
        QVERIFY(WIFSIGNALED(status));
        QCOMPARE(WTERMSIG(status), sig);
        const Bytes written = Slurp(image);
        QVERIFY(CheckMemoryImage(written, nullptr, nullptr));
        QVERIFY(!QFile::exists(lock));
    }

    // Under a file size limit the image's write fails as on a full disk
    // (SIGXFSZ is ignored): the old image stays, the signal still ends it.
    void aFileSizeLimitFailsTheWriteWithoutKillingTheProgram() {
        const QString image = Path("limited.img");
        Spit(image, ImageWithCable(Loaded));
        const Bytes kept = Slurp(image);
        QVERIFY(kept.size() > 200);
        pid_t pid = StartDemo(dir.path(), {"--memory", image}, 200);
        VERIFY_LOCKED(pid, Path(".limited.img.lock"));
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
        QVERIFY(WIFSIGNALED(status));
        QCOMPARE(WTERMSIG(status), SIGTERM);
        QCOMPARE(Slurp(image), kept);
        QCOMPARE(QDir(dir.path()).entryList(QStringList{".limited.img.tmp*"}, QDir::Hidden | QDir::Files), QStringList{});
    }

    // The display goes away (the X server ends): Qt ends the program with
    // exit(), and the image is written on the way out. Needs Xvfb.
    void aLostDisplayWritesTheImage() {
        const QString xvfb = QStandardPaths::findExecutable("Xvfb");
        if (xvfb.isEmpty()) QSKIP("no Xvfb");
        int fds[2];
        QVERIFY(pipe(fds) == 0);
        pid_t server = fork();
        if (server == 0) {
            ::close(fds[0]);
            freopen("/dev/null", "w", stderr);
            const std::string fd = std::to_string(fds[1]), exe = xvfb.toStdString();
            execl(exe.c_str(), exe.c_str(), "-displayfd", fd.c_str(), "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        ::close(fds[1]);
        // The server goes with the test, whichever way the test ends.
        struct EndServer {
            pid_t pid;
            ~EndServer() { if (pid > 0) { kill(pid, SIGTERM); waitpid(pid, nullptr, 0); } }
        } endServer{server};
        char number[16] = {};
        QVERIFY2(read(fds[0], number, sizeof number - 1) > 0, "Xvfb named no display");
        ::close(fds[0]);
        const QString image = Path("display.img"), lock = Path(".display.img.lock");
        setenv("DISPLAY", (":" + QString(number).trimmed()).toLocal8Bit().constData(), 1);
        // Qt leaves the display's libraries (D-Bus, fontconfig) allocated when
        // it ends the program with exit(): under the leak checker that end
        // would be an abort, whatever the image.
        const QByteArray asan = qgetenv("ASAN_OPTIONS");
        if (!asan.isEmpty()) qputenv("ASAN_OPTIONS", asan + ":detect_leaks=0");
        pid_t pid = StartDemo(dir.path(), {"--memory", image, "-platform", "xcb"});
        if (!asan.isEmpty()) qputenv("ASAN_OPTIONS", asan);
        unsetenv("DISPLAY");
        const QString why = WaitForLock(pid, dir.path(), lock);
        // A server the program cannot reach, or a platform plugin that cannot
        // start on it, is this machine's fault, not the program's: nothing
        // here tests connecting.
        if (why.contains("could not connect to display") || why.contains("platform plugin")) QSKIP(qPrintable(why));
        QVERIFY2(why.isEmpty(), qPrintable(why));
        QVERIFY(!QFile::exists(image));
        kill(server, SIGTERM);
        waitpid(server, nullptr, 0);
        endServer.pid = 0;
        int status = 0;
        waitpid(pid, &status, 0);
        QVERIFY(WIFEXITED(status));
        QVERIFY(CheckMemoryImage(Slurp(image), nullptr, nullptr));
        QVERIFY(!QFile::exists(lock));
    }
};

QTEST_MAIN(MemoryMenuTest)
#include "memory_menu_test.moc"
