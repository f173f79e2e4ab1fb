#include "tform2.h"

#include "tform1.h"
#include "ui_tform2.h"
#include "window_globals.h"

TForm2::TForm2(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::TForm2>()) {
    Form2 = this;
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(size());
    // The application ends with the main window, whether or not live view is shown.
    setAttribute(Qt::WA_QuitOnClose, false);
    // It takes the focus while it shows: the main window's command keys work here too.
    if (Form1 != nullptr)
        Form1->bindKeysIn(this);
}

TForm2::~TForm2() {
    if (Form2 == this)
        Form2 = nullptr;
}

ImageView* TForm2::Image1() const {
    return ui->Image1;
}
