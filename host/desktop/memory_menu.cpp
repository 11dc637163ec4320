// File > Memory: the memory image the instrument's memory is kept in, opened
// at start with --memory, written back within seconds of every change, at
// exit and on a shutdown signal, and the menu's Open Image..., Save Image
// As... and Clear. The window title names the image.
#include "desktop.h"
#include "host.h"
#include "atomic_file.h"
#include "memory_image.h"
#include "program_image.h"
#include "shutdown.h"
#include <QAction>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeySequence>
#include <QMenu>
#include <QMessageBox>
#include <QSocketNotifier>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

const char* const Title = "ZOLMAR  Demo";

// Its texts' context for the translations.
struct MemoryImage {
    Q_DECLARE_TR_FUNCTIONS(MemoryImage)
};

QString ImageFilter() { return MemoryImage::tr("Memory images (*.img);;All files (*)"); }


void Warn(const QString& title, const std::string& text) {
    ShowBox(QMessageBox::Critical, title, QString::fromStdString(text));
}

void Tell(const QString& title, const QString& text) { ShowBox(QMessageBox::Information, title, text); }

bool Ask(const QString& title, const QString& text) { return AskBox(QMessageBox::Warning, title, text); }

// Writes the memory back to its image before the image is left (exit, or
// another image opened). True when that is done or there is no image, or
// the user chose to go on without it.
bool WriteBackOrConfirm(const QString& goingOn) {
    std::string error;
    if (WriteProgramImage(&error)) return true;
    return Ask(MemoryImage::tr("Memory Image"), QString::fromStdString(error) + "\n\n" + MemoryImage::tr("The memory was not saved.") + " " + goingOn);
}

QString StartFolder() {
    return MemoryImagePath.empty() ? QString() : QFileInfo(QString::fromStdString(MemoryImagePath)).absolutePath();
}

QString AskForImageFile(bool forSaving) {
    if (!forSaving) return QFileDialog::getOpenFileName(Desktop.main, MemoryImage::tr("Open Memory Image"), StartFolder(), ImageFilter());
    QFileDialog dialog(Desktop.main, MemoryImage::tr("Save Memory Image As"), StartFolder(), ImageFilter());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix("img");
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
}

// What the user must know about an image just taken: that it is read-only
// and why, or that it was kept as a backup before its repair.
void TellAboutOpening(const ProgramImageOpening& opening, const QString& title) {
    if (opening.readOnly)
        Tell(title, QString::fromStdString(opening.readOnlyWhy) + "\n\n" +
                        MemoryImage::tr("The image is opened read-only: what changes in the memory is not written to it. "
                           "File > Memory > Save Image As... keeps it in another file."));
    if (!opening.backupPath.empty())
        Tell(title, MemoryImage::tr("The memory image '%1' does not hold up: the power-on check repairs its stored results. "
                       "The file as it was is kept as '%2'.")
                        .arg(QString::fromStdString(MemoryImagePath), QString::fromStdString(opening.backupPath)));
}

// Makes an opened image the memory.
void TakeOpening(const std::string& file, ProgramImageOpening& opening) {
    const bool loaded = opening.read == MemoryImageRead::Loaded;
    if (loaded) LoadMemoryWhenOff(std::move(opening.body));
    HoldProgramImage(file, opening);   // the memory as loaded counts as the file's
    ShowMemoryImageInTitle();
}

void OpenImageFile(const QString& path) {
    std::string file = path.toStdString();
    if (!ProgramImagePath().empty() && SameFile(file, ProgramImagePath())) {
        Warn(MemoryImage::tr("Open Memory Image"), MemoryImage::tr("'%1' is the memory image in use already").arg(path).toStdString());
        return;
    }
    ProgramImageOpening opening = OpenProgramImage(file, true);
    switch (opening.read) {
    case MemoryImageRead::Missing:
        UnlockFile(opening.lock);
        Warn(MemoryImage::tr("Open Memory Image"), MemoryImage::tr("'%1' does not exist").arg(path).toStdString());
        return;
    case MemoryImageRead::Refused:
        Warn(MemoryImage::tr("Open Memory Image"), opening.error);   // the memory stays as it is
        return;
    case MemoryImageRead::Loaded:
        break;
    }
    if (!WriteBackOrConfirm(MemoryImage::tr("Open the other image anyway?"))) {
        UnlockFile(opening.lock);
        return;
    }
    TakeOpening(file, opening);
    AddRecentFile(path);
    TellAboutOpening(opening, MemoryImage::tr("Open Memory Image"));
}

