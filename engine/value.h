#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::unordered_map<std::string, Value>;
using ValueMapIntKey = std::unordered_map<int, Value>;

// The engine's variant value: none, a bool, a number, a text or a container of values. Scene
// parameters and notification payloads are carried in it. Copies are deep. The `as...` readers
// convert between the scalar kinds where that is meaningful (a number reads as a bool when it
// is not zero, a text "12" reads as the int 12) and give the kind's empty value otherwise.
class Value {
  public:
    enum class Type {
        NONE,
        BOOLEAN,
        INTEGER,
        UNSIGNED,
        FLOAT,
        DOUBLE,
        STRING,
        VECTOR,
        MAP,
        INT_KEY_MAP
    };

    static const Value Null;

    Value();
    Value(bool v);
    Value(int v);
    Value(unsigned v);
    Value(float v);
    Value(double v);
    Value(const char* v);
    Value(std::string v);
    Value(ValueVector v);
    Value(ValueMap v);
    Value(ValueMapIntKey v);
    Value(const Value& other);
    Value(Value&& other) noexcept;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value();

    Type getType() const { return type_; }
    bool isNull() const { return type_ == Type::NONE; }

    bool asBool() const;
    int asInt() const;
    unsigned asUnsignedInt() const;
    float asFloat() const;
    double asDouble() const;
    std::string asString() const;

    // Container access. The const readers return an empty container for other kinds; the
    // non-const ones turn the value into that kind first when it is not already.
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;
    const ValueMapIntKey& asIntKeyMap() const;
    ValueVector& asValueVector();
    ValueMap& asValueMap();
    ValueMapIntKey& asIntKeyMap();

    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

    void clear();

  private:
    void copyFrom(const Value& other);

    Type type_ = Type::NONE;
    union {
        bool b;
        int i;
        unsigned u;
        float f;
        double d;
    } scalar_{};
    std::string text_;
    std::unique_ptr<ValueVector> vector_;
    std::unique_ptr<ValueMap> map_;
    std::unique_ptr<ValueMapIntKey> intKeyMap_;
};

}  // namespace eng
