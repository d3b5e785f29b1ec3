#pragma once

#include "platform/dialogs.h"

#include <QImage>
#include <QMouseEvent>
#include <QWidget>

#include <functional>

// A picture control: a bitmap that the program draws on and the widget shows as it is.
class TImage : public QWidget {
    Q_OBJECT
public:
    explicit TImage(QWidget *parent = nullptr);

    QImage Picture; // the bitmap; its size may differ from the widget's
    bool Stretch = false; // the bitmap fills the widget instead of showing at its own size
    // Resizes the widget and its bitmap (filled white).
    void SetSizes(int width, int height, int bitmapWidth, int bitmapHeight);
    void SetBitmapSize(int width, int height);
    // Drawn over the bitmap at every paint and never into it: a preview that follows the mouse
    // leaves the bitmap as it was. Empty for none.
    std::function<void(QPainter &)> Overlay;
    std::function<void(QPainter &)> UnderOverlay; // a second one, drawn before Overlay
    QImage Shown() const; // the bitmap with the overlay, as the widget shows it

signals:
    void MouseDown(QMouseEvent *event);
    void MouseMove(QMouseEvent *event);
    void MouseUp(QMouseEvent *event);
    void MouseDblClick(QMouseEvent *event);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override { emit MouseDown(event); }
    void mouseMoveEvent(QMouseEvent *event) override { emit MouseMove(event); }
    void mouseReleaseEvent(QMouseEvent *event) override { emit MouseUp(event); }
    // the second press of a double click is a press too, as Qt's default has it
    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        emit MouseDown(event);
        emit MouseDblClick(event);
    }
};

// A mouse event of a picture handed on as the pixel it happened at, under the guard.
template <class Handler>
void ConnectMouse(platform::Dialogs &dialogs, TImage *image,
                  void (TImage::*signal)(QMouseEvent *), const QObject *context, Handler handler)
{
    QObject::connect(image, signal, context, [&dialogs, handler](QMouseEvent *event) {
        const QPoint pixel = event->position().toPoint();
        platform::Guarded(dialogs, [&handler, pixel] { handler(pixel.x(), pixel.y()); });
    });
}
