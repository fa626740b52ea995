/*
 * Implements a tagged value: the type tag says whether the scalar union, the text or one of three
 * owned containers holds the content, and the readers switch on that tag. Conversions to a number
 * mostly go through asDouble and are then clamped into the range of the target integer. Copies
 * clone the containers, while moves hand them over and reset the source's tag. A container tag
 * must come with a non-null pointer, because the container readers and the comparison dereference
 * it without a check.
 */
#include "engine/value.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>

namespace eng {

const Value Value::Null;

namespace {

// The const container readers return references, so their empty results need storage that outlives
// the call.
const ValueVector kEmptyVector;
const ValueMap kEmptyMap;
const ValueMapIntKey kEmptyIntKeyMap;

// Reads a number out of a text the way a user of a variant expects: leading blanks skipped,
// the longest numeric prefix taken, 0 when there is none.
double parseNumber(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    double value = std::strtod(begin, &end);
    // strtod leaves end at begin when it finds no number. It also accepts "inf" and "nan" and
    // gives infinity for "1e999"; these read as 0 too.
    if (end == begin || !std::isfinite(value)) {
        return 0.0;
    }
    return value;
}

// Converting a double outside the integer's range is undefined behaviour, so the limits are tested
// before the cast. With a 32-bit int, 3e9 gives 2147483647; for unsigned, -1.0 gives 0. Values in
// range lose their fraction towards zero, so -2.9 gives -2.
template <typename Int>
Int clampToInt(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    constexpr double lo = static_cast<double>(std::numeric_limits<Int>::min());
    constexpr double hi = static_cast<double>(std::numeric_limits<Int>::max());
    if (value <= lo) {
        return std::numeric_limits<Int>::min();
    }
    if (value >= hi) {
        return std::numeric_limits<Int>::max();
    }
    return static_cast<Int>(value);
}

std::string formatNumber(double value) {
    std::ostringstream out;
    // Seventeen significant digits let any double be read back exactly, at the price of 0.1
    // printing as 0.10000000000000001. A whole number prints without a point: 2.0 gives "2".
    out.precision(17);
    out << value;
    return out.str();
}

}  // namespace

Value::Value() = default;
Value::Value(bool v) : type_(Type::BOOLEAN) {
    scalar_.b = v;
}
Value::Value(int v) : type_(Type::INTEGER) {
    scalar_.i = v;
}
Value::Value(unsigned v) : type_(Type::UNSIGNED) {
    scalar_.u = v;
}
Value::Value(float v) : type_(Type::FLOAT) {
    scalar_.f = v;
}
Value::Value(double v) : type_(Type::DOUBLE) {
    scalar_.d = v;
}
// Without this overload a string literal would convert to bool. A null pointer becomes an empty
// text, so the value is still a STRING and isNull() is false.
Value::Value(const char* v) : type_(Type::STRING), text_(v ? v : "") {}
Value::Value(std::string v) : type_(Type::STRING), text_(std::move(v)) {}
Value::Value(ValueVector v)
    : type_(Type::VECTOR), vector_(std::make_unique<ValueVector>(std::move(v))) {}
Value::Value(ValueMap v) : type_(Type::MAP), map_(std::make_unique<ValueMap>(std::move(v))) {}
Value::Value(ValueMapIntKey v)
    : type_(Type::INT_KEY_MAP), intKeyMap_(std::make_unique<ValueMapIntKey>(std::move(v))) {}

Value::Value(const Value& other) {
    copyFrom(other);
}

Value::Value(Value&& other) noexcept
    : type_(other.type_),
      scalar_(other.scalar_),
      text_(std::move(other.text_)),
      vector_(std::move(other.vector_)),
      map_(std::move(other.map_)),
      intKeyMap_(std::move(other.intKeyMap_)) {
    // The source's pointers are null by now; a container tag left on it would make the next read
    // dereference null.
    other.type_ = Type::NONE;
}

Value& Value::operator=(const Value& other) {
    if (this != &other) {
        // The copy is finished before anything here is released, so a failed allocation leaves
        // this value unchanged, and other may be an element of this value's own container.
        Value copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Value& Value::operator=(Value&& other) noexcept {
    if (this != &other) {
        type_ = other.type_;
        scalar_ = other.scalar_;
        text_ = std::move(other.text_);
        vector_ = std::move(other.vector_);
        map_ = std::move(other.map_);
        intKeyMap_ = std::move(other.intKeyMap_);
        other.type_ = Type::NONE;
    }
    return *this;
}

Value::~Value() = default;

void Value::copyFrom(const Value& other) {
    type_ = other.type_;
    scalar_ = other.scalar_;
    text_ = other.text_;
    // Copying the container copies its elements through Value's copy constructor, so nested
    // containers are cloned all the way down.
    vector_ = other.vector_ ? std::make_unique<ValueVector>(*other.vector_) : nullptr;
    map_ = other.map_ ? std::make_unique<ValueMap>(*other.map_) : nullptr;
    intKeyMap_ = other.intKeyMap_ ? std::make_unique<ValueMapIntKey>(*other.intKeyMap_) : nullptr;
}

void Value::clear() {
    *this = Value();
}

bool Value::asBool() const {
    switch (type_) {
        case Type::BOOLEAN:
            return scalar_.b;
        case Type::INTEGER:
            return scalar_.i != 0;
        case Type::UNSIGNED:
            return scalar_.u != 0;
        case Type::FLOAT:
            return scalar_.f != 0.0f;
        case Type::DOUBLE:
            return scalar_.d != 0.0;
        case Type::STRING:
            // The text is compared, not parsed: "0.0" and "False" both read as true.
            return !(text_ == "0" || text_ == "false" || text_.empty());
        // Containers read as false even when they have elements.
        default:
            return false;
    }
}

double Value::asDouble() const {
    switch (type_) {
        case Type::BOOLEAN:
            return scalar_.b ? 1.0 : 0.0;
        case Type::INTEGER:
            return scalar_.i;
        case Type::UNSIGNED:
            return scalar_.u;
        case Type::FLOAT:
            return scalar_.f;
        case Type::DOUBLE:
            return scalar_.d;
        case Type::STRING:
            return parseNumber(text_);
        default:
            return 0.0;
    }
}

int Value::asInt() const {
    switch (type_) {
        case Type::INTEGER:
            return scalar_.i;
        case Type::UNSIGNED:
            // 4000000000 becomes 2147483647 here instead of wrapping to a negative number.
            return clampToInt<int>(scalar_.u);
        default:
            return clampToInt<int>(asDouble());
    }
}

unsigned Value::asUnsignedInt() const {
    switch (type_) {
        case Type::UNSIGNED:
            return scalar_.u;
        case Type::INTEGER:
            // A negative number reads as 0; a plain cast would turn -1 into 4294967295.
            return scalar_.i < 0 ? 0u : static_cast<unsigned>(scalar_.i);
        default:
            return clampToInt<unsigned>(asDouble());
    }
}

float Value::asFloat() const {
    return static_cast<float>(asDouble());
}

std::string Value::asString() const {
    switch (type_) {
        case Type::STRING:
            return text_;
        case Type::BOOLEAN:
            return scalar_.b ? "true" : "false";
        case Type::INTEGER:
            return std::to_string(scalar_.i);
        case Type::UNSIGNED:
            return std::to_string(scalar_.u);
        case Type::FLOAT:
            return formatNumber(scalar_.f);
        case Type::DOUBLE:
            return formatNumber(scalar_.d);
        default:
            return std::string();
    }
}

const ValueVector& Value::asValueVector() const {
    return type_ == Type::VECTOR ? *vector_ : kEmptyVector;
}
const ValueMap& Value::asValueMap() const {
    return type_ == Type::MAP ? *map_ : kEmptyMap;
}
const ValueMapIntKey& Value::asIntKeyMap() const {
    return type_ == Type::INT_KEY_MAP ? *intKeyMap_ : kEmptyIntKeyMap;
}

ValueVector& Value::asValueVector() {
    // Asking an INTEGER 5 for its vector drops the 5 and leaves an empty vector, so check
    // getType() first when the old content matters.
    if (type_ != Type::VECTOR) {
        *this = Value(ValueVector());
    }
    return *vector_;
}
ValueMap& Value::asValueMap() {
    if (type_ != Type::MAP) {
        *this = Value(ValueMap());
    }
    return *map_;
}
ValueMapIntKey& Value::asIntKeyMap() {
    if (type_ != Type::INT_KEY_MAP) {
        *this = Value(ValueMapIntKey());
    }
    return *intKeyMap_;
}

bool Value::operator==(const Value& other) const {
    // Kinds are not converted for comparison: an INTEGER 1 differs from a DOUBLE 1.0, although
    // asInt() gives 1 for both.
    if (type_ != other.type_) {
        return false;
    }
    switch (type_) {
        case Type::NONE:
            return true;
        case Type::BOOLEAN:
            return scalar_.b == other.scalar_.b;
        case Type::INTEGER:
            return scalar_.i == other.scalar_.i;
        case Type::UNSIGNED:
            return scalar_.u == other.scalar_.u;
        case Type::FLOAT:
            return scalar_.f == other.scalar_.f;
        case Type::DOUBLE:
            return scalar_.d == other.scalar_.d;
        case Type::STRING:
            return text_ == other.text_;
        case Type::VECTOR:
            // Containers compare by content, element by element through this same operator, not by
            // pointer.
            return *vector_ == *other.vector_;
        case Type::MAP:
            return *map_ == *other.map_;
        case Type::INT_KEY_MAP:
            return *intKeyMap_ == *other.intKeyMap_;
    }
    return false;
}

}  // namespace eng
