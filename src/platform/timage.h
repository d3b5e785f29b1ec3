#pragma once

#include <QImage>
#include <QWidget>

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

signals:
    void MouseDown(QMouseEvent *event);
    void MouseMove(QMouseEvent *event);
    void MouseUp(QMouseEvent *event);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override { emit MouseDown(event); }
    void mouseMoveEvent(QMouseEvent *event) override { emit MouseMove(event); }
    void mouseReleaseEvent(QMouseEvent *event) override { emit MouseUp(event); }
};
