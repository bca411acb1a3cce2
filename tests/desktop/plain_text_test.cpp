// Plain texts put together from kept glyph images look as Qt draws them.

#include "plain_text.h"

#include <gtest/gtest.h>

#include <QGlyphRun>
#include <QPainter>
#include <cstdlib>

namespace desktop {
namespace {

QImage Clear(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// The largest difference of any channel between two images of one size.
int Difference(const QImage& a, const QImage& b) {
    int most = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            most = std::max({most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                             std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return most;
}

TEST(PlainText, LooksAsQtDrawsIt) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(9);
    const PlainFont plain(font);
    ASSERT_TRUE(plain.Valid());
    struct Case {
        const char* text;
        QRgb color;
        double x;  // where the pen starts, between pixels as well
    };
    const Case cases[] = {
        {"12345.6789", qRgb(0, 0, 0), 3},
        {"-0.000123", qRgb(0, 0, 255), 2.25},
        {"Total, 2026-12-25 (Fri)", qRgb(200, 30, 30), 4.6},
        {"Wj{|}~ !\"#$%&'", qRgb(0, 0, 0), 1.9},
        {"0.1428571", qRgb(255, 255, 255), 7.49},
        {"98765.4321", qRgb(0, 0, 0), 5.99},
        {"3.14159265", qRgb(0, 128, 0), 12.015},
        {"mmmm iiii", qRgb(0, 0, 0), 0.51},
    };
    for (const qreal scale : {1.0, 2.0})  // device pixels per point
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.x) + " scale " +
                         std::to_string(scale));
            PlainLine line;
            ASSERT_TRUE(plain.Place(QString::fromLatin1(c.text), 10000, line));
            const int width = int(line.width * scale) + 12,
                      height = int(plain.Height() * scale) + 6;
            const double baseline = 2 + plain.Ascent() * scale;
            QImage byQt = Clear(width, height);
            byQt.setDevicePixelRatio(scale);
            {
                QPainter painter(&byQt);
                painter.setPen(QColor(c.color));
                std::vector<QPointF> at;
                for (qreal x : line.x) at.emplace_back(x, 0);
                QGlyphRun run;
                run.setRawFont(plain.Raw());
                run.setRawData(line.indexes.data(), at.data(), int(at.size()));
                painter.drawGlyphRun(QPointF(c.x, baseline) / scale, run);
            }
            byQt.setDevicePixelRatio(1);
            QImage ours = Clear(width, height);
            const QRect bounds = plain.Ink(line, c.color, scale, QPointF(c.x, baseline));
            PlainFont::Draw(line, ours, QPoint(), ours.rect());
            // None of these texts has glyphs whose ink touches (where the stronger ink would be
            // kept rather than both laid over each other): they come out the same to the bit.
            EXPECT_EQ(Difference(byQt, ours), 0);
            int inked = 0;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) inked += qAlpha(byQt.pixel(x, y)) > 0;
            EXPECT_GT(inked, 20);
            // The ink found beforehand is where the ink went.
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    if (qAlpha(ours.pixel(x, y)) > 0) {
                        EXPECT_TRUE(bounds.contains(x, y)) << x << "," << y;
                    }
        }
}

TEST(PlainText, CutsToItsRoomAndToWhereItMayDraw) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(9);
    const PlainFont plain(font);
    ASSERT_TRUE(plain.Valid());
    PlainLine line;
    // Not plain: Chinese, a control character.
    EXPECT_FALSE(plain.Place(QStringLiteral("合计"), 100, line));
    EXPECT_FALSE(plain.Place(QStringLiteral("a\tb"), 100, line));
    // Too long for its room: cut before an ellipsis that still fits.
    ASSERT_TRUE(plain.Place(QStringLiteral("1234567890123456789"), 40, line));
    EXPECT_LE(line.width, 40);
    EXPECT_EQ(line.glyphs.back(), PlainFont::kGlyphs - 1);
    EXPECT_LT(line.glyphs.size(), 19u);
    // Nothing is drawn outside the place given, even where the text runs on.
    ASSERT_TRUE(plain.Place(QStringLiteral("88888888"), 1000, line));
    QImage image = Clear(80, 30);
    const QRect inside(10, 4, 20, 12);
    plain.Ink(line, qRgb(0, 0, 0), 1.0, QPointF(2, 12));
    PlainFont::Draw(line, image, QPoint(4, 4), inside);
    int within = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0) {
                EXPECT_TRUE(inside.contains(x, y)) << x << "," << y;
                ++within;
            }
    EXPECT_GT(within, 10);
}

}  // namespace
}  // namespace desktop
