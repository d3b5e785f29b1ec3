/*
 * Paints a bitmap on the widget and runs the overlay callbacks on top, so their drawing never
 * enters Picture.
 */
#include "platform/timage.h"

#include <QPainter>

TImage::TImage(QWidget *parent) : QWidget(parent)
{
    Picture = QImage(1, 1, QImage::Format_RGB32);
    Picture.fill(Qt::white);
}

void TImage::SetBitmapSize(int width, int height)
{
    // A size of 0 or below becomes 1, because an empty QImage is null and cannot be painted on.
    QImage picture(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    picture.fill(Qt::white);
    Picture = picture;
    update();
}

void TImage::SetSizes(int width, int height, int bitmapWidth, int bitmapHeight)
{
    setFixedSize(std::max(width, 1), std::max(height, 1));
    SetBitmapSize(bitmapWidth, bitmapHeight);
}

QImage TImage::Shown() const
{
    // Shares Picture's pixels until a painter opens on the copy and detaches it.
    QImage shown = Picture;
    if (Overlay || UnderOverlay) {
        QPainter painter(&shown);
        if (UnderOverlay)
            UnderOverlay(painter);
        if (Overlay)
            Overlay(painter);
    }
    return shown;
}

void TImage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (Stretch && Picture.size() != size())
        painter.drawImage(rect(), Picture);
    else
        painter.drawImage(0, 0, Picture);
    // The painter is unscaled, so overlays draw in widget pixels even over a stretched bitmap.
    if (UnderOverlay)
        UnderOverlay(painter);
    if (Overlay)
        Overlay(painter);
}
