// How a trackbar is drawn, in the application's style whatever it is, light
// or dark, at the mixer form's sizes: a plain channel with no fill on
// either side of the thumb, a thumb wholly inside the control, and a focus
// mark only while it has the keyboard focus. The same tests run at 2x
// scaling (QT_SCALE_FACTOR=2) as a test of their own.
#include "platform/afx/trackbar.h"
#include "platform/afx/trackbarstyle.h"

#include "afx/styles.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionSlider>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace {

using afx::Trackbar;

struct LookCase {
    const char* style;
    bool dark;
    bool vertical;
};

std::string CaseName(const testing::TestParamInfo<LookCase>& info)
{
    return std::string(info.param.style) + (info.param.dark ? "Dark" : "Light") +
           (info.param.vertical ? "Vertical" : "Horizontal");
}

class TrackbarLook : public testing::TestWithParam<LookCase> {
protected:
    void SetUp() override
    {
        const LookCase& look = GetParam();
        m_previousStyle = QApplication::style()->name();
        m_previousPalette = QApplication::palette();
        QApplication::setStyle(look.style);
        if (look.dark)
            QApplication::setPalette(QPalette(QColor(0x3c, 0x3c, 0x3c), QColor(0x2b, 0x2b, 0x2b)));
        // The form's slider sizes: 88 x 9 and 10 x 76 dialog units.
        m_host = std::make_unique<QWidget>();
        m_host->resize(200, 200);
        m_trackbar = new Trackbar(
            look.vertical ? TBS_VERT | TBS_BOTH | TBS_NOTICKS | TBS_AUTOTICKS : TBS_BOTH | TBS_NOTICKS, m_host.get());
        m_trackbar->setGeometry(look.vertical ? QRect(20, 20, 18, 133) : QRect(20, 20, 154, 16));
        m_trackbar->setRange(-300, 300);
        // The focus starts on the host, away from the trackbar.
        m_host->setFocusPolicy(Qt::StrongFocus);
        m_host->setFocus();
        m_host->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_host.get()));
    }

    void TearDown() override
    {
        m_host.reset();
        QApplication::setStyle(m_previousStyle);
        QApplication::setPalette(m_previousPalette);
    }

    QRect Thumb() const
    {
        QStyleOptionSlider option;
        option.initFrom(m_trackbar);
        option.orientation = m_trackbar->orientation();
        option.minimum = m_trackbar->minimum();
        option.maximum = m_trackbar->maximum();
        option.sliderPosition = m_trackbar->sliderPosition();
        option.upsideDown = m_trackbar->orientation() == Qt::Vertical ? !m_trackbar->invertedAppearance()
                                                                      : m_trackbar->invertedAppearance();
        option.tickPosition = m_trackbar->tickPosition();
        return m_trackbar->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, m_trackbar);
    }

    // The control as drawn, in device pixels.
    QImage Drawn() const { return m_trackbar->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // The line of pixels across the control at `along` (a fraction of its
    // length), in device pixels.
    std::vector<QRgb> Across(const QImage& image, double along) const
    {
        std::vector<QRgb> line;
        const bool vertical = m_trackbar->orientation() == Qt::Vertical;
        const int at = static_cast<int>((vertical ? image.height() : image.width()) * along);
        for (int i = 0; i < (vertical ? image.width() : image.height()); ++i)
            line.push_back(vertical ? image.pixel(i, at) : image.pixel(at, i));
        return line;
    }

    std::unique_ptr<QWidget> m_host;
    Trackbar* m_trackbar = nullptr;
    QString m_previousStyle;
    QPalette m_previousPalette;
};

TEST_P(TrackbarLook, TheThumbFitsInsideTheControlAtEveryPosition)
{
    for (const int value : {-300, 0, 300}) {
        SCOPED_TRACE(value);
        m_trackbar->setValue(value);
        const QRect thumb = Thumb();
        EXPECT_TRUE(thumb.isValid());
        EXPECT_TRUE(m_trackbar->rect().adjusted(1, 1, -1, -1).contains(thumb))
            << "inside, clear of the focus mark: " << thumb.x() << "," << thumb.y() << " " << thumb.width() << "x"
            << thumb.height() << " in " << m_trackbar->width() << "x" << m_trackbar->height();
        EXPECT_GE(std::min(thumb.width(), thumb.height()), 3) << "big enough to see and grab";
    }
}

