// The game's own sine, cosine and inverses: within a unit in the last place
// of the exact value (the C library's double result, rounded), on the ranges
// flights and meshes use and beyond, with the C library's special values.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include <gtest/gtest.h>

#include "platform/math/Trig.h"

namespace {

int64_t Ulps(float a, float b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b) ? 0 : INT64_MAX;
    int32_t x, y;
    std::memcpy(&x, &a, 4);
    std::memcpy(&y, &b, 4);
    // Ordered as integers across zero.
    const int64_t ox = x < 0 ? INT32_MIN - static_cast<int64_t>(x) : x;
    const int64_t oy = y < 0 ? INT32_MIN - static_cast<int64_t>(y) : y;
    return std::llabs(ox - oy);
}

}  // namespace

TEST(Trig, IsWithinAUnitInTheLastPlace) {
    int64_t worst[5] = {};
    for (int i = -300000; i <= 300000; ++i) {
        const float angle = static_cast<float>(i) * 0.000731f;  // about -219 to 219 radians
        const float c = static_cast<float>(i) / 300000.0f;       // -1 to 1
        const float got[5] = {Math::Sin(angle), Math::Cos(angle), Math::Acos(c), Math::Asin(c), Math::Atan2(c, angle)};
        const double want[5] = {std::sin(double(angle)), std::cos(double(angle)), std::acos(double(c)), std::asin(double(c)),
                                std::atan2(double(c), double(angle))};
        for (int k = 0; k < 5; ++k) worst[k] = std::max(worst[k], Ulps(got[k], static_cast<float>(want[k])));
    }
    for (int k = 0; k < 5; ++k) EXPECT_LE(worst[k], 1) << "function " << k;
}

TEST(Trig, KeepsTheSpecialValues) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const float pi = 3.14159265358979f;
    EXPECT_TRUE(std::isnan(Math::Sin(nan)) && std::isnan(Math::Cos(inf)) && std::isnan(Math::Atan2(nan, 1.0f)));
    EXPECT_TRUE(std::isnan(Math::Acos(1.0001f)) && std::isnan(Math::Asin(-1.5f)));
    EXPECT_EQ(Math::Acos(1.0f), 0.0f);
    EXPECT_EQ(Math::Acos(-1.0f), pi);
    EXPECT_EQ(Math::Asin(1.0f), pi / 2);
    EXPECT_EQ(Math::Sin(0.0f), 0.0f);
    EXPECT_TRUE(std::signbit(Math::Sin(-0.0f)));
    EXPECT_EQ(Math::Cos(0.0f), 1.0f);
    EXPECT_EQ(Math::Atan2(0.0f, -1.0f), pi);
    EXPECT_EQ(Math::Atan2(-0.0f, -1.0f), -pi);
    EXPECT_EQ(Math::Atan2(1.0f, 0.0f), pi / 2);
    EXPECT_EQ(Math::Atan2(-1.0f, -0.0f), -pi / 2);
    // Far out the value is only as good as a float angle can be, but it is a sine.
    EXPECT_LE(std::fabs(Math::Sin(3.0e7f)), 1.0f);
    const glm::quat q = Math::AngleAxis(pi / 2, glm::vec3(1, 0, 0));
    const glm::vec3 up = q * glm::vec3(0, 1, 0);
    EXPECT_NEAR(up.z, 1.0f, 1e-6f);
    EXPECT_NEAR(up.y, 0.0f, 1e-6f);
}
