// The settings lists, their change handlers and the switch between a Kestrel and a Heron
// camera.
#include "list_filling.h"
#include "platform/debug_output.h"
#include "tform1.h"
#include "ui_tform1.h"

#include <QSignalBlocker>

using control::Make;
using control::Setting;
using control::SettingChoices;

namespace {

// Adds the entry and writes it to the debug output as it is, without a line end.
void appendLogged(QComboBox* list, const QString& text) {
    platform::debugOutput(text.toLocal8Bit().toStdString());
    appendEntry(list, text);
}

// Fills the list with the camera's entries (each written to the debug output when logged),
// then selects the current one, which passes it to the camera as a user's choice would.
void fillList(QComboBox* list, const SettingChoices& choices, bool logged) {
    emptyList(list);
    for (const QString& name : choices.names) {
        if (logged)
            appendLogged(list, name);
        else
            appendEntry(list, name);
    }
    selectEntry(list, choices.current);
}

} // namespace

void TForm1::ISOChange() {
    control_->select(Setting::Iso, ui->ISO->currentIndex());
}

void TForm1::CompLevelChange() {
    control_->select(Setting::Quality, ui->CompLevel->currentIndex());
}

void TForm1::Image_SizeChange() {
    control_->select(Setting::ImageSize, ui->Image_Size->currentIndex());
}

void TForm1::White_BalanceChange() {
    control_->select(Setting::WhiteBalance, ui->White_Balance->currentIndex());
}

void TForm1::LiveAFMainChange() {
    control_->select(Setting::AfMode, ui->LiveAFMain->currentIndex());
}

void TForm1::LiveAFSubChange() {
    control_->select(Setting::AfArea, ui->LiveAFSub->currentIndex());
}

void TForm1::ExposureChange() {
    control_->select(Setting::Exposure, ui->Exposure->currentIndex());
}

void TForm1::fillIsoAndQualityLists() {
    fillList(ui->ISO, control_->choices(Setting::Iso), false);
    fillList(ui->CompLevel, control_->choices(Setting::Quality), true);
}

void TForm1::fillKestrelLists() {
    fillList(ui->White_Balance, control_->choices(Setting::WhiteBalance), true);
    fillList(ui->LiveAFMain, control_->choices(Setting::AfMode), true);
    fillList(ui->Exposure, control_->choices(Setting::Exposure), false);
}

void TForm1::fillHeronLists() {
    fillList(ui->Image_Size, control_->choices(Setting::ImageSize), true);
    fillList(ui->White_Balance, control_->choices(Setting::WhiteBalance), true);
    fillList(ui->LiveAFMain, control_->choices(Setting::AfMode), true);
    fillList(ui->LiveAFSub, control_->choices(Setting::AfArea), true);
    fillList(ui->Exposure, control_->choices(Setting::Exposure), false);
}

QComboBox* TForm1::settingList(Setting setting) const {
    switch (setting) {
    case Setting::Iso:
        return ui->ISO;
    case Setting::Quality:
        return ui->CompLevel;
    case Setting::ImageSize:
        return ui->Image_Size;
    case Setting::WhiteBalance:
        return ui->White_Balance;
    case Setting::AfMode:
        return ui->LiveAFMain;
    case Setting::AfArea:
        return ui->LiveAFSub;
    case Setting::Exposure:
        return ui->Exposure;
    }
    return nullptr;
}

// A choice made elsewhere moves the list's selection; the camera has it already, so no
// change handler runs.
void TForm1::showSelectedSetting(Setting setting, int position) {
    QComboBox* list = settingList(setting);
    if (list == nullptr || list->currentIndex() == position)
        return;
    const QSignalBlocker blocker(list);
    list->setCurrentIndex(position >= 0 && position < list->count() ? position : -1);
}

// The switch is refused while a command runs or a movie records (the command layer decides);
// a switch during live view ends it.
void TForm1::KestrelClick() {
    control_->switchCamera(Make::Kestrel);
}

void TForm1::HeronClick() {
    control_->switchCamera(Make::Heron);
}

// The newly active camera: its name, its lists (each choice passed back to the camera as the
// fill selects it), the Heron-only controls and the battery.
void TForm1::showActiveCamera(Make make) {
    if (make == Make::Kestrel) {
        ui->Kestrel->setChecked(true);
        showCameraName();
        fillIsoAndQualityLists();
        fillKestrelLists();
        hideHeronControls(true);
        control_->reportBattery();
        applyBatteryRule();
        return;
    }
    ui->Heron->setChecked(true);
    hideHeronControls(false);
    showCameraName();
    fillIsoAndQualityLists();
    fillHeronLists();
    control_->reportBattery();
}
