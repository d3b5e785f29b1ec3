// The additions page's picture of crowded orders with mounting elements over them: every corner
// name, element number and dimension length keeps the rules of the placement among the walls,
// the lamps' rings and the elements' lines, and what finds no place waits for a larger zoom.
#include "mounting/mountdrawing.h"

#include "../labelfaults.h"
#include "../sheets/crowdedorders.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using crowded::Family;

struct Page {
    plan::LabelRecord record;
    int wanted = 0; // every point's name, every element's number, every dimension's length
};

mounting::MountElement Absolute(int id, mounting::FormKind kind, std::vector<double> values,
                                int shape = 0)
{
    return {id, static_cast<int>(kind), shape, 1, 0, std::move(values)};
}

// The order's lamps; where it has none, lamps on a 35 cm grid over the ceiling, near its walls
// and teeth. A hook, a pipe and a dimension along the room's first wall join them.
std::vector<mounting::MountElement> Elements(const crowded::Order &order)
{
    std::vector<mounting::MountElement> elements;
    int id = 1;
    for (const crowded::Lamp &lamp : order.lamps)
        elements.push_back(Absolute(id++, mounting::FormKind::Lamp,
                                    {lamp.at.x, lamp.at.y, lamp.radius}));
    double width = 0, height = 0;
    for (const plan::PlanPoint &point : order.contours.front()) {
        width = std::max(width, point.x);
        height = std::max(height, point.y);
    }
    if (order.lamps.empty())
        for (double y = 12; y < height; y += 35)
            for (double x = 12; x < width; x += 35)
                if (mounting::OnCeiling(order.contours, {x, y}))
                    elements.push_back(Absolute(id++, mounting::FormKind::Lamp, {x, y, 4}));
    elements.push_back(Absolute(id++, mounting::FormKind::HookChandelier, {width / 2, 20, 4}));
    elements.push_back(Absolute(id++, mounting::FormKind::PipeBypass, {width / 3, 15, 3}));
    elements.push_back(
        Absolute(id++, mounting::FormKind::SettingOutDimension, {10, 5, width - 10, 5}));
    return elements;
}

// The page as the window draws it: the elements' shapes known first, the figure and its names,
// then the elements and their numbers.
Page Draw(const crowded::Order &order, QSize picture)
{
    const additions::FormsFrame frame = additions::ShiftedFigure(order.contours);
    const std::vector<mounting::MountElement> elements = Elements(order);
    QImage image(picture, QImage::Format_RGB32);
    const double scale = additions::FormsDrawScale(frame, picture.width(), picture.height());
    const additions::FormsMapping mapping{scale, picture.height()};
    plan::CornerNamePlaces places(image.rect());
    mounting::AddMountShapes(places, mapping, frame.contours, elements);
    additions::DrawAdditionsFigure(image, frame, scale, {}, places);
    {
        QPainter painter(&image);
        mounting::DrawMountElements(painter, mapping, frame.contours, elements, 1, places);
    }
    Page page{places.TakeRecord(), static_cast<int>(elements.size())};
    for (const std::vector<plan::PlanPoint> &contour : frame.contours)
        page.wanted += static_cast<int>(contour.size());
    return page;
}

// Lamp grids near walls and cut-outs, staircases and saw-teeth, at the page's 100 % and at its
// largest zoom (400 %): nothing over anything, every label written or waiting, and zoomed in
// most of those waiting find a place.
TEST(CrowdedAdditions, EveryLabelKeepsTheRulesOrWaitsForALargerZoom)
{
    int waitingAt100 = 0, waitingAt400 = 0;
    for (const Family family : {Family::LampGrid, Family::Staircase, Family::SawTooth})
        for (unsigned seed = 1; seed <= 12; ++seed) {
            const crowded::Order order = crowded::Generate(family, seed);
            for (const QSize picture : {QSize(700, 500), QSize(2800, 2000)}) {
                SCOPED_TRACE(order.name + " at " + std::to_string(picture.width()));
                const Page page = Draw(order, picture);
                const std::vector<std::string> faults =
                    crowded::Faults(page.record, QRect(QPoint(0, 0), picture));
                EXPECT_TRUE(faults.empty()) << crowded::Joined(faults);
                EXPECT_EQ(crowded::Written(page.record) + page.record.waiting, page.wanted);
                (picture.width() == 700 ? waitingAt100 : waitingAt400) += page.record.waiting;
            }
        }
    EXPECT_GT(waitingAt100, 0);
    EXPECT_LT(waitingAt400, waitingAt100 / 3);
}

// A lamp's number stands where it always stood, below right of its middle, where that is wholly
// inside its ring; a small lamp's stands outside its ring, never across it.
TEST(CrowdedAdditions, ALampsNumberStandsInsideOrOutsideItsRing)
{
    const crowded::Order room{"room", {{{0, 0}, {0, 300}, {400, 300}, {400, 0}}}, {}, {}};
    for (const double radius : {3.0, 40.0}) {
        SCOPED_TRACE(radius);
        const additions::FormsFrame frame = additions::ShiftedFigure(room.contours);
        const std::vector<mounting::MountElement> lamp{
            Absolute(1, mounting::FormKind::Lamp, {200, 150, radius})};
        QImage image(700, 500, QImage::Format_RGB32);
        const double scale = additions::FormsDrawScale(frame, 700, 500);
        const additions::FormsMapping mapping{scale, 500};
        plan::CornerNamePlaces places(image.rect());
        mounting::AddMountShapes(places, mapping, frame.contours, lamp);
        {
            QPainter painter(&image);
            mounting::DrawMountElements(painter, mapping, frame.contours, lamp, 1, places);
        }
        const plan::LabelRecord record = places.TakeRecord();
        ASSERT_EQ(record.labels.size(), 1U);
        EXPECT_TRUE(crowded::Faults(record, image.rect()).empty())
            << crowded::Joined(crowded::Faults(record, image.rect()));
        const QPoint middle = mapping.Pixel({200, 150});
        const QRect box = record.labels.front().box;
        if (radius > 10)
            EXPECT_EQ(box.topLeft(), middle + QPoint(5, 5));
        else
            EXPECT_GT(std::hypot(box.center().x() - middle.x(), box.center().y() - middle.y()),
                      radius * scale);
    }
}

} // namespace
