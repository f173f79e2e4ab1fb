// TForm2: the "Live View" window. It shows the frames of the live-view loop in Image1,
// stretched to 640 x 360; the user cannot close or minimise it from its title bar.
#pragma once

#include <QWidget>
#include <memory>

class ImageView;

namespace Ui {
class TForm2;
}

class TForm2 : public QWidget {
    Q_OBJECT

  public:
    explicit TForm2(QWidget* parent = nullptr);
    ~TForm2() override;

    ImageView* Image1() const;

  private:
    std::unique_ptr<Ui::TForm2> ui;
};
