// File > Memory and --memory in the desktop program: the image named in the
// title, written back at exit, opened, saved elsewhere and cleared, with the
// instrument off and while it runs.
#include "desktop.h"
#include "host.h"
#include "memory_image.h"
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
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <fstream>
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

    // Any earlier window goes first, and the image is opened only once the new window exists,
    // because its name is shown in that window's title.
    void Start(const QString& memory) {
        DestroyMainWindow();
        QVERIFY(CreateMainWindow(false));
        OpenMemoryImageAtStart(memory.toStdString());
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
        DestroyMainWindow();
        // Without this, a later test that runs the loop would still get the stepping power-on and
        // its exception.
        RunLoopPowerOn = FirmwarePowerOn;
        WhileOn = nullptr;
        CableAtPowerOn.clear();
    }

    void theMenuHoldsTheThreeCommands() {
        Start("");
        QCOMPARE(Desktop.main->windowTitle(), QString("ZOLMAR  Demo"));
        QMenu* memory = qobject_cast<QMenu*>(Desktop.openImage->associatedObjects().value(0));
        QVERIFY(memory);
        QCOMPARE(memory->title(), QString("M&emory"));
        QStringList texts;
        for (QAction* a : memory->actions()) texts << a->text();
        QCOMPARE(texts, (QStringList{"&Open Image...", "Save Image &As...", "&Clear"}));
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
        // The directory exists while the image is named and is gone at exit, so it is the write
        // that fails.
        QDir(dir.path()).mkdir("gone");
        Start(Path("gone/course.img"));
        QDir(dir.path()).rmdir("gone");
        BoxAnswer = QMessageBox::No;
        Desktop.exit->trigger();
        QCOMPARE(ExitCalls, 0);   // stays, so the memory can be saved elsewhere
        QCOMPARE(BoxTexts.size(), 1);
        QVERIFY2(BoxTexts[0].contains("gone/course.img"), qPrintable(BoxTexts[0]));
        // Yes leaves without the image being written; closing the window asks the same way as the
        // exit command.
        BoxAnswer = QMessageBox::Yes;
        Desktop.main->close();
        QCOMPARE(ExitCalls, 1);
    }
};

QTEST_MAIN(MemoryMenuTest)
#include "memory_menu_test.moc"
