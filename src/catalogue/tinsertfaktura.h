#pragma once

#include "catalogue/texturecatalogue.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace catalogue {

struct UiTexts;

// The texture dialog of the textures window: name, width, shrink, price and dealer price.
class TInsertFaktura : public QDialog {
    Q_OBJECT
public:
    TInsertFaktura(const UiTexts &texts, QWidget *parent);

    // The boxes as the operation fills them: empty for a new texture, the row's texts to edit.
    void SetBoxes(const QString &name, const QString &sfakt, const QString &kpr,
                  const QString &price, const QString &priced);
    std::optional<TextureValues> Values() const; // none when a number box holds no number

    QLabel *Label1, *Label2, *Label3, *Label4, *Label5; // name, shrink, width, price, dealer
    QLineEdit *EditName, *EditSFakt, *EditKpr, *EditPrice, *EditPriced;
    QPushButton *OKBtn, *CancelBtn;
};

} // namespace catalogue
