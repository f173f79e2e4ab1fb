// A round push button: a filled ellipse named "background", a light grey rim, an inner
// glow while pressed, a record glyph and the text. The ellipse is filled with the style's
// fill (styleFill, set by the window's style sheet) until a fill of its own is set.
#pragma once

#include <QColor>
#include <QPushButton>

class RoundButton : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(QColor backgroundFill READ backgroundFill WRITE setBackgroundFill)
    Q_PROPERTY(QColor styleFill READ styleFill WRITE setStyleFill)

  public:
    explicit RoundButton(QWidget* parent = nullptr);

    QColor backgroundFill() const { return ownFill_.isValid() ? ownFill_ : styleFill_; }
    void setBackgroundFill(const QColor& fill);

    QColor styleFill() const { return styleFill_; }
    void setStyleFill(const QColor& fill);

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

  private:
    QColor styleFill_ = Qt::gray;
    QColor ownFill_;
};
