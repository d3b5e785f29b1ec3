#pragma once

#include "catalogue/cataloguetexts.h"
#include "pictures/picturefile.h"

#include <QDialog>
#include <QImage>
#include <QPixmap>
#include <QSqlDatabase>

#include <chrono>
#include <map>
#include <optional>

class QLabel;
class QPushButton;
class QTableWidget;
class TFormInfo;
namespace platform {
class DataSet;
class Dialogs;
} // namespace platform

namespace catalogue {

// The images table: the stored pictures listed by number and shown one at a time, a picture
// added from a BMP or JPEG file, the shown one deleted. Every picture is kept as a BMP file,
// no larger than the sheets print it. Closed with OK, its current row is the picture chosen.
class TFormDBImages : public QDialog {
    Q_OBJECT
public:
    // info: the progress window shown while a file is read, with its Cancel; none in tests
    // that need no window
    TFormDBImages(QSqlDatabase db, const UiTexts &texts, platform::Dialogs &dialogs,
                  TFormInfo *info, QWidget *parent);

    void Button1Click(); // a picture from a file
    void Button2Click(); // the shown picture deleted, after a question
    void DBGrid1Click(int row);
    // The picture of the current row; none when the table is empty.
    std::optional<int> CurrentImageId() const;

    QLabel *Label5 = nullptr;   // heading
    QLabel *DBImage1 = nullptr; // the current picture, scaled to fit
    QTableWidget *DBGrid1 = nullptr;
    QPushButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr, *Button4 = nullptr;
    platform::DataSet *NImage = nullptr;
    // A picture read within this time is stored without the progress window showing.
    static inline std::chrono::milliseconds ProgressAfter{200};

private:
    void Reopen(std::optional<int> id, int rowOtherwise);
    void ShowCurrent();
    void Guard(const std::function<void()> &body);
    pictures::PictureResult ReadInBackground(const QString &path, pictures::PictureKind kind);

    QSqlDatabase m_db;
    UiTexts m_texts;
    platform::Dialogs &m_dialogs;
    TFormInfo *m_info;
    std::map<int, QPixmap> m_shown; // each picture decoded and scaled once; ids are never reused
};

} // namespace catalogue
