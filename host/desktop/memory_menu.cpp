// File > Memory: the memory image the instrument's memory is kept in, opened
// at start with --memory, written back at exit, and the menu's Open Image...,
// Save Image As... and Clear. The window title names the image.
#include "desktop.h"
#include "host.h"
#include "memory_image.h"
#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>

namespace {

const char* const Title = "ZOLMAR  Demo";
const char* const ImageFilter = "Memory images (*.img);;All files (*)";

void Warn(const QString& title, const std::string& text) {
    QMessageBox box(QMessageBox::Critical, title, QString::fromStdString(text), QMessageBox::Ok, Desktop.main);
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
    if (MemoryImagePath.empty()) return true;
    std::string error;
    if (WriteMemoryImageFile(MemoryImagePath, &error)) return true;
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

void OpenImage() {
    QString path = ChooseImageFile(false);
    if (path.isEmpty()) return;
    std::string file = path.toStdString(), error;
    std::vector<uint8_t> body;
    switch (ReadMemoryImageFile(file, &body, &error)) {
    case MemoryImageRead::Missing:
        Warn("Open Memory Image", "'" + file + "' does not exist");
        return;
    case MemoryImageRead::Refused:
        Warn("Open Memory Image", error);   // the memory stays as it is
        return;
    case MemoryImageRead::Loaded:
        break;
    }
    if (!WriteBackOrConfirm("Open the other image anyway?")) return;
    LoadMemoryWhenOff(std::move(body));
    MemoryImagePath = file;
    ShowMemoryImageInTitle();
}

void SaveImageAs() {
    QString path = ChooseImageFile(true);
    if (path.isEmpty()) return;
    std::string file = path.toStdString(), error;
    if (!WriteMemoryImageFile(file, &error)) {
        Warn("Save Memory Image As", error);
        return;
    }
    MemoryImagePath = file;
    ShowMemoryImageInTitle();
}

void ClearMemory() {
    if (!Ask("Clear Memory", "All settings, stored setups and stored results will be lost.\n\nContinue?")) return;
    ClearMemoryWhenOff();
}

}  // namespace

QString (*ChooseImageFile)(bool forSaving) = AskForImageFile;

void ShowMemoryImageInTitle() {
    if (!Desktop.main) return;
    QString title = Title;
    if (!MemoryImagePath.empty()) title += " - " + QFileInfo(QString::fromStdString(MemoryImagePath)).fileName();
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
}

void MemoryCommand(int32_t id) {
    switch (id) {
    case CmdMemoryOpen: OpenImage(); break;
    case CmdMemorySave: SaveImageAs(); break;
    case CmdMemoryClear: ClearMemory(); break;
    default: break;
    }
}

void OpenMemoryImageAtStart(const std::string& path) {
    MemoryImagePath.clear();
    if (!path.empty()) {
        std::vector<uint8_t> body;
        std::string error;
        switch (ReadMemoryImageFile(path, &body, &error)) {
        case MemoryImageRead::Loaded:
            LoadMemoryWhenOff(std::move(body));
            MemoryImagePath = path;
            break;
        case MemoryImageRead::Missing:   // made at exit
            MemoryImagePath = path;
            break;
        case MemoryImageRead::Refused:
            // An empty memory, and the refused file is never written over.
            Warn("Memory Image", error + "\n\nThe instrument starts with an empty memory.");
            break;
        }
    }
    ShowMemoryImageInTitle();
}

bool WriteMemoryBeforeExit() { return WriteBackOrConfirm("Exit anyway?"); }