void OpenImage() {
    QString path = ChooseImageFile(false);
    if (!path.isEmpty()) OpenImageFile(path);
}

// The installed demonstration's memory, kept in no image: the installed
// file stays as it is, and Save Image As... keeps the memory elsewhere.
void OpenDemonstrationImage() {
    const QString title = MemoryImage::tr("Open Demonstration");
    const QString path = DemonstrationImagePath();
    if (path.isEmpty()) {
        Warn(title, MemoryImage::tr("The demonstration image is not installed (share/zolmar-demo/demo-memory.img beside the program).")
                        .toStdString());
        return;
    }
    std::vector<uint8_t> body;
    std::string error;
    if (ReadMemoryImageFile(path.toStdString(), &body, &error) != MemoryImageRead::Loaded) {
        Warn(title, error);
        return;
    }
    if (!Ask(title, MemoryImage::tr("The instrument's memory is replaced by the demonstration's: four stored results and three "
                       "stored setups. It is kept in no image; File > Memory > Save Image As... keeps it.\n\nContinue?")))
        return;
    if (!WriteBackOrConfirm(MemoryImage::tr("Open the demonstration anyway?"))) return;
    ReleaseProgramImage();
    LoadMemoryWhenOff(std::move(body));
    ShowMemoryImageInTitle();
}

void SaveImageAs() {
    QString path = ChooseImageFile(true);
    if (path.isEmpty()) return;
    std::string file = path.toStdString(), error;
    ProgramImageOpening opening;
    const bool same = !ProgramImagePath().empty() && SameFile(file, ProgramImagePath());
    if (!same) {
        std::string text;
        if (LockFile(file, opening.lock, text) == LockResult::Held) {
            Warn(MemoryImage::tr("Save Memory Image As"), MemoryImage::tr("memory image '%1' is in use by %2").arg(path, QString::fromStdString(text)).toStdString());
            return;
        }
    }
    if (!WriteMemoryImageFile(file, &error)) {
        UnlockFile(opening.lock);
        Warn(MemoryImage::tr("Save Memory Image As"), error);
        return;
    }
    if (same && !ProgramImageReadOnly()) {
        NoteProgramImageInStep();
        return;
    }
    HoldProgramImage(file, opening);
    AddRecentFile(path);
    ShowMemoryImageInTitle();
}

void ClearMemory() {
    if (!Ask(MemoryImage::tr("Clear Memory"), MemoryImage::tr("All settings, stored setups and stored results will be lost.\n\nContinue?"))) return;
    ClearMemoryWhenOff();
}

// Within seconds of a change of the stored setups, results or settings the
// image follows (the look is timed by KeepLookingAtImage). A failure is told
// once, until a write succeeds again.
bool KeepUpFailed = false;

void KeepImageUpToDate() {
    std::string error;
    if (WriteProgramImageIfChanged(&error)) {
        KeepUpFailed = false;
        return;
    }
    if (KeepUpFailed) return;
    KeepUpFailed = true;
    Warn(MemoryImage::tr("Memory Image"), error + "\n\n" + MemoryImage::tr("The program tries again while it runs and when it ends.").toStdString());
}

// A shutdown signal: the image is written, then the program ends by it.
void EndOnShutdownSignal() {
    char drained[16];
    while (::read(ShutdownSignalFd(), drained, sizeof drained) > 0) {
    }
    const int sig = ShutdownSignal();
    if (sig == 0) return;
    std::string error;
    if (!WriteProgramImage(&error)) std::fprintf(stderr, "zolmar-demo: %s\n", error.c_str());
    ReleaseProgramImage();
    EndBySignal(sig);
}

