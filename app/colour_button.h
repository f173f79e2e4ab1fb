// A push button filled with a colour of its own; the rest of its look comes from the
// window's style sheet.
#pragma once

#include <QColor>
#include <QPushButton>

class ColourButton : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor)

  public:
    explicit ColourButton(QWidget* parent = nullptr);

    QColor color() const { return color_; }
    void setColor(const QColor& color);

  private:
    QColor color_;
};
