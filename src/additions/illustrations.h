#pragma once

#include <QPixmap>
#include <QString>

// The pictures that illustrate the shapes on the pages of the additions dialog, by the name of
// the picture control ("Image1", "Image2_2" ...): the outline's walls in grey, the shape in
// blue, the dimensions the page asks for in red. An unknown name gives an empty picture.
QPixmap Illustration(const QString &name);

// The picture of a shape kind on the plan page's shape buttons.
QPixmap ShapeButtonPicture(int kind, int size);