// Qt ends the program with exit() when the display goes away (the X
// connection breaks): the image is written on the way out.
void WriteImageAtExit() {
    std::string error;
    if (!WriteProgramImage(&error)) std::fprintf(stderr, "zolmar-demo: %s\n", error.c_str());
    ReleaseProgramImage();
}

}  // namespace

QString (*ChooseImageFile)(bool forSaving) = AskForImageFile;

void ShowMemoryImageInTitle() {
    if (!Desktop.main) return;
    QString title = Title;
    if (!MemoryImagePath.empty()) title += " - " + QFileInfo(QString::fromStdString(MemoryImagePath)).fileName();
    if (!MemoryImagePath.empty() && ProgramImageReadOnly()) title += " " + MemoryImage::tr("(read-only)");
    Desktop.main->setWindowTitle(title);
}

void AddMemoryMenu(QMenu* file) {
    QMenu* memory = file->addMenu(MemoryImage::tr("M&emory"));
    Desktop.openImage = memory->addAction(MemoryImage::tr("&Open Image..."));
    Desktop.openImage->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    Desktop.saveImage = memory->addAction(MemoryImage::tr("Save Image &As..."));
    Desktop.saveImage->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    Desktop.openDemo = memory->addAction(MemoryImage::tr("Open &Demonstration"));
    Desktop.clearMemory = memory->addAction(MemoryImage::tr("&Clear"));
    QObject::connect(Desktop.openDemo, &QAction::triggered, [] { MainWindowCommand(CmdMemoryDemo, 1); });
    QObject::connect(Desktop.openImage, &QAction::triggered, [] { MainWindowCommand(CmdMemoryOpen, 1); });
    QObject::connect(Desktop.saveImage, &QAction::triggered, [] { MainWindowCommand(CmdMemorySave, 1); });
    QObject::connect(Desktop.clearMemory, &QAction::triggered, [] { MainWindowCommand(CmdMemoryClear, 1); });
    KeepLookingAtImage(KeepImageUpToDate);
}

void OpenMemoryImageFile(const QString& path) { OpenImageFile(path); }
void OpenDemonstration() { OpenDemonstrationImage(); }

void MemoryCommand(int32_t id) {
    switch (id) {
    case CmdMemoryOpen: OpenImage(); break;
    case CmdMemorySave: SaveImageAs(); break;
    case CmdMemoryClear: ClearMemory(); break;
    default: break;
    }
}

void OpenMemoryImageAtStart(const std::optional<std::string>& path) {
    ReleaseProgramImage();
    KeepUpFailed = false;
    if (path) {
        ProgramImageOpening opening = OpenProgramImage(*path, true);
        if (opening.read == MemoryImageRead::Refused) {
            // An empty memory, and the refused file is never written over.
            Warn(MemoryImage::tr("Memory Image"), opening.error + "\n\n" + MemoryImage::tr("The instrument starts with an empty memory.").toStdString());
        } else {
            TakeOpening(*path, opening);   // a missing image is made by the first write
            TellAboutOpening(opening, MemoryImage::tr("Memory Image"));
        }
    }
    ShowMemoryImageInTitle();
}

bool WriteMemoryBeforeExit() {
    if (!WriteBackOrConfirm(MemoryImage::tr("Exit anyway?"))) return false;
    ReleaseProgramImage();
    return true;
}

void KeepMemoryImageThroughShutdown() {
    InstallShutdownSignals();
    LockOwnerName = "zolmar-demo";
    if (ShutdownSignalFd() >= 0) {
        auto* notifier = new QSocketNotifier(ShutdownSignalFd(), QSocketNotifier::Read, QCoreApplication::instance());
        QObject::connect(notifier, &QSocketNotifier::activated, EndOnShutdownSignal);
    }
    std::atexit(WriteImageAtExit);
}
