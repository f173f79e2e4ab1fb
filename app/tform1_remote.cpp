// The remote API's address and token, shown along the window's bottom edge below the picture.
#include "tform1.h"
#include "ui_tform1.h"

#include <QLabel>

void TForm1::showRemoteAccess(const QString& text) {
    auto* label = new QLabel(text, this);
    label->setObjectName(QStringLiteral("RemoteAccess"));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    const QRect picture = ui->Image1->geometry();
    label->setGeometry(picture.left(), picture.bottom() + 1, picture.width(),
                       height() - picture.bottom() - 1);
    anchors.anchor(label, Qt::LeftEdge | Qt::RightEdge | Qt::BottomEdge, size());
    label->show();
}
