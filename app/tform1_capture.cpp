// The capture commands: "Take Picture", "To File", "Both" and "AF", and how their results show.
#include "image_decoding.h"
#include "tform1.h"
#include "ui_tform1.h"

using control::Command;
using control::CommandResult;
using control::Make;
using control::SavedFile;

namespace {

// The name of the camera's file at index among the command's files of that make; empty when
// there is none.
QString fileName(const CommandResult& result, Make make, int index) {
    for (const SavedFile& file : result.files)
        if (file.make == make && file.index == index)
            return file.name;
    return QString();
}

} // namespace

void TForm1::ToBoxClick() {
    control_->takePicture();
}

void TForm1::ToFileClick() {
    control_->takePictureToFile();
}

void TForm1::BothClick() {
    control_->takeBoth();
}

void TForm1::ColorButton1Click() {
    control_->autoFocus();
}

// A command done or failed.
void TForm1::showCommandResult(const CommandResult& result) {
    switch (result.command) {
    case Command::TakePicture:
        if (result.ok())
            showCapturedPicture(result.picture);
        else
            ui->Label1->setText(result.error);
        break;
    case Command::TakePictureToFile:
        if (result.ok())
            showFileNames(result);
        else
            ui->Label1->setText(result.error);
        break;
    case Command::Both:
        showBothFileNames(result);
        break;
    case Command::BodyShot:
        showBodyShot(result);
        break;
    case Command::MovieStop:
        ui->Label2->setText(result.ok() ? fileName(result, result.make, 0) : result.error);
        break;
    default:
        break;
    }
}

// Shows the picture delivered into memory, or the fallback picture when it does not decode.
void TForm1::showCapturedPicture(const QByteArray& bytes) {
    const auto size = static_cast<int32_t>(bytes.size());
    ui->Label1->setText(QStringLiteral("size:%1").arg(size));
    const QImage picture =
        decodePicture(reinterpret_cast<const unsigned char*>(bytes.constData()), size);
    if (!picture.isNull()) {
        ui->Image1->setImage(picture);
        return;
    }
    ui->Label1->setText(QStringLiteral("can't display"));
    ui->Image1->setImage(QImage(QStringLiteral(":/PngImage_1"), "PNG"));
}

void TForm1::showFileNames(const CommandResult& result) {
    ui->Label2->setText(fileName(result, result.make, 0));
    ui->Label7->setText(fileName(result, result.make, 1));
    update();
}

// "Both": the Kestrel file's name under "To File" as soon as it is on the PC, the Heron file's
// beside it at the end. A camera whose picture did not reach the PC shows no name (the names of
// earlier captures are not its), and "capture error" tells that its picture stayed on it.
void TForm1::showSavedFile(Command which, const SavedFile& file) {
    if (which == Command::Both && file.make == Make::Kestrel && file.index == 0)
        ui->Label7->setText(file.name);
}

void TForm1::showBothFileNames(const CommandResult& result) {
    ui->Label7->setText(fileName(result, Make::Kestrel, 0));
    ui->Label2->setText(fileName(result, Make::Heron, 0));
    if (!result.ok())
        ui->Label1->setText(result.error);
}

// A picture taken with the camera's own shutter button shows as "Take Picture" shows its
// picture, with the names of its files.
void TForm1::showBodyShot(const CommandResult& result) {
    showFileNames(result);
    if (result.ok())
        showCapturedPicture(result.picture);
    else
        ui->Label1->setText(result.error);
}
