#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace com::tavrin::kvguard::utils {

enum class e_DataType { STRING = 0, INT = 1, FLOAT = 2, BOOL = 3 };

class IDataItem {
public:
    virtual ~IDataItem() = default;
    virtual std::string GetKey() const = 0;
    virtual e_DataType GetDataType() const = 0;
};

// The content of the kit's save store: four typed lists in insertion order.
// The same key may stand in two lists.
struct SharedPreferencesSaveFileModel {
    template <class V, e_DataType Type>
    struct Item : IDataItem {
        std::string Key;
        V Value{};
        Item() = default;
        Item(std::string key, V value) : Key(std::move(key)), Value(std::move(value)) {}
        std::string GetKey() const override { return Key; }
        e_DataType GetDataType() const override { return Type; }
    };
    // A text value may be null.
    using StringItem = Item<std::optional<std::string>, e_DataType::STRING>;
    using IntItem = Item<int32_t, e_DataType::INT>;
    using FloatItem = Item<float, e_DataType::FLOAT>;
    using BoolItem = Item<bool, e_DataType::BOOL>;

    std::vector<StringItem> StringData;
    std::vector<IntItem> IntData;
    std::vector<FloatItem> FloatData;
    std::vector<BoolItem> BoolData;

    // The JSON text: "StringData", "IntData", "FloatData", "BoolData", each an
    // array of {"Key": ..., "Value": ...}.
    std::string ToJson() const;
    // Throws std::runtime_error with the reader's message when the text is not
    // such an object; a missing list is empty.
    static SharedPreferencesSaveFileModel FromJson(const std::string& json);
};

}  // namespace com::tavrin::kvguard::utils
