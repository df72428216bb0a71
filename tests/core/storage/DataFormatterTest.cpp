/*
 * Checks the conversion of floats to whole thousandths or whole degrees and back, for single
 * values and for vectors. The compact pairs and triplets are also taken through JSON, where their
 * members are matched by name.
 */
#include "core/storage/DataFormatter.h"

#include <limits>

#include <gtest/gtest.h>

#include "platform/json/Json.h"

namespace Kestrel {
namespace {

// Plain local structs: the formatter takes them by their x, y and z members and needs no engine
// vector type.
struct Vector2 {
    float x, y;
};
struct Vector3 {
    float x, y, z;
};

TEST(DataFormatterTest, KeepsThousandthsAndWholeDegreesTruncatedTowardZero) {
    DataFormatter formatter;
    constexpr float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float value;
        std::int32_t compact;
        std::int32_t angle;
    };
    // 0.0015 gives 1.5 and so 1. 359.9f is stored slightly below 359.9, so 359900 needs the
    // product rounded to float before it is cut. -2147483.648f is stored as -2147483.75, whose
    // thousandths fall below the 32-bit minimum while its degrees still fit.
    const Case cases[] = {
        {0.0015f, 1, 0},
        {-1.2345f, -1234, -1},
        {2.0009f, 2000, 2},
        {359.9f, 359900, 359},
        {-0.5f, -500, 0},
        // Out of range saturates, NaN gives 0 (a plain cast would be undefined).
        {inf, 2147483647, 2147483647},
        {-inf, -2147483647 - 1, -2147483647 - 1},
        {3e9f, 2147483647, 2147483647},
        {-2147483.648f, -2147483647 - 1, -2147483},
        {std::numeric_limits<float>::quiet_NaN(), 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatter.Serialize(c.value), c.compact) << c.value;
        EXPECT_EQ(formatter.SerializeAngle(c.value), c.angle) << c.value;
    }
    EXPECT_FLOAT_EQ(formatter.DeserializeFloat(1), 0.001f);
    EXPECT_EQ(formatter.DeserializeAngle(-90), -90.0f);

    const IntTriplet position = formatter.Serialize(Vector3{12.3456f, 0.5f, -7.0009f});
    EXPECT_EQ(position, (IntTriplet{12345, 500, -7000}));
    const auto back = formatter.DeserializeVector3<Vector3>(position);
    EXPECT_FLOAT_EQ(back.x, 12.345f);
    EXPECT_FLOAT_EQ(back.y, 0.5f);
    EXPECT_FLOAT_EQ(back.z, -7.0f);
    EXPECT_EQ(formatter.Serialize(Vector2{1.5f, -0.25f}), (IntPair{1500, -250}));

    EXPECT_EQ(Json::Serialize(position), R"({"x":12345,"y":500,"z":-7000})");
    EXPECT_EQ(Json::Deserialize<IntPair>(R"({"y":2,"x":1})"), (IntPair{1, 2}));
}

}  // namespace
}  // namespace Kestrel
