/*
 * Lets the user choose a line through two points, with arrows or by typing its name. The value of
 * UpDown1 is an index into m_lines, and UpDown1Click copies it into the text fields. SetPoints
 * fills m_lines and resets the choice; until it runs, Line returns nothing.
 */
#include "multitexture/tformponline.h"

#include "outline/cornername.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>

#include <algorithm>

TFormPOnLine::TFormPOnLine(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormPOnLine"));
    auto *layout = new QGridLayout(this);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    UpDown1 = new QSpinBox(this);
    UpDown1->setObjectName(QStringLiteral("UpDown1"));
    UpDown1->setWrapping(true);
    UpDown1->setFixedWidth(40);
    Edit1 = new QLineEdit(QStringLiteral("0"), this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->hide();
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Edit3 = new QLineEdit(this);
    Edit3->setObjectName(QStringLiteral("Edit3"));
    Button1 = new QPushButton(this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(this);
    Button2->setObjectName(QStringLiteral("Button2"));
    layout->addWidget(Label1, 0, 0);
    layout->addWidget(Edit2, 0, 1);
    layout->addWidget(UpDown1, 0, 2);
    layout->addWidget(Label2, 1, 0);
    layout->addWidget(Edit3, 1, 1, 1, 2);
    auto *buttons = new QHBoxLayout;
    layout->addLayout(buttons, 2, 0, 1, 3);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // With no default button, Enter in Edit2 only looks up the typed name; otherwise the dialog
    // would also press a button and close.
    Button1->setDefault(false);
    Button1->setAutoDefault(false);
    Button2->setAutoDefault(false);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(UpDown1, &QSpinBox::valueChanged, this, [this] { UpDown1Click(); });
    // textEdited fires for the user's typing only, so the setText inside does not call this again.
    // setText moves the cursor to the end, hence the saved position.
    connect(Edit2, &QLineEdit::textEdited, this, [this](const QString &text) {
        const int cursor = Edit2->cursorPosition();
        Edit2->setText(text.toUpper());
        Edit2->setCursorPosition(cursor);
    });
    connect(Edit2, &QLineEdit::returnPressed, this, [this] { Edit2KeyPress(); });
}

void TFormPOnLine::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // at its final size, within the screen: over an editor standing partly off the screen,
    // Cancel was out of reach
    const QScreen *shownOn = screen();
    if (!shownOn)
        return;
    const QRect room = shownOn->availableGeometry();
    const QRect frame = frameGeometry();
    // std::clamp needs its upper bound not below the lower; the inner max ensures that when the
    // frame is wider than the screen, and the left edge then wins. With room from 0 to 1000, a 300
    // wide frame at 850 moves to 700.
    const int x = std::clamp(frame.x(), room.left(),
                             std::max(room.left(), room.left() + room.width() - frame.width()));
    const int y = std::clamp(frame.y(), room.top(),
                             std::max(room.top(), room.top() + room.height() - frame.height()));
    if (x != frame.x() || y != frame.y())
        move(x, y);
}

void TFormPOnLine::SetPoints(int pointCount)
{
    m_lines = multitexture::PointLines(pointCount);
    // The signals stay blocked until the end of the method, so the fields are set once below.
    const QSignalBlocker blocker(UpDown1);
    UpDown1->setRange(0, std::max(0, static_cast<int>(m_lines.size()) - 1));
    UpDown1->setValue(0);
    Edit1->setText(QStringLiteral("0"));
    Edit3->setText(QStringLiteral("0"));
    Edit2->setText(LineName(0));
    Button1->setEnabled(!m_lines.empty());
}

std::optional<multitexture::PointPair> TFormPOnLine::Line() const
{
    const int position = UpDown1->value();
    // With no lines the spin box still reads 0, which is no valid index.
    if (position < 0 || position >= static_cast<int>(m_lines.size()))
        return std::nullopt;
    return m_lines[static_cast<std::size_t>(position)];
}

void TFormPOnLine::UpDown1Click()
{
    Edit1->setText(QString::number(UpDown1->value()));
    Edit2->setText(LineName(UpDown1->value()));
}

void TFormPOnLine::Edit2KeyPress()
{
    const QString typed = Edit2->text();
    if (typed.size() < 2)
        return;
    int found = 0;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const auto [a, b] = m_lines[i];
        const QString forward = QString::fromStdString(outline::PairName(a, b));
        const QString backward = QString::fromStdString(outline::PairName(b, a));
        // The comparison is exact; typed text was already put in capitals.
        if (typed == forward || typed == backward) {
            found = static_cast<int>(i);
            break;
        }
    }
    {
        // Setting an unchanged value emits no signal, so the refresh is called explicitly below
        // and the signal blocked to run it once. A name typed backwards is thereby rewritten in
        // the line's own order.
        const QSignalBlocker blocker(UpDown1);
        UpDown1->setValue(found);
    }
    UpDown1Click();
}

QString TFormPOnLine::LineName(int position) const
{
    if (position < 0 || position >= static_cast<int>(m_lines.size()))
        return {};
    const auto [a, b] = m_lines[static_cast<std::size_t>(position)];
    return QString::fromStdString(outline::PairName(a, b));
}
