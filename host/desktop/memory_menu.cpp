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
#include <QMenu>
#include <QMessageBox>
#include <QSocketNotifier>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

const char* const Title = "ZOLMAR  Demo";
const char* const ImageFilter = "Memory images (*.img);;All files (*)";

QString Tr(const char* text) { return QCoreApplication::translate("MemoryImage", text); }

void Warn(const QString& title, const std::string& text) {
    QMessageBox box(QMessageBox::Critical, title, QString::fromStdString(text), QMessageBox::Ok, Desktop.main);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void Tell(const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, Desktop.main);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

bool Ask(const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Yes | QMessageBox::No, Desktop.main);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

// Writes the memory back to its image before the image is left (exit, or
// another image opened). True when that is done or there is no image, or
// the user chose to go on without it.
bool WriteBackOrConfirm(const QString& goingOn) {
    std::string error;
    if (WriteProgramImage(&error)) return true;
    return Ask("Memory Image", QString::fromStdString(error) + "\n\nThe memory was not saved. " + goingOn);
}

QString StartFolder() {
    return MemoryImagePath.empty() ? QString() : QFileInfo(QString::fromStdString(MemoryImagePath)).absolutePath();
}

QString AskForImageFile(bool forSaving) {
    if (!forSaving) return QFileDialog::getOpenFileName(Desktop.main, "Open Memory Image", StartFolder(), ImageFilter);
    QFileDialog dialog(Desktop.main, "Save Memory Image As", StartFolder(), ImageFilter);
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
                        Tr("The image is opened read-only: what changes in the memory is not written to it. "
                           "File > Memory > Save Image As... keeps it in another file."));
    if (!opening.backupPath.empty())
        Tell(title, Tr("The memory image '%1' does not hold up: the power-on check repairs its stored results. "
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

void OpenImage() {
    QString path = ChooseImageFile(false);
    if (path.isEmpty()) return;
    std::string file = path.toStdString();
    if (!ProgramImagePath().empty() && SameFile(file, ProgramImagePath())) {
        Warn("Open Memory Image", Tr("'%1' is the memory image in use already").arg(path).toStdString());
        return;
    }
    ProgramImageOpening opening = OpenProgramImage(file, true);
    switch (opening.read) {
    case MemoryImageRead::Missing:
        UnlockFile(opening.lock);
        Warn("Open Memory Image", "'" + file + "' does not exist");
        return;
    case MemoryImageRead::Refused:
        Warn("Open Memory Image", opening.error);   // the memory stays as it is
        return;
    case MemoryImageRead::Loaded:
        break;
    }
    if (!WriteBackOrConfirm("Open the other image anyway?")) {
        UnlockFile(opening.lock);
        return;
    }
    TakeOpening(file, opening);
    TellAboutOpening(opening, "Open Memory Image");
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
            Warn("Save Memory Image As", "memory image '" + file + "' is in use by " + text);
            return;
        }
    }
    if (!WriteMemoryImageFile(file, &error)) {
        UnlockFile(opening.lock);
        Warn("Save Memory Image As", error);
        return;
    }
    if (same && !ProgramImageReadOnly()) {
        NoteProgramImageInStep();
        return;
    }
    HoldProgramImage(file, opening);
    ShowMemoryImageInTitle();
}

void ClearMemory() {
    if (!Ask("Clear Memory", "All settings, stored setups and stored results will be lost.\n\nContinue?")) return;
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
    Warn("Memory Image", error + "\n\n" + Tr("The program tries again while it runs and when it ends.").toStdString());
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
    if (!MemoryImagePath.empty() && ProgramImageReadOnly()) title += " " + Tr("(read-only)");
    Desktop.main->setWindowTitle(title);
}

void AddMemoryMenu(QMenu* file) {
    QMenu* memory = file->addMenu("M&emory");
    Desktop.openImage = memory->addAction("&Open Image...");
    Desktop.saveImage = memory->addAction("Save Image &As...");
    Desktop.clearMemory = memory->addAction("&Clear");
    QObject::connect(Desktop.openImage, &QAction::triggered, [] { MainWindowCommand(CmdMemoryOpen, 1); });
    QObject::connect(Desktop.saveImage, &QAction::triggered, [] { MainWindowCommand(CmdMemorySave, 1); });
    QObject::connect(Desktop.clearMemory, &QAction::triggered, [] { MainWindowCommand(CmdMemoryClear, 1); });
    KeepLookingAtImage(KeepImageUpToDate);
}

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
            Warn("Memory Image", opening.error + "\n\nThe instrument starts with an empty memory.");
        } else {
            TakeOpening(*path, opening);   // a missing image is made by the first write
            TellAboutOpening(opening, "Memory Image");
        }
    }
    ShowMemoryImageInTitle();
}

bool WriteMemoryBeforeExit() {
    if (!WriteBackOrConfirm("Exit anyway?")) return false;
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
