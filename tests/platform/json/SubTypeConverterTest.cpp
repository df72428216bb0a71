/*
 * Reads shapes whose class is chosen by a "type" member in each record, and writes them back. The
 * converter is given that member's value, creates an object of the matching class, and the
 * object's own virtual ReadJson then fills in the rest. The converter is attached by pointer type
 * rather than passed to each read, so the fixture attaches it before each test and detaches it
 * afterwards.
 */
#include "platform/json/SubTypeConverter.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/json/Json.h"

namespace Kestrel::Json {
namespace {

struct Shape {
    using JsonConverterBase = Shape;
    explicit Shape(std::string kind) : type(std::move(kind)) {}
    virtual ~Shape() = default;
    // Virtual so that a pointer to Shape writes the members of the real class as well.
    virtual void WriteJson(Writer& writer) const { writer("type", type); }
    virtual void ReadJson(const Reader& reader) { reader("type", type); }
    std::string type;
};

struct Circle : Shape {
    Circle() : Shape("circle") {}
    void WriteJson(Writer& writer) const override {
        // The base goes first, so "type" is written before "radius"; the round trip compares the
        // exact text and depends on this order.
        Shape::WriteJson(writer);
        writer("radius", radius);
    }
    void ReadJson(const Reader& reader) override {
        Shape::ReadJson(reader);
        reader("radius", radius);
    }
    int radius = 0;
};

struct Square : Shape {
    Square() : Shape("square") {}
};

class ShapeConverter final : public SubTypeConverter<Shape> {
public:
    // The name of the member whose value is passed to Create.
    std::string_view TypeName() const override { return "type"; }
    // The name is empty when the record has no such member; it then equals neither string and ends
    // at the throw, with nothing after the colon. The comparison is case-sensitive, so "Circle" is
    // unknown too.
    std::shared_ptr<Shape> Create(const std::optional<std::string>& name) const override {
        if (name == "circle") {
            return std::make_shared<Circle>();
        }
        if (name == "square") {
            return std::make_shared<Square>();
        }
        throw JsonException("unknown shape: " + name.value_or(""));
    }
};

struct Drawing {
    std::vector<std::shared_ptr<Shape>> shapes;
    // Declared as the derived class, although the converter is attached for pointers to Shape. A
    // record that creates a Square cannot be stored here and fails the read.
    std::shared_ptr<Circle> main;
    void WriteJson(Writer& writer) const {
        writer("shapes", shapes);
        writer("main", main);
    }
    void ReadJson(const Reader& reader) {
        reader("shapes", shapes);
        reader("main", main);
    }
};

class SubTypeConverterTest : public ::testing::Test {
protected:
    void SetUp() override { AttachConverter<std::shared_ptr<Shape>>(std::make_shared<ShapeConverter>()); }
    void TearDown() override { DetachConverter<std::shared_ptr<Shape>>(); }
};

TEST_F(SubTypeConverterTest, RecordsReadBackAsTheirClassWhereverTheyLie) {
    // Written without spaces and in the order the classes write their members, so that it can be
    // compared with the serialized result as it stands.
    const std::string text =
        R"({"shapes":[{"type":"circle","radius":3},{"type":"square"}],"main":{"type":"circle","radius":1}})";
    auto drawing = Deserialize<Drawing>(text, StorageSettings);
    ASSERT_EQ(drawing.shapes.size(), 2u);
    EXPECT_EQ(std::dynamic_pointer_cast<Circle>(drawing.shapes[0])->radius, 3);
    EXPECT_NE(std::dynamic_pointer_cast<Square>(drawing.shapes[1]), nullptr);
    EXPECT_EQ(drawing.main->radius, 1);
    EXPECT_EQ(Serialize(drawing, StorageSettings.With(Formatting::None)), text);
    // Members the class does not have are ignored.
    EXPECT_NO_THROW(Deserialize<Drawing>(R"({"shapes":[{"type":"square","radius":3}]})", StorageSettings));
}

TEST_F(SubTypeConverterTest, UnusableRecordsFailTheRead) {
    struct Case {
        const char* text;
        const char* path;
        const char* reason;
    };
    // A record that Create refuses is reported at the record itself, while a bad member inside a
    // created shape is reported at that member, as in "/shapes/0/radius".
    const Case cases[] = {
        {R"({"shapes":[{"type":"Circle"}]})", "/shapes/0", "unknown shape: Circle"},
        {R"({"shapes":[{"radius":1}]})", "/shapes/0", "unknown shape: "},
        {R"({"shapes":[null]})", "/shapes/0", "Expected object, found null"},
        {R"({"shapes":[{"type":"circle","radius":"big"}]})", "/shapes/0/radius", "Expected integer"},
        {R"({"main":{"type":"square"}})", "/main", "not of the kind declared"},
    };
    for (const auto& c : cases) {
        try {
            Deserialize<Drawing>(c.text, StorageSettings);
            ADD_FAILURE() << c.text;
        } catch (const JsonException& error) {
            EXPECT_EQ(error.Path(), c.path) << c.text;
            EXPECT_NE(error.Reason().find(c.reason), std::string::npos) << error.what();
        }
    }
}

TEST_F(SubTypeConverterTest, ReadingWithoutAnAttachedConverterIsAProgrammingError) {
    // Undoes what SetUp attached. TearDown detaches once more after this, so detaching has to work
    // with nothing attached.
    DetachConverter<std::shared_ptr<Shape>>();
    // The type differs from JsonException, so a caller that handles bad data does not also swallow
    // a missing setup step.
    EXPECT_THROW(Deserialize<Drawing>(R"({"shapes":[{"type":"circle"}]})"), InvalidOperationException);
}

}  // namespace
}  // namespace Kestrel::Json
