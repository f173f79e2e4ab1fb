// The two small spin buttons of an edit box, stacked: "up" above "down".
#pragma once

#include <QWidget>

class QToolButton;

class SpinEditButton : public QWidget {
    Q_OBJECT

  public:
    explicit SpinEditButton(QWidget* parent = nullptr);

  signals:
    void upClicked();
    void downClicked();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    QToolButton* up_;
    QToolButton* down_;
};
