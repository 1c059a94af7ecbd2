/*
 * Paints the window's icon in code, from back to front: the plate, the two halves of the cut, then
 * the dotted edges of the gap.
 */
#include "bridge_icon.h"

#include <QPainter>
#include <QPixmap>

namespace talvor {

QIcon bridgeIcon() {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(235, 238, 242));
    painter.setPen(QPen(QColor(90, 100, 115), 1));
    painter.drawRoundedRect(QRectF(1.5, 1.5, 29, 29), 4, 4);
    // Flat caps stop at 13 and 19; square ones would add 2 at each end and shrink the gap from 6
    // to 2.
    painter.setPen(QPen(QColor(200, 40, 30), 4, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(QPointF(5, 16), QPointF(13, 16));
    painter.drawLine(QPointF(19, 16), QPointF(27, 16));
    painter.setPen(QPen(QColor(90, 100, 115), 1, Qt::DotLine));
    painter.drawLine(QPointF(13.5, 10), QPointF(13.5, 22));
    painter.drawLine(QPointF(18.5, 10), QPointF(18.5, 22));
    painter.end();
    return QIcon(pixmap);
}

}  // namespace talvor
