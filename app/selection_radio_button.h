// A radio button that a click does not check by itself: its click handler decides, so it
// can tell whether the button was already the checked one.
#pragma once

#include <QRadioButton>

class SelectionRadioButton : public QRadioButton {
    Q_OBJECT

  public:
    explicit SelectionRadioButton(QWidget* parent = nullptr);

  protected:
    void nextCheckState() override;
};
