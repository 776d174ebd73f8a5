#include "EngineTestSupport.h"
#include "SignalProbe.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Plovis;

namespace
{
    struct WidthCase
    {
        int note;
        double width;
    };

    // Energy of (L - R) / 2 over that of (L + R) / 2 across the whole render.
    double sideOverMid (const std::vector<float>& left, const std::vector<float>& right)
    {
        double mid = 0, side = 0;

        for (size_t i = 0; i < left.size(); ++i)
        {
            const double m = 0.5 * (left[i] + right[i]), s = 0.5 * (left[i] - right[i]);
            mid += m * m;
            side += s * s;
        }

        return std::sqrt (side / mid);
    }
}

TEST (StereoWidth, ASoundSitsAcrossTheStereoFieldByItsColumnScaledByTheWidth)
{
    // One read per note (a long step), quiet enough for the output stage's soft clip to stay linear,
    // with echo, reverb, drive and equaliser out of the way.
    for (const auto& c : { WidthCase { 21, 1.0 }, WidthCase { 21, 0.5 }, WidthCase { 60, 1.0 },
                           WidthCase { 100, 0.7 }, WidthCase { 108, 1.0 }, WidthCase { 40, 0.0 } })
    {
        EngineTest::PreparedEngine e (48000);
        auto laidOut = e.engine->field.setText ("a");
        std::swap (e.engine->field.text, laidOut);

        auto& s = e.engine->settings;
        s.width = c.width;
        s.echo = 0.0;
        s.toneHz = 18000.0;
        s.bpm = 30.0;
        s.stepBeats = 4.0;

        e.engine->noteOn (1, c.note, 0.1);
        e.render (12000);

        int32_t cell = -1;

        for (const auto& r : e.listener.received)
            if (r.event.isRead() && r.event.charIndex >= 0)
                cell = r.event.charIndex;

        ASSERT_GE (cell, 0) << c.note;
        ASSERT_GT (std::abs (*std::max_element (e.left.begin(), e.left.end())), 1e-4f);

        // Equal-power pan at p: gains cos and sin of (p + 1) pi / 4, so side / mid = tan (|p| pi / 4).
        const int columns = e.engine->field.columns;
        const double pan = ((cell % columns + 0.5) / columns * 2.0 - 1.0) * c.width;
        EXPECT_NEAR (sideOverMid (e.left, e.right), std::tan (std::abs (pan) * pi / 4.0), 1e-3) << c.note << " " << c.width;

        if (c.width == 0.0)
            EXPECT_EQ (e.left, e.right);
        else
            EXPECT_EQ (pan < 0, SignalProbe::energy (e.left, 0, e.left.size()) > SignalProbe::energy (e.right, 0, e.right.size()));
    }
}
