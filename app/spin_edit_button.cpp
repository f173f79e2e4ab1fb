/*
 * Two arrow tool buttons split this widget's area top and bottom, and their clicks come out as
 * upClicked and downClicked.
 */
#include "spin_edit_button.h"

#include <QToolButton>

namespace {

QToolButton* makeArrow(QWidget* parent, const char* name, Qt::ArrowType arrow) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setArrowType(arrow);
    button->setAutoRaise(true);
    // Without focus, a click on an arrow leaves the keyboard focus in the edit box.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

SpinEditButton::SpinEditButton(QWidget* parent)
    : QWidget(parent), up_(makeArrow(this, "up", Qt::UpArrow)),
      down_(makeArrow(this, "down", Qt::DownArrow)) {
    setCursor(Qt::ArrowCursor);
    connect(up_, &QToolButton::clicked, this, &SpinEditButton::upClicked);
    connect(down_, &QToolButton::clicked, this, &SpinEditButton::downClicked);
}

void SpinEditButton::resizeEvent(QResizeEvent*) {
    // With an odd height the lower button gets the extra pixel: 21 gives 10 above and 11 below.
    const int upperHeight = height() / 2;
    up_->setGeometry(0, 0, width(), upperHeight);
    down_->setGeometry(0, upperHeight, width(), height() - upperHeight);
}