TEST_P(TrackbarLook, TheChannelIsTheSameOnBothSidesOfTheThumb)
{
    for (const int value : {-300, 0, 300}) {
        SCOPED_TRACE(value);
        m_trackbar->setValue(value);
        const QImage image = Drawn();
        // Away from the thumb, wherever it is: a fifth from each end, or
        // both beside a thumb at an end.
        const double first = value == -300 ? 0.6 : 0.2;
        const double second = value == 300 ? 0.4 : 0.8;
        EXPECT_EQ(Across(image, first), Across(image, second)) << "no fill on the minimum or maximum side";
    }
}

TEST_P(TrackbarLook, ShowsAFocusMarkOnlyWhileItHasTheKeyboardFocus)
{
    m_host->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_host.get()));
    const QImage unfocused = Drawn();
    m_trackbar->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(m_trackbar->hasFocus());
    const QImage focused = Drawn();
    // The mark runs around the control, outside the thumb and channel.
    int changedOnEdge = 0;
    for (int x = 0; x < focused.width(); ++x)
        changedOnEdge += focused.pixel(x, 0) != unfocused.pixel(x, 0);
    EXPECT_GT(changedOnEdge, focused.width() / 4) << "a visible mark along the top edge";
    m_host->setFocus();
    EXPECT_EQ(Drawn(), unfocused) << "gone with the focus";
}

// The contrast of a drawn pixel against the background.
double ContrastAt(const QImage& image, QPoint at, QColor background)
{
    return afx::ContrastRatio(QColor(image.pixel(at)), background);
}

// The midpoints of a rectangle's four sides, in device pixels.
std::vector<QPoint> SideMidpoints(const QRect& rect, qreal scale)
{
    const QRect device(QPoint(qRound(rect.left() * scale), qRound(rect.top() * scale)),
                       QPoint(qRound((rect.right() + 1) * scale) - 1, qRound((rect.bottom() + 1) * scale) - 1));
    const QPoint centre = device.center();
    return {{device.left(), centre.y()},
            {device.right(), centre.y()},
            {centre.x(), device.top()},
            {centre.x(), device.bottom()}};
}

// Seen against the form's background, the thumb's and the channel's
// outlines stand out by at least 3:1 (the least contrast for the parts of
// a control), and so does a check box's box.
TEST_P(TrackbarLook, ChannelThumbAndCheckBoxStandOutFromTheBackgroundByThreeToOne)
{
    m_trackbar->setValue(0);
    const QImage image = Drawn();
    const QColor background = m_host->palette().color(QPalette::Window);
    ASSERT_EQ(QColor(image.pixel(0, 0)), background) << "the control's corner shows the background";
    for (const QPoint& side : SideMidpoints(Thumb(), image.devicePixelRatio()))
        EXPECT_GE(ContrastAt(image, side, background), afx::kLeastContrast)
            << "thumb side at " << side.x() << "," << side.y();

    // The channel's two edges, met from each side of the control, away from
    // the thumb.
    const std::vector<QRgb> line = Across(image, 0.2);
    const auto firstDrawn =
        std::find_if(line.begin(), line.end(), [&](QRgb pixel) { return QColor(pixel) != background; });
    const auto lastDrawn =
        std::find_if(line.rbegin(), line.rend(), [&](QRgb pixel) { return QColor(pixel) != background; });
    ASSERT_NE(firstDrawn, line.end()) << "a channel is drawn";
    EXPECT_GE(afx::ContrastRatio(QColor(*firstDrawn), background), afx::kLeastContrast);
    EXPECT_GE(afx::ContrastRatio(QColor(*lastDrawn), background), afx::kLeastContrast);

    auto* checkBox = new QCheckBox(QStringLiteral("Loop"), m_host.get());
    checkBox->setStyle(afx::TrackbarStyle::Shared());
    checkBox->setGeometry(60, 160, 60, 24);
    checkBox->show();
    for (const bool checked : {false, true}) {
        checkBox->setChecked(checked);
        QStyleOptionButton option;
        option.initFrom(checkBox);
        const QRect box = checkBox->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, checkBox);
        const QImage drawn = checkBox->grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (const QPoint& side : SideMidpoints(box, drawn.devicePixelRatio()))
            EXPECT_GE(ContrastAt(drawn, side, background), afx::kLeastContrast)
                << (checked ? "checked" : "unchecked") << " box side at " << side.x() << "," << side.y();
    }
}

INSTANTIATE_TEST_SUITE_P(Styles, TrackbarLook,
                         testing::Values(LookCase{"Fusion", false, false}, LookCase{"Fusion", false, true},
                                         LookCase{"Fusion", true, false}, LookCase{"Fusion", true, true},
                                         LookCase{"Windows", false, false}, LookCase{"Windows", true, true}),
                         CaseName);

} // namespace
