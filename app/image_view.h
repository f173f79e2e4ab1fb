// An image control: shows a QImage, either stretched to the control or fitted into it
// with its proportions kept and centred.
#pragma once

#include <QImage>
#include <QWidget>

class ImageView : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool stretch READ stretch WRITE setStretch)

  public:
    explicit ImageView(QWidget* parent = nullptr);

    const QImage& image() const { return image_; }
    // The control keeps its own copy of the picture.
    void setImage(const QImage& image);

    bool stretch() const { return stretch_; }
    void setStretch(bool stretch);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void updateOpaque();
    QRect targetRect() const;
    const QImage& scaledTo(QSize size);

    QImage image_;
    QImage scaled_;
    bool scaledCurrent_ = false;
    bool stretch_ = false;
};
